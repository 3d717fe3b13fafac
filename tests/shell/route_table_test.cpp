/*
 * Checks which page the inner and outer route tables give for a name and an argument. The first
 * tests read the inner table as plain data, and the later ones push names into a started
 * application and look at the page that comes up. makeArgument() turns a word from a row into the
 * value to push, and opensWithRecord() reads the result back from the page, so the rows themselves
 * stay plain text. Tests that work inside the shell store a session and set the profile answer
 * before the window starts, while the outer table's test signs in by itself to try different
 * tokens.
 */
#include "composition/app_routes.h"
#include "composition/app_shell.h"
#include "composition/global_refresh_helper.h"
#include "models/branch_model.h"
#include "models/extra_system_models.h"
#include "models/user_model.h"
#include "screens/accounts/finance_form_screen.h"
#include "screens/accounts/tax_rate_screens.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/admin/custom_field_form.h"
#include "screens/auth/forgot_password_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/compliance/mot_detail_screen.h"
#include "screens/compliance/rto_form_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/services/service_form_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/users/person_form_screen.h"
#include "screens/users/user_detail_screen.h"
#include "shell_root_fixtures.h"
#include "support/test_registry.h"
#include "ui/navigator.h"
#include "widgets/root_layout.h"
#include "widgets/setup_wizard_widget.h"

#include <QLabel>
#include <QTest>
#include <QVariantMap>
#include <any>
#include <optional>

using namespace ShellRootFixtures;

namespace {

// The arguments a test can push, by name.
std::any makeArgument(const QString &kind) {
    // The rows tell records apart by their type and not by their contents, so models built from an
    // empty object will do.
    const Json empty = Json::object();
    // An std::any without a value, which is how a push without an argument looks. It differs from
    // an any that holds an empty record.
    if (kind == QLatin1String("none"))
        return {};
    if (kind == QLatin1String("customer"))
        return CustomerModel::fromJson(empty);
    if (kind == QLatin1String("accountant"))
        return AccountantModel::fromJson(empty);
    if (kind == QLatin1String("branch"))
        return BranchModel::fromJson(empty);
    if (kind == QLatin1String("branchAdmin"))
        return BranchAdminModel::fromJson(empty);
    if (kind == QLatin1String("customField"))
        return CustomFieldModel::fromJson(empty);
    // std::any gives its value back only for the exact type it holds, here a QString and not a
    // character pointer. The number below is held as an int.
    if (kind == QLatin1String("text"))
        return QStringLiteral("CUST-1");
    if (kind == QLatin1String("number"))
        return 42;
    if (kind == QLatin1String("map"))
        return Json::parse(R"({"name":"Ravi","role":"Mechanic","salary":28000})");
    // The same C++ type as "map", so the type alone cannot tell the two apart. The row "required
    // map, a list" holds only if the route also looks at the shape of the value.
    if (kind == QLatin1String("list"))
        return Json::parse(R"(["Ravi"])");
    // The opposite case to the list: a map in shape, but of another C++ type than the Json the
    // routes take.
    if (kind == QLatin1String("variantMap"))
        return QVariantMap{{QStringLiteral("name"), QStringLiteral("Ravi")}};
    // Ends the whole run, so a misspelt word in a row cannot pass for an empty argument. The
    // return after it only satisfies the function's signature.
    qFatal("unknown argument kind");
    return {};
}

// The stand-in of a screen not built yet, on `page` or inside its frame.
QWidget *placeholderIn(QWidget *page) {
    // Null is passed through, so callers can hand over whatever page they have and check the
    // result once.
    if (!page)
        return nullptr;
    // The page itself has to be tested separately, because findChild() searches only below a
    // widget and never returns the widget it is called on.
    if (page->objectName() == QLatin1String("placeholderPage"))
        return page;
    return page->findChild<QWidget *>(QStringLiteral("placeholderPage"));
}

// The login page, which the tables show for every name (or argument) they cannot serve.
bool isLoginPage(QWidget *page) {
    // qobject_cast gives null for a null page too, so a missing page counts as "not the login
    // page" instead of crashing.
    return qobject_cast<LoginScreen *>(page) != nullptr;
}

// Whether the route's page opened with a record (to edit or show it) rather than empty (to add
// one); empty when the page is not the route's at all.
std::optional<bool> opensWithRecord(QWidget *page, const QString &route) {
    // Screens are recognised by their class: a cast to another class gives null and the next one
    // is tried. The route is compared only for placeholders further down, which all look alike and
    // carry their route's name as a property.
    if (auto *form = qobject_cast<PersonFormScreen *>(page))
        return form->isEditing();
    if (auto *form = qobject_cast<RtoFormScreen *>(page))
        return form->isEditing();
    if (auto *form = qobject_cast<CustomFieldFormScreen *>(page))
        return form->isEditing();
    if (auto *form = qobject_cast<BranchFormScreen *>(page))
        return form->isEditing();
    if (auto *form = qobject_cast<ServiceFormScreen *>(page))
        return form->isEditing();
    if (auto *form = qobject_cast<MasterRecordForm *>(page))
        return form->isEditing();
    if (auto *form = qobject_cast<FinanceFormScreen *>(page))
        return form->isEditing();
    // These detail pages are not asked: their routes show the login page when the record is
    // missing, so a page of this class means that a record was given.
    if (qobject_cast<CustomerDetailScreen *>(page) || qobject_cast<UserDetailScreen *>(page))
        return true;
    // This page opens with or without a record, so its class says nothing about that and the page
    // itself has to be asked.
    if (auto *certificate = qobject_cast<MotDetailScreen *>(page))
        return certificate->hasArgument();
    // The dashboard takes no argument: it never opens with one.
    if (qobject_cast<DashboardScreen *>(page))
        return false;
    // Both the name and the argument flag are properties set on the placeholder. One made for
    // another route fails the comparison and ends in the empty answer below.
    QWidget *placeholder = placeholderIn(page);
    if (placeholder && placeholder->property("routeName").toString() == route)
        return placeholder->property("hasArgument").toBool();
    // Keeps "some other page", such as the login page, apart from "opened empty". A plain false
    // would let a fallback pass as an add form.
    return std::nullopt;
}

} // namespace

