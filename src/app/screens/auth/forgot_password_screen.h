#pragma once

#include <QWidget>

class AppTextField;
class QLabel;
class QPushButton;
class QToolButton;

// The "Reset Password" page. It says from the start what is true: the program has no way to send a
// reset link (the server offers no such request) and the garage's administrator resets passwords;
// the address typed names the account to ask about. It sends nothing: any address that is not
// blank gets that answer.
//
// Object names for tests: "backButton", "appBarTitle", "forgotPasswordHeading",
// "forgotPasswordText", "emailField", "continueButton", "resetNoticeBox", "resetNoticeText",
// "backToLoginButton".
class ForgotPasswordScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardMaxWidth = 450;
    static const QString introMessage;
    // The answer once an address is given.
    static QString noticeFor(const QString &email);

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
    QLabel *m_noticeText = nullptr;
    QPushButton *m_backToLoginButton = nullptr;
    bool m_answered = false;
};
