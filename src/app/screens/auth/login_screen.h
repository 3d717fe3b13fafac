#pragma once

#include "screens/auth/login_background.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppTextField;
class AuthProvider;
class BusyButton;
class QCheckBox;
class QFrame;
class QToolButton;

// The sign-in page: a frosted panel over the background picture with the login and password
// fields, the remember-me box and the log-in button, and an exit button in the top right corner.
// On success the page replaces itself with "/dashboard" in the navigator that shows it.
//
// Object names for tests: "loginPanel", "loginTitle", "loginField", "passwordField",
// "rememberMeCheckBox", "loginButton", "exitButton"; the exit dialog: "exitDialog",
// "dialogTitle", "dialogText", "exitDialogCancel", "exitDialogConfirm".
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    static const QString emptyLoginMessage;
    static const QString emptyPasswordMessage;
    // Shown after a sign-out whose token the keyring did not confirm removing.
    static const QString tokenKeptMessage;
    // The keyring kept the token and no mark of it could be written.
    static const QString tokenKeptUnmarkedMessage;
    // Added when the server did not confirm the sign-out.
    static const QString serverUnconfirmedMessage;
    // From this page width on, the panel covers the glass area of the background picture.
    static constexpr int wideBreakpoint = LoginBackground::wideBreakpoint;

    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

    // Where the panel stands on a page of this size.
    static QRect panelGeometryFor(const QSize &pageSize);
    // The frosted panel's corners, tint and border.
    static LoginBackground::PanelLook panelLook();
    // Starts drawing the page's icons for this pixel ratio on a worker thread, so that its first
    // frame only copies them.
    static void prepareIcons(qreal pixelRatio);

    AppTextField *loginField() const { return m_loginField; }
    AppTextField *passwordField() const { return m_passwordField; }
    QCheckBox *rememberMeBox() const { return m_rememberMeBox; }
    BusyButton *loginButton() const { return m_loginButton; }
    bool rememberMe() const { return m_rememberMe; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class LoginPanel;

    void buildForm(QWidget *content);
    // Once, after the page is first on screen: a signed-in session skips the page, a saved login
    // fills the field.
    void afterFirstFrame();
    AuthProvider *authProvider();
    void updateBusy();
    QCoro::Task<> logIn();
    QCoro::Task<> confirmExit();
    void showFailure(const QString &message);
    void replaceWithDashboard();
    // Asks for the background of the current page size, made on a worker thread; until it is
    // there, the page shows the one it has (stretched) or navy. The property "contentPending"
    // says whether the page shows navy. The first frame may be a built-in one of a near size
    // (property "backgroundStandIn"), drawn stretched; the page's own follows it.
    void requestBackground(std::optional<LoginBackground::Made> made = std::nullopt);
    // Draws the panel (the blurred background behind it, tinted and edged) into its rectangle.
    void drawFrosted(QPainter &painter, const QRect &target) const;

    QFrame *m_panel = nullptr;
    AppTextField *m_loginField = nullptr;
    AppTextField *m_passwordField = nullptr;
    QCheckBox *m_rememberMeBox = nullptr;
    BusyButton *m_loginButton = nullptr;
    QToolButton *m_exitButton = nullptr;
    QPointer<AuthProvider> m_auth;
    bool m_rememberMe = true;
    bool m_submitting = false;
    bool m_firstFrameDone = false;

    LoginBackground::Frame m_background;
    bool m_exactAsked = false; // the page's own frame, after a stand-in
};
