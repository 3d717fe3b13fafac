/*
 * Handles part sales from creation to deletion and keeps two other things in step with them: the
 * stock of the products sold and the sale's invoice in the shared invoice list. A form's body is
 * turned into a record by `stored`, its parts are moved by `takeStock`, the sale is written, and
 * then its invoice is made or brought up to date. Sale and invoice find each other by invoice
 * number. The order counts: refusals come before the sale is written, and the invoice comes after,
 * because it carries the stored sale's id.
 */
#include "part_sale_routes.h"

#include "invoice_records.h"
#include "invoice_writes.h"
#include "money_json.h"
#include "record_store.h"
#include "stock_moves.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

const QString kPartSales = QStringLiteral("/sales-part");
const QString kPartSaleCustomers = QStringLiteral("/users/customers");
const QString kPartSaleEmployees = QStringLiteral("/users/employees");
const QString kPartSaleBranches = QStringLiteral("/branch");
const QString kPartSaleMakers = QStringLiteral("/manufacturers");
const QString kPartSaleProducts = QStringLiteral("/inventory/products");
const QString kPartSaleInvoices = QStringLiteral("/invoices");

std::string partSaleUtf8(const QString &text) {
    return text.toStdString();
}

// A value's text: strings as they are, numbers in decimal, anything else empty.
QString partSaleText(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number())
        return QString::number(it->get<double>());
    return {};
}

double partSaleNumber(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it != object.end() && it->is_number())
        return it->get<double>();
    bool ok = false;
    const double number = partSaleText(object, key).toDouble(&ok);
    // Qt also converts "inf" and "nan" successfully; the finite check turns them into 0, because
    // callers cast the result to an integer.
    return ok && std::isfinite(number) ? number : 0.0;
}

Json partSaleReply(bool ok, const char *message, const Json *data = nullptr) {
    Json body = Json::object();
    body["status"] = ok;
    body["message"] = message;
    // A null pointer leaves `data` out altogether, while a pointer to an empty list still sends
    // the list.
    if (data)
        body["data"] = *data;
    return body;
}

// Trimming removes the joining space when one of the two parts is missing, and leaves an empty
// text when both are; the single `name` field is used then.
QString partSalePersonName(const Json &person) {
    const QString full =
        (partSaleText(person, "firstname") + QLatin1Char(' ') + partSaleText(person, "lastname"))
            .trimmed();
    return full.isEmpty() ? partSaleText(person, "name") : full;
}

// These are form bodies, not stored sales: they go through `stored` like a posted one, which looks
// up the names of customers, employees, branches and products by these ids. Records missing at
// that moment leave the names blank or null, so those collections have to be seeded earlier. The
// payment statuses cover unpaid (0), partially paid (1) and paid (2).
const char *const kSeedPartSales = R"json([
  {"bill_no": "SP000001", "cus_name": 1, "salesmanname": 1, "branch": 1, "payment_status": 2,
   "payment": "Cash", "products": [
     {"product_id": 3, "Manufacturer_id": 2, "qty": 2, "price": 680, "warranty": ""},
     {"product_id": 1, "Manufacturer_id": 1, "qty": 1, "price": 250, "warranty": "90"}]},
  {"bill_no": "SP000002", "cus_name": 2, "salesmanname": 2, "branch": 1, "payment_status": 2,
   "payment": "UPI", "products": [
     {"product_id": 7, "Manufacturer_id": 4, "qty": 1, "price": 4800, "warranty": "730"}]},
  {"bill_no": "SP000003", "cus_name": 3, "salesmanname": 1, "branch": 2, "payment_status": 1,
   "payment": "Credit Card", "products": [
     {"product_id": 9, "Manufacturer_id": 5, "qty": 2, "price": 5200, "warranty": "1825"},
     {"product_id": 10, "Manufacturer_id": 5, "qty": 2, "price": 340, "warranty": ""}]},
  {"bill_no": "SP000004", "cus_name": 1, "salesmanname": 2, "branch": 1, "payment_status": 2,
   "payment": "Cash", "products": [
     {"product_id": 11, "Manufacturer_id": 2, "qty": 3, "price": 390, "warranty": ""}]},
  {"bill_no": "SP000005", "cus_name": 2, "salesmanname": 1, "branch": 2, "payment_status": 0,
   "payment": "Credit", "products": [
     {"product_id": 5, "Manufacturer_id": 1, "qty": 1, "price": 1350, "warranty": "180"},
     {"product_id": 2, "Manufacturer_id": 1, "qty": 1, "price": 450, "warranty": ""}]},
  {"bill_no": "SP000006", "cus_name": 3, "salesmanname": 2, "branch": 1, "payment_status": 2,
   "payment": "UPI", "products": [
     {"product_id": 8, "Manufacturer_id": 4, "qty": 1, "price": 7500, "warranty": "1095"}]}
])json";

