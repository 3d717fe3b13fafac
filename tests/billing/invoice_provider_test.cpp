// The invoice holder: its first loads, the create, update and delete outcomes on success,
// refusal and failure (list, error text, roll-back at the old place, what went over the wire),
// the create body's status and tax tables, ids that are never sent, payments sent before they
// are applied, the payment history, the detail and the templates.

#include "billing/billing_forms.h"
#include "billing/billing_test_support.h"
#include "providers/invoice_provider.h"
#include "records/api/api_client.h"
#include "services/api/record_news.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Three invoices that the tests address by place as well as by id: 7 at index 0 is half paid (500
// of 1000, one history entry), 8 at index 1 owes 400 with no paid amount given, 9 at index 2 has a
// total of zero. Changing their order or amounts breaks the sums and positions checked below.
// Tests that need another list copy this one and append to the copy.
const Json kInvoices = json(R"j({"status": true, "data": {"data": [
    {"id": 7, "invoice_number": "INV-7", "customer_name": "Asha", "total_amount": 1000,
     "grand_total": 1000, "paid_amount": 500, "payment_status_code": 1, "date": "2026-12-01",
     "payment_history": [{"id": 1, "amount": 500}]},
    {"id": 8, "invoice_number": "INV-8", "total_amount": 400, "grand_total": 400},
    {"id": 9, "invoice_number": "INV-9", "total_amount": 0, "grand_total": 0}],
    "current_page": 1, "last_page": 1}})j");

// A holder made with the list above; its first loads have ended and the script and requests are
// empty again.
std::unique_ptr<InvoiceProvider> loadedInvoices(TestApp &app) {
    app.signIn();
    // Both answers have to be scripted before the holder is made, because it starts its two first
    // loads by itself.
    app.server().onJson("GET", "/invoices", kInvoices);
    app.server().onJson("GET", "/invoices/metadata",
                        json(R"j({"data": {"next_invoice_no": "INV-0100"}})j"));
    auto holder = std::make_unique<InvoiceProvider>();
    // The spy can be attached after construction because the loads notify later, from the event
    // loop, so neither ending is missed.
    QSignalSpy ended(holder.get(), &ChangeNotifier::changed);
    // The macro leaves its function with a bare return when the wait fails, which would not
    // compile in a function that returns a pointer. The lambda gives it a void function to return
    // from.
    [&] { QTRY_COMPARE(ended.size(), 2); }();
    // Emptied so that a test scripts its own answers from scratch and its request counts start at
    // zero. A test therefore has to script its answers after calling this function, not before.
    app.server().clearScript();
    app.server().clearRequests();
    return holder;
}

// Gives the ids in list order, so a comparison with it checks the place of each invoice as well as
// its presence.
QStringList invoiceIds(const InvoiceProvider &holder) {
    QStringList ids;
    for (const InvoiceModel &invoice : holder.invoices())
        ids.append(invoice.id);
    return ids;
}

// An invoice as the form makes it.
InvoiceModel formInvoice() {
    // The tests rely on its values: customer 12 named Ravi, branch 2, job card JOB-5, date
    // 2026-12-10, total 1000, discount 10, grand total 1062, UPI, and 100 entered as paid. Its
    // status as made is sent as code 0, so that 100 goes out only once a test sets another status.
    return BillingForms::invoice();
}

using InvoiceWrite = std::function<QCoro::Task<WriteOutcome>(InvoiceProvider &)>;

} // namespace

// Lets a data table carry a write as a column value that QFETCH can take out again. The macro has
// to stand at global scope, so it comes after the unnamed namespace closes.
Q_DECLARE_METATYPE(InvoiceWrite)

