/*
 * Drives a signed-in shell in a window and checks that its docked or slide-out drawer, its inner
 * navigator and the current route name stay in step. Each test starts from a SignedInShell,
 * changes the width, pushes routes or uses the drawer, and lets events settle before it compares,
 * because the shell reacts through the event loop. The slots ending in _data fill tables of rows,
 * and the slot of the same name runs once per row. Overlay animations are a static switch shared
 * by the whole process, so they are off only while a test runs.
 */
#include "shell_root_fixtures.h"
#include "support/drawer_input.h"
#include "support/test_registry.h"
#include "ui/app_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/side_panel.h"
#include "ui/slide_out_drawer.h"
#include "widgets/app_drawer.h"
#include "widgets/root_layout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace ShellRootFixtures;

namespace {

// A signed-in application in a window of the given width, showing the shell.
struct SignedInShell {
    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window must not outlive the application and server it was started with.
    TestApp app;
    std::unique_ptr<AppWindow> window;

    // The stored session and the profile answer have to be in place before start(), which then
    // comes up with the shell instead of the login page.
    explicit SignedInShell(int width) {
        storeSession(app, QStringLiteral("tok-asha"));
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        window = std::make_unique<AppWindow>(QSize(width, 800));
        window->start();
    }
    // Asked of the window on each call rather than kept. inner() goes straight through the result,
    // so a test that doubts the shell is there must check shell() first.
    RootLayout *shell() const { return window->shell(); }
    Navigator *inner() const { return shell()->innerNavigator(); }
    // Sets the height back to 800 whatever it was, so a test that needs a lower window resizes the
    // window itself. The wait lets the shell switch between docked and slide-out before the caller
    // looks.
    void resize(int width) {
        window->window()->resize(width, 800);
        settle();
    }
    void push(const QString &name) {
        inner()->pushNamed(name);
        settle();
    }
    // Searches the whole window, so a drawer inside an overlay counts as well as the docked one.
    // isVisible() is false below a hidden ancestor, so a drawer that exists but does not show adds
    // nothing.
    int visibleDrawers() const {
        int count = 0;
        for (AppDrawer *drawer : window->window()->findChildren<AppDrawer *>())
            count += drawer->isVisible() ? 1 : 0;
        return count;
    }
};

} // namespace