// Each test that needs an application builds its own, so stored sessions and server answers do not
// carry over from row to row.
class RouteTableTest : public QObject {
    Q_OBJECT
private slots:
    // Adding or removing a route means changing both counts here, and a new route at either end of
    // the table also changes the checks of the first and last name.
    void innerTableNamesEightyOnePages() {
        const auto &routes = AppRoutes::innerRoutes();
        QCOMPARE(routes.size(), 81);
        QSet<QString> names;
        for (const auto &route : routes) {
            QVERIFY2(route.name.startsWith(QLatin1Char('/')), qPrintable(route.name));
            names.insert(route.name);
        }
        // A set drops duplicates, so equal counts prove that the names are unique: 81 rows with
        // one name used twice would leave 80 here.
        QCOMPARE(names.size(), 81);
        QCOMPARE(routes.first().name, QStringLiteral("/dashboard"));
        QCOMPARE(routes.last().name, QStringLiteral("/supplier-detail"));
    }

    // The drawer's entries and groups and the refresh rows name pages of the table: a name the
    // table lacks would open the fallback page, or highlight or refresh nothing.
    void theShellsTablesNameOnlyPagesOfTheTable() {
        // Collected first, so each name used by the shell can be looked up in the table directly.
        QSet<QString> pages;
        for (const auto &route : AppRoutes::innerRoutes())
            pages.insert(route.name);
        // Three sources are joined into one list: the routes the entries open, the routes listed
        // for their groups, and the routes that can be refreshed. A name may occur in several of
        // them, which does no harm.
        QStringList named = DrawerMenu::entryRoutes(AppShell::drawerEntries());
        for (const DrawerMenu::Entry &entry : AppShell::drawerEntries())
            named += entry.groupRoutes;
        named += GlobalRefreshHelper::refreshableRoutes();
        // std::as_const keeps the loop from detaching the list, which a range-based for over a
        // non-const Qt container may do.
        for (const QString &name : std::as_const(named))
            QVERIFY2(pages.contains(name), qPrintable(name));
    }

    // The routes whose page cannot open without its record, and those that never take one.
    void argumentKindsOfTheTable() {
        // Sorts the routes by kind. A route of any other kind, such as those that take an optional
        // record, lands in none of the three sets.
        QSet<QString> required, none, lenient;
        for (const auto &route : AppRoutes::innerRoutes()) {
            if (route.kind == AppRoutes::ArgumentKind::Required)
                required.insert(route.name);
            if (route.kind == AppRoutes::ArgumentKind::Lenient)
                lenient.insert(route.name);
            if (route.kind == AppRoutes::ArgumentKind::None)
                none.insert(route.name);
        }
        // Compared as whole sets, so a route that becomes required, or stops being so, must be
        // changed here as well. The order in the table does not matter.
        QCOMPARE(required, (QSet<QString>{"/customer-detail", "/vehicle-detail", "/jobcard-process",
                                          "/invoice-detail", "/quotation-detail", "/sales-detail",
                                          "/supplier-detail", "/product-barcode",
                                          "/custom-field-edit", "/user-detail", "/service-edit"}));
        QCOMPARE(lenient, (QSet<QString>{"/income-add", "/expense-add"}));
        // Only a sample: these six must be among the routes that take no argument, and others may
        // be there too.
        for (const char *name : {"/service-add", "/rto-add", "/payment-method-add",
                                 "/custom-field-add", "/dashboard", "/customer-list"})
            QVERIFY2(none.contains(QString::fromLatin1(name)), name);
    }

