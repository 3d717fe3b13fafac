// Records made from another follow it on the development backend: each row changes a source (a
// tax rate, a purchase, a part sale, a gate pass) through the API a peer uses, then reads back the
// records made from it (issued invoices, product stock, the stock report, a sale's invoice, a job
// card) and compares them with the figures worked out here.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "support/test_registry.h"

#include <QDate>
#include <QTest>

#include <initializer_list>
#include <utility>

namespace {

// One request; `{invoice:NUMBER}` in its path stands for that invoice's id. `status` is 200 for
// any answer taken as done.
struct DerivedStep {
    // POST or PUT. derivedSend treats any other value as a DELETE.
    QByteArray verb;
    QString path;
    // Not sent with a DELETE, so those steps leave it null.
    Json body;
    // A step that the backend must refuse sets 422 here, and the test then fails if the request
    // goes through.
    int status = 200;
};

// One value read back: the record of `path`'s answer whose `key` holds `value` (the answer's
// record itself when `key` is empty), at `pointer`. A null `expected` means absent: no such
// record when `pointer` is empty, else no value there. A number is compared to the paisa.
struct DerivedReading {
    QString path;
    // Must not be null, even when unused: derivedRecord reads its first character to see whether
    // it is empty.
    const char *key;
    QString value;
    // A JSON pointer into the record, such as /taxes/0/tax_amount for the amount of the first tax.
    std::string pointer;
    Json expected;
};

using DerivedSteps = QList<DerivedStep>;
using DerivedReadings = QList<DerivedReading>;

// Brings strings and numbers to one form, so the id 7 and the id "7" compare equal. Integers are
// handled before other numbers because QString::number keeps just six significant digits of a
// double, which would spoil a long id. Null, booleans, lists and objects all give empty text.
QString derivedText(const Json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number())
        return QString::number(value.get<double>());
    return {};
}

// For example, in "/invoices/{invoice:INV-SP000007}/pay" the marker is found at 10, the number is
// cut out up to the closing brace, and with the id 14 the path becomes "/invoices/14/pay". The
// lookup happens when the request is about to be sent, so it finds an invoice made by an earlier
// step. Just the first marker is replaced.
QString derivedPath(QString path) {
    const QString marker = QStringLiteral("{invoice:");
    const qsizetype at = path.indexOf(marker);
    if (at < 0)
        return path;
    const qsizetype end = path.indexOf(QLatin1Char('}'), at);
    const QString number = path.mid(at + marker.size(), end - at - marker.size());
    const std::optional<Json> invoice = E2eApi::invoiceNumbered(number);
    // With no such invoice the path still gets a word in the id's place, so the request is sent
    // and its status is judged like any other.
    const QString id = invoice ? derivedText(invoice->value("id", Json())) : QStringLiteral("none");
    return path.replace(at, end - at + 1, id);
}

// The path is resolved here, one step at a time, and not when the rows are built, because the
// invoice may not exist until the steps before it have run.
E2eApi::Reply derivedSend(const DerivedStep &step) {
    const QString path = derivedPath(step.path);
    if (step.verb == "POST")
        return E2eApi::post(path, step.body);
    if (step.verb == "PUT")
        return E2eApi::put(path, step.body);
    return E2eApi::remove(path);
}

// The rows of a list answer: a list, a page (`data`) or a list under a key of its own.
Json derivedRows(const Json &data) {
    if (data.is_array())
        return data;
    if (!data.is_object())
        return Json::array();
    // Looked for before the general search below, so that a page's rows win over any other list
    // beside them.
    if (const auto page = data.find("data"); page != data.end() && page->is_array())
        return *page;
    // Takes the first member that is a list, whatever its key, so one reading works for answers
    // that name their list differently.
    for (const auto &[key, value] : data.items()) {
        if (value.is_array())
            return value;
    }
    // No list at all is handled as an empty one, which the caller sees as no such record.
    return Json::array();
}

// Asks for up to 1000 rows so that the record is not left on a later page. Any status but 200
// gives no record.
std::optional<Json> derivedRecord(const DerivedReading &reading) {
    const E2eApi::Reply answer = E2eApi::get(derivedPath(reading.path), Json{{"per_page", 1000}});
    if (answer.status != 200)
        return std::nullopt;
    // With an empty key there is nothing to search for: the answer's data is the record, as for
    // the detail of a single invoice.
    if (!*reading.key)
        return answer.data();
    // The value is compared as text, so a row matches whether the backend writes its id as a
    // number or as a string. The first match is returned.
    for (const Json &row : derivedRows(answer.data())) {
        if (row.is_object() && derivedText(row.value(reading.key, Json())) == reading.value)
            return row;
    }
    return std::nullopt;
}

