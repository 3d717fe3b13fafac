/*
 * Checks that a refresh asked for by route makes the state holder behind that route load again,
 * and that refreshes of one route do not overlap. The tests drive one static entry point with a
 * page and a route, run the returned task to its end, then compare the requests recorded by the
 * test server with the captured log lines. Holders that load by themselves when made are made
 * first and left to settle, so that the refresh's own request can be told apart. The set of routes
 * in flight belongs to no test object and outlives a test, so a finished refresh has to leave it
 * without its route.
 */
#include "composition/global_refresh_helper.h"
#include "composition/state_holders.h"
#include "main.h"
#include "providers/account_provider.h"
#include "providers/branch_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/dashboard_provider.h"
#include "providers/email_template_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/note_provider.h"
#include "providers/observation_provider.h"
#include "providers/quotation_provider.h"
#include "providers/sales_provider.h"
#include "providers/service_provider.h"
#include "providers/setup_wizard_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "shell_root_fixtures.h"
#include "support/test_registry.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace ShellRootFixtures;

namespace {

// The state holders as the application provides them, with a page inside their scope.
struct Holders {
    // Declared before the scope, which is built from its address: members are destroyed in reverse
    // order, so the scope goes first and never points at a dead root.
    ProviderRoot root;
    std::unique_ptr<ProviderScope> scope;
    // The widget handed to the refresh as its starting point. Being the scope's child is what lets
    // the helper reach the holders; a label outside a scope makes the refresh fail, as the failure
    // test shows.
    QLabel *page;

