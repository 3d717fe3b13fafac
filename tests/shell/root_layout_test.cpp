#include "shell_root_fixtures.h"
#include "support/test_registry.h"
#include "ui/app_dialog.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/side_panel.h"
#include "ui/slide_out_drawer.h"
#include "widgets/app_drawer.h"
#include "widgets/root_layout.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace ShellRootFixtures;

namespace {

// A signed-in application in a window of the given width, showing the shell.
struct SignedInShell {
    TestApp app;
    std::unique_ptr<AppWindow> window;

    explicit SignedInShell(int width) {
        storeSession(app, QStringLiteral("tok-asha"));
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        window = std::make_unique<AppWindow>(QSize(width, 800));
        window->start();
    }
    RootLayout *shell() const { return window->shell(); }
    Navigator *inner() const { return shell()->innerNavigator(); }
    void resize(int width) {
        window->window()->resize(width, 800);
        settle();
    }
    void push(const QString &name) {
        inner()->pushNamed(name);
        settle();
    }
    int visibleDrawers() const {
        int count = 0;
        for (AppDrawer *drawer : window->window()->findChildren<AppDrawer *>())
            count += drawer->isVisible() ? 1 : 0;
        return count;
    }
};

} // namespace

class RootLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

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
        QVERIFY(shell.shell());
        QCOMPARE(shell.shell()->isDocked(), docked);

        Navigator *inner = shell.inner();
        const QPoint navigatorAt = inner->mapTo(shell.window->window(), QPoint(0, 0));
        if (docked) {
            auto *box = shell.window->visible(QStringLiteral("dockedDrawer"));
            QVERIFY(box);
            QCOMPARE(box->width(), 260);
            QCOMPARE(shell.visibleDrawers(), 1);
            QVERIFY(shell.shell()->drawer() && shell.shell()->drawer()->isDocked());
            QCOMPARE(navigatorAt.x(), 260);
            QCOMPARE(inner->width(), width - 260);
            // Rounded on the left, square on the right.
            QVERIFY(!inner->mask().isEmpty());
            QVERIFY(!inner->mask().contains(QPoint(0, 0)));
            QVERIFY(!inner->mask().contains(QPoint(0, inner->height() - 1)));
            QVERIFY(inner->mask().contains(QPoint(inner->width() - 1, 0)));
            QVERIFY(inner->mask().contains(QPoint(20, 0)));
        } else {
            QVERIFY(!shell.window->visible(QStringLiteral("dockedDrawer")));
            QCOMPARE(shell.visibleDrawers(), 0);
            QCOMPARE(navigatorAt.x(), 0);
            QCOMPARE(inner->width(), width);
            QVERIFY(inner->mask().isEmpty());
        }
    }

    void resizingAcrossTheBreakpointKeepsThePages() {
        SignedInShell shell(999);
        shell.push(QStringLiteral("/customer-list"));
        shell.push(QStringLiteral("/customer-add"));
        QPointer<QWidget> top = shell.inner()->currentPage();
        QPointer<Navigator> inner = shell.inner();

        shell.resize(1000);
        QVERIFY(shell.shell()->isDocked());
        QCOMPARE(shell.inner(), inner.data());
        QCOMPARE(shell.inner()->depth(), 3);
        QCOMPARE(shell.inner()->currentPage(), top.data());
        QVERIFY(top->isVisible());

        shell.resize(999);
        QVERIFY(!shell.shell()->isDocked());
        QCOMPARE(shell.inner()->depth(), 3);
        QCOMPARE(shell.inner()->currentPage(), top.data());
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/customer-add"));
    }

    void openDrawerSlidesOutOnlyWhenNarrow() {
        SignedInShell narrow(999);
        narrow.shell()->openDrawer();
        settle();
        QVERIFY(isDrawerOpen(narrow.window->window()));
        auto *panel = narrow.window->visible(QStringLiteral("drawerPanel"));
        QVERIFY(panel);
        auto *drawer = panel->findChild<AppDrawer *>();
        QVERIFY(drawer && drawer->isVisible());
        QVERIFY(!drawer->isDocked());
        QCOMPARE(drawer->currentRoute(), QStringLiteral("/dashboard"));
        QCOMPARE(narrow.shell()->drawer(), drawer);
        // Growing wide takes the slide-out drawer away: the docked one replaces it.
        narrow.resize(1200);
        QVERIFY(!isDrawerOpen(narrow.window->window()));
        QCOMPARE(narrow.visibleDrawers(), 1);

        SignedInShell wide(1000);
        wide.shell()->openDrawer();
        settle();
        QVERIFY(!isDrawerOpen(wide.window->window()));
    }

    void currentRouteFollowsPushesAndPops() {
        SignedInShell shell(1280);
        QSignalSpy changes(shell.shell(), &RootLayout::currentRouteChanged);
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/dashboard"));

        shell.push(QStringLiteral("/quotation-form"));
        shell.push(QStringLiteral("/customer-add"));
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/customer-add"));
        QCOMPARE(shell.shell()->drawer()->currentRoute(), QStringLiteral("/customer-add"));

        shell.inner()->pop();
        settle();
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/quotation-form"));
        QCOMPARE(shell.shell()->drawer()->currentRoute(), QStringLiteral("/quotation-form"));

        // A name the table lacks becomes the current one, so nothing is highlighted.
        shell.push(QStringLiteral("/payment-add"));
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/payment-add"));

        QStringList reported;
        for (const auto &arguments : changes)
            reported.append(arguments.at(0).toString());
        QCOMPARE(reported, (QStringList{"/quotation-form", "/customer-add", "/quotation-form",
                                        "/payment-add"}));
    }

    // Pages and overlays without a route name, and replacements, leave the current name alone.
    void unnamedChangesLeaveTheNameAlone_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("tax form") << "tax-add";
        QTest::newRow("page pushed directly") << "page";
        QTest::newRow("dialog") << "dialog";
        QTest::newRow("side panel") << "sidePanel";
        QTest::newRow("replacement") << "replace";
    }
    void unnamedChangesLeaveTheNameAlone() {
        QFETCH(QString, change);
        SignedInShell shell(1280);
        shell.push(QStringLiteral("/tax-list"));
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/tax-list"));
        QWidget *page = shell.inner()->currentPage();

        std::function<void()> undo;
        if (change == QLatin1String("tax-add")) {
            shell.push(QStringLiteral("/tax-add"));
            undo = [&] { shell.inner()->pop(); };
        } else if (change == QLatin1String("page")) {
            shell.inner()->pushPage(new QLabel(QStringLiteral("Detail")));
            undo = [&] { shell.inner()->pop(); };
        } else if (change == QLatin1String("dialog")) {
            auto *content = new QLabel(QStringLiteral("Dialog"));
            showAppDialog(page, content);
            undo = [content] { OverlayHost::close(content); };
        } else if (change == QLatin1String("sidePanel")) {
            auto *content = new QLabel(QStringLiteral("Panel"));
            showSidePanel(page, content);
            undo = [content] { OverlayHost::close(content); };
        } else {
            shell.inner()->pushReplacementNamed(QStringLiteral("/income-list"));
            undo = [] {};
        }
        settle();
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/tax-list"));
        undo();
        settle();
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/tax-list"));
    }

    // A drawer entry makes its page the only one: one push, one new name.
    void drawerEntryReplacesTheInnerStack() {
        SignedInShell shell(1280);
        shell.push(QStringLiteral("/quotation-form"));
        shell.push(QStringLiteral("/customer-add"));
        QSignalSpy changes(shell.shell(), &RootLayout::currentRouteChanged);

        shell.shell()->drawer()->openRoute(QStringLiteral("/customer-list"));
        settle();
        QCOMPARE(shell.inner()->depth(), 1);
        QCOMPARE(shell.inner()->currentRoute()->name(), QStringLiteral("/customer-list"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(shell.shell()->currentRouteName(), QStringLiteral("/customer-list"));
    }

    void shellIsFoundFromInsideItsOverlays() {
        SignedInShell shell(1280);
        auto *content = new QLabel(QStringLiteral("Dialog"));
        showAppDialog(shell.inner()->currentPage(), content);
        settle();
        QCOMPARE(RootLayout::of(content), shell.shell());
        QCOMPARE(RootLayout::of(shell.inner()->currentPage()), shell.shell());
        QWidget stranger;
        QVERIFY(!RootLayout::of(&stranger));
    }
};

KESTROVE_TEST(RootLayoutTest)
#include "root_layout_test.moc"
