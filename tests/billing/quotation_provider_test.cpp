// The quotation holder: its first loads and built-in metadata, the create, update and delete
// outcomes on success, refusal and failure, the create and update bodies, a status changed only
// once the server took it, and job cards made from quotations, remembered across a new holder and
// a logout.

#include "billing/billing_forms.h"
#include "billing/billing_test_support.h"
#include "providers/quotation_provider.h"
#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QDate>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Drives a QuotationProvider against the scripted server of a TestApp and checks what it sends,
// what it then holds and what it reports. A typical test takes a loaded holder from
// loadedQuotations, scripts the answers it needs, runs one write or read to its end with runTask,
// then compares the outcome, the held rows and the recorded requests. The app is created before
// the holder, because the holder starts its loads on construction and needs a signed-in session
// and a scripted server by then. The three rows below are shared by the tests, which rely on their
// order: 31 at index 0, 32 at index 1 and 33 at index 2.
const Json kQuotations = json(R"j({"status": true, "data": [
    {"id": 31, "quotation_no": "QUO-31", "customer_id": 12, "vehicle_id": 4,
     "job_no": "JOB-31", "grand_total": 2500, "status": "Pending"},
    {"id": 32, "quotation_no": "QUO-32", "customer_id": 13, "grand_total": 900,
     "status": "Approved"},
    {"id": 33, "quotation_no": "QUO-33", "grand_total": 100, "status_code": 2}]})j");

// Gives a holder whose first loads are over and a server with nothing scripted and nothing
// recorded. Both reads have to be scripted before the holder is made, as its construction sets
// them off. A test must script again every route it uses, the list included.
std::unique_ptr<QuotationProvider> loadedQuotations(TestApp &app) {
    app.signIn();
    app.server().onJson("GET", "/quotations", kQuotations);
    app.server().onJson("GET", "/quotations/metadata", json(R"j({"data": {}})j"));
    auto holder = std::make_unique<QuotationProvider>();
    // The spy is attached after construction and still counts both loads, since their answers come
    // only once the event loop runs in the wait below.
    QSignalSpy ended(holder.get(), &ChangeNotifier::changed);
    // QTRY_COMPARE leaves its function with a bare return when it fails, which a function
    // returning a pointer can't have, so a void lambda takes that return. A failed wait is
    // recorded and the holder is still handed back.
    [&] { QTRY_COMPARE(ended.size(), 2); }();
    // Forgets the first loads, so that request counts in the tests start at zero and a check such
    // as "no requests" means none since loading.
    app.server().clearScript();
    app.server().clearRequests();
    return holder;
}

// Keeps the holder's order, so comparing the result checks where a row stands as well as whether
// it is there.
QStringList quotationIds(const QuotationProvider &holder) {
    QStringList ids;
    for (const QuotationModel &quotation : holder.quotations())
        ids.append(quotation.id);
    return ids;
}

QuotationModel formQuotation() {
    return BillingForms::quotation();
}

using QuotationWrite = std::function<QCoro::Task<WriteOutcome>(QuotationProvider &)>;

} // namespace

// Lets a std::function be stored as a test data column. It stands outside the unnamed namespace
// because the macro specialises a Qt template, which must be done at global scope.
Q_DECLARE_METATYPE(QuotationWrite)

