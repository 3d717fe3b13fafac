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
};
