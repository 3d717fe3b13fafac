/*
 * Joins stored records into report tables and answers them as JSON. A request passes from handle
 * to one report method, which draws its records through jobCards, partSales or products, where the
 * query's filters are applied, looks up related people and vehicles by id, and wraps its rows with
 * reportOk. Ids are compared as text throughout, so records and the lines that point at them must
 * give the same text. The store is the one state the methods share, and the reports just read it;
 * seed alone writes, and needs customers, vehicles and employees to be there first.
 */
#include "report_routes.h"

#include "invoice_records.h"
#include "money_json.h"
#include "record_store.h"
#include "route_answers.h"
#include "stock_moves.h"

#include <QDate>
#include <QHash>
#include <QMap>

namespace {

// Names of collections in the store, not routes answered here. seed fills kReportArchive and
// jobCards reads it back, so both must go on using the same constant.
const QString kReportJobCards = QStringLiteral("/jobcards");
const QString kReportArchive = QStringLiteral("/report-archive/jobcards");
const QString kReportPartSales = QStringLiteral("/sales-part");
const QString kReportProducts = QStringLiteral("/inventory/products");
const QString kReportManufacturers = QStringLiteral("/manufacturers");
const QString kReportEmployees = QStringLiteral("/users/employees");
const QString kReportCustomers = QStringLiteral("/users/customers");
const QString kReportVehicles = QStringLiteral("/vehicles");

// A missing key, or a record that is no object, gives an empty text, so callers can chain lookups
// without checking first; at() on a missing key would throw.
QString reportText(const Json &record, const char *key) {
    return record.is_object() && record.contains(key) ? textOf(record.at(key)) : QString();
}

double reportNumber(const Json &record, const char *key) {
    if (!record.is_object() || !record.contains(key))
        return 0;
    const Json &value = record.at(key);
    if (value.is_number())
        return value.get<double>();
    return textOf(value).toDouble();
}

// Whether a "yyyy-MM-dd..." date lies in the query's range (an end not given is open).
bool reportInRange(const QString &date, const QUrlQuery &query) {
    // Cutting to ten characters drops a time of day, so a record stamped 18:20 on the end day
    // still counts. Comparing as text works because year, month and day stand in that order with
    // leading zeros. A record with no date is left out once a start is given, but passes when just
    // an end is.
    const QString day = date.left(10);
    const QString start = query.queryItemValue(QStringLiteral("start_date"));
    const QString end = query.queryItemValue(QStringLiteral("end_date"));
    return (start.isEmpty() || day >= start) && (end.isEmpty() || day <= end);
}

QString reportServiceType(const QString &type) {
    if (type == QLatin1String("free"))
        return QStringLiteral("Free Service");
    if (type == QLatin1String("repeat"))
        return QStringLiteral("Repeat Service");
    // Every other value, an empty or unknown type included, is reported as paid.
    return QStringLiteral("Paid Service");
}

// The product lines of a job card, with their quantities as numbers.
QList<Json> reportLines(const Json &jobCard) {
    // The stored "qty" is renamed "quantity" here, so callers read "quantity" from these lines but
    // "qty" from the items of a part sale. Missing products give an empty list, and entries that
    // are no objects are skipped.
    QList<Json> lines;
    for (const Json &line : jobCard.value("products", Json::array()))
        if (line.is_object())
            lines.append(Json{{"product_id", utf8(reportText(line, "product_id"))},
                              {"product_name", utf8(reportText(line, "product_name"))},
                              {"quantity", reportNumber(line, "qty")},
                              {"price", reportNumber(line, "price")}});
    return lines;
}

Json reportOk(Json data) {
    return Json{{"status", true}, {"data", std::move(data)}};
}

} // namespace

// Keeps a reference, not a copy, so the store must outlive this object.
ReportRoutes::ReportRoutes(RecordStore &store)
    : m_store(store) {}

bool ReportRoutes::owns(const QStringList &segments) {
    return !segments.isEmpty() && segments.constFirst() == QLatin1String("report");
}

