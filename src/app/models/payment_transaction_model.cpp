/*
 * Turns one payment record from JSON into a plain value and back through a single static table,
 * where a member may be read from several keys but is written under one. Reading adds a step after
 * the table, since the customer's name may sit in a nested object that no row here reaches.
 * Writing has no such step, so the name goes out as `customer_name` wherever it came from.
 */
#include "models/payment_transaction_model.h"

#include "models/finance_fields.h"

using FieldTable::Write;

const FieldTable::Table<PaymentTransactionModel> &PaymentTransactionModel::fields() {
    using T = PaymentTransactionModel;
    static const FieldTable::Table<T> table{
        {&T::id, {"id"}, "id", Write::Always},
        {&T::invoiceNumber,
         {"invoice_number", "invoice_no", "invoices_number"},
         "invoice_number",
         Write::Always},
        {&T::customerName, {"customer_name"}, "customer_name", Write::Always},
        {&T::paymentDate, {"payment_date", "date"}, "payment_date", Write::Always},
        {.member = &T::paidAmount,
         .readKeys = {"paid_amount", "amount"},
         .writeKey = "paid_amount",
         .write = Write::Always,
         .amountOnly = true},
        {&T::paymentMethod, {"payment_method", "payment_type"}, "payment_method", Write::Always},
        {&T::referenceNumber,
         {"reference_number", "payment_number", "ref_no"},
         "reference_number",
         Write::Always},
        {&T::note, {"note", "description"}, "note", Write::Always},
        {&T::status, {"status"}, "status", Write::Always},
    };
    return table;
}

PaymentTransactionModel PaymentTransactionModel::fromJson(const Json &json) {
    PaymentTransactionModel payment = FieldTable::readRecord<PaymentTransactionModel>(json);
    // Only an absent flat key opens the nested lookup. When that finds no name either, the value
    // left by the table read stays.
    if (!JsonReader::find(json, {"customer_name"}))
        if (const std::optional<QString> name =
                FinanceFields::nestedText(json, "customer", {"name", "first_name"}))
            payment.customerName = *name;
    return payment;
}

Json PaymentTransactionModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
