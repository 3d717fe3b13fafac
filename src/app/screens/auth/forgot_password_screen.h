#pragma once

#include <QWidget>

class AppTextField;
class QPushButton;
class QToolButton;

// The "Reset Password" page: asks for the account's e-mail address, then says what is true: the
// program has no way to send a reset link (the server offers no such request), so none was sent,
// and the garage's administrator resets passwords. It sends nothing: any address that is not
// blank gets that answer.
//
// Object names for tests: "backButton", "appBarTitle", "forgotPasswordHeading",
// "forgotPasswordText", "emailField", "sendResetLinkButton", "resetNoticeBox", "resetNoticeText",
// "backToLoginButton".
class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardMaxWidth = 450;
    static const QString noticeMessage;

    explicit ForgotPasswordScreen(QWidget *parent = nullptr);
    ~ForgotPasswordScreen() override;

    bool isAnswered() const { return m_answered; }
    AppTextField *emailField() const { return m_emailField; }

private:
    QWidget *buildAppBar();
    QWidget *buildCard();
    void answer();
    void showAnswer();
    void closePage();

    AppTextField *m_emailField = nullptr;
    QPushButton *m_sendButton = nullptr;
    QWidget *m_noticeBox = nullptr;
    QPushButton *m_backToLoginButton = nullptr;
    bool m_answered = false;
};
