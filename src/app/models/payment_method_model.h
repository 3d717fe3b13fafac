#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>

// One accepted payment method (cash, UPI, card and the like). It has no status of its own.
class PaymentMethodModel {
public:
    QString id;
    QString name = QStringLiteral("Cash");

    static const FieldTable::Table<PaymentMethodModel> &fields();
    static PaymentMethodModel fromJson(const Json &json);
    // id, then name.
    Json toJson() const;

    bool operator==(const PaymentMethodModel &other) const = default;
};