class QuotationProviderTest : public QObject {
    Q_OBJECT
private slots:
    // The list loads while the metadata read fails with 500, so the values checked at the end are
    // the ones the holder brings itself. The failed load still emits changed, which is why two
    // signals are awaited.
    void firstLoadsAndBuiltInMetadata() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/quotations", kQuotations);
        app.server().on("GET", "/quotations/metadata", failingAnswer(500, "Down"));
        QuotationProvider holder;
        QSignalSpy ended(&holder, &ChangeNotifier::changed);
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(app.server().requests().at(0).path, QStringLiteral("/quotations"));
        QCOMPARE(app.server().requests().at(0).query.queryItemValue("per_page"),
                 QStringLiteral("50"));
        QCOMPARE(app.server().requests().at(1).path, QStringLiteral("/quotations/metadata"));
        QCOMPARE(quotationIds(holder), QStringList({"31", "32", "33"}));
        const QuotationMetadataModel &m = holder.metadata();
        // The fallback number is built from the current year and a first counter: in 2026 it is
        // QUO-2026-0001.
        QCOMPARE(m.nextQuotationNo, QStringLiteral("QUO-%1-0001").arg(QDate::currentDate().year()));
        QCOMPARE(m.repairCategories.size(), 4);
        // Categories are held as raw JSON with ids counted from 1, so index 2 is id 3.
        COMPARE_JSON(m.repairCategories.at(2),
                     json(R"j({"id": 3, "repair_category_name": "Brake Overhaul"})j"));
        COMPARE_JSON(m.taxes.at(0), json(R"j({"id": 1, "taxname": "GST", "tax": "18"})j"));
        QVERIFY(m.customers.isEmpty() && m.vehicles.isEmpty());
    }

    // Each row gives a write, the one route it should call, the scripted answer, and the outcome,
    // ids and message expected afterwards. Every row starts from 31, 32, 33; update and delete aim
    // at 32, the middle row, so that a wrong position would show.
    void writes_data() {
        QTest::addColumn<QuotationWrite>("write");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("message");
        // Typed as QuotationWrite and not auto, because a value streamed into a row must have
        // exactly the type of its column.
        const QuotationWrite add = [](QuotationProvider &h) {
            return h.addQuotation(formQuotation());
        };
        const QuotationWrite update = [](QuotationProvider &h) {
            return h.updateQuotation(QStringLiteral("32"), formQuotation());
        };
        const QuotationWrite remove = [](QuotationProvider &h) { return h.deleteQuotation("32"); };
        // The answer holds the new record, so the row appears under the server's id 40, in front
        // of the three loaded ones.
        QTest::newRow("add, the server's record")
            << add << QByteArray("POST") << "/quotations"
            << ScriptedResponse::json(json(R"j({"data": {"id": 40}})j")) << true
            << QStringList{"40", "31", "32", "33"} << "";
        // With both a 422 and a 500, the server's text becomes the message and the list stays as
        // it was, with no row left over from the attempt.
        QTest::newRow("add refused")
            << add << QByteArray("POST") << "/quotations" << failingAnswer(422, "Vehicle unknown")
            << false << QStringList{"31", "32", "33"} << "Vehicle unknown";
        QTest::newRow("add failed")
            << add << QByteArray("POST") << "/quotations" << failingAnswer(500, "Down") << false
            << QStringList{"31", "32", "33"} << "Down";
        // An answer with no record is enough for an update; the row keeps its place in the list.
        QTest::newRow("update done") << update << QByteArray("PUT") << "/quotations/32"
                                     << ScriptedResponse::json(json(R"j({"status": true})j"))
                                     << true << QStringList{"31", "32", "33"} << "";
        QTest::newRow("update failed")
            << update << QByteArray("PUT") << "/quotations/32" << failingAnswer(500, "Down")
            << false << QStringList{"31", "32", "33"} << "Down";
        QTest::newRow("delete done") << remove << QByteArray("DELETE") << "/quotations/32"
                                     << ScriptedResponse::json(json(R"j({"success": true})j"))
                                     << true << QStringList{"31", "33"} << "";
        // The answer has neither a status nor a success flag, which counts as a refusal even
        // without an error code. Its message is passed on, and 32 has to be at index 1 again, not
        // at the end.
        QTest::newRow("delete refused: back at its place")
            << remove << QByteArray("DELETE") << "/quotations/32"
            << ScriptedResponse::json(json(R"j({"message": "Converted"})j")) << false
            << QStringList{"31", "32", "33"} << "Converted";
        QTest::newRow("delete failed: back at its place")
            << remove << QByteArray("DELETE") << "/quotations/32" << failingAnswer(503, "Later")
            << false << QStringList{"31", "32", "33"} << "Later";
    }
    // Runs one row of writes_data. The expected message is empty for a write that succeeded.
    void writes() {
        QFETCH(QuotationWrite, write);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, done);
        QFETCH(QStringList, ids);
        QFETCH(QString, message);
        TestApp app;
        auto holder = loadedQuotations(app);
        app.server().on(method, path, answer);
        // A copy taken before the write, since the write may change the list. Index 1 is quotation
        // 32, the target of update and delete.
        const QuotationModel before = holder->quotations().at(1);
        const WriteOutcome outcome = runTask(write(*holder));
        QCOMPARE(outcome.ok, done);
        QCOMPARE(outcome.message, message);
        QCOMPARE(quotationIds(*holder), ids);
        // Exactly one request: a failed write is not repeated by the holder on its own.
        QCOMPARE(app.server().requestsTo(method, path).size(), 1);
        // Ids alone would miss an update that failed but left its values in the row, so the whole
        // quotation is compared. For a failed add the same check shows that nothing moved down.
        if (!done)
            QVERIFY(holder->quotations().at(1) == before);
    }

    // Follows the values from form to body for create and update, first with everything filled in,
    // then with gaps that the defaults have to fill, and last checks what a confirmed update
    // leaves in the list.
    void theBodies() {
        TestApp app;
        auto holder = loadedQuotations(app);
        // Both writes are confirmed without a record, which forces the holder to show a row from
        // its own data. The list is scripted too, as the add asks for it again.
        app.server().onJson("POST", "/quotations", json(R"j({"status": true})j"));
        app.server().onJson("PUT", "/quotations/31", json(R"j({"status": true})j"));
        app.server().onJson("GET", "/quotations", kQuotations);
        QVERIFY(runTask(holder->addQuotation(formQuotation())).ok);
        // The model keeps its ids as text, while the body carries them as numbers: customer "12"
        // goes out as 12.
        COMPARE_JSON(app.server().requestsTo("POST", "/quotations").at(0).json(),
                     json(R"j({"Customername": 12, "vehicalname": 4, "date": "2026-12-10",
                              "branch": 1, "title": "Brake pads and discs",
                              "service_type": "paid", "repair_cat": "Brake Overhaul",
                              "charge": 2500.0, "details": "Brake pads and discs"})j"));
        // Confirmed without its record: shown under a local id, then the list is asked again.
        QVERIFY(holder->quotations().at(0).id.startsWith(QLatin1String("QUO-")));
        // Polled for, because the new read may start only after the add's task has ended. The
        // count is 1 since the read of the first load was cleared.
        QTRY_COMPARE(app.server().requestsTo("GET", "/quotations").size(), 1);

        // Takes away one value after another to show each default. A detail of spaces counts as
        // blank for the title, which becomes "Quotation Estimate", yet is sent unchanged as
        // details. An absent service type becomes "paid" and an absent category "General Repair".
        QuotationModel blank = formQuotation();
        blank.detail = QStringLiteral("   ");
        blank.charge = 300;
        blank.serviceType.reset();
        blank.serviceCategory.reset();
        blank.date.clear();
        const Json created = *blank.createBody().json;
        COMPARE_SOME_JSON(created, json(R"j({"title": "Quotation Estimate", "details": "   ",
                                            "service_type": "paid",
                                            "repair_cat": "General Repair", "charge": 300.0})j"));
        // Compared apart from the other keys because an empty date is filled with the day of the
        // run, which can't be written as a fixed value.
        QCOMPARE(QString::fromStdString(created["date"].get<std::string>()),
                 QDate::currentDate().toString("yyyy-MM-dd"));
        // An absent detail is treated differently from a blank one: it gets a default text, where
        // the spaces above were kept.
        blank.detail.reset();
        COMPARE_SOME_JSON(blank.createBody().json.value(),
                          json(R"j({"details": "Quotation created from mobile app"})j"));
        // The whole body is compared, so this also shows that an update sends no customer,
        // vehicle, branch or date. Its default title and details differ from those of a create.
        COMPARE_JSON(blank.updateBody(),
                     json(R"j({"title": "Updated Quotation", "service_type": "paid",
                              "repair_cat": "General Repair", "charge": 300.0,
                              "details": "Updated details"})j"));

        // An update shows what it sent over the held quotation.
        QuotationModel changed = formQuotation();
        changed.charge = 1800;
        QVERIFY(runTask(holder->updateQuotation(QStringLiteral("31"), changed)).ok);
        // Searched for by id, since the row added earlier and the list read after it leave the
        // index of 31 uncertain.
        const QuotationModel *shown = nullptr;
        for (const QuotationModel &q : holder->quotations())
            if (q.id == QLatin1String("31"))
                shown = &q;
        QVERIFY(shown);
        QCOMPARE(shown->charge, 1800.0);
        QCOMPARE(shown->detail, std::optional<QString>("Brake pads and discs"));
        // The job number came with the first load and the update's answer doesn't carry it, so it
        // must outlast the update.
        QCOMPARE(shown->jobNo, std::optional<QString>("JOB-31"));
    }

    // Each row spoils one of the three choices and leaves the other two valid, so the message
    // shows which check stopped the add.
    void aMissingChoiceSendsNothing_data() {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("message");
        QTest::newRow("customer") << "x"
                                  << "4"
                                  << "1"
                                  << "Please select a customer";
        // An id made on the device has a prefix and is no number, so the server could not know it;
        // it is treated like no choice at all.
        QTest::newRow("vehicle made here") << "12"
                                           << "VEH-17658"
                                           << "1"
                                           << "Please select a vehicle";
        QTest::newRow("no vehicle") << "12"
                                    << ""
                                    << "1"
                                    << "Please select a vehicle";
        QTest::newRow("no branch") << "12"
                                   << "4"
                                   << ""
                                   << "Please select a branch";
    }
    // The check runs before any request or change to the list, so a refused form leaves no trace
    // in either.
    void aMissingChoiceSendsNothing() {
        QFETCH(QString, customer);
        QFETCH(QString, vehicle);
        QFETCH(QString, branch);
        QFETCH(QString, message);
        TestApp app;
        auto holder = loadedQuotations(app);
        QuotationModel q = formQuotation();
        q.customerId = customer;
        // Vehicle and branch are optional in the model, and an empty text in the row stands for an
        // absent value. The customer is plain text, which is why its row uses "x" instead.
        q.vehicleId = vehicle.isEmpty() ? std::nullopt : std::optional<QString>(vehicle);
        q.branchId = branch.isEmpty() ? std::nullopt : std::optional<QString>(branch);
        const WriteOutcome outcome = runTask(holder->addQuotation(q));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QCOMPARE(app.server().requests().size(), 0);
        QCOMPARE(quotationIds(*holder), QStringList({"31", "32", "33"}));
    }

    // A quotation read again replaces the listed one; a failed read gives the listed copy and is
    // logged.
    void theDetailReplacesTheListedQuotation() {
        TestApp app;
        auto holder = loadedQuotations(app);
        app.server().onJson("GET", "/quotations/32",
                            json(R"j({"data": {"id": 32, "quotation_no": "QUO-32",
                                     "customer_name": "Meera", "grand_total": 950}})j"));
        // Counts from here on: one signal for the read that replaces the row, and still one after
        // the failed read, which changes nothing.
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        const std::optional<QuotationModel> detail = runTask(holder->getQuotationDetail("32"));
        QCOMPARE(detail->customerName, QStringLiteral("Meera"));
        QCOMPARE(holder->quotations().at(1).customerName, QStringLiteral("Meera"));
        // The total was 900 in the loaded list, so 950 can only come from the detail just read.
        QCOMPARE(holder->quotations().at(1).grandTotal, 950.0);
        QCOMPARE(changed.size(), 1);

        // Created before the failing read so that it catches the line logged during it.
        LogCapture log;
        app.server().on("GET", "/quotations/33", failingAnswer(500, "Down"));
        QCOMPARE(runTask(holder->getQuotationDetail("33"))->quotationNo, QStringLiteral("QUO-33"));
        QVERIFY(log.mentions("QuotationProvider.getQuotationDetail error: "));
        QCOMPARE(changed.size(), 1);
        // Neither listed nor found: none.
        app.server().onJson("GET", "/quotations/40", json(R"j({"data": null})j"));
        QVERIFY(!runTask(holder->getQuotationDetail("40")));
    }

    // The text is reduced to a code, 1 for approved, 2 for rejected and 0 for anything else, and
    // the row then shows the standard word for that code, not the text given. Quotation 31 starts
    // as Pending, so the failed rows expect Pending.
    void statusChanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("shown");
        QTest::newRow("approve in any case")
            << "APPROVED by phone" << ScriptedResponse::json(json(R"j({"status": true})j"))
            << qint64(1) << true << "Approved";
        QTest::newRow("rejected") << "Rejected"
                                  << ScriptedResponse::json(json(R"j({"status": true})j"))
                                  << qint64(2) << true << "Rejected";
        QTest::newRow("anything else is pending")
            << "Sent" << ScriptedResponse::json(json(R"j({"status": true})j")) << qint64(0) << true
            << "Pending";
        // This call is confirmed by the status flag only, while a delete above is accepted on
        // success. The two flags can't be swapped between calls.
        QTest::newRow("success alone is not done")
            << "Approved" << ScriptedResponse::json(json(R"j({"success": true})j")) << qint64(1)
            << false << "Pending";
        QTest::newRow("failed") << "Approved" << failingAnswer(500, "Down") << qint64(1) << false
                                << "Pending";
    }
    // The code sent is checked in failed rows as well, as it is worked out from the text before
    // any answer is known.
    void statusChanges() {
        QFETCH(QString, text);
        QFETCH(ScriptedResponse, answer);
        QFETCH(qint64, code);
        QFETCH(bool, done);
        QFETCH(QString, shown);
        TestApp app;
        auto holder = loadedQuotations(app);
        app.server().on("POST", "/quotations/31/status-save", answer);
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        const WriteOutcome outcome = runTask(holder->updateStatus("31", text));
        QCOMPARE(outcome.ok, done);
        const Json sent{{"status", code}};
        COMPARE_JSON(app.server().lastRequest().json(), sent);
        QCOMPARE(holder->quotations().at(0).status, shown);
        // No signal on failure shows that the new status is never displayed ahead of the answer
        // and then taken back.
        QCOMPARE(changed.size(), done ? 1 : 0);
        if (done)
            QCOMPARE(holder->quotations().at(0).statusCode, std::optional<qint64>(code));
    }

    // The result is the content of data, without its wrapper. An answer lacking data is a failure
    // even when its status is true, and it reaches the caller as an exception, not as an empty
    // value.
    void statusDetails() {
        TestApp app;
        auto holder = loadedQuotations(app);
        app.server().onJson("GET", "/quotations/31/status-details",
                            json(R"j({"data": {"status": 0, "history": []}})j"));
        COMPARE_JSON(runTask(holder->getQuotationStatusDetails("31")),
                     json(R"j({"status": 0, "history": []})j"));
        app.server().onJson("GET", "/quotations/32/status-details", json(R"j({"status": true})j"));
        try {
            runTask(holder->getQuotationStatusDetails("32"));
            // Reached only if the call above returned normally, so a missing exception fails the
            // test instead of passing unnoticed.
            QFAIL("no failure");
        } catch (const std::exception &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Failed to load status details"));
        }
    }

    // Follows one quotation through a conversion: blocked while running, recorded when done, and
    // still known to later holders. The record matters because it is what stops a second job card
    // for the same quotation.
    void jobCardsFromQuotations() {
        TestApp app;
        auto holder = loadedQuotations(app);
        // The delay of 200 ms keeps the first conversion open long enough for the second attempt
        // to meet it.
        ScriptedResponse slow = ScriptedResponse::json(json(R"j({"success": true})j"));
        slow.delayMs = 200;
        app.server().on("POST", "/services/add-jobcard", slow);
        // A copy, needed to the end of the test, where it is offered to another holder after this
        // one is gone.
        const QuotationModel first = holder->quotations().at(0);
        // The task runs up to its first wait as soon as it is called, so the loading and
        // converting marks are already set on the next lines. It is kept in a variable to be
        // awaited later.
        QCoro::Task<WriteOutcome> running = holder->createJobCardFromQuotation(first);
        QVERIFY(holder->isLoading());
        QVERIFY(holder->isConverting("31"));
        // A second conversion while the first runs is refused, nothing sent.
        const WriteOutcome second = runTask(holder->createJobCardFromQuotation(first));
        QVERIFY(!second.ok);
        QVERIFY(runTask(std::move(running)).ok);
        QCOMPARE(app.server().requestsTo("POST", "/services/add-jobcard").size(), 1);
        // Here the ids go out as text, unlike the numbers in the create body, and service_id
        // carries the quotation's id.
        COMPARE_JSON(app.server().lastRequest().json(),
                     json(R"j({"service_id": "31", "job_no": "JOB-31", "cust_id": "12",
                              "vehi_id": "4"})j"));
        QVERIFY(holder->isConverted("31"));
        QVERIFY(!holder->isLoading());
        // The id is written to the preferences, not just kept in memory; the holders made further
        // down depend on that.
        QCOMPARE(app.plugins()
                     .preferences->values.value(QuotationProvider::convertedIdsKey)
                     .toStringList(),
                 QStringList({"31"}));

        // Refused: nothing recorded; a missing job number goes as null.
        app.server().replaceJson("POST", "/services/add-jobcard", json(R"j({"status": true})j"));
        // This route is confirmed by success, so a true status alone is a refusal, the reverse of
        // the status change. Quotation 32 was loaded without a job number.
        const WriteOutcome refused =
            runTask(holder->createJobCardFromQuotation(holder->quotations().at(1)));
        QVERIFY(!refused.ok);
        QVERIFY(app.server().lastRequest().json()["job_no"].is_null());
        QVERIFY(!holder->isConverted("32"));

        // A new holder, and one made after a logout, know the conversion.
        holder.reset();
        // Asked straight after construction, before any load could end, so the answer doesn't
        // depend on the list having arrived.
        QVERIFY(QuotationProvider().isConverted("31"));
        // Ending the session must leave the converted ids in place, or the same quotation could be
        // converted again after the next sign-in.
        runTask(StorageService::instance().clearAuthSession());
        QuotationProvider afterLogout;
        QVERIFY(afterLogout.isConverted("31"));
        QCOMPARE(afterLogout.convertedIds(), QStringList({"31"}));
        // A converted quotation is not converted again.
        QVERIFY(!runTask(afterLogout.createJobCardFromQuotation(first)).ok);
    }

    // A conversion whose answer did not come in time is looked for by its job number among the
    // job cards before it is sent again: one quotation never makes two job cards.
    void aConversionLeftUnansweredIsLookedForFirst_data() {
        // Every kind of unknown answer is paired with both states the server may be in, since the
        // holder can't tell them apart from the answer.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<ScriptedResponse>("unknown");
        for (const auto &[kind, unknown] : unknownAnswers(json(R"j({"success": true})j"))) {
            QTest::addRow("the server made it, %s", kind) << true << unknown;
            QTest::addRow("the server did not, %s", kind) << false << unknown;
        }
    }
    void aConversionLeftUnansweredIsLookedForFirst() {
        QFETCH(bool, stored);
        QFETCH(ScriptedResponse, unknown);
        TestApp app;
        auto holder = loadedQuotations(app);
        scriptUnknown(app.server(), "POST", "/services/add-jobcard", unknown);
        const QuotationModel first = holder->quotations().at(0);
        const WriteOutcome unanswered = runTask(holder->createJobCardFromQuotation(first));
        QVERIFY(!unanswered.ok);
        QVERIFY2(unanswered.message.contains(QStringLiteral("not known whether it was saved")),
                 qPrintable(unanswered.message));
        // An unknown outcome is not recorded as a conversion; otherwise a job card that was never
        // made could not be asked for again.
        QVERIFY(!holder->isConverted("31"));

        answerAsUsual(app.server());
        app.server().clearRequests();
        app.server().onJson("POST", "/services/add-jobcard", json(R"j({"success": true})j"));
        // JOB-30 is listed in both cases, so a non-empty list is not enough: only the entry with
        // JOB-31, the quotation's own number, counts as the job card sought.
        app.server().onJson("GET", "/jobcards",
                            stored ? json(R"j({"status": true, "data": [
                                         {"id": 3, "job_no": "JOB-30"},
                                         {"id": 4, "job_no": "JOB-31"}]})j")
                                   : json(R"j({"status": true, "data": [
                                         {"id": 3, "job_no": "JOB-30"}]})j"));
        QVERIFY(runTask(holder->createJobCardFromQuotation(first)).ok);
        QCOMPARE(app.server().requestsTo("GET", "/jobcards").size(), 1);
        // Found, the job card is taken as made and nothing is posted; not found, the request goes
        // out once. Both ways end with the quotation recorded as converted.
        QCOMPARE(app.server().requestsTo("POST", "/services/add-jobcard").size(), stored ? 0 : 1);
        QVERIFY(holder->isConverted("31"));
    }

    // A quotation carries no number: after a create whose outcome is unknown, the retry reads the
    // quotations and looks for one made since with the same customer, vehicle, date and charge.
    // One such is the quotation sent (not sent again); none, it is sent; more than one may each
    // be it, so nothing is sent and the user is told what was found.
    void aQuotationLeftUnansweredIsLookedForByWhatItHolds_data() {
        // Crosses the kinds of unknown answer with one, no and two matching quotations, the three
        // cases the retry has to tell apart.
        QTest::addColumn<ScriptedResponse>("unknown");
        QTest::addColumn<int>("made"); // quotations alike made since the first attempt
        const Json saved = json(R"j({"status": true, "data": {"id": 40}})j");
        for (const auto &[kind, unknown] : unknownAnswers(saved)) {
            QTest::addRow("one made, %s", kind) << unknown << 1;
            QTest::addRow("none made, %s", kind) << unknown << 0;
            QTest::addRow("two made, %s", kind) << unknown << 2;
        }
    }
    void aQuotationLeftUnansweredIsLookedForByWhatItHolds() {
        QFETCH(ScriptedResponse, unknown);
        QFETCH(int, made);
        TestApp app;
        auto holder = loadedQuotations(app);
        scriptUnknown(app.server(), "POST", "/quotations", unknown);
        const QuotationModel sent = formQuotation();
        // The two times enclose the first attempt. The message gives its time to the minute, so an
        // attempt from 10:32:59 to 10:33:01 may be reported as 10:32 or 10:33.
        const QDateTime before = QDateTime::currentDateTime();
        const WriteOutcome first = runTask(holder->addQuotation(sent));
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(!first.ok);
        QVERIFY2(first.message.contains(QStringLiteral("not known whether it was saved")),
                 qPrintable(first.message));
        QCOMPARE(quotationIds(*holder), QStringList({"31", "32", "33"}));
        // The list is read again at once for the user to look among its rows; that read ends
        // before the next save.
        QTRY_VERIFY(!holder->quotationStore().loadRunning());

        answerAsUsual(app.server());
        // Drops the list read that followed the failed save, so the single GET counted later is
        // the one made by the retry.
        app.server().clearRequests();
        // The loaded rows stay in the answer, as only quotations that were not there before the
        // attempt may count as the one sent.
        Json listed = kQuotations;
        // Alike but another vehicle, and alike but another charge: neither is the one sent.
        listed["data"].push_back(json(R"j({"id": 38, "customer_id": 12, "vehicle_id": 5,
            "date": "2026-12-10", "charge": 2500})j"));
        listed["data"].push_back(json(R"j({"id": 39, "customer_id": 12, "vehicle_id": 4,
            "date": "2026-12-10", "charge": 2400})j"));
        for (int i = 0; i < made; ++i) {
            // The server gives the day back with a time of its own.
            Json alike = json(R"j({"customer_id": 12, "customer_name": "Asha", "vehicle_id": 4,
                "date": "2026-12-10T10:32:00.000000Z", "charge": 2500, "grand_total": 2500})j");
            // Gives each match its own id, 40 and then 41, so that two of them are two quotations
            // and not one listed twice.
            alike["id"] = 40 + i;
            listed["data"].push_back(alike);
        }
        app.server().onJson("GET", "/quotations", listed);
        app.server().onJson("POST", "/quotations",
                            json(R"j({"status": true, "data": {"id": 50}})j"));
        const WriteOutcome again = runTask(holder->addQuotation(sent));
        QCOMPARE(app.server().requestsTo("GET", "/quotations").size(), 1);
        // With no match the quotation is sent once; with one or two nothing is posted. The outcome
        // is good for none and one, and open for two.
        QCOMPARE(app.server().requestsTo("POST", "/quotations").size(), made == 0 ? 1 : 0);
        QCOMPARE(again.ok, made < 2);
        if (made < 2)
            return;
        // Not certain: what was found, for the user to decide; the form's values are not saved.
        QVERIFY(again.unsure);
        // Builds the expected sentence for a given time. The amount is written without decimals,
        // and the time is that of the attempt, not the 10:32 in the listed rows.
        const auto said = [](const QDateTime &at) {
            return QStringLiteral("A quotation for Asha, ₹2500 was saved at %1.")
                .arg(at.toString(QStringLiteral("HH:mm")));
        };
        QVERIFY2(again.message == said(before) || again.message == said(after),
                 qPrintable(again.message));
        // Asked again, it says the same; kept, it is done and the next one goes straight out.
        app.server().clearRequests();
        // The question stays open until it is answered, so repeating the same save must not slip a
        // request through.
        QVERIFY(runTask(holder->addQuotation(sent)).unsure);
        QCOMPARE(app.server().requestsTo("POST", "/quotations").size(), 0);
        // Returns its outcome directly instead of a task. It closes the open question, so the next
        // save with equal values is a new quotation and is posted without reading the list.
        QVERIFY(holder->keepFoundQuotation(sent).ok);
        app.server().clearRequests();
        QVERIFY(runTask(holder->addQuotation(sent)).ok);
        QCOMPARE(app.server().requestsTo("GET", "/quotations").size(), 0);
        QCOMPARE(app.server().requestsTo("POST", "/quotations").size(), 1);
    }

    // Saving another after the question sends it at once, without looking again.
    void anotherQuotationIsSentWithoutLooking() {
        TestApp app;
        auto holder = loadedQuotations(app);
        // One kind of unknown answer is enough here, as the test above goes through them all;
        // at(1) needs the helper to give at least two.
        scriptUnknown(app.server(), "POST", "/quotations", unknownAnswers(Json()).at(1).second);
        const QuotationModel sent = formQuotation();
        QVERIFY(!runTask(holder->addQuotation(sent)).ok);
        answerAsUsual(app.server());
        app.server().clearRequests();
        Json listed = kQuotations;
        // Two equal rows are needed: a single match would be taken as the quotation sent and no
        // question would arise.
        listed["data"].push_back(json(R"j({"id": 40, "customer_id": 12, "vehicle_id": 4,
            "date": "2026-12-10", "charge": 2500})j"));
        listed["data"].push_back(json(R"j({"id": 41, "customer_id": 12, "vehicle_id": 4,
            "date": "2026-12-10", "charge": 2500})j"));
        app.server().onJson("GET", "/quotations", listed);
        app.server().onJson("POST", "/quotations",
                            json(R"j({"status": true, "data": {"id": 50}})j"));
        QVERIFY(runTask(holder->addQuotation(sent)).unsure);
        app.server().clearRequests();
        // Called with the same values that addQuotation has just refused to send, so the
        // difference lies in the method alone.
        QVERIFY(runTask(holder->addAnotherQuotation(sent)).ok);
        QCOMPARE(app.server().requestsTo("GET", "/quotations").size(), 0);
        QCOMPARE(app.server().requestsTo("POST", "/quotations").size(), 1);
    }
};

// The class is declared in a source file, so the code moc generates for its Q_OBJECT has to be
// included after it, as the next line does.
KESTROVE_TEST(QuotationProviderTest)
#include "quotation_provider_test.moc"
