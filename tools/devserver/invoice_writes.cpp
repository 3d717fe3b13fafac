/*
 * Turns the fields a client sends into stored invoices, and keeps payments, job cards and part
 * sales in step with them. Creating an invoice checks the customer, branch, job card and number,
 * builds the invoice in memory, prices it and records its first payment, and only then stores it
 * and marks the job card billed. An update works from the stored grand total and can add a payment
 * but not take one back. Deleting releases whatever the invoice billed. Refusals come back as
 * answers in the outcome, decided before the store is written to.
 */
#include "invoice_writes.h"

#include "invoice_records.h"
#include "money_json.h"
#include "record_store.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

const QString kWritesInvoices = QStringLiteral("/invoices");
const QString kWritesCustomers = QStringLiteral("/users/customers");
const QString kWritesBranches = QStringLiteral("/branch");
// Indexed by the invoice's `type_code`, so the order is part of the stored data and the clamp in
// `create` must match the table's size.
const char *const kWritesTypes[] = {"Service", "Sales", "Part Sale"};

// A value's text; whole numbers without a fraction, null as empty.
QString writesValueText(const Json &value) {
    // Ids and codes may arrive as 12, 12.0 or "12"; taking 12.0 to "12" lets them compare equal as
    // text. Below 1e15 a double holds whole numbers exactly and fits a qint64; 12.5, infinities
    // and NaN fall through to `textOf`.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number == std::trunc(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
    }
    return textOf(value).trimmed();
}

// A field's text, absent as empty.
QString writesText(const Json &object, const char *key) {
    const auto it = object.find(key);
    return it == object.end() ? QString() : writesValueText(*it);
}

double writesAmount(const Json &object, const char *key) {
    const auto it = object.find(key);
    return it == object.end() ? 0.0 : InvoiceRecords::amountOf(*it);
}

// A status absent or not a number reads as 0, and one out of range is pulled to the nearest end: 7
// becomes 3, canceled.
qint64 writesStatus(const Json &fields, const char *key) {
    return std::clamp<qint64>(writesText(fields, key).toLongLong(), 0, 3);
}

RouteAnswer writesRefusal(const QString &message) {
    return refused(422, utf8(message).c_str());
}

// Partially Paid names money received: with none, the invoice would not be what it says.
RouteAnswer writesNothingPaid() {
    return writesRefusal(QStringLiteral("A partially paid invoice needs the amount paid."));
}

QString writesMoney(double amount) {
    return QString::number(amount, 'f', 2);
}