ReportRoutes::Answer ReportRoutes::handle(const QByteArray &verb, const QStringList &segments,
                                          const QUrlQuery &query, const Json &) {
    // The path's length is checked before the verb and the report's name after it: "/report" gives
    // 404 for any verb, while a POST to "/report/xyz" gives 405 and a GET there gives 404.
    if (segments.size() != 2)
        return {404, Json{{"status", false}, {"message", "Report not found"}}};
    if (verb != "GET")
        return {405, Json{{"status", false}, {"message", "Method not allowed"}}};
    const QString report = segments.at(1);
    if (report == QLatin1String("servicereport"))
        return {200, serviceReport(query)};
    if (report == QLatin1String("sales"))
        return {200, salesReport(query)};
    if (report == QLatin1String("servicebyemployee"))
        return {200, employeeReport(query)};
    if (report == QLatin1String("productreport"))
        return {200, stockReport(query)};
    if (report == QLatin1String("productuses"))
        return {200, usageReport(query)};
    // metadata returns bare data and is wrapped here; the other report methods wrap their own, as
    // employeeReport has to add a summary beside the data.
    if (report == QLatin1String("metadata"))
        return {200, reportOk(metadata())};
    return {404, Json{{"status", false}, {"message", "Report not found"}}};
}

QString ReportRoutes::personName(const QString &collection, const QString &id) const {
    const std::optional<Json> person = m_store.find(collection, id);
    if (!person)
        return {};
    // Trimming removes the joining space when one of the names is missing: a first name alone
    // comes out without a trailing blank. An id that is not found gives an empty text, which
    // callers take as "no such person".
    return (reportText(*person, "firstname") + QLatin1Char(' ') + reportText(*person, "lastname"))
        .trimmed();
}

QList<Json> ReportRoutes::jobCards(const QUrlQuery &query) const {
    QList<Json> cards;
    // Each card is copied out of the store's list, so the "archived" mark set below stays on the
    // copy. receivedOn depends on that mark, so the cards it is given have to come from here.
    for (const QString &collection : {kReportArchive, kReportJobCards})
        for (Json card : m_store.list(collection))
            if (reportInRange(reportText(card, "service_date"), query)) {
                // The archive's ids are its own: they name no invoice.
                card["archived"] = collection == kReportArchive;
                cards.append(card);
            }
    // The archive is read first and the sort is stable, so cards with equal service dates keep
    // archived ones before current ones, and each collection's own order. The whole stored text is
    // compared, a time of day included.
    std::stable_sort(cards.begin(), cards.end(), [](const Json &a, const Json &b) {
        return reportText(a, "service_date") < reportText(b, "service_date");
    });
    return cards;
}

// Filters on "date", where job cards use "service_date", and keeps the order in which the store
// lists the sales.
QList<Json> ReportRoutes::partSales(const QUrlQuery &query) const {
    QList<Json> sales;
    for (const Json &sale : m_store.list(kReportPartSales))
        if (reportInRange(reportText(sale, "date"), query))
            sales.append(sale);
    return sales;
}

QList<Json> ReportRoutes::products(const QUrlQuery &query) const {
    // The manufacturer filter is matched against the product's "product_type_id". An empty filter
    // lets every product through, and when both are given a product has to meet both.
    const QString maker = query.queryItemValue(QStringLiteral("manufacturer_id"));
    const QString product = query.queryItemValue(QStringLiteral("product_id"));
    QList<Json> chosen;
    for (const Json &record : m_store.list(kReportProducts))
        if ((maker.isEmpty() || reportText(record, "product_type_id") == maker) &&
            (product.isEmpty() || RecordStore::idText(record) == product))
            chosen.append(record);
    return chosen;
}

// What was received for a job card: the payments on its invoice; an archived job card, whose
// invoice is not kept here, carries what was received when it was archived.
double ReportRoutes::receivedOn(const Json &jobCard) const {
    // The mark must be tested before any invoice is looked for, as an archived card's id could
    // match the invoice of an unrelated current card.
    if (jobCard.value("archived", false) == true)
        return InvoiceRecords::paise(reportNumber(jobCard, "paid_amount"));
    const std::optional<Json> invoice = InvoiceRecords::invoiceOf(m_store, jobCard);
    // A current job card with no invoice yet counts as nothing received.
    return invoice ? InvoiceRecords::paidOf(*invoice) : 0.0;
}

Json ReportRoutes::serviceReport(const QUrlQuery &query) const {
    Json rows = Json::array();
    for (const Json &card : jobCards(query)) {
        // A vehicle that is not found makes "vehicle_name" null rather than an empty text, so the
        // two stay apart for the reader of the report.
        const std::optional<Json> vehicle =
            m_store.find(kReportVehicles, reportText(card, "vehicle_id"));
        // The name written on the card wins; the customer's record is asked just when the card has
        // none.
        QString customer = reportText(card, "customer_name");
        if (customer.isEmpty())
            customer = personName(kReportCustomers, reportText(card, "customer_id"));
        rows.push_back(
            Json{{"job_no", utf8(reportText(card, "job_no"))},
                 {"customer_name", utf8(customer)},
                 {"date", utf8(reportText(card, "service_date"))},
                 {"vehicle_name", vehicle ? Json(utf8(reportText(*vehicle, "vehicle_brand") + ' ' +
                                                      reportText(*vehicle, "modelname")))
                                          : Json()},
                 {"service_type", utf8(reportServiceType(reportText(card, "service_type")))},
                 {"paid_amount", receivedOn(card)},
                 {"assign_to", utf8(personName(kReportEmployees, reportText(card, "assign_to")))}});
    }
    return reportOk(rows);
}