// The invoice of a sale: the part-sale invoice (type 2) holding the sale's invoice number.
std::optional<Json> partSaleInvoiceOf(const RecordStore &store, const Json &sale) {
    // The result is a copy, so a caller that changes it must write it back to the store. Both
    // fields are compared as text, which lets a type code of 2 match whether it is held as a
    // number or as a string.
    const QString number = partSaleText(sale, "invoice_number");
    if (number.isEmpty())
        return std::nullopt;
    for (const Json &invoice : store.list(kPartSaleInvoices)) {
        if (partSaleText(invoice, "invoice_number") == number &&
            partSaleText(invoice, "type_code") == QLatin1String("2"))
            return invoice;
    }
    return std::nullopt;
}

// What the invoice bills: the sale's lines, total, customer and branch.
void billAsSold(Json &invoice, const Json &sale) {
    // The lines are rebuilt from nothing each time, so a line dropped from the sale also leaves
    // the invoice. The invoice's number, date and payments are not touched here; payAtCounter must
    // run afterwards to fit the payments to the new total.
    Json items = Json::array();
    for (const Json &line : sale.value("items", Json::array()))
        items.push_back(Json{{"description", line.value("product_name", Json(""))},
                             {"qty", line.value("qty", Json(1))},
                             {"rate", line.value("price", Json(0))},
                             {"amount", line.value("total_price", Json(0))},
                             {"product_id", line.value("product_id", Json())}});
    const Json total = MoneyJson::number(MoneyJson::paise(sale.value("total_amount", Json(0))));
    const Json customer = sale.value("customer", Json::object());
    invoice["customer_id"] = customer.value("id", Json());
    invoice["customer_name"] = customer.value("name", Json());
    invoice["customer_mobile"] = customer.value("mobile", Json());
    invoice["branch_id"] = sale.value("branch", Json::object()).value("id", Json());
    invoice["items"] = items;
    invoice["total_amount"] = total;
    // A part sale is billed without discount or taxes, which is why the grand total equals the
    // total.
    invoice["discount"] = 0;
    invoice["grand_total"] = total;
    invoice["taxes"] = Json::array();
}

// Money taken on the invoice apart from the sale's own payment at the counter.
Money::Paise paidBesidesCounter(const Json &invoice) {
    Money::Paise paid = 0;
    for (const Json &payment : invoice.value("payment_records", Json::array())) {
        // A payment without the `at_counter` mark counts as money from elsewhere, so payments
        // added to the invoice by other routes need no mark of their own.
        if (payment.is_object() && payment.value("at_counter", false) != true)
            paid += MoneyJson::paise(payment.value("amount", Json(0)));
    }
    return paid;
}

// What the sale says was paid at the counter, out of what the bill leaves (`room`): all of it
// when paid, an advance of about half when partially paid, nothing when unpaid; an edit keeps
// the counter's payment already taken, no more than the bill.
Money::Paise paidAtCounter(const Json &sale, Money::Paise room, Money::Paise taken) {
    // Out-of-range statuses are pulled to the nearest known one: 7 reads as paid, -1 as unpaid.
    const qint64 state = std::clamp<qint64>(qint64(partSaleNumber(sale, "payment_status")), 0, 2);
    if (state == 2)
        return room;
    // Checked ahead of the partial and unpaid cases, so an edit to either of them does not take
    // back money already received. With 805.00 taken and a bill cut to 500.00, the result is
    // 500.00.
    if (taken > 0)
        return std::min(taken, room);
    // Half of the room in whole rupees: for the seeded sale SP000003, 2 x 5200 + 2 x 340 = 11080,
    // so the advance is 5540. The minimum keeps the rounded half from passing a very small bill.
    return state == 1 ? std::min(room, Money::wholeRupees(Money::percentOf(room, {50, 0}))) : 0;
}

