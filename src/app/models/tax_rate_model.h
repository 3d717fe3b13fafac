#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <optional>

// One tax rate: a name, a percentage and the tax registration number. Products and job cards
// offer the held rates by name and rate.
class TaxRateModel {
public:
    QString id;
    QString name = QStringLiteral("GST");
    double rate = 0.0; // a percentage; text that is not a number (such as "18%") reads as 0
    std::optional<QString> taxNumber;

    static const FieldTable::Table<TaxRateModel> &fields();
    static TaxRateModel fromJson(const Json &json);
    // id, name, rate, then tax_number when set.
    Json toJson() const;

    // A tax reads, wherever it is shown (a choice, a charge row of a detail): its name with its
    // rate ("CGST 9%"), or the name alone when it already states that rate ("GST 18%" at 18,
    // "VAT 12.5 %" at 12.50); the rate alone without a name.
    static QString choiceText(const QString &name, const QString &rate);
    static QString choiceText(const QString &name, double rate);
    QString choiceText() const { return choiceText(name, rate); }
};
