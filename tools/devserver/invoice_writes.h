#pragma once

#include "route_answers.h"

#include <QString>

#include <optional>

class RecordStore;

// The writes that make, change and delete invoices, kept as a bookkeeper keeps them: the grand
// total is worked out from the net and the taxes rounded one by one (a total sent along is not
// taken), the paid amount is always the sum of the payments recorded, and a job card is billed
// once, by an invoice of its own customer, and freed again when its invoice goes.
namespace InvoiceWrites {

// A write's result: the invoice as stored, or why it was refused (nothing stored then).
struct Outcome {
    std::optional<RouteAnswer> refusal;
    Json invoice;
};

// Why the job card cannot go on a new invoice of this customer: it is billed already, or it is
// another customer's. None when it can.
std::optional<RouteAnswer> refuseJobCard(const RecordStore &store, const Json &jobCard,
                                         const Json &customerId);

// Prices a new invoice (its `total_amount`, `discount` and `Tax` set), issuing it the taxes it
// keeps from then on (`InvoiceRecords::issueTaxes`), and records what was paid:
// status 2 pays the grand total, 3 keeps it canceled, any other takes `paid` as sent and the
// status follows the payments. A payment gets `paymentNumber`, or a fresh one when that is blank;
// an invoice without a payment carries no payment number. Refused: more paid than the grand
// total, partially paid (1) with nothing paid, or a payment number another payment holds.
std::optional<RouteAnswer> priceAndPay(const RecordStore &store, Json &invoice, qint64 status,
                                       double paid, const QString &paymentNumber);

// POST "/invoices": the invoice form's body.
Outcome create(RecordStore &store, const Json &fields);

// PUT "/invoices/{id}": `Date`, `Payment_type`, `Status`, `paidamount`, `Details`. A higher paid
// amount, or Paid, records the payment that makes it so; less than the payments recorded,
// Unpaid with payments recorded, or Partially Paid with nothing paid, is refused.
Outcome update(RecordStore &store, const QString &id, const Json &fields);

// DELETE "/invoices/{id}": the invoice goes with its payments (the receipts and the reports are
// worked out from them), its job card can be billed again and its part sale is left with nothing
// received.
void remove(RecordStore &store, const QString &id);

} // namespace InvoiceWrites
