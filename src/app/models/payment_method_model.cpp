/*
 * Maps a payment method to and from JSON through one static field table, in which the name is
 * looked for under four keys but is written back only as `name`.
 */
#include "models/payment_method_model.h"

using FieldTable::Write;

const FieldTable::Table<PaymentMethodModel> &PaymentMethodModel::fields() {
    using T = PaymentMethodModel;
    static const FieldTable::Table<T> table{
        {&T::id, {"id"}, "id", Write::Always},
        {&T::name, {"payment", "name", "payment_method", "payment_type"}, "name", Write::Always},
    };
    return table;
}

PaymentMethodModel PaymentMethodModel::fromJson(const Json &json) {
    return FieldTable::readRecord<PaymentMethodModel>(json);
}

Json PaymentMethodModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