class InvoiceProviderTest : public QObject {
    Q_OBJECT
private slots:
    // Lets the list succeed and the metadata fail, which shows in one run the order of the two
    // requests and that a failure of the second does not harm the result of the first.
    void firstLoadsListThenMetadata() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/invoices", kInvoices);
        app.server().on("GET", "/invoices/metadata", failingAnswer(500, "Down"));
        InvoiceProvider holder;
        // The number the holder has before the server names one: in 2026 it is INV-2026-0001. It
        // is checked before the event loop runs, so no answer can have arrived yet.
        const QString builtIn = QStringLiteral("INV-%1-0001").arg(QDate::currentDate().year());
        QCOMPARE(holder.metadata().nextInvoiceNo, builtIn);
        QVERIFY(!holder.isLoading()); // the first load is silent
        QSignalSpy ended(&holder, &ChangeNotifier::changed);
        // Waits for two notifications, one more than the list alone would need: the failed
        // metadata load has to report its end too.
        QTRY_COMPARE(ended.size(), 2);
        // Exactly two requests, in this order. The list asks for 50 rows a page.
        const QList<RecordedRequest> requests = app.server().requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, QStringLiteral("/invoices"));
        QCOMPARE(requests.at(0).query.queryItemValue("per_page"), QStringLiteral("50"));
        QCOMPARE(requests.at(1).path, QStringLiteral("/invoices/metadata"));
        QCOMPARE(invoiceIds(holder), QStringList({"7", "8", "9"}));
        // A failed metadata load keeps the built-in one.
        QCOMPARE(holder.metadata().nextInvoiceNo, builtIn);
        QVERIFY(holder.metadata().customers.isEmpty());
    }

    // Two reads overlap and the older answer comes last: the newer one's number stays.
    void aLateOlderMetadataAnswerIsDropped() {
        TestApp app;
        auto holder = loadedInvoices(app);
        // The two answers differ in their number alone, so the number shown at the end tells which
        // answer won. The older one is held back 1500 ms, long enough for the second read to start
        // and finish in between.
        ScriptedResponse older =
            ScriptedResponse::json(json(R"j({"data": {"next_invoice_no": "INV-0200"}})j"));
        older.delayMs = 1500;
        app.server().on("GET", "/invoices/metadata", older);
        app.server().onJson("GET", "/invoices/metadata",
                            json(R"j({"data": {"next_invoice_no": "INV-0201"}})j"));
        // The task is kept, not awaited, so this read stays open while the next one runs.
        QCoro::Task<> first = holder->fetchMetadata();
        // The first request must have reached the server before the second is made. Otherwise the
        // second could take the delayed answer and the test would no longer have an older answer
        // that comes last.
        QTRY_COMPARE(app.server().requestsTo("GET", "/invoices/metadata").size(), 1);
        runTask(holder->fetchMetadata());
        QCOMPARE(holder->metadata().nextInvoiceNo, QStringLiteral("INV-0201"));
        // Waits out the delayed answer. INV-0200 has now arrived, and the number must still be
        // INV-0201: what counts is which read was started last, not which answer came last.
        runTask(std::move(first));
        QCOMPARE(holder->metadata().nextInvoiceNo, QStringLiteral("INV-0201"));
    }

    void aFailedLoadKeepsTheListAndSaysWhy() {
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().on("GET", "/invoices", failingAnswer(500, "Server down"));
        // Notes the loading flag at each notification, so the test sees what a listening view
        // would see during the load and not just the state after it.
        QList<bool> loadingSeen;
        connect(holder.get(), &ChangeNotifier::changed, holder.get(),
                [&] { loadingSeen.append(holder->isLoading()); });
        // Has to exist before the load, since it is to catch the line written while the load
        // fails.
        LogCapture log;
        // The argument says whether the load is silent; false makes it a visible one, which shows
        // loading from its first notification to before its last.
        runTask(holder->fetchInvoices(false));
        QCOMPARE(invoiceIds(*holder), QStringList({"7", "8", "9"}));
        QCOMPARE(holder->error(), std::optional<QString>("ApiException: [500] Server down"));
        QVERIFY(log.has("InvoiceProvider.fetchInvoices error: ApiException: [500] Server down"));
        QCOMPARE(loadingSeen.constFirst(), true);
        QCOMPARE(loadingSeen.constLast(), false);
        // A visible reload clears the error; a silent one neither clears it nor shows loading.
        app.server().replaceJson("GET", "/invoices", json(R"j({"data": []})j"));
        // Forgets what the visible load noted, so that any true found below comes from the silent
        // one.
        loadingSeen.clear();
        runTask(holder->fetchInvoices(true));
        // The silent load succeeded and yet the old error is still there: success alone does not
        // clear it. The list did change, as an empty list that was answered replaces the rows
        // while a failure keeps them.
        QVERIFY(holder->error());
        QVERIFY(!loadingSeen.contains(true));
        QVERIFY(holder->invoices().isEmpty());
        runTask(holder->fetchInvoices(false));
        QVERIFY(!holder->error());
    }

    // Each row is one write with one scripted answer. The ids are the whole expected list in
    // order, and an empty message goes with the rows that succeed.
    void writes_data() {
        QTest::addColumn<InvoiceWrite>("write");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("message");
        // The writes are kept as functions because the holder does not exist while the table is
        // built; writes() calls them with its own.
        const InvoiceWrite add = [](InvoiceProvider &h) { return h.addInvoice(formInvoice()); };
        const InvoiceWrite update = [](InvoiceProvider &h) {
            InvoiceModel changed = formInvoice();
            changed.paymentStatus = QStringLiteral("Full Paid");
            return h.updateInvoice(QStringLiteral("8"), changed);
        };
        const InvoiceWrite remove = [](InvoiceProvider &h) { return h.deleteInvoice("8"); };
        // A created invoice goes to the front: 20 stands before 7.
        QTest::newRow("add, the server's record")
            << add << QByteArray("POST") << "/invoices"
            << ScriptedResponse::json(json(R"j({"status": true, "data": {"id": 20}})j")) << true
            << QStringList{"20", "7", "8", "9"} << "";
        // A refusal can come in an ordinary answer: the body's false status decides, and the
        // server's message becomes the outcome's message.
        QTest::newRow("add refused")
            << add << QByteArray("POST") << "/invoices"
            << ScriptedResponse::json(json(R"j({"status": false, "message": "Duplicate number"})j"))
            << false << QStringList{"7", "8", "9"} << "Duplicate number";
        QTest::newRow("add failed")
            << add << QByteArray("POST") << "/invoices" << failingAnswer(500, "Server down")
            << false << QStringList{"7", "8", "9"} << "Server down";
        // The body has no status at all. For an update the record it carries is enough to count as
        // done, and the invoice stays at its place.
        QTest::newRow("update, the server's record")
            << update << QByteArray("PUT") << "/invoices/8"
            << ScriptedResponse::json(json(R"j({"data": {"id": 8, "invoice_number": "B-8"}})j"))
            << true << QStringList{"7", "8", "9"} << "";
        QTest::newRow("update refused")
            << update << QByteArray("PUT") << "/invoices/8" << failingAnswer(422, "Locked") << false
            << QStringList{"7", "8", "9"} << "Locked";
        // A delete also accepts success in place of status as the sign that it was done.
        QTest::newRow("delete done") << remove << QByteArray("DELETE") << "/invoices/8"
                                     << ScriptedResponse::json(json(R"j({"success": true})j"))
                                     << true << QStringList{"7", "9"} << "";
        // Neither status nor success is given, just a message, and for a delete that is a refusal.
        // Invoice 8 must stand between 7 and 9 again, not at either end.
        QTest::newRow("delete refused: back at its place")
            << remove << QByteArray("DELETE") << "/invoices/8"
            << ScriptedResponse::json(json(R"j({"message": "Has payments"})j")) << false
            << QStringList{"7", "8", "9"} << "Has payments";
        QTest::newRow("delete failed: back at its place")
            << remove << QByteArray("DELETE") << "/invoices/8" << failingAnswer(503, "Later")
            << false << QStringList{"7", "8", "9"} << "Later";
    }
    // Runs one row of the table: the answer is scripted, the write is run to its end, then the
    // outcome, the list, the error and the traffic are compared together, since a write has to
    // leave the four in agreement.
    void writes() {
        QFETCH(InvoiceWrite, write);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, done);
        QFETCH(QStringList, ids);
        QFETCH(QString, message);
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().on(method, path, answer);
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        const WriteOutcome outcome = runTask(write(*holder));
        QCOMPARE(outcome.ok, done);
        QCOMPARE(outcome.message, message);
        QCOMPARE(invoiceIds(*holder), ids);
        // Exactly one request, so a refused or failed write is not sent again by itself.
        QCOMPARE(app.server().requestsTo(method, path).size(), 1);
        // An add or update has to notify at least twice and a delete at least once. These are
        // lower bounds, so further notifications do not fail the test.
        QVERIFY(changed.size() >= (method == "DELETE" ? 1 : 2));
        // The holder's error is set exactly when the write failed. Its text is searched, not
        // compared, because it may hold more than the server's words, as the "ApiException: [500]"
        // in front of a load's error shows.
        QCOMPARE(bool(holder->error()), !done);
        if (!done)
            QVERIFY(holder->error()->contains(message));
    }

    // A create's answer is laid over the invoice as it was sent: a few keys give it the server's
    // id and number and every value they do not carry stays as entered; a value the server did
    // answer wins, also a zero; a whole invoice replaces it.
    void aCreateAnswerIsLaidOverWhatWasSent_data() {
        // The three value columns are what the list should show after the merge. Form and answer
        // differ on purpose, so each number tells its source: 1062 is the form's grand total, 1180
        // and 1062.5 are the server's.
        QTest::addColumn<Json>("data");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<double>("grand");
        QTest::addColumn<double>("discount");
        QTest::newRow("id and number")
            << json(R"j({"id": 90, "invoice_number": "INV-0090"})j") << "Ravi" << 1062.0 << 10.0;
        // The form has a discount of 10 and the answer says 0. Zero must win, so the merge has to
        // ask whether the key is there and not whether its value is empty or zero.
        QTest::newRow("a zero discount answered")
            << json(R"j({"id": 90, "invoice_number": "INV-0090", "grand_total": 1180,
                "discount": 0})j")
            << "Ravi" << 1180.0 << 0.0;
        QTest::newRow("a whole invoice")
            << json(R"j({"id": 90, "invoice_number": "INV-0090", "invoice_for": "JOB-5",
                "customer_id": 12, "customer_name": "Ravi Kumar", "customer_mobile": "98",
                "vehicle_name": "Swift", "date": "2026-12-10", "total_amount": 1000,
                "grand_total": 1062.5, "paid_amount": 0, "payment_type": "UPI",
                "discount": 10})j")
            << "Ravi Kumar" << 1062.5 << 10.0;
    }
    void aCreateAnswerIsLaidOverWhatWasSent() {
        QFETCH(Json, data);
        QFETCH(QString, customer);
        QFETCH(double, grand);
        QFETCH(double, discount);
        TestApp app;
        auto holder = loadedInvoices(app);
        // The row holds just the record; the usual envelope is put around it here.
        app.server().onJson("POST", "/invoices", Json{{"status", true}, {"data", data}});
        const WriteOutcome outcome = runTask(holder->addInvoice(formInvoice()));
        QVERIFY(outcome.ok);
        const InvoiceModel &shown = holder->invoices().at(0);
        QCOMPARE(shown.id, QStringLiteral("90"));
        QCOMPARE(shown.invoiceNumber, QStringLiteral("INV-0090"));
        QCOMPARE(shown.customerName, customer);
        // The same in the three rows, though by two ways: the first two answers leave the total
        // out and keep the form's 1000, the third one names it.
        QCOMPARE(shown.totalAmount, 1000.0);
        QCOMPARE(shown.grandTotal, grand);
        QCOMPARE(shown.discount, discount);
        QCOMPARE(invoiceIds(*holder), QStringList({"90", "7", "8", "9"}));
    }

    // The answer carries no record, so what is shown afterwards can come from just two places: the
    // fields that were sent and the invoice as it was listed.
    void anUpdateShowsTheFieldsItSent() {
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().onJson("PUT", "/invoices/7", json(R"j({"status": true})j"));
        InvoiceModel changed = formInvoice();
        changed.paymentStatus = QStringLiteral("Canceled");
        changed.details = QStringLiteral("Customer left");
        QVERIFY(runTask(holder->updateInvoice(QStringLiteral("7"), changed)).ok);
        // The whole body is compared: an update sends these five fields and no customer, number or
        // totals. Canceled becomes code 3 and still carries the 100 entered as paid.
        COMPARE_JSON(app.server().lastRequest().json(),
                     json(R"j({"Date": "2026-12-10", "Payment_type": "UPI", "Status": 3,
                              "paidamount": 100.0, "Details": "Customer left"})j"));
        // Invoice 7 had 500 paid and code 1 in the list. It now shows 100 and code 3, the values
        // that were sent.
        const InvoiceModel &shown = holder->invoices().at(0);
        QCOMPARE(shown.paymentStatus, QStringLiteral("Canceled"));
        QCOMPARE(shown.paymentStatusCode, std::optional<qint64>(3));
        QCOMPARE(shown.paidAmount, 100.0);
        // What the server was not sent stays as it was.
        QCOMPARE(shown.customerName, QStringLiteral("Asha"));
        QCOMPARE(shown.invoiceNumber, QStringLiteral("INV-7"));
    }

    // First a create through the holder, compared as it went over the wire, then createBody()
    // called directly for the defaults, which needs no server.
    void theCreateBody() {
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().onJson("POST", "/invoices", json(R"j({"data": {"id": 21}})j"));
        InvoiceModel invoice = formInvoice();
        invoice.jobCardId = 15;
        invoice.typeCode = 1;
        // Text that is not a number and the id 0 are left out, so these three ids are sent as the
        // one-element list [3], a number and no longer a string.
        invoice.taxIds = QStringList{"3", "x", "0"};
        QVERIFY(runTask(holder->addInvoice(invoice)).ok);
        // The whole body is compared, which also shows what is absent: this invoice is not paid,
        // so there is no paymentno key and paidamount is 0 although the form holds 100.
        COMPARE_JSON(app.server().lastRequest().json(),
                     json(R"j({"Invoice_Number": "INV-0100", "Customer": 12,
                              "Job_card": "JOB-5", "jobcard_no": 15, "Date": "2026-12-10",
                              "branch": 2, "Total_Amount": 1000.0, "Discount": 10.0,
                              "grandtotal": 1062.0, "paidamount": 0.0, "Status": 0,
                              "Payment_type": "UPI", "Invoice_type": 1,
                              "Details": "Invoice generated from app", "Tax": [3]})j"));

        // Defaults: today's date, no tax key, and no payment number for an invoice without a
        // payment (the record's number is not sent either).
        InvoiceModel plain = formInvoice();
        // The three fields emptied here each test a fallback: no date gives today's, no method
        // gives "Cash", and no payment number stays without one for as long as nothing is paid.
        plain.date.clear();
        plain.paymentNumber.reset();
        plain.paymentMethod.clear();
        const FieldTable::Body body = plain.createBody();
        // There may be no body, as for an invoice without a valid customer or branch, so it is
        // checked before it is read.
        QVERIFY(body.json);
        QCOMPARE((*body.json)["Date"].get<std::string>(),
                 QDate::currentDate().toString("yyyy-MM-dd").toStdString());
        QVERIFY(!body.json->contains("paymentno"));
        QCOMPARE((*body.json)["Payment_type"].get<std::string>(), std::string("Cash"));
        // The two empty values are sent differently: without tax ids the Tax key is left out,
        // while a missing job card still sends jobcard_no as null.
        QVERIFY(!body.json->contains("Tax"));
        QVERIFY((*body.json)["jobcard_no"].is_null());
        // Paid with the invoice: the payment gets a number, the record's or a generated one.
        plain.paymentStatus = QStringLiteral("Paid");
        QVERIFY(QString::fromStdString((*plain.createBody().json)["paymentno"].get<std::string>())
                    .contains(QRegularExpression("^P[0-9]{1,6}$")));
        // A number the record already has is used as it is. This matters for a retry, which finds
        // an earlier payment by the number it was sent with.
        plain.paymentNumber = QStringLiteral("P123");
        QCOMPARE((*plain.createBody().json)["paymentno"].get<std::string>(), std::string("P123"));
    }

    // The form has 100 entered as paid and a grand total of 1062, so the last column shows which
    // of them a status sends: the grand total when paid in full, the entered amount when partly
    // paid or canceled, and zero otherwise.
    void theStatusSent_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<double>("paid");
        QTest::newRow("full paid") << "Full Paid" << qint64(2) << 1062.0;
        QTest::newRow("paid") << "Paid" << qint64(2) << 1062.0;
        QTest::newRow("partially") << "Partially paid" << qint64(1) << 100.0;
        QTest::newRow("canceled keeps what was paid") << "Canceled" << qint64(3) << 100.0;
        QTest::newRow("unpaid") << "Unpaid" << qint64(0) << 0.0;
        // An unknown status is treated as unpaid: code 0, and the 100 entered is not sent.
        QTest::newRow("anything else") << "Sent" << qint64(0) << 0.0;
    }
    void theStatusSent() {
        QFETCH(QString, status);
        QFETCH(qint64, code);
        QFETCH(double, paid);
        InvoiceModel invoice = formInvoice();
        invoice.paymentStatus = status;
        const Json body = *invoice.createBody().json;
        QCOMPARE(body["Status"].get<qint64>(), code);
        QCOMPARE(body["paidamount"].get<double>(), paid);
        // Create and update must turn a status into the same code, or an invoice would change its
        // status when it is first edited.
        QCOMPARE(invoice.updateBody()["Status"].get<qint64>(), code);
    }

    // Each row has one choice wrong and the other right, so the message must name the wrong one.
    // An id that is no number, an empty one and 0 are refused alike.
    void aMissingChoiceSendsNothing_data() {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer not a number") << "abc"
                                               << "2"
                                               << "Please select a customer";
        QTest::newRow("no customer") << ""
                                     << "2"
                                     << "Please select a customer";
        QTest::newRow("no branch") << "12"
                                   << ""
                                   << "Please select a branch";
        QTest::newRow("branch 0") << "12"
                                  << "0"
                                  << "Please select a branch";
    }
    void aMissingChoiceSendsNothing() {
        QFETCH(QString, customer);
        QFETCH(QString, branch);
        QFETCH(QString, message);
        TestApp app;
        auto holder = loadedInvoices(app);
        InvoiceModel invoice = formInvoice();
        invoice.customerId = customer;
        // An empty text in the table stands for no branch at all, so the optional itself is
        // emptied.
        if (branch.isEmpty())
            invoice.branchId.reset();
        else
            invoice.branchId = branch;
        const WriteOutcome outcome = runTask(holder->addInvoice(invoice));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        // Refused before anything goes out: no request was made, and no unsaved invoice was put
        // into the list.
        QCOMPARE(app.server().requests().size(), 0);
        QCOMPARE(invoiceIds(*holder), QStringList({"7", "8", "9"}));
    }

    // An id that begins with INV- or is empty has no counterpart on the server. The detail and the
    // history then give no value and the payment is not ok, each without a request.
    void localIdsAreNeverSent() {
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().on("POST", "/invoices", failingAnswer(500, "Down"));
        QVERIFY(!runTask(holder->getInvoiceDetail(QStringLiteral("INV-1765843200123"))));
        QVERIFY(!runTask(holder->getInvoiceDetail(QString())));
        QVERIFY(!runTask(holder->recordPayment("INV-17", "2026-12-10", "", "P1", "Cash", 10)).ok);
        QVERIFY(!runTask(holder->getPaymentHistory("INV-17")));
        // Checked once at the end, for the four calls together.
        QCOMPARE(app.server().requests().size(), 0);
    }

    void paymentsAreSentBeforeTheyShow() {
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().onJson("POST", "/invoices/7/pay", json(R"j({"status": true, "data": {}})j"));
        // The arguments are the invoice id, date, note, payment number, type and amount, in that
        // order. Five of the six are text, so the compiler does not notice when two of them change
        // places.
        const WriteOutcome first =
            runTask(holder->recordPayment("7", "2026-12-12", "Cash at desk", "P001", "Cash", 300));
        QVERIFY(first.ok);
        const RecordedRequest sent = app.server().lastRequest();
        // The order of the keys is checked too, which is why they are compared as a list ahead of
        // the values. The amount goes as text with a decimal: 300 is sent as "300.0".
        QCOMPARE(keysOf(sent.json()),
                 QStringList({"amount", "Payment_type", "Date", "note", "paymentno"}));
        COMPARE_JSON(sent.json(), json(R"j({"amount": "300.0", "Payment_type": "Cash",
            "Date": "2026-12-12", "note": "Cash at desk", "paymentno": "P001"})j"));
        // 500 was paid, so 500 + 300 = 800 of 1000: partly paid, code 1. The history grows from
        // one entry to two, and the new one is built from the arguments, as the answer's data is
        // empty.
        const InvoiceModel &partly = holder->invoices().at(0);
        QCOMPARE(partly.paidAmount, 800.0);
        QCOMPARE(partly.paymentStatus, QStringLiteral("Partially Paid"));
        QCOMPARE(partly.paymentStatusCode, std::optional<qint64>(1));
        QCOMPARE(partly.paymentHistory->size(), 2);
        COMPARE_SOME_JSON(partly.paymentHistory->last(),
                          json(R"j({"payment_number": "P001", "amount": 300.0,
                                   "payment_type": "Cash", "payment_date": "2026-12-12",
                                   "note": "Cash at desk"})j"));
        // 800 + 200 = 1000 reaches the grand total, so the invoice turns to Paid with code 2. The
        // method shown is that of the latest payment, UPI, not the Cash of the one before.
        QVERIFY(runTask(holder->recordPayment("7", "2026-12-13", "", "P002", "UPI", 200)).ok);
        QCOMPARE(holder->invoices().at(0).paymentStatus, QStringLiteral("Paid"));
        QCOMPARE(holder->invoices().at(0).paymentStatusCode, std::optional<qint64>(2));
        QCOMPARE(holder->invoices().at(0).paymentMethod, QStringLiteral("UPI"));

        // Nothing to pay: any payment makes it paid.
        app.server().onJson("POST", "/invoices/9/pay", json(R"j({"status": true})j"));
        // The grand total of invoice 9 is 0, so a payment of 1 already covers it.
        QVERIFY(runTask(holder->recordPayment("9", "2026-12-13", "", "P3", "Cash", 1)).ok);
        QCOMPARE(holder->invoices().at(2).paymentStatus, QStringLiteral("Paid"));
        // An invoice that is not listed: still sent, nothing changes.
        app.server().onJson("POST", "/invoices/55/pay", json(R"j({"status": true})j"));
        QVERIFY(runTask(holder->recordPayment("55", "2026-12-13", "", "P4", "Cash", 12.5)).ok);
        // A fraction is sent as it is, "12.5", with no second decimal added.
        QCOMPARE(app.server().lastRequest().json()["amount"].get<std::string>(),
                 std::string("12.5"));
        QCOMPARE(invoiceIds(*holder), QStringList({"7", "8", "9"}));
    }

    // The answers by which a payment counts as not taken, whether the request itself failed or a
    // normal answer said no. The message is the server's own, or empty where it gave none.
    void aPaymentTheServerDidNotTakeChangesNothing_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << ScriptedResponse::json(json(
                                        R"j({"status": false, "message": "Amount exceeds due"})j"))
                                 << "Amount exceeds due";
        QTest::newRow("failed") << failingAnswer(500, "Server down") << "Server down";
        // No word of the server's: the dialog's own text shows.
        QTest::newRow("answered []") << ScriptedResponse::json(json("[]")) << "";
        QTest::newRow("success false")
            << ScriptedResponse::json(json(R"j({"success": false, "message": "Declined"})j"))
            << "Declined";
        // A failure with nothing in it. The outcome's message stays empty, so no text is made up
        // in the server's name.
        ScriptedResponse empty;
        empty.status = 500;
        QTest::newRow("500 without a body") << empty << "";
    }
    void aPaymentTheServerDidNotTakeChangesNothing() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, message);
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().on("POST", "/invoices/8/pay", answer);
        // A copy, compared as a whole afterwards, so a change to any field that equality covers is
        // noticed, not just one to the paid amount.
        const InvoiceModel before = holder->invoices().at(1);
        const WriteOutcome outcome =
            runTask(holder->recordPayment("8", "2026-12-12", "", "P1", "Cash", 400));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QVERIFY(holder->invoices().at(1) == before);
        QVERIFY(holder->error()->contains(message));
        // A bad amount sends nothing.
        app.server().clearRequests();
        // An amount of 0 is turned down before sending. The requests were cleared just above, so
        // the count of zero belongs to this call.
        QVERIFY(!runTask(holder->recordPayment("8", "2026-12-12", "", "P1", "Cash", 0)).ok);
        QCOMPARE(app.server().requests().size(), 0);
    }

    // Taken without a word: the payment shows at once, and the list is read again for the
    // server's own figures.
    void aPaymentTakenWithoutABodyReadsTheListAgain_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("204") << 204;
    }
    void aPaymentTakenWithoutABodyReadsTheListAgain() {
        QFETCH(int, status);
        TestApp app;
        auto holder = loadedInvoices(app);
        ScriptedResponse nothing;
        nothing.status = status;
        app.server().on("POST", "/invoices/8/pay", nothing);
        // Scripted because the holder reads the list by itself after such a payment.
        app.server().onJson("GET", "/invoices", kInvoices);
        app.server().clearRequests();
        QVERIFY(runTask(holder->recordPayment("8", "2026-12-12", "", "P1", "Cash", 400)).ok);
        // Has to be checked before the wait below. The scripted list gives invoice 8 no paid
        // amount, so once the list is read again the 400 may be gone.
        QCOMPARE(holder->invoices().at(1).paidAmount, 400.0);
        // The list is read in the background after the payment has returned, so the test has to
        // wait for the request.
        QTRY_COMPARE(app.server().requestsTo("GET", "/invoices").size(), 1);
    }

    // A payment whose answer did not come whole (too late, cut off, the connection closed) says
    // so; sent again with its number, it is first looked for in the invoice's history, and found
    // it is not sent twice.
    void aPaymentLeftUnansweredIsLookedForFirst_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<ScriptedResponse>("unknown");
        // Each kind of broken answer gives two rows, because the app sees the same thing in both
        // and must find out on the retry whether the server kept the payment.
        for (const auto &[kind, unknown] : unknownAnswers(json(R"j({"status": true})j"))) {
            QTest::addRow("the server kept it, %s", kind) << true << unknown;
            QTest::addRow("the server did not, %s", kind) << false << unknown;
        }
    }
    void aPaymentLeftUnansweredIsLookedForFirst() {
        QFETCH(bool, stored);
        QFETCH(ScriptedResponse, unknown);
        TestApp app;
        auto holder = loadedInvoices(app);
        scriptUnknown(app.server(), "POST", "/invoices/8/pay", unknown);
        const WriteOutcome first =
            runTask(holder->recordPayment("8", "2026-12-12", "", "P123456", "Cash", 400));
        QVERIFY(!first.ok);
        // Just the answer that comes too late starts with the time-out text. The sentence checked
        // next is common to each kind.
        if (unknown.delayMs > 0)
            QVERIFY(first.message.startsWith(
                QStringLiteral("Server took too long to respond. Please try again.")));
        QVERIFY2(first.message.contains(QStringLiteral("not known whether it was saved")),
                 qPrintable(first.message));
        // With the outcome unknown nothing is sent again by itself, since a second request could
        // record the payment twice.
        QCOMPARE(app.server().requestsTo("POST", "/invoices/8/pay").size(), 1);

        // Ends the broken answers before the retry, so that the retry's outcome rests on the
        // history alone.
        answerAsUsual(app.server());
        app.server().clearRequests();
        app.server().onJson("POST", "/invoices/8/pay", json(R"j({"status": true})j"));
        app.server().onJson("GET", "/invoices", kInvoices);
        // When stored, the payment stands second, behind one with another number and amount. It
        // must be found by its number and not by its place.
        app.server().onJson("GET", "/invoices/8/payment-history",
                            stored ? json(R"j({"status": true, "payment_records": [
                        {"payment_number": "P0001", "amount": 5},
                        {"payment_number": "P123456", "amount": 400}]})j")
                                   : json(R"j({"status": true, "payment_records": []})j"));
        QVERIFY(runTask(holder->recordPayment("8", "2026-12-12", "", "P123456", "Cash", 400)).ok);
        // The history is read once in both cases. After it, a payment that was found is not sent,
        // and one that was not found is sent exactly once.
        QCOMPARE(app.server().requestsTo("GET", "/invoices/8/payment-history").size(), 1);
        QCOMPARE(app.server().requestsTo("POST", "/invoices/8/pay").size(), stored ? 0 : 1);
        // The list is read again rather than patched over what may hold the payment already.
        QTRY_COMPARE(app.server().requestsTo("GET", "/invoices").size(), 1);

        // Settled: the next payment of that number goes straight out.
        app.server().clearRequests();
        // The same number again, now with an amount of 1. The earlier outcome is known by now, so
        // the number is no longer looked up in the history.
        QVERIFY(runTask(holder->recordPayment("8", "2026-12-12", "", "P123456", "Cash", 1)).ok);
        QCOMPARE(app.server().requestsTo("GET", "/invoices/8/payment-history").size(), 0);
    }

    // A payment the server holds tells the receipts and reports, and for a part sale's invoice
    // the part sales, whether it was sent at once, found on the retry after an unknown outcome,
    // sent again then, or found with other values and kept.
    void aPaymentHeldTellsItsNews_data() {
        // Four ways for a payment to end up held by the server, each for a service and for a part
        // sale, which makes eight rows. The history is read in the rows whose first try was left
        // unanswered; the others leave it empty.
        QTest::addColumn<bool>("unknownFirst");
        QTest::addColumn<QByteArray>("history"); // the invoice's payments read on the retry
        QTest::addColumn<bool>("kept");          // found with other values, kept by the user
        QTest::addColumn<bool>("partSale");
        const QByteArray found = R"j({"status": true, "payment_records": [
            {"payment_number": "P7001", "amount": 400, "payment_type": "Cash"}]})j";
        // The same number with 150 where the form has 400, so it is found but not taken for the
        // same payment.
        const QByteArray other = R"j({"status": true, "payment_records": [
            {"payment_number": "P7001", "amount": 150, "payment_type": "Cash"}]})j";
        const QByteArray none = R"j({"status": true, "payment_records": []})j";
        for (const bool partSale : {false, true}) {
            const char *kind = partSale ? "part sale" : "service";
            QTest::addRow("%s, sent at once", kind) << false << QByteArray() << false << partSale;
            QTest::addRow("%s, found on the retry", kind) << true << found << false << partSale;
            QTest::addRow("%s, sent again on the retry", kind) << true << none << false << partSale;
            QTest::addRow("%s, found with another amount and kept", kind)
                << true << other << true << partSale;
        }
    }
    void aPaymentHeldTellsItsNews() {
        QFETCH(bool, unknownFirst);
        QFETCH(QByteArray, history);
        QFETCH(bool, kept);
        QFETCH(bool, partSale);
        TestApp app;
        auto holder = loadedInvoices(app);
        // Index 1 is invoice 8, the one paid below. Type code 2 makes it a part sale; the service
        // rows leave the list as it is.
        Json listed = kInvoices;
        if (partSale)
            listed["data"]["data"][1]["type_code"] = 2;
        app.server().onJson("GET", "/invoices", listed);
        // The holder has the plain list from its first load, so it must read this one before it
        // can know the invoice's type.
        runTask(holder->fetchInvoices(true));
        // The news object is shared by the whole program. The spy is made after the list is
        // loaded, so that it counts what the payment tells and nothing from the set-up.
        QSignalSpy news(&RecordNews::instance(), &RecordNews::changed);
        if (unknownFirst) {
            scriptUnknown(app.server(), "POST", "/invoices/8/pay",
                          unknownAnswers(json(R"j({"status": true})j")).at(0).second);
            QVERIFY(
                !runTask(holder->recordPayment("8", "2026-12-12", "", "P7001", "Cash", 400)).ok);
            // Gives the client 25 seconds again, so that the retry is not cut short by the time
            // limit of the unanswered try.
            ApiClient::instance().setTimeout(std::chrono::seconds(25));
            // Nothing is known to be held yet: nothing is told.
            QCOMPARE(news.size(), 0);
            app.server().onJson("GET", "/invoices/8/payment-history", json(history.constData()));
        }
        app.server().onJson("POST", "/invoices/8/pay", json(R"j({"status": true})j"));
        const WriteOutcome outcome =
            runTask(holder->recordPayment("8", "2026-12-12", "", "P7001", "Cash", 400));
        // Found with other values, the payment waits for the user's decision. Nothing is told
        // until keepRecordedPayment() settles it, so the news depends on that call.
        if (kept) {
            QVERIFY(outcome.unsure);
            QCOMPARE(news.size(), 0);
            QVERIFY(holder->keepRecordedPayment(QStringLiteral("P7001")).ok);
        } else {
            QVERIFY2(outcome.ok, qPrintable(outcome.message));
        }
        // The kinds are collected in the order they were told and compared as a list: Payments
        // comes first, PartSales second, and neither may be told twice.
        QList<RecordNews::Records> told;
        for (const QList<QVariant> &signal : std::as_const(news))
            told.append(signal.at(0).value<RecordNews::Records>());
        QList<RecordNews::Records> expected{RecordNews::Records::Payments};
        if (partSale)
            expected.append(RecordNews::Records::PartSales);
        QCOMPARE(told, expected);
        QVERIFY(app.allAnswered());
    }

    // An invoice whose create went unanswered (too late, cut off, the connection closed) is
    // looked for by its number in the list, read again, before it is sent again.
    void anInvoiceLeftUnansweredIsLookedForFirst_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<ScriptedResponse>("unknown");
        // The answer the server would have given. The broken kinds are made from it, so the app
        // never gets this id whole.
        const Json saved = json(R"j({"status": true, "data": {"id": 100,
                                     "invoice_number": "INV-0100"}})j");
        for (const auto &[kind, unknown] : unknownAnswers(saved)) {
            QTest::addRow("the server kept it, %s", kind) << true << unknown;
            QTest::addRow("the server did not, %s", kind) << false << unknown;
        }
    }
    void anInvoiceLeftUnansweredIsLookedForFirst() {
        QFETCH(bool, stored);
        QFETCH(ScriptedResponse, unknown);
        TestApp app;
        auto holder = loadedInvoices(app);
        scriptUnknown(app.server(), "POST", "/invoices", unknown);
        // Made once and saved twice, so the retry carries the same invoice and payment numbers.
        // The status is Paid so that a payment number is sent at all.
        InvoiceModel invoice = formInvoice();
        invoice.paymentStatus = QStringLiteral("Paid");
        invoice.paymentNumber = QStringLiteral("P777");
        const WriteOutcome first = runTask(holder->addInvoice(invoice));
        QVERIFY(!first.ok);
        QVERIFY2(first.message.contains(QStringLiteral("not known whether it was saved")),
                 qPrintable(first.message));
        // An invoice whose fate is unknown is not shown as if it were saved.
        QCOMPARE(invoiceIds(*holder), QStringList({"7", "8", "9"}));
        // The list is read again at once for the user to look among its rows; that read ends
        // before the next save.
        QTRY_VERIFY(!holder->invoiceStore().loadRunning());

        answerAsUsual(app.server());
        // The shared list is constant, so the saved invoice is added to a copy. Its grand total is
        // 1000 where the form has 1062, and it still counts as found: an invoice is matched by its
        // number, unlike a payment, whose amount and type must agree as well.
        Json listed = kInvoices;
        if (stored)
            listed["data"]["data"].push_back(
                json(R"j({"id": 100, "invoice_number": "INV-0100", "grand_total": 1000})j"));
        app.server().onJson("GET", "/invoices", listed);
        // A second create would get id 101 while the stored one has 100, as on a server that keeps
        // both.
        app.server().onJson("POST", "/invoices", json(R"j({"status": true, "data": {"id": 101,
                                     "invoice_number": "INV-0100"}})j"));
        app.server().clearRequests();
        const WriteOutcome again = runTask(holder->addInvoice(invoice));
        QVERIFY(again.ok);
        // The one read is the search before sending. It happens whether or not the invoice is then
        // found.
        QCOMPARE(app.server().requestsTo("GET", "/invoices").size(), 1);
        const QList<RecordedRequest> posts = app.server().requestsTo("POST", "/invoices");
        QCOMPARE(posts.size(), stored ? 0 : 1);
        if (!stored) // the same numbers go again
            COMPARE_SOME_JSON(posts.at(0).json(),
                              json(R"j({"Invoice_Number": "INV-0100", "paymentno": "P777"})j"));
        // Shown once, as saved.
        qsizetype shown = 0;
        // Counted by number and not by id, because the row may come from the list (100) or from
        // the second create (101). Two rows would mean that one save is shown twice.
        for (const InvoiceModel &held : holder->invoices())
            shown += held.invoiceNumber == QLatin1String("INV-0100") ? 1 : 0;
        QCOMPARE(shown, 1);
    }

    // A payment found by its number after an unknown outcome, but with another amount or type
    // than the form now holds (the user edited it), is not taken for the edit: what was recorded
    // is said, nothing is sent, and the user decides.
    void aPaymentFoundWithOtherValuesIsNotTakenForTheEdit_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("said");
        // The first try sends 100 in cash. Here the form is changed to 50 before the retry, and
        // the text must name the recorded 100.00, not the 50.
        QTest::newRow("another amount")
            << 50.0 << "Cash" << QStringLiteral("Payment P310501 of ₹100.00 was recorded");
        QTest::newRow("another type")
            << 100.0 << "UPI" << QStringLiteral("Payment P310501 of ₹100.00 was recorded");
        // An empty text marks the row in which the recorded payment matches and the retry simply
        // succeeds.
        QTest::newRow("the same values") << 100.0 << "Cash" << QString();
    }
    void aPaymentFoundWithOtherValuesIsNotTakenForTheEdit() {
        QFETCH(double, amount);
        QFETCH(QString, type);
        QFETCH(QString, said);
        TestApp app;
        auto holder = loadedInvoices(app);
        scriptUnknown(app.server(), "POST", "/invoices/8/pay",
                      unknownAnswers(json(R"j({"status": true})j")).at(0).second);
        QVERIFY(!runTask(holder->recordPayment("8", "2026-12-12", "", "P310501", "Cash", 100)).ok);

        answerAsUsual(app.server());
        app.server().clearRequests();
        app.server().onJson("POST", "/invoices/8/pay", json(R"j({"status": true})j"));
        app.server().onJson("GET", "/invoices", kInvoices);
        // The amount comes as the text "100.00" while the form holds the number 100. They must
        // count as equal, or the row with the same values would be taken for an edit.
        app.server().onJson("GET", "/invoices/8/payment-history",
                            json(R"j({"status": true, "payment_records": [
                        {"payment_number": "P310501", "amount": "100.00",
                         "payment_type": "Cash"}]})j"));
        const WriteOutcome again =
            runTask(holder->recordPayment("8", "2026-12-12", "", "P310501", type, amount));
        // Holds for each of the three rows: a number the server already has is not sent again,
        // whether its values match or not.
        QCOMPARE(app.server().requestsTo("POST", "/invoices/8/pay").size(), 0);
        if (said.isEmpty()) {
            QVERIFY(again.ok);
            return;
        }
        QVERIFY(!again.ok);
        // Being unsure sets this apart from a plain failure: the payment does exist on the server,
        // and the user has to say whether it stands.
        QVERIFY(again.unsure);
        QCOMPARE(again.message, said);
        // The listed invoice is not paid with the edited values.
        QCOMPARE(holder->invoices().at(1).paidAmount, 0.0);
        // Kept: done, and the list is read again for the server's own figures.
        app.server().clearRequests();
        // The number alone is enough, as the holder remembers which recorded payment is waiting
        // for a decision.
        QVERIFY(holder->keepRecordedPayment(QStringLiteral("P310501")).ok);
        QTRY_COMPARE(app.server().requestsTo("GET", "/invoices").size(), 1);
    }

    // An invoice create answered without its record (200 `null`, or a bare status) is not taken
    // as saved on trust: the list is read again, and only an invoice it holds counts as saved.
    // Not there, the save says so and keeps the outcome unknown: the retry looks for it first.
    void anInvoiceAnsweredWithoutItIsLookedFor_data() {
        // Two answers without a record, each with and without the invoice in the list read
        // afterwards. The list alone decides the outcome; the bare true status does not count as
        // proof.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("listed");
        QTest::newRow("null, listed") << QByteArray("null") << true;
        QTest::newRow("null, not listed") << QByteArray("null") << false;
        QTest::newRow("a bare status, listed") << QByteArray(R"({"status": true})") << true;
        QTest::newRow("a bare status, not listed") << QByteArray(R"({"status": true})") << false;
    }
    void anInvoiceAnsweredWithoutItIsLookedFor() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, listed);
        TestApp app;
        auto holder = loadedInvoices(app);
        // The body is set as raw bytes, so the answer is exactly the text in the row, with no
        // envelope or record around it.
        ScriptedResponse bare;
        bare.body = answer;
        app.server().on("POST", "/invoices", bare);
        Json withIt = kInvoices;
        withIt["data"]["data"].push_back(
            json(R"j({"id": 100, "invoice_number": "INV-0100", "grand_total": 1062})j"));
        app.server().onJson("GET", "/invoices", listed ? withIt : kInvoices);
        const WriteOutcome outcome = runTask(holder->addInvoice(formInvoice()));
        // Checked without waiting: the save itself awaits this read, because its outcome depends
        // on it. After a payment the list is read in the background instead.
        QCOMPARE(app.server().requestsTo("GET", "/invoices").size(), 1);
        QCOMPARE(outcome.ok, listed);
        if (listed) {
            // The invoice stands last, where the server's list has it, and not in front, where a
            // create answered with its record would put it.
            QCOMPARE(invoiceIds(*holder), QStringList({"7", "8", "9", "100"}));
            return;
        }
        // The same text a caller can compare with, taken from the constant so that a change of
        // wording does not break the test.
        QCOMPARE(outcome.message, UnsettledWrites::unseenText);
        QCOMPARE(invoiceIds(*holder), QStringList({"7", "8", "9"}));
        // Saved again once the list holds it: found, not sent twice.
        app.server().clearRequests();
        app.server().replaceJson("GET", "/invoices", withIt);
        // The form's invoice is made anew here, so what links it to the unsettled save is its
        // number and not the object.
        QVERIFY(runTask(holder->addInvoice(formInvoice())).ok);
        QCOMPARE(app.server().requestsTo("POST", "/invoices").size(), 0);
        QCOMPARE(invoiceIds(*holder), QStringList({"7", "8", "9", "100"}));
    }

    void theDetailReplacesTheListedInvoice() {
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().onJson("GET", "/invoices/8",
                            json(R"j({"data": {"id": 8, "invoice_number": "INV-8",
                                     "customer": {"name": "Meera", "mobile_no": "98470"}}})j"));
        // Made before the request so that it also catches what is logged while the answer is
        // handled.
        LogCapture log;
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        // The customer comes as a nested object here, while the list has flat fields; the name
        // must be read from it. The listed invoice is replaced at its place, with a single
        // notification.
        const std::optional<InvoiceModel> detail = runTask(holder->getInvoiceDetail("8"));
        QCOMPARE(detail->customerName, QStringLiteral("Meera"));
        QCOMPARE(holder->invoices().at(1).customerName, QStringLiteral("Meera"));
        QCOMPARE(changed.size(), 1);
        // The id is logged, never the answer.
        QVERIFY(log.mentions("8"));
        QVERIFY(!log.mentions("98470"));

        // A failed detail gives the listed copy, without a notification.
        app.server().on("GET", "/invoices/9", failingAnswer(500, "Down"));
        // The count stays at 1 from the successful detail before, so the fallback itself told
        // nobody.
        QCOMPARE(runTask(holder->getInvoiceDetail("9"))->invoiceNumber, QStringLiteral("INV-9"));
        QCOMPARE(changed.size(), 1);
        // An id goes as one encoded path segment.
        QVERIFY(!runTask(holder->getInvoiceDetail("a/../b")));
        // The path keeps its slashes and dots. Had the dots been resolved on the way, it would
        // read /invoices/b and reach another invoice. Nothing is scripted or listed for this id,
        // so the call gives no value.
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/invoices/a/../b"));
    }

    void thePaymentHistory() {
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().onJson("GET", "/invoices/7/payment-history",
                            json(R"j({"status": true, "grand_total": 1000, "paid_amount": 500,
                                     "payment_records": [{"amount": 500}]})j"));
        // The answer is handed over whole, so the totals beside the records can be read as well.
        const std::optional<Json> history = runTask(holder->getPaymentHistory("7"));
        COMPARE_JSON((*history)["paid_amount"], Json(500));
        app.server().on("GET", "/invoices/8/payment-history", failingAnswer(500, "Down"));
        // A failure gives no value, which a caller can tell from a history that has no payments.
        QVERIFY(!runTask(holder->getPaymentHistory("8")));
    }

    void builtInTemplatesWhenTheServerHasNone() {
        TestApp app;
        auto holder = loadedInvoices(app);
        // An answer that succeeds but lists nothing must lead to the built-in templates too, not
        // to an empty choice.
        app.server().onJson("GET", "/invoices/templates", json(R"j({"data": {"templates": []}})j"));
        runTask(holder->fetchTemplates());
        // The default at index 0, then the numbered formats, with number 20 at index 20.
        QCOMPARE(holder->templates().size(), 21);
        QCOMPARE(holder->templates().at(0).name, QStringLiteral("Default Template"));
        // The default's picture comes from a fixed host and the numbered one's from the server in
        // use, under /public. The two addresses are built differently and must not be merged into
        // one rule.
        QCOMPARE(holder->templates().at(0).imageUrl,
                 GarageInvoiceTemplateModel::previewHost +
                     QStringLiteral("/assets/images/invoices/invoice_1.png"));
        QCOMPARE(holder->templates().at(20).id, QStringLiteral("invoice_20"));
        QCOMPARE(holder->templates().at(20).name, QStringLiteral("Invoice Format 20"));
        QCOMPARE(holder->templates().at(20).imageUrl,
                 app.server().baseUrl().toString() +
                     QStringLiteral("/public/assets/images/invoices/invoice_20.png"));
        // Without a choice from the server the default's id is selected. It must match a template
        // in the list, or selectedTemplate() would have nothing to give.
        QCOMPARE(holder->selectedTemplateId(), std::optional<QString>("serviceinvoicemodel"));
        QCOMPARE(holder->selectedTemplate()->name, QStringLiteral("Default Template"));
        QVERIFY(!holder->isLoadingTemplates());

        // A failed load also falls back, keeping the choice the server named before.
        TestApp second;
        auto named = loadedInvoices(second);
        second.server().onJson("GET", "/invoices/templates",
                               json(R"j({"data": {"selected_template": "invoice_4",
                                        "templates": [{"id": "invoice_4", "name": "Four"}]}})j"));
        runTask(named->fetchTemplates());
        // One template answered means one shown: the server's list takes the place of the built-in
        // ones and is not added to them.
        QCOMPARE(named->templates().size(), 1);
        QCOMPARE(named->selectedTemplate()->name, QStringLiteral("Four"));
        second.server().replace("GET", "/invoices/templates", failingAnswer(500, "Down"));
        runTask(named->fetchTemplates());
        QCOMPARE(named->templateError(), std::optional<QString>("ApiException: [500] Down"));
        // The choice outlives the failed load. Falling back to the default here would show the
        // user a template they had not chosen.
        QCOMPARE(named->selectedTemplateId(), std::optional<QString>("invoice_4"));
    }

    // This answer has rules of its own: a code of 200 or a true status is enough. Otherwise the
    // server's message is the error, or a fixed text when it sent none.
    void choosingATemplate_data() {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("error");
        QTest::newRow("code 200 without status")
            << ScriptedResponse::json(json(R"j({"code": 200})j")) << true << "";
        QTest::newRow("status true")
            << ScriptedResponse::json(json(R"j({"status": true})j")) << true << "";
        QTest::newRow("neither, no message") << ScriptedResponse::json(json(R"j({"code": 400})j"))
                                             << false << "Failed to update template";
        QTest::newRow("neither, with a message")
            << ScriptedResponse::json(json(R"j({"code": 400, "message": "Not allowed"})j")) << false
            << "Not allowed";
        // A false status is turned down earlier, as an exception with the general text, so the
        // error looks different from the rows above.
        QTest::newRow("refused") << ScriptedResponse::json(json(R"j({"status": false})j")) << false
                                 << "ApiException: [200] Something went wrong. Please try again.";
    }
    void choosingATemplate() {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, done);
        QFETCH(QString, error);
        TestApp app;
        auto holder = loadedInvoices(app);
        app.server().on("POST", "/invoices/templates/update", answer);
        // Notes at each notification which template is being updated, since that state is over
        // again by the time the call returns.
        QList<std::optional<QString>> updatingSeen;
        connect(holder.get(), &ChangeNotifier::changed, holder.get(),
                [&] { updatingSeen.append(holder->updatingTemplateId()); });
        const WriteOutcome outcome = runTask(holder->updateSelectedTemplate("invoice_3"));
        QCOMPARE(outcome.ok, done);
        COMPARE_JSON(app.server().lastRequest().json(),
                     json(R"j({"invoice_template": "invoice_3"})j"));
        // The holder has loaded no templates here, so nothing was selected before. A failed update
        // must leave it so and not keep the template it tried.
        QCOMPARE(holder->selectedTemplateId(),
                 done ? std::optional<QString>("invoice_3") : std::nullopt);
        QCOMPARE(holder->templateError(), error.isEmpty() ? std::nullopt : std::optional(error));
        // A view can mark the chosen template from the first notification on, and the last one
        // must clear the mark, after a failure as well as after a success.
        QCOMPARE(updatingSeen.constFirst(), std::optional<QString>("invoice_3"));
        QVERIFY(!updatingSeen.constLast());
        QVERIFY(!holder->isUpdatingTemplate());
    }
};

KESTROVE_TEST(InvoiceProviderTest)
#include "invoice_provider_test.moc"