    // Pushed into the signed-in shell: what each kind of route makes of each kind of argument.
    void innerArguments_data() {
        // Each row gives the route, a word that makeArgument() understands and the expected
        // outcome. For a detail page "edit" means that it opened with its record.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("opens"); // "add", "edit" or "fallback"

        // An optional argument may be left out, but a wrong one is not treated as left out: a text
        // or a record of another type leads to the fallback, not to an empty form.
        QTest::newRow("optional, absent") << "/customer-add"
                                          << "none"
                                          << "add";
        QTest::newRow("optional, its type") << "/customer-add"
                                            << "customer"
                                            << "edit";
        QTest::newRow("optional, a text") << "/customer-add"
                                          << "text"
                                          << "fallback";
        QTest::newRow("optional, another record") << "/customer-add"
                                                  << "accountant"
                                                  << "fallback";
        QTest::newRow("optional accountant") << "/accountant-add"
                                             << "accountant"
                                             << "edit";
        QTest::newRow("optional branch") << "/branch-add"
                                         << "branch"
                                         << "edit";
        QTest::newRow("optional branch, a customer") << "/branch-add"
                                                     << "customer"
                                                     << "fallback";
        QTest::newRow("optional branch admin") << "/branch-admin-add"
                                               << "branchAdmin"
                                               << "edit";
        QTest::newRow("required, its type") << "/customer-detail"
                                            << "customer"
                                            << "edit";
        // For a required record a missing argument is as bad as a wrong one, whereas the optional
        // routes above open an empty form for it.
        QTest::newRow("required, missing") << "/customer-detail"
                                           << "none"
                                           << "fallback";
        QTest::newRow("required, a number") << "/customer-detail"
                                            << "number"
                                            << "fallback";
        QTest::newRow("required custom field") << "/custom-field-edit"
                                               << "customField"
                                               << "edit";
        QTest::newRow("required custom field, missing") << "/custom-field-edit"
                                                        << "none"
                                                        << "fallback";
        QTest::newRow("required map") << "/user-detail"
                                      << "map"
                                      << "edit";
        QTest::newRow("required map, a list") << "/user-detail"
                                              << "list"
                                              << "fallback";
        QTest::newRow("required map, a Qt map") << "/user-detail"
                                                << "variantMap"
                                                << "fallback";
        QTest::newRow("required map, missing") << "/user-detail"
                                               << "none"
                                               << "fallback";
        // The same three cases as for an optional record, but with Json as the argument: absent
        // opens empty, a map is taken, and a text leads to the fallback.
        QTest::newRow("optional map, absent") << "/mot-detail"
                                              << "none"
                                              << "add";
        QTest::newRow("optional map") << "/mot-detail"
                                      << "map"
                                      << "edit";
        QTest::newRow("optional map, a text") << "/mot-detail"
                                              << "text"
                                              << "fallback";
        // Lenient routes open their empty form whatever they are given. Even the map does not turn
        // the page into an edit form.
        QTest::newRow("lenient, a text") << "/income-add"
                                         << "text"
                                         << "add";
        QTest::newRow("lenient, a map") << "/expense-add"
                                        << "map"
                                        << "add";
        // The very record that "/custom-field-edit" opens with is ignored here: a route that takes
        // no argument neither uses it nor falls back because of it.
        QTest::newRow("none, a custom field") << "/custom-field-add"
                                              << "customField"
                                              << "add";
        QTest::newRow("none, a text") << "/service-add"
                                      << "text"
                                      << "add";
        QTest::newRow("none, a number") << "/rto-add"
                                        << "number"
                                        << "add";
        QTest::newRow("none, a map") << "/payment-method-add"
                                     << "map"
                                     << "add";
        // The dashboard is already showing when this row pushes it again, so the page looked at is
        // a second dashboard on top of the first.
        QTest::newRow("none, on a list page") << "/dashboard"
                                              << "text"
                                              << "add";
    }
    void innerArguments() {
        QFETCH(QString, route);
        QFETCH(QString, argument);
        QFETCH(QString, opens);
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        AppWindow window;
        window.start();
        Navigator *inner = window.shell()->innerNavigator();
        // Begins after the window has started, so messages from starting up cannot be mistaken for
        // those about the push.
        LogCapture log;

        // The checks follow without letting events settle, so the page must be in place when
        // pushNamed() returns.
        inner->pushNamed(route, makeArgument(argument));

        // The route carries the request either way, so the shell's observer reads its name.
        QCOMPARE(inner->currentRoute()->name(), route);
        // Taken from the top of the stack right after the push, so this is the page that the table
        // chose and not one that has replaced it since.
        QWidget *page = inner->currentPage();
        QVERIFY(page && page->isVisible());
        if (opens == QLatin1String("fallback")) {
            QVERIFY(isLoginPage(page));
            // The fallback must also leave a message that begins with the route, for example
            // "Route /customer-add" when it is given a text.
            QVERIFY(log.hasStartingWith(QStringLiteral("Route ") + route));
        } else {
            const std::optional<bool> withRecord = opensWithRecord(page, route);
            // Must come before the value is read, as dereferencing an empty optional is undefined.
            // It also fails when the page belongs to some other route.
            QVERIFY(withRecord.has_value());
            QCOMPARE(*withRecord, opens == QLatin1String("edit"));
            // No message at all may begin with "Route ", so the lenient routes and those without
            // an argument ignore what they are given silently.
            QVERIFY(!log.hasStartingWith(QStringLiteral("Route ")));
        }
    }

