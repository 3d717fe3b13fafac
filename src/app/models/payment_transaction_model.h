#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>

// One customer payment recorded against an invoice, as the payments list reports it. Amounts sent
// as numeric text read as their number; an unreadable amount reads as 0.
class PaymentTransactionModel {
public:
    QString id;
    QString invoiceNumber;
    QString customerName = QStringLiteral("Customer");
    QString paymentDate;
    double paidAmount = 0.0;
    QString paymentMethod = QStringLiteral("Cash");
    QString referenceNumber;
    QString note;
    QString status = QStringLiteral("Success");

    static const FieldTable::Table<PaymentTransactionModel> &fields();
    // The table, then the customer's name from the `customer` object when `customer_name` is
    // absent (its `name`, else its `first_name`).
    static PaymentTransactionModel fromJson(const Json &json);
    // All nine keys, in table order.
    Json toJson() const;

    bool operator==(const PaymentTransactionModel &other) const = default;
};