// The rows vary just the quantity and the payment status; the product stays 7 and the price 4800,
// so a sale of 2 bills 9600. Asking for an invoice is what gives the sale the INV-SP000007 that
// the readings look up.
Json derivedSale(qint64 quantity, const char *paid) {
    return Json{
        {"date", "2026-12-01"},
        {"cus_name", "1"},
        {"salesmanname", "1"},
        {"branch", "1"},
        {"payment", "Cash"},
        {"payment_status", paid},
        {"create_invoice", true},
        {"products",
         Json::array({Json{
             {"product_id", "7"}, {"Manufacturer_id", "4"}, {"qty", quantity}, {"price", 4800}}})}};
}

// The rows read, edit and delete the purchase made from this as number 4, so it has to be the
// first one added after the seeds.
Json derivedPurchase(const Json &items) {
    return Json{{"supplier_id", "3"},
                {"purchase_no", "P-2026-004"},
                {"date", "2026-12-01"},
                {"branch_id", "1"},
                {"items", items}};
}

// The ids go out as strings but the quantity and price as numbers. The price is in rupees, while
// the expected totals are worked out in paise.
Json derivedLine(const char *product, const char *maker, qint64 quantity, double price) {
    return Json{
        {"product_id", product}, {"manufacturer_id", maker}, {"qty", quantity}, {"price", price}};
}

// Paise as the JSON number a reading expects.
Json derivedMoney(qint64 paise) {
    // For example, 4 x 390050 paise is 1560200, which becomes 15602.0.
    return Json(double(paise) / 100.0);
}

// A tax's share of an amount, to the paisa, halves away from zero.
qint64 derivedTax(qint64 paise, qint64 percent) {
    // Whole-number arithmetic avoids rounding errors of doubles. For 84.50 at 5 %: 8450 x 5 =
    // 42250, plus 50 is 42300, divided by 100 is 423, so 4.225 becomes 4.23. Adding 50 rounds this
    // way for amounts of zero or more, which is what the rows pass.
    return (paise * percent + 50) / 100;
}

} // namespace

// Qt Test keeps a row's values as QVariant, so both list types have to be declared before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(DerivedSteps)
Q_DECLARE_METATYPE(DerivedReadings)

