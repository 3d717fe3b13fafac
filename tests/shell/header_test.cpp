/*
 * Runs the page header inside a complete widget tree and checks its leading button, add and
 * refresh buttons, user menu, and its work with the drawer. A test makes a TestApp, fills the
 * stored session and any scripted server answers, and only then builds the Tree, which starts from
 * that state. The first two classes use the default DockedShell, the last one hands realShell to
 * the Tree so that the drawer takes part. Widgets are looked up by object name among the visible
 * ones, because pages lower in the navigator can hold widgets of the same names. Where a change
 * needs the event loop, the tests wait with waitFor or the QTRY macros; a plain check right after
 * a click demands that the effect is there at once.
 */
#include "composition/app_shell.h"
#include "composition/global_refresh_helper.h"
#include "providers/account_provider.h"
#include "records/common/elided_label.h"
#include "shell_frame_fixtures.h"
#include "support/log_capture.h"
#include "support/popup_menu_input.h"
#include "support/test_registry.h"
#include "ui/slide_out_drawer.h"
#include "widgets/app_header.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QMap>
#include <QPushButton>
#include <QToolButton>

using namespace ShellFrameFixtures;

namespace {

// One line of the user menu, copied out of its button, so a list of these can be compared without
// touching the widgets again.
struct MenuEntry {
    QString value;
    QString text;
    bool enabled;
};

// Collects the lines by object name in the order findChildren gives them, which the comparisons of
// whole lists below depend on. With no menu open the list is empty, so first() may be called on it
// only after the menu has been opened.
QList<MenuEntry> openMenuEntries(Tree &tree) {
    QList<MenuEntry> entries;
    for (auto *item :
         tree.window()->findChildren<QAbstractButton *>(QStringLiteral("popupMenuItem"))) {
        // A button also counts as not visible when a parent is hidden, so lines of a menu that is
        // closed but not yet deleted are left out.
        if (item->isVisible())
            entries.append({item->property("value").toString(), item->text(), item->isEnabled()});
    }
    return entries;
}

QAbstractButton *menuEntry(Tree &tree, const QString &value) {
    return popupMenuEntry(tree.window(), value);
}

// For trees built with the default shell. A tree built with realShell is searched for "rootLayout"
// instead, as in HeaderInShellTest.
DockedShell *shellOf(Tree &tree) {
    return tree.find<DockedShell>(QStringLiteral("dockedShell"));
}

// The header of the page on top of the inner navigator.
AppHeader *topHeader(Tree &tree) {
    return tree.visible<AppHeader>(QStringLiteral("appHeader"));
}

// Whether the page on top of the inner navigator shows, with its header.
bool topPageShown(Tree &tree) {
    // The page is read from the navigator and the header from the visible widgets; both must
    // belong together, or the header found could still be that of the page being left.
    QWidget *page = shellOf(tree)->navigator()->currentPage();
    AppHeader *header = topHeader(tree);
    // A page can be a bare AppHeader, as in aHeaderPlacedByItsPageShowsTheMenuButtonAndNoRefresh.
    // isAncestorOf is false for the widget itself, so that case needs the separate comparison.
    return page && page->isVisible() && header && (header == page || page->isAncestorOf(header));
}

// Shell factory to pass to a Tree: a RootLayout working on the tables of AppShell, owned by the
// given parent.
QWidget *realShell(QWidget *parent) {
    return new RootLayout(AppShell::tables(), parent);
}

// Opens the user menu and clicks the line with this value. A failed QVERIFY leaves this helper but
// not the test that called it: the failure is recorded and the test goes on with its next
// statement.
void choose(Tree &tree, const QString &value) {
    click(tree.visible(QStringLiteral("userMenu")));
    QVERIFY(tree.visible(QStringLiteral("popupMenu")));
    QAbstractButton *item = menuEntry(tree, value);
    QVERIFY2(item, qPrintable(value));
    click(item);
}

} // namespace

