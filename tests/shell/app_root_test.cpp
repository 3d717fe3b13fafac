#include "composition/state_holders.h"
#include "core/app_exit.h"
#include "main.h"
#include "providers/account_provider.h"
#include "providers/auth_provider.h"
#include "providers/branch_provider.h"
#include "providers/compliance_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/dashboard_provider.h"
#include "providers/email_template_provider.h"
#include "providers/general_setting_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/note_provider.h"
#include "providers/observation_provider.h"
#include "providers/profile_provider.h"
#include "providers/quotation_provider.h"
#include "providers/reports_provider.h"
#include "providers/sales_provider.h"
#include "providers/service_provider.h"
#include "providers/settings_provider.h"
#include "providers/setup_wizard_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "shell_root_fixtures.h"
#include "support/main_loop.h"
#include "support/test_registry.h"
#include "ui/app_dialog.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/snack_bar_host.h"
#include "widgets/restart_widget.h"
#include "widgets/root_layout.h"

#include <QApplication>
#include <QGestureRecognizer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

using namespace ShellRootFixtures;

namespace {

const QStringList declaredHolders{
    QStringLiteral("AuthProvider"),           QStringLiteral("ProfileProvider"),
    QStringLiteral("DashboardProvider"),      QStringLiteral("InventoryProvider"),
    QStringLiteral("UserProvider"),           QStringLiteral("VehicleProvider"),
    QStringLiteral("ServiceProvider"),        QStringLiteral("QuotationProvider"),
    QStringLiteral("InvoiceProvider"),        QStringLiteral("JobCardProvider"),
    QStringLiteral("AccountProvider"),        QStringLiteral("SalesProvider"),
    QStringLiteral("ComplianceProvider"),     QStringLiteral("ReportsProvider"),
    QStringLiteral("BranchProvider"),         QStringLiteral("ObservationProvider"),
    QStringLiteral("NoteProvider"),           QStringLiteral("SettingsProvider"),
    QStringLiteral("CustomFieldProvider"),    QStringLiteral("EmailTemplateProvider"),
    QStringLiteral("GeneralSettingProvider"), QStringLiteral("SetupWizardProvider"),
};

// A signed-in start with "/auth/me" accepting the token.
void startSignedIn(TestApp &app, AppWindow &window) {
    storeSession(app, QStringLiteral("tok-asha"));
    app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
    window.start();
}

// Puts `widget` on the page the user sees, in the application's window.
void placeOnTopPage(AppWindow &window, QWidget *widget) {
    QWidget *page = window.topPage();
    QVERIFY(page);
    widget->setParent(page);
    widget->setGeometry(40, 120, 300, 200);
    widget->show();
    widget->raise();
}

// Gesture types are numbered in the order registered: a probe registered now tells how many were
// registered before it. Probes stay registered (Qt frees no recognizer it unregisters).
class ProbeRecognizer : public QGestureRecognizer {
public:
    Result recognize(QGesture *, QObject *, QEvent *) override { return Ignore; }
};

int nextGestureType() {
    return int(QGestureRecognizer::registerRecognizer(new ProbeRecognizer));
}

// Drags the viewport of `area` up by `distance` pixels, as a mouse would.
void dragUp(QAbstractScrollArea *area, int distance) {
    QWidget *viewport = area->viewport();
    const QPoint start(viewport->width() / 2, viewport->height() - 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    for (int moved = 10; moved <= distance; moved += 10) {
        const QPointF at(start.x(), start.y() - moved);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QTest::qWait(5);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, distance));
}

// Notes, when the preferences are written, whether the application was already told to end.
class OrderedPreferences : public FakePreferences {
public:
    bool flush() override {
        quitBeforeFlush = quitWasRequested();
        return FakePreferences::flush();
    }
    bool quitBeforeFlush = false;
};

// A preferences store whose writes all fail.
class UnwritablePreferences : public Preferences {
public:
    std::optional<QVariant> value(const QString &) const override { return std::nullopt; }
    bool setValue(const QString &, const QVariant &) override { return false; }
    bool remove(const QString &) override { return false; }
    bool flush() override { throw std::runtime_error("disk full"); }
};

} // namespace

class AppRootTest : public QObject {
    Q_OBJECT
private slots:
    void init() { OverlayHost::setAnimationsEnabled(false); }
    void cleanup() { OverlayHost::setAnimationsEnabled(true); }

