/*
 * Checks how dialogs, side panels, drawers and popup menus open, stack and close over a window's
 * content. A test builds a Window from the fixtures, opens an overlay from a widget inside it and
 * usually keeps the task it gets back. The overlay is closed by a click, a key or a call,
 * waitReady() polls until the task has finished, and runTask() moves the result out. An overlay
 * dismissed without a choice gives an empty optional. Animations are off between init() and
 * cleanup() because geometry is compared right after opening; the sliding test turns them back on
 * for itself.
 */
#include "support/test_registry.h"
#include "ui/app_dialog.h"
#include "ui/navigator.h"
#include "ui/overlay_barrier.h"
#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/popup_menu.h"
#include "ui/side_panel.h"
#include "ui/slide_out_drawer.h"
#include "ui_nav_fixtures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace UiNavFixtures;

namespace {

// A dialog body of a fixed size with a button that closes it with `result`.
QWidget *dialogBody(int result) {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dialogBody"));
    // The card takes its size from this body, which is why the first test can expect a card of
    // exactly 400 by 200.
    body->setFixedSize(400, 200);
    auto *layout = new QVBoxLayout(body);
    auto *save = new QPushButton(QStringLiteral("Save"), body);
    save->setObjectName(QStringLiteral("saveButton"));
    layout->addWidget(save);
    // The button is both the context of the connection and the widget handed to close(): any
    // widget inside an overlay is enough to name the overlay to close.
    QObject::connect(save, &QPushButton::clicked, save,
                     [save, result] { OverlayHost::close(save, result); });
    return body;
}

// The task is taken by const reference and only polled, so the caller still owns it and can move
// it into runTask() for the result afterwards.
template <typename T> bool waitReady(const QCoro::Task<T> &task) {
    return TestWait::until([&] { return task.isReady(); });
}

PopupMenuItem menuItem(const QString &value, const QString &text, bool enabled = true,
                       const QString &subtitle = QString()) {
    PopupMenuItem item;
    item.value = value;
    item.text = text;
    item.enabled = enabled;
    item.subtitle = subtitle;
    return item;
}

// Searches the whole tree below the window and gives null when no QFrame has that name. A hidden
// frame is found too, so a null result means the frame is really gone.
QFrame *frameNamed(QWidget *window, const QString &name) {
    return window->findChild<QFrame *>(name);
}

} // namespace

// Each test keeps its Window on the stack, so the window and the overlays in it are gone before
// cleanup() runs and the next test starts with none open.
class OverlayHostTest : public QObject {
    Q_OBJECT
private slots:
    // The switch is static and therefore shared by all hosts. Qt Test calls init() and cleanup()
    // around every test and every data row, also when a check fails, so no test inherits the
    // setting of another.
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void aDialogCompletesWithTheResultItClosesWith() {
        Window w;
        auto task = showAppDialog(w.page, dialogBody(42));
        QFrame *card = frameNamed(w.window.get(), QStringLiteral("dialogCard"));
        QVERIFY(card && card->isVisible());
        // Both centres round the same way: the window spans 0 to 1279 and the card 440 to 839, so
        // both give x = 639, and likewise y = 399.
        QCOMPARE(card->geometry().center(), w.window->rect().center());
        QCOMPARE(card->size(), QSize(400, 200));

        auto *save = w.window->findChild<QPushButton *>(QStringLiteral("saveButton"));
        // The click goes to whatever lies at that point of the window, not to the button directly,
        // so a card covered by something else would fail here. The button's centre is mapped
        // because clickAt() takes window coordinates.
        clickAt(w.window.get(), save->mapTo(w.window.get(), save->rect().center()));
        QVERIFY(waitReady(task));
        QCOMPARE(anyAs<int>(runTask(std::move(task))), 42);
        // The card is looked up by name below, so it has to be destroyed and not merely hidden;
        // pending deletions are run first.
        flushDeletes();
        QVERIFY(!frameNamed(w.window.get(), QStringLiteral("dialogCard")));
        // With its last overlay gone the host hides itself, so it no longer covers the page.
        QVERIFY(!OverlayHost::of(w.page)->isVisible());
    }