class DerivedRecordsBackendTest : public QObject {
    Q_OBJECT
private slots:
    // Each row lists the requests to send and the values to find afterwards. The figures are
    // written as the seeded amount plus the change, such as 5 + 4, and the ids of new records are
    // fixed, so a row holds just when its run starts from the seeds alone.
    void recordsFollowTheirSource_data() {
        QTest::addColumn<DerivedSteps>("steps");
        QTest::addColumn<DerivedReadings>("readings");
        const QString invoices = QStringLiteral("/invoices");
        const QString products = QStringLiteral("/inventory/products");
        const QString stock = QStringLiteral("/inventory/stock");
        const QString report = QStringLiteral("/report/productreport");
        const QString jobCards = QStringLiteral("/jobcards");
        const int year = QDate::currentDate().year();
        // Pads the number to four digits: 6 gives INV-, the current year, then -0006. The seeded
        // numbers carry the year of the run, so it is not written out.
        const auto numbered = [year](int n) {
            return QStringLiteral("INV-%1-%2").arg(year).arg(n, 4, 10, QLatin1Char('0'));
        };

        // The seeded invoices billed at 5 %: 2 x 250 + 390, 6,800 and 84.50.
        const qint64 counter = 2 * 25000 + 39000;
        // In paise, like the others: 680000 is 6,800.00.
        const qint64 battery = 680000;
        const qint64 fluid = 8450;
        DerivedReadings atFive;
        using Billed = std::initializer_list<std::pair<int, qint64>>;
        // Invoices already issued must keep the old name and rate. The first has 89000 net, 4450
        // tax and 93450 in all, so 934.50; the second comes to 680000 + 34000 = 714000; the third
        // to 8450 + 423 = 8873, so 88.73.
        for (const auto &[n, net] : Billed{{6, counter}, {10, battery}, {13, fluid}}) {
            atFive << DerivedReading{invoices, "invoice_number", numbered(n), "/taxes/0/tax_name",
                                     "GST 5%"}
                   << DerivedReading{invoices, "invoice_number", numbered(n), "/taxes/0/tax_amount",
                                     derivedMoney(derivedTax(net, 5))}
                   << DerivedReading{invoices, "invoice_number", numbered(n), "/grand_total",
                                     derivedMoney(net + derivedTax(net, 5))};
        }
        // Its detail, as the invoice page and its document show it.
        atFive << DerivedReading{QStringLiteral("/invoices/{invoice:%1}").arg(numbered(6)), "", "",
                                 "/taxes/0/tax_amount", derivedMoney(derivedTax(counter, 5))}
               << DerivedReading{QStringLiteral("/invoices/{invoice:%1}").arg(numbered(6)), "", "",
                                 "/taxes/1", Json()}
               // An invoice issued after the edit takes the rate as it is now.
               << DerivedReading{invoices, "invoice_number", "INV-AFTER-EDIT", "/taxes/0/tax_name",
                                 "GST 6%"}
               << DerivedReading{invoices, "invoice_number", "INV-AFTER-EDIT", "/grand_total",
                                 derivedMoney(100000 + derivedTax(100000, 6))};
        // The order of the two steps is the point: the new invoice uses the same tax, number 3,
        // after its edit, and so is billed 1000 + 60 = 1060. The old ones must not move.
        QTest::newRow("tax rate edited")
            << DerivedSteps{{"PUT", "/tax-rates/3", Json{{"taxrate", "GST 6%"}, {"tax", "6"}}},
                            {"POST", invoices,
                             Json{{"Customer", "1"},
                                  {"branch", "1"},
                                  {"Invoice_Number", "INV-AFTER-EDIT"},
                                  {"Total_Amount", 1000},
                                  {"Tax", Json::array({"3"})},
                                  {"Status", "0"}}}}
            << atFive;

        // The seeded invoices billed at 28 %: 2,200 + 900 and 24,000.
        DerivedReadings atTwentyEight;
        // The invoices must keep their own copy of the tax once the rate is gone: 310000 + 86800 =
        // 396800 paise and 2400000 + 672000 = 3072000. The percentage is expected as a string, so
        // it is compared as text and a plain 28 matches too.
        for (const auto &[n, net] : Billed{{4, 310000}, {8, 2400000}}) {
            atTwentyEight << DerivedReading{invoices, "invoice_number", numbered(n),
                                            "/taxes/0/tax_name", "GST 28%"}
                          << DerivedReading{invoices, "invoice_number", numbered(n),
                                            "/taxes/0/tax_percent", "28"}
                          << DerivedReading{invoices, "invoice_number", numbered(n),
                                            "/taxes/0/tax_amount",
                                            derivedMoney(derivedTax(net, 28))}
                          << DerivedReading{invoices, "invoice_number", numbered(n), "/grand_total",
                                            derivedMoney(net + derivedTax(net, 28))};
        }
        // Just the rate is deleted, and no invoice is touched, so any change in the readings comes
        // from that delete.
        QTest::newRow("tax rate deleted")
            << DerivedSteps{{"DELETE", "/tax-rates/2", Json()}} << atTwentyEight;

        // Battery 35Ah (product 7): 5 in stock, 4 bought by the seeded purchase; Battery 65Ah
        // (product 8): 2 in stock, 2 bought.
        const Json fourBatteries = Json::array({derivedLine("7", "4", 4, 3900.50)});
        // One purchase has to show in three places: the product and the stock list go from 5 to 9,
        // and the report's purchased quantity from 4 to 8. The total is 4 x 3900.50 = 15602.00.
        QTest::newRow("purchase made")
            << DerivedSteps{{"POST", "/inventory/purchases", derivedPurchase(fourBatteries)}}
            << DerivedReadings{
                   {products, "id", "7", "/stock_quantity", 5 + 4},
                   {stock, "product_id", "7", "/current_stock", 5 + 4},
                   {report, "product_no", "PR-1007", "/current_stock_qty", 5 + 4},
                   {report, "product_no", "PR-1007", "/total_purchased_qty", 4 + 4},
                   {"/inventory/purchases", "id", "4", "/total_amount", derivedMoney(4 * 390050)}};
        // The edit replaces the lines instead of adding to them. Product 7 drops from 4 bought to
        // 1, so its stock is 5 + 1 = 6 and not 5 + 4 + 1 = 10, and product 8, new to the purchase,
        // rises to 2 + 2 = 4.
        QTest::newRow("purchase edited")
            << DerivedSteps{{"POST", "/inventory/purchases", derivedPurchase(fourBatteries)},
                            {"PUT", "/inventory/purchases/4",
                             Json{{"items", Json::array({derivedLine("7", "4", 1, 3900.50),
                                                         derivedLine("8", "4", 2, 6200)})}}}}
            << DerivedReadings{{products, "id", "7", "/stock_quantity", 5 + 1},
                               {products, "id", "8", "/stock_quantity", 2 + 2},
                               {report, "product_no", "PR-1007", "/total_purchased_qty", 4 + 1},
                               {report, "product_no", "PR-1008", "/total_purchased_qty", 2 + 2}};
        // Stock goes up to 9 and must come back to 5. The last reading has an empty pointer and a
        // null value, which means that the purchase itself must be gone.
        QTest::newRow("purchase deleted")
            << DerivedSteps{{"POST", "/inventory/purchases", derivedPurchase(fourBatteries)},
                            {"DELETE", "/inventory/purchases/4", Json()}}
            << DerivedReadings{{products, "id", "7", "/stock_quantity", 5},
                               {report, "product_no", "PR-1007", "/total_purchased_qty", 4},
                               {"/inventory/purchases", "id", "4", "", Json()}};
        // The second step sets the stock to 2, down from 9. Deleting the purchase would take 4
        // from those 2, so it must be refused with 422, leaving the stock at 2 and the purchase
        // with its 4 pieces.
        QTest::newRow("purchase not deleted once its stock is gone")
            << DerivedSteps{{"POST", "/inventory/purchases", derivedPurchase(fourBatteries)},
                            {"POST", "/inventory/stock/manage",
                             Json{{"product_id", "7"}, {"quantity", "2"}}},
                            {"DELETE", "/inventory/purchases/4", Json(), 422}}
            << DerivedReadings{{products, "id", "7", "/stock_quantity", 2},
                               {"/inventory/purchases", "id", "4", "/items/0/qty", 4}};

        // A counter sale of 2 x Battery 35Ah at 4,800 (SP000007), paid, with its invoice.
        const QString saleInvoice = QStringLiteral("INV-SP000007");
        // Halving the sale must carry through to its invoice: 4800 instead of 9600 as total and as
        // paid, still marked Paid. The payment is corrected in place, hence no second payment
        // record. One battery returns to stock, leaving 5 - 1 = 4.
        QTest::newRow("part sale edited")
            << DerivedSteps{{"POST", "/sales-part", derivedSale(2, "2")},
                            {"PUT", "/sales-part/7", derivedSale(1, "2")}}
            << DerivedReadings{
                   {invoices, "invoice_number", saleInvoice, "/items/0/qty", 1},
                   {invoices, "invoice_number", saleInvoice, "/total_amount", derivedMoney(480000)},
                   {invoices, "invoice_number", saleInvoice, "/grand_total", derivedMoney(480000)},
                   {invoices, "invoice_number", saleInvoice, "/paid_amount", derivedMoney(480000)},
                   {invoices, "invoice_number", saleInvoice, "/payment_status", "Paid"},
                   {invoices, "invoice_number", saleInvoice, "/payment_records/0/amount",
                    derivedMoney(480000)},
                   {invoices, "invoice_number", saleInvoice, "/payment_records/1", Json()},
                   {products, "id", "7", "/stock_quantity", 5 - 1}};
        // The invoice must go together with its sale, and the 2 batteries return, so stock is 5
        // again.
        QTest::newRow("part sale deleted")
            << DerivedSteps{{"POST", "/sales-part", derivedSale(2, "2")},
                            {"DELETE", "/sales-part/7", Json()}}
            << DerivedReadings{{invoices, "invoice_number", saleInvoice, "", Json()},
                               {"/sales-part", "bill_no", "SP000007", "", Json()},
                               {products, "id", "7", "/stock_quantity", 5}};
        // The invoice first receives its full 9600. One battery would bill just 4800, less than
        // was received, so the edit must be refused with 422. The readings then prove that nothing
        // was half done: both records still have 2 pieces and stock stays at 5 - 2 = 3.
        QTest::newRow("part sale not billing less than its invoice received")
            << DerivedSteps{{"POST", "/sales-part", derivedSale(2, "0")},
                            {"POST", QStringLiteral("/invoices/{invoice:%1}/pay").arg(saleInvoice),
                             Json{{"amount", 9600}}},
                            {"PUT", "/sales-part/7", derivedSale(1, "2"), 422}}
            << DerivedReadings{
                   {invoices, "invoice_number", saleInvoice, "/items/0/qty", 2},
                   {invoices, "invoice_number", saleInvoice, "/grand_total", derivedMoney(960000)},
                   {invoices, "invoice_number", saleInvoice, "/paid_amount", derivedMoney(960000)},
                   {"/sales-part", "bill_no", "SP000007", "/items/0/qty", 2},
                   {products, "id", "7", "/stock_quantity", 5 - 2}};

        // JC-0010 is Completed; JC-0003 was given GP-0002 when its work was done.
        QTest::newRow("gate pass deleted")
            << DerivedSteps{{"POST", "/gatepass/store", Json{{"jobcard_id", "10"}}},
                            {"DELETE", "/gatepass/delete/3", Json()}}
            << DerivedReadings{{jobCards, "job_no", "JC-0010", "/status", "Completed"},
                               {jobCards, "job_no", "JC-0010", "/gatepass_no", Json()},
                               {"/gatepass/list", "id", "3", "", Json()}};
        // The same rule for a pass that came with the seeds and was not made by a step: the job
        // card loses the pass number but keeps its Completed status.
        QTest::newRow("seeded gate pass deleted")
            << DerivedSteps{{"DELETE", "/gatepass/delete/2", Json()}}
            << DerivedReadings{{jobCards, "job_no", "JC-0003", "/status", "Completed"},
                               {jobCards, "job_no", "JC-0003", "/gatepass_no", Json()}};
    }