// The header in the default shell. The limit between narrow and wide is 1000 pixels: 999 still
// counts as narrow and 1000 already as wide, so the tests stand right on both sides of it.
class AppHeaderTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and data row. Without animations a menu, dialog or drawer is
    // in its final state right after the click, which many checks rely on. The switch is static
    // and outlives the test, so cleanup has to turn it on again.
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    // At 999 the menu button is expected whatever lies below the page, and never together with the
    // back button. At 1000 the menu button is gone, and the back button depends on the page and on
    // what is below it.
    void theLeadingButtonFollowsTheBreakpoint_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("pushed");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("back");
        QTest::newRow("999, a page above the dashboard")
            << 999 << QStringList{"/customer-list"} << true << false;
        QTest::newRow("1000, a page above the dashboard")
            << 1000 << QStringList{"/customer-list"} << false << true;
        QTest::newRow("1000, nothing to go back to") << 1000 << QStringList{} << false << false;
        // Two pages lie below the dashboard here, the start page and the profile, so the depth
        // alone would allow going back. The dashboard still must not offer it.
        QTest::newRow("1000, the dashboard above other pages")
            << 1000 << QStringList{"/profile", "/dashboard"} << false << false;
        QTest::newRow("999, the dashboard") << 999 << QStringList{} << true << false;
    }
    void theLeadingButtonFollowsTheBreakpoint() {
        QFETCH(int, width);
        QFETCH(QStringList, pushed);
        QFETCH(bool, menu);
        QFETCH(bool, back);
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(width, 760));
        Navigator *inner = shellOf(tree)->navigator();
        // Pushed in list order, so the last name is the page on top whose header is examined. An
        // empty list leaves the start page there.
        for (const QString &name : pushed)
            inner->pushNamed(name);
        QTRY_VERIFY(topPageShown(tree));

        // Guards the rest: if the platform gave the window another width, the checks of the
        // buttons would say nothing about the breakpoint.
        QCOMPARE(tree.window()->width(), width);
        // visible() yields null for a button that is hidden or absent. Comparing with null turns
        // that into the bool the data row holds.
        QCOMPARE(tree.visible(QStringLiteral("headerMenu")) != nullptr, menu);
        QCOMPARE(tree.visible(QStringLiteral("headerBack")) != nullptr, back);
        if (menu)
            QCOMPARE(tree.visible(QStringLiteral("headerMenu"))->toolTip(), QStringLiteral("Menu"));
        if (back) {
            auto *backButton = tree.visible(QStringLiteral("headerBack"));
            QCOMPARE(backButton->toolTip(), QStringLiteral("Back"));
            // Taken before the click, because the click has to shorten the stack by exactly one
            // without any waiting: with one page pushed, 2 becomes 1.
            const int depth = inner->depth();
            click(backButton);
            QCOMPARE(inner->depth(), depth - 1);
        }
    }

    void resizingAcrossTheBreakpointSwapsTheButtons() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(1280, 760));
        shellOf(tree)->navigator()->pushNamed(QStringLiteral("/employee-list"));
        QTRY_VERIFY(topPageShown(tree));
        QVERIFY(tree.visible(QStringLiteral("headerBack")));

        tree.window()->resize(999, 760);
        // The buttons change when the resize has reached the header, hence the wait. The other
        // button is then checked without waiting, since both have to swap in the same step and
        // must not show side by side.
        QVERIFY(waitFor([&] { return tree.visible(QStringLiteral("headerMenu")) != nullptr; }));
        QVERIFY(!tree.visible(QStringLiteral("headerBack")));
        tree.window()->resize(1000, 760);
        QVERIFY(waitFor([&] { return tree.visible(QStringLiteral("headerBack")) != nullptr; }));
        QVERIFY(!tree.visible(QStringLiteral("headerMenu")));
    }

    void aHeaderPlacedByItsPageShowsTheMenuButtonAndNoRefresh() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(999, 760));
        Navigator *inner = shellOf(tree)->navigator();
        // The header itself is the page, with no AppScaffold around it. It gets neither a route
        // nor an add action, so the refresh and add buttons have nothing to work on and must stay
        // away.
        inner->pushPage(new AppHeader(
            {.title = QStringLiteral("Barcode"), .subtitle = QStringLiteral("Print labels")}));
        QTRY_VERIFY(topPageShown(tree));
        auto *menuButton = tree.visible(QStringLiteral("headerMenu"));
        QVERIFY(menuButton);
        QVERIFY(!tree.visible(QStringLiteral("headerBack")));
        QVERIFY(!tree.visible(QStringLiteral("headerRefresh")));
        QVERIFY(!tree.visible(QStringLiteral("headerAdd")));
        QCOMPARE(tree.visible<ElidedLabel>(QStringLiteral("headerTitle"))->text(),
                 QStringLiteral("Barcode"));
        QCOMPARE(tree.visible<ElidedLabel>(QStringLiteral("headerSubtitle"))->text(),
                 QStringLiteral("Print labels"));
        // Outside a shell that can slide its drawer out, the button does nothing.
        click(menuButton);
        QVERIFY(app.fence());
        QVERIFY(!isDrawerOpen(inner));
        // The header makes up the whole page here, yet it has to keep its 60 pixels instead of
        // filling the height of the navigator.
        QCOMPARE(topHeader(tree)->height(), 60);
    }

    // A header its page places follows the window as the frame's do: beside a docked drawer
    // (1000 wide and more) it offers no menu button.
    void aHeaderPlacedByItsPageHasNoMenuButtonInAWideWindow() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(1280, 760));
        Navigator *inner = shellOf(tree)->navigator();
        inner->pushPage(new AppHeader({.title = QStringLiteral("Barcode")}));
        QTRY_VERIFY(tree.visible<ElidedLabel>(QStringLiteral("headerTitle")));
        QVERIFY(!tree.visible(QStringLiteral("headerMenu")));
        // The page is not pushed anew: the same header object has to react to the window, gaining
        // the button at 999 and losing it again at 1000.
        tree.window()->resize(999, 760);
        QTRY_VERIFY(tree.visible(QStringLiteral("headerMenu")));
        tree.window()->resize(1000, 760);
        QTRY_VERIFY(!tree.visible(QStringLiteral("headerMenu")));
    }

    // An empty tooltip means that the field is not set at all, so the header must fall back to
    // "Add New". In the last row a tooltip comes without an action, and the text alone must not
    // bring the button up.
    void theAddButtonShowsOnlyWithItsAction_data() {
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("shownTooltip");
        QTest::newRow("action, default tooltip") << true << QString() << "Add New";
        QTest::newRow("action and tooltip") << true << "Add Customer"
                                            << "Add Customer";
        QTest::newRow("tooltip without action") << false << "Add Customer" << QString();
    }
    void theAddButtonShowsOnlyWithItsAction() {
        QFETCH(bool, withAction);
        QFETCH(QString, tooltip);
        QFETCH(QString, shownTooltip);
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        int adds = 0;
        // onAdd and addTooltip stay out of this list on purpose: they keep their defaults unless
        // the data row asks for them below.
        AppScaffold::Fields fields{.currentRoute = QStringLiteral("/customer-list"),
                                   .title = QStringLiteral("Customers"),
                                   .body = new QLabel(QStringLiteral("list"))};
        if (withAction)
            fields.onAdd = [&adds] { ++adds; };
        if (!tooltip.isEmpty())
            fields.addTooltip = tooltip;
        shellOf(tree)->navigator()->pushPage(new AppScaffold(std::move(fields)));
        QTRY_VERIFY(topPageShown(tree));

        auto *add = tree.visible<QToolButton>(QStringLiteral("headerAdd"));
        QCOMPARE(add != nullptr, withAction);
        // In the row without an action the missing button was the whole check; the lines below
        // need a button to click.
        if (!add)
            return;
        QCOMPARE(add->toolTip(), shownTooltip);
        click(add);
        QCOMPARE(adds, 1);
    }

    // Two clicks during one refresh must lead to one request. GlobalRefreshHelper keeps the routes
    // being refreshed in inFlight, and the test watches that set to learn when a refresh starts
    // and ends.
    void aSecondRefreshTapWhileTheFirstRunsIsIgnored() {
        TestApp app;
        storeSignedInSession(app, false);
        ScriptedResponse slow = ScriptedResponse::json(json(R"({"status":true,"data":[]})"));
        // The slow answer keeps the first refresh under way while inFlight is examined and the
        // second click arrives.
        slow.delayMs = 400;
        app.server().on("GET", QStringLiteral("/users/customers"), slow);
        Tree tree;
        shellOf(tree)->navigator()->pushNamed(QStringLiteral("/customer-list"));
        QTRY_VERIFY(topPageShown(tree));

        // The pointer is used up to the last click, so the test also relies on the header keeping
        // this very button across a refresh.
        auto *refresh = tree.visible<QToolButton>(QStringLiteral("headerRefresh"));
        QVERIFY(refresh);
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh Data"));
        click(refresh);
        QVERIFY(GlobalRefreshHelper::inFlight().contains(QStringLiteral("/customer-list")));
        click(refresh);
        QVERIFY(waitFor([] { return GlobalRefreshHelper::inFlight().isEmpty(); }));
        // Counted after the refresh has ended, so a second request sent while the first one ran
        // would show up here as 2.
        QCOMPARE(app.server().requestsTo("GET", QStringLiteral("/users/customers")).size(), 1);

        // Once the first refresh has ended, a tap refreshes again.
        click(refresh);
        QVERIFY(waitFor([] { return GlobalRefreshHelper::inFlight().isEmpty(); }));
        QCOMPARE(app.server().requestsTo("GET", QStringLiteral("/users/customers")).size(), 2);
    }

    void thePageWithoutRouteNameHasNoRefreshButton() {
        TestApp app;
        storeSignedInSession(app, false);
        // The default window has to count as wide, 1000 pixels or more, or the back button
        // expected at the end would give way to the menu button.
        Tree tree;
        shellOf(tree)->navigator()->pushPage(new AppScaffold(
            {.title = QStringLiteral("Form"), .body = new QLabel(QStringLiteral("form"))}));
        QTRY_VERIFY(topPageShown(tree));
        QVERIFY(!tree.visible(QStringLiteral("headerRefresh")));
        // A page without a route name may go back.
        QVERIFY(tree.visible(QStringLiteral("headerBack")));
    }
};