// Values pass through as stored, with null for a missing key, so numbers and texts keep their
// type. Only the total is renamed, from "total_amount" to "total_price".
Json ReportRoutes::salesReport(const QUrlQuery &query) const {
    Json rows = Json::array();
    for (const Json &sale : partSales(query))
        rows.push_back(Json{{"id", sale.value("id", Json())},
                            {"bill_no", sale.value("bill_no", Json())},
                            {"date", sale.value("date", Json())},
                            {"customer", sale.value("customer", Json())},
                            {"salesman", sale.value("salesman", Json())},
                            {"total_price", sale.value("total_amount", Json())}});
    return reportOk(rows);
}

Json ReportRoutes::employeeReport(const QUrlQuery &query) const {
    const QString employee = query.queryItemValue(QStringLiteral("employee_id"));
    Json rows = Json::array();
    // A QMap, so the summary comes out in order of name. A new entry starts as a pair of zeros,
    // which lets the loop add to it without first checking that it exists.
    QMap<QString, std::pair<qint64, Money::Paise>> perEmployee;
    Money::Paise revenue = 0;
    for (const Json &card : jobCards(query)) {
        const QString assigned = reportText(card, "assign_to");
        // The filter compares ids, not names. With an employee given, cards assigned to nobody
        // drop out of the rows and the summary alike, since both are filled after this test.
        if (!employee.isEmpty() && assigned != employee)
            continue;
        const QString name = personName(kReportEmployees, assigned);
        const std::optional<Json> customer =
            m_store.find(kReportCustomers, reportText(card, "customer_id"));
        const std::optional<Json> vehicle =
            m_store.find(kReportVehicles, reportText(card, "vehicle_id"));
        // This is what the card charges, not what was received for it, so it can differ from
        // "paid_amount" in serviceReport. Sums stay in Money::Paise and become JSON numbers when
        // they are written out.
        const Money::Paise amount = MoneyJson::paise(card.value("charge", Json()));
        rows.push_back(
            Json{{"job_no", card.value("job_no", Json())},
                 {"service_type", utf8(reportServiceType(reportText(card, "service_type")))},
                 {"service_date", card.value("service_date", Json())},
                 {"employee", name.isEmpty() ? Json() : Json{{"name", utf8(name)}}},
                 {"customer",
                  Json{{"name",
                        utf8(customer ? personName(kReportCustomers, RecordStore::idText(*customer))
                                      : reportText(card, "customer_name"))},
                       {"mobile", customer ? customer->value("mobile_no", Json()) : Json()}}},
                 {"vehicle",
                  vehicle ? Json{{"model_name", utf8(reportText(*vehicle, "vehicle_brand") + ' ' +
                                                     reportText(*vehicle, "modelname"))},
                                 {"number_plate", vehicle->value("number_plate", Json())}}
                          : Json()},
                 {"amount", MoneyJson::number(amount)}});
        // Cards whose employee is missing or unknown gather in one "Unassigned" line, though their
        // own row has a null employee. Two cards of 500 and 250 for one name give a count of 2 and
        // 750 earned.
        auto &line = perEmployee[name.isEmpty() ? QStringLiteral("Unassigned") : name];
        line.first += 1;
        line.second += amount;
        revenue += amount;
    }
    Json performance = Json::array();
    for (auto it = perEmployee.cbegin(); it != perEmployee.cend(); ++it)
        performance.push_back(Json{{"employee_name", utf8(it.key())},
                                   {"services_count", it.value().first},
                                   {"total_earned", MoneyJson::number(it.value().second)}});
    Json body = reportOk(rows);
    // reportOk received a copy, so rows still holds its elements here. Moving rows into that call
    // would leave it null and make "total_services" 0.
    body["summary"] = Json{{"total_services", rows.size()},
                           {"total_revenue", MoneyJson::number(revenue)},
                           {"employee_performance", performance}};
    return body;
}