    void aTapOnTheBarrierClosesOnlyWhenAllowed_data() {
        QTest::addColumn<bool>("dismissible");
        QTest::newRow("dismissible") << true;
        QTest::newRow("not dismissible") << false;
    }
    void aTapOnTheBarrierClosesOnlyWhenAllowed() {
        QFETCH(bool, dismissible);
        Window w;
        DialogOptions options;
        options.barrierDismissible = dismissible;
        options.barrierLabel = QStringLiteral("Dismiss");
        auto task = showAppDialog(w.page, dialogBody(1), options);
        auto *barrier = w.window->findChild<OverlayBarrier *>(QStringLiteral("overlayBarrier"));
        QVERIFY(barrier);
        QCOMPARE(barrier->accessibleName(), QStringLiteral("Dismiss"));

        // The card covers x 440 to 839 and y 300 to 499, so (10, 10) is on the barrier. clickAt()
        // returns the widget it hit, which proves the barrier took the click in both rows.
        QCOMPARE(clickAt(w.window.get(), QPoint(10, 10)), barrier);
        if (dismissible) {
            QVERIFY(waitReady(task));
            // No value tells a dismissal apart from the Save button, which would have given 1.
            QVERIFY(!runTask(std::move(task)).has_value());
        } else {
            // A tap on the barrier is handled at once: a dismissal would have begun within it.
            QVERIFY(!task.isReady());
            QVERIFY(frameNamed(w.window.get(), QStringLiteral("dialogCard"))->isVisible());
        }
    }

    void escapeClosesTheTopOverlayWhenAllowed() {
        Window w;
        auto panel = showSidePanel(w.page, new QLabel(QStringLiteral("panel")));
        DialogOptions locked;
        locked.barrierDismissible = false;
        auto dialog = showAppDialog(w.page, dialogBody(1), locked);
        // The locked dialog lies above a panel that may be dismissed. The key must neither close
        // the dialog nor fall through to the panel below it.
        QTest::keyClick(OverlayHost::of(w.page)->topRoute(), Qt::Key_Escape);
        // Escape is handled as the key is: a closing would have begun within it.
        QVERIFY(!dialog.isReady());
        QVERIFY(!panel.isReady());

        OverlayHost::close(OverlayHost::of(w.page)->topRoute()->content(), 5);
        // The dialog has to be finished before the next key, or that Escape could still meet the
        // locked dialog and leave the panel open.
        QVERIFY(waitReady(dialog));
        // Escape typed while the focus is on the page below closes the top overlay as well.
        QTest::keyClick(w.page, Qt::Key_Escape);
        QVERIFY(waitReady(panel));
        QVERIFY(!runTask(std::move(panel)).has_value());
    }