// The sale's payment at the counter, as much as `paidAtCounter` says: recorded on the invoice as
// one payment (marked `at_counter`), changed in place or taken away; the paid amount and status
// follow (a canceled invoice stays canceled).
void payAtCounter(RecordStore &store, Json &invoice, const Json &sale) {
    const Money::Paise total = MoneyJson::paise(invoice.value("grand_total", Json(0)));
    // Money received elsewhere comes off first: a bill of 1000.00 with 300.00 paid by other means
    // leaves 700.00 for the counter. The floor of 0 covers an invoice on which more than the bill
    // was received.
    const Money::Paise room = std::max<Money::Paise>(0, total - paidBesidesCounter(invoice));
    const auto atCounter = [](const Json &payment) {
        return payment.is_object() && payment.value("at_counter", false) == true;
    };
    Money::Paise taken = 0;
    // Kept apart from `taken`, because a counter payment of 0 is still an entry that has to be
    // replaced or dropped, not joined by a second one.
    bool recorded = false;
    for (const Json &payment : invoice.value("payment_records", Json::array())) {
        if (atCounter(payment)) {
            taken += MoneyJson::paise(payment.value("amount", Json(0)));
            recorded = true;
        }
    }
    const Money::Paise due = paidAtCounter(sale, room, taken);
    // Compared with the whole bill, not with the room: 700.00 at the counter that settles a bill
    // of 1000.00 is still noted as an advance.
    const QString note = due >= total ? QStringLiteral("Paid in full") : QStringLiteral("Advance");
    if (recorded) {
        // The first of the counter's payments carries it all.
        Json kept = Json::array();
        bool placed = false;
        // Payments from elsewhere are copied as they are and in their order. Further counter
        // payments are dropped because their amounts are already part of `taken`; when nothing is
        // due, the first one goes as well.
        for (const Json &payment : invoice.value("payment_records", Json::array())) {
            if (!atCounter(payment)) {
                kept.push_back(payment);
            } else if (due > 0 && !placed) {
                // Starting from a copy keeps the payment's number, type and date; only the amount
                // and the note change.
                Json changed = payment;
                changed["amount"] = MoneyJson::number(due);
                changed["note"] = partSaleUtf8(note);
                kept.push_back(changed);
                placed = true;
            }
        }
        invoice["payment_records"] = kept;
    } else if (due > 0) {
        InvoiceRecords::addPayment(
            invoice,
            InvoiceRecords::freshPaymentNumber(store, partSaleText(invoice, "invoice_number")),
            Money::number(due), invoice.value("payment_type", Json("Cash")),
            invoice.value("date", Json()), note);
        // Relies on addPayment having put the new entry last. Without the mark, the next edit
        // would take this payment for money from elsewhere and shrink the counter's room by it.
        invoice["payment_records"].back()["at_counter"] = true;
    }
    // Read back from the invoice instead of taken from `due`, since payments made elsewhere count
    // towards the paid amount and the status too.
    const double paid = InvoiceRecords::paidOf(invoice);
    invoice["paid_amount"] = paid;
    if (partSaleText(invoice, "payment_status_code") != QLatin1String("3")) {
        const int state = InvoiceRecords::paidState(Money::number(total), paid);
        invoice["payment_status_code"] = state;
        invoice["payment_status"] = InvoiceRecords::statusText(state);
    }
}

// A sale that got an invoice number also gets its invoice in the shared invoice list, once: a
// part-sale invoice (type 2) with the sale's lines, total and what was paid at the counter.
void storePartSaleInvoice(RecordStore &store, const Json &sale) {
    const QString number = partSaleText(sale, "invoice_number");
    if (number.isEmpty() || partSaleInvoiceOf(store, sale))
        return;
    store.ensureCollection(kPartSaleInvoices);
    // The lookup above sees only part-sale invoices. This pass finds the number on an invoice of
    // another type, in which case none is made, so that one number does not stand on two invoices.
    for (const Json &invoice : store.list(kPartSaleInvoices)) {
        if (partSaleText(invoice, "invoice_number") == number)
            return;
    }
    Json invoice = Json::object();
    invoice["invoice_number"] = partSaleUtf8(number);
    invoice["date"] = sale.value("date", Json());
    billAsSold(invoice, sale);
    invoice["paid_amount"] = 0.0;
    invoice["payment_status_code"] = 0;
    invoice["payment_status"] = InvoiceRecords::statusText(0);
    invoice["payment_type"] = sale.value("payment", Json("Cash"));
    invoice["type_code"] = 2;
    invoice["type"] = "Part Sale";
    invoice["details"] = partSaleUtf8(QStringLiteral("Part sale ") + partSaleText(sale, "bill_no"));
    // Needs the sale as the store returned it: a record that has not been created yet may have no
    // id to put here.
    invoice["sales_id"] = sale.value("id", Json());
    invoice["payment_records"] = Json::array();
    // Comes after the fields above because it reads the grand total, number, date and payment type
    // from the invoice, and replaces the zero paid amount and status. The invoice then enters the
    // store once, already paid as the sale says.
    payAtCounter(store, invoice, sale);
    store.create(kPartSaleInvoices, invoice);
}

