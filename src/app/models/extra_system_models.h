#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <QStringList>
#include <optional>

// The garage's identity in its light form: what the job-card headers print.
class GeneralSettingSummary {
public:
    // Never throws; values of another form take their defaults.
    static GeneralSettingSummary fromJson(const Json &data);
    // None when `settings` is present but not an object.
    static std::optional<GeneralSettingSummary> tryFromJson(const Json &data);
    Json toJson() const;
    // The keys `toJson` writes, in order. The reader reads by hand: its defaults and fallbacks
    // depend on other keys.
    static const FieldTable::Table<GeneralSettingSummary> &writtenFields();

    // Takes all six texts as given and keeps the time zone and both pictures.
    GeneralSettingSummary copyWith(QString address, QString currency, QString dateFormat,
                                   QString email, QString phoneNumber, QString systemName) const;

    bool operator==(const GeneralSettingSummary &other) const = default;

    QString systemName = QStringLiteral("Brindlecott");
    QString phoneNumber;
    QString email;
    QString address;
    QString currency = QStringLiteral("INR (\u20B9)");
    QString dateFormat = QStringLiteral("dd-mm-yyyy");
    QString timezone = QStringLiteral("Asia/Kolkata");
    std::optional<QString> logoUrl;
    std::optional<QString> coverUrl;
};

// The definition of one custom field (which form, label, input type, required, options).
class CustomFieldModel {
public:
    CustomFieldModel() = default;
    CustomFieldModel(QString id, QString formName, QString label, QString type, bool isRequired,
                     QStringList options);

    // Never throws; an option value that is not a list gives no options.
    static CustomFieldModel fromJson(const Json &json);
    // None when the first option key present holds something other than a list.
    static std::optional<CustomFieldModel> tryFromJson(const Json &json);
    // The keys `toJson` writes (the body of an add or an update); the reader reads by hand.
    static const FieldTable::Table<CustomFieldModel> &writtenFields();
    Json toJson() const;

    bool operator==(const CustomFieldModel &other) const = default;

    QString id;
    QString formName = QStringLiteral("Customer");
    QString label = QStringLiteral("Custom Field");
    QString type = QStringLiteral("Text");
    bool isRequired = false;
    QStringList options;
};

// One module's line of the access-rights grid: what a role may view, add, edit and delete there.
// Only ever sent, never read.
struct RolePermissionModel {
    QString module;
    bool canView = false;
    bool canAdd = false;
    bool canEdit = false;
    bool canDelete = false;

    // `module`, `can_view`, `can_add`, `can_edit`, `can_delete`, the flags as JSON booleans.
    static const FieldTable::Table<RolePermissionModel> &fields();
    Json toJson() const;

    bool operator==(const RolePermissionModel &other) const = default;
};