    void sidePanelWidthFollowsTheWindow_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("wide");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("breakpoint");
        QTest::addColumn<int>("expected");
        // Up to and including the breakpoint the panel takes a fraction of the window, above it
        // the fixed wide width. So 799 gives 0.9 * 799 = 719.1, cut to 719, 800 gives 720, and 801
        // switches to 650.
        QTest::newRow("799 narrow") << 799 << 650 << 0.9 << 800 << 719;
        QTest::newRow("800 still narrow") << 800 << 650 << 0.9 << 800 << 720;
        QTest::newRow("801 wide") << 801 << 650 << 0.9 << 800 << 650;
        QTest::newRow("supplier detail, narrow") << 700 << 600 << 0.85 << 800 << 595;
        // Here the fraction gives more than the wide width: 0.9 * 900 = 810. One pixel more of
        // window makes the panel narrower, 800, so the result must not be assumed to grow with the
        // window.
        QTest::newRow("purchase detail at 900") << 900 << 800 << 0.9 << 900 << 810;
        QTest::newRow("purchase detail at 901") << 901 << 800 << 0.9 << 900 << 800;
    }
    void sidePanelWidthFollowsTheWindow() {
        QFETCH(int, windowWidth);
        QFETCH(int, wide);
        QFETCH(double, fraction);
        QFETCH(int, breakpoint);
        QFETCH(int, expected);
        QCOMPARE(sidePanelWidth(windowWidth, wide, fraction, breakpoint), expected);
    }

    void aSidePanelSlidesInToTheRightEdge() {
        // Overrides init() for this test; cleanup() would set the same value anyway.
        OverlayHost::setAnimationsEnabled(true);
        Window w;
        SidePanelOptions options;
        options.durationMs = 200;
        auto task = showSidePanel(w.page, new QLabel(QStringLiteral("form")), options);
        QFrame *panel = frameNamed(w.window.get(), QStringLiteral("sidePanel"));
        QVERIFY(panel);
        // 1280 is above the default breakpoint, so the panel is 650 wide and rests with its left
        // edge at 630.
        const QRect atRest(1280 - 650, 0, 650, 800);
        // Read straight after opening, before the 200 ms have passed, so the panel must still be
        // to the right of 630.
        QVERIFY(panel->x() > atRest.x()); // still on its way in

        // Once in, the panel stands at the right edge and the barrier has faded in with it.
        auto *barrier = w.window->findChild<OverlayBarrier *>(QStringLiteral("overlayBarrier"));
        // Visibility reaches 1.0 at the end of the transition. Waiting for it first is what lets
        // the two comparisons below be made once, without polling.
        QTRY_COMPARE(barrier->visibility(), 1.0);
        QCOMPARE(panel->geometry(), atRest);
        // Visibility is the progress of the fade, opacity the darkness it leads to: a fully shown
        // barrier is still partly see-through.
        QCOMPARE(barrier->opacity(), 0.54);
    }

    void aSidePanelIsPlacedAgainWhenTheWindowIsResized() {
        Window w;
        // The returned task is dropped at once. The panel has to stay open all the same, as nobody
        // needs to be waiting for its result.
        showSidePanel(w.page, new QLabel(QStringLiteral("form")));
        QFrame *panel = frameNamed(w.window.get(), QStringLiteral("sidePanel"));
        QCOMPARE(panel->geometry(), QRect(630, 0, 650, 800));
        w.window->resize(700, 600);
        // 700 is below the breakpoint of 800, so the width changes from the fixed 650 to 0.9 * 700
        // = 630 and the left edge moves to 700 - 630 = 70. The place is polled, and once it is
        // right the barrier must fit too.
        QTRY_COMPARE(panel->geometry(), QRect(70, 0, 630, 600));
        auto *barrier = w.window->findChild<OverlayBarrier *>(QStringLiteral("overlayBarrier"));
        QCOMPARE(barrier->size(), QSize(700, 600));
    }

    void aPanelCanTakeItsOwnWidthAndFadeIn() {
        Window w;
        SidePanelOptions options;
        // A width function replaces the breakpoint rule altogether: 1280 * 0.65 = 832, where the
        // default would have given 650.
        options.width = [](int windowWidth) { return int(windowWidth * 0.65); };
        options.transition = SidePanelOptions::Transition::Fade;
        showSidePanel(w.page, new QLabel(QStringLiteral("process")), options);
        QCOMPARE(frameNamed(w.window.get(), QStringLiteral("sidePanel"))->geometry(),
                 QRect(1280 - 832, 0, 832, 800));
    }

    void aDialogOpensAboveAPanelAndClosesAlone() {
        Window w;
        auto *form = new QWidget;
        auto panel = showSidePanel(w.page, form);
        // The dialog is opened from a widget inside the panel, not from the page. Both must end up
        // in the one host of the window, or they could not be stacked in order.
        auto dialog = showAppDialog(form, dialogBody(3));
        OverlayHost *host = OverlayHost::of(form);
        QCOMPARE(OverlayHost::of(w.page), host);
        QCOMPARE(host->routes().size(), 2);
        QCOMPARE(host->topRoute()->kind(), OverlayKind::Dialog);

        // A click on the panel's area lands on the dialog's barrier, which closes the dialog only.
        const QPoint onPanel(1000, 100);
        // (1000, 100) is inside the panel, which starts at x = 630, but above the dialog's card,
        // which starts at y = 300. The barrier of the dialog therefore has to cover the panel as
        // well.
        QVERIFY(qobject_cast<OverlayBarrier *>(w.window->childAt(onPanel)));
        clickAt(w.window.get(), onPanel);
        QVERIFY(waitReady(dialog));
        QVERIFY(!panel.isReady());
        QCOMPARE(host->routes().size(), 1);
        QVERIFY(form->isVisible());
        // childAt() gives the deepest widget at the point, so either the form or something inside
        // it shows that the barrier is gone.
        QVERIFY(w.window->childAt(onPanel) == form ||
                form->isAncestorOf(w.window->childAt(onPanel)));
    }

    void popFromInsideAPanelClosesThePanel() {
        Window w;
        auto *form = new QWidget;
        auto *field = new QWidget(form);
        auto panel = showSidePanel(w.page, form);
        // The pop starts from a nested widget and ends at the overlay around it. It reports true
        // when something was closed, and its second argument becomes the result of the panel.
        QVERIFY(Navigator::popFrom(field, true));
        QVERIFY(waitReady(panel));
        QCOMPARE(anyAs<bool>(runTask(std::move(panel))), true);
    }

    void contentBuiltInPlaceSeesItsOpener() {
        Window w;
        Navigator navigator(
            [](const RouteSettings &settings) {
                return Route(settings, [](QWidget *parent) { return new QLabel(parent); });
            },
            QStringLiteral("/list"), w.page);
        Navigator *seen = nullptr;
        // The builder runs before showAppDialog() returns, so `seen` can be checked right after
        // it. The parent it is given must already lead back to the opener's navigator, although
        // the dialog is drawn outside that page.
        showAppDialog(navigator.currentPage(), [&seen](QWidget *parent) {
            seen = Navigator::of(parent);
            return new QLabel(QStringLiteral("built"), parent);
        });
        QCOMPARE(seen, &navigator);
    }

    void theDrawerSlidesInFromTheLeft() {
        Window w(QSize(900, 700));
        DrawerOptions options;
        options.width = 260;
        auto drawer = showDrawer(w.page, new QLabel(QStringLiteral("menu")), options);
        QVERIFY(isDrawerOpen(w.page));
        QCOMPARE(frameNamed(w.window.get(), QStringLiteral("drawerPanel"))->geometry(),
                 QRect(0, 0, 260, 700));

        // One drawer at a time.
        auto second = showDrawer(w.page, new QLabel(QStringLiteral("other")), options);
        QVERIFY(waitReady(second));
        QCOMPARE(OverlayHost::of(w.page)->routes().size(), 1);

        QVERIFY(closeDrawer(w.page));
        QVERIFY(waitReady(drawer));
        QVERIFY(!isDrawerOpen(w.page));
        // The return value tells whether there was a drawer to close, so a second call gives
        // false.
        QVERIFY(!closeDrawer(w.page));
    }

    void aPopupMenuGivesTheChosenValue() {
        Window w;
        auto *anchor = new QPushButton(QStringLiteral("User"), w.page);
        // The button spans x 1200 to 1247, too near the right edge for a menu that hangs from it,
        // which forces the menu to be shifted left. The offset of 48 is the button's height, so
        // the menu starts at y = 54.
        anchor->setGeometry(1200, 6, 48, 48);
        anchor->show();
        QList<PopupMenuItem> items{
            menuItem(QStringLiteral("info"), QStringLiteral("Admin User"), false,
                     QStringLiteral("a@b.c")),
            PopupMenuItem::separator(),
            menuItem(QStringLiteral("profile"), QStringLiteral("My Profile")),
            menuItem(QStringLiteral("logout"), QStringLiteral("Logout")),
        };
        PopupMenuOptions options;
        options.offset = QPoint(0, 48);
        auto task = showPopupMenu(anchor, items, options);
        QFrame *menu = frameNamed(w.window.get(), QStringLiteral("popupMenu"));
        QVERIFY(menu);
        // Below the button, pulled back inside the window.
        QCOMPARE(menu->y(), 6 + 48);
        QVERIFY(menu->geometry().right() <= 1280 - 8);

        QWidget *profile = nullptr;
        QWidget *info = nullptr;
        // The entries share one object name, so they are told apart by the value kept in their
        // "value" property.
        for (auto *entry : menu->findChildren<QWidget *>(QStringLiteral("popupMenuItem"))) {
            if (entry->property("value") == QLatin1String("profile"))
                profile = entry;
            if (entry->property("value") == QLatin1String("info"))
                info = entry;
        }
        QVERIFY(profile && info);
        // The click on the disabled entry must also leave the menu open, since the next click goes
        // to another entry of the same menu.
        clickAt(w.window.get(), info->mapTo(w.window.get(), info->rect().center()));
        // A click chooses while it is handled, so no choice can come later.
        QVERIFY(!task.isReady()); // the header line cannot be chosen

        clickAt(w.window.get(), profile->mapTo(w.window.get(), profile->rect().center()));
        QVERIFY(waitReady(task));
        QCOMPARE(runTask(std::move(task)), std::optional<QString>(QStringLiteral("profile")));
    }

    void aPopupMenuDismissedGivesNothing() {
        Window w;
        auto task = showPopupMenu(w.page, {menuItem(QStringLiteral("a"), QStringLiteral("A"))});
        clickAt(w.window.get(), QPoint(1270, 790));
        QVERIFY(waitReady(task));
        // An empty optional, which is not the same as a chosen entry whose value is an empty
        // string.
        QCOMPARE(runTask(std::move(task)), std::optional<QString>());
    }

    void closeAllEndsEveryOverlayWithNoResult() {
        Window w;
        auto panel = showSidePanel(w.page, new QLabel);
        auto dialog = showAppDialog(w.page, dialogBody(1));
        // Both tasks must finish, not only that of the top overlay, so code waiting on a lower one
        // is not left hanging.
        OverlayHost::of(w.page)->closeAll();
        QVERIFY(waitReady(panel));
        QVERIFY(waitReady(dialog));
        QVERIFY(!runTask(std::move(dialog)).has_value());
        QVERIFY(!OverlayHost::of(w.page)->isVisible());
    }

    void overlaysStayAboveContentAddedLater() {
        Window w;
        showAppDialog(w.page, dialogBody(1));
        // Qt puts a new child above its older siblings, so this label at first covers the host and
        // its barrier.
        auto *late = new QLabel(QStringLiteral("rebuilt root"), w.window.get());
        late->setGeometry(w.window->rect());
        late->show();
        // Polled because the host may come back to the top only after show() has returned. Until
        // then childAt() would give the label.
        QTRY_VERIFY(qobject_cast<OverlayBarrier *>(w.window->childAt(QPoint(10, 10))));
    }
};

KESTROVE_TEST(OverlayHostTest)
#include "overlay_host_test.moc"
