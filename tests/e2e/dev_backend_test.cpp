#include "composition/app_routes.h"
#include "composition/app_shell.h"
#include "e2e_session.h"
#include "records/api/storage_service.h"
#include "support/drawer_input.h"
#include "support/list_rows.h"
#include "support/popup_menu_input.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "widgets/app_drawer.h"
#include "widgets/drawer_menu.h"
#include "widgets/setup_wizard_widget.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>

using namespace ShellRootFixtures;

namespace {

// The status the backend gives a bare request with this token.
int statusWithToken(const QString &apiBase, const QString &token) {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(apiBase + QStringLiteral("/auth/me")));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

QAbstractButton *menuEntry(const AppWindow &window, const QString &value) {
    return popupMenuEntry(window.window(), value);
}

using TestInput::click;

QString innerRoute(const AppWindow &window) {
    RootLayout *shell = window.shell();
    if (!shell || !shell->innerNavigator()->currentRoute())
        return QString();
    return shell->innerNavigator()->currentRoute()->name();
}

} // namespace

// The program against the development backend, as a user goes through it: log in, the shell,
// every drawer entry, a refresh, the profile, logging out both ways.
class DevBackendTest : public QObject {
    Q_OBJECT
private slots:
    void aUserWorksThroughTheShell() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.openWindow(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        TestApp &app = session.app();
        DevBackend &backend = session.backend();

        // A wrong password: the server's refusal, and still the login page.
        QVERIFY(session.submitLogin(DevBackend::login, QStringLiteral("not-the-password")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Invalid credentials"));
        QVERIFY(window.showsLogin());
        QVERIFY(!app.plugins().credentialStore->secrets.contains(StorageService::credentialKey()));

        QVERIFY(session.submitLogin(DevBackend::login, DevBackend::password));
        QTRY_VERIFY(window.shell());
        QCOMPARE(innerRoute(window), AppRoutes::dashboardRoute);
        const QString firstToken =
            app.plugins().credentialStore->secrets.value(StorageService::credentialKey());
        QVERIFY(!firstToken.isEmpty());

        // The dashboard's set-up card shows the backend's checklist.
        auto *card = window.visible<SetupWizardWidget>();
        QVERIFY(card);
        QTRY_VERIFY(!card->stepNodes().isEmpty());
        QCOMPARE(card->stepNodes().first()->step().stepKey, QStringLiteral("settings"));

        // Every drawer entry opens its page inside the shell.
        for (const QString &route : DrawerMenu::entryRoutes(AppShell::drawerEntries())) {
            AppDrawer *drawer = window.visible<AppDrawer>();
            QVERIFY2(drawer, qPrintable(route));
            QVERIFY2(DrawerInput::tapEntry(drawer, route), qPrintable(route));
            QTRY_COMPARE(innerRoute(window), route);
            QWidget *page = window.shell()->innerNavigator()->currentPage();
            QVERIFY2(page && page->isVisible(), qPrintable(route));
            QVERIFY2(!qobject_cast<LoginScreen *>(page), qPrintable(route));
        }

        // The customers the backend holds.
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/customer-list")));
        QTRY_VERIFY(ListRows::count(ListRows::view(window.window())) > 0);

        // A new customer's form offers the branches the backend holds.
        click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("field_branch")));
        auto *branch = window.visible<AppDropdown>(QStringLiteral("field_branch"));
        QTRY_VERIFY(!branch->items().isEmpty());
        QStringList branches;
        for (const DropdownItem &item : branch->items())
            branches << item.text;
        QVERIFY2(branches.contains(QStringLiteral("Pune Main")), qPrintable(branches.join(", ")));
        OverlayHost::of(window.window())->closeAll();
        QTRY_VERIFY(!window.visible(QStringLiteral("field_branch")));

        // A refresh of the page asks the backend for the customers again.
        const QString customersAsked = QStringLiteral("GET /api/v1/users/customers -> 200");
        QTRY_VERIFY(backend.logged(customersAsked) > 0);
        QTest::qWait(300); // the list's own loads have ended
        const int asked = backend.logged(customersAsked);
        auto *refresh = window.visible<QAbstractButton>(QStringLiteral("headerRefresh"));
        QVERIFY(refresh);
        click(refresh);
        QTRY_COMPARE(backend.logged(customersAsked), asked + 1);
        QVERIFY(!session.snackText().contains(QStringLiteral("fail"), Qt::CaseInsensitive));

        // The profile from the user menu.
        click(window.visible(QStringLiteral("userMenu")));
        QAbstractButton *profile = menuEntry(window, QStringLiteral("profile"));
        QVERIFY(profile);
        click(profile);
        QTRY_COMPARE(innerRoute(window), QStringLiteral("/profile"));
        QTRY_VERIFY(window.visible<QLabel>(QStringLiteral("profileName")) &&
                    !window.visible<QLabel>(QStringLiteral("profileName"))->text().isEmpty());

        // Logout from the header's menu: the login page, no token kept, the old one refused.
        click(window.visible(QStringLiteral("userMenu")));
        QAbstractButton *logout = menuEntry(window, QStringLiteral("logout"));
        QVERIFY(logout);
        click(logout);
        QTRY_VERIFY(window.showsLogin());
        QVERIFY(!app.plugins().credentialStore->secrets.contains(StorageService::credentialKey()));
        QCOMPARE(statusWithToken(backend.apiBase(), firstToken), 401);

        // Again, then logout from the drawer.
        QVERIFY(session.submitLogin(DevBackend::login, DevBackend::password));
        QTRY_VERIFY(window.shell());
        const QString secondToken =
            app.plugins().credentialStore->secrets.value(StorageService::credentialKey());
        QCOMPARE(statusWithToken(backend.apiBase(), secondToken), 200);
        click(window.visible(QStringLiteral("drawerLogout")));
        QTRY_VERIFY(window.visible(QStringLiteral("logoutDialogLogout")));
        click(window.visible(QStringLiteral("logoutDialogLogout")));
        QTRY_VERIFY(window.showsLogin());
        QVERIFY(!app.plugins().credentialStore->secrets.contains(StorageService::credentialKey()));
        QCOMPARE(statusWithToken(backend.apiBase(), secondToken), 401);
    }
};

KESTROVE_TEST(DevBackendTest)
#include "dev_backend_test.moc"
