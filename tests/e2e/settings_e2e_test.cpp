// The general settings as a user goes through them against the development backend: the garage
// renamed on the GENERAL tab and seen again once the page loads anew, then a business hour added
// and deleted on the BUSINESS HOURS tab.

#include "e2e_session.h"
#include "screens/settings/business_hours_tab.h"
#include "screens/settings/general_setting_screen.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"
#include "widgets/root_layout.h"

#include <QTabWidget>
#include <QTest>

using namespace ShellRootFixtures;

namespace {

GeneralSettingScreen *openSettings(AppWindow &window) {
    window.shell()->innerNavigator()->pushNamed(QStringLiteral("/settings"));
    GeneralSettingScreen *screen = nullptr;
    static_cast<void>(TestWait::until([&] {
        screen = qobject_cast<GeneralSettingScreen *>(window.topPage());
        return screen && screen->tabs();
    }));
    return screen;
}

} // namespace

class SettingsE2eTest : public QObject {
    Q_OBJECT
private slots:
    void theGarageIsRenamedAndABusinessHourComesAndGoes() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        // Tall enough for the whole GENERAL form: a synthetic press near the lower edge of this
        // offscreen window does not arrive.
        QVERIFY2(session.signIn(QSize(1366, 1500)), qPrintable(session.error()));
        AppWindow &window = session.window();

        GeneralSettingScreen *screen = openSettings(window);
        QVERIFY(screen);
        AppTextField *name = nullptr;
        QTRY_VERIFY((name = window.visible<AppTextField>(QStringLiteral("generalSystemName"))));
        QTRY_COMPARE(name->text(), QStringLiteral("Brindlecott Garage"));
        QVERIFY(TestInput::retype(name, QStringLiteral("Harbour Auto Works")));
        QVERIFY(TestInput::click(screen->tabs()->currentWidget(), QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("General Settings updated successfully"));
        QCOMPARE(session.backend().logged(
                     QStringLiteral("POST /api/v1/setting/general_setting/store -> 200")),
                 1);

        // Away and back: the page loads again and shows the server's name.
        window.shell()->innerNavigator()->pushNamedAndRemoveUntil(
            QStringLiteral("/dashboard"), [](const Route &) { return false; });
        const int loads = session.backend().logged(
            QStringLiteral("GET /api/v1/setting/general_setting/list -> 200"));
        screen = openSettings(window);
        QVERIFY(screen);
        QTRY_COMPARE(session.backend().logged(
                         QStringLiteral("GET /api/v1/setting/general_setting/list -> 200")),
                     loads + 1);
        QTRY_VERIFY((name = window.visible<AppTextField>(QStringLiteral("generalSystemName"))));
        QTRY_COMPARE(name->text(), QStringLiteral("Harbour Auto Works"));

        // A business hour added, listed, and deleted again.
        screen->tabs()->setCurrentIndex(4);
        auto *tab = screen->findChild<BusinessHoursTab *>();
        QVERIFY(tab);
        QTRY_COMPARE(tab->hoursView()->model()->rowCount(), 6);
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("hoursDay")),
                                QStringLiteral("Sunday")));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("hoursStart")),
                                QStringLiteral("10:00 AM")));
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("hoursTo")),
                                QStringLiteral("01:00 PM")));
        QVERIFY(TestInput::click(tab, QStringLiteral("hoursAdd")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Business hour added"));
        QTRY_COMPARE(tab->hoursView()->model()->rowCount(), 7);
        QAbstractItemModel *model = tab->hoursView()->model();
        QCOMPARE(model->index(6, 0).data().toString(), QStringLiteral("Sunday"));
        QCOMPARE(model->index(6, 1).data().toString(), QStringLiteral("10:00 AM"));

        RecordTableView *view = tab->hoursView();
        view->scrollTo(model->index(6, 3));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(model->index(6, 3)).center());
        QTRY_COMPARE(tab->hoursView()->model()->rowCount(), 6);
        QCOMPARE(
            session.backend().logged(QStringLiteral("DELETE /api/v1/setting/deletehours/7 -> 200")),
            1);
    }
};

KESTROVE_TEST(SettingsE2eTest)
#include "settings_e2e_test.moc"