    void holdersAreDeclaredInOrderAndMadeOnLookup() {
        TestApp app;
        ProviderRoot root;
        registerStateHolders(root);
        QCOMPARE(root.registeredCount(), 22);
        QVERIFY(root.holders().isEmpty()); // none is made eagerly
        QCOMPARE(app.server().requests().size(), 0);

        // Made in the reverse order; listed in the order of declaration.
        root.read<SetupWizardProvider>();
        root.read<BranchProvider>();
        root.read<AuthProvider>();
        QStringList names;
        for (QObject *holder : root.holders())
            names.append(QString::fromLatin1(holder->metaObject()->className()));
        QCOMPARE(names,
                 (QStringList{QStringLiteral("AuthProvider"), QStringLiteral("BranchProvider"),
                              QStringLiteral("SetupWizardProvider")}));
    }

    void everyHolderIsDeclared() {
        TestApp app;
        app.signIn();
        ProviderRoot root;
        registerStateHolders(root);
        // Every holder is made on its lookup, without failing, and sits in its place.
        root.read<AuthProvider>();
        root.read<ProfileProvider>();
        root.read<DashboardProvider>();
        root.read<InventoryProvider>();
        root.read<UserProvider>();
        root.read<VehicleProvider>();
        root.read<ServiceProvider>();
        root.read<QuotationProvider>();
        root.read<InvoiceProvider>();
        root.read<JobCardProvider>();
        root.read<AccountProvider>();
        root.read<SalesProvider>();
        root.read<ComplianceProvider>();
        root.read<ReportsProvider>();
        root.read<BranchProvider>();
        root.read<ObservationProvider>();
        root.read<NoteProvider>();
        root.read<SettingsProvider>();
        root.read<CustomFieldProvider>();
        root.read<EmailTemplateProvider>();
        root.read<GeneralSettingProvider>();
        root.read<SetupWizardProvider>();
        QStringList names;
        for (QObject *holder : root.holders())
            names.append(QString::fromLatin1(holder->metaObject()->className()));
        QCOMPARE(names, declaredHolders);
    }