    // Runs once for each row above, with a session of its own. All steps are sent before the first
    // value is read, so the readings describe the final state and not one in between.
    void recordsFollowTheirSource() {
        QFETCH(DerivedSteps, steps);
        QFETCH(DerivedReadings, readings);
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        // The steps build on each other, so the first unexpected status ends the row, with the
        // request and the backend's message in the output.
        for (const DerivedStep &step : steps) {
            const E2eApi::Reply answer = derivedSend(step);
            // Compared with the step's own status, so an expected refusal passes and a refusal
            // that did not come fails.
            QVERIFY2(answer.status == step.status,
                     qPrintable(QStringLiteral("%1 %2: %3 %4")
                                    .arg(QString::fromLatin1(step.verb), step.path)
                                    .arg(answer.status)
                                    .arg(answer.message)));
        }
        for (const DerivedReading &reading : readings) {
            const QString where = QStringLiteral("%1 [%2=%3] %4")
                                      .arg(reading.path, QString::fromLatin1(reading.key),
                                           reading.value, QString::fromStdString(reading.pointer));
            // Fetched again for each reading, so two readings of one record make two requests.
            const std::optional<Json> record = derivedRecord(reading);
            // An empty pointer asks about the record as a whole. There is no value to look at, so
            // the checks below are skipped.
            if (reading.pointer.empty()) {
                QVERIFY2(!record, qPrintable(where + QStringLiteral(" is still there")));
                continue;
            }
            QVERIFY2(record, qPrintable(where + QStringLiteral(": no such record")));
            const Json::json_pointer pointer(reading.pointer);
            // Asking contains first matters because at throws on a missing path. A path that is
            // absent, such as /taxes/1 on an invoice with one tax, becomes null, and so counts the
            // same as a value that is null.
            const Json value = record->contains(pointer) ? record->at(pointer) : Json();
            if (reading.expected.is_null()) {
                QVERIFY2(value.is_null(),
                         qPrintable(where + QStringLiteral(" holds ") + E2eApi::dump(value)));
            } else if (reading.expected.is_number()) {
                // The backend may write an amount as a number or as a string, so both are let
                // through to paiseOf; a null or a list stops here with the value printed.
                QVERIFY2(value.is_number() || value.is_string(),
                         qPrintable(where + QStringLiteral(" holds ") + E2eApi::dump(value)));
                // Both sides are turned into whole paise, so 88.73 does not fail over the last
                // bits of a double. Quantities take the same way.
                QVERIFY2(E2eApi::paiseOf(value) == E2eApi::paiseOf(reading.expected),
                         qPrintable(where + QStringLiteral(" holds ") + E2eApi::dump(value) +
                                    QStringLiteral(", not ") + E2eApi::dump(reading.expected)));
            } else {
                // What is left is compared as text, so an expected "28" also matches the number
                // 28.
                QVERIFY2(derivedText(value) == derivedText(reading.expected),
                         qPrintable(where + QStringLiteral(" holds ") + E2eApi::dump(value) +
                                    QStringLiteral(", not ") + E2eApi::dump(reading.expected)));
            }
        }
    }
};

KESTROVE_TEST(DerivedRecordsBackendTest)
#include "derived_records_backend_test.moc"
