#pragma once

#include "core/utils/json.h"
#include "providers/auth_provider.h"
#include "records/api/storage_service.h"
#include "screens/auth/forgot_password_screen.h"
#include "screens/auth/login_screen.h"
#include "support/main_loop.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/navigator.h"
#include "ui/provider_root.h"
#include "ui/provider_scope.h"
#include "ui/snack_bar_host.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// The outer part of the application as the sign-in pages see it: a window with a provider scope
// (the session holder, restoring the stored session as it is made) around a navigator whose route
// factory builds the real login and forgot-password pages and records every name it is asked for;
// any other name gets a stand-in page named "page:<name>".
namespace AuthScreenFixtures {

// The token as the credential store holds it; nothing when none is stored.
inline std::optional<QString> storedToken(TestApp &app) {
    const auto &secrets = app.plugins().credentialStore->secrets;
    const auto found = secrets.constFind(StorageService::credentialKey());
    if (found == secrets.cend())
        return std::nullopt;
    return *found;
}

// A successful login answer for Asha Rao.
inline Json successAnswer() {
    return json(R"({"status": true, "message": "Login successful",
        "data": {"token": "tok-asha",
                 "user": {"id": 17, "name": "Asha Rao", "email": "asha@garage.in"},
                 "role": {"role_id": 2, "role_slug": "manager", "role_name": "Manager",
                          "is_admin": false},
                 "permissions": {"customers.view": true}}})");
}

class Harness : public TestWindow {
public:
    explicit Harness(const QString &initialRoute = QStringLiteral("/login"),
                     QSize size = QSize(1280, 800))
        : TestWindow(routes, initialRoute, size, sessionHolder)
        , built(routesAsked()) {
        // The pages' after-first-frame work, queued as they were made.
        if (!TestWait::queuedCallsRan())
            qWarning("the pages' first-frame work did not run");
    }

    AuthProvider &auth() { return root().read<AuthProvider>(); }

    QStringList routeNames() const {
        QStringList names;
        for (const Route *route : navigator()->routes())
            names << route->name();
        return names;
    }
    template <class T> T *page() const { return qobject_cast<T *>(navigator()->currentPage()); }
    LoginScreen *login() const { return page<LoginScreen>(); }

    template <class T = QWidget> T *find(const QString &name) const {
        return window()->findChild<T *>(name);
    }

    // Every name the route factory was asked for, in order.
    const QStringList &built;

private:
    static Route routes(const RouteSettings &settings) {
        return Route(settings, [name = settings.name](QWidget *parent) -> QWidget * {
            if (name == QLatin1String("/login"))
                return new LoginScreen(parent);
            if (name == QLatin1String("/forgot-password"))
                return new ForgotPasswordScreen(parent);
            auto *page = new QLabel(name, parent);
            page->setObjectName(QStringLiteral("page:") + name);
            return page;
        });
    }

    static void sessionHolder(ProviderRoot &root) {
        // Start-up loads the session store before anything reads it.
        runTask(StorageService::instance().init());
        root.registerHolder<AuthProvider>([] { return new AuthProvider; });
        // The holder restores the stored session before the first page looks at it, as at
        // start-up.
        runTask(root.read<AuthProvider>().initializeAuth());
    }
};

// Types into a text field's input as the user would.
inline void type(QLineEdit *input, const QString &text) {
    input->setFocus();
    QTest::keyClicks(input, text);
}

using TestInput::click;

using ::flushDeletes;

} // namespace AuthScreenFixtures