// The refusal of an edit that would bill less than was received on the invoice apart from the
// counter's payment: that money is not the sale's to give back.
std::optional<QString> partSaleInvoiceRefusal(const RecordStore &store, const Json &sale) {
    const std::optional<Json> invoice = partSaleInvoiceOf(store, sale);
    if (!invoice)
        return std::nullopt;
    // With 800.00 received besides the counter, a sale cut to 750.00 is refused; one cut to
    // exactly 800.00 passes and leaves the counter no room.
    const Money::Paise received = paidBesidesCounter(*invoice);
    if (received <= MoneyJson::paise(sale.value("total_amount", Json(0))))
        return std::nullopt;
    return QStringLiteral("Payments of %1 are recorded against the invoice %2; the sale cannot "
                          "bill less.")
        .arg(QString::number(Money::number(received), 'f', 2),
             partSaleText(*invoice, "invoice_number"));
}

// The invoice follows its sale: the lines, total, customer and branch, and the counter's payment.
void followPartSaleInvoice(RecordStore &store, const Json &sale) {
    std::optional<Json> held = partSaleInvoiceOf(store, sale);
    // A sale can get its invoice number in an edit, when `create_invoice` is first sent then.
    // There is no invoice to follow yet, so one is made; a sale without a number gets none.
    if (!held) {
        storePartSaleInvoice(store, sale);
        return;
    }
    Json invoice = *held;
    billAsSold(invoice, sale);
    payAtCounter(store, invoice, sale);
    store.update(kPartSaleInvoices, RecordStore::idText(invoice), invoice);
}

} // namespace

PartSaleRoutes::PartSaleRoutes(RecordStore &store)
    : m_store(store) {}

bool PartSaleRoutes::owns(const QStringList &segments) {
    return !segments.isEmpty() && segments.constFirst() == QLatin1String("sales-part");
}

Json PartSaleRoutes::metadata() const {
    const auto listOf = [this](const QString &collection, auto shape) {
        Json items = Json::array();
        for (const Json &record : m_store.list(collection))
            items.push_back(shape(record));
        return items;
    };
    const auto named = [](const Json &person) {
        return Json{{"id", partSaleUtf8(RecordStore::idText(person))},
                    {"name", partSaleUtf8(partSalePersonName(person))}};
    };
    // The suggested bill number follows the highest one in use, not the number of sales, so gaps
    // left by deleted sales cause no repeat. Bills that do not start with SP are passed over, and
    // one with no number after SP counts as 0. With SP000006 as the highest, the form is offered
    // SP000007.
    qint64 highest = 0;
    for (const Json &sale : m_store.list(kPartSales)) {
        const QString bill = partSaleText(sale, "bill_no");
        if (bill.startsWith(QLatin1String("SP")))
            highest = std::max(highest, bill.mid(2).toLongLong());
    }
    Json data = Json::object();
    data["bill_no"] =
        partSaleUtf8(QStringLiteral("SP%1").arg(highest + 1, 6, 10, QLatin1Char('0')));
    data["customers"] = listOf(kPartSaleCustomers, named);
    data["employees"] = listOf(kPartSaleEmployees, named);
    data["products"] = listOf(kPartSaleProducts, [](const Json &product) {
        return Json{{"id", partSaleUtf8(RecordStore::idText(product))},
                    {"name", product.value("name", Json(""))},
                    {"price", product.value("selling_price", Json(0))}};
    });
    data["manufacturers"] = listOf(kPartSaleMakers, [](const Json &maker) {
        return Json{{"id", partSaleUtf8(RecordStore::idText(maker))},
                    {"manufacturer_name", maker.value("manufacturer_name", Json(""))}};
    });
    data["branches"] = listOf(kPartSaleBranches, [](const Json &branch) {
        return Json{{"id", partSaleUtf8(RecordStore::idText(branch))},
                    {"branch_name", branch.value("branch_name", Json(""))}};
    });
    return data;
}

