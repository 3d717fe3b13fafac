// The general settings as a user goes through them against the development backend: the garage
// renamed on the GENERAL tab and seen again once the page loads anew, then a business hour added
// and deleted on the BUSINESS HOURS tab.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/settings/business_hours_tab.h"
#include "screens/settings/general_setting_screen.h"
#include "support/fake_plugins.h"
#include "support/list_rows.h"
#include "support/pdf_text.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"
#include "widgets/root_layout.h"

#include <QTabWidget>
#include <QTest>

using namespace ShellRootFixtures;

namespace {

// Both tests here sign in, open the settings page through the shell's navigator, and type and
// press as a user would. They then check the result in the snack text, the backend's request log,
// a direct API read or the printed PDF. The helper below opens the page and polls until its tabs
// exist, casting the top page afresh each time. It returns the last cast, which is null when
// another page is on top, so callers verify it before use.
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

// Each slot builds a session of its own and shares no pointers with the other. Both rename the
// garage, and one expects the seeded name first, so it needs a backend that does not carry the
// other's rename.
class SettingsE2eTest : public QObject {
    Q_OBJECT
private slots:
    // The garage renamed in the settings is the one the printed invoice names, with the address
    // and phone the backend holds for it.
    void theInvoicePrintedNamesTheGarageRenamed() {
        // QSKIP leaves the test function at once and reports it as skipped, so the check has to
        // come before a session is built.
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 1500)), qPrintable(session.error()));
        AppWindow &window = session.window();
        GeneralSettingScreen *screen = openSettings(window);
        QVERIFY(screen);
        AppTextField *name = nullptr;
        // The assignment runs again on every poll, so name ends up at the field as soon as it is
        // visible. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((name = window.visible<AppTextField>(QStringLiteral("generalSystemName"))));
        // The field is on show before its value has come from the backend; typing earlier would
        // race with the value still arriving.
        QTRY_VERIFY(!name->text().isEmpty());
        QVERIFY(TestInput::retype(name, QStringLiteral("Harbourline Motors")));
        QVERIFY(TestInput::click(screen->tabs()->currentWidget(), QStringLiteral("saveButton")));
        // Waiting for the success text also puts the direct read below after the save.
        QTRY_COMPARE(session.snackText(), QStringLiteral("General Settings updated successfully"));

        // What the backend now holds for the garage.
        const E2eApi::Reply held = E2eApi::get(QStringLiteral("/setting/general_setting/list"));
        QCOMPARE(held.status, 200);
        const Json &data = held.data();
        // The fields may sit under "settings" or at the top of the reply; both shapes are read.
        const Json settings = data.contains("settings") ? data.at("settings") : data;
        // A missing key reads as an empty string, and the trimming makes an address of blanks
        // alone count as absent.
        const auto text = [&settings](const char *key) {
            return QString::fromStdString(settings.value(key, std::string())).trimmed();
        };
        QCOMPARE(text("system_name"), QStringLiteral("Harbourline Motors"));
        // The expected heading is built in printing order: name, address, phone. Empty parts are
        // left out, so it has one to three entries.
        QStringList garage{text("system_name")};
        if (!text("address").isEmpty())
            garage << text("address");
        if (!text("phone_number").isEmpty())
            garage << QStringLiteral("Phone: ") + text("phone_number");
        // With the name alone, the comparison at the end would say nothing about the address or
        // phone.
        QVERIFY(garage.size() > 1);

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/invoice-list"));
        InvoiceListScreen *invoices = nullptr;
        QTRY_VERIFY((invoices = qobject_cast<InvoiceListScreen *>(window.topPage())));
        // The page comes up before its rows do, and constFirst() below needs a list that is not
        // empty.
        QTRY_VERIFY(ListRows::count(invoices->listView()) > 0);
        const QString first =
            ListRows::texts(invoices->listView(), RecordListModelBase::IdRole).constFirst();
        FakePrinting &printing = *session.app().plugins().printing;
        // Print is a part that the invoice list adds to the common row parts, so its number goes
        // through ownPart to become one the delegate understands.
        QVERIFY(ListRows::click(invoices->listView(), first,
                                RecordRowDelegate::ownPart(int(InvoiceListScreen::Print))));
        QTRY_COMPARE(printing.printed.size(), 1);
        const QStringList runs = PdfText::allRuns(printing.printed.constFirst().bytes);
        // The heading must open the document with nothing between its lines: with address and
        // phone both held, the first four text runs are name, address, phone and INVOICE.
        QCOMPARE(runs.mid(0, garage.size() + 1), garage + QStringList{QStringLiteral("INVOICE")});
    }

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
        // The log is counted as well as the snack, so a form that sent the save twice would fail
        // here.
        QCOMPARE(session.backend().logged(
                     QStringLiteral("POST /api/v1/setting/general_setting/store -> 200")),
                 1);

        // Away and back: the page loads again and shows the server's name.
        window.shell()->innerNavigator()->pushNamedAndRemoveUntil(
            QStringLiteral("/dashboard"), [](const Route &) { return false; });
        // Counted after leaving and before reopening, so earlier loads are already in the number.
        // If it is 2 here, the new visit must bring it to 3.
        const int loads = session.backend().logged(
            QStringLiteral("GET /api/v1/setting/general_setting/list -> 200"));
        // The predicate above returns false for each route, so the old settings page has left the
        // stack. Both screen and name have to be looked up again before they are used.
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
        // The seeded hours must be in before one is added, since the row numbers below count on
        // six.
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
        // Row 6 is the seventh and last: a new hour is expected after the seeded six, with its day
        // in column 0 and its start in column 1.
        QCOMPARE(model->index(6, 0).data().toString(), QStringLiteral("Sunday"));
        QCOMPARE(model->index(6, 1).data().toString(), QStringLiteral("10:00 AM"));

        RecordTableView *view = tab->hoursView();
        // The press goes to the viewport at the centre of the row's column 3 cell. visualRect()
        // gives viewport coordinates, so a row still scrolled out of sight would put the point
        // outside the visible area.
        view->scrollTo(model->index(6, 3));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(model->index(6, 3)).center());
        QTRY_COMPARE(tab->hoursView()->model()->rowCount(), 6);
        // The path ends in the new hour's id, 7 after six seeded ones. Another seeded hour would
        // shift this id as well as the counts and row numbers above.
        QCOMPARE(
            session.backend().logged(QStringLiteral("DELETE /api/v1/setting/deletehours/7 -> 200")),
            1);
    }
};

// The include below brings in the meta-object code, which a Q_OBJECT class defined in a .cpp file
// needs in order to link.
KESTROVE_TEST(SettingsE2eTest)
#include "settings_e2e_test.moc"
