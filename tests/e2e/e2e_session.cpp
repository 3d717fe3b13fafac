/*
 * Starts the development backend, points the REST client at it and brings a walk to its starting
 * point, either by a login through the API or by typing into the login page. A failed start is
 * left in m_error by the constructor, and signInThroughApi and openWindow refuse to run once it is
 * set. signIn chains openWindow and submitLogin, then waits for the shell. The window held in
 * m_window is what submitLogin and snackText work on, and both cope with its absence.
 */
#include "e2e_session.h"

#include "records/api/api_client.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/snack_bar_host.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

using ShellRootFixtures::AppWindow;

bool E2eSession::available() {
    return QFile::exists(DevBackend::program());
}

E2eSession::E2eSession(const QStringList &backendArguments)
    : m_backend(backendArguments) {
    OverlayHost::setAnimationsEnabled(false);
    // The test application points the REST client at its fake server: the backend replaces it.
    if (!m_backend.apiBase().isEmpty())
        ApiClient::instance().setApiBase(m_backend.apiBase());
    else
        m_error = QStringLiteral("the development backend did not start: ") + m_backend.error();
}

E2eSession::~E2eSession() {
    // The window goes before the animations come back.
    m_window.reset();
    // Members are destroyed only after this body, so without the explicit reset above the window
    // would still exist when animations are switched on.
    OverlayHost::setAnimationsEnabled(true);
}

bool E2eSession::fail(const QString &reason) {
    // Only the first reason is kept, so error() names the step that broke the walk and not a later
    // consequence of it.
    if (m_error.isEmpty())
        m_error = reason;
    return false;
}

bool E2eSession::signInThroughApi() {
    if (!m_error.isEmpty())
        return false;
    const Json credentials = {{"login", DevBackend::login.toStdString()},
                              {"password", DevBackend::password.toStdString()}};
    try {
        // at() throws on a missing key, so an answer without data.token ends in the catch just as
        // a failed request does.
        const Json answer =
            runTask(ApiClient::instance().post(QStringLiteral("/auth/login"), credentials, false));
        m_token = QString::fromStdString(answer.at("data").at("token").get<std::string>());
        m_app.signIn(m_token);
    } catch (const std::exception &error) {
        return fail(QStringLiteral("the backend's login failed: ") +
                    QString::fromUtf8(error.what()));
    }
    return true;
}

bool E2eSession::openWindow(QSize size) {
    if (!m_error.isEmpty())
        return false;
    m_window = std::make_unique<AppWindow>(size);
    m_window->start();
    if (!m_window->showsLogin())
        return fail(QStringLiteral("the program did not start on its login page"));
    return true;
}

bool E2eSession::submitLogin(const QString &login, const QString &password) {
    // Null before openWindow and also once another page is on top; both end in the same failure.
    auto *page = m_window ? qobject_cast<LoginScreen *>(m_window->topPage()) : nullptr;
    if (!page)
        return fail(QStringLiteral("no login page to type into"));
    page->loginField()->lineEdit()->clear();
    QTest::keyClicks(page->loginField()->lineEdit(), login);
    page->passwordField()->lineEdit()->clear();
    QTest::keyClicks(page->passwordField()->lineEdit(), password);
    // The click only sets the login going: true means it was pressed, and signIn does the waiting
    // for the shell.
    QTest::mouseClick(page->loginButton(), Qt::LeftButton, {},
                      page->loginButton()->rect().center());
    return true;
}

bool E2eSession::signIn(QSize size) {
    if (!openWindow(size) || !submitLogin(DevBackend::login, DevBackend::password))
        return false;
    if (!TestWait::until([this] { return m_window->shell() != nullptr; }))
        return fail(QStringLiteral("no shell after signing in; the snack bar said: ") +
                    snackText());
    // The pointer rests in the middle of the window, as a user's would, away from the strip along
    // the top edge that slides the window controls down over the header's buttons.
    QWidget *top = m_window->window();
    QTest::mouseMove(top, top->rect().center());
    auto *controls = top->findChild<QWidget *>(QStringLiteral("windowControlsBar"));
    if (controls && !TestWait::until([controls] { return !controls->isVisible(); }))
        return fail(QStringLiteral("the window controls stay over the header"));
    return true;
}

QString E2eSession::snackText() const {
    if (!m_window)
        return QString();
    SnackBar *bar = SnackBarHost::of(m_window->window())->current();
    return bar ? bar->text() : QString();
}

bool E2eSession::fence() {
    const QString path = QStringLiteral("/api/v1") + FakeRestServer::fencePath();
    // Counted before sending, because earlier fences leave the same entry in the log. Only growth,
    // say from 1 to 2, proves that this one arrived.
    const int before = m_backend.loggedTo(QStringLiteral("GET"), path);
    if (!m_app.fence())
        return fail(QStringLiteral("the fence request was not answered"));
    if (!TestWait::until([&] { return m_backend.loggedTo(QStringLiteral("GET"), path) > before; }))
        return fail(QStringLiteral("the fence request was not logged"));
    return true;
}