// The sale as the list reads it, from the form's body; `current` is the stored sale (or null).
Json PartSaleRoutes::stored(const Json &fields, const Json &current) const {
    // An id with no record behind it gives an empty name instead of a failure; the id itself is
    // still kept on the sale.
    const auto nameOf = [this](const QString &collection, const QString &id, auto name) {
        const std::optional<Json> record = m_store.find(collection, id);
        return record ? name(*record) : QString();
    };
    // An edit starts from the stored sale, so fields the form does not send, such as the id and
    // the invoice number, live on. A new sale starts empty.
    Json sale = current.is_object() ? current : Json::object();
    QString bill = partSaleText(fields, "bill_no").trimmed();
    if (bill.isEmpty())
        bill = partSaleText(sale, "bill_no");
    if (bill.isEmpty())
        bill = QStringLiteral("SP%1").arg(m_store.list(kPartSales).size() + 1, 6, 10,
                                          QLatin1Char('0'));
    sale["bill_no"] = partSaleUtf8(bill);
    const QString date = partSaleText(fields, "date").trimmed();
    sale["date"] = partSaleUtf8(
        date.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : date);

    const QString customer = partSaleText(fields, "cus_name");
    const std::optional<Json> person = m_store.find(kPartSaleCustomers, customer);
    // Name and contact details are copied into the sale, so later changes to the customer show up
    // here only once the sale is saved again. An unknown customer leaves them null.
    sale["customer"] =
        Json{{"id", partSaleUtf8(customer)},
             {"name", person ? Json(partSaleUtf8(partSalePersonName(*person))) : Json()},
             {"mobile", person ? person->value("mobile_no", Json()) : Json()},
             {"email", person ? person->value("email", Json()) : Json()}};
    const QString salesman = partSaleText(fields, "salesmanname");
    sale["salesman"] =
        Json{{"id", partSaleUtf8(salesman)},
             {"name", partSaleUtf8(nameOf(kPartSaleEmployees, salesman, partSalePersonName))}};
    const QString branch = partSaleText(fields, "branch");
    sale["branch"] =
        Json{{"id", partSaleUtf8(branch)},
             {"name", partSaleUtf8(nameOf(kPartSaleBranches, branch, [](const Json &record) {
                  return partSaleText(record, "branch_name");
              }))}};

    Json items = Json::array();
    Money::Paise total = 0;
    qint64 count = 0;
    qint64 lineId = 1;
    for (const Json &line : sale.value("items", Json::array()))
        lineId = std::max(lineId, partSaleText(line, "id").toLongLong() + 1);
    for (const Json &product : fields.value("products", Json::array())) {
        if (!product.is_object())
            continue;
        const QString productId = partSaleText(product, "product_id");
        // Quantities are whole and at least 1: 2.7 becomes 2, and a missing, zero or negative one
        // becomes 1.
        const qint64 qty = std::max<qint64>(1, qint64(partSaleNumber(product, "qty")));
        const Money::Paise price = MoneyJson::paise(product.value("price", Json()));
        // A line total that was sent is taken as it is, even where it differs from price times
        // quantity. Otherwise it is worked out in paise: 680.00 x 2 is 68000 x 2 = 136000, or
        // 1360.00.
        const Money::Paise lineTotal = product.contains("total_price")
                                           ? MoneyJson::paise(product.at("total_price"))
                                           : Money::times(price, Money::Decimal{qty, 0});
        // `tr_id` carries the id of a line that exists already, so an edited line keeps its id; a
        // line without it takes the next free number.
        const QString kept = partSaleText(product, "tr_id");
        Json line = Json::object();
        line["id"] = partSaleUtf8(kept.isEmpty() ? QString::number(lineId++) : kept);
        line["product_id"] = partSaleUtf8(productId);
        line["product_name"] = partSaleUtf8(nameOf(
            kPartSaleProducts, productId, [](const Json &p) { return partSaleText(p, "name"); }));
        line["qty"] = qty;
        line["price"] = MoneyJson::number(price);
        line["total_price"] = MoneyJson::number(lineTotal);
        line["manufacturer_id"] = partSaleUtf8(partSaleText(product, "Manufacturer_id"));
        line["warranty"] = partSaleUtf8(partSaleText(product, "warranty"));
        items.push_back(std::move(line));
        total += lineTotal;
        // Counts units, not lines: a sale with quantities 2 and 1 has an item count of 3.
        count += qty;
    }
    sale["items"] = std::move(items);
    sale["item_count"] = count;
    sale["total_amount"] = MoneyJson::number(total);
    // The value sent wins, then the stored one, then cash. An edit that leaves the payment out
    // does not reset it.
    if (!fields.value("payment", Json()).is_null())
        sale["payment"] = partSaleUtf8(partSaleText(fields, "payment"));
    else if (!sale.contains("payment"))
        sale["payment"] = "Cash";
    // A sale that never had a status counts as paid in full, and its invoice then gets a counter
    // payment for the whole bill.
    if (fields.contains("payment_status"))
        sale["payment_status"] = fields.at("payment_status");
    else if (!sale.contains("payment_status"))
        sale["payment_status"] = 2;
    // Given once and then left alone, even if the bill number changes later, because the invoice
    // is found by this number. Bill SP000007 gives INV-SP000007.
    if (fields.value("create_invoice", false) == true && !sale.contains("invoice_number"))
        sale["invoice_number"] = partSaleUtf8(QStringLiteral("INV-") + bill);
    return sale;
}

