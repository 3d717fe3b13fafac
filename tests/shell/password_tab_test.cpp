// Every password field by keyboard: Tab from it goes to the next field, and what is typed then
// lands there, never in the password behind its eye. The eye still answers its key (Alt+F8) in
// the field, and a click.

#include "composition/app_routes.h"
#include "screens/settings/general_setting_screen.h"
#include "support/key_presses.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

QString focusPathOf(const QWidget *widget) {
    QStringList path;
    for (; widget && path.size() < 3; widget = widget->parentWidget())
        path.prepend(widget->objectName());
    return path.join(QLatin1Char('/'));
}

// The page `route` shows (the outer navigator's for the login), its add button pressed where the
// form opens from a list, and `tab` chosen on a page of tabs; null when `password` never shows.
AppTextField *openPassword(TestApp &app, std::unique_ptr<TestWindow> &screen, const QString &route,
                           int tab, const QString &password) {
    const bool outer = route == AppRoutes::loginRoute;
    screen = std::make_unique<TestWindow>(outer ? &AppRoutes::onGenerateRoute
                                                : &AppRoutes::onGenerateInnerRoute,
                                          route, QSize(1366, 900));
    const auto shown = [&]() -> AppTextField * {
        for (auto *field : screen->window()->findChildren<AppTextField *>(password))
            if (field->isVisible())
                return field;
        return nullptr;
    };
    if (!app.allAnswered())
        return nullptr;
    if (tab >= 0) {
        auto *settings = screen->window()->findChild<GeneralSettingScreen *>();
        if (!settings || !TestWait::until([&] { return settings->tabs() != nullptr; }))
            return nullptr;
        settings->tabs()->setCurrentIndex(tab);
    }
    if (!shown()) {
        for (const char *name : {"addButton", "headerAdd"}) {
            auto *add = screen->find<QAbstractButton>(QString::fromLatin1(name));
            if (add && add->isVisible() && add->isEnabled()) {
                add->click();
                break;
            }
        }
    }
    if (!TestWait::until([&] { return shown() != nullptr; }) || !app.allAnswered())
        return nullptr;
    return shown();
}

} // namespace

class PasswordTabTest : public QObject {
    Q_OBJECT
private slots:
    void tabFromAPasswordTypesIntoTheNextField_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("typed"); // after Tab, as it lands in a field of digits or text
        // The next field takes no text (a box to tick) where `next` is no text field.
        const QString text = QStringLiteral("Secret123");
        const QString digits = QStringLiteral("98450");
        QTest::newRow("login") << AppRoutes::loginRoute << -1 << "passwordField"
                               << "rememberMeCheckBox" << text;
        const QString password = QStringLiteral("field_password");
        const QString confirm = QStringLiteral("field_password_confirmation");
        const struct {
            const char *route;
            const char *afterConfirm;
            bool digitsAfter;
        } people[] = {{"/customer-add", "field_dob", false},
                      {"/employee-list", "field_mobile", true},
                      {"/staff-list", "field_mobile", true},
                      {"/accountant-add", "field_mobile", true},
                      {"/branch-admin-add", "field_mobile", true}};
        for (const auto &form : people) {
            const QString route = QString::fromLatin1(form.route);
            QTest::addRow("%s, password", form.route) << route << -1 << password << confirm << text;
            QTest::addRow("%s, confirmation", form.route)
                << route << -1 << confirm << QString::fromLatin1(form.afterConfirm)
                << (form.digitsAfter ? digits : text);
        }
        QTest::newRow("profile, new password")
            << QStringLiteral("/profile") << -1 << "newPasswordField"
            << "mobileField" << digits;
        // The settings' Other tab: the staff's default password.
        QTest::newRow("settings, default password")
            << QStringLiteral("/settings") << 1 << "otherDefaultPassword"
            << "saveButton" << text;
    }
    void tabFromAPasswordTypesIntoTheNextField() {
        QFETCH(QString, route);
        QFETCH(int, tab);
        QFETCH(QString, password);
        QFETCH(QString, next);
        QFETCH(QString, typed);
        TestApp app;
        std::unique_ptr<TestWindow> screen;
        AppTextField *field = openPassword(app, screen, route, tab, password);
        QVERIFY2(field, qPrintable(password + QStringLiteral(" never shows")));
        QWidget *nextField = nullptr;
        for (auto *widget : screen->window()->findChildren<QWidget *>(next))
            if (widget->isVisible())
                nextField = widget;
        QVERIFY2(nextField, qPrintable(next + QStringLiteral(" never shows")));
        auto *nextText = qobject_cast<AppTextField *>(nextField);
        if (nextText)
            nextText->clear();

        field->input()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field->input());
        QVERIFY(KeyPresses::type(QStringLiteral("Secret123!")));
        QCOMPARE(field->text(), QStringLiteral("Secret123!"));
        QVERIFY(KeyPresses::press(Qt::Key_Tab));
        QVERIFY2(
            KeyPresses::focusIn(nextField),
            qPrintable(QStringLiteral("Tab went to ") + focusPathOf(QApplication::focusWidget())));
        QVERIFY(KeyPresses::type(typed));

        QCOMPARE(field->text(), QStringLiteral("Secret123!"));
        if (nextText)
            QCOMPARE(nextText->text(), typed);
    }

    // The eye takes no focus: it is pressed by its key in the field, or by a click, and the
    // field keeps the keyboard either way.
    void theEyeAnswersItsKeyAndAClick() {
        TestApp app;
        std::unique_ptr<TestWindow> screen;
        AppTextField *field = openPassword(app, screen, QStringLiteral("/customer-add"), -1,
                                           QStringLiteral("field_password"));
        QVERIFY(field);
        auto *eye = field->findChild<QAbstractButton *>(QStringLiteral("passwordToggleButton"));
        QVERIFY(eye);
        QCOMPARE(eye->focusPolicy(), Qt::NoFocus);
        QCOMPARE(eye->toolTip(), QStringLiteral("Show password (Alt+F8)"));
        field->input()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), field->input());
        QVERIFY(KeyPresses::type(QStringLiteral("abc")));

        QVERIFY(KeyPresses::press(Qt::Key_F8, Qt::AltModifier));
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->toolTip(), QStringLiteral("Hide password (Alt+F8)"));
        QCOMPARE(QApplication::focusWidget(), field->input());
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(QApplication::focusWidget(), field->input());
        QVERIFY(KeyPresses::type(QStringLiteral("d")));
        QCOMPARE(field->text(), QStringLiteral("abcd"));
    }
};
KESTROVE_TEST(PasswordTabTest)

#include "password_tab_test.moc"