QString writesToday() {
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

namespace InvoiceWrites {

// No value means the job card may be billed. The owner is compared only when both sides name a
// customer, so a job card without one can go on anyone's invoice.
std::optional<RouteAnswer> refuseJobCard(const RecordStore &store, const Json &jobCard,
                                         const Json &customerId) {
    if (InvoiceRecords::jobCardBilled(store, jobCard))
        return writesRefusal(InvoiceRecords::jobCardBilledText());
    const QString owner = writesText(jobCard, "customer_id");
    const QString customer = writesValueText(customerId);
    if (!owner.isEmpty() && !customer.isEmpty() && owner != customer)
        return writesRefusal(InvoiceRecords::jobCardOfAnotherCustomerText(jobCard));
    return std::nullopt;
}

// Expects the invoice to hold its total, discount, `Tax` ids, number, date and payment type
// already. It changes the invoice as it goes, so after a refusal the caller has to drop it, as
// `create` does.
std::optional<RouteAnswer> priceAndPay(const RecordStore &store, Json &invoice, qint64 status,
                                       double paid, const QString &paymentNumber) {
    // The grand total is summed from the taxes stored on the invoice, so they have to be issued
    // first.
    InvoiceRecords::issueTaxes(store, invoice);
    const double grand = InvoiceRecords::grandTotal(invoice);
    invoice["grand_total"] = grand;
    // Paid means the whole grand total, whatever amount was sent with it.
    if (status == 2)
        paid = grand;
    // A negative amount counts as nothing, and the rest is brought to whole paise, so 0.004 with
    // status 1 is refused below as nothing paid.
    paid = Money::number(std::max<Money::Paise>(0, Money::paise(paid)));
    if (status == 1 && Money::paise(paid) <= 0)
        return writesNothingPaid();
    if (Money::paise(paid) > Money::paise(grand))
        return writesRefusal(QStringLiteral("The paid amount %1 is more than the grand total %2.")
                                 .arg(writesMoney(paid), writesMoney(grand)));
    invoice["payment_records"] = Json::array();
    invoice["paid_amount"] = 0.0;
    invoice.erase("payment_number");
    // Apart from canceled, the money decides the status and not the code sent: 500 paid of 1062
    // with status 0 is stored as 1, Partially Paid.
    const qint64 state = status == 3 ? 3 : InvoiceRecords::paidState(grand, paid);
    invoice["payment_status_code"] = state;
    invoice["payment_status"] = InvoiceRecords::statusText(state);
    // With nothing received, no payment is recorded and a payment number sent along goes unused.
    if (paid <= 0.0)
        return std::nullopt;
    QString number = paymentNumber.trimmed();
    if (InvoiceRecords::paymentNumberTaken(store, number))
        return writesRefusal(InvoiceRecords::paymentNumberTakenText(number));
    if (number.isEmpty())
        number = InvoiceRecords::freshPaymentNumber(store, writesText(invoice, "invoice_number"));
    InvoiceRecords::addPayment(invoice, number, paid, invoice.value("payment_type", Json("Cash")),
                               invoice.value("date", Json(utf8(writesToday()))),
                               Money::paise(paid) >= Money::paise(grand)
                                   ? QStringLiteral("Paid in full")
                                   : QStringLiteral("Advance"));
    return std::nullopt;
}

Outcome create(RecordStore &store, const Json &fields) {
    const QString customer = writesText(fields, "Customer");
    if (!store.find(kWritesCustomers, customer))
        return {refused(422, "The selected customer is invalid."), Json()};
    const QString branch = writesText(fields, "branch");
    if (!store.find(kWritesBranches, branch))
        return {refused(422, "The selected branch is invalid."), Json()};
    // Looked up by id first, then by job number. Finding none is no refusal: the invoice is made
    // without a job card and keeps the `Job_card` text as sent.
    const std::optional<Json> jobCard = InvoiceRecords::findJobCard(
        store, writesText(fields, "jobcard_no"), writesText(fields, "Job_card"));
    if (jobCard) {
        if (std::optional<RouteAnswer> refusal =
                refuseJobCard(store, *jobCard, Json(utf8(customer))))
            return {refusal, Json()};
    }
    QString number = writesText(fields, "Invoice_Number");
    if (number.isEmpty()) {
        const QString prefix = QStringLiteral("INV-%1-").arg(QDate::currentDate().year());
        qint64 highest = 0;
        // One past the highest number of this year, not a count, so gaps left by deleted invoices
        // do not lead to a number still held: after INV-2025-0007 and INV-2025-0041 comes
        // INV-2025-0042. An ending that is not a number counts as 0.
        for (const Json &invoice : store.list(kWritesInvoices)) {
            const QString held = writesText(invoice, "invoice_number");
            if (held.startsWith(prefix))
                highest = std::max(highest, held.mid(prefix.size()).toLongLong());
        }
        number = prefix + QStringLiteral("%1").arg(highest + 1, 4, 10, QLatin1Char('0'));
    }
    // A number already held is refused, so that a write sent again cannot bill twice.
    if (InvoiceRecords::invoiceNumberTaken(store, number))
        return {writesRefusal(InvoiceRecords::invoiceNumberTakenText(number)), Json()};

    Json invoice = Json::object();
    invoice["invoice_number"] = utf8(number);
    invoice["invoice_for"] =
        jobCard ? jobCard->value("job_no", Json("")) : fields.value("Job_card", Json(""));
    invoice["jobcard_no"] = jobCard ? jobCard->at("id") : Json();
    invoice["customer_id"] = utf8(customer);
    if (jobCard && jobCard->contains("vehicle_id"))
        invoice["vehicle_id"] = jobCard->at("vehicle_id");
    invoice["date"] =
        writesText(fields, "Date").isEmpty() ? Json(utf8(writesToday())) : fields.at("Date");
    invoice["branch_id"] = utf8(branch);
    invoice["total_amount"] = InvoiceRecords::paise(writesAmount(fields, "Total_Amount"));
    invoice["discount"] = writesAmount(fields, "Discount");
    invoice["Tax"] = InvoiceRecords::taxIds(fields.value("Tax", Json::array()));
    invoice["payment_type"] =
        writesText(fields, "Payment_type").isEmpty() ? Json("Cash") : fields.at("Payment_type");
    const qint64 type = std::clamp<qint64>(writesText(fields, "Invoice_type").toLongLong(), 0, 2);
    invoice["type_code"] = type;
    invoice["type"] = kWritesTypes[type];
    invoice["details"] = fields.value("Details", Json());
    if (std::optional<RouteAnswer> refusal =
            priceAndPay(store, invoice, writesStatus(fields, "Status"),
                        writesAmount(fields, "paidamount"), writesText(fields, "paymentno")))
        return {refusal, Json()};
    // The job card can be marked only now, as it needs the id the store gave the invoice.
    const Json created = store.create(kWritesInvoices, invoice);
    if (jobCard)
        InvoiceRecords::markJobCard(store, RecordStore::idText(*jobCard),
                                    RecordStore::idText(created));
    return {std::nullopt, created};
}

// The id must be one the store holds, since the record found is used without a test. Total,
// discount, taxes and number are not read from the fields, so the invoice keeps the price it was
// issued with.
Outcome update(RecordStore &store, const QString &id, const Json &fields) {
    Json invoice = *store.find(kWritesInvoices, id);
    if (fields.contains("Date"))
        invoice["date"] = fields.at("Date");
    if (!writesText(fields, "Payment_type").isEmpty())
        invoice["payment_type"] = fields.at("Payment_type");
    if (fields.contains("Details"))
        invoice["details"] = fields.at("Details");
    const double grand = writesAmount(invoice, "grand_total");
    const double recorded = InvoiceRecords::paidOf(invoice);
    const std::optional<qint64> status =
        fields.contains("Status") ? std::optional(writesStatus(fields, "Status")) : std::nullopt;
    // Canceling skips the money checks and leaves the recorded payments as they are.
    if (status == 3) {
        invoice["payment_status_code"] = 3;
        invoice["payment_status"] = InvoiceRecords::statusText(3);
        return {std::nullopt, *store.update(kWritesInvoices, id, invoice)};
    }
    // `paidamount` is the new total received, not an addition; without it or status 2 the recorded
    // sum stands.
    double paid = recorded;
    if (status == 2)
        paid = grand;
    else if (fields.contains("paidamount"))
        paid = InvoiceRecords::paise(writesAmount(fields, "paidamount"));
    if (status == 0 && recorded > 0.0)
        return {writesRefusal(QStringLiteral("Payments of %1 are recorded against this invoice; "
                                             "it cannot be Unpaid.")
                                  .arg(writesMoney(recorded))),
                Json()};
    if (Money::paise(paid) < Money::paise(recorded))
        return {writesRefusal(QStringLiteral("Payments of %1 are recorded against this invoice; "
                                             "its paid amount cannot be less.")
                                  .arg(writesMoney(recorded))),
                Json()};
    if (status == 1 && Money::paise(paid) <= 0)
        return {writesNothingPaid(), Json()};
    if (Money::paise(paid) > Money::paise(grand))
        return {writesRefusal(QStringLiteral("The paid amount %1 is more than the grand total %2.")
                                  .arg(writesMoney(paid), writesMoney(grand))),
                Json()};
    // Paid at the desk today: the payment that brings the records up to the amount.
    invoice["paid_amount"] = recorded;
    // Only the difference becomes a payment: 300 recorded and 500 sent adds one of 200.
    // Subtracting in paise keeps floating-point residue out of it.
    if (Money::paise(paid) > Money::paise(recorded))
        InvoiceRecords::addPayment(
            invoice,
            InvoiceRecords::freshPaymentNumber(store, writesText(invoice, "invoice_number")),
            Money::number(Money::paise(paid) - Money::paise(recorded)),
            invoice.value("payment_type", Json("Cash")), Json(utf8(writesToday())),
            Money::paise(paid) >= Money::paise(grand) ? QStringLiteral("Paid in full")
                                                      : QStringLiteral("Advance"));
    // Taken from the payments after the addition, so a status 1 sent with the full amount ends as
    // Paid.
    const int state = InvoiceRecords::paidState(grand, InvoiceRecords::paidOf(invoice));
    invoice["payment_status_code"] = state;
    invoice["payment_status"] = InvoiceRecords::statusText(state);
    return {std::nullopt, *store.update(kWritesInvoices, id, invoice)};
}

void remove(RecordStore &store, const QString &id) {
    // Kept as a copy, because the steps after the removal still read the invoice's fields. An
    // unknown id changes nothing.
    const std::optional<Json> invoice = store.find(kWritesInvoices, id);
    if (!invoice)
        return;
    const std::optional<Json> jobCard = InvoiceRecords::jobCardOf(store, *invoice);
    store.remove(kWritesInvoices, id);
    InvoiceRecords::releasePartSale(store, *invoice);
    // The empty invoice id frees the job card to be billed again.
    if (jobCard)
        InvoiceRecords::markJobCard(store, RecordStore::idText(*jobCard), QString());
}

} // namespace InvoiceWrites