PartSaleRoutes::Answer PartSaleRoutes::handle(const QByteArray &verb, const QStringList &segments,
                                              const QUrlQuery &, const Json &fields) {
    const QStringList rest = segments.mid(1);
    if (rest.isEmpty()) {
        if (verb == "GET") {
            // Newest first, as the counter sees them.
            Json list = Json::array();
            const QList<Json> held = m_store.list(kPartSales);
            const InvoiceRecords::PartSalePayments payments(m_store);
            for (auto it = held.crbegin(); it != held.crend(); ++it)
                list.push_back(payments.shown(*it));
            return {200, partSaleReply(true, "Success", &list)};
        }
        if (verb != "POST")
            return {405, partSaleReply(false, "Method not allowed")};
        const Json products = fields.value("products", Json::array());
        if (!products.is_array() || products.empty())
            return {422, partSaleReply(false, "Add at least one product")};
        m_store.ensureCollection(kPartSales);
        const Json record = stored(fields, Json());
        // A sale takes its parts out of stock, as the real server does; it cannot sell more
        // than is held.
        if (const std::optional<QString> refused =
                takeStock(StockMoves::quantitiesOf(record.value("items", Json::array()))))
            return {422, partSaleReply(false, partSaleUtf8(*refused).c_str())};
        // By now the parts have left the stock, so a sale refused for a shortage is never stored.
        // The invoice is built from `created`, which carries the id given by the store.
        const Json created = m_store.create(kPartSales, record);
        storePartSaleInvoice(m_store, created);
        return {201, partSaleReply(true, "Part sale created successfully", &created)};
    }
    if (verb == "GET" && rest.size() == 1 && rest.at(0) == QLatin1String("metadata")) {
        const Json data = metadata();
        return {200, partSaleReply(true, "Success", &data)};
    }
    if (verb == "GET" && rest.size() == 2 &&
        rest.at(0) == QLatin1String("products-by-manufacturer")) {
        Json list = Json::array();
        for (const Json &product : m_store.list(kPartSaleProducts))
            if (partSaleText(product, "product_type_id") == rest.at(1))
                list.push_back(Json{{"id", partSaleUtf8(RecordStore::idText(product))},
                                    {"name", product.value("name", Json(""))},
                                    {"price", product.value("selling_price", Json(0))}});
        return {200, partSaleReply(true, "Success", &list)};
    }
    // Past this point the one remaining segment is taken as a sale's id. The fixed GET path
    // "metadata" is matched above so that it is not looked up as a sale.
    if (rest.size() != 1)
        return {404, partSaleReply(false, "Not found")};
    const std::optional<Json> held = m_store.find(kPartSales, rest.at(0));
    if (!held)
        return {404, partSaleReply(false, "Part sale not found")};
    if (verb == "GET") {
        const Json shown = InvoiceRecords::PartSalePayments(m_store).shown(*held);
        return {200, partSaleReply(true, "Success", &shown)};
    }
    if (verb == "DELETE") {
        // Its invoice goes with it, and the money received on it, as when the invoice is deleted.
        const std::optional<Json> invoice = partSaleInvoiceOf(m_store, *held);
        m_store.remove(kPartSales, rest.at(0));
        if (invoice)
            InvoiceWrites::remove(m_store, RecordStore::idText(*invoice));
        // Negated because takeStock counts what leaves: a line that sold 2 passes -2, which puts 2
        // back. The lines come from `held`, the copy read before the sale was removed.
        takeStock(
            StockMoves::negated(StockMoves::quantitiesOf(held->value("items", Json::array()))));
        return {200, partSaleReply(true, "Part sale deleted successfully")};
    }
    if (verb != "PUT" && verb != "PATCH" && verb != "POST")
        return {405, partSaleReply(false, "Method not allowed")};
    const Json products = fields.value("products", Json::array());
    if (!products.is_array() || products.empty())
        return {422, partSaleReply(false, "Add at least one product")};
    // Only the difference moves: the sale's old lines are back in stock as its new ones go.
    const Json changed = stored(fields, *held);
    // Has to precede takeStock, which moves the parts as soon as it accepts; a refusal after it
    // would leave the stock changed for an edit that was not saved.
    if (const std::optional<QString> refused = partSaleInvoiceRefusal(m_store, changed))
        return {422, partSaleReply(false, partSaleUtf8(*refused).c_str())};
    // New quantities minus old ones: going from 2 to 5 takes 3 more, going from 5 to 2 passes -3
    // and puts 3 back. Only the extra parts have to be in stock.
    if (const std::optional<QString> refused = takeStock(
            StockMoves::difference(StockMoves::quantitiesOf(changed.value("items", Json::array())),
                                   StockMoves::quantitiesOf(held->value("items", Json::array())))))
        return {422, partSaleReply(false, partSaleUtf8(*refused).c_str())};
    const Json record = *m_store.update(kPartSales, rest.at(0), changed);
    // The invoice is brought up to date before the payments are read for the answer, so the sale
    // is shown with what its invoice now holds.
    followPartSaleInvoice(m_store, record);
    const Json shown = InvoiceRecords::PartSalePayments(m_store).shown(record);
    return {200, partSaleReply(true, "Part sale updated successfully", &shown)};
}

