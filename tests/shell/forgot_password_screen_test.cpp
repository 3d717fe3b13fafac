#include "auth_screens_fixtures.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace AuthScreenFixtures;

namespace {

bool shows(const Harness &h, const QString &name) {
    QWidget *widget = h.page<ForgotPasswordScreen>()->findChild<QWidget *>(name);
    return widget && widget->isVisible();
}

} // namespace

class ForgotPasswordScreenTest : public QObject {
    Q_OBJECT

private slots:
    // The page never promises a link it cannot send: the truth comes before anything is typed.
    void asksForTheRegisteredAddress() {
        TestApp app;
        Harness h(QStringLiteral("/forgot-password"));
        auto *page = h.page<ForgotPasswordScreen>();
        QVERIFY(page);
        QCOMPARE(h.find<QLabel>(QStringLiteral("appBarTitle"))->text(),
                 QStringLiteral("Reset Password"));
        QCOMPARE(h.find<QLabel>(QStringLiteral("forgotPasswordHeading"))->text(),
                 QStringLiteral("Forgot Password?"));
        QCOMPARE(h.find<QLabel>(QStringLiteral("forgotPasswordText"))->text(),
                 QStringLiteral("This program cannot send password reset links: your garage's "
                                "administrator resets passwords. Enter the email address "
                                "registered with your garage account to see what to ask for."));
        QCOMPARE(page->emailField()->hint(), QStringLiteral("Enter your registered email"));
        QCOMPARE(page->emailField()->inputKind(), AppTextField::InputKind::Email);
        QCOMPARE(h.find<QPushButton>(QStringLiteral("continueButton"))->text(),
                 QStringLiteral("CONTINUE"));
        QVERIFY(shows(h, QStringLiteral("emailField")));
        QVERIFY(shows(h, QStringLiteral("continueButton")));
        QVERIFY(!shows(h, QStringLiteral("resetNoticeBox")));
        QVERIFY(!shows(h, QStringLiteral("backToLoginButton")));
        QVERIFY(h.find(QStringLiteral("forgotPasswordCard"))->width() <= 450);
    }

    void aBlankAddressLeavesThePageAsItIs_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }
    void aBlankAddressLeavesThePageAsItIs() {
        QFETCH(QString, typed);
        TestApp app;
        Harness h(QStringLiteral("/forgot-password"));
        auto *page = h.page<ForgotPasswordScreen>();
        type(page->emailField()->lineEdit(), typed);

        click(h.find<QPushButton>(QStringLiteral("continueButton")));

        QVERIFY(!page->isAnswered());
        QVERIFY(shows(h, QStringLiteral("emailField")));
        QVERIFY(shows(h, QStringLiteral("continueButton")));
        QVERIFY(!shows(h, QStringLiteral("resetNoticeBox")));
        QVERIFY(!h.snackBar());
        QCOMPARE(page->emailField()->text(), typed);
    }

    void anyTextGetsTheTruthWithoutARequest_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("an address") << QStringLiteral("asha@garage.in");
        QTest::newRow("not an address") << QStringLiteral("just words");
    }
    void anyTextGetsTheTruthWithoutARequest() {
        QFETCH(QString, typed);
        TestApp app;
        Harness h(QStringLiteral("/forgot-password"));
        auto *page = h.page<ForgotPasswordScreen>();
        type(page->emailField()->lineEdit(), typed);

        click(h.find<QPushButton>(QStringLiteral("continueButton")));

        QVERIFY(page->isAnswered());
        QVERIFY(shows(h, QStringLiteral("resetNoticeBox")));
        // What is true: nothing was sent, and who can help.
        QCOMPARE(h.find<QLabel>(QStringLiteral("resetNoticeText"))->text(),
                 QStringLiteral("No reset link was sent. Ask your garage's administrator to reset "
                                "the password of the account registered with %1.")
                     .arg(typed));
        QCOMPARE(h.find<QPushButton>(QStringLiteral("backToLoginButton"))->text(),
                 QStringLiteral("BACK TO LOGIN"));
        QVERIFY(shows(h, QStringLiteral("backToLoginButton")));
        QVERIFY(!shows(h, QStringLiteral("emailField")));
        QVERIFY(!shows(h, QStringLiteral("continueButton")));
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
    }

    void backToLoginClosesThePage() {
        TestApp app;
        Harness h;
        h.navigator()->pushNamed(QStringLiteral("/forgot-password"));
        auto *page = h.page<ForgotPasswordScreen>();
        QVERIFY(page);
        type(page->emailField()->lineEdit(), QStringLiteral("asha@garage.in"));
        click(h.find<QPushButton>(QStringLiteral("continueButton")));

        click(page->findChild<QPushButton *>(QStringLiteral("backToLoginButton")));

        QCOMPARE(h.routeNames(), QStringList{"/login"});
        QVERIFY(h.login());
    }

    void theBackArrowClosesThePageAndAReopenedOneStartsAfresh() {
        TestApp app;
        Harness h;
        h.navigator()->pushNamed(QStringLiteral("/forgot-password"));
        QPointer<ForgotPasswordScreen> page = h.page<ForgotPasswordScreen>();
        type(page->emailField()->lineEdit(), QStringLiteral("asha@garage.in"));
        click(h.find<QPushButton>(QStringLiteral("continueButton")));
        QVERIFY(page->isAnswered());

        click(page->findChild<QToolButton *>(QStringLiteral("backButton")));
        QCOMPARE(h.routeNames(), QStringList{"/login"});
        flushDeletes();
        QVERIFY(page.isNull());

        h.navigator()->pushNamed(QStringLiteral("/forgot-password"));
        auto *again = h.page<ForgotPasswordScreen>();
        QVERIFY(again);
        QVERIFY(!again->isAnswered());
        QCOMPARE(again->emailField()->text(), QString());
    }
};

KESTROVE_TEST(ForgotPasswordScreenTest)
#include "forgot_password_screen_test.moc"
