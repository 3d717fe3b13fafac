#pragma once

#include "core/utils/json.h"
#include "models/field_table.h"

#include <QString>

// One payment receipt recorded against an invoice.
class PaymentTransactionModel {
public:
    QString id;
    QString invoiceNumber;
    QString customerName = QStringLiteral("Customer"); // else the `customer` object's name
    QString paymentDate;
    double paidAmount = 0.0;
    QString paymentMethod = QStringLiteral("Cash");
    QString referenceNumber;
    QString note;
    QString status = QStringLiteral("Success");

    static const FieldTable::Table<PaymentTransactionModel> &fields();
    static PaymentTransactionModel fromJson(const Json &json);
    Json toJson() const; // all nine keys, in table order

    bool operator==(const PaymentTransactionModel &other) const = default;
};