// Positive quantities leave the stock and negative ones come back; the stock functions count the
// other way round, hence the negation. The shortage check covers all products before the first one
// moves, so a refusal leaves every quantity as it was. The text returned is the reason for the
// refusal; nothing means the parts were moved.
std::optional<QString> PartSaleRoutes::takeStock(const QMap<QString, qint64> &taken) {
    const StockMoves::Quantities moved = StockMoves::negated(taken);
    if (std::optional<QString> refused =
            StockMoves::shortage(m_store, moved, QStringLiteral("Only %1 of %2 in stock.")))
        return refused;
    StockMoves::move(m_store, moved);
    StockMoves::markUsed(m_store, taken);
    return std::nullopt;
}

void PartSaleRoutes::seed(RecordStore &store) {
    // Sales that are already stored stop the seeding, so these examples are not mixed in with
    // them.
    if (!store.list(kPartSales).isEmpty())
        return;
    store.ensureCollection(kPartSales);
    PartSaleRoutes routes(store);
    const QDate today = QDate::currentDate();
    // Six sales five days apart, dated from 30 days ago to 5 days ago, so none lies in the future.
    int daysAgo = 30;
    // Oldest first: the list answers newest first.
    for (Json body : Json::parse(kSeedPartSales)) {
        body["date"] = partSaleUtf8(today.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")));
        // Gives every seeded sale an invoice number, without which storePartSaleInvoice would make
        // no invoice.
        body["create_invoice"] = true;
        daysAgo -= 5;
        // Written straight to the store without takeStock, so the seeded product quantities stand
        // as what is left after these sales. The inner create runs first and hands over the sale
        // with its id for the invoice.
        storePartSaleInvoice(store, store.create(kPartSales, routes.stored(body, Json())));
    }
}
