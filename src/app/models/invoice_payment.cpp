/*
 * Builds the JSON body that records one payment, with the keys, their letter case and their order
 * set by the table that `body` writes through.
 */
#include "models/invoice_payment.h"

#include "core/utils/json_reader.h"

using FieldTable::Write;

const FieldTable::Table<InvoicePayment> &InvoicePayment::fields() {
    using P = InvoicePayment;
    static const FieldTable::Table<P> table{
        {.member = &P::amount,
         .writeKey = "amount",
         .sentValue = [](const P &p) -> std::optional<Json> {
             // Wrapping the double in Json makes `text` format it as a real number, so 500 keeps
             // its fraction and goes out as "500.0".
             return JsonReader::toUtf8(JsonReader::text(Json(p.amount)));
         }},
        {&P::type, {}, "Payment_type", Write::Always},
        {&P::date, {}, "Date", Write::Always},
        {&P::note, {}, "note", Write::Always},
        {&P::number, {}, "paymentno", Write::Always},
    };
    return table;
}

Json InvoicePayment::body() const {
    return FieldTable::writeRecord(*this);
}
