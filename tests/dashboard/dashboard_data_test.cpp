/*
 * Tests how dashboard answers are turned into data and how the provider loads them. The first two
 * tests feed JSON text straight to `DashboardData::fromJson`, with no server involved. The rest
 * start a `TestApp`, most of them script what its server returns for "/dashboard/admin", and then
 * drive a `DashboardProvider`. They check the data it holds, its loading flag, the requests sent
 * and the lines logged. Loads that overlap are started through `fetchAndMark`, which lets a test
 * see when each one ends, while `runTask` is used where one load is simply run to its end.
 */
#include "models/dashboard_model.h"
#include "providers/dashboard_provider.h"
#include "records/api/api_client.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Loads and marks `ended` once the load is over. A function, not a lambda called on the spot: the
// lambda and its captures would be gone before the load ends.
QCoro::Task<> fetchAndMark(DashboardProvider *holder, bool *ended) {
    // The coroutine keeps only the two pointers, so the holder and the flag must outlive the load.
    // The tests therefore wait for their flags before their locals go out of scope.
    co_await holder->fetchDashboard();
    *ended = true;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in `_data` supplies the rows for the slot of
// the same name, which runs once per row.
class DashboardDataTest : public QObject {
    Q_OBJECT

private slots:
    void readsCountsLeniently_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<qint64>>("counts"); // the seven, then total, free, paid
        // A real number is cut to its whole part, so 30.7 gives 30, and the keys left out give 0.
        QTest::newRow("text and real counts under data")
            << R"({"data": {"summary_cards": {"employees": "12", "customers": 30.7}}})"
            << QList<qint64>{12, 30, 0, 0, 0, 0, 0, 0, 0, 0};
        // Spaces around a number in text are ignored: " 7 " gives 7.
        QTest::newRow("cards at the top level")
            << R"({"summary_cards": {"suppliers": 5, "products": " 7 "}})"
            << QList<qint64>{0, 0, 5, 7, 0, 0, 0, 0, 0, 0};
        // `data` is not an object here, so the cards are looked up at the top level and employees
        // comes out as 3.
        QTest::newRow("data a list: the whole answer, which has none")
            << R"({"data": [1, 2], "summary_cards": {"employees": 3}})"
            << QList<qint64>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // A null first key counts as absent: `services` is null, so `total_services` supplies the
        // 9. That key sits in the cards, so the chart's own total stays 0. Negative counts are
        // kept as they are.
        QTest::newRow("second keys")
            << R"({"data": {"summary_cards": {"total_sales": 4, "services": null,
                   "total_services": 9, "total_vehicles": -2}}})"
            << QList<qint64>{0, 0, 0, 0, 4, 9, -2, 0, 0, 0};
        // Text must be a whole number, so "12.5" gives 0, although the real number 3.9 gives 3.
        QTest::newRow("unreadable counts give 0")
            << R"({"data": {"summary_cards": {"employees": "12.5", "customers": "abc",
                   "suppliers": true}, "services_chart": {"total_services": "9",
                   "free_services": 3.9, "paid_services": [1]}}})"
            << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 9, 3, 0};
        QTest::newRow("sections that are not objects")
            << R"({"data": {"summary_cards": [1], "services_chart": "x"}})"
            << QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void readsCountsLeniently() {
        QFETCH(QString, answer);
        QFETCH(QList<qint64>, counts);
        // The temporary byte array lives until the end of this statement, so the pointer into it
        // stays valid during the parse.
        const DashboardData data = DashboardData::fromJson(json(answer.toUtf8().constData()));
        const DashboardSummaryCards &c = data.summaryCards;
        const DashboardServicesChart &chart = data.servicesChart;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The order must match that of the `counts` column.
        QCOMPARE((QList<qint64>{c.employees, c.customers, c.suppliers, c.products, c.vehicleSell,
                                c.services, c.totalVehicles, chart.totalServices,
                                chart.freeServices, chart.paidServices}),
                 counts);
    }

    void readsListsAndSkipsOtherEntries() {
        const DashboardData data = DashboardData::fromJson(json(R"({"data": {
            "upcoming_services": [{"id": "7", "job_no": "JC-7", "service_date": "2026-03-08"},
                                  "a text", {"id": 7.0, "customer_name": null}],
            "paid_services": {"id": 1},
            "recent_customers": [{"name": "Asha", "mobile_no": "98765"}, {"name": "Ravi"}],
            "holidays": [{"title": "Diwali", "date": "2026-11-08", "description": "Closed"}, 4],
            "business_hours": [{"day": "Monday", "from": "09:00", "to": "18:00", "id": 1}]}})"));
        // Three entries, of which the bare text is dropped without ending the list.
        QCOMPARE(data.upcomingServices.size(), 2);
        QCOMPARE(data.upcomingServices.at(0).id, 7);
        QCOMPARE(data.upcomingServices.at(0).jobNo, QStringLiteral("JC-7"));
        // A real-number id is no id; absent texts take their defaults.
        QCOMPARE(data.upcomingServices.at(1).id, 0);
        // With no job number the text is built from the id, here 0.
        QCOMPARE(data.upcomingServices.at(1).jobText(), QStringLiteral("Job #0"));
        // A null name is treated like a missing one.
        QCOMPARE(data.upcomingServices.at(1).customerName, QStringLiteral("Customer"));
        QCOMPARE(data.upcomingServices.at(1).vehicleName, QStringLiteral("Vehicle"));
        QCOMPARE(data.upcomingServices.at(1).assignedTo, QStringLiteral("Staff"));
        // An object where a list is expected gives an empty list, not a list of one.
        QVERIFY(data.paidServices.isEmpty());
        QCOMPARE(data.recentCustomers.size(), 2);
        QCOMPARE(data.recentCustomers.at(0).mobileNo,
                 std::optional<QString>(QStringLiteral("98765")));
        // Optional fields stay empty when absent, unlike the texts above that take a default.
        QCOMPARE(data.recentCustomers.at(1).joinDate, std::nullopt);
        QCOMPARE(data.holidays.size(), 1);
        QCOMPARE(data.holidays.at(0).description, std::optional<QString>(QStringLiteral("Closed")));
        QCOMPARE(data.businessHours.at(0).from, QStringLiteral("09:00"));

        // The first key present wins: an empty list of recently joined customers is the list.
        const DashboardData first = DashboardData::fromJson(
            json(R"({"recently_joined_customers": [], "recent_customers": [{"name": "Ravi"}]})"));
        QVERIFY(first.recentCustomers.isEmpty());
    }

    // The first load asks; an unforced one with data held only logs; a forced one asks again.
    void loadsOnceUnlessForced() {
        TestApp app;
        app.server().onJson("GET", "/dashboard/admin", json(R"({"status": true,
            "data": {"summary_cards": {"employees": 2}}})"));
        DashboardProvider holder;
        QVERIFY(!holder.hasData());
        QCOMPARE(holder.summaryCards().employees, 0);
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        LogCapture log;
        runTask(holder.fetchDashboard());
        QCOMPARE(holder.summaryCards().employees, 2);
        QCOMPARE(changes.size(), 2); // loading, then loaded
        runTask(holder.fetchDashboard());
        QCOMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 1);
        // The line is logged before the check for held data, so two calls leave two lines but only
        // one request.
        QCOMPARE(log.count(QStringLiteral("*** FETCHING DASHBOARD API (forceRefresh: false) ***")),
                 2);
        // The call that found data held announced nothing.
        QCOMPARE(changes.size(), 2);
        runTask(holder.fetchDashboard(true));
        QCOMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 2);
        QVERIFY(log.has(QStringLiteral("*** FETCHING DASHBOARD API (forceRefresh: true) ***")));
        QVERIFY(!holder.isLoading());
    }

    // An unforced call during a load joins it: one request, both end with the answer.
    void unforcedCallJoinsTheRunningLoad() {
        TestApp app;
        ScriptedResponse slow =
            ScriptedResponse::json(json(R"({"data": {"summary_cards": {"customers": 5}}})"));
        // The delay keeps the first load running while the second call is made.
        slow.delayMs = 150;
        app.server().on("GET", "/dashboard/admin", slow);
        DashboardProvider holder;
        bool firstEnded = false;
        bool joinedEnded = false;
        auto first = fetchAndMark(&holder, &firstEnded);
        // The task runs up to its first wait as soon as it is called, so the flag is already on
        // here.
        QVERIFY(holder.isLoading());
        auto joined = fetchAndMark(&holder, &joinedEnded);
        // A joining call must not return early, or its caller would go on without data.
        QVERIFY(!joinedEnded);
        QTRY_VERIFY(firstEnded && joinedEnded);
        QCOMPARE(holder.summaryCards().customers, 5);
        QCOMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 1);
    }

    // A forced call during a load sends another; only the latest answer stays, and the flag stays
    // on until it has arrived.
    void latestForcedLoadWins() {
        TestApp app;
        ScriptedResponse older =
            ScriptedResponse::json(json(R"({"data": {"summary_cards": {"products": 1}}})"));
        // The older answer is made the slower one, 300 ms against 50, so that it arrives after the
        // newer.
        older.delayMs = 300;
        ScriptedResponse newer =
            ScriptedResponse::json(json(R"({"data": {"summary_cards": {"products": 2}}})"));
        newer.delayMs = 50;
        app.server().on("GET", "/dashboard/admin", older);
        app.server().on("GET", "/dashboard/admin", newer);
        DashboardProvider holder;
        bool olderEnded = false;
        auto first = fetchAndMark(&holder, &olderEnded);
        // Waiting until the server has the first request fixes which request gets which scripted
        // answer.
        QTRY_COMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 1);
        runTask(holder.fetchDashboard(true));
        QCOMPARE(holder.summaryCards().products, 2);
        // The flag follows the latest load only: it is off although the older one is still under
        // way.
        QVERIFY(!holder.isLoading());
        QTRY_VERIFY(olderEnded);
        // The late answer carries products 1; a 1 here would mean it had overwritten the newer
        // data.
        QCOMPARE(holder.summaryCards().products, 2);
        QVERIFY(!holder.isLoading());
    }

    void failureKeepsTheDataAndLogs_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("server refusal") << 500 << R"({"status": false, "message": "Boom"})"
                                        << "Dashboard API Error: Boom";
        // A 200 status is not enough: a body that cannot be parsed counts as a failure too.
        QTest::newRow("unreadable answer")
            << 200 << "{not json"
            << QStringLiteral("Dashboard API Error: ") + ApiClient::invalidResponseMessage;
    }
    void failureKeepsTheDataAndLogs() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, line);
        TestApp app;
        app.server().onJson("GET", "/dashboard/admin",
                            json(R"({"data": {"summary_cards": {"employees": 4}}})"));
        DashboardProvider holder;
        runTask(holder.fetchDashboard());
        // Removes the good answer so that the next request meets the failing one.
        app.server().clearScript();
        ScriptedResponse failing;
        failing.status = status;
        failing.body = body.toUtf8();
        app.server().on("GET", "/dashboard/admin", failing);
        LogCapture log;
        // Forced, because an unforced call would stop at the data already held and never reach the
        // failure.
        runTask(holder.fetchDashboard(true));
        QCOMPARE(holder.summaryCards().employees, 4);
        QVERIFY(!holder.isLoading());
        QVERIFY2(log.has(line), qPrintable(LogCapture::lines().join(QLatin1Char('\n'))));
    }

    void noNetworkIsLoggedWithItsMessage() {
        TestApp app;
        // Port 1 on the local machine normally has no listener, so the connection is refused
        // without using an outside network.
        ApiClient::instance().setApiBase(QStringLiteral("http://127.0.0.1:1/api/v1"));
        DashboardProvider holder;
        LogCapture log;
        runTask(holder.fetchDashboard());
        QVERIFY(!holder.hasData());
        QVERIFY2(log.has(QStringLiteral("Dashboard API Error: ") + ApiClient::noNetworkMessage),
                 qPrintable(LogCapture::lines().join(QLatin1Char('\n'))));
    }
};

// The generated moc code is included below because a `Q_OBJECT` class defined in a source file
// must be complete before that code is compiled.
KESTROVE_TEST(DashboardDataTest)
#include "dashboard_data_test.moc"