Json ReportRoutes::stockReport(const QUrlQuery &query) const {
    // Every use over all time: the stock report has no range.
    QHash<QString, double> inServices;
    // An empty query has neither start nor end, so reportInRange lets every card through, undated
    // ones included. The caller's query is used further down, to choose products.
    for (const Json &card : jobCards(QUrlQuery()))
        for (const Json &line : reportLines(card))
            inServices[reportText(line, "product_id")] += reportNumber(line, "quantity");
    QHash<QString, double> inSales;
    for (const Json &sale : partSales(QUrlQuery()))
        for (const Json &line : sale.value("items", Json::array()))
            inSales[reportText(line, "product_id")] += reportNumber(line, "qty");
    // What was bought is what the purchases hold; stock held before any of them is not bought.
    const StockMoves::Quantities bought = StockMoves::purchased(m_store);
    Json rows = Json::array();
    for (const Json &product : products(query)) {
        const QString id = RecordStore::idText(product);
        // The stock is the figure the product's record holds; it is not worked out as bought less
        // used, so the columns of a row need not add up.
        const double stock = reportNumber(product, "stock_quantity");
        // Asking inServices or inSales for a product that was never used adds an entry of 0, which
        // is the figure wanted for the row.
        rows.push_back(Json{{"product_no", product.value("product_no", Json())},
                            {"product_name", product.value("name", Json())},
                            {"manufacturer", product.value("manufacturer_name", Json())},
                            {"unit_price", reportNumber(product, "selling_price")},
                            {"total_purchased_qty", double(bought.value(id))},
                            {"used_in_services_qty", inServices[id]},
                            {"used_in_part_sales_qty", inSales[id]},
                            {"current_stock_qty", stock}});
    }
    return reportOk(rows);
}

// Uses are first grouped by product id, services and sales apart, and then matched to the chosen
// products. A use whose id belongs to none of those products appears in no row.
Json ReportRoutes::usageReport(const QUrlQuery &query) const {
    QHash<QString, Json> serviceUses;
    QHash<QString, Json> saleUses;
    for (const Json &card : jobCards(query))
        for (const Json &line : reportLines(card)) {
            // A product's first use creates a null value, which is turned into an array before
            // anything is added. The reference is used before the next lookup, which may move the
            // hash's entries.
            Json &uses = serviceUses[reportText(line, "product_id")];
            if (uses.is_null())
                uses = Json::array();
            uses.push_back(Json{{"job_no", card.value("job_no", Json())},
                                {"date", card.value("service_date", Json())},
                                {"quantity", line.value("quantity", 0.0)},
                                {"price", line.value("price", 0.0)}});
        }
    for (const Json &sale : partSales(query))
        for (const Json &line : sale.value("items", Json::array())) {
            Json &uses = saleUses[reportText(line, "product_id")];
            if (uses.is_null())
                uses = Json::array();
            // Unlike the service lines, which reportLines has made numbers, quantity and price are
            // passed on here as the sale stores them, so they may be texts. The totals below
            // therefore read them through converters.
            uses.push_back(Json{{"bill_no", sale.value("bill_no", Json())},
                                {"date", sale.value("date", Json())},
                                {"quantity", line.value("qty", Json(0))},
                                {"price", line.value("price", Json(0))}});
        }
    Json rows = Json::array();
    for (const Json &product : products(query)) {
        const QString id = RecordStore::idText(product);
        const Json services = serviceUses.value(id, Json::array());
        const Json sales = saleUses.value(id, Json::array());
        // A product without a use in the range gets no row, where stockReport lists it with zeros.
        if (services.empty() && sales.empty())
            continue;
        double quantity = 0;
        Money::Paise value = 0;
        // Loops over pointers, as a braced list of the arrays themselves would copy both.
        for (const Json *uses : {&services, &sales})
            for (const Json &use : *uses) {
                quantity += reportNumber(use, "quantity");
                // Each use is valued at the price on its own line, not at the product's present
                // selling price. Two pieces at 150 and one at 99.50 give a quantity of 3 and a
                // value of 399.50.
                value += Money::times(MoneyJson::paise(use.value("price", Json())),
                                      MoneyJson::decimal(use.value("quantity", Json())));
            }
        rows.push_back(Json{{"product_no", product.value("product_no", Json())},
                            {"product_name", product.value("name", Json())},
                            {"total_quantity_used", quantity},
                            {"total_value_used", MoneyJson::number(value)},
                            {"service_usages", services},
                            {"part_sales_usages", sales}});
    }
    return reportOk(rows);
}