    void unknownNamesShowTheLoginPageInsideTheShell_data() {
        QTest::addColumn<QString>("route");
        // Names are matched exactly as written: a trailing slash, another letter case or a query
        // part makes "/customer-list" an unknown name. The empty name is unknown too.
        QTest::newRow("root") << "/";
        QTest::newRow("not in the table") << "/payment-add";
        QTest::newRow("trailing slash") << "/customer-list/";
        QTest::newRow("other letter case") << "/Customer-List";
        QTest::newRow("query part") << "/customer-list?page=2";
        QTest::newRow("no name") << "";
    }
    void unknownNamesShowTheLoginPageInsideTheShell() {
        QFETCH(QString, route);
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        AppWindow window;
        window.start();
        Navigator *inner = window.shell()->innerNavigator();

        // No settling after the push: once events run, the login page can find the stored session
        // and give way to the dashboard, and the checks below would see the wrong page.
        inner->pushNamed(route);

        QVERIFY(isLoginPage(inner->currentPage()));
        // Tells the empty name apart from no settings at all. In the last row name() would be
        // empty either way, so comparing names alone would not show that the request was kept.
        QVERIFY(inner->currentRoute()->hasSettings());
        QCOMPARE(inner->currentRoute()->name(), route);
        // The login page lies on top of the dashboard and has not replaced it.
        QCOMPARE(inner->depth(), 2);
    }

    // "/tax-add" keeps its request to itself: the route has no settings, so no name.
    void taxFormRouteCarriesNoSettings() {
        // The table is asked directly, before any TestApp exists, so generating the route must not
        // need a running application.
        const Route route =
            AppRoutes::onGenerateInnerRoute(RouteSettings{AppRoutes::taxAddRoute, {}});
        QVERIFY(!route.hasSettings());
        // name() can be called on a route without settings and then gives an empty text, which the
        // shell reads as a page without a name.
        QVERIFY(route.name().isEmpty());

        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        AppWindow window;
        window.start();
        Navigator *inner = window.shell()->innerNavigator();
        // The same request through the navigator: the page on top is the tax form, opened empty,
        // and its route still has no settings after being pushed.
        inner->pushNamed(AppRoutes::taxAddRoute);
        auto *form = qobject_cast<TaxFormScreen *>(inner->currentPage());
        QVERIFY(form);
        QVERIFY(!form->isEditing());
        QVERIFY(!inner->currentRoute()->hasSettings());
    }

