#pragma once

#include <QHash>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class RecordStore;

// What every route that makes or shows an invoice shares (the invoice form's own create, a job
// card's invoice, a part sale's, a payment, the reports): money to the paisa, a job card's lines
// as invoice lines, the taxes an invoice is issued with and keeps, the grand total those add
// up to, the payments that make the paid amount, the link between a job card and its invoice,
// and the numbers already taken.
namespace InvoiceRecords {

// An amount to the paisa, halves away from zero.
double paise(double amount);

// What is left of a total after a discount (a percentage): the discount's amount is rounded to
// the paisa first, so that the rows of a bill add up.
double netAmount(double total, double discountPercent);

// The status code of a paid amount: 0 unpaid, 1 partially paid, 2 paid; an invoice with nothing
// due (a grand total of 0) is paid.
int paidState(double grandTotal, double paid);

// The words of a status code: "Unpaid", "Partially Paid", "Paid", "Canceled".
const char *statusText(qint64 code);

// A number, or a number sent as text; 0 for anything else.
double amountOf(const Json &value);

// The job card's part and labour lines as invoice lines (`description`, `qty`, `rate`, `amount`,
// and `product_id` of a part), as the program reads a job card; a job card without lines gives
// one line of its charge, under its title.
Json jobCardLines(const Json &jobCard);

// The sum of the lines' amounts.
double linesTotal(const Json &lines);

// The tax-rate ids a client sent (a list of ids as texts or numbers, or one id), as texts.
Json taxIds(const Json &sent);

// Each tax the invoice names under `Tax`, from today's tax rates: `id`, `tax_name`,
// `tax_percent` (the rate as stored) and `tax_amount`, the rate's share of the total after the
// discount (a percentage), to the paisa. Ids no tax rate holds are left out.
Json taxesToIssue(const RecordStore &store, const Json &invoice);

// Stores on the invoice (`taxes`) the taxes it is issued with, as `taxesToIssue` gives them: an
// invoice keeps each tax's name, rate and amount, so that a tax rate edited or deleted later
// never changes an invoice already issued.
void issueTaxes(const RecordStore &store, Json &invoice);

// Issues their taxes to the held invoices that have none stored yet (seeds), once the tax rates
// are seeded.
void issueSeededTaxes(RecordStore &store);

// The taxes the invoice was issued with (`taxes`), as every answer and sum reads them; an
// invoice that names no tax, or was never issued any, has none.
Json issuedTaxes(const Json &invoice);

// The invoice's grand total as its rows add up: the net after the discount plus each tax it was
// issued with.
double grandTotal(const Json &invoice);

// The sum of the payments in the invoice's `payment_records`, to the paisa.
double paidOf(const Json &invoice);

// A payment number no payment holds yet: "PAY-" and the invoice number, then "-2", "-3"...
QString freshPaymentNumber(const RecordStore &store, const QString &invoiceNumber);

// Adds one payment to the invoice's `payment_records` (`id`, `payment_number`, `amount`,
// `payment_type`, `payment_date`, `note`) and brings the invoice in line with it: its paid amount
// is the sum of its payments, its status follows (a canceled invoice stays canceled), its method
// and payment number are the payment's.
void addPayment(Json &invoice, const QString &number, double amount, const Json &type,
                const Json &date, const QString &note);

// Gives every invoice whose paid amount is more than its recorded payments the payment that
// makes up the difference (its method, dated the invoice's day): seeds name what was paid.
void recordSeededPayments(RecordStore &store);

// A part sale's payment state is its invoice's: a sale with an invoice (a part-sale invoice,
// type 2, holding the sale's `invoice_number`) answers the invoice's status code as its
// `payment_status` (0 unpaid, 1 partially paid, 2 paid) and, once paid on, the invoice's payment
// method as its `payment`, and the money received on the invoice as its `paid_amount`. The
// invoices are looked up once per answer, by number.
class PartSalePayments {
public:
    explicit PartSalePayments(const RecordStore &store);
    // The sale as its invoice has it paid; a sale without an invoice as stored.
    Json shown(Json sale) const;

private:
    QHash<QString, Json> m_invoices;
};

// The invoice of a part sale goes with its payments: the sale no longer names it and keeps what
// is left, nothing received (Paid only when nothing was due).
void releasePartSale(RecordStore &store, const Json &invoice);

// Brings every invoice of a job card to the day its work ended, or later: an invoice dated
// before its job card (the job card's out date, else its service date) takes that day, and so
// do its payments recorded before it. Seeds are dated apart; a bill never comes first.
void dateAfterJobCards(RecordStore &store);

// The job card an invoice bills: the one whose `sales_id` is the invoice, else the one the
// invoice names by id (`jobcard_no`), else by its job number (`invoice_for`, `job_no`) when that
// job card is invoiced.
std::optional<Json> jobCardOf(const RecordStore &store, const Json &invoice);

// The invoice of a job card: the one its `sales_id` names, else one that names the job card by
// id, else, for a job card marked invoiced, one that names its job number.
std::optional<Json> invoiceOf(const RecordStore &store, const Json &jobCard);

// The job card named by id, else by job number; none when neither is given or known.
std::optional<Json> findJobCard(const RecordStore &store, const QString &id, const QString &jobNo);

// Whether the job card has an invoice already.
bool jobCardBilled(const RecordStore &store, const Json &jobCard);

// Marks the job card billed by this invoice, or frees it (`has_invoice` false, no `sales_id`)
// when `invoiceId` is empty, so that it can be billed again.
void markJobCard(RecordStore &store, const QString &jobCardId, const QString &invoiceId);

// The refusals of a job card that cannot go on an invoice.
QString jobCardBilledText();
QString jobCardOfAnotherCustomerText(const Json &jobCard);

// Whether an invoice other than `exceptId` holds this number.
bool invoiceNumberTaken(const RecordStore &store, const QString &number,
                        const QString &exceptId = QString());

// Whether a payment recorded against any invoice holds this number.
bool paymentNumberTaken(const RecordStore &store, const QString &number);

// The refusal texts of a number already taken.
QString invoiceNumberTakenText(const QString &number);
QString paymentNumberTakenText(const QString &number);

} // namespace InvoiceRecords