    // Registering builds no holder: the root still lists none after a refresh of an unknown route.
    // A holder is made at its first read, which is why the tests below choose when that happens.
    Holders()
        : scope(std::make_unique<ProviderScope>(&root)) {
        registerStateHolders(root);
        page = new QLabel(QStringLiteral("Page"));
        scope->setChild(page);
    }
};

// The three lines must match the helper's log text to the letter, since they are compared as whole
// lines. For "/notes" the first one becomes "--- Global Refresh Icon Tapped for Route: /notes
// ---".
const QString tapped = QStringLiteral("--- Global Refresh Icon Tapped for Route: %1 ---");
const QString completed = QStringLiteral("--- Global Refresh Completed for Route: %1 ---");
const QString ignored =
    QStringLiteral("--- Global Refresh ignored for Route: %1 (already in flight) ---");

// A scripted answer that arrives delayMs milliseconds late, which keeps a refresh in flight long
// enough for a test to act in the meantime.
ScriptedResponse delayed(const Json &body, int delayMs) {
    ScriptedResponse response = ScriptedResponse::json(body);
    response.delayMs = delayMs;
    return response;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to supply the
// rows of its namesake. Tests that refresh make their own TestApp, so request counts start afresh
// for each row.
class GlobalRefreshTest : public QObject {
    Q_OBJECT
private slots:
    // The 34 rows of the table below and "/dashboard", which has a test of its own, make up the
    // 35. A route added to the helper changes this number and needs a row too.
    void knowsThirtyFiveRoutes() { QCOMPARE(GlobalRefreshHelper::refreshableRoutes().size(), 35); }

    // Each route reloads through its own holder: a request on the wire for the holders that are
    // built, the operation's own line for the ones still to come.
    void reloadsTheRouteOwner_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("request");   // GET path, or empty
        QTest::addColumn<QString>("operation"); // the holder operation's line, or empty

        QTest::newRow("customers") << "/customer-list"
                                   << "/users/customers"
                                   << "";
        QTest::newRow("employees") << "/employee-list"
                                   << "/users/employees"
                                   << "";
        QTest::newRow("support staff") << "/staff-list"
                                       << "/users/support-staff"
                                       << "";
        QTest::newRow("accountants") << "/accountant-list"
                                     << "/users/accountants"
                                     << "";
        QTest::newRow("branch admins") << "/branch-admin-list"
                                       << "/users/branch-admins"
                                       << "";
        QTest::newRow("branches") << "/branch-list"
                                  << "/branch/list"
                                  << "";
        QTest::newRow("suppliers") << "/supplier-list"
                                   << "/inventory/suppliers"
                                   << "";
        QTest::newRow("products") << "/product-list"
                                  << "/inventory/products"
                                  << "";
        QTest::newRow("purchases") << "/purchase-list"
                                   << "/inventory/purchases"
                                   << "";
        QTest::newRow("stock") << "/stock-list"
                               << "/inventory/stock"
                               << "";
        // Shares its path with "/stock-list": two routes may reload the same list, and the count
        // still starts from zero because each row has its own server.
        QTest::newRow("manage stock") << "/manage-stock"
                                      << "/inventory/stock"
                                      << "";
        QTest::newRow("vehicles") << "/vehicle-list"
                                  << "/vehicles"
                                  << "";
        QTest::newRow("vehicle types") << "/vehicle-type-list"
                                       << "/vehicles/types/list"
                                       << "";
        QTest::newRow("vehicle brands") << "/vehicle-brand-list"
                                        << "/vehicles/brands/list"
                                        << "";
        QTest::newRow("vehicle models") << "/vehicle-model-list"
                                        << "/vehicles/models/list"
                                        << "";
        QTest::newRow("vehicle colours") << "/vehicle-color-list"
                                         << "/vehicles/colors/list"
                                         << "";
        QTest::newRow("services") << "/service-list"
                                  << "/services"
                                  << "";
        QTest::newRow("job cards") << "/jobcard-list"
                                   << "/jobcards"
                                   << "";
        // The same path as "/jobcard-list", so both rows also go through the job-card preparation
        // below.
        QTest::newRow("job card process") << "/jobcard-process"
                                          << "/jobcards"
                                          << "";
        QTest::newRow("gate passes") << "/gatepass-list"
                                     << "/gatepass/list"
                                     << "";
        QTest::newRow("quotations") << "/quotation-list"
                                    << "/quotations"
                                    << "";
        QTest::newRow("invoices") << "/invoice-list"
                                  << "/invoices"
                                  << "";
        QTest::newRow("income") << "/income-list"
                                << "/income"
                                << "";
        QTest::newRow("expenses") << "/expense-list"
                                  << "/expense"
                                  << "";
        QTest::newRow("tax rates") << "/tax-list"
                                   << "/tax-rates"
                                   << "";
        QTest::newRow("payment methods") << "/payment-method-list"
                                         << "/payment-methods"
                                         << "";
        QTest::newRow("payments") << "/payment-list"
                                  << "/invoices/payment"
                                  << "";
        QTest::newRow("compliance") << "/compliance"
                                    << "/rto"
                                    << "";
        QTest::newRow("vehicle sales") << "/sales-list"
                                       << "/vehicle-sales"
                                       << "";
        QTest::newRow("part sales") << "/sales-part"
                                    << "/sales-part"
                                    << "";
        QTest::newRow("custom fields") << "/custom-fields"
                                       << "/custom-fields/list"
                                       << "";
        QTest::newRow("e-mail templates") << "/email-templates"
                                          << "/mail_template/list"
                                          << "";
        QTest::newRow("notes") << "/notes"
                               << "/notes"
                               << "";
        QTest::newRow("observations") << "/observation-library"
                                      << "/observation/list"
                                      << "";
    }
    void reloadsTheRouteOwner() {
        QFETCH(QString, route);
        QFETCH(QString, request);
        QFETCH(QString, operation);
        // Made before the holders and therefore destroyed after them, so the test server is still
        // there while they are torn down.
        TestApp app;
        app.signIn();
        Holders holders;
        if (route == QLatin1String("/branch-list")) {
            // Making the branch holder loads its list; the refresh must load it again.
            holders.root.read<BranchProvider>();
            // Waits until the first request is recorded. The baseline taken below is then 1 and
            // the refresh has to bring it to 2; without the wait, the holder's own load could be
            // mistaken for the refresh.
            QTRY_COMPARE(app.server().requestsTo("GET", request).size(), 1);
        }
        if (route == QLatin1String("/custom-fields") ||
            route == QLatin1String("/email-templates")) {
            // Making these holders loads their lists; the refresh must load again.
            if (route == QLatin1String("/custom-fields"))
                holders.root.read<CustomFieldProvider>();
            else
                holders.root.read<EmailTemplateProvider>();
            QTRY_COMPARE(app.server().requestsTo("GET", request).size(), 1);
        }
        // The prefix takes in the list, type, brand, model and colour routes, which all belong to
        // one holder. "/sales-list" stays out although its request path is "/vehicle-sales",
        // because the test is on the route.
        if (route.startsWith(QLatin1String("/vehicle"))) {
            // Making the vehicle holder loads its list, metadata and catalogues (three ends); the
            // refresh must load again.
            QSignalSpy loaded(&holders.root.read<VehicleProvider>(), &ChangeNotifier::changed);
            // The spy is attached once the holder exists, so it counts the ends of loads that
            // finish later in the event loop. All three must be in before the refresh, or a late
            // one would run into it.
            QTRY_COMPARE(loaded.size(), 3);
            // Exactly one, although the holder has also asked for paths that begin alike:
            // "/vehicles" must not count "/vehicles/types/list". This makes the baseline 1 for
            // each of the five vehicle routes.
            QCOMPARE(app.server().requestsTo("GET", request).size(), 1);
        }
        // Reads just the holder that owns the route, so the other one is not made and sends
        // nothing.
        if (route == QLatin1String("/invoice-list") || route == QLatin1String("/quotation-list")) {
            // Making these holders loads their list and metadata (two ends).
            ChangeNotifier *holder =
                route == QLatin1String("/invoice-list")
                    ? static_cast<ChangeNotifier *>(&holders.root.read<InvoiceProvider>())
                    : &holders.root.read<QuotationProvider>();
            QSignalSpy loaded(holder, &ChangeNotifier::changed);
            QTRY_COMPARE(loaded.size(), 2);
            QCOMPARE(app.server().requestsTo("GET", request).size(), 1);
        }
        if (route == QLatin1String("/service-list")) {
            // Making the service holder loads its list and metadata (two ends).
            QSignalSpy loaded(&holders.root.read<ServiceProvider>(), &ChangeNotifier::changed);
            // Waiting for both ends, not just for the list request, keeps the metadata answer from
            // arriving in the middle of the refresh.
            QTRY_COMPARE(loaded.size(), 2);
        }
        if (route.startsWith(QLatin1String("/jobcard")) ||
            route.startsWith(QLatin1String("/gatepass"))) {
            // Making the job-card holder loads its two lists and the metadata (three ends).
            QSignalSpy loaded(&holders.root.read<JobCardProvider>(), &ChangeNotifier::changed);
            QTRY_COMPARE(loaded.size(), 3);
        }
        // Taken after the preparation, so it holds whatever the holder asked for when made. Routes
        // without a preparation step start from 0.
        const int before =
            request.isEmpty() ? 0 : int(app.server().requestsTo("GET", request).size());
        // Starts here and not earlier because the first captured line has to be the tap; lines
        // logged while a holder was being made would come before it.
        LogCapture log;

        runTask(GlobalRefreshHelper::refreshData(holders.page, route));

        // Compared for equality, so a refresh that sends its request twice fails as surely as one
        // that sends none. With a baseline of 1, the answer must be 2.
        if (!request.isEmpty())
            QCOMPARE(app.server().requestsTo("GET", request).size(), before + 1);
        if (!operation.isEmpty()) {
            QVERIFY2(log.hasStartingWith(operation), qPrintable(operation));
            // One operation of one holder, nothing else.
            int operations = 0;
            for (const QString &line : LogCapture::lines())
                operations += line.contains(QStringLiteral("not built yet")) ? 1 : 0;
            QCOMPARE(operations, 1);
        }
        // The tap and completion lines enclose whatever the holder logs in between, so nothing may
        // be logged after the completion line.
        QCOMPARE(LogCapture::lines().first(), tapped.arg(route));
        QCOMPARE(LogCapture::lines().last(), completed.arg(route));
        // A name left here would make the next refresh of the same route be ignored, even in a
        // later test.
        QVERIFY(GlobalRefreshHelper::inFlight().isEmpty());
    }

    // The holder that reloads tells its listeners.
    void theReloadingHolderNotifies() {
        TestApp app;
        Holders holders;
        auto &vehicles = holders.root.read<VehicleProvider>();
        // A second holder, made but not concerned by the route, to show that the refresh leaves it
        // alone.
        auto &inventory = holders.root.read<InventoryProvider>();
        QSignalSpy vehicleChanges(&vehicles, &ChangeNotifier::changed);
        // The loads the vehicle holder starts when made end first (three notifications).
        QTRY_COMPARE(vehicleChanges.count(), 3);
        // Drops the three notifications of the first loads, so that the count below starts from
        // zero.
        vehicleChanges.clear();
        QSignalSpy inventoryChanges(&inventory, &ChangeNotifier::changed);
        runTask(GlobalRefreshHelper::refreshData(holders.page, QStringLiteral("/vehicle-list")));
        // Loading shown, then the answer.
        QCOMPARE(vehicleChanges.count(), 2);
        QCOMPARE(inventoryChanges.count(), 0);
    }

    // "/dashboard" reloads the figures and the set-up status, both forced.
    void dashboardReloadsFiguresAndSetUpStatus() {
        TestApp app;
        app.signIn();
        // Scripted before the holders exist, so the first status load already gets this answer: a
        // valid status with no steps.
        app.server().onJson("GET", QStringLiteral("/setup-wizard"),
                            json(R"({"status":true,"data":{"steps":[]}})"));
        Holders holders;
        // A status already held is loaded again.
        runTask(holders.root.read<SetupWizardProvider>().fetchStatus());
        // Confirms that a status is held before the refresh. Only then does a second request show
        // that the refresh is forced, since a holder content with what it has would send none.
        QCOMPARE(app.server().requestsTo("GET", QStringLiteral("/setup-wizard")).size(), 1);
        LogCapture log;

        runTask(GlobalRefreshHelper::refreshData(holders.page, QStringLiteral("/dashboard")));

        QCOMPARE(app.server().requestsTo("GET", QStringLiteral("/setup-wizard")).size(), 2);
        QVERIFY(log.has(QStringLiteral("*** FETCHING DASHBOARD API (forceRefresh: true) ***")));
        // The dashboard holder has not been read in this test before the refresh, so this single
        // request comes out of the refresh itself.
        QCOMPARE(app.server().requestsTo("GET", QStringLiteral("/dashboard/admin")).size(), 1);
        QCOMPARE(LogCapture::lines().last(), completed.arg(QStringLiteral("/dashboard")));
    }

    // Among the routes are near misses such as "/customer-add" beside "/customer-list", so a
    // helper that matched by prefix would fail here. The empty route gets the row name "empty" to
    // be readable in the results.
    void routesWithoutARowReloadNothing_data() {
        QTest::addColumn<QString>("route");
        for (const char *route : {"/accounts", "/reports", "/profile", "/settings",
                                  "/invoice-templates", "/customer-add", ""})
            QTest::newRow(*route ? route : "empty") << QString::fromLatin1(route);
    }
    void routesWithoutARowReloadNothing() {
        QFETCH(QString, route);
        TestApp app;
        app.signIn();
        Holders holders;
        LogCapture log;
        runTask(GlobalRefreshHelper::refreshData(holders.page, route));
        // The whole log is compared, so one extra line fails the test. An unknown route is still
        // reported as tapped and completed; for the empty route the middle line ends right after
        // the colon and its space.
        QCOMPARE(LogCapture::lines(),
                 (QStringList{tapped.arg(route),
                              QStringLiteral("No refresh handler defined for route: ") + route,
                              completed.arg(route)}));
        // No holder may be made in passing, since making some of them starts loads of their own.
        QVERIFY(holders.root.holders().isEmpty());
        QCOMPARE(app.server().requests().size(), 0);
    }

    void secondTapWhileRunningIsIgnored() {
        TestApp app;
        app.signIn();
        const QString path = QStringLiteral("/users/customers");
        // The 300 ms must outlast the ignored tap and the whole "/notes" refresh below, because
        // the first refresh is expected to be still in flight after both.
        app.server().on("GET", path, delayed(json(R"({"status":true,"data":[]})"), 300));
        Holders holders;
        const QString route = QStringLiteral("/customer-list");
        LogCapture log;

        // The call itself already starts the work: the route is in flight before anything has run
        // the task. The task is kept so that it can be finished later.
        auto first = GlobalRefreshHelper::refreshData(holders.page, route);
        QVERIFY(GlobalRefreshHelper::inFlight().contains(route));
        runTask(GlobalRefreshHelper::refreshData(holders.page, route)); // returns at once
        QVERIFY(log.has(ignored.arg(route)));
        // The ignored call must not remove the name, which belongs to the first refresh; otherwise
        // a third tap would start a second load beside the running one.
        QVERIFY(GlobalRefreshHelper::inFlight().contains(route));
        // Another route runs side by side.
        runTask(GlobalRefreshHelper::refreshData(holders.page, QStringLiteral("/notes")));
        // The guard works by route: the end of "/notes" takes out its own name and leaves this
        // one.
        QVERIFY(GlobalRefreshHelper::inFlight().contains(route));

        runTask(std::move(first));
        // One request for two taps: the ignored one has sent nothing.
        QCOMPARE(app.server().requestsTo("GET", path).size(), 1);
        QVERIFY(!GlobalRefreshHelper::inFlight().contains(route));

        // Once it has ended, the next tap reloads again.
        runTask(GlobalRefreshHelper::refreshData(holders.page, route));
        QCOMPARE(app.server().requestsTo("GET", path).size(), 2);
        // Three calls were made for this route but two are logged as taps, because the ignored one
        // writes its own line in place of the tap line.
        QCOMPARE(log.count(tapped.arg(route)), 2);
    }

    // A failure is logged and swallowed, and leaves no name behind.
    void failureIsLoggedAndLeavesNoNameBehind() {
        TestApp app;
        // Has no scope above it, so the customer holder cannot be found and the refresh fails
        // before it can load.
        QLabel outside(QStringLiteral("No holders here"));
        const QString route = QStringLiteral("/customer-list");
        LogCapture log;
        runTask(GlobalRefreshHelper::refreshData(&outside, route));
        // Just the start is compared, as the text after the colon depends on the error.
        QVERIFY(log.hasStartingWith(
            QStringLiteral("Error during global refresh for /customer-list: ")));
        // The completion line comes after a failure too, so it tells that the refresh has ended,
        // not that it succeeded.
        QCOMPARE(LogCapture::lines().last(), completed.arg(route));
        QVERIFY(GlobalRefreshHelper::inFlight().isEmpty());

        // Repeats the failing refresh: two tap lines and no ignored line show that the first
        // failure did not block the route.
        runTask(GlobalRefreshHelper::refreshData(&outside, route));
        QCOMPARE(log.count(tapped.arg(route)), 2);
        QCOMPARE(log.count(ignored.arg(route)), 0);
    }
};

// The class is defined in a .cpp file with Q_OBJECT, so the generated moc file has to be included
// after it; Qt Test finds the slots through that meta-object.
KESTROVE_TEST(GlobalRefreshTest)
#include "global_refresh_test.moc"