// The user menu at the right of the header: what it shows for full, empty and missing session
// data, how it works by mouse and keys, and what its entries do.
class HeaderUserMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void theMenuOffersProfileSettingsLogoutAndExit() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        // The user arrives in the provider after the tree has started, and the avatar label
        // follows it. Waiting for both keeps the menu from being opened with the fallback texts.
        // The letter is the initial of "Asha Rao".
        QVERIFY(waitFor([&] {
            return tree.providers()->read<AuthProvider>().user().has_value() &&
                   tree.visible<QLabel>(QStringLiteral("userAvatar"))->text() ==
                       QStringLiteral("A");
        }));
        QCOMPARE(tree.visible<ElidedLabel>(QStringLiteral("headerSubtitle"))->text(),
                 QStringLiteral("Manager"));

        click(tree.visible(QStringLiteral("userMenu")));
        QVERIFY(tree.visible(QStringLiteral("popupMenu")));
        const QList<MenuEntry> entries = openMenuEntries(tree);
        // Three lists from one pass, so that order, wording and the state of the entries are each
        // compared as a whole and a failure names the list that differs.
        QStringList values, texts, selectable;
        for (const MenuEntry &entry : entries) {
            values << entry.value;
            texts << entry.text;
            if (entry.enabled)
                selectable << entry.value;
        }
        // The first line carries the name and is no choice: "info" is among the values here but
        // missing from the selectable ones below, as it is disabled.
        QCOMPARE(values, (QStringList{"info", "profile", "settings", "logout", "exit"}));
        QCOMPARE(texts,
                 (QStringList{"Asha Rao", "My Profile", "Settings", "Logout", "Exit Application"}));
        QCOMPARE(selectable, (QStringList{"profile", "settings", "logout", "exit"}));
        QVERIFY(menuEntry(tree, QStringLiteral("settings"))
                    ->findChild<QLabel *>(QStringLiteral("popupMenuItemIcon")));
        auto *email = tree.visible<QLabel>(QStringLiteral("popupMenuItemSubtitle"));
        QVERIFY(email);
        QCOMPARE(email->text(), QStringLiteral("asha@garage.in"));
        // The menu opens 48 pixels below the button.
        QWidget *button = tree.visible(QStringLiteral("userMenu"));
        QWidget *menu = tree.visible(QStringLiteral("popupMenu"));
        // Button and menu need not have the same parent, so both tops are brought into window
        // coordinates first. A button at y = 6, for instance, needs its menu at y = 54.
        const QPoint buttonTop = button->mapTo(tree.window(), QPoint(0, 0));
        QCOMPARE(menu->mapTo(tree.window(), QPoint(0, 0)).y(), buttonTop.y() + 48);
    }

    // The theme's font is pixel-sized: the e-mail line is computed in pixels, smaller than the
    // name, without Qt's "Point size <= 0" warning.
    void theMenusEmailLineIsSmallerThanTheName() {
        // The font belongs to the whole application and would reach into later tests, so it is
        // kept here and put back at the end.
        const QFont appFont = QApplication::font();
        QFont pixelFont = appFont;
        // A font sized in pixels reports a point size of -1. A smaller size reckoned from that
        // number would be negative and bring up Qt's warning.
        pixelFont.setPixelSize(14);
        QApplication::setFont(pixelFont);
        // Made before the tree, so that warnings given while the widgets are being built are
        // caught as well.
        LogCapture log;
        {
            // The block ends the tree and the app before the log is read and the font is put back,
            // so no widget is left to be restyled by the change.
            TestApp app;
            storeSignedInSession(app, false);
            Tree tree;
            QVERIFY(
                waitFor([&] { return tree.providers()->read<AuthProvider>().user().has_value(); }));
            click(tree.visible(QStringLiteral("userMenu")));
            auto *email = tree.visible<QLabel>(QStringLiteral("popupMenuItemSubtitle"));
            QVERIFY(email);
            // Searched through the parent of the e-mail label, because both stand in the same menu
            // line, while the other lines can have a text label of that name too.
            auto *name =
                email->parentWidget()->findChild<QLabel *>(QStringLiteral("popupMenuItemText"));
            QVERIFY(name);
            // QFontInfo tells the size really used for drawing, whether the font was set in points
            // or in pixels. The name keeps the 14 pixels of the application font, and the e-mail
            // line comes out at 12.
            QCOMPARE(QFontInfo(name->font()).pixelSize(), 14);
            QCOMPARE(QFontInfo(email->font()).pixelSize(), 12);
        }
        const QStringList warnings = log.mentioning(QStringLiteral("Point size"));
        QApplication::setFont(appFont);
        // The comparison stands last, since it leaves the function when it fails, and by then the
        // application font has to be back in place.
        QCOMPARE(warnings, QStringList());
    }

    void withoutUserOrRoleTheHeaderShowsTheFallbacks() {
        TestApp app;
        // Signs in with a token instead of calling storeSignedInSession, so the header finds
        // neither a user nor a role and has to use its fallback for each text.
        app.signIn(QStringLiteral("tok-bare"));
        Tree tree;
        QTRY_VERIFY(topPageShown(tree));
        QCOMPARE(tree.visible<QLabel>(QStringLiteral("userAvatar"))->text(), QStringLiteral("U"));
        QCOMPARE(tree.visible<ElidedLabel>(QStringLiteral("headerSubtitle"))->text(),
                 QStringLiteral("Admin"));
        click(tree.visible(QStringLiteral("userMenu")));
        // The avatar and the menu share one fallback: "User" gives the letter U checked above.
        QCOMPARE(openMenuEntries(tree).first().text, QStringLiteral("User"));
        QCOMPARE(tree.visible<QLabel>(QStringLiteral("popupMenuItemSubtitle"))->text(),
                 AppHeader::placeholderEmail);
    }

    // Records that exist but hold empty names differ from missing ones: the name becomes "Admin
    // User" with the letter A, where withoutUserOrRoleTheHeaderShowsTheFallbacks expects "User"
    // and U.
    void anUnnamedUserWithAnUnnamedRoleShowsAdminUser() {
        TestApp app;
        storeSignedInSession(app, false);
        auto &values = app.plugins().preferences->values;
        // Replaces the user and role just stored by storeSignedInSession. It must happen before
        // the Tree is built, which reads these values when it starts.
        values.insert(StorageService::userDataKey, QStringLiteral(R"({"id":3,"name":""})"));
        values.insert(StorageService::roleDataKey,
                      QStringLiteral(R"({"role_id":4,"role_name":""})"));
        Tree tree;
        QVERIFY(waitFor([&] { return tree.providers()->read<AuthProvider>().role().has_value(); }));
        QTRY_VERIFY(topPageShown(tree));
        QTRY_COMPARE(tree.visible<QLabel>(QStringLiteral("userAvatar"))->text(),
                     QStringLiteral("A"));
        click(tree.visible(QStringLiteral("userMenu")));
        QCOMPARE(openMenuEntries(tree).first().text, QStringLiteral("Admin User"));
    }

    void theHeaderFollowsTheSessionHolder() {
        TestApp app;
        storeSignedInSession(app, false);
        app.server().onJson("POST", QStringLiteral("/auth/logout"), json(R"({"status":true})"));
        Tree tree;
        auto &auth = tree.providers()->read<AuthProvider>();
        // Waits for the real user first. The avatar shows U until the user is there, so without
        // this wait the U expected after the logout could be the one from the start.
        QVERIFY(waitFor([&] {
            return tree.visible<QLabel>(QStringLiteral("userAvatar"))->text() ==
                   QStringLiteral("A");
        }));
        // A logout by another control: the header follows at once.
        runTask(auth.logout());
        // No wait here: the labels must have changed by the time the logout task is done.
        QCOMPARE(tree.visible<QLabel>(QStringLiteral("userAvatar"))->text(), QStringLiteral("U"));
        QCOMPARE(tree.visible<ElidedLabel>(QStringLiteral("headerSubtitle"))->text(),
                 QStringLiteral("Admin"));
    }

    void myProfileOpensTheProfileAboveTheCurrentPage() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        Navigator *inner = shellOf(tree)->navigator();
        inner->pushNamed(QStringLiteral("/customer-list"));
        QTRY_VERIFY(topPageShown(tree));
        choose(tree, QStringLiteral("profile"));
        // The profile is added to the stack and does not replace the page: start page, customer
        // list and profile make 3.
        QVERIFY(waitFor([&] { return inner->depth() == 3; }));
        QCOMPARE(inner->currentRoute()->name(), QStringLiteral("/profile"));
        // Its back button returns to the page below.
        click(tree.visible(QStringLiteral("headerBack")));
        QCOMPARE(inner->currentRoute()->name(), QStringLiteral("/customer-list"));
    }

    // By keys: Space on the button opens the menu with the keyboard on its first entry that can
    // be chosen, lit as under the pointer; Up and Down move it (and the light) round the entries,
    // passing the name line; Enter chooses.
    void theMenuWorksByKeys() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        Navigator *inner = shellOf(tree)->navigator();
        // QApplication::focusWidget() is null as long as no window of the application is active,
        // so the keyboard checks need an active window first.
        tree.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tree.window()));
        // Value of the menu line that has the keyboard, or an empty string when the focus is
        // elsewhere. A lost focus therefore fails the comparison instead of reaching through a
        // null pointer.
        const auto focusedValue = [] {
            QWidget *focused = QApplication::focusWidget();
            return focused && focused->objectName() == QLatin1String("popupMenuItem")
                       ? focused->property("value").toString()
                       : QString();
        };
        // The light on an entry is judged by its looks: an image of the entry now is compared with
        // one taken while the keyboard was elsewhere.
        const auto picture = [&](const QString &value) {
            return menuEntry(tree, value)->grab().toImage();
        };
        QWidget *button = tree.visible(QStringLiteral("userMenu"));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(waitFor([&] { return tree.visible(QStringLiteral("popupMenu")); }));
        // The name line comes first in the menu but is disabled, so the keyboard starts on the
        // entry after it.
        QCOMPARE(focusedValue(), QStringLiteral("profile"));

        // Each entry as it looks without the keyboard on it, then lit wherever the keyboard goes.
        const QStringList values{"profile", "settings", "logout", "exit"};
        QMap<QString, QImage> idle;
        // "profile" has the keyboard at this moment and cannot be pictured unlit, so mid(1) takes
        // the other three. Its idle image follows once Down has moved on to "settings".
        for (const QString &value : values.mid(1))
            idle.insert(value, picture(value));
        const QImage profileLit = picture(QStringLiteral("profile"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(focusedValue(), QStringLiteral("settings"));
        idle.insert(QStringLiteral("profile"), picture(QStringLiteral("profile")));
        QVERIFY(idle.value(QStringLiteral("profile")) != profileLit);

        // Starts from "settings". The third Down goes round from "exit" to "profile" and the Up
        // after it goes back, both passing the name line; Home and End lead to the first and last
        // entry that can be chosen.
        const struct {
            Qt::Key key;
            const char *value;
        } steps[] = {{Qt::Key_Down, "logout"}, {Qt::Key_Down, "exit"},    {Qt::Key_Down, "profile"},
                     {Qt::Key_Up, "exit"},     {Qt::Key_Home, "profile"}, {Qt::Key_End, "exit"},
                     {Qt::Key_Up, "logout"},   {Qt::Key_Up, "settings"}};
        for (const auto &step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            QCOMPARE(focusedValue(), QString::fromLatin1(step.value));
            // Exactly the focused entry may differ from its idle image. This catches a light left
            // behind on the previous entry as well as one that is missing on the new entry.
            for (const QString &value : values)
                QCOMPARE(picture(value) != idle.value(value), value == focusedValue());
        }
        // The last step left the keyboard on "settings", so Return has to open that page and close
        // the menu.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(
            waitFor([&] { return inner->currentRoute()->name() == QLatin1String("/settings"); }));
        QVERIFY(!tree.visible(QStringLiteral("popupMenu")));
    }

    // The garage's settings have no drawer entry: the user menu is their way in.
    void settingsOpensTheGeneralSettingsAboveTheCurrentPage() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        Navigator *inner = shellOf(tree)->navigator();
        inner->pushNamed(QStringLiteral("/customer-list"));
        QTRY_VERIFY(topPageShown(tree));
        choose(tree, QStringLiteral("settings"));
        QVERIFY(waitFor([&] { return inner->depth() == 3; }));
        QCOMPARE(inner->currentRoute()->name(), QStringLiteral("/settings"));
        click(tree.visible(QStringLiteral("headerBack")));
        QCOMPARE(inner->currentRoute()->name(), QStringLiteral("/customer-list"));
    }

    void logoutFromTheHeaderClearsTheSessionAndRestartsTheRoot() {
        TestApp app;
        storeSignedInSession(app, true);
        app.server().onJson("POST", QStringLiteral("/auth/logout"), json(R"({"status":true})"));
        Tree tree;
        // A QPointer turns null when its object is deleted. That is how the check below can tell
        // that the restart threw the old provider away instead of reusing it.
        QPointer<AuthProvider> auth = &tree.providers()->read<AuthProvider>();
        // The key grows with each restart of the root, so a larger one afterwards proves that the
        // whole tree was built anew and not merely switched to the login page.
        const quint64 keyBefore = tree.restartWidget()->key();

        // The menu logs out without asking, unlike the drawer, whose logout goes through a dialog
        // in logoutDockedDrawer's test below.
        choose(tree, QStringLiteral("logout"));
        QVERIFY(waitFor([&] { return tree.showsLogin(); }));
        QCOMPARE(app.server().requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
        QVERIFY(tree.restartWidget()->key() > keyBefore);
        QVERIFY(auth.isNull());
        QVERIFY(!hasToken());
        QVERIFY(!app.plugins().credentialStore->secrets.contains(StorageService::credentialKey()));
        const auto &stored = app.plugins().preferences->values;
        QVERIFY(!stored.contains(StorageService::userDataKey));
        // The token, the stored credential and the user data are gone, but the login name has to
        // survive the logout.
        QCOMPARE(stored.value(StorageService::savedLoginKey).toString(),
                 QStringLiteral("asha@garage.in"));
        QVERIFY(!tree.visible(QStringLiteral("dockedShell")));
    }

    void exitAsksFirstAndCancelKeepsTheApplicationRunning() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        // Compared as a difference later, because starting the tree may already have flushed the
        // preferences.
        const int flushesBefore = app.plugins().preferences->flushCount;

        choose(tree, QStringLiteral("exit"));
        QVERIFY(waitFor([&] { return tree.visible(QStringLiteral("dialogCard")) != nullptr; }));
        QCOMPARE(tree.visible<QLabel>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Exit Kestrove?"));
        QCOMPARE(tree.visible<QLabel>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Are you sure you want to exit the application?"));
        click(tree.visible(QStringLiteral("exitDialogCancel")));
        QVERIFY(waitFor([&] { return !tree.visible(QStringLiteral("dialogCard")); }));

        choose(tree, QStringLiteral("exit"));
        QVERIFY(waitFor([&] { return tree.visible(QStringLiteral("dialogCard")) != nullptr; }));
        // A click close to the corner of the barrier, away from the dialog card, must count as
        // Cancel.
        QTest::mouseClick(tree.visible(QStringLiteral("overlayBarrier")), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(waitFor([&] { return !tree.visible(QStringLiteral("dialogCard")); }));
        // Checked after both ways of turning the dialog down: neither the button nor the barrier
        // may write the preferences or ask the application to quit.
        QCOMPARE(app.plugins().preferences->flushCount, flushesBefore);
        QVERIFY(!quitWasRequested());

        choose(tree, QStringLiteral("exit"));
        QVERIFY(waitFor([&] { return tree.visible(QStringLiteral("dialogCard")) != nullptr; }));
        auto *confirm = tree.visible<QPushButton>(QStringLiteral("exitDialogConfirm"));
        QCOMPARE(confirm->text(), QStringLiteral("Exit Application"));
        // The click runs inside a main loop, since quitting has an effect only on a loop that is
        // running. The status the loop ends with has to be 0.
        QCOMPARE(mainLoopStatusAfter([confirm] { click(confirm); }), 0);
        QCOMPARE(app.plugins().preferences->flushCount, flushesBefore + 1);
        // Leaving the application is no logout: the token stays for the next start.
        QVERIFY(hasToken());
    }
};

// The frame inside the real shell: its drawer (docked or sliding out) and its inner navigator.
class HeaderInShellTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void inANarrowWindowTheMenuButtonSlidesTheDrawerOut() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(999, 760), realShell);
        auto *shell = tree.find<RootLayout>(QStringLiteral("rootLayout"));
        QVERIFY(shell && !shell->isDocked());
        QVERIFY(!tree.visible(QStringLiteral("headerBack")));

        click(tree.visible(QStringLiteral("headerMenu")));
        QVERIFY(isDrawerOpen(shell));
        AppDrawer *drawer = shell->drawer();
        QVERIFY(drawer && !drawer->isDocked() && drawer->isVisible());
        auto *dashboard =
            drawer->findChild<QAbstractButton *>(QStringLiteral("drawerItem:/dashboard"));
        // The highlight marks the drawer entry of the page now shown, which is the dashboard after
        // the start.
        QVERIFY(dashboard->property("highlighted").toBool());

        click(drawer->findChild<QAbstractButton *>(QStringLiteral("drawerItem:/invoice-list")));
        QVERIFY(waitFor([&] { return !isDrawerOpen(shell); }));
        Navigator *inner = shell->innerNavigator();
        // Choosing from the drawer replaces the page instead of stacking a new one on it, so the
        // depth stays 1.
        QCOMPARE(inner->depth(), 1);
        QCOMPARE(inner->currentRoute()->name(), QStringLiteral("/invoice-list"));
        QVERIFY(
            waitFor([&] { return shell->currentRouteName() == QStringLiteral("/invoice-list"); }));
    }

    void inAWideWindowTheDrawerIsDockedAndPagesGoBack() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(1000, 760), realShell);
        auto *shell = tree.find<RootLayout>(QStringLiteral("rootLayout"));
        QVERIFY(shell && shell->isDocked());
        QVERIFY(shell->drawer() && shell->drawer()->isVisible());
        QVERIFY(!tree.visible(QStringLiteral("headerMenu")));
        QVERIFY(!tree.visible(QStringLiteral("headerBack")));

        // The user menu, in contrast to the drawer, puts its page on top. The depth becomes 2 and
        // the back button appears beside the docked drawer.
        choose(tree, QStringLiteral("profile"));
        QVERIFY(waitFor([&] { return shell->innerNavigator()->depth() == 2; }));
        QVERIFY(tree.visible(QStringLiteral("headerBack")));
        click(tree.visible(QStringLiteral("headerBack")));
        QCOMPARE(shell->innerNavigator()->depth(), 1);
    }

    // The routed forms with a header of their own: beside the docked drawer no menu button (the
    // way back is the back arrow); with the drawer as a slide-out, the menu button slides it out.
    void theRoutedFormsOfferTheMenuButtonOnlyForTheSlideOut_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::newRow("Add Invoice") << "/invoice-form"
                                     << "Add Invoice";
        QTest::newRow("Add Income") << "/income-add"
                                    << "Add Income";
    }
    void theRoutedFormsOfferTheMenuButtonOnlyForTheSlideOut() {
        QFETCH(QString, route);
        QFETCH(QString, title);
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(1366, 768), realShell);
        // Add Income reads the accounts' holder.
        tree.providers()->registerHolder<AccountProvider>();
        auto *shell = tree.find<RootLayout>(QStringLiteral("rootLayout"));
        QVERIFY(shell && shell->isDocked());
        // The holder registered above has to be there before this line, because the pushed form
        // may read it while it is being built.
        shell->innerNavigator()->pushNamed(route);
        // Finds the header by its visible title and returns the widget its buttons are searched
        // in, or null. It is called anew for each check, so a header rebuilt by a resize is found
        // again.
        const auto titled = [&tree, &title] {
            for (auto *label : tree.window()->findChildren<ElidedLabel *>("headerTitle"))
                if (label->isVisible() && label->text() == title)
                    return label->parentWidget();
            // Both returns of the lambda need the same type for it to be deduced, and a bare
            // nullptr would not match the QWidget pointer above.
            return static_cast<QWidget *>(nullptr);
        };
        QTRY_VERIFY(titled());
        // findChild finds hidden children too, so an absent button and one that is present but
        // hidden are both accepted.
        QVERIFY(!titled()->findChild<QWidget *>("headerMenu") ||
                !titled()->findChild<QWidget *>("headerMenu")->isVisible());
        QTRY_VERIFY(titled()->findChild<QWidget *>("headerBack") &&
                    titled()->findChild<QWidget *>("headerBack")->isVisible());

        tree.window()->resize(999, 700);
        QTRY_VERIFY(!shell->isDocked());
        // titled() is tested first because the header may be out of sight for a moment during the
        // resize; the macro then simply tries again.
        QTRY_VERIFY(titled() && titled()->findChild<QWidget *>("headerMenu") &&
                    titled()->findChild<QWidget *>("headerMenu")->isVisible());
        click(titled()->findChild<QWidget *>("headerMenu"));
        QTRY_VERIFY(isDrawerOpen(shell));
    }

    void logoutFromTheDockedDrawerRestartsTheRoot() {
        TestApp app;
        storeSignedInSession(app, true);
        app.server().onJson("POST", QStringLiteral("/auth/logout"), json(R"({"status":true})"));
        Tree tree(QSize(1280, 760), realShell);
        const quint64 keyBefore = tree.restartWidget()->key();
        QPointer<AuthProvider> auth = &tree.providers()->read<AuthProvider>();

        click(tree.visible(QStringLiteral("drawerLogout")));
        // The drawer asks before it logs out, and this button of the dialog confirms. The dialog
        // has to be there right after the click above, as nothing waits for it.
        click(tree.visible(QStringLiteral("logoutDialogLogout")));
        QVERIFY(waitFor([&] { return tree.restartWidget()->key() > keyBefore; }));
        QVERIFY(tree.showsLogin());
        QVERIFY(!tree.visible(QStringLiteral("rootLayout")));
        QVERIFY(auth.isNull());
        QVERIFY(!hasToken());
    }
};

// The classes with Q_OBJECT are defined in a source file and not in a header, so their moc code is
// included at the end, after the definitions it needs.
KESTROVE_TEST(AppHeaderTest)
KESTROVE_TEST(HeaderInShellTest)
KESTROVE_TEST(HeaderUserMenuTest)

#include "header_test.moc"
