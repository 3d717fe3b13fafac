#pragma once

#include "dev_backend.h"
#include "shell/shell_root_fixtures.h"
#include "support/test_app.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

// One walk through the program against the development backend: the backend started with its
// known account, a fresh test application whose REST client points at it and, once asked, the
// program's own window. While it lives, panels and dialogs open and close at once (no
// animations). A step that cannot be done answers false and error() says why, so that
// a walk starts with
//
//     if (!E2eSession::available())
//         QSKIP("this build has no development backend");
//     E2eSession session;
//     QVERIFY2(session.signIn(), qPrintable(session.error()));
class E2eSession {
public:
    // False in a build without the backend's program.
    static bool available();

    // Extra arguments go to the backend's command line.
    explicit E2eSession(const QStringList &backendArguments = {});
    ~E2eSession();
    E2eSession(const E2eSession &) = delete;
    E2eSession &operator=(const E2eSession &) = delete;

    DevBackend &backend() { return m_backend; }
    TestApp &app() { return m_app; }
    // The window of openWindow or signIn.
    ShellRootFixtures::AppWindow &window() { return *m_window; }
    QString error() const { return m_error; }
    // The session token of signInThroughApi.
    QString token() const { return m_token; }

    // A session token from the backend's login, kept as a login keeps it; no window.
    bool signInThroughApi();
    // The program started in a window of `size`, showing its login page.
    bool openWindow(QSize size = QSize(1366, 768));
    // Types the login and password into the login page shown and presses its button.
    bool submitLogin(const QString &login, const QString &password);
    // The window opened, the backend's account typed into its login page, and the shell shown.
    bool signIn(QSize size = QSize(1366, 768));

    // A request of the test's own sent through the program's client, answered and logged by the
    // backend: once it is, a request the program started before it is logged too, so a check
    // that nothing was sent comes after this.
    bool fence();

    // The snack bar's text shown now in the window, empty when none.
    QString snackText() const;

private:
    bool fail(const QString &reason);

    DevBackend m_backend;
    TestApp m_app;
    std::unique_ptr<ShellRootFixtures::AppWindow> m_window;
    QString m_error;
    QString m_token;
};
