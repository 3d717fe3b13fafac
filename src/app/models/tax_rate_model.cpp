#include "models/tax_rate_model.h"

using FieldTable::Write;

const FieldTable::Table<TaxRateModel> &TaxRateModel::fields() {
    using T = TaxRateModel;
    static const FieldTable::Table<T> table{
        {&T::id, {"id"}, "id", Write::Always},
        {&T::name, {"taxname", "name", "tax_name"}, "name", Write::Always},
        {&T::rate, {"tax", "rate", "tax_rate", "percentage"}, "rate", Write::Always},
        {&T::taxNumber, {"tax_number"}, "tax_number"},
    };
    return table;
}

TaxRateModel TaxRateModel::fromJson(const Json &json) {
    return FieldTable::readRecord<TaxRateModel>(json);
}

Json TaxRateModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
