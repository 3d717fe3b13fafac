#pragma once

#include "core/utils/json.h"
#include "main.h"
#include "records/api/storage_service.h"
#include "screens/auth/login_screen.h"
#include "support/log_capture.h"
#include "support/main_loop.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "ui/navigator.h"
#include "ui/route.h"
#include "widgets/root_layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

// The application started as the launcher starts it: a shown top-level window whose content area
// (an empty widget with a layout) is handed to the real start-up.
namespace ShellRootFixtures {

// What "/auth/me" answers for a valid token.
inline Json profileAnswer() {
    return json(R"({"status":true,"message":"Success","data":{"user":{"id":17,"name":"Asha Rao",)"
                R"("email":"asha@garage.in"},"role":{"role_id":2,"role_name":"Manager"},)"
                R"("permissions":{"customers.view":true}}})");
}

// The session an earlier login left: token in the credential store; user, role, permissions,
// remember-me flag and saved login in the preferences. The store is not loaded yet (start-up does
// that).
inline void storeSession(TestApp &app, const QString &token, bool rememberMe = false) {
    app.plugins().credentialStore->secrets.insert(StorageService::credentialKey(), token);
    auto &values = app.plugins().preferences->values;
    values.insert(StorageService::userDataKey,
                  QStringLiteral(R"({"id":17,"name":"Asha Rao","email":"asha@garage.in"})"));
    values.insert(StorageService::roleDataKey,
                  QStringLiteral(R"({"role_id":2,"role_name":"Manager"})"));
    values.insert(StorageService::permissionsKey, QStringLiteral(R"({"customers.view":true})"));
    values.insert(StorageService::rememberMeKey, rememberMe);
    values.insert(StorageService::savedLoginKey, QStringLiteral("asha@garage.in"));
}

using ::flushDeletes;

// Lets queued calls (the route observer's reports, a pending restart) run, and what they queue in
// turn, three deep.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        if (!TestWait::queuedCallsRan())
            qWarning("the queued calls did not run");
        flushDeletes();
    }
}

class AppWindow {
public:
    explicit AppWindow(QSize size = QSize(1280, 800))
        : m_window(std::make_unique<QWidget>()) {
        m_window->setObjectName(QStringLiteral("mainWindow"));
        auto *outer = new QVBoxLayout(m_window.get());
        outer->setContentsMargins(0, 0, 0, 0);
        m_host = new QWidget(m_window.get());
        m_host->setObjectName(QStringLiteral("contentHost"));
        auto *layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_host);
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("test window not exposed");
    }

    // Runs the real start-up to its end.
    void start() {
        runTask(runApplication(QPointer<QWidget>(m_host)));
        settle();
    }

    QWidget *window() const { return m_window.get(); }
    QWidget *host() const { return m_host; }

    template <class T = QWidget> T *find(const QString &name = QString()) const {
        return m_window->findChild<T *>(name);
    }
    // The visible widget of that type and name, or null.
    template <class T = QWidget> T *visible(const QString &name = QString()) const {
        for (T *widget : m_window->findChildren<T *>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    BrindlecottApp *app() const { return find<BrindlecottApp>(); }
    Navigator *outerNavigator() const {
        BrindlecottApp *application = app();
        return application ? application->navigator() : nullptr;
    }
    QString outerRoute() const {
        Navigator *navigator = outerNavigator();
        return navigator && navigator->currentRoute() ? navigator->currentRoute()->name()
                                                      : QString();
    }
    RootLayout *shell() const { return visible<RootLayout>(); }
    ProviderRoot *providers() const {
        auto *root = find<AppProviderRoot>();
        return root ? root->root() : nullptr;
    }

    // The page the user sees on top: the outer navigator's, or inside the shell the inner one's.
    QWidget *topPage() const {
        if (RootLayout *layout = shell())
            return layout->innerNavigator()->currentPage();
        Navigator *navigator = outerNavigator();
        return navigator ? navigator->currentPage() : nullptr;
    }
    bool showsLogin() const {
        auto *login = qobject_cast<LoginScreen *>(topPage());
        return outerRoute() == QStringLiteral("/login") && !shell() && login && login->isVisible();
    }

private:
    std::unique_ptr<QWidget> m_window;
    QWidget *m_host;
};

} // namespace ShellRootFixtures
