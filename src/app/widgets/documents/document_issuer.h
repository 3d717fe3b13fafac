#pragma once

#include "core/utils/json.h"
#include "records/documents/document_actions.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class GeneralSettingModel;

// The garage a document names as the one that issued it: its name, address and phone, as the
// general settings hold them. Each is blank while the settings hold none; the document's header
// then prints its fixed texts in their place.
struct DocumentIssuer {
    QString name;
    QString address;
    QString phone;

    bool operator==(const DocumentIssuer &other) const = default;

    // Each value trimmed: the record's own garage details first (an invoice's detail carries
    // them, as the server had them), then the settings.
    static DocumentIssuer from(const std::optional<GeneralSettingModel> &settings,
                               const std::optional<Json> &garageDetails = std::nullopt);

    // The settings held under `context`'s provider scope (after the record's own garage details);
    // where nothing has read them yet, they are read first (a failed read leaves the fixed texts).
    static QCoro::Task<DocumentIssuer> read(QPointer<QWidget> context,
                                            std::optional<Json> garageDetails = std::nullopt);

    // `DocumentActions::handOut` of a document made for the garage the settings name.
    using Build = std::function<QByteArray(const DocumentIssuer &)>;
    static QCoro::Task<bool> handOut(QPointer<QWidget> context, DocumentActions::Handout way,
                                     Build build, QString name, DocumentActions::HandoutTexts texts,
                                     std::optional<Json> garageDetails = std::nullopt);
};
