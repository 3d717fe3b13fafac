#pragma once

#include <QWidget>

class AppTextField;
class QPushButton;
class QToolButton;

// The "Reset Password" page: asks for the account's e-mail address and confirms that a reset link
// has been sent. It sends nothing to the server: any address that is not blank is confirmed.
//
// Object names for tests: "backButton", "appBarTitle", "forgotPasswordHeading",
// "forgotPasswordText", "emailField", "sendResetLinkButton", "resetLinkSentBox",
// "resetLinkSentText", "backToLoginButton".
class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardMaxWidth = 450;
    static const QString sentMessage;

    explicit ForgotPasswordScreen(QWidget *parent = nullptr);
    ~ForgotPasswordScreen() override;

    bool isSent() const { return m_sent; }
    AppTextField *emailField() const { return m_emailField; }

private:
    QWidget *buildAppBar();
    QWidget *buildCard();
    void sendResetLink();
    void showSent();
    void closePage();

    AppTextField *m_emailField = nullptr;
    QPushButton *m_sendButton = nullptr;
    QWidget *m_sentBox = nullptr;
    QPushButton *m_backToLoginButton = nullptr;
    bool m_sent = false;
};
