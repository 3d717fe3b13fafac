/*
 * Drives the real login page in a test window, with a scripted server and readable preferences
 * behind it, and checks what the user sees, what is sent and what is kept. A test first makes a
 * TestApp, which holds the server, the stored token and the preferences, and then a Harness, which
 * opens the page. Answers and saved values have to be in place before the step that reads them, so
 * they are usually set between the two. Input then goes in through the widgets, and the outcome is
 * read from the route names, the snack bar, the recorded requests and the preferences. Results
 * that need the event loop are waited for with the QTRY macros.
 */
#include "auth_screens_fixtures.h"
#include "core/app_theme.h"
#include "records/api/storage_service.h"
#include "support/log_capture.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace AuthScreenFixtures;

namespace {

// Backgrounds expected of the snack bar: this one for refusals, the next for the welcome. QColor
// ignores the top byte when it is made from such a number and gives an opaque colour.
const QColor errorRed(0xFFDC3545);
const QColor successGreen(0xFF44CB7F);

// Hands both texts to the inner line edits unchanged, so a test can pass surrounding blanks and
// later check what became of them. An empty string stands for a field left empty.
void fillIn(LoginScreen *login, const QString &user, const QString &password) {
    type(login->loginField()->lineEdit(), user);
    type(login->passwordField()->lineEdit(), password);
}

} // namespace