// Qt Test calls the private slots in the order they are declared, with init() before and cleanup()
// after each run, which for a table means each row.
class RootLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // With animations on, an overlay could still be sliding or fading when a test looks for it or
    // expects it gone.
    void init() { OverlayHost::setAnimationsEnabled(false); }
    // Runs even when the test has failed, so the next test class finds the animations switched on.
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    // 999 and 1000 pin the edge from both sides: the breakpoint itself already counts as docked.
    // The outer two rows show that nothing changes further away from it.
    void layoutFollowsTheBreakpoint_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("docked");
        QTest::newRow("narrow") << 640 << false;
        QTest::newRow("one under") << 999 << false;
        QTest::newRow("breakpoint") << 1000 << true;
        QTest::newRow("wide") << 1280 << true;
    }
    void layoutFollowsTheBreakpoint() {
        QFETCH(int, width);
        QFETCH(bool, docked);
        SignedInShell shell(width);
        // A failed QVERIFY returns from the test, which keeps the lines below from going through a
        // null shell.
        QVERIFY(shell.shell());
        QCOMPARE(shell.shell()->isDocked(), docked);

        Navigator *inner = shell.inner();
        // The navigator's top left corner in window coordinates. Its x is the room taken by
        // whatever stands to the left: 260 with the docked drawer, 0 without.
        const QPoint navigatorAt = inner->mapTo(shell.window->window(), QPoint(0, 0));
        if (docked) {
            auto *box = shell.window->visible(QStringLiteral("dockedDrawer"));
            QVERIFY(box);
            QCOMPARE(box->width(), 260);
            QCOMPARE(shell.visibleDrawers(), 1);
            QVERIFY(shell.shell()->drawer() && shell.shell()->drawer()->isDocked());
            QCOMPARE(navigatorAt.x(), 260);
            // Drawer and navigator share the full width with no gap: at 1000 the navigator gets
            // 740, at 1280 it gets 1020.
            QCOMPARE(inner->width(), width - 260);
            // Rounded on the left, square on the right.
            QVERIFY(!inner->mask().isEmpty());
            // An empty mask would pass the two corner checks on the left as well, which is why
            // emptiness is ruled out first. The point (20, 0) bounds the curve: by x = 20 the top
            // row must be whole again.
            QVERIFY(!inner->mask().contains(QPoint(0, 0)));
            QVERIFY(!inner->mask().contains(QPoint(0, inner->height() - 1)));
            QVERIFY(inner->mask().contains(QPoint(inner->width() - 1, 0)));
            QVERIFY(inner->mask().contains(QPoint(20, 0)));
        } else {
            QVERIFY(!shell.window->visible(QStringLiteral("dockedDrawer")));
            QCOMPARE(shell.visibleDrawers(), 0);
            QCOMPARE(navigatorAt.x(), 0);
            QCOMPARE(inner->width(), width);
            // An empty region means that no mask is set, so the navigator fills the narrow window
            // with square corners.
            QVERIFY(inner->mask().isEmpty());
        }
    }

    // Crosses the breakpoint by a single pixel in each direction. The navigator and its pages must
    // be the same objects afterwards, since rebuilt pages would lose whatever the user had typed.
    void resizingAcrossTheBreakpointKeepsThePages() {
        SignedInShell shell(999);
        shell.push(QStringLiteral("/customer-list"));
        shell.push(QStringLiteral("/customer-add"));
        // A QPointer turns null when its object is deleted, so a page that was destroyed and
        // rebuilt fails the comparison instead of leaving a dangling pointer to compare with.
        QPointer<QWidget> top = shell.inner()->currentPage();
        QPointer<Navigator> inner = shell.inner();

        shell.resize(1000);
        QVERIFY(shell.shell()->isDocked());
        QCOMPARE(shell.inner(), inner.data());
        // The dashboard the shell starts with, plus the two pages pushed above.
        QCOMPARE(shell.inner()->depth(), 3);
        QCOMPARE(shell.inner()->currentPage(), top.data());
        // A page can keep its place in the stack and still be hidden, for example after a change
        // of parent, so being shown is checked on its own.
        QVERIFY(top->isVisible());

        shell.resize(999);
        QVERIFY(!shell.shell()->isDocked());
        QCOMPARE(shell.inner()->depth(), 3);
        QCOMPARE(shell.inner()->currentPage(), top.data());
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/customer-add"));
    }

    // Covers both sides of openDrawer(): below the breakpoint it opens an overlay, and from 1000
    // on it must do nothing, because the docked drawer already shows.
    void openDrawerSlidesOutOnlyWhenNarrow() {
        SignedInShell narrow(999);
        narrow.shell()->openDrawer();
        settle();
        QVERIFY(isDrawerOpen(narrow.window->window()));
        auto *panel = narrow.window->visible(QStringLiteral("drawerPanel"));
        QVERIFY(panel);
        // Looked up inside the panel rather than the window, which proves that this drawer belongs
        // to the overlay.
        auto *drawer = panel->findChild<AppDrawer *>();
        QVERIFY(drawer && drawer->isVisible());
        QVERIFY(!drawer->isDocked());
        QCOMPARE(drawer->currentRoute(), QStringLiteral("/dashboard"));
        // drawer() answers with whichever drawer is in use, here the slide-out one. In a narrow
        // shell with nothing open it is null, which the form test below relies on.
        QCOMPARE(narrow.shell()->drawer(), drawer);
        // Growing wide takes the slide-out drawer away: the docked one replaces it.
        narrow.resize(1200);
        QVERIFY(!isDrawerOpen(narrow.window->window()));
        // Exactly one: a slide-out drawer left showing beside the docked one would make it two.
        QCOMPARE(narrow.visibleDrawers(), 1);

        // The narrow shell lives on until the method ends, so two applications and two windows
        // exist side by side from here.
        SignedInShell wide(1000);
        wide.shell()->openDrawer();
        settle();
        QVERIFY(!isDrawerOpen(wide.window->window()));
    }

    void currentRouteFollowsPushesAndPops() {
        SignedInShell shell(1280);
        // Attached after the window has started, so the first "/dashboard" is not recorded and the
        // expected list below begins with the first push.
        QSignalSpy changes(shell.shell(), &RootLayout::currentRouteChanged);
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/dashboard"));

        shell.push(QStringLiteral("/quotation-form"));
        shell.push(QStringLiteral("/customer-add"));
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/customer-add"));
        QCOMPARE(shell.shell()->drawer()->currentRoute(), QStringLiteral("/customer-add"));

        // Going back reports the name of the page underneath, so "/quotation-form" appears a
        // second time in the recorded list.
        shell.inner()->pop();
        settle();
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/quotation-form"));
        QCOMPARE(shell.shell()->drawer()->currentRoute(), QStringLiteral("/quotation-form"));

        // A name the table lacks becomes the current one, so nothing is highlighted; its stand-in
        // page (the sign-in page, which finds the session) puts the dashboard in its place, and
        // the name follows the page shown.
        shell.push(QStringLiteral("/payment-add"));
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/dashboard"));

        // Compares the whole sequence, not just the last name: two pushes, one pop, the unknown
        // name and the dashboard that replaces it make five reports. A repeated or skipped signal
        // would fail here even if the final name were right.
        QStringList reported;
        for (const auto &arguments : changes)
            reported.append(arguments.at(0).toString());
        QCOMPARE(reported, (QStringList{"/quotation-form", "/customer-add", "/quotation-form",
                                        "/payment-add", "/dashboard"}));
    }

    // The name, and with it the drawer's highlight, always names the page shown: a page without
    // a name (the tax form, a page pushed directly) none, a replacement the new page; an overlay
    // is no page and leaves it alone. Going back names the page below again.
    void theNameFollowsThePageShown_data() {
        // "change" picks the action, "named" is the name expected while its result shows, and
        // "afterwards" the name once it has been undone. An empty "named" stands for a page
        // without a name.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("tax form") << "tax-add"
                                  << ""
                                  << "/tax-list";
        QTest::newRow("page pushed directly") << "page"
                                              << ""
                                              << "/tax-list";
        QTest::newRow("dialog") << "dialog"
                                << "/tax-list"
                                << "/tax-list";
        QTest::newRow("side panel") << "sidePanel"
                                    << "/tax-list"
                                    << "/tax-list";
        // The replaced "/tax-list" is gone from the stack, so there is nothing to go back to and
        // both names are the same.
        QTest::newRow("replacement") << "replace"
                                     << "/income-list"
                                     << "/income-list";
    }
    void theNameFollowsThePageShown() {
        QFETCH(QString, change);
        QFETCH(QString, named);
        QFETCH(QString, afterwards);
        SignedInShell shell(1280);
        shell.push(QStringLiteral("/tax-list"));
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/tax-list"));
        // Taken before the change, as the overlays are opened from the page that is on top at this
        // point.
        QWidget *page = shell.inner()->currentPage();

        // Each branch stores the matching way back, so the checks below are the same for all rows.
        std::function<void()> undo;
        if (change == QLatin1String("tax-add")) {
            shell.push(QStringLiteral("/tax-add"));
            undo = [&] { shell.inner()->pop(); };
        } else if (change == QLatin1String("page")) {
            // pushPage() gets only a widget and no name, which is why the row expects an empty
            // one.
            shell.inner()->pushPage(new QLabel(QStringLiteral("Detail")));
            undo = [&] { shell.inner()->pop(); };
        } else if (change == QLatin1String("dialog")) {
            auto *content = new QLabel(QStringLiteral("Dialog"));
            showAppDialog(page, content);
            // Captures the pointer by value because the variable ends with this branch, while undo
            // runs after it. The shell in the other lambdas can be captured by reference, as it
            // lives as long as undo does.
            undo = [content] { OverlayHost::close(content); };
        } else if (change == QLatin1String("sidePanel")) {
            auto *content = new QLabel(QStringLiteral("Panel"));
            showSidePanel(page, content);
            undo = [content] { OverlayHost::close(content); };
        } else {
            shell.inner()->pushReplacementNamed(QStringLiteral("/income-list"));
            // undo is called for every row, and calling an empty std::function throws, so this row
            // needs a lambda that does nothing.
            undo = [] {};
        }
        settle();
        QCOMPARE(shell.shell()->currentRouteName(), named);
        QCOMPARE(shell.shell()->drawer()->currentRoute(), named);
        // An empty name has to light no entry at all, so the expected list is then empty rather
        // than a list holding one empty string.
        QCOMPARE(DrawerInput::litRoutes(shell.shell()->drawer()),
                 named.isEmpty() ? QStringList() : QStringList{named});
        undo();
        settle();
        QCOMPARE(shell.shell()->currentRouteName(), afterwards);
        QCOMPARE(DrawerInput::litRoutes(shell.shell()->drawer()), QStringList{afterwards});
    }

    // From Add Invoice a drawer entry acts at the first click: it leaves an untouched form at
    // once, and asks "Discard changes?" first once a customer was chosen (by keys: Down opens the
    // list, Down and Enter choose). Keeping the form keeps the choice; discarding leaves.
    void aDrawerEntryLeavesAFormOrAsksFirst_data() {
        // Each state of the form is tried at 1366, where the drawer is docked, and at 900, below
        // the breakpoint, where it has to be opened first.
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("width");
        QTest::newRow("untouched, docked") << false << 1366;
        QTest::newRow("customer chosen, docked") << true << 1366;
        QTest::newRow("untouched, slide-out") << false << 900;
        QTest::newRow("customer chosen, slide-out") << true << 900;
    }
    void aDrawerEntryLeavesAFormOrAsksFirst() {
        QFETCH(bool, changed);
        QFETCH(int, width);
        SignedInShell shell(width);
        // Registered before the form is pushed. Its two customers are what the wait for two
        // dropdown items below depends on.
        shell.app.server().onJson("GET", "/invoices/metadata",
                                  json(R"j({"data": {"next_invoice_no": "INV-2026-011",
                "customers": [{"id": 12, "name": "Asha Kulkarni", "mobile_no": "9822012345"},
                              {"id": 14, "name": "Ravi Deshpande", "mobile_no": "9845054321"}]}})j"));
        // Focus and key presses need an active window, so the test waits for activation before it
        // goes on.
        shell.window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell.window->window()));
        // The list lies under the form, giving a depth of 3, so a later depth of 1 shows that the
        // entry cleared the whole stack and not only the form.
        shell.push(QStringLiteral("/invoice-list"));
        shell.push(QStringLiteral("/invoice-form"));
        AppDropdown *customer = nullptr;
        // The condition is tried again until it holds, and each try looks the dropdown up anew.
        // Once it passes, customer points at a visible dropdown filled with both customers.
        QTRY_VERIFY(
            (customer = shell.window->visible<AppDropdown>(QStringLiteral("invoiceCustomer"))) &&
            customer->items().size() == 2);
        if (changed) {
            QComboBox *combo = customer->comboBox();
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(combo, Qt::Key_Down);
            QTRY_VERIFY(combo->view()->isVisible());
            // Opening the list must not count as a choice; otherwise the form would be changed
            // before the user picked anybody.
            QVERIFY(!customer->value().has_value());
            // The open list takes the keys from here on, so they are sent to the view and not to
            // the combo box.
            QTest::keyClick(combo->view(), Qt::Key_Down);
            QTest::keyClick(combo->view(), Qt::Key_Return);
            QTRY_VERIFY(customer->value().has_value());
        }
        // Kept to compare with after the user decides to stay on the form. It is empty in the
        // untouched rows, which return before it is used.
        const QString chosen = customer->selectedItem() ? customer->selectedItem()->text : "";
        // Gets a drawer at either width. When docked it just returns the one there; when narrow it
        // opens one if none is open. It is asked afresh at each use because a slide-out drawer may
        // have closed since the last one.
        const auto drawer = [&] {
            if (!shell.shell()->isDocked() && !shell.shell()->drawer()) {
                shell.shell()->openDrawer();
                settle();
            }
            return shell.shell()->drawer();
        };
        // Add Invoice has no entry: nothing is lit while it shows.
        QVERIFY(drawer());
        QCOMPARE(DrawerInput::litRoutes(drawer()), QStringList());

        QVERIFY(DrawerInput::tapEntry(drawer(), QStringLiteral("/dashboard")));
        settle();
        // Both halves are needed: the dashboard's name alone would also hold if it had been pushed
        // on top of the form.
        const auto onDashboard = [&] {
            return shell.inner()->depth() == 1 &&
                   shell.inner()->currentRoute()->name() == QLatin1String("/dashboard");
        };
        // The dialog is looked for only after the dashboard has arrived, so its absence is not
        // just a matter of looking too early.
        if (!changed) {
            QTRY_VERIFY(onDashboard());
            QVERIFY(!shell.window->visible(QStringLiteral("dialogConfirm")));
            QTRY_COMPARE(DrawerInput::litRoutes(drawer()), QStringList{"/dashboard"});
            return;
        }
        QTRY_VERIFY(shell.window->visible(QStringLiteral("dialogConfirm")));
        QCOMPARE(shell.window->visible<QPushButton>(QStringLiteral("dialogConfirm"))->text(),
                 QStringLiteral("Discard"));
        // The question is found by its text among all labels of the window. Only visible ones
        // count, since a hidden label with the same text would prove nothing.
        bool asked = false;
        for (QLabel *label : shell.window->window()->findChildren<QLabel *>())
            asked = asked || (label->isVisible() && label->text() == "Discard changes?");
        QVERIFY(asked);
        QTest::mouseClick(shell.window->visible(QStringLiteral("dialogCancel")), Qt::LeftButton);
        // Waits until the dialog has gone before going on, as the second tap below has to raise a
        // new one.
        QTRY_VERIFY(!shell.window->visible(QStringLiteral("dialogCancel")));
        settle();
        QCOMPARE(shell.inner()->currentRoute()->name(), QStringLiteral("/invoice-form"));
        QCOMPARE(customer->selectedItem()->text, chosen);

        // Tapping again shows that keeping the form decided nothing for later: the changed form
        // has to ask a second time, and this time the answer is to discard.
        QVERIFY(DrawerInput::tapEntry(drawer(), QStringLiteral("/dashboard")));
        QTRY_VERIFY(shell.window->visible(QStringLiteral("dialogConfirm")));
        QTest::mouseClick(shell.window->visible(QStringLiteral("dialogConfirm")), Qt::LeftButton);
        QTRY_VERIFY(onDashboard());
        // In the narrow rows drawer() opens the drawer again to read its highlight. The retries do
        // not stack up overlays, because it opens one only while there is none.
        QTRY_COMPARE(DrawerInput::litRoutes(drawer()), QStringList{"/dashboard"});
    }

    // Opening a group near the bottom of the list scrolls its entries into view.
    void openingAGroupShowsItsEntries() {
        SignedInShell shell(1366);
        // Resized directly, since the helper would set the height back to 800. The low window
        // leaves the list less room, so opening a group near its end has to scroll.
        shell.window->window()->resize(1366, 620);
        settle();
        AppDrawer *drawer = shell.shell()->drawer();
        auto *list = drawer->findChild<QScrollArea *>(QStringLiteral("drawerList"));
        auto *accounts = DrawerInput::drawerButton(drawer, QStringLiteral("drawerGroup:Accounts"));
        QVERIFY(list && accounts);
        // The header shows at the list's bottom edge, as the user scrolled to it.
        list->verticalScrollBar()->setValue(0);
        // With margins of 0 the list scrolls no further than the header needs. Starting from 0
        // matters: a list already scrolled further could have room below the header, and the test
        // would pass without any scrolling.
        list->ensureWidgetVisible(accounts, 0, 0);
        QTest::mouseClick(accounts, Qt::LeftButton, {}, accounts->rect().center());
        settle();
        QVERIFY(accounts->property("expanded").toBool());
        for (const char *route :
             {"/tax-list", "/payment-method-list", "/income-list", "/expense-list"}) {
            QWidget *item =
                DrawerInput::drawerButton(drawer, QStringLiteral("drawerItem:") + route);
            // The entry's rectangle in viewport coordinates. contains() wants all of it: an entry
            // 40 high whose top is at 390 in a viewport 400 high still shows its first rows but
            // fails.
            const QRect shown(item->mapTo(list->viewport(), QPoint(0, 0)), item->size());
            QVERIFY2(list->viewport()->rect().contains(shown), route);
        }
        // Bringing the entries into view must not push the header they belong to off the top edge.
        const QRect header(accounts->mapTo(list->viewport(), QPoint(0, 0)), accounts->size());
        QVERIFY(list->viewport()->rect().contains(header));
    }

    // The drawer is reached by keys from every page, at an entry that shows: Shift+Tab from its
    // Logout comes to the menu (the page on top has no entry, so its first one), scrolled into
    // view however the list was scrolled.
    void shiftTabFromLogoutReachesTheMenu_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("settings") << "/settings";
        QTest::newRow("add invoice") << "/invoice-form";
    }
    void shiftTabFromLogoutReachesTheMenu() {
        QFETCH(QString, route);
        SignedInShell shell(1366);
        shell.window->window()->resize(1366, 620);
        shell.window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell.window->window()));
        shell.push(route);
        AppDrawer *drawer = shell.shell()->drawer();
        auto *list = drawer->findChild<QScrollArea *>(QStringLiteral("drawerList"));
        // Scrolled to the very end, so the first entry of the menu has to be brought back into
        // view when it gets the focus.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        auto *logout = DrawerInput::drawerButton(drawer, QStringLiteral("drawerLogout"));
        logout->setFocus(Qt::TabFocusReason);
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, which moves the focus
        // backwards.
        QTest::keyClick(logout, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("drawerItem:/dashboard"));
        // Having the focus is not enough, since a focused entry can lie outside the scrolled area;
        // its whole rectangle must be inside the viewport.
        const QRect shown(focused->mapTo(list->viewport(), QPoint(0, 0)), focused->size());
        QVERIFY(list->viewport()->rect().contains(shown));
        // Enter there opens the entry's page.
        QTest::keyClick(focused, Qt::Key_Return);
        QTRY_COMPARE(shell.inner()->currentRoute()->name(), QStringLiteral("/dashboard"));
    }

    // A drawer entry makes its page the only one: one push, one new name.
    void drawerEntryReplacesTheInnerStack() {
        SignedInShell shell(1280);
        shell.push(QStringLiteral("/quotation-form"));
        shell.push(QStringLiteral("/customer-add"));
        // Attached after the two pushes, so only the signals caused by the drawer entry are
        // counted.
        QSignalSpy changes(shell.shell(), &RootLayout::currentRouteChanged);

        // Calls the drawer directly instead of clicking, so this test depends neither on the entry
        // being in view nor on its group being open.
        shell.shell()->drawer()->openRoute(QStringLiteral("/customer-list"));
        settle();
        QCOMPARE(shell.inner()->depth(), 1);
        QCOMPARE(shell.inner()->currentRoute()->name(), QStringLiteral("/customer-list"));
        // The stack goes from three pages to one with a single report. Popping page by page would
        // also announce the names uncovered on the way and give a higher count.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/customer-list"));
    }

    void shellIsFoundFromInsideItsOverlays() {
        SignedInShell shell(1280);
        auto *content = new QLabel(QStringLiteral("Dialog"));
        showAppDialog(shell.inner()->currentPage(), content);
        settle();
        // Starts once from the dialog's content and once from the page, and both searches must end
        // at the same shell.
        QCOMPARE(RootLayout::of(content), shell.shell());
        QCOMPARE(RootLayout::of(shell.inner()->currentPage()), shell.shell());
        QWidget stranger;
        // A widget without a parent belongs to no shell. It is looked up while a shell exists, so
        // a lookup that returned whichever shell is open would fail here.
        QVERIFY(!RootLayout::of(&stranger));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file; without it the meta-object code would be missing when linking.
KESTROVE_TEST(RootLayoutTest)
#include "root_layout_test.moc"
