#pragma once

#include "core/utils/json.h"
#include "models/field_table.h"

#include <QString>

// One payment method the garage accepts.
class PaymentMethodModel {
public:
    QString id;
    QString name = QStringLiteral("Cash");

    static const FieldTable::Table<PaymentMethodModel> &fields();
    static PaymentMethodModel fromJson(const Json &json);
    Json toJson() const; // id, name

    bool operator==(const PaymentMethodModel &other) const = default;
};
