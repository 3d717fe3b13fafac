// The job-card calls on the wire (queue, metadata, detail, invoice prefill and creation, process
// step, gate passes) and the job-card holder: its start-up loads, list forms, silent loads, failed
// loads, and the gate-pass delete with its outcome and roll-back position.

#include "core/utils/json_reader.h"
#include "providers/jobcard_provider.h"
#include "records/api/api_client.h"
#include "services/api/jobcard_service.h"
#include "support/log_capture.h"
#include "support/record_ids.h"
#include "support/request_parts.h"
#include "support/started_holder.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <stdexcept>

namespace {

// Ids are numbers here, while the tests compare them as text, because the records turn an id into
// a string when they are read.
const Json kJobCards = Json::parse(R"({"data": [{"id": 1, "job_no": "J1"},
                                                {"id": 2, "job_no": "J2"}]})");
// The second pass has id 8 but carries the number "7", which is the id of the first pass. A delete
// that matched on the number would therefore take the wrong row.
const Json kGatePasses = Json::parse(R"({"data": [{"id": 7, "gatepass_no": "GP-1"},
    {"id": 8, "gatepass_no": "7"}, {"id": 9, "gatepass_no": "GP-3"}]})");

// Scripts the three start-up answers before the holder exists, since its loads begin without being
// asked; the 3 is that number of requests. Tests that use this helper count requests from zero
// afterwards, so the start-up calls don't show up in their totals.
std::unique_ptr<JobCardProvider> loadedJobCards(TestApp &app) {
    app.signIn();
    app.server().onJson("GET", "/jobcards", kJobCards);
    app.server().onJson("GET", "/gatepass/list", kGatePasses);
    app.server().onJson("GET", "/jobcards/metadata", json(R"({"data": {}})"));
    return startedHolder<JobCardProvider>(app, 3);
}

