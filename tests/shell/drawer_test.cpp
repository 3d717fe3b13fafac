/*
 * Exercises the navigation drawer as a widget on its own and inside the running application, then
 * the logout dialog reached from its footer. The drawers are built from AppShell::drawerEntries(),
 * and the tests find their parts by object name ("drawerItem:" plus a route, "drawerGroup:" plus a
 * heading) and read their state from properties such as "active", "expanded" and "chevron". Tests
 * of navigation or logout make a TestApp, store a signed-in session in it and then build the Tree,
 * in that order, since the tree starts from the stored session. Layout, scrolling and focus settle
 * on later turns of the event loop, so many checks retry instead of reading once. Overlay
 * animations are a static switch, turned off before each test and on again after it.
 */
#include "composition/app_shell.h"
#include "core/app_theme.h"
#include "shell_frame_fixtures.h"
#include "support/drawer_input.h"
#include "support/test_registry.h"
#include "ui/slide_out_drawer.h"
#include "widgets/drawer_entry_button.h"
#include "widgets/drawer_menu.h"
#include "widgets/hover_float.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

using namespace ShellFrameFixtures;

namespace {

using DrawerInput::litRoutes;

// Lists the headings of the groups whose boolean property is set, such as {"Users"} for "active"
// on /customer-list. A property that was never set reads as false, so its group is left out.
QStringList groupsWith(AppDrawer *drawer, const char *property) {
    QStringList groups;
    for (auto *button : drawer->findChildren<QAbstractButton *>()) {
        if (button->objectName().startsWith(QStringLiteral("drawerGroup:")) &&
            button->property(property).toBool())
            groups << button->text();
    }
    return groups;
}

// Takes the full object name with its prefix, unlike tapEntry() below, which takes the bare route.
QAbstractButton *entry(QWidget *root, const QString &name) {
    return DrawerInput::drawerButton(root, name);
}

// A failed QVERIFY2 returns from this helper and not from its caller: the failure is recorded, but
// the calling test runs on to its next check.
void tapEntry(AppDrawer *drawer, const QString &route) {
    QVERIFY2(DrawerInput::tapEntry(drawer, route), qPrintable(route));
}

// Names in the navigator's own order, bottom page first: two pushes on the dashboard give
// {"/dashboard", "/quotation-form", "/customer-add"}.
QStringList stackNames(Navigator *navigator) {
    QStringList names;
    for (const Route *route : navigator->routes())
        names << route->name();
    return names;
}

} // namespace

class AppDrawerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, after a
    // failure too, so the switch can't stay off for the tests that follow.
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void theMenuOpensThirtyRoutesInItsOrder() {
        QStringList routes = DrawerMenu::entryRoutes(AppShell::drawerEntries());
        QCOMPARE(routes.size(), 30);
        QCOMPARE(routes.first(), QStringLiteral("/dashboard"));
        QCOMPARE(routes.last(), QStringLiteral("/invoice-templates"));
        // removeDuplicates() returns how many strings it took out, so 0 proves the thirty routes
        // distinct. It changes the list, which is why the list isn't const.
        QCOMPARE(routes.removeDuplicates(), 0);

        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        QStringList sections;
        for (auto *label : drawer.findChildren<QLabel *>(QStringLiteral("drawerSection")))
            sections << label->text();
        QCOMPARE(sections, (QStringList{"OVERVIEW", "OPERATIONS", "INVENTORY & USERS",
                                        "FINANCE & REPORTING", "SETTINGS & SYSTEM"}));
        // Three labels that can't be worked out from their routes, so a changed text or a swapped
        // route shows up here.
        QCOMPARE(entry(&drawer, QStringLiteral("drawerItem:/sales-part"))->text(),
                 QStringLiteral("Part Sells"));
        QCOMPARE(entry(&drawer, QStringLiteral("drawerItem:/compliance"))->text(),
                 QStringLiteral("Compliance (RTO & MOT)"));
        QCOMPARE(entry(&drawer, QStringLiteral("drawerItem:/branch-admin-list"))->text(),
                 QStringLiteral("Branch Admins"));
        QCOMPARE(entry(&drawer, QStringLiteral("drawerLogout"))->text(), QStringLiteral("Logout"));
        // Read on a drawer that was never shown or resized: the width is set when the drawer is
        // built, not by a surrounding layout.
        QCOMPARE(drawer.width(), 260);
    }

    void highlightAndGroupsFollowTheCurrentRoute_data() {
        // "lit" holds the routes of highlighted entries and "active" the headings of groups that
        // own the route. The two are separate because a route can mark its group without having an
        // entry to light.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("lit");
        QTest::addColumn<QStringList>("active");
        QTest::newRow("dashboard") << "/dashboard" << QStringList{"/dashboard"} << QStringList{};
        QTest::newRow("an item") << "/invoice-list" << QStringList{"/invoice-list"}
                                 << QStringList{};
        // A sub-item lights its own entry and marks its group as well.
        QTest::newRow("a sub-item")
            << "/gatepass-list" << QStringList{"/gatepass-list"} << QStringList{"Job Card"};
        QTest::newRow("customers")
            << "/customer-list" << QStringList{"/customer-list"} << QStringList{"Users"};
        // Reached from within the group's pages but without an entry of its own: the heading is
        // marked and nothing is lit.
        QTest::newRow("model list: group only")
            << "/vehicle-model-list" << QStringList{} << QStringList{"Vehicles"};
        QTest::newRow("accounts: group only")
            << "/accounts" << QStringList{} << QStringList{"Accounts"};
        QTest::newRow("tax list") << "/tax-list" << QStringList{"/tax-list"}
                                  << QStringList{"Accounts"};
        QTest::newRow("profile") << "/profile" << QStringList{} << QStringList{};
        QTest::newRow("customer form") << "/customer-add" << QStringList{} << QStringList{};
        QTest::newRow("unknown name") << "/payment-add" << QStringList{} << QStringList{};
        // Routes are matched exactly. A different letter case or a trailing slash makes an unknown
        // route, which lights nothing and marks no group.
        QTest::newRow("other letter case") << "/Dashboard" << QStringList{} << QStringList{};
        QTest::newRow("trailing slash") << "/stock-list/" << QStringList{} << QStringList{};
    }
    void highlightAndGroupsFollowTheCurrentRoute() {
        QFETCH(QString, route);
        QFETCH(QStringList, lit);
        QFETCH(QStringList, active);

        // The docked and the slide-out form must agree, so each row is run on both.
        for (const bool docked : {true, false}) {
            AppDrawer drawer(AppShell::drawerEntries(), route, docked, nullptr);
            QCOMPARE(litRoutes(&drawer), lit);
            QCOMPARE(groupsWith(&drawer, "active"), active);
            // A group is built open exactly when it is active.
            QCOMPARE(groupsWith(&drawer, "expanded"), active);
        }
    }

    // Sizes are pixels: in the 260-pixel drawer every entry reads whole, none is cut.
    void everyEntryFitsTheDockedDrawer() {
        // The program's font (Roboto, pixel-sized).
        const QFont appFont = QApplication::font();
        // The font is application-wide. The guard restores it on an early return from a failed
        // check too, and being declared before the drawer it runs after the drawer is gone.
        QApplication::setFont(AppTheme::lightTheme().font);
        const auto restore = qScopeGuard([appFont] { QApplication::setFont(appFont); });
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        // Tall enough to give the opened groups room: an entry scrolled out of view isn't painted
        // by repaint(), so its reported text would not be renewed.
        drawer.resize(AppDrawer::dockedWidth, 2400);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        // Open every group, so that its sub-items are laid out and drawn too.
        for (auto *button : drawer.findChildren<QAbstractButton *>())
            if (button->objectName().startsWith(QStringLiteral("drawerGroup:")) &&
                !button->property("expanded").toBool())
                button->click();
        // Once the opened groups are laid out, every entry drawn says its whole text.
        int checked = 0;
        // Called again on each retry of QTRY_COMPARE, so it resets the count each time; "checked"
        // then tells of the last pass and not of the sum. It returns the shortened texts, which
        // the failure message will show.
        const auto cutTexts = [&] {
            QStringList cut;
            checked = 0;
            for (auto *button : drawer.findChildren<QAbstractButton *>()) {
                if (!button->isVisible() || button->text().isEmpty())
                    continue;
                // Forces a paint at the present width before the property is read, so the answer
                // doesn't come from an earlier layout.
                button->repaint();
                const QVariant shown = button->property("displayedText");
                // A button that doesn't report its drawn text can't be judged, so it is passed
                // over and not counted.
                if (!shown.isValid())
                    continue;
                ++checked;
                if (shown.toString() != button->text())
                    cut << shown.toString();
            }
            return cut;
        };
        QTRY_COMPARE(cutTexts(), QStringList());
        // Without this the test would also pass if no button reported its text, since the list of
        // cut texts would be empty.
        QVERIFY(checked > 10);
        auto *compliance = entry(&drawer, QStringLiteral("drawerItem:/compliance"));
        QVERIFY(compliance);
        QCOMPARE(compliance->property("displayedText").toString(),
                 QStringLiteral("Compliance (RTO & MOT)"));
    }

    void aHighlightedItemShowsTheTealBar() {
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/service-list"), true, nullptr);
        drawer.resize(AppDrawer::dockedWidth, 900);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        auto *lit = entry(&drawer, QStringLiteral("drawerItem:/service-list"));
        auto *plain = entry(&drawer, QStringLiteral("drawerItem:/quotation-list"));
        // Reads one pixel, two logical pixels in from the right edge at half height, where the bar
        // is drawn. The position is scaled because the grabbed image is in device pixels.
        const auto rightEdge = [](QAbstractButton *button) {
            const QImage image = button->grab().toImage();
            return QColor::fromRgb(
                image.pixel(int((button->width() - 2) * image.devicePixelRatio()),
                            int(button->height() / 2 * image.devicePixelRatio())));
        };
        // The constant is 0xAARRGGBB. QColor::fromRgb() ignores the alpha byte and gives an opaque
        // colour on both sides of the comparison.
        QCOMPARE(rightEdge(lit), QColor::fromRgb(0xFF1ABB9C));
        QVERIFY(rightEdge(plain) != QColor::fromRgb(0xFF1ABB9C));
    }

    void anActiveGroupKeepsItsIconVisible() {
        // The icon's box at the header's left: bright strokes over the navy drawer, whether or
        // not one of the group's pages is open.
        const auto brightIconPixels = [](AppDrawer &drawer) {
            auto *header = entry(&drawer, QStringLiteral("drawerGroup:Users"));
            // Grabbed with the drawer's gradient behind it, as it shows.
            const QImage image =
                drawer.grab(QRect(header->mapTo(&drawer, QPoint(0, 0)), header->size())).toImage();
            const qreal ratio = image.devicePixelRatio();
            int bright = 0;
            // A box of 20 by 20 logical pixels, centred vertically: in a header 44 high it covers
            // rows 12 to 31. One device pixel is sampled per logical one, so the count can't
            // exceed 400 whatever the screen's scale.
            for (int y = (header->height() - 20) / 2; y < (header->height() + 20) / 2; ++y)
                for (int x = 12; x < 32; ++x)
                    if (QColor::fromRgb(image.pixel(int(x * ratio), int(y * ratio))).lightness() >
                        180)
                        ++bright;
            return bright;
        };
        // Two drawers that differ in their route: on /dashboard the Users group is idle, on
        // /customer-list it is active.
        AppDrawer plain(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        plain.resize(AppDrawer::dockedWidth, 900);
        plain.show();
        AppDrawer active(AppShell::drawerEntries(), QStringLiteral("/customer-list"), true,
                         nullptr);
        active.resize(AppDrawer::dockedWidth, 900);
        active.show();
        QVERIFY(QTest::qWaitForWindowExposed(&active));
        // Makes sure that the second drawer really shows the active look; otherwise both counts
        // would measure the same state.
        QVERIFY(entry(&active, QStringLiteral("drawerGroup:Users"))->property("active").toBool());
        QVERIFY(brightIconPixels(plain) > 10);
        QVERIFY2(brightIconPixels(active) > 10, "the active group's icon vanished");
    }

    void theListScrollsToItsLastEntry() {
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        // 704 pixels, too short for the whole menu, so the last entry has to be reached by
        // scrolling.
        drawer.resize(AppDrawer::dockedWidth, 768 - 64);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        auto *list = drawer.findChild<QScrollArea *>(QStringLiteral("drawerList"));
        QVERIFY(list);
        auto *last = entry(&drawer, QStringLiteral("drawerItem:/invoice-templates"));
        QVERIFY(last);
        // Scrolled to the end, as far as the wheel goes: the last entry shows whole.
        const auto cut = [&] {
            // Set anew on each retry, because the maximum can still grow while the list is being
            // laid out.
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            // In viewport coordinates a negative top means cut off above, and a bottom beyond the
            // viewport's height means cut off below.
            const QRect shown(last->mapTo(list->viewport(), QPoint(0, 0)), last->size());
            if (list->viewport()->rect().contains(shown))
                return QString();
            // The failing position is returned as text so that QTRY_COMPARE prints it; an empty
            // string stands for "shows whole".
            return QStringLiteral("entry at %1..%2, list %3 high")
                .arg(shown.top())
                .arg(shown.bottom())
                .arg(list->viewport()->height());
        };
        QTRY_COMPARE(cut(), QString());
    }

    // The current entry shows whole in the list, wherever it sits in the menu and however short
    // the window: opened on it, and when the route changes while the drawer shows.
    void theCurrentEntryShowsWhole_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("height");
        // Three heights (704, 636 and 480) by five routes make fifteen rows, named like
        // "/compliance at 704".
        for (const int height : {768 - 64, 700 - 64, 480}) {
            for (const char *route : {"/compliance", "/invoice-templates", "/expense-list",
                                      "/branch-admin-list", "/dashboard"})
                QTest::addRow("%s at %d", route, height) << QString::fromLatin1(route) << height;
        }
    }
    void theCurrentEntryShowsWhole() {
        QFETCH(QString, route);
        QFETCH(int, height);
        // The entry, or the header of its group while the group is closed.
        const auto wholeInList = [](AppDrawer *drawer, const QString &current) {
            auto *list = drawer->findChild<QScrollArea *>(QStringLiteral("drawerList"));
            QWidget *shownEntry = entry(drawer, QStringLiteral("drawerItem:") + current);
            // isVisible() stays true for an entry that is merely scrolled away, so false here
            // means that its group is closed. The header of the active group then stands in for
            // it.
            if (shownEntry && !shownEntry->isVisible()) {
                shownEntry = nullptr;
                for (auto *button : drawer->findChildren<QAbstractButton *>())
                    if (button->objectName().startsWith(QStringLiteral("drawerGroup:")) &&
                        button->property("active").toBool())
                        shownEntry = button;
            }
            // A missing list or entry counts as "not yet" and not as a crash, since the check is
            // retried.
            if (!list || !shownEntry)
                return false;
            const QRect shown(shownEntry->mapTo(list->viewport(), QPoint(0, 0)),
                              shownEntry->size());
            return list->viewport()->rect().contains(shown);
        };

        AppDrawer opened(AppShell::drawerEntries(), route, true, nullptr);
        opened.resize(AppDrawer::dockedWidth, height);
        opened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opened));
        QTRY_VERIFY(wholeInList(&opened, route));
        // An entry of the first screenful leaves the list at its top, the first section whole.
        if (route == QLatin1String("/dashboard")) {
            // The drawer reveals its entry on the turn after it is shown or resized: a turn
            // asked for now comes after those.
            bool turned = false;
            QTimer::singleShot(0, &opened, [&turned] { turned = true; });
            QTRY_VERIFY(turned);
            auto *list = opened.findChild<QScrollArea *>(QStringLiteral("drawerList"));
            // Revealing an entry must not scroll further than needed: the dashboard already shows
            // at the top, so the scroll value stays 0.
            QCOMPARE(list->verticalScrollBar()->value(), 0);
        }

        // Shown on the dashboard, then moved to the route by the shell.
        AppDrawer moved(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        moved.resize(AppDrawer::dockedWidth, height);
        moved.show();
        QVERIFY(QTest::qWaitForWindowExposed(&moved));
        // Changing the route doesn't open a closed group, as
        // theDockedDrawerKeepsTheUsersChoicesAcrossRouteChanges shows. For a sub-item's route it
        // is therefore the group's header that must come into view.
        moved.setCurrentRoute(route);
        QTRY_VERIFY(wholeInList(&moved, route));
    }

    // An entry the keyboard reaches shows whole with its focus ring, clear of the fade at the
    // list's edges, however short the window (a window of 1366x768 at scale 2 is 384 high): the
    // last entry of a group just opened by keys, and the menu's last.
    void aFocusedEntryShowsClearOfTheListsEdges_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("reached");
        // Heights of 384, 320 and 636, each with both targets.
        for (const int height : {384, 384 - 64, 700 - 64}) {
            QTest::addRow("Gate Pass at %d", height) << height << "/gatepass-list";
            QTest::addRow("the last entry at %d", height) << height << "/invoice-templates";
        }
    }
    void aFocusedEntryShowsClearOfTheListsEdges() {
        QFETCH(int, height);
        QFETCH(QString, reached);
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        drawer.resize(AppDrawer::dockedWidth, height);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        // Looks up the focused widget at each press, so a series of keys follows the focus from
        // entry to entry. Something must have focus before it is called.
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        const QString name = QStringLiteral("drawerItem:") + reached;
        if (reached == QLatin1String("/gatepass-list")) {
            auto *jobCard = entry(&drawer, QStringLiteral("drawerGroup:Job Card"));
            // The tab reason makes this count as focus given by the keyboard, which is how a user
            // would arrive here.
            jobCard->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(jobCard->hasFocus());
            // The first Right opens the closed group and leaves the focus on its header, the
            // second steps to its first item, and Down goes on to Gate Pass.
            press(Qt::Key_Right);
            press(Qt::Key_Right);
            press(Qt::Key_Down);
        } else {
            entry(&drawer, QStringLiteral("drawerItem:/dashboard"))->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(QApplication::focusWidget());
            // End jumps to the last entry that shows, far below the visible part of the list, so
            // the list has to scroll to follow the focus.
            press(Qt::Key_End);
        }
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), name);
        QWidget *focused = QApplication::focusWidget();
        auto *list = drawer.findChild<QScrollArea *>(QStringLiteral("drawerList"));
        // The entry with its ring (2 pixels away, 2 wide), where the list shows it.
        constexpr int ringReach = 5;
        // Names the reason for a failure, or returns an empty string once the entry and its ring
        // are clear. It is evaluated on each retry because the scroll may still be under way.
        const auto where = [&] {
            // Mapped to the list and not to its viewport, because the fades are looked up as the
            // list's descendants and compared in the same coordinates.
            const QRect ringed = QRect(focused->mapTo(list, QPoint(0, 0)), focused->size())
                                     .adjusted(-ringReach, -ringReach, ringReach, ringReach);
            // The sideways growth is taken back, so the ring needs five pixels of room above and
            // below but none at the left and right.
            if (!list->viewport()->geometry().contains(
                    ringed.adjusted(ringReach, 0, -ringReach, 0)))
                return QStringLiteral("outside the list");
            // A hidden fade covers nothing, so just the visible ones can spoil the ring.
            for (auto *fade : list->findChildren<QWidget *>(QRegularExpression("^drawerListFade")))
                if (fade->isVisible() && fade->geometry().intersects(ringed))
                    return QStringLiteral("under ") + fade->objectName();
            return QString();
        };
        QTRY_COMPARE(where(), QString());
    }

    // Whatever the list's scroll, nothing is cut off at its edges: the row of pixels on the line
    // above the footer (and under the brand block, once scrolled) is the drawer's own colour, so
    // no entry or section label seems to slide under the footer.
    void theListsEdgesShowOnlyTheDrawer() {
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        drawer.resize(AppDrawer::dockedWidth, 700 - 64);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        auto *list = drawer.findChild<QScrollArea *>(QStringLiteral("drawerList"));
        QScrollBar *bar = list->verticalScrollBar();
        // Waits for a real scroll range. With a maximum still at 0 the loop below would look at
        // the unscrolled list and no further.
        QTRY_VERIFY(bar->maximum() > 0);
        // The viewport's rectangle in the drawer's coordinates, as the picture is taken of the
        // whole drawer and not of the list.
        const QRect port(list->viewport()->mapTo(&drawer, QPoint(0, 0)), list->viewport()->size());
        for (int value = 0; value <= bar->maximum(); value += 5) {
            bar->setValue(value);
            // The content sits at minus the scroll value: at 15 its y is -15. The picture is taken
            // once the content has really moved there.
            QTRY_COMPARE(list->widget()->y(), -value);
            const QImage image = drawer.grab().toImage();
            for (const int y : {port.bottom(), port.top()}) {
                if (y == port.top() && value == 0)
                    continue; // the list's own top: nothing above it
                // The drawer's colour on that line, left of every entry.
                const QColor behind = image.pixelColor(port.left() + 2, y);
                // Leaves out twelve pixels at either side and compares the rest of the row with
                // the colour at its left end.
                for (int x = port.left() + 12; x < port.right() - 12; ++x) {
                    const QColor seen = image.pixelColor(x, y);
                    // The largest difference among the three channels. Up to 16 is allowed because
                    // the drawer's background is a gradient and varies slightly along the row,
                    // while text or an icon would differ far more.
                    const int difference = std::max({std::abs(seen.red() - behind.red()),
                                                     std::abs(seen.green() - behind.green()),
                                                     std::abs(seen.blue() - behind.blue())});
                    QVERIFY2(difference <= 16,
                             qPrintable(
                                 QStringLiteral("scrolled %1: (%2, %3)").arg(value).arg(x).arg(y)));
                }
            }
        }
    }

    void aGroupHeaderOpensAndClosesAndNavigatesNowhere() {
        TestApp app;
        // The second argument tells whether "remember me" is on. The session has to be stored
        // before the Tree is built, or the application would start without it.
        storeSignedInSession(app, false);
        Tree tree;
        auto *shell = tree.find<DockedShell>(QStringLiteral("dockedShell"));
        QVERIFY(shell);
        AppDrawer *drawer = shell->drawer();
        auto *vehicles = entry(drawer, QStringLiteral("drawerGroup:Vehicles"));
        // A group's sub-items sit in a container of their own, and opening or closing the group
        // shows or hides that container.
        QWidget *children =
            drawer->findChild<QWidget *>(QStringLiteral("drawerGroupChildren:Vehicles"));
        QVERIFY(!children->isVisible());

        click(vehicles);
        QVERIFY(children->isVisible());
        QVERIFY(vehicles->property("expanded").toBool());
        // Opening is not activating: the chevron and the colours stay those of an idle group.
        QVERIFY(!vehicles->property("active").toBool());
        click(vehicles);
        QVERIFY(!children->isVisible());
        QVERIFY(app.fence());
        // Still the one page it started with: a click on a header pushed nothing and replaced
        // nothing.
        QCOMPARE(stackNames(shell->navigator()), QStringList{"/dashboard"});
    }

    void theDockedDrawerKeepsTheUsersChoicesAcrossRouteChanges() {
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/customer-list"), true,
                         nullptr);
        drawer.show();
        auto *users = entry(&drawer, QStringLiteral("drawerGroup:Users"));
        auto *accounts = entry(&drawer, QStringLiteral("drawerGroup:Accounts"));
        // A drawer built on a group's route starts with that group open, which gives the user
        // something to close.
        QVERIFY(users->property("expanded").toBool());
        click(users); // the user closes the active group
        // Another page of the same group: Users stays active and the new entry is lit inside it,
        // yet the group is not opened again.
        drawer.setCurrentRoute(QStringLiteral("/employee-list"));
        QVERIFY(!users->property("expanded").toBool());
        QVERIFY(users->property("active").toBool());
        QCOMPARE(litRoutes(&drawer), QStringList{"/employee-list"});
        // A group that becomes active later stays as the user left it.
        drawer.setCurrentRoute(QStringLiteral("/tax-list"));
        QVERIFY(accounts->property("active").toBool());
        // Construction opens the active group but a change of route doesn't: "expanded" then
        // belongs to the user and "active" to the route.
        QVERIFY(!accounts->property("expanded").toBool());
        QVERIFY(!users->property("active").toBool());
    }

    void anEntryReplacesTheWholeInnerStack() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        auto *shell = tree.find<DockedShell>(QStringLiteral("dockedShell"));
        Navigator *inner = shell->navigator();
        inner->pushNamed(QStringLiteral("/quotation-form"));
        inner->pushNamed(QStringLiteral("/customer-add"));
        // The shell learns its current route from the navigator's notifications, so the test waits
        // for it before looking at the drawer.
        QVERIFY(waitFor([&] { return shell->currentRoute() == QStringLiteral("/customer-add"); }));
        QCOMPARE(stackNames(inner),
                 (QStringList{"/dashboard", "/quotation-form", "/customer-add"}));
        // Neither form has an entry in the menu, so nothing is lit while one is on top.
        QVERIFY(litRoutes(shell->drawer()).isEmpty());

        tapEntry(shell->drawer(), QStringLiteral("/customer-list"));
        // Read straight after the tap, with no wait: the three pages must have been replaced by
        // one within the click itself.
        QCOMPARE(stackNames(inner), QStringList{"/customer-list"});
        QVERIFY(!inner->canPop());
        QVERIFY(tree.visible(QStringLiteral("page:/customer-list")));
        // The shell's observer reports the one push: the drawer highlights the new entry.
        QVERIFY(
            waitFor([&] { return litRoutes(shell->drawer()) == QStringList{"/customer-list"}; }));
        QCOMPARE(groupsWith(shell->drawer(), "active"), QStringList{"Users"});
        // No back button: there is no page to go back to.
        QVERIFY(!tree.visible(QStringLiteral("headerBack")));
    }

    void tappingTheCurrentEntryLeavesTheStackAlone() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        auto *shell = tree.find<DockedShell>(QStringLiteral("dockedShell"));
        Navigator *inner = shell->navigator();
        // Pointers are kept instead of names, because a reload of /dashboard would leave the same
        // name on the stack but with a new page that has lost its state.
        const Route *before = inner->currentRoute();
        QWidget *pageBefore = inner->currentPage();
        tapEntry(shell->drawer(), QStringLiteral("/dashboard"));
        // Gives late effects of the tap a chance to show before the stack is compared with the one
        // from before.
        QVERIFY(app.fence());
        QCOMPARE(inner->currentRoute(), before);
        QCOMPARE(inner->currentPage(), pageBefore);
        QCOMPARE(inner->depth(), 1);
    }

    void theSlideOutDrawerClosesOnATap() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(900, 700));
        auto *shell = tree.find<DockedShell>(QStringLiteral("dockedShell"));
        Navigator *inner = shell->navigator();

        // On the current route: the drawer only closes.
        showDrawer(inner, new AppDrawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"),
                                        false, inner));
        QVERIFY(isDrawerOpen(inner));
        // The shell has a docked drawer of its own in the same window, so the slide-out one is
        // picked out as the drawer that is visible and not docked.
        AppDrawer *slideOut = nullptr;
        for (auto *drawer : tree.window()->findChildren<AppDrawer *>())
            if (!drawer->isDocked() && drawer->isVisible())
                slideOut = drawer;
        QVERIFY(slideOut);
        QWidget *page = inner->currentPage();
        tapEntry(slideOut, QStringLiteral("/dashboard"));
        QVERIFY(waitFor([&] { return !isDrawerOpen(inner); }));
        // The same page object, so tapping the current route didn't rebuild the page beneath the
        // drawer.
        QCOMPARE(inner->currentPage(), page);

        // Elsewhere: it closes and the entry's page replaces the stack.
        inner->pushNamed(QStringLiteral("/profile"));
        showDrawer(inner, new AppDrawer(AppShell::drawerEntries(), QStringLiteral("/profile"),
                                        false, inner));
        QVERIFY(isDrawerOpen(inner));
        // A guarded pointer, as this drawer can be deleted once the tap closes it. The search
        // tests visibility again, so a closed drawer that still awaits deletion isn't taken for
        // the new one.
        QPointer<AppDrawer> second;
        for (auto *drawer : tree.window()->findChildren<AppDrawer *>())
            if (!drawer->isDocked() && drawer->isVisible())
                second = drawer;
        QVERIFY(second);
        tapEntry(second, QStringLiteral("/stock-list"));
        QVERIFY(waitFor([&] { return !isDrawerOpen(inner); }));
        // /profile and the page under it are both gone: the slide-out drawer replaces the stack
        // just as the docked one does.
        QCOMPARE(stackNames(inner), QStringList{"/stock-list"});
    }

    // By keyboard alone: Tab comes into the menu at the current page's entry (one stop for all
    // of them), the arrows walk the entries that show and open, enter and leave groups, Enter
    // opens a page; the entry with the keyboard wears a ring and an open group's arrow points
    // down.
    void theMenuWorksByKeys() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree;
        auto *shell = tree.find<DockedShell>(QStringLiteral("dockedShell"));
        QVERIFY(shell);
        AppDrawer *drawer = shell->drawer();
        // Keyboard focus exists just in an active window, so focusWidget() below would be null
        // without this wait.
        tree.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tree.window()));
        const auto focused = [] { return QApplication::focusWidget(); };
        const auto name = [&] { return focused() ? focused()->objectName() : QString(); };
        // Falls back to the window while nothing has focus, so the first Tab has somewhere to go.
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(focused() ? focused() : tree.window(), key);
        };

        auto *dashboard = entry(drawer, QStringLiteral("drawerItem:/dashboard"));
        // Taken before the entry has focus, to be compared with the focused look further down: a
        // difference shows that the focus is drawn.
        const QImage idle = dashboard->grab().toImage();
        // Widgets outside the drawer may come first in the tab order. The bound of twelve stops
        // the search if the drawer can't be reached, and the next check then fails.
        for (int i = 0; i < 12 && !drawer->isAncestorOf(focused()); ++i)
            press(Qt::Key_Tab);
        QTRY_COMPARE(name(), QStringLiteral("drawerItem:/dashboard"));
        QVERIFY(dashboard->grab().toImage() != idle);

        // The menu is one stop: Tab goes on to the footer.
        press(Qt::Key_Tab);
        QTRY_COMPARE(name(), QStringLiteral("drawerLogout"));
        // Shift+Tab from the footer comes back to the current page's entry, and not to whichever
        // entry happens to be last.
        press(Qt::Key_Backtab);
        QTRY_COMPARE(name(), QStringLiteral("drawerItem:/dashboard"));

        auto *jobCard = entry(drawer, QStringLiteral("drawerGroup:Job Card"));
        press(Qt::Key_Down);
        QTRY_COMPARE(name(), QStringLiteral("drawerGroup:Job Card"));
        // A closed group is passed by Down.
        press(Qt::Key_Down);
        QTRY_COMPARE(name(), QStringLiteral("drawerGroup:Vehicles"));
        // Back to Job Card. Walking over a group in either direction must leave it closed.
        press(Qt::Key_Up);
        QTRY_VERIFY(!jobCard->property("expanded").toBool());
        press(Qt::Key_Right);
        QTRY_VERIFY(jobCard->property("expanded").toBool());
        // The chevron property is read after a forced paint, so that it reflects the state just
        // reached and not the one drawn before.
        jobCard->grab();
        QCOMPARE(jobCard->property("chevron").toString(), QStringLiteral("down"));
        QVERIFY(!jobCard->property("active").toBool());
        // The group is open now, so the same key moves into it instead of opening it.
        press(Qt::Key_Right);
        QTRY_COMPARE(name(), QStringLiteral("drawerItem:/jobcard-list"));
        press(Qt::Key_Down);
        QTRY_COMPARE(name(), QStringLiteral("drawerItem:/gatepass-list"));
        press(Qt::Key_Return);
        QVERIFY(waitFor([&] { return shell->currentRoute() == QStringLiteral("/gatepass-list"); }));
        QCOMPARE(stackNames(shell->navigator()), QStringList{"/gatepass-list"});
        // Opening a page must not take the keyboard out of the menu: the focus is expected on the
        // entry of the new page.
        QTRY_COMPARE(name(), QStringLiteral("drawerItem:/gatepass-list"));

        // Left mirrors Right: from a sub-item it goes to the group's header, and on the header of
        // an open group it closes the group.
        press(Qt::Key_Left);
        QTRY_COMPARE(name(), QStringLiteral("drawerGroup:Job Card"));
        press(Qt::Key_Left);
        QTRY_VERIFY(!jobCard->property("expanded").toBool());
        jobCard->grab();
        QCOMPARE(jobCard->property("chevron").toString(), QStringLiteral("right"));
        // Enter opens and closes a group too, and the keyboard stays on it.
        press(Qt::Key_Enter);
        QTRY_VERIFY(jobCard->property("expanded").toBool());
        // Space acts like Enter here, so the group that Enter has just opened is closed again.
        press(Qt::Key_Space);
        QTRY_VERIFY(!jobCard->property("expanded").toBool());
        QTRY_COMPARE(name(), QStringLiteral("drawerGroup:Job Card"));

        // Down to the last entry, which the list scrolls into view.
        press(Qt::Key_End);
        QTRY_COMPARE(name(), QStringLiteral("drawerItem:/invoice-templates"));
        auto *list = drawer->findChild<QScrollArea *>(QStringLiteral("drawerList"));
        QWidget *last = focused();
        // Having focus isn't enough: the entry's rectangle, mapped to the viewport, has to lie
        // wholly inside it.
        const QRect shown(last->mapTo(list->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(list->viewport()->rect().contains(shown));
        press(Qt::Key_Return);
        QVERIFY(
            waitFor([&] { return shell->currentRoute() == QStringLiteral("/invoice-templates"); }));
    }

    // The slide-out drawer opens with the keyboard on the current page's entry; Escape closes it.
    void theSlideOutDrawerOpensWithTheKeyboardOnIt() {
        TestApp app;
        storeSignedInSession(app, false);
        Tree tree(QSize(900, 700));
        auto *shell = tree.find<DockedShell>(QStringLiteral("dockedShell"));
        Navigator *inner = shell->navigator();
        tree.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tree.window()));
        inner->pushNamed(QStringLiteral("/stock-list"));
        showDrawer(inner, new AppDrawer(AppShell::drawerEntries(), QStringLiteral("/stock-list"),
                                        false, inner));
        // The focus arrives after showDrawer() returns, hence the retry; the null test keeps the
        // name from being read too early.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->objectName() ==
                                                       QStringLiteral("drawerItem:/stock-list"));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("drawerItem:/stock-list"));
        // Sent to the focused entry, so the key has to find its way up from inside the drawer to
        // whatever closes it.
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY(waitFor([&] { return !isDrawerOpen(inner); }));
    }

    void anEntryFloatsRightUnderThePointer() {
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        drawer.resize(AppDrawer::dockedWidth, 900);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        auto *button = entry(&drawer, QStringLiteral("drawerItem:/reports"));
        // Each floating entry is wrapped in a HoverFloat, which takes the hover events and shifts
        // its child. The button itself isn't sent any.
        auto *hover = qobject_cast<HoverFloat *>(button->parentWidget());
        QVERIFY(hover);
        const int restX = button->x();

        // The pointer is put on the entry first, so that wherever it was no enter or leave of the
        // system's contradicts the one sent.
        QCursor::setPos(hover->mapToGlobal(QPoint(5, 5)));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), hover->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(hover, &enter);
        QVERIFY(hover->isHovered());
        // Two steps: the offset runs up to its full shift over time, and the button's x then
        // follows, so both are waited for.
        QVERIFY(waitFor([&] { return hover->offset() == HoverFloat::shift; }));
        QTRY_COMPARE(button->x(), restX + HoverFloat::shift);

        // Moved outside the drawer before the leave event goes out, for the same reason as on
        // entering.
        QCursor::setPos(drawer.mapToGlobal(QPoint(-50, -50)));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(hover, &leave);
        QVERIFY(waitFor([&] { return hover->offset() == 0; }));
        QTRY_COMPARE(button->x(), restX);
    }

    // The wheel moves the entries under a pointer that stays: the hover look goes with the
    // pointer to the entry now under it, and leaves the one that scrolled away.
    void aWheelScrollMovesTheHoverToTheEntryUnderThePointer() {
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        drawer.resize(AppDrawer::dockedWidth, 520);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        auto *list = drawer.findChild<QScrollArea *>(QStringLiteral("drawerList"));
        QVERIFY(list);
        QWidget *port = list->viewport();
        // Room for more than 200 pixels of scrolling, so that the wheel turn below can carry the
        // entry away from the pointer.
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 200);
        const QPoint point(port->width() / 2, port->height() / 2);
        // childAt() gives the innermost widget at the point. The walk up to the viewport keeps
        // overwriting the result, so an item inside a group yields the group's row. Null when the
        // point lies on a gap or a section label.
        const auto floatAt = [port, point]() -> HoverFloat * {
            QWidget *under = port->childAt(point);
            HoverFloat *found = nullptr;
            for (; under && under != port; under = under->parentWidget())
                if (auto *row = qobject_cast<HoverFloat *>(under))
                    found = row; // the outermost row: an item, or a whole group
            return found;
        };
        HoverFloat *before = floatAt();
        QVERIFY(before);
        QCursor::setPos(port->mapToGlobal(point));
        QTest::mouseMove(port, point);
        QTRY_VERIFY(before->isHovered());

        // Qt counts 120 units for one notch of a common wheel, so -360 is three notches down. The
        // pixel delta is left empty, as for a plain mouse.
        QWheelEvent wheel(QPointF(point), QPointF(port->mapToGlobal(point)), QPoint(),
                          QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &wheel);
        // Looked up again on each try, because another row comes under the fixed point as the list
        // moves.
        QTRY_VERIFY(floatAt() && floatAt() != before);
        QTRY_VERIFY(!before->isHovered());
        // No mouse move was sent after the wheel, so this hover can come just from the drawer
        // reacting to its own scrolling.
        QTRY_VERIFY(floatAt()->isHovered());
    }

    // The list moves under a still pointer (a wheel, a group opened above it): the entry then
    // under the pointer takes the hover look, and once the pointer leaves the list no entry keeps
    // it, although Qt never told the lit one that the pointer had come.
    void theHoverEndsWhenThePointerLeavesAMovedList_data() {
        QTest::addColumn<bool>("byWheel"); // else a group opens above the pointer
        QTest::newRow("wheel-scrolled") << true;
        QTest::newRow("group opened") << false;
    }
    void theHoverEndsWhenThePointerLeavesAMovedList() {
        QFETCH(bool, byWheel);
        AppDrawer drawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true, nullptr);
        drawer.resize(AppDrawer::dockedWidth, 520);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        auto *list = drawer.findChild<QScrollArea *>(QStringLiteral("drawerList"));
        QVERIFY(list);
        QWidget *port = list->viewport();
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 200);
        // Over the entry below the closed "Job Card" group.
        auto *group = entry(&drawer, QStringLiteral("drawerGroup:Job Card"));
        auto *below = entry(&drawer, QStringLiteral("drawerGroup:Vehicles"));
        QVERIFY(group && below);
        // The centre of the Vehicles header in viewport coordinates. It stays fixed from here on,
        // while the entries move beneath it.
        const QPoint point = below->mapTo(port, below->rect().center());
        // Hover lives in two places, the floating row and the button, and both are collected. A
        // name can appear twice, which does no harm since the checks ask whether a name is present
        // or the list is empty.
        const auto litEntries = [&drawer] {
            QStringList lit;
            for (auto *row : drawer.findChildren<HoverFloat *>())
                if (row->isHovered())
                    lit << row->child()->objectName();
            for (auto *button : drawer.findChildren<DrawerEntryButton *>())
                if (button->isPointerOver())
                    lit << button->objectName();
            return lit;
        };
        QCursor::setPos(port->mapToGlobal(point));
        QTest::mouseMove(port, point);
        QTRY_VERIFY(litEntries().contains(below->objectName()));

        if (byWheel) {
            QWheelEvent wheel(QPointF(point), QPointF(port->mapToGlobal(point)), QPoint(),
                              QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QCoreApplication::sendEvent(port, &wheel);
        } else {
            // Opening Job Card puts its sub-items between the two headers and pushes Vehicles down
            // from under the pointer, without any scrolling.
            group->click();
        }
        // What now lies under the pointer is lit, and only that.
        QTRY_VERIFY(!litEntries().contains(below->objectName()));
        // A separate wait, because there may be a moment when the old entry has lost its look and
        // the new one hasn't got it yet.
        QTRY_VERIFY(!litEntries().isEmpty());

        // The pointer goes to the brand block above the list.
        const QPoint away(20, 20);
        // Checks the premise: if the point lay within the list, an entry could rightly stay lit.
        QVERIFY(!port->rect().contains(port->mapFrom(&drawer, away)));
        QCursor::setPos(drawer.mapToGlobal(away));
        QTest::mouseMove(&drawer, away);
        QTRY_COMPARE(litEntries(), QStringList());
    }
};