    void outerTable_data() {
        // Only the login and forgot-password names lead to their own pages, whether signed in or
        // not. Other names ask for the shell and get it only with a token.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("token"); // "none", "empty" or "set"
        QTest::addColumn<QString>("shows"); // "login", "forgot" or "shell"
        QTest::newRow("login, signed in") << "/login"
                                          << "set"
                                          << "login";
        QTest::newRow("login, signed out") << "/login"
                                           << "none"
                                           << "login";
        QTest::newRow("forgot password, signed out") << "/forgot-password"
                                                     << "none"
                                                     << "forgot";
        QTest::newRow("forgot password, signed in") << "/forgot-password"
                                                    << "set"
                                                    << "forgot";
        QTest::newRow("dashboard, signed in") << "/dashboard"
                                              << "set"
                                              << "shell";
        // An empty token counts as signed out: the row expects the same page as the one without a
        // token.
        QTest::newRow("dashboard, empty token") << "/dashboard"
                                                << "empty"
                                                << "login";
        QTest::newRow("dashboard, signed out") << "/dashboard"
                                               << "none"
                                               << "login";
        QTest::newRow("any name, signed in") << "/customer-list"
                                             << "set"
                                             << "shell";
        QTest::newRow("no name, signed in") << ""
                                            << "set"
                                            << "shell";
        QTest::newRow("other case of login") << "/Login"
                                             << "none"
                                             << "login";
    }
    void outerTable() {
        QFETCH(QString, route);
        QFETCH(QString, token);
        QFETCH(QString, shows);
        TestApp app;
        // "none" never calls signIn(), while "empty" calls it with an empty text. They are two
        // different states to start from, and neither may open the shell.
        if (token != QLatin1String("none"))
            app.signIn(token == QLatin1String("set") ? QStringLiteral("tok-asha") : QString());
        AppWindow window;
        window.start(); // no token: the login page
        // Set after the start, unlike in the other tests, but before the push below, which is what
        // builds the shell in the signed-in rows.
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        Navigator *outer = window.outerNavigator();

        outer->pushNamed(route);

        // The route keeps the name that was asked for, even where the login page is shown in place
        // of the shell.
        QCOMPARE(outer->currentRoute()->name(), route);
        QWidget *page = outer->currentPage();
        if (shows == QLatin1String("shell")) {
            auto *shell = qobject_cast<RootLayout *>(page);
            QVERIFY(shell);
            // Whatever the outer name, the shell starts at the dashboard.
            QCOMPARE(shell->innerNavigator()->currentRoute()->name(), AppRoutes::dashboardRoute);
            // Nothing lies beneath the dashboard, so an outer name such as "/customer-list" is not
            // passed on to the inner navigator as a page of its own.
            QCOMPARE(shell->innerNavigator()->depth(), 1);
        } else if (shows == QLatin1String("login")) {
            QVERIFY(isLoginPage(page));
        } else {
            QVERIFY(qobject_cast<ForgotPasswordScreen *>(page));
        }
    }

    // The dashboard shows the set-up card between its banner and its figures.
    void dashboardShowsTheSetupCard() {
        // The dashboard is the shell's first page and is built during start(), so both answers
        // have to be set before that.
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        // One of the two steps is done, which matches the 50 percent. The first step still open is
        // "customer", and that is the one the card must mark as current.
        app.server().onJson("GET", QStringLiteral("/setup-wizard"),
                            Json::parse(R"({"status":true,"data":{"progress_percentage":50,
                "can_add_sample_data":false,"steps":[
                {"step_key":"settings","title":"Garage Settings","is_completed":true},
                {"step_key":"customer","title":"Add Customer","is_completed":false}]}})"));
        AppWindow window;
        window.start();
        QWidget *page = window.shell()->innerNavigator()->currentPage();
        auto *card = page->findChild<SetupWizardWidget *>();
        QVERIFY(card);
        // The steps come from the server's answer, so the test waits for both nodes before it
        // looks at the card's visibility and its state.
        QTRY_COMPARE(card->stepNodes().size(), 2);
        QVERIFY(card->isVisible());
        QCOMPARE(card->stepNode("customer")->property("stepState").toString(),
                 QStringLiteral("current"));
        // Under the banner, above the dashboard's own sections.
        auto *banner = page->findChild<QWidget *>("dashboardBanner");
        // The tiles and the calendar give two fixed points below the card, so the order is checked
        // beyond its direct neighbours.
        auto *tiles = page->findChild<QWidget *>("dashboardTiles");
        auto *calendar = page->findChild<QWidget *>("dashboardCalendar");
        // All four sections must exist before their positions are read. The cards section is only
        // checked for being there, not for its place.
        QVERIFY(banner && tiles && calendar && page->findChild<QWidget *>("dashboardCards"));
        // y() is measured from a widget's own parent, so these comparisons mean something only as
        // long as banner, card, tiles and calendar share one parent.
        QVERIFY(banner->y() < card->y() && card->y() < tiles->y() && tiles->y() < calendar->y());
        QVERIFY(!page->findChild<QLabel *>("placeholderText"));
        // Counted at the end, after the card has loaded: building and showing the dashboard must
        // ask for the steps once, and a second load would make it 2.
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
    }
};

KESTROVE_TEST(RouteTableTest)
#include "route_table_test.moc"