// Reaches the service directly, so a test can see return values and exceptions that the holder
// would turn into state or log lines.
JobCardService &service() {
    return JobCardService::instance();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`. Each test builds its own TestApp, so scripted answers and recorded requests don't
// pass from one to the next.
class JobCardProviderTest : public QObject {
    Q_OBJECT
private slots:
    void freshHolderStartsItsLoads() {
        TestApp app;
        app.signIn();
        JobCardProvider holder;
        // Construction alone starts nothing visible: both flags are still down here. The requests
        // go out once the event loop turns, which is why the next check polls for three of them
        // instead of reading the count once.
        QVERIFY(!holder.isLoading() && !holder.isLoadingGatePasses());
        QTRY_COMPARE(app.server().requests().size(), 3);
        QCOMPARE(app.server().requestsTo("GET", "/jobcards").constFirst().rawQuery,
                 QStringLiteral("per_page=50"));
        QCOMPARE(app.server().requestsTo("GET", "/gatepass/list").constFirst().rawQuery, QString());
        QCOMPARE(app.server().requestsTo("GET", "/jobcards/metadata").size(), 1);
    }

    void loadsFillBothLists() {
        TestApp app;
        auto holder = loadedJobCards(app);
        QCOMPARE(idsOf(holder->jobCards()), (QStringList{"1", "2"}));
        QCOMPARE(idsOf(holder->gatePasses()), (QStringList{"7", "8", "9"}));
    }

    // Both lists accept rows under `data` or under `data.data`. An answer without a list is an
    // empty list, not an error, and since the holder starts out filled, the empty rows prove that
    // the old entries were replaced.
    void listForms_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("data list") << json(R"({"data": [{"id": 5}]})") << QStringList{"5"};
        QTest::newRow("data.data list")
            << json(R"({"data": {"data": [{"id": 5}]}})") << QStringList{"5"};
        QTest::newRow("data object without a list")
            << json(R"({"data": {"x": 1}})") << QStringList{};
        QTest::newRow("no data") << json(R"({"status": true})") << QStringList{};
    }
    void listForms() {
        QFETCH(Json, answer);
        QFETCH(QStringList, ids);
        TestApp app;
        auto holder = loadedJobCards(app);
        app.server().onJson("GET", "/jobcards", answer);
        app.server().onJson("GET", "/gatepass/list", answer);
        runTask(holder->fetchJobCards());
        runTask(holder->fetchGatePasses());
        QCOMPARE(idsOf(holder->jobCards()), ids);
        QCOMPARE(idsOf(holder->gatePasses()), ids);
    }

    // One element that isn't an object rejects the whole answer: `[{"id": 5}, 3]` doesn't yield
    // card 5, and the earlier rows stay. The holder catches the error and logs it, so the task
    // ends normally and the flags must be down again.
    void strayElementKeepsTheLists() {
        TestApp app;
        auto holder = loadedJobCards(app);
        LogCapture log;
        app.server().onJson("GET", "/jobcards", json(R"({"data": [{"id": 5}, 3]})"));
        app.server().onJson("GET", "/gatepass/list", json(R"({"data": ["GP"]})"));
        runTask(holder->fetchJobCards());
        runTask(holder->fetchGatePasses());
        QCOMPARE(idsOf(holder->jobCards()), (QStringList{"1", "2"}));
        QCOMPARE(idsOf(holder->gatePasses()), (QStringList{"7", "8", "9"}));
        QVERIFY(log.hasStartingWith("JobCardProvider.fetchJobCards error: "));
        QVERIFY(log.hasStartingWith("JobCardProvider.fetchGatePasses error: "));
        QVERIFY(!holder->isLoading() && !holder->isLoadingGatePasses());
    }

    void loadingFlags() {
        TestApp app;
        auto holder = loadedJobCards(app);
        app.server().onJson("GET", "/gatepass/list", kGatePasses);
        QList<bool> seen;
        // Records the flag at the moment of each signal, which shows what a listening page would
        // read, not just the final state.
        connect(holder.get(), &ChangeNotifier::changed, this,
                [&] { seen.append(holder->isLoadingGatePasses()); });
        runTask(holder->fetchGatePasses(true));
        // A silent load signals once, when it is finished, with the flag down. A normal load
        // signals twice, first with the flag up and then with it down.
        QCOMPARE(seen, QList<bool>{false});
        seen.clear();
        runTask(holder->fetchGatePasses());
        QCOMPARE(seen, (QList<bool>{true, false}));
    }

    // Success needs a real boolean true under `success` or `status`. The text "true", a reply with
    // just a message and an error status each count as a failed delete.
    void deleteGatePassOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("done");
        QTest::newRow("success true") << 200 << QByteArray(R"({"success": true})") << true;
        QTest::newRow("status true") << 200 << QByteArray(R"({"status": true})") << true;
        QTest::newRow("status as text") << 200 << QByteArray(R"({"status": "true"})") << false;
        QTest::newRow("message only") << 200 << QByteArray(R"({"message": "kept"})") << false;
        QTest::newRow("status false") << 200 << QByteArray(R"({"status": false})") << false;
        QTest::newRow("error reply") << 500 << QByteArray(R"({"message": "down"})") << false;
    }
    void deleteGatePassOutcome() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, done);
        TestApp app;
        auto holder = loadedJobCards(app);
        const ScriptedResponse response = scriptedAnswer(status, body);
        app.server().on("DELETE", "/gatepass/delete/7", response);
        // The spy must exist before the delete is called, because the first signal is sent during
        // that call.
        QSignalSpy changed(holder.get(), &ChangeNotifier::changed);
        // The call runs up to its wait for the server, so the row has already left the list before
        // the task is awaited. The next check relies on this.
        auto removal = holder->deleteGatePass("7");
        // Only the pass whose id is 7 leaves, not the one numbered 7.
        QCOMPARE(idsOf(holder->gatePasses()), (QStringList{"8", "9"}));
        const WriteOutcome outcome = runTask(std::move(removal));
        QCOMPARE(outcome.ok, done);
        // A failed delete puts the pass back at its old place: 7 returns ahead of 8 and 9 and
        // isn't appended at the end.
        QCOMPARE(idsOf(holder->gatePasses()),
                 done ? (QStringList{"8", "9"}) : (QStringList{"7", "8", "9"}));
        // One signal belongs to the early removal; the second comes when a failure restores the
        // row.
        QCOMPARE(changed.size(), done ? 1 : 2);
        QCOMPARE(app.server().requestsTo("DELETE", "/gatepass/delete/7").size(), 1);
        // Deleted, the pass gave its job card back its state before the pass: the queue is read
        // again.
        QVERIFY(app.allAnswered());
        QCOMPARE(app.server().requestsTo("GET", "/jobcards").size(), done ? 1 : 0);
    }

    // An empty id is refused in three ways: the delete reports an outcome that isn't ok, detail
    // and prefill return nothing, and the process step throws. The request count of zero shows
    // that each refusal comes before the network.
    void emptyIdIsNeverSent() {
        TestApp app;
        auto holder = loadedJobCards(app);
        QVERIFY(!runTask(holder->deleteGatePass("")).ok);
        QVERIFY(!runTask(service().getJobCardDetail("")));
        QVERIFY(!runTask(service().getInvoicePrefill("")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 runTask(service().processJobCard("", Json::object())));
        QCOMPARE(app.server().requests().size(), 0);
    }

    void stepsOnTheWire() {
        TestApp app;
        app.signIn();
        app.server().onJson("POST", "/jobcards/5/process", json(R"({"success": true})"));
        const Json process = json(R"({"kms": "100", "out_date": "2026-01-01 10:00:00",
                                      "assign_to": "3", "chasisno": "C", "engineno": "E"})");
        QVERIFY(runTask(service().processJobCard("5", process)));
        QCOMPARE(app.server().lastRequest().method, QByteArray("POST"));
        COMPARE_JSON(app.server().lastRequest().json(), process);
        // The same path is scripted again with another reply, so the earlier answer is dropped
        // first.
        app.server().clearScript();
        // As with the delete, "true" as text isn't success for the process step.
        app.server().onJson("POST", "/jobcards/5/process", json(R"({"status": "true"})"));
        QVERIFY(!runTask(service().processJobCard("5", process)));

        app.server().onJson("GET", "/jobcards/5/create-invoice",
                            json(R"({"data": {"suggested_invoice_number": "INV-9"}})"));
        COMPARE_JSON(*runTask(service().getInvoicePrefill("5")),
                     json(R"({"suggested_invoice_number": "INV-9"})"));
        // A null `data` means there is no prefill and gives an empty result. A list in its place
        // is an error, as failuresReachTheCaller checks.
        app.server().onJson("GET", "/jobcards/6/create-invoice", json(R"({"data": null})"));
        QVERIFY(!runTask(service().getInvoicePrefill("6")));

        app.server().onJson("POST", "/jobcards/5/create-invoice", json(R"({"data": {"id": 11}})"));
        const Json invoice = json(R"({"customer_id": 1, "branch_id": 2, "grand_total": 600})");
        COMPARE_JSON(*runTask(service().createInvoice("5", invoice)), json(R"({"id": 11})"));
        COMPARE_JSON(app.server().lastRequest().json(), invoice);

        app.server().onJson("POST", "/gatepass/store", json(R"({"data": {"id": 4}})"));
        const Json pass = json(R"({"jobcard_id": "5", "out_date": "today"})");
        // The reply holds nothing but the id 4, so the number is built from it as "GP-4".
        QCOMPARE(runTask(service().createGatePass(pass))->gatePassNo, QStringLiteral("GP-4"));
        COMPARE_JSON(app.server().lastRequest().json(), pass);

        // The id contains a question mark, which has to be escaped in the URL. Unescaped, the
        // server would see the path `/jobcards/a` with the query `b`; the checks below want the
        // whole id in the path and no query.
        app.server().onJson("GET", "/jobcards/a?b", json(R"({"data": {"id": 1, "charge": 5}})"));
        QCOMPARE(runTask(service().getJobCardDetail("a?b"))->grandTotal(), 5.0);
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/jobcards/a?b"));
        QCOMPARE(app.server().lastRequest().rawQuery, QString());

        app.server().onJson("GET", "/jobcards/metadata",
                            json(R"({"data": {"next_gatepass_no": "GP-10"}})"));
        QCOMPARE(runTask(service().getMetadata())->nextGatePassNo, std::optional<QString>("GP-10"));
    }

    // The service passes errors on, unlike the holder's loads: a body of the wrong shape throws a
    // runtime_error and an HTTP error status throws an ApiException.
    void failuresReachTheCaller() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/jobcards/5/create-invoice", json(R"({"data": [1]})"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service().getInvoicePrefill("5")));
        app.server().onJson("GET", "/jobcards/5", json(R"({"message": "gone"})"), 404);
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(service().getJobCardDetail("5")));
    }

    void lateAnswersAreDropped() {
        TestApp app;
        auto holder = loadedJobCards(app);
        ScriptedResponse slow = ScriptedResponse::json(kJobCards);
        slow.delayMs = 100;
        app.server().on("GET", "/jobcards", slow);
        // A refusal is scripted because it leads to the roll-back, the branch that would write to
        // the holder's list after the holder is gone.
        ScriptedResponse slowDelete = ScriptedResponse::json(json(R"({"message": "no"})"));
        slowDelete.delayMs = 100;
        app.server().on("DELETE", "/gatepass/delete/8", slowDelete);
        auto load = holder->fetchJobCards();
        auto removal = holder->deleteGatePass("8");
        // Destroys the holder while both replies are still 100 ms away. The tasks own what they
        // need to finish: the load ends quietly and the delete reports failure, with neither
        // touching the destroyed holder.
        holder.reset();
        runTask(std::move(load));
        QVERIFY(!runTask(std::move(removal)).ok);
    }
};

KESTROVE_TEST(JobCardProviderTest)
#include "jobcard_provider_test.moc"