    void branchProviderLookedUpTwiceIsMadeOnce() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", QStringLiteral("/branch/list"),
                            json(R"({"status":true,"data":[]})"));
        app.server().onJson("GET", QStringLiteral("/branch/metadata"),
                            json(R"({"status":true,"data":{"countries":[]}})"));
        ProviderRoot root;
        registerStateHolders(root);
        QSignalSpy made(&root, &ProviderRoot::holderCreated);
        BranchProvider *first = &root.read<BranchProvider>();
        BranchProvider *second = &root.read<BranchProvider>();
        QCOMPARE(first, second);
        QCOMPARE(made.count(), 1);
        QTRY_COMPARE(app.server().requestsTo("GET", QStringLiteral("/branch/metadata")).size(), 1);
        QTRY_COMPARE(app.server().requestsTo("GET", QStringLiteral("/branch/list")).size(), 1);
        QVERIFY(app.allAnswered());
        QCOMPARE(app.server().requestsTo("GET", QStringLiteral("/branch/list")).size(), 1);
    }

    // The session holder restores the stored session as soon as it is made, and refreshes it from
    // the server without being asked.
    void sessionHolderIsInitialisedWhenMade() {
        TestApp app;
        storeSession(app, QStringLiteral("tok-asha"));
        runTask(StorageService::instance().init());
        app.server().onJson("GET", QStringLiteral("/auth/me"), profileAnswer());
        ProviderRoot root;
        registerStateHolders(root);

        auto &auth = root.read<AuthProvider>();
        QTRY_VERIFY(auth.isAuthenticated());
        QCOMPARE(auth.userDisplayName(), QStringLiteral("Asha Rao"));
        QTRY_COMPARE(app.server().requestsTo("GET", QStringLiteral("/auth/me")).size(), 1);
    }

    // A signed-in start asks "/auth/me" twice: once to check the token, once from the session
    // holder that the shell's first page looks up.
    void signedInStartAsksForTheProfileTwice() {
        TestApp app;
        AppWindow window;
        startSignedIn(app, window);
        QVERIFY(window.shell());
        QTRY_COMPARE(app.server().requestsTo("GET", QStringLiteral("/auth/me")).size(), 2);
        QVERIFY(window.providers()->existing<AuthProvider>());
    }

    void restartMakesEverythingAnewAndChoosesTheRouteAfresh() {
        TestApp app;
        AppWindow window;
        startSignedIn(app, window);
        QVERIFY(window.shell());
        QPointer<ProviderRoot> oldRoot = window.providers();
        QPointer<UserProvider> users = &oldRoot->read<UserProvider>();
        QPointer<AuthProvider> auth = &oldRoot->read<AuthProvider>();
        QPointer<BrindlecottApp> oldApp = window.app();
        QPointer<RootLayout> oldShell = window.shell();
        auto *restartWidget = window.find<RestartWidget>();
        const quint64 oldKey = restartWidget->key();

        runTask(StorageService::instance().clearAuthSession());
        LogCapture log;
        // Called from deep inside the tree, as the header's logout does.
        RestartWidget::restartApp(window.topPage());
        // Nothing is torn down under the caller's feet.
        QVERIFY(users && oldApp && oldShell);

        QSignalSpy restarted(restartWidget, &RestartWidget::restarted);
        QVERIFY(restarted.wait(TestWait::loadedMs));
        settle();
        QVERIFY(!users);
        QVERIFY(!auth);
        QVERIFY(!oldRoot);
        QVERIFY(!oldApp);
        QVERIFY(!oldShell);
        QVERIFY(restartWidget->key() != oldKey);
        QVERIFY(window.showsLogin());
        QVERIFY(log.has(QStringLiteral("--- AUTHENTICATION CHECK ---")));
        QVERIFY(log.has(QStringLiteral("Startup Route decided: /login")));
        // The new root makes its holders afresh, on their first lookup.
        QVERIFY(window.providers());
        QVERIFY(!window.providers()->existing<UserProvider>());
    }

    void severalRestartCallsGiveOneRebuild() {
        TestApp app;
        AppWindow window;
        window.start();
        auto *restartWidget = window.find<RestartWidget>();
        QSignalSpy restarted(restartWidget, &RestartWidget::restarted);
        RestartWidget::restartApp(window.topPage());
        RestartWidget::restartApp(window.topPage());
        QVERIFY(restarted.wait(TestWait::loadedMs));
        settle();
        QCOMPARE(restarted.count(), 1);
    }

    void restartClosesTheWindowsOverlaysAndSnackBar() {
        TestApp app;
        AppWindow window;
        startSignedIn(app, window);
        auto *content = new QLabel(QStringLiteral("Dialog"));
        showAppDialog(window.topPage(), content);
        showSnackBar(window.topPage(), QStringLiteral("Saved"), Qt::green, 60000);
        settle();
        QCOMPARE(OverlayHost::of(window.window())->routes().size(), 1);
        QVERIFY(SnackBarHost::of(window.window())->current());

        // From inside the dialog: the lookup goes through the widget it was opened from.
        RestartWidget::restartApp(content);
        QSignalSpy restarted(window.find<RestartWidget>(), &RestartWidget::restarted);
        QVERIFY(restarted.wait(TestWait::loadedMs));
        settle();
        QCOMPARE(OverlayHost::of(window.window())->routes().size(), 0);
        QVERIFY(!SnackBarHost::of(window.window())->current());
    }

    // A dialog outlives the page that opened it: its restart still reaches the application.
    void restartFromADialogWhoseOpenerIsGone() {
        TestApp app;
        AppWindow window;
        startSignedIn(app, window);
        Navigator *inner = window.shell()->innerNavigator();
        inner->pushNamed(QStringLiteral("/customer-list"));
        auto *content = new QLabel(QStringLiteral("Dialog"));
        showAppDialog(inner->currentPage(), content);
        inner->pop();
        settle();
        QVERIFY(content->isVisible());

        auto *restartWidget = window.find<RestartWidget>();
        QSignalSpy restarted(restartWidget, &RestartWidget::restarted);
        RestartWidget::restartApp(content);
        QVERIFY(restarted.wait(TestWait::loadedMs));
    }

    void restartOutsideTheTreeDoesNothing() {
        TestApp app;
        AppWindow window;
        window.start();
        auto *restartWidget = window.find<RestartWidget>();
        const quint64 key = restartWidget->key();
        QWidget stranger;
        RestartWidget::restartApp(&stranger);
        RestartWidget::restartApp(nullptr);
        settle();
        QCOMPARE(restartWidget->key(), key);
    }

    void theLightThemeDressesTheWindow() {
        TestApp app;
        const QColor defaultWindow = QApplication::palette().color(QPalette::Window);
        {
            AppWindow window;
            window.start();
            QWidget *page = window.topPage();
            QVERIFY(page);
            QCOMPARE(page->font().family(), QStringLiteral("Roboto"));
            QCOMPARE(page->palette().color(QPalette::Window), QColor(0xF3, 0xF6, 0xFD));
            QCOMPARE(window.window()->locale(), QLocale(QLocale::English, QLocale::UnitedStates));

            // A plain raised button on a page is navy.
            auto *button = new QPushButton(QStringLiteral("Save"));
            placeOnTopPage(window, button);
            button->resize(120, 48);
            const QImage image = button->grab().toImage();
            QCOMPARE(QColor(image.pixel(6, image.height() / 2)), QColor(0x2B, 0x43, 0x56));
        }
        // Once the application is gone, the process looks as before.
        QCOMPARE(QApplication::palette().color(QPalette::Window), defaultWindow);
    }

    void scrollAreasDragWithoutScrollBars() {
        TestApp app;
        AppWindow window;
        window.start();
        auto *area = new QScrollArea;
        auto *content = new QWidget;
        content->setMinimumSize(280, 1000);
        auto *column = new QVBoxLayout(content);
        auto *button = new QPushButton(QStringLiteral("Open"), content);
        column->addWidget(button);
        column->addStretch();
        area->setWidget(content);
        placeOnTopPage(window, area);
        auto *editor = new QTextEdit;
        placeOnTopPage(window, editor);
        editor->move(360, 120);
        // One polished before it joined the window (a page that asked sizes while being built).
        auto *early = new QScrollArea;
        early->ensurePolished();
        placeOnTopPage(window, early);
        early->move(700, 120);
        settle();

        QCOMPARE(early->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(QScroller::hasScroller(early->viewport()));
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(QScroller::hasScroller(area->viewport()));
        // An editable text area keeps dragging for selecting text.
        QVERIFY(!QScroller::hasScroller(editor->viewport()));
        QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

        // A click inside a dragging area still reaches the button at once.
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(clicked.count(), 1);
    }

    // A scroll area is no tab stop of its own while it holds one: Tab goes on into it and
    // Shift+Tab back past it. An area with nothing inside to focus stays a stop (its arrows
    // scroll it).
    void scrollAreasPassTabOnToWhatTheyHold() {
        TestApp app;
        AppWindow window;
        window.start();
        window.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.window()));
        auto *before = new QLineEdit;
        placeOnTopPage(window, before);
        before->setGeometry(40, 60, 200, 30);
        auto *area = new QScrollArea;
        auto *content = new QWidget;
        content->setMinimumSize(280, 600);
        auto *inside = new QLineEdit(content);
        area->setWidget(content);
        placeOnTopPage(window, area);
        auto *bare = new QScrollArea;
        auto *text = new QLabel(QStringLiteral("Only text"));
        text->setMinimumSize(280, 600);
        bare->setWidget(text);
        placeOnTopPage(window, bare);
        bare->move(400, 120);
        settle();

        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), inside);
        QTest::keyClick(inside, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bare);
        QTest::keyClick(bare, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), inside);
        QTest::keyClick(inside, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), before);
    }

    // Every area drags with one gesture registered for the whole run, not one per area: Qt lost
    // the recognizer of each area that went.
    void scrollAreasShareOneDragGestureThatScrolls() {
        TestApp app;
        AppWindow window;
        window.start();
        auto *first = new QScrollArea;
        placeOnTopPage(window, first);
        settle();
        const int before = nextGestureType();
        for (int i = 0; i < 4; ++i) {
            auto *area = new QScrollArea;
            auto *content = new QWidget;
            content->setMinimumSize(280, 2000);
            area->setWidget(content);
            placeOnTopPage(window, area);
            settle();
            QVERIFY(QScroller::hasScroller(area->viewport()));
            dragUp(area, 150);
            QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
            delete area;
        }
        QCOMPARE(nextGestureType(), before + 1);
    }

    // The exit commands leave the application's event loop with status 0, and only once the
    // preferences are on disk.
    void exitFlushesPreferencesThenEndsWithStatusZero() {
        TestApp app;
        auto owned = std::make_unique<OrderedPreferences>();
        OrderedPreferences *preferences = owned.get();
        PluginRegistry::instance().registerPreferences(std::move(owned));
        QCOMPARE(mainLoopStatusAfter([] { AppExit::exitApplication(); }), 0);
        QCOMPARE(preferences->flushCount, 1);
        QVERIFY(!preferences->quitBeforeFlush);
    }

    // A preferences store that cannot be written does not keep the program open.
    void exitEndsEvenWhenThePreferencesCannotBeWritten() {
        TestApp app;
        PluginRegistry::instance().registerPreferences(std::make_unique<UnwritablePreferences>());
        QCOMPARE(mainLoopStatusAfter([] { AppExit::exitApplication(); }), 0);
    }
};

KESTROVE_TEST(AppRootTest)
#include "app_root_test.moc"
