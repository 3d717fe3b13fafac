#pragma once

#include "core/utils/json.h"
#include "records/documents/document_description.h"
#include "records/documents/document_page.h"

#include <QString>
#include <optional>

// The fitness (roadworthiness) test certificate of a vehicle, read-only: six values come from the
// optional map argument, each with a default, and the rest is fixed text. Its PDF can be saved or
// printed.
class MotDetailScreen : public DocumentPage {
    Q_OBJECT
public:
    // What the certificate shows of the argument, defaults filled in.
    struct Values {
        QString vehicle = QStringLiteral("Swift Dzire VXI (MH 12 AB 4589)");
        QString date = QStringLiteral("10 Feb 2026");
        QString expiry = QStringLiteral("09 Feb 2027");
        QString tester = QStringLiteral("Arvind K. Menon (Certified Inspector)");
        QString number = QStringLiteral("MOT-2026-90412");
        QString result = QStringLiteral("Pass");

        // `vehicle`, `date`, `expiry`, `tester` and `result` are taken when they are texts,
        // `number` in the text form of any value; a missing or null key keeps the default.
        static Values fromArgument(const std::optional<Json> &argument);
    };

    static const QString testingStation;

    explicit MotDetailScreen(std::optional<Json> argument, QWidget *parent = nullptr);

    // Whether the page was opened with a map (its keys may still all be missing).
    bool hasArgument() const { return m_hasArgument; }

    static DocumentDescription describe(const Values &values);

private:
    bool m_hasArgument;
};