// Qt Test runs a slot once for each row of the slot named the same with "_data" added. TestApp and
// Harness are locals of the test slot, so a row begins with its own pair and inherits nothing from
// the row before.
class LoginScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. With animations off, a test can look at a dialog or a
    // snack bar directly after the click that opens it.
    void initTestCase() { OverlayHost::setAnimationsEnabled(false); }

    // Nothing is saved beforehand, so this is the state of a first start: no login filled in and
    // "Remember me" ticked by default.
    void opensWithAnEmptyFormAndTheBoxTicked() {
        TestApp app;
        Harness h;
        LoginScreen *login = h.login();
        QVERIFY(login);
        QCOMPARE(h.find<QLabel>(QStringLiteral("loginTitle"))->text(),
                 QStringLiteral("Login please"));
        QCOMPARE(login->loginField()->hint(),
                 QStringLiteral("Input your user ID, Email or Mobile"));
        QCOMPARE(login->passwordField()->hint(), QStringLiteral("Input your password"));
        QCOMPARE(login->loginField()->text(), QString());
        QCOMPARE(login->rememberMeBox()->text(), QStringLiteral("Remember me"));
        QVERIFY(login->rememberMeBox()->isChecked());
        QCOMPARE(login->loginButton()->text(), QStringLiteral("LOG IN"));
        QCOMPARE(login->loginButton()->height(), 48);
        QCOMPARE(h.find<QToolButton>(QStringLiteral("exitButton"))->toolTip(),
                 QStringLiteral("Exit Application"));

        // The password hides its characters until the eye is pressed.
        QLineEdit *password = login->passwordField()->lineEdit();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // The eye is an action belonging to the inner line edit and is found by its object name.
        // Triggering it does what a press does, without needing its place on the screen.
        auto *toggle = password->findChild<QAction *>(QStringLiteral("passwordToggle"));
        QVERIFY(toggle);
        toggle->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
    }

    // Under the program's style sheet the ticked "Remember me" box is navy; unticked it shows none.
    void theTickedRememberMeBoxIsNavy() {
        TestApp app;
        Harness h;
        // The navy comes from the style sheet, so it has to be on the window before the box is
        // grabbed.
        h.window()->setStyleSheet(AppTheme::lightTheme().styleSheet);
        LoginScreen *login = h.login();
        QVERIFY(login);
        QCheckBox *box = login->rememberMeBox();
        QVERIFY(box->isChecked());
        // Grabs the box anew at each call, so the same lambda serves before and after the click.
        // Only exact matches count: pixels blended at smoothed edges are left out.
        const auto navyPixels = [box] {
            const QImage image = box->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) == AppTheme::primary)
                        ++count;
            return count;
        };
        QVERIFY(navyPixels() > 40);
        click(box);
        QVERIFY(!box->isChecked());
        // Zero also means that neither the label's text nor the border of the unticked box may use
        // exactly this navy, since the grab covers the whole widget.
        QCOMPARE(navyPixels(), 0);
    }

    // The window's style sheet draws the page: the white title over its sky-blue accent, the
    // white round exit button, white fields with navy text and the navy "LOG IN" button.
    void theWindowsStyleSheetDrawsThePage_data() {
        // A row gives the widget's object name, the colour looked for and the smallest share of
        // the widget's pixels that must have it. The title's share is low because only its letters
        // are white, while the others are filled areas.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("atLeastPercent");
        QTest::newRow("title") << QStringLiteral("loginTitle") << QColor(AppTheme::white) << 5;
        QTest::newRow("accent") << QStringLiteral("loginTitleAccent") << QColor(AppTheme::focusSky)
                                << 60;
        QTest::newRow("exit button")
            << QStringLiteral("exitButton") << QColor(AppTheme::white) << 50;
        QTest::newRow("login field")
            << QStringLiteral("loginField") << QColor(AppTheme::white) << 50;
        QTest::newRow("button") << QStringLiteral("loginButton") << QColor(AppTheme::primary) << 50;
    }
    void theWindowsStyleSheetDrawsThePage() {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(int, atLeastPercent);
        TestApp app;
        Harness h;
        h.window()->setStyleSheet(AppTheme::lightTheme().styleSheet);
        LoginScreen *login = h.login();
        QVERIFY(login);
        auto *widget = login->findChild<QWidget *>(name);
        QVERIFY(widget);
        const QImage image = widget->grab().toImage();
        int matching = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    ++matching;
        // Both sides are multiplied out so that no integer division rounds the share. For a widget
        // of 100 x 48 pixels and 50 percent, 2400 matches just pass: 2400 * 100 equals 50 * 100 *
        // 48, which is 240000.
        QVERIFY2(matching * 100 >= atLeastPercent * image.width() * image.height(),
                 qPrintable(QStringLiteral("%1 of %2 pixels")
                                .arg(matching)
                                .arg(image.width() * image.height())));
    }

    // The rows fix the order of the checks: with both fields empty the message is about the login,
    // so that is looked at first. The row of blanks shows that a login is trimmed before it is
    // judged empty.
    void emptyFieldsAreRefusedWithAMessage_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing typed")
            << QString() << QString() << QStringLiteral("Please enter your email or mobile number");
        QTest::newRow("login of blanks only")
            << QStringLiteral("   ") << QStringLiteral("secret")
            << QStringLiteral("Please enter your email or mobile number");
        QTest::newRow("no password") << QStringLiteral("asha@garage.in") << QString()
                                     << QStringLiteral("Please enter your password");
    }
    void emptyFieldsAreRefusedWithAMessage() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        TestApp app;
        Harness h;
        LoginScreen *login = h.login();
        fillIn(login, user, password);

        click(login->loginButton());

        SnackBar *bar = h.snackBar();
        QVERIFY(bar);
        QCOMPARE(bar->text(), message);
        QCOMPARE(bar->options().background, errorRed);
        QCOMPARE(bar->options().durationMs, 4000);
        // An empty request list says something only once a request sent by mistake has had time to
        // arrive, so the fence comes before the look at the list.
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
        QCOMPARE(h.routeNames(), QStringList{"/login"});
        // The refusal leaves the form as typed: in the row of blanks the field still holds its
        // three spaces, although they were judged as nothing.
        QCOMPARE(login->loginField()->text(), user);
        QCOMPARE(login->passwordField()->text(), password);
    }

    void sendsTheLoginTrimmedAndThePasswordExactlyAsTyped() {
        TestApp app;
        app.server().onJson("POST", QStringLiteral("/auth/login"), successAnswer());
        // Set up before the page opens and the login runs, so that what is logged during the
        // attempt is caught.
        LogCapture capture;
        Harness h;
        fillIn(h.login(), QStringLiteral("  asha@garage.in  "), QStringLiteral("  s3cret pw!93 "));

        click(h.login()->loginButton());
        // The answer arrives through the event loop. Once the dashboard is showing, the login is
        // complete and its request can be read.
        QTRY_COMPARE(h.routeNames(), QStringList{"/dashboard"});

        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/auth/login");
        QCOMPARE(sent.size(), 1);
        // The whole body is compared, so an additional key would fail too. The login has lost its
        // surrounding blanks, while the password keeps two in front and one behind, as they may be
        // part of it.
        QCOMPARE(dumped(sent.first().json()),
                 QStringLiteral(R"({"login":"asha@garage.in","password":"  s3cret pw!93 "})"));
        // No token exists yet at this point, so the request must go out without the header.
        QVERIFY(!sent.first().hasHeader("authorization"));
        // Looks for a fragment of the password and not the full text, so that a trimmed or
        // otherwise altered copy in the log is found as well.
        QVERIFY(!capture.mentions(QStringLiteral("s3cret")));
    }

    // Unlike the login, a password is tested for emptiness without trimming: three blanks count as
    // a password, and the server decides about them.
    void aPasswordOfBlanksIsSent() {
        TestApp app;
        app.server().onJson("POST", QStringLiteral("/auth/login"), successAnswer());
        Harness h;
        fillIn(h.login(), QStringLiteral("asha"), QStringLiteral("   "));

        click(h.login()->loginButton());
        QTRY_COMPARE(app.server().requestsTo("POST", "/auth/login").size(), 1);
        QCOMPARE(dumped(app.server().requestsTo("POST", "/auth/login").first().json()),
                 QStringLiteral(R"({"login":"asha","password":"   "})"));
    }

    void successWelcomesTheUserAndReplacesThePageWithTheDashboard() {
        TestApp app;
        app.server().onJson("POST", QStringLiteral("/auth/login"), successAnswer());
        Harness h;
        // A QPointer turns null when the page is destroyed. A plain pointer could not tell that
        // and would dangle by the end of the test.
        QPointer<LoginScreen> login = h.login();
        fillIn(login, QStringLiteral("asha@garage.in"), QStringLiteral("secret"));

        click(login->loginButton());
        QTRY_COMPARE(h.routeNames(), QStringList{"/dashboard"});

        // `built` keeps the pages in the order they were made, whereas routeNames() shows those
        // now open. Together they prove that the login page was replaced, not covered, and that
        // the dashboard was built once.
        QCOMPARE(h.built, (QStringList{"/login", "/dashboard"}));
        SnackBar *bar = h.snackBar();
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("Welcome back, Asha Rao!"));
        QCOMPARE(bar->options().background, successGreen);
        QCOMPARE(bar->options().durationMs, 2000);
        // storedToken() gives an optional. A missing token becomes an empty string here, so the
        // comparison fails with a readable message.
        QCOMPARE(storedToken(app).value_or(QString()), QStringLiteral("tok-asha"));
        QCOMPARE(app.plugins().preferences->values.value(StorageService::savedLoginKey).toString(),
                 QStringLiteral("asha@garage.in"));
        // The replaced page is deleted with a delay, so pending deletes are carried out before the
        // pointer is expected to be null.
        flushDeletes();
        QVERIFY(login.isNull());
    }

    // The rows pin down which text wins. With "status" false the server's message is shown,
    // whatever the HTTP status, or a general text if there is none. Without a refusal in "status"
    // but also without a usable token, the fixed login text is shown.
    void failureShowsTheSessionsErrorAndKeepsTheForm_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString fixed = QStringLiteral("Login failed. Please verify your credentials.");
        QTest::newRow("server's refusal") << 200
                                          << QByteArray(R"({"status":false,"message":"Invalid)"
                                                        R"( login details"})")
                                          << QStringLiteral("Invalid login details");
        QTest::newRow("refused with an error status")
            << 401 << QByteArray(R"({"status":false,"message":"Unauthenticated."})")
            << QStringLiteral("Unauthenticated.");
        QTest::newRow("refusal without a message")
            << 200 << QByteArray(R"({"status":false})")
            << QStringLiteral("Something went wrong. Please try again.");
        QTest::newRow("success flag without a token, no message")
            << 200 << QByteArray(R"({"status":true,"data":{}})") << fixed;
        // An empty token counts as none, and the word "Success" must not reach the user as the
        // text of an error.
        QTest::newRow("success flag without a token, message Success")
            << 200 << QByteArray(R"({"status":true,"message":"Success","data":{"token":""}})")
            << fixed;
        // This body has "success" but no "status" key. It gives the fixed login text and not the
        // general one of the row with "status" false.
        QTest::newRow("no flags, no message") << 200 << QByteArray(R"({"success":false})") << fixed;
        QTest::newRow("no flags, empty message")
            << 200 << QByteArray(R"({"success":false,"message":""})") << fixed;
    }
    void failureShowsTheSessionsErrorAndKeepsTheForm() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        TestApp app;
        // Filled in by hand because the rows vary the HTTP status as well as the body.
        ScriptedResponse answer;
        answer.status = status;
        answer.body = body;
        app.server().on("POST", QStringLiteral("/auth/login"), answer);
        Harness h;
        LoginScreen *login = h.login();
        fillIn(login, QStringLiteral(" asha@garage.in"), QStringLiteral("wrong pw"));

        click(login->loginButton());
        QTRY_VERIFY(h.snackBar());

        SnackBar *bar = h.snackBar();
        QCOMPARE(bar->text(), message);
        QCOMPARE(bar->options().background, errorRed);
        QCOMPARE(bar->options().durationMs, 4000);
        QVERIFY(!bar->options().icon.isNull());
        // The session and the snack bar must carry the same text: the page shows the session's
        // error and makes up none of its own.
        QCOMPARE(h.auth().errorMessage().value_or(QString()), message);
        QCOMPARE(h.routeNames(), QStringList{"/login"});
        // The blank in front is still there. Trimming applies to what is sent, not to the field,
        // so the user can correct the input and press again, for which the button has to be free.
        QCOMPARE(login->loginField()->text(), QStringLiteral(" asha@garage.in"));
        QCOMPARE(login->passwordField()->text(), QStringLiteral("wrong pw"));
        QVERIFY(!login->loginButton()->isBusy());
        QVERIFY(login->loginButton()->isEnabled());
        QVERIFY(!storedToken(app));
        QVERIFY(!h.auth().isAuthenticated());
    }

    void aSecondPressWhileALoginRunsSendsNothing() {
        TestApp app;
        ScriptedResponse slow = ScriptedResponse::json(successAnswer());
        // Holds the answer back for 300 ms, so that the first login is still running when the
        // further presses come.
        slow.delayMs = 300;
        app.server().on("POST", QStringLiteral("/auth/login"), slow);
        Harness h;
        LoginScreen *login = h.login();
        fillIn(login, QStringLiteral("asha@garage.in"), QStringLiteral("secret"));

        click(login->loginButton());
        QVERIFY(login->loginButton()->isBusy());
        QVERIFY(!login->loginButton()->isEnabled());
        // Tries both ways of pressing, the test helper's click and a direct call of click().
        // Neither may get past the busy button.
        click(login->loginButton());
        login->loginButton()->click();
        QTRY_COMPARE(h.routeNames(), QStringList{"/dashboard"});

        QCOMPARE(app.server().requestsTo("POST", "/auth/login").size(), 1);
        QCOMPARE(h.built, (QStringList{"/login", "/dashboard"}));
    }

    // Enter in either field logs in, once, as the button does.
    void enterInEitherFieldLogsIn_data() {
        // Return is the key of the main block and Enter that of the number pad. Qt reports them as
        // different keys, so both are tried in both fields. The key travels as an int and is cast
        // back for the key press.
        QTest::addColumn<bool>("inPassword");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in the password") << true << int(Qt::Key_Return);
        QTest::newRow("Enter in the password") << true << int(Qt::Key_Enter);
        QTest::newRow("Return in the login") << false << int(Qt::Key_Return);
        QTest::newRow("Enter in the login") << false << int(Qt::Key_Enter);
    }
    void enterInEitherFieldLogsIn() {
        QFETCH(bool, inPassword);
        QFETCH(int, key);
        TestApp app;
        app.server().onJson("POST", QStringLiteral("/auth/login"), successAnswer());
        Harness h;
        LoginScreen *login = h.login();
        fillIn(login, QStringLiteral("asha@garage.in"), QStringLiteral("secret"));

        QLineEdit *field = (inPassword ? login->passwordField() : login->loginField())->lineEdit();
        // Key clicks are delivered at once, without a turn of the event loop between them, so the
        // answer to the first cannot have been handled when the second arrives.
        QTest::keyClick(field, Qt::Key(key));
        // A second Enter while the first login runs sends nothing more.
        QTest::keyClick(field, Qt::Key(key));
        QTRY_COMPARE(h.routeNames(), QStringList{"/dashboard"});
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/auth/login");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(dumped(sent.first().json()),
                 QStringLiteral(R"({"login":"asha@garage.in","password":"secret"})"));
    }

    // Enter with a field empty says what is missing and sends nothing.
    void enterWithAnEmptyPasswordSendsNothing() {
        TestApp app;
        // A good answer is ready although none should be asked for: a request sent by mistake
        // would lead to the dashboard and show up in the route as well.
        app.server().onJson("POST", QStringLiteral("/auth/login"), successAnswer());
        Harness h;
        LoginScreen *login = h.login();
        fillIn(login, QStringLiteral("asha@garage.in"), QString());
        QTest::keyClick(login->passwordField()->lineEdit(), Qt::Key_Return);
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
        QCOMPARE(h.routeNames(), QStringList{"/login"});
    }

    void theRememberedLoginFillsTheFieldAtTheNextOpening_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("filled");
        QTest::newRow("remember me ticked") << true << QStringLiteral("asha@garage.in");
        QTest::newRow("remember me unticked") << false << QString();
    }
    // Two windows share one TestApp, so the preferences outlive the first window. The inner block
    // destroys that window before the second one opens, as when the program is started again.
    void theRememberedLoginFillsTheFieldAtTheNextOpening() {
        QFETCH(bool, ticked);
        QFETCH(QString, filled);
        TestApp app;
        app.server().onJson("POST", QStringLiteral("/auth/login"), successAnswer());
        app.server().onJson("POST", QStringLiteral("/auth/logout"), json(R"({"status":true})"));
        {
            Harness first;
            LoginScreen *login = first.login();
            // The box starts ticked, so one click is needed for the unticked row and none for the
            // other.
            if (!ticked)
                click(login->rememberMeBox());
            QCOMPARE(login->rememberMeBox()->isChecked(), ticked);
            fillIn(login, QStringLiteral(" asha@garage.in "), QStringLiteral("secret"));
            click(login->loginButton());
            QTRY_COMPARE(first.routeNames(), QStringList{"/dashboard"});
            // Without the logout the session would still be signed in, and the second window would
            // pass over the login page to the dashboard.
            runTask(first.auth().logout());
        }

        Harness next;
        LoginScreen *login = next.login();
        QVERIFY(login);
        // For the ticked row the login was typed with a blank on both sides and comes back without
        // them: the trimmed form is what is saved.
        QCOMPARE(login->loginField()->text(), filled);
        // With nothing remembered the box keeps its default.
        QVERIFY(login->rememberMeBox()->isChecked());
        QVERIFY(login->rememberMe());
    }

    void aSavedLoginWithRememberMeOffShowsTheBoxUnticked() {
        TestApp app;
        // Both values are stored before the page opens, since it reads them when it fills the
        // form. A saved login is shown even when "Remember me" is off; only the box differs.
        app.plugins().preferences->values.insert(StorageService::rememberMeKey, false);
        app.plugins().preferences->values.insert(StorageService::savedLoginKey,
                                                 QStringLiteral("9876543210"));
        app.server().onJson("POST", QStringLiteral("/auth/login"), successAnswer());
        Harness h;
        LoginScreen *login = h.login();
        QCOMPARE(login->loginField()->text(), QStringLiteral("9876543210"));
        QVERIFY(!login->rememberMeBox()->isChecked());

        // The box's state is what the login passes on: nothing outlives the next logout.
        type(login->passwordField()->lineEdit(), QStringLiteral("secret"));
        click(login->loginButton());
        QTRY_COMPARE(h.routeNames(), QStringList{"/dashboard"});
        QVERIFY(!h.auth().rememberMe());
        QCOMPARE(app.plugins().preferences->values.value(StorageService::rememberMeKey).toBool(),
                 false);
    }

    // The first keys typed land in the login field, or in the password when the login is known.
    void theKeyboardStartsWhereTypingBegins_data() {
        // Both rows type the same "asha". The column in which it turns up tells which field had
        // the keyboard.
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("loginText");
        QTest::addColumn<QString>("passwordText");
        QTest::newRow("nothing saved") << QString() << "asha" << QString();
        QTest::newRow("login saved") << "9876543210"
                                     << "9876543210"
                                     << "asha";
    }
    void theKeyboardStartsWhereTypingBegins() {
        QFETCH(QString, saved);
        QFETCH(QString, loginText);
        QFETCH(QString, passwordText);
        TestApp app;
        // With nothing saved the key is left out altogether, instead of storing an empty login.
        if (!saved.isEmpty())
            app.plugins().preferences->values.insert(StorageService::savedLoginKey, saved);
        Harness h;
        // Qt reports a focus widget only while one of the program's windows is active, so the test
        // waits for that before it looks.
        h.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.window()));
        LoginScreen *login = h.login();
        QVERIFY(login);
        // The saved login is filled in after the page's first frame.
        QTRY_COMPARE(login->loginField()->text(), saved);
        QVERIFY(QApplication::focusWidget());
        // The keys go to whichever widget has the focus, not to a field picked by the test;
        // otherwise the starting field would not be tested.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("asha"));
        QCOMPARE(login->loginField()->text(), loginText);
        QCOMPARE(login->passwordField()->text(), passwordText);
    }

    // The token is stored before the window opens. The login page is still built first, as `built`
    // shows, and then gives way to the dashboard without a welcome and without a login request.
    void aSignedInSessionSkipsThePageWithoutAMessage() {
        TestApp app;
        app.signIn(QStringLiteral("tok-stored"));
        Harness h;
        QTRY_COMPARE(h.routeNames(), QStringList{"/dashboard"});
        QCOMPARE(h.built, (QStringList{"/login", "/dashboard"}));
        QVERIFY(!h.snackBar());
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/auth/login").isEmpty());
    }

    void exitAsksFirstAndCancelKeepsTheProgramRunning() {
        TestApp app;
        Harness h;
        // Counted after the page has opened, so that writes made during the start are not taken
        // for writes made by the exit.
        const int flushesBefore = app.plugins().preferences->flushCount;
        click(h.find<QToolButton>(QStringLiteral("exitButton")));

        QWidget *dialog = h.find(QStringLiteral("exitDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Exit Kestrove?"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Are you sure you want to close the application?"));
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("exitDialogCancel"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("exitDialogConfirm"))->text(),
                 QStringLiteral("Exit"));

        click(cancel);
        // The dialog is a route of the window's overlay host, so an empty list of routes means it
        // has closed. What follows must not be checked before that.
        QTRY_VERIFY(OverlayHost::of(h.window())->routes().isEmpty());
        QVERIFY(app.fence());
        QVERIFY(!quitWasRequested());
        QCOMPARE(app.plugins().preferences->flushCount, flushesBefore);
        QCOMPARE(h.routeNames(), QStringList{"/login"});
    }

    void exitWritesThePreferencesAndEndsTheEventLoopWithStatusZero() {
        TestApp app;
        Harness h;
        const int flushesBefore = app.plugins().preferences->flushCount;
        click(h.find<QToolButton>(QStringLiteral("exitButton")));
        auto *confirm = h.find<QPushButton>(QStringLiteral("exitDialogConfirm"));
        QVERIFY(confirm);

        // Press "Exit" from inside the application's main loop and see how that loop ends.
        bool timedOut = false;
        // Ends the loop with 99 if the press does not, so a broken exit fails the test and does
        // not hang it.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &guard, [&timedOut] {
            timedOut = true;
            QCoreApplication::exit(99);
        });
        guard.start(TestWait::loadedMs);
        // Queued now and delivered once exec() runs: a request to quit has no effect while no
        // event loop is running. Naming the button as the context drops the call should the button
        // be gone by then.
        QTimer::singleShot(0, confirm, [confirm] { click(confirm); });
        const int status = QCoreApplication::exec();

        QVERIFY(!timedOut);
        QCOMPARE(status, 0);
        QVERIFY(app.plugins().preferences->flushCount > flushesBefore);
    }

    // A QRect here is x, y, width and height. For 899 x 700, 88% of the width is 791, held to 480,
    // and 85% of the height is 595, held to 560. Centring gives (899 - 480) / 2 = 209, rounded
    // down, and (700 - 560) / 2 = 70.
    void thePanelFollowsThePageWidth_data() {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("panel");
        // Below 900 pixels: centred, 88% x 85% of the page held to 300..480 x 360..560.
        QTest::newRow("899 wide") << QSize(899, 700) << QRect(209, 70, 480, 560);
        // The lower limit at work: 85% of 400 is 340, raised to 360, while 88% of 600 is 528, held
        // to 480. Centred, that leaves 60 at the left and 20 at the top.
        QTest::newRow("small") << QSize(600, 400) << QRect(60, 20, 480, 360);
        // From 900 pixels: over the picture's glass area, 12 pixels inside it.
        QTest::newRow("900 wide") << QSize(900, 700) << QRect(549, 104, 302, 463);
        QTest::newRow("usual window") << QSize(1280, 800) << QRect(775, 117, 440, 532);
    }
    void thePanelFollowsThePageWidth() {
        QFETCH(QSize, page);
        QFETCH(QRect, panel);
        TestApp app;
        Harness h(QStringLiteral("/login"), page);
        // The page gets its size through events, so the panel's place is read after the page has
        // reached it.
        QTRY_COMPARE(h.login()->size(), page);
        QCOMPARE(h.find(QStringLiteral("loginPanel"))->geometry(), panel);
        auto *exit = h.find<QToolButton>(QStringLiteral("exitButton"));
        QCOMPARE(exit->geometry().top(), 20);
        // QRect::right() is the last column inside the rectangle, hence the 1. On a page 899 wide
        // the button must end at column 878: 899 - 1 - 878 = 20.
        QCOMPARE(page.width() - 1 - exit->geometry().right(), 20);
    }

    // The page opens on its navy background and takes the picture once it is decoded.
    void thePictureCoversTheNavyPage() {
        TestApp app;
        Harness h(QStringLiteral("/login"), QSize(1280, 800));
        LoginScreen *page = h.login();
        QVERIFY(page);
        const QColor navy(0x1B, 0x28, 0x34);
        // One differing point out of three is enough, as the picture may happen to be close to
        // navy at some of them.
        const auto showsPicture = [&] {
            const QImage shot = page->grab().toImage();
            for (const QPoint at : {QPoint(10, 10), QPoint(300, 400), QPoint(640, 780)})
                if (QColor(shot.pixel(at)) != navy)
                    return true;
            return false;
        };
        // Each try takes a new shot, since the decoded picture arrives some time after the page is
        // shown.
        QTRY_VERIFY(showsPicture());
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so its moc output has to be included after
// it.
KESTROVE_TEST(LoginScreenTest)
#include "login_screen_test.moc"
