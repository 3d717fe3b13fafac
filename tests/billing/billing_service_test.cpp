// The invoice and quotation services on the wire: list shapes and pages, odd elements left out
// of the list, write answers with and without a record, the delete and status rules, and ids in
// paths.

#include "records/api/api_client.h"
#include "services/api/invoice_service.h"
#include "services/api/quotation_service.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>
#include <algorithm>
#include <stdexcept>

// Each test builds its own signed-in TestApp, scripts what the fake server answers for a method
// and path, runs a service call to its end with `runTask`, and then compares both the result and
// the request the server recorded. The answers must be scripted before the call, since the
// services are shared instances that talk to the server at once. Lists and deletes put invoices
// and quotations through the same answers, so the two services are held to the same rules.
class BillingServiceTest : public QObject {
    Q_OBJECT
private slots:
    // An empty `ids` means a load that succeeds with no rows, which is a different outcome from
    // the "failed" marker, where the call has to throw.
    void listShapes_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("a paged object") << json(R"j({"data": {"data": [{"id": 1}, {"id": 2}],
            "current_page": 1, "last_page": 1}})j")
                                        << QStringList{"1", "2"};
        QTest::newRow("the list itself")
            << json(R"j({"data": [{"id": 1}, {"id": 2}]})j") << QStringList{"1", "2"};
        // A missing list counts as an empty one, here and with no `data` at all. Only a `data`
        // that is present but holds something other than records fails the load.
        QTest::newRow("an object without a list")
            << json(R"j({"data": {"total": 0}})j") << QStringList{};
        QTest::newRow("no data") << json(R"j({"status": true})j") << QStringList{};
        // An element that is not an invoice is left out; the others are listed.
        QTest::newRow("odd elements are left out")
            << json(R"j({"data": [{"id": 1}, 5, null, {"id": 3}]})j") << QStringList{"1", "3"};
        // An answer that holds no list of records at all fails the load (ids "failed"): the list
        // page says so and keeps its rows.
        QTest::newRow("only odd elements")
            << json(R"j({"data": ["x", 7]})j") << QStringList{"failed"};
        QTest::newRow("text for the list")
            << json(R"j({"data": "Not a list"})j") << QStringList{"failed"};
    }
    void listShapes() {
        QFETCH(Json, answer);
        QFETCH(QStringList, ids);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/invoices", answer);
        app.server().onJson("GET", "/quotations", answer);
        // The marker is handled before anything is compared, because a load that throws returns no
        // ids to compare.
        if (ids == QStringList{"failed"}) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     runTask(InvoiceService::instance().getInvoices()));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     runTask(QuotationService::instance().getQuotations()));
            return;
        }
        // The capture has to exist before the two loads below, or their debug messages would be
        // missed.
        LogCapture log;
        QStringList invoices;
        for (const InvoiceModel &r : runTask(InvoiceService::instance().getInvoices()))
            invoices.append(r.id);
        QStringList quotations;
        for (const QuotationModel &r : runTask(QuotationService::instance().getQuotations()))
            quotations.append(r.id);
        QCOMPARE(invoices, ids);
        QCOMPARE(quotations, ids);
        // What was left out is told in the debug log, once per list.
        const Json *list =
            answer.contains("data") && answer.at("data").is_array() ? &answer.at("data") : nullptr;
        // Only an array directly under `data` is examined, so the paged row counts as having no
        // odd elements.
        const bool odd = list && std::any_of(list->begin(), list->end(),
                                             [](const Json &item) { return !item.is_object(); });
        // The 2 is one message from each service, not one for each element. In the row with 5 and
        // null, each service leaves out two elements but logs once.
        QCOMPARE(log.mentioning(QStringLiteral("that are not objects")).size(), odd ? 2 : 0);
        // Request 0 is the invoice load, which came first. Its page size of 50 is what makes the
        // 50 rows in the next test a full page.
        QCOMPARE(app.server().requests().at(0).query.queryItemValue("per_page"),
                 QStringLiteral("50"));
    }

    void aLongListIsReadPageByPage() {
        TestApp app;
        app.signIn();
        Json first = json(R"j({"data": {"data": [], "current_page": 1, "last_page": 2}})j");
        // Ids 1 to 50 fill the first page, and its `last_page` of 2 tells the client to go on.
        for (int i = 1; i <= 50; ++i)
            first["data"]["data"].push_back(Json{{"id", i}});
        // Two answers for the same path are used in turn, the first for page 1 and the second for
        // page 2.
        app.server().onJson("GET", "/invoices", first);
        app.server().onJson("GET", "/invoices",
                            json(R"j({"data": {"data": [{"id": 51}], "current_page": 2,
                                     "last_page": 2}})j"));
        const QList<InvoiceModel> read = runTask(InvoiceService::instance().getInvoices());
        // 50 rows from the first page and 1 from the second make 51. Exactly two requests also
        // show that reading stops at `last_page`.
        QCOMPARE(read.size(), 51);
        QCOMPARE(app.server().requests().size(), 2);
        QCOMPARE(app.server().requests().at(1).query.queryItemValue("page"), QStringLiteral("2"));
    }

    void writeAnswers() {
        TestApp app;
        app.signIn();
        // A success answer without `data` confirms the write but brings no record, so callers must
        // check `record` before using it.
        app.server().onJson("POST", "/invoices", json(R"j({"status": true})j"));
        const WriteAnswer<InvoiceModel> bare =
            runTask(InvoiceService::instance().createInvoice(json(R"j({"Customer": 1})j")));
        QVERIFY(bare.confirmed);
        QVERIFY(!bare.record);
        // The fields reach the server as they were given, with the key's capital letter kept.
        COMPARE_JSON(app.server().lastRequest().json(), json(R"j({"Customer": 1})j"));
        app.server().onJson("PUT", "/quotations/5",
                            json(R"j({"data": {"id": 5, "status": "Approved"}})j"));
        const WriteAnswer<QuotationModel> updated =
            runTask(QuotationService::instance().updateQuotation("5", json(R"j({"charge": 1})j")));
        // The server sends the status as text, and the model turns "Approved" into code 1.
        QCOMPARE(updated.record->statusCode, std::optional<qint64>(1));
    }

    // The rows differ only in the body, so the body alone decides whether the delete counts as
    // confirmed. Empty is enough, but a body with content must hold a JSON true under `success` or
    // `status`.
    void deleteRules_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("done");
        QTest::newRow("an empty 2xx body") << QByteArray() << true;
        QTest::newRow("success true") << QByteArray(R"j({"success": true})j") << true;
        QTest::newRow("status true") << QByteArray(R"j({"status": true})j") << true;
        QTest::newRow("a message only") << QByteArray(R"j({"message": "Gone"})j") << false;
        QTest::newRow("text true is not true") << QByteArray(R"j({"success": "true"})j") << false;
    }
    void deleteRules() {
        QFETCH(QByteArray, body);
        QFETCH(bool, done);
        TestApp app;
        app.signIn();
        ScriptedResponse answer;
        answer.body = body;
        app.server().on("DELETE", "/invoices/7", answer);
        app.server().on("DELETE", "/quotations/7", answer);
        // An unconfirmed delete is reported in the returned answer and does not throw.
        QCOMPARE(runTask(InvoiceService::instance().deleteInvoice("7")).confirmed, done);
        QCOMPARE(runTask(QuotationService::instance().deleteQuotation("7")).confirmed, done);
    }

    void detailsAndIds() {
        TestApp app;
        app.signIn();
        // An array where one record is expected throws, while the answer without `data` below
        // gives an empty result.
        app.server().onJson("GET", "/quotations/9", json(R"j({"data": [1]})j"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runTask(QuotationService::instance().getQuotationDetail("9")));
        app.server().onJson("GET", "/invoices/9", json(R"j({"status": true})j"));
        QVERIFY(!runTask(InvoiceService::instance().getInvoiceDetail("9")));
        // Empty and local ids are never sent.
        app.server().clearRequests();
        QVERIFY(!runTask(InvoiceService::instance().getInvoiceDetail("")));
        QVERIFY(!runTask(QuotationService::instance().getQuotationDetail("QUO-1765")));
        // The refusal takes different forms: a detail gives an empty result, a delete returns an
        // answer with `sent` false, and a status change throws `std::invalid_argument`.
        QVERIFY(!runTask(InvoiceService::instance().deleteInvoice("INV-1765")).sent);
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            runTask(QuotationService::instance().updateQuotationStatus("QUO-1", 1)));
        QCOMPARE(app.server().requests().size(), 0);
        // Other ids go as one encoded segment, also before a sub-path: the server decodes it back
        // whole, where a plain "a/../b" would have been resolved to "b".
        QVERIFY_THROWS_EXCEPTION(
            ApiException, runTask(QuotationService::instance().updateQuotationStatus("a/../b", 2)));
        // No answer is scripted for this path, so the call ends in an ApiException, but the
        // request was still recorded and its path can be checked.
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/quotations/a/../b/status-save"));
    }

    void metadata() {
        TestApp app;
        app.signIn();
        // As with a single invoice, metadata without `data` is an empty optional and not an error.
        app.server().onJson("GET", "/invoices/metadata", json(R"j({"status": true})j"));
        QVERIFY(!runTask(InvoiceService::instance().getMetadata()));
        app.server().onJson("GET", "/quotations/metadata",
                            json(R"j({"data": {"next_quotation_no": "QUO-9",
                                     "vehicles": [{"id": 1}]}})j"));
        const std::optional<QuotationMetadataModel> m =
            runTask(QuotationService::instance().getMetadata());
        // Two fields are enough for a filled model; the answer need not be complete.
        QCOMPARE(m->nextQuotationNo, QStringLiteral("QUO-9"));
        QCOMPARE(m->vehicles.size(), 1);
    }
};

KESTROVE_TEST(BillingServiceTest)
#include "billing_service_test.moc"
