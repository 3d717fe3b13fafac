/*
 * Holds the money rules of invoices and their links to job cards and part sales. A job card is
 * turned into priced lines, taxes are worked out on the discounted total and stored in the
 * invoice, and payments are appended to payment_records, from which the paid amount and status
 * follow. Sums are made in whole paise, with doubles at the edges. Order matters: taxes must be
 * issued before grandTotal can count them, and grand_total must be set before addPayment derives a
 * status. Functions that take a changeable store write their results back themselves.
 */
#include "invoice_records.h"

#include "money_json.h"
#include "record_store.h"
#include "route_answers.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

const QString kRecordsInvoices = QStringLiteral("/invoices");
const QString kRecordsTaxes = QStringLiteral("/tax-rates");
const QString kRecordsJobCards = QStringLiteral("/jobcards");
const QString kRecordsPartSales = QStringLiteral("/sales-part");
// Indexed by payment_status_code, so the order is part of the data. paidState yields 0 to 2; code
// 3 has to be set elsewhere.
const char *const kRecordsStatuses[] = {"Unpaid", "Partially Paid", "Paid", "Canceled"};

// The first present, non-null value of the keys.
const Json *recordsFirstOf(const Json &object, std::initializer_list<const char *> keys) {
    // An empty text counts as present and ends the search: {"product_name": "", "name": "Filter"}
    // gives "". The pointer returned refers into the object, so it must not outlive it.
    for (const char *key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QString recordsTextAt(const Json &object, std::initializer_list<const char *> keys) {
    const Json *value = recordsFirstOf(object, keys);
    return value ? textOf(*value) : QString();
}

double recordsAmountAt(const Json &object, std::initializer_list<const char *> keys) {
    const Json *value = recordsFirstOf(object, keys);
    return value ? InvoiceRecords::amountOf(*value) : 0.0;
}

Money::Paise recordsPaiseAt(const Json &object, std::initializer_list<const char *> keys) {
    const Json *value = recordsFirstOf(object, keys);
    return value ? MoneyJson::paise(*value) : 0;
}

// The amount is derived from the rate in paise, not from the rounded double: 3 at 250.50 gives
// 751.50.
Json recordsLine(const QString &description, qint64 quantity, Money::Paise rate) {
    return Json{{"description", utf8(description)},
                {"qty", quantity},
                {"rate", MoneyJson::number(rate)},
                {"amount", MoneyJson::number(Money::times(rate, Money::Decimal{quantity, 0}))}};
}

Json recordsPartLine(const Json &line) {
    const Json *quantity = recordsFirstOf(line, {"quantity", "qty"});
    // A missing quantity means 1. Fractions are cut off, so 2.7 becomes 2, and zero, negative or
    // unreadable quantities are raised to 1, so that a part line bills at least one unit.
    const qint64 count =
        std::max<qint64>(1, qint64(quantity ? InvoiceRecords::amountOf(*quantity) : 1));
    Json out =
        recordsLine(recordsTextAt(line, {"product_name", "productName", "service_name", "name"}),
                    count, recordsPaiseAt(line, {"price", "unitPrice", "unit_price", "charge"}));
    // The id is written as text whether it came as a number or a string, and the key is left out
    // when the line names no product.
    if (const Json *product = recordsFirstOf(line, {"product_id", "productId"}))
        out["product_id"] = utf8(textOf(*product));
    return out;
}

// Labour is billed as one unit at its full charge; a quantity on the line is not read.
Json recordsLabourLine(const Json &line) {
    return recordsLine(recordsTextAt(line, {"description", "service_name", "comment"}), 1,
                       recordsPaiseAt(line, {"charge", "total_price", "price"}));
}

// Compares without regard to case or outer spaces in the held value, so "inv-7 " matches "INV-7".
// The number passed in must be trimmed already.
bool recordsHoldsNumber(const Json &record, const char *key, const QString &number) {
    const auto it = record.find(key);
    return it != record.end() && !it->is_null() &&
           textOf(*it).trimmed().compare(number, Qt::CaseInsensitive) == 0;
}

// The sale's own payment fields, as its invoice has them.
void recordsPaidAsInvoiced(Json &sale, const Json &invoice) {
    // What deleting the sale would take away with its invoice.
    sale["paid_amount"] = InvoiceRecords::paidOf(invoice);
    // A missing or unreadable code converts to 0 and therefore counts as unpaid.
    const qint64 code = recordsTextAt(invoice, {"payment_status_code"}).toLongLong();
    // A canceled invoice says nothing of what was paid at the counter.
    if (code < 0 || code > 2)
        return;
    sale["payment_status"] = code;
    // The invoice's payment type replaces the sale's own once a payment is recorded; until then
    // the sale keeps what it had.
    const auto records = invoice.find("payment_records");
    if (records != invoice.end() && records->is_array() && !records->empty())
        sale["payment"] = invoice.value("payment_type", sale.value("payment", Json("Cash")));
}

} // namespace

namespace InvoiceRecords {

// Takes and returns an amount in the main unit, not a count of paise; the way through Money::paise
// drops anything finer, so 10.004 becomes 10.
double paise(double amount) {
    return Money::number(Money::paise(amount));
}

// The discount is a percentage: 1000 with a discount of 10 leaves 900. A percentage that cannot be
// turned into a decimal falls back to an empty one instead of failing.
double netAmount(double total, double discountPercent) {
    const Money::Decimal percent = Money::decimal(discountPercent).value_or(Money::Decimal{});
    return Money::number(Money::bill(Money::paise(total), percent, {}).net);
}

int paidState(double grandTotal, double paid) {
    // Nothing due is settled from the start: no payment of 0 is ever needed.
    if (Money::paise(grandTotal) <= 0)
        return 2;
    // Both sides are compared in whole paise, so a stray binary fraction cannot leave a settled
    // invoice at 1. With 500 due, 0 paid gives 0, 200 gives 1, and 500 or more gives 2.
    const Money::Paise received = Money::paise(paid);
    if (received <= 0)
        return 0;
    return received >= Money::paise(grandTotal) ? 2 : 1;
}

// Clamping keeps the index inside the table: -1 reads as "Unpaid" and 9 as "Canceled".
const char *statusText(qint64 code) {
    return kRecordsStatuses[std::clamp<qint64>(code, 0, 3)];
}

// Text has to be a number as a whole: "12.5" gives 12.5, while "12 pcs" and "nan" give 0.
// Booleans, null, arrays and objects give 0 as well, so callers cannot tell a real zero from an
// unreadable value.
double amountOf(const Json &value) {
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return 0.0;
    bool ok = false;
    const double number = textOf(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

Json jobCardLines(const Json &jobCard) {
    Json lines = Json::array();
    // The two keys are alternatives. The first that holds an array is used, even an empty one, and
    // the break keeps parts held under both from being billed twice.
    for (const char *key : {"products", "partsUsed"}) {
        const auto it = jobCard.find(key);
        if (it == jobCard.end() || !it->is_array())
            continue;
        for (const Json &line : *it) {
            if (line.is_object())
                lines.push_back(recordsPartLine(line));
        }
        break;
    }
    if (const auto it = jobCard.find("laborItems"); it != jobCard.end() && it->is_array()) {
        for (const Json &line : *it) {
            if (line.is_object())
                lines.push_back(recordsLabourLine(line));
        }
    }
    // Again the first key with an array wins. These lines are added after the parts and labour
    // above, not in place of them.
    for (const char *key : {"service_details", "service_detail"}) {
        const auto it = jobCard.find(key);
        if (it == jobCard.end() || !it->is_array())
            continue;
        for (const Json &line : *it) {
            if (!line.is_object())
                continue;
            // The type decides how a line is priced. A missing or unknown type is taken as labour,
            // so its quantity is ignored.
            const QString type = recordsTextAt(line, {"type"}).toLower();
            const bool part = type == QLatin1String("part") || type == QLatin1String("product");
            lines.push_back(part ? recordsPartLine(line) : recordsLabourLine(line));
        }
        break;
    }
    // The card's overall charge is a fallback for a card without any lines. Adding it beside
    // itemised lines would bill the work twice.
    const Money::Paise charge = recordsPaiseAt(jobCard, {"charge"});
    if (lines.empty() && charge > 0) {
        QString title = recordsTextAt(jobCard, {"title"});
        if (title.isEmpty())
            title = QStringLiteral("Workshop General Labor & Diagnostic");
        lines.push_back(recordsLine(title, 1, charge));
    }
    return lines;
}

// Adds up the stored amounts without working out quantity times rate again, so lines need their
// "amount" set. Anything but an array totals 0.
double linesTotal(const Json &lines) {
    Money::Paise total = 0;
    if (lines.is_array()) {
        for (const Json &line : lines)
            total += recordsPaiseAt(line, {"amount"});
    }
    return Money::number(total);
}

// Accepts one id or a list and returns a list of trimmed texts: [3, " 4 ", null, ""] becomes ["3",
// "4"]. Duplicates are kept, and whether a rate with that id exists is left to taxesToIssue.
Json taxIds(const Json &sent) {
    Json ids = Json::array();
    const auto add = [&ids](const Json &id) {
        const QString text = textOf(id).trimmed();
        if (!text.isEmpty() && (id.is_string() || id.is_number()))
            ids.push_back(utf8(text));
    };
    if (sent.is_array()) {
        for (const Json &id : sent)
            add(id);
    } else {
        add(sent);
    }
    return ids;
}

Json taxesToIssue(const RecordStore &store, const Json &invoice) {
    const Json *discount = recordsFirstOf(invoice, {"discount"});
    // Each tax is taken from this discounted amount, not from the amount plus earlier taxes. With
    // a total of 1000 and a discount of 10, two rates of 9 percent give 81 each.
    const Money::Paise discounted =
        Money::bill(recordsPaiseAt(invoice, {"total_amount"}),
                    discount ? MoneyJson::decimal(*discount) : Money::Decimal{}, {})
            .net;
    Json taxes = Json::array();
    const auto ids = invoice.find("Tax");
    if (ids == invoice.end() || !ids->is_array())
        return taxes;
    for (const Json &id : *ids) {
        // An id without a tax rate in the store is passed over, so the result can be shorter than
        // the "Tax" list.
        const std::optional<Json> rate = store.find(kRecordsTaxes, textOf(id));
        if (!rate)
            continue;
        const Json *percent = recordsFirstOf(*rate, {"tax", "tax_percent", "rate"});
        Json tax = Json::object();
        // Name, percentage and amount are copied into the invoice, so a later change to the rate
        // leaves an issued invoice as it was.
        tax["id"] = utf8(RecordStore::idText(*rate));
        tax["tax_name"] = utf8(recordsTextAt(*rate, {"taxname", "tax_name", "name"}));
        tax["tax_percent"] = percent ? *percent : Json(0);
        tax["tax_amount"] = MoneyJson::number(Money::percentOf(
            discounted, percent ? MoneyJson::decimal(*percent) : Money::Decimal{}));
        taxes.push_back(tax);
    }
    return taxes;
}

// Replaces any taxes already issued. "Tax", "total_amount" and "discount" must hold their final
// values first.
void issueTaxes(const RecordStore &store, Json &invoice) {
    invoice["taxes"] = taxesToIssue(store, invoice);
}

void issueSeededTaxes(RecordStore &store) {
    for (const Json &held : store.list(kRecordsInvoices)) {
        // An array here, even an empty one, marks the taxes as issued. Skipping it keeps the
        // stored amounts and makes a second run harmless.
        const auto taxes = held.find("taxes");
        if (taxes != held.end() && taxes->is_array())
            continue;
        Json invoice = held;
        issueTaxes(store, invoice);
        store.update(kRecordsInvoices, RecordStore::idText(held), invoice);
    }
}

Json issuedTaxes(const Json &invoice) {
    const auto taxes = invoice.find("taxes");
    return taxes != invoice.end() && taxes->is_array() ? *taxes : Json::array();
}

// Uses the tax amounts stored in the invoice and does not look up rates: a net of 900 with two
// taxes of 81 gives 1062. Without issued taxes the result is just the net amount.
double grandTotal(const Json &invoice) {
    Money::Paise grand = Money::paise(netAmount(recordsAmountAt(invoice, {"total_amount"}),
                                                recordsAmountAt(invoice, {"discount"})));
    for (const Json &tax : issuedTaxes(invoice))
        grand += recordsPaiseAt(tax, {"tax_amount"});
    return Money::number(grand);
}

// Counts the recorded payments and ignores the invoice's "paid_amount", which may hold money no
// record accounts for yet; recordSeededPayments relies on that difference.
double paidOf(const Json &invoice) {
    Money::Paise paid = 0;
    const auto records = invoice.find("payment_records");
    if (records != invoice.end() && records->is_array()) {
        for (const Json &payment : *records) {
            if (payment.is_object())
                paid += recordsPaiseAt(payment, {"amount"});
        }
    }
    return Money::number(paid);
}

// The plain form is tried first, then suffixes from 2 up: for invoice A7 that is PAY-A7, PAY-A7-2,
// PAY-A7-3. Nothing is reserved, so the number must be stored before another is asked for.
QString freshPaymentNumber(const RecordStore &store, const QString &invoiceNumber) {
    const QString base = QStringLiteral("PAY-") + invoiceNumber.trimmed();
    QString number = base;
    for (int n = 2; paymentNumberTaken(store, number); ++n)
        number = base + QStringLiteral("-%1").arg(n);
    return number;
}

void addPayment(Json &invoice, const QString &number, double amount, const Json &type,
                const Json &date, const QString &note) {
    // The default covers a missing key; the check after it covers null or another type held under
    // the key, which is replaced by an empty list.
    Json records = invoice.value("payment_records", Json::array());
    if (!records.is_array())
        records = Json::array();
    Json payment = Json::object();
    // Ids count up by position within this invoice, so the third payment gets 3.
    payment["id"] = qint64(records.size()) + 1;
    payment["payment_number"] = utf8(number);
    payment["amount"] = paise(amount);
    payment["payment_type"] = type;
    payment["payment_date"] = date;
    payment["note"] = utf8(note);
    records.push_back(payment);
    invoice["payment_records"] = records;
    const double paid = paidOf(invoice);
    invoice["paid_amount"] = paid;
    // A canceled invoice keeps its status even though the payment is recorded. Otherwise the state
    // follows from "grand_total", which must be set already: a missing one reads as 0 and counts
    // as paid.
    if (recordsTextAt(invoice, {"payment_status_code"}) != QLatin1String("3")) {
        const int state = paidState(recordsAmountAt(invoice, {"grand_total"}), paid);
        invoice["payment_status_code"] = state;
        invoice["payment_status"] = statusText(state);
    }
    // The invoice's own type and number mirror the latest payment; earlier ones remain in the
    // records.
    invoice["payment_type"] = type;
    invoice["payment_number"] = utf8(number);
}

void recordSeededPayments(RecordStore &store) {
    for (const Json &held : store.list(kRecordsInvoices)) {
        // What the invoice claims as paid beyond its records: 1000 claimed with 400 recorded
        // leaves 600 to add. Afterwards the difference is 0, so running this again adds nothing.
        const Money::Paise owedPaise =
            recordsPaiseAt(held, {"paid_amount"}) - Money::paise(paidOf(held));
        if (owedPaise <= 0)
            continue;
        const double owed = Money::number(owedPaise);
        Json invoice = held;
        QString type = recordsTextAt(invoice, {"payment_type", "payment_method"});
        if (type.isEmpty())
            type = QStringLiteral("Cash");
        // With 400 recorded and 600 added, a grand total of 1000 is reached and the note says so;
        // below it the payment is an advance.
        const bool settles =
            Money::paise(paidOf(invoice)) + owedPaise >= recordsPaiseAt(invoice, {"grand_total"});
        addPayment(invoice, freshPaymentNumber(store, recordsTextAt(invoice, {"invoice_number"})),
                   owed, Json(utf8(type)), invoice.value("date", Json()),
                   settles ? QStringLiteral("Paid in full") : QStringLiteral("Advance"));
        // Written back before the next invoice is handled, because freshPaymentNumber looks for
        // taken numbers in the store.
        store.update(kRecordsInvoices, RecordStore::idText(invoice), invoice);
    }
}

// Indexes the invoices with type code 2 by number once, so that showing many sales needs no search
// through the store for each. It is a snapshot: invoices changed later are not seen.
PartSalePayments::PartSalePayments(const RecordStore &store) {
    for (const Json &invoice : store.list(kRecordsInvoices)) {
        if (recordsTextAt(invoice, {"type_code"}) == QLatin1String("2"))
            m_invoices.insert(recordsTextAt(invoice, {"invoice_number"}).trimmed(), invoice);
    }
}

Json PartSalePayments::shown(Json sale) const {
    const QString number = recordsTextAt(sale, {"invoice_number"}).trimmed();
    // A sale without a number must not be looked up, since an invoice without one is indexed under
    // the empty text and would match. The sale came by value, so the held record stays as it is.
    const auto invoice = number.isEmpty() ? m_invoices.cend() : m_invoices.constFind(number);
    if (invoice != m_invoices.cend())
        recordsPaidAsInvoiced(sale, *invoice);
    return sale;
}

void releasePartSale(RecordStore &store, const Json &invoice) {
    const QString number = recordsTextAt(invoice, {"invoice_number"}).trimmed();
    if (number.isEmpty() || recordsTextAt(invoice, {"type_code"}) != QLatin1String("2"))
        return;
    for (const Json &held : store.list(kRecordsPartSales)) {
        if (recordsTextAt(held, {"invoice_number"}).trimmed() != number)
            continue;
        // What is left: the payments went with the invoice.
        Json sale = held;
        // With nothing paid this gives 0, or 2 when the grand total was 0 and nothing is due.
        sale["payment_status"] = paidState(recordsAmountAt(invoice, {"grand_total"}), 0.0);
        // Clearing the number unties the sale, so that a later invoice with the same number is not
        // taken for its own.
        sale["invoice_number"] = nullptr;
        sale["has_invoice"] = false;
        store.update(kRecordsPartSales, RecordStore::idText(held), sale);
    }
}

// Moves an invoice dated before its job card ended to the day of that end, so that billing does
// not precede the work. Payments follow the same rule.
void dateAfterJobCards(RecordStore &store) {
    for (const Json &held : store.list(kRecordsInvoices)) {
        const std::optional<Json> jobCard = jobCardOf(store, held);
        if (!jobCard)
            continue;
        QString ended;
        if (const auto details = jobCard->find("jobcard_details");
            details != jobCard->end() && details->is_object())
            ended = recordsTextAt(*details, {"out_date"});
        if (ended.isEmpty())
            ended = recordsTextAt(*jobCard, {"service_date"});
        // The first ten characters hold the ISO day, so a time after it is ignored.
        const QDate day = QDate::fromString(ended.left(10), Qt::ISODate);
        const QDate dated = QDate::fromString(recordsTextAt(held, {"date"}).left(10), Qt::ISODate);
        // Without a readable end day nothing is changed, and an invoice dated on or after it
        // stays. An unreadable invoice date is replaced.
        if (!day.isValid() || (dated.isValid() && dated >= day))
            continue;
        const std::string text = utf8(day.toString(Qt::ISODate));
        Json invoice = held;
        invoice["date"] = text;
        if (auto records = invoice.find("payment_records");
            records != invoice.end() && records->is_array()) {
            for (Json &payment : *records) {
                const QDate paid = QDate::fromString(
                    recordsTextAt(payment, {"payment_date"}).left(10), Qt::ISODate);
                // Payments on or after the end day keep their dates; earlier or unreadable ones
                // move along with the invoice.
                if (payment.is_object() && (!paid.isValid() || paid < day))
                    payment["payment_date"] = text;
            }
        }
        store.update(kRecordsInvoices, RecordStore::idText(held), invoice);
    }
}

std::optional<Json> findJobCard(const RecordStore &store, const QString &id, const QString &jobNo) {
    if (!id.trimmed().isEmpty()) {
        // An id that finds nothing is not an error: the search goes on by job number.
        if (std::optional<Json> card = store.find(kRecordsJobCards, id.trimmed()))
            return card;
    }
    if (jobNo.trimmed().isEmpty())
        return std::nullopt;
    for (const Json &card : store.list(kRecordsJobCards)) {
        if (recordsTextAt(card, {"job_no"}) == jobNo.trimmed())
            return card;
    }
    return std::nullopt;
}

bool jobCardBilled(const RecordStore &store, const Json &jobCard) {
    const Json &flag = jobCard.value("has_invoice", Json(false));
    // The flag may be held as a boolean, a number or text, and these do not compare equal to one
    // another in JSON, hence the three tests. A card without the flag still counts as billed when
    // an invoice points to it.
    return flag == Json(true) || flag == Json(1) || flag == Json("1") ||
           invoiceOf(store, jobCard).has_value();
}

std::optional<Json> jobCardOf(const RecordStore &store, const Json &invoice) {
    const QString id = RecordStore::idText(invoice);
    const QList<Json> cards = store.list(kRecordsJobCards);
    // The card's own "sales_id" is the strongest link, so all cards are searched for it before the
    // weaker links are tried.
    for (const Json &card : cards) {
        if (!id.isEmpty() && recordsTextAt(card, {"sales_id"}) == id)
            return card;
    }
    if (std::optional<Json> card =
            store.find(kRecordsJobCards, recordsTextAt(invoice, {"jobcard_no"}))) {
        // A card that carries a "sales_id" at this point was not matched to this invoice above, so
        // it is not claimed here.
        if (recordsTextAt(*card, {"sales_id"}).isEmpty())
            return card;
    }
    const QString jobNo = recordsTextAt(invoice, {"invoice_for", "job_no"});
    if (jobNo.isEmpty())
        return std::nullopt;
    // The job number is the last resort, accepted for a card marked as billed that does not say by
    // which invoice.
    for (const Json &card : cards) {
        if (recordsTextAt(card, {"job_no"}) == jobNo && card.value("has_invoice", false) == true &&
            recordsTextAt(card, {"sales_id"}).isEmpty())
            return card;
    }
    return std::nullopt;
}

// The reverse of jobCardOf: the card's "sales_id" first, then an invoice naming the card's id,
// then a shared job number if the card is marked as billed.
std::optional<Json> invoiceOf(const RecordStore &store, const Json &jobCard) {
    if (std::optional<Json> invoice =
            store.find(kRecordsInvoices, recordsTextAt(jobCard, {"sales_id"})))
        return invoice;
    const QString id = RecordStore::idText(jobCard);
    const QString jobNo = recordsTextAt(jobCard, {"job_no"});
    const bool marked = jobCard.value("has_invoice", false) == true;
    for (const Json &invoice : store.list(kRecordsInvoices)) {
        // The test for an empty id matters because an invoice without "jobcard_no" also reads as
        // empty and would match.
        if (!id.isEmpty() && recordsTextAt(invoice, {"jobcard_no"}) == id)
            return invoice;
        if (marked && !jobNo.isEmpty() &&
            recordsTextAt(invoice, {"invoice_for", "job_no"}) == jobNo)
            return invoice;
    }
    return std::nullopt;
}

// Links the card to an invoice, or unlinks it when the invoice id is empty: the flag turns false
// and "sales_id" null. Both keys change together because the lookups above read them together. An
// unknown card is ignored.
void markJobCard(RecordStore &store, const QString &jobCardId, const QString &invoiceId) {
    if (jobCardId.isEmpty() || !store.find(kRecordsJobCards, jobCardId))
        return;
    store.update(kRecordsJobCards, jobCardId,
                 Json{{"has_invoice", !invoiceId.isEmpty()},
                      {"sales_id", invoiceId.isEmpty() ? Json() : Json(utf8(invoiceId))}});
}

QString jobCardBilledText() {
    return QStringLiteral("This job card has an invoice already.");
}

QString jobCardOfAnotherCustomerText(const Json &jobCard) {
    return QStringLiteral("The job card %1 belongs to another customer.")
        .arg(recordsTextAt(jobCard, {"job_no"}));
}

// Passing the invoice's own id as exceptId lets an edit keep its number. A blank number is not
// treated as taken, so requiring one is up to the caller.
bool invoiceNumberTaken(const RecordStore &store, const QString &number, const QString &exceptId) {
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return false;
    const QList<Json> invoices = store.list(kRecordsInvoices);
    return std::any_of(invoices.cbegin(), invoices.cend(), [&](const Json &invoice) {
        return RecordStore::idText(invoice) != exceptId &&
               recordsHoldsNumber(invoice, "invoice_number", wanted);
    });
}

bool paymentNumberTaken(const RecordStore &store, const QString &number) {
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return false;
    for (const Json &invoice : store.list(kRecordsInvoices)) {
        // Both places are searched: the invoice's own field holds the latest number, while older
        // payments are found in the records.
        if (recordsHoldsNumber(invoice, "payment_number", wanted))
            return true;
        const auto records = invoice.find("payment_records");
        if (records == invoice.end() || !records->is_array())
            continue;
        for (const Json &payment : *records) {
            if (payment.is_object() && recordsHoldsNumber(payment, "payment_number", wanted))
                return true;
        }
    }
    return false;
}

QString invoiceNumberTakenText(const QString &number) {
    return QStringLiteral("The invoice number %1 has already been taken.").arg(number.trimmed());
}

QString paymentNumberTakenText(const QString &number) {
    return QStringLiteral("The payment number %1 has already been taken.").arg(number.trimmed());
}

} // namespace InvoiceRecords