// The filters read other keys than the records have: an employee's "firstname" goes out as "name",
// and a "manufacturer_name" as "type".
Json ReportRoutes::metadata() const {
    Json employees = Json::array();
    for (const Json &person : m_store.list(kReportEmployees))
        employees.push_back(Json{{"id", person.value("id", Json())},
                                 {"name", person.value("firstname", Json())},
                                 {"lastname", person.value("lastname", Json())}});
    Json products = Json::array();
    for (const Json &product : m_store.list(kReportProducts))
        products.push_back(Json{{"id", product.value("id", Json())},
                                {"name", product.value("name", Json())},
                                {"product_no", product.value("product_no", Json())}});
    Json manufacturers = Json::array();
    for (const Json &maker : m_store.list(kReportManufacturers))
        manufacturers.push_back(Json{{"id", maker.value("id", Json())},
                                     {"type", maker.value("manufacturer_name", Json())}});
    return Json{{"employees", employees}, {"products", products}, {"manufacturers", manufacturers}};
}

void ReportRoutes::seed(RecordStore &store) {
    // One archived card is enough to stop here, so a second call adds no duplicates.
    if (!store.list(kReportArchive).isEmpty())
        return;
    const QList<Json> customers = store.list(kReportCustomers);
    const QList<Json> vehicles = store.list(kReportVehicles);
    const QList<Json> employees = store.list(kReportEmployees);
    const QList<Json> products = store.list(kReportProducts);
    // The loop picks records with a remainder by each list's size, and an empty list would mean
    // dividing by zero. Products may be missing: their size is used behind a check of its own.
    if (customers.isEmpty() || vehicles.isEmpty() || employees.isEmpty())
        return;
    const char *const types[] = {"paid", "paid", "free", "paid", "repeat"};
    const QDate today = QDate::currentDate();
    // Every second or third day back from today, stored oldest first.
    QList<int> days;
    // The step is taken after the day is added, so it alternates 3, 2, 3, 2: 0, 3, 5, 8, 10 and so
    // on to 365, which makes 147 days. Prepending puts the oldest first, so card 1 is 365 days old
    // and card 147 is today's.
    for (int daysAgo = 0; daysAgo <= 365; daysAgo += 2 + int(days.size()) % 2)
        days.prepend(daysAgo);
    int number = 0;
    for (const int daysAgo : days) {
        ++number;
        const Json &vehicle = vehicles.at(number % vehicles.size());
        const Json &employee = employees.at(number % employees.size());
        // Counting starts at 1, so the types run paid, free, paid, repeat, paid and then begin
        // again.
        const QString type = QString::fromLatin1(types[number % 5]);
        Json lines = Json::array();
        // The charge for work runs from 400 to 2999, times 100 for paise: card 1 gets 400 + 137 =
        // 537, held as 53700. A free service starts at 0 but still pays for the parts added below.
        Money::Paise charge =
            type == QLatin1String("free") ? 0 : (400 + (number * 137) % 2600) * 100;
        // Every third card has no parts. For the others the remainder is 1 or 2, so the quantity
        // is 2 or 3: card 1 takes two pieces, card 2 takes three.
        if (!products.isEmpty() && number % 3 != 0) {
            const Json &product = products.at((number * 7) % products.size());
            const double quantity = 1 + number % 3;
            const Money::Paise price = MoneyJson::paise(product.value("selling_price", Json()));
            lines.push_back(Json{{"product_id", product.value("id", Json())},
                                 {"product_name", product.value("name", Json())},
                                 {"qty", quantity},
                                 {"price", MoneyJson::number(price)}});
            charge += Money::times(price, Money::Decimal{qint64(quantity), 0});
        }
        // The card goes to the vehicle's own customer, so that the two agree in the reports.
        // Another customer is picked by number just when that one is not in the store.
        QString customerId = reportText(vehicle, "customer_id");
        if (!store.find(kReportCustomers, customerId))
            customerId = RecordStore::idText(customers.at(number % customers.size()));
        // Paid in full: "paid_amount" equals "charge", and receivedOn reads it because these cards
        // have no invoice. The keys are those the reports read from current job cards, "qty" in
        // the lines included. The number is padded to four digits, as in JC-H0001.
        store.create(
            kReportArchive,
            Json{{"job_no", utf8(QStringLiteral("JC-H%1").arg(number, 4, 10, QLatin1Char('0')))},
                 {"customer_id", utf8(customerId)},
                 {"vehicle_id", vehicle.value("id", Json())},
                 {"service_date", utf8(today.addDays(-daysAgo).toString(Qt::ISODate))},
                 {"service_type", utf8(type)},
                 {"assign_to", employee.value("id", Json())},
                 {"status", "Completed"},
                 {"charge", MoneyJson::number(charge)},
                 {"paid_amount", MoneyJson::number(charge)},
                 {"products", lines}});
    }
}