// Runs the logout dialog in the whole application, with the test server, credential store and
// preferences at hand to see what each answer sends, clears and keeps.
class DrawerLogoutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void logoutClearsTheSessionRestartsTheRootAndShowsTheLogin_data() {
        QTest::addColumn<bool>("rememberMe");
        QTest::addColumn<int>("logoutStatus");
        QTest::newRow("remember me, server accepts") << true << 200;
        // The server's refusal must not keep the user signed in: the row expects the same cleared
        // session as an accepted logout.
        QTest::newRow("remember me, server fails") << true << 500;
        QTest::newRow("no remember me") << false << 200;
    }
    void logoutClearsTheSessionRestartsTheRootAndShowsTheLogin() {
        QFETCH(bool, rememberMe);
        QFETCH(int, logoutStatus);
        TestApp app;
        storeSignedInSession(app, rememberMe);
        app.server().onJson("POST", QStringLiteral("/auth/logout"),
                            json(R"({"status":true,"message":"Logged out"})"), logoutStatus);
        app.server().onJson("GET", QStringLiteral("/users/customers"),
                            json(R"({"status":true,"data":[{"id":5,"first_name":"Ravi",)"
                                 R"("last_name":"Kumar"}]})"));
        Tree tree;
        QVERIFY(tree.find(QStringLiteral("dockedShell")));

        // The signed-in user's records are loaded into the holders.
        QPointer<AuthProvider> auth = &tree.providers()->read<AuthProvider>();
        QPointer<UserProvider> people = &tree.providers()->read<UserProvider>();
        runTask(people->fetchCustomers());
        // Puts a real record into the old session, so that the later check for an empty holder has
        // something to lose.
        QCOMPARE(people->customers().size(), 1);
        QVERIFY(waitFor([&] { return auth->user().has_value(); }));
        // The key grows with each restart of the root, so a higher one later tells that the tree
        // was rebuilt and not merely navigated to the login page.
        const quint64 keyBefore = tree.restartWidget()->key();

        click(tree.visible(QStringLiteral("drawerLogout")));
        QVERIFY(tree.visible(QStringLiteral("dialogCard")));
        QCOMPARE(tree.visible<QLabel>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Logout or Exit?"));
        QCOMPARE(tree.visible<QLabel>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Choose whether to return to login or exit the application "
                                "completely."));
        click(tree.visible(QStringLiteral("logoutDialogLogout")));

        // Waits for the restart first: until it has happened, the checks below would look at the
        // old tree.
        QVERIFY(waitFor([&] { return tree.restartWidget()->key() > keyBefore; }));
        QVERIFY(tree.showsLogin());
        // One request in the failing row as well: an answer of 500 is not tried again.
        QCOMPARE(app.server().requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
        // What is cleared: the token (credential store and memory), user, role and permissions.
        QVERIFY(!app.plugins().credentialStore->secrets.contains(StorageService::credentialKey()));
        QVERIFY(!hasToken());
        // A reference to the live values, so the checks below see the preferences as they stand
        // after the logout.
        const auto &stored = app.plugins().preferences->values;
        QVERIFY(!stored.contains(StorageService::userDataKey));
        QVERIFY(!stored.contains(StorageService::roleDataKey));
        QVERIFY(!stored.contains(StorageService::permissionsKey));
        // What stays: the saved login, when remember-me is on.
        QCOMPARE(stored.contains(StorageService::savedLoginKey), rememberMe);
        if (rememberMe) {
            QCOMPARE(stored.value(StorageService::savedLoginKey).toString(),
                     QStringLiteral("asha@garage.in"));
            QCOMPARE(stored.value(StorageService::rememberMeKey).toBool(), true);
        }
        // The root was rebuilt: no holder of the previous session (and its records) survives.
        QVERIFY(auth.isNull());
        QVERIFY(people.isNull());
        // existing() can be null when no holder has been made since the restart, and the right
        // side is then skipped. If one has been made, it must not carry over Ravi Kumar's record.
        QVERIFY(tree.providers()->existing<UserProvider>() == nullptr ||
                tree.providers()->read<UserProvider>().customers().isEmpty());
        QVERIFY(!tree.visible(QStringLiteral("dockedShell")));
        QVERIFY(!tree.visible(QStringLiteral("dialogCard")));
        // The login page stands alone, so there is no way back to a page of the ended session.
        QCOMPARE(tree.outerNavigator()->depth(), 1);
    }

    void cancelAndAClickBesideTheDialogLeaveEverything() {
        TestApp app;
        storeSignedInSession(app, true);
        Tree tree;
        const quint64 keyBefore = tree.restartWidget()->key();
        // The check of the dialog's first focus needs an active window.
        tree.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tree.window()));

        click(tree.visible(QStringLiteral("drawerLogout")));
        // The question opens with the keyboard on the answer that changes nothing.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("logoutDialogCancel"));
        click(tree.visible(QStringLiteral("logoutDialogCancel")));
        // The first dialog has to be gone before the second is opened, or the lookup by name could
        // find the old card.
        QVERIFY(waitFor([&] { return !tree.visible(QStringLiteral("dialogCard")); }));

        click(tree.visible(QStringLiteral("drawerLogout")));
        QVERIFY(tree.visible(QStringLiteral("dialogCard")));
        QWidget *barrier = tree.visible(QStringLiteral("overlayBarrier"));
        QVERIFY(barrier);
        // Five pixels in from the barrier's corner, well clear of the dialog card, so the click
        // lands beside it.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(waitFor([&] { return !tree.visible(QStringLiteral("dialogCard")); }));

        QVERIFY(app.fence());
        // Covers both ways out at once: neither Cancel nor the click on the barrier may have told
        // the server anything.
        QVERIFY(app.server().requestsTo("POST", QStringLiteral("/auth/logout")).isEmpty());
        QVERIFY(hasToken());
        QCOMPARE(tree.restartWidget()->key(), keyBefore);
        QVERIFY(tree.visible(QStringLiteral("dockedShell")));
    }

    void exitAppWritesThePreferencesAndLogsNobodyOut() {
        TestApp app;
        storeSignedInSession(app, true);
        Tree tree;
        // Start-up may have written the preferences already, so the count is compared with this
        // one and not with a fixed number.
        const int flushesBefore = app.plugins().preferences->flushCount;

        click(tree.visible(QStringLiteral("drawerLogout")));
        auto *exitButton = tree.visible<QPushButton>(QStringLiteral("logoutDialogExit"));
        QVERIFY(exitButton);
        QCOMPARE(exitButton->text(), QStringLiteral("Exit App"));
        // The click is made while a main loop runs, because leaving the application means ending
        // that loop. A status of 0 is a normal exit.
        QCOMPARE(mainLoopStatusAfter([exitButton] { click(exitButton); }), 0);
        QCOMPARE(app.plugins().preferences->flushCount, flushesBefore + 1);
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", QStringLiteral("/auth/logout")).isEmpty());
        // Exit and logout differ in this: the token is still held after the application has been
        // told to quit.
        QVERIFY(hasToken());
    }
};

// Both classes carry Q_OBJECT and are defined in this source, so the .moc include below has to
// stay for their meta-object code to be compiled.
KESTROVE_TEST(AppDrawerTest)
KESTROVE_TEST(DrawerLogoutTest)

#include "drawer_test.moc"
