#pragma once

#include "composition/app_shell.h"
#include "core/utils/json.h"
#include "providers/auth_provider.h"
#include "providers/general_setting_provider.h"
#include "providers/invoice_provider.h"
#include "providers/user_provider.h"
#include "records/api/storage_service.h"
#include "records/lists/app_scaffold.h"
#include "support/main_loop.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/providers.h"
#include "widgets/app_drawer.h"
#include "widgets/restart_widget.h"
#include "widgets/root_layout.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

// A signed-in tree as the application builds it, with stand-ins for the real screens: a window, a
// RestartWidget whose child is a provider scope (session and people holders) around the outer
// navigator. The outer navigator shows a login stand-in for "/login" (and for any name while no
// token is stored) and the given shell otherwise.
namespace ShellFrameFixtures {

// The session an earlier login left: token, user, role and permissions, and the remember-me choice
// with the saved login.
inline void storeSignedInSession(TestApp &app, bool rememberMe) {
    app.plugins().credentialStore->secrets.insert(StorageService::credentialKey(),
                                                  QStringLiteral("tok-asha"));
    auto &values = app.plugins().preferences->values;
    values.insert(StorageService::userDataKey,
                  QStringLiteral(R"({"id":17,"name":"Asha Rao","email":"asha@garage.in"})"));
    values.insert(StorageService::roleDataKey,
                  QStringLiteral(R"({"role_id":2,"role_slug":"manager","role_name":"Manager",)"
                                 R"("is_admin":false})"));
    values.insert(StorageService::permissionsKey, QStringLiteral(R"({"customers.view":true})"));
    values.insert(StorageService::rememberMeKey, rememberMe);
    values.insert(StorageService::savedLoginKey, QStringLiteral("asha@garage.in"));
    runTask(StorageService::instance().init());
}

inline bool hasToken() {
    const auto token = StorageService::instance().getTokenSync();
    return token && !token->isEmpty();
}

// A page of the inner navigator: the frame most pages use, with the route name as its title.
inline QWidget *framedPage(const QString &name, QWidget *parent) {
    auto *body = new QLabel(name);
    body->setObjectName(QStringLiteral("page:") + name);
    return new AppScaffold({.currentRoute = name, .title = name, .body = body}, parent);
}

inline Route innerRoute(const RouteSettings &settings) {
    return Route(settings,
                 [name = settings.name](QWidget *parent) { return framedPage(name, parent); });
}

// The shell in its docked form: the drawer beside an inner navigator whose pages are framed
// stand-ins, the drawer following the shell's route observer.
class DockedShell : public QWidget {
public:
    explicit DockedShell(QWidget *parent)
        : QWidget(parent)
        , m_observer(this, [this](const QString &name) {
            m_currentRoute = name;
            m_drawer->setCurrentRoute(name);
        }) {
        setObjectName(QStringLiteral("dockedShell"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_navigator = new Navigator(innerRoute, QStringLiteral("/dashboard"), this, {&m_observer});
        m_navigator->setObjectName(QStringLiteral("innerNavigator"));
        m_drawer = new AppDrawer(AppShell::drawerEntries(), QStringLiteral("/dashboard"), true,
                                 m_navigator, this);
        row->addWidget(m_drawer);
        row->addWidget(m_navigator, 1);
    }
    ~DockedShell() override { m_navigator->removeObserver(&m_observer); }

    Navigator *navigator() const { return m_navigator; }
    AppDrawer *drawer() const { return m_drawer; }
    QString currentRoute() const { return m_currentRoute; }

private:
    RootRouteObserver m_observer;
    QString m_currentRoute = QStringLiteral("/dashboard");
    Navigator *m_navigator;
    AppDrawer *m_drawer;
};

using ShellBuilder = std::function<QWidget *(QWidget *parent)>;

inline QWidget *dockedShell(QWidget *parent) {
    return new DockedShell(parent);
}

inline QWidget *loginStandIn(QWidget *parent) {
    auto *login = new QLabel(QStringLiteral("Login"), parent);
    login->setObjectName(QStringLiteral("loginPage"));
    return login;
}

class Tree {
public:
    explicit Tree(QSize size = QSize(1280, 800), ShellBuilder shell = dockedShell)
        : m_window(std::make_unique<QWidget>())
        , m_shell(std::move(shell)) {
        m_window->setObjectName(QStringLiteral("testWindow"));
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_restart = new RestartWidget([this](QWidget *parent) { return buildRoot(parent); },
                                      m_window.get());
        layout->addWidget(m_restart);
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("test window not exposed");
    }

    QWidget *window() const { return m_window.get(); }
    RestartWidget *restartWidget() const { return m_restart; }
    ProviderRoot *providers() const { return m_root; }
    Navigator *outerNavigator() const { return m_outer; }

    template <class T = QWidget> T *find(const QString &name) const {
        return m_window->findChild<T *>(name);
    }
    // The visible widget of that name, or null.
    template <class T = QWidget> T *visible(const QString &name) const {
        for (T *widget : m_window->findChildren<T *>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    bool showsLogin() const { return visible(QStringLiteral("loginPage")) != nullptr; }

private:
    QWidget *buildRoot(QWidget *parent) {
        auto *root = new ProviderRoot;
        auto *scope = new ProviderScope(root, parent);
        root->setParent(scope);
        root->registerHolder<AuthProvider>([] {
            auto *auth = new AuthProvider;
            auth->initializeAuth();
            return auth;
        });
        root->registerHolder<UserProvider>();
        // The drawer tests open the invoice list.
        root->registerHolder<InvoiceProvider>();
        root->registerHolder<GeneralSettingProvider>();
        m_root = root;
        const QString initial =
            hasToken() ? QStringLiteral("/dashboard") : QStringLiteral("/login");
        m_outer = new Navigator(
            [this](const RouteSettings &settings) {
                return Route(settings, [this, name = settings.name](QWidget *parent) {
                    if (name == QStringLiteral("/login") || !hasToken())
                        return loginStandIn(parent);
                    return m_shell(parent);
                });
            },
            initial, scope);
        m_outer->setObjectName(QStringLiteral("outerNavigator"));
        scope->setChild(m_outer);
        return scope;
    }

    std::unique_ptr<QWidget> m_window;
    ShellBuilder m_shell;
    RestartWidget *m_restart = nullptr;
    QPointer<ProviderRoot> m_root;
    QPointer<Navigator> m_outer;
};

using TestInput::click;

using ::flushDeletes;

// Waits for `condition` as long as a loaded machine needs.
inline bool waitFor(const std::function<bool()> &condition) {
    return TestWait::until(condition);
}

} // namespace ShellFrameFixtures
