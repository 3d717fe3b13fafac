// The tax-record pages of the program against the development backend, as a user goes through
// them: "Compliance (RTO & MOT)" from the drawer shows the seeded records, a record added in the
// form shows in the table and the cards, and its delete takes it away again.

#include "core/utils/money_text.h"
#include "e2e_session.h"
#include "providers/compliance_provider.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/compliance/compliance_table_model.h"
#include "screens/compliance/rto_form_screen.h"
#include "support/drawer_input.h"
#include "support/popup_menu_input.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_table_view.h"
#include "widgets/app_drawer.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace ShellRootFixtures;

namespace {

using TestInput::click;

// Gives null while any other page is on top, so wrapping it in QTRY_VERIFY waits for the page to
// change.
ComplianceScreen *overview(const AppWindow &window) {
    return qobject_cast<ComplianceScreen *>(window.topPage());
}

// Counts 0 when the page is not on top or its table is hidden, so a wait for a row count also
// waits until the table can be seen.
int shownRows(const AppWindow &window) {
    ComplianceScreen *page = overview(window);
    RecordTableView *table = page ? page->tableView() : nullptr;
    return table && table->isVisible() ? table->model()->rowCount() : 0;
}

// Unlike shownRows it does not check for null: call it once a wait has seen the page on top.
QString cell(const AppWindow &window, int row, int column) {
    return overview(window)->tableView()->model()->index(row, column).data().toString();
}

// A label that is absent or hidden reads as empty text, so a comparison fails with both values
// printed instead of crashing on null.
QString label(const AppWindow &window, const char *name) {
    auto *shown = window.visible<QLabel>(QString::fromLatin1(name));
    return shown ? shown->text() : QString();
}

} // namespace

// One slot holds the whole journey because each step needs the one before it: the delete acts on
// the record the form just saved, and every later figure is measured from the counts read at the
// start.
class CompliancePagesTest : public QObject {
    Q_OBJECT
private slots:
    void addSeeAndDeleteATaxRecord() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();

        QVERIFY(DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/compliance")));
        QTRY_VERIFY(overview(window));
        // The page loads its records by itself.
        QTRY_VERIFY(shownRows(window) >= 3);
        // The baselines are read before anything is added, so the checks below hold however many
        // records the backend is seeded with.
        const int seeded = shownRows(window);
        // This is the provider the window itself reads, not a second one, so its total is the
        // figure the page works from.
        const ComplianceProvider &holder = window.providers()->read<ComplianceProvider>();
        const double seededTax = holder.totalStatutoryTax();
        QCOMPARE(label(window, "totalRecordsValue"), QString::number(seeded));

        // Add: the first vehicle and branch the backend offers, three amounts.
        click(window.visible(QStringLiteral("headerAdd")));
        QTRY_VERIFY(qobject_cast<RtoFormScreen *>(window.topPage()));
        auto *vehicle = window.visible<AppDropdown>(QStringLiteral("vehicleChoice"));
        // The choices arrive after the form opens. The test never picks one, so both dropdowns
        // must have chosen a value before the form is saved.
        QTRY_VERIFY(vehicle->isEnabled() && vehicle->value());
        QTRY_VERIFY(window.visible<AppDropdown>(QStringLiteral("branchChoice"))->value());
        // Copied now, because the form leaves the screen after the save and its dropdown may go
        // with it.
        const QString vehicleText = vehicle->selectedItem()->text;
        // The three amounts add up to 1234 + 100 + 66.4 = 1400.4.
        QTest::keyClicks(window.visible<AppTextField>(QStringLiteral("rtoTaxField"))->lineEdit(),
                         QStringLiteral("1234"));
        QTest::keyClicks(
            window.visible<AppTextField>(QStringLiteral("plateChargeField"))->lineEdit(),
            QStringLiteral("100"));
        QTest::keyClicks(
            window.visible<AppTextField>(QStringLiteral("municipalTaxField"))->lineEdit(),
            QStringLiteral("66.4"));
        click(window.visible(QStringLiteral("saveButton")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("RTO Tax record saved successfully!"));
        // The message can show before the form has closed, and cell() needs the overview on top.
        QTRY_VERIFY(overview(window) && overview(window)->isVisible());

        // In the table, first, and in the cards.
        QTRY_COMPARE(shownRows(window), seeded + 1);
        QVERIFY2(vehicleText.startsWith(cell(window, 0, ComplianceTableModel::VehicleColumn)),
                 qPrintable(vehicleText));
        QCOMPARE(cell(window, 0, ComplianceTableModel::RtoTaxColumn), QStringLiteral("₹1234"));
        // The table shows whole rupees, so 1400.4 reads ₹1400. The statutory tax label is checked
        // against the full sum, with the 0.4 kept.
        QCOMPARE(cell(window, 0, ComplianceTableModel::TotalTaxColumn), QStringLiteral("₹1400"));
        QCOMPARE(label(window, "totalRecordsValue"), QString::number(seeded + 1));
        QCOMPARE(label(window, "statutoryTaxValue"), MoneyText::rupees(seededTax + 1400.4));

        // Delete it from its row's menu, in a window narrow enough to scroll the table sideways.
        window.window()->resize(1000, 700);
        ComplianceScreen *page = overview(window);
        // The new size reaches the table through the event loop, so the test waits for a scroll
        // range before it scrolls.
        QTRY_VERIFY(page->tableView()->horizontalScrollBar()->maximum() > 0);
        // Without this the action column could lie outside the viewport and the click would miss
        // the button.
        page->tableView()->scrollTo(
            page->tableView()->model()->index(0, ComplianceTableModel::ActionColumn));
        const QRect button = page->menuButtonRect(0);
        QVERIFY(!button.isEmpty());
        // The click goes to the viewport, not the table, because that is the widget whose
        // coordinates the button's rectangle is used in.
        QTest::mouseClick(page->tableView()->viewport(), Qt::LeftButton, {}, button.center());
        QTRY_VERIFY(popupMenuEntry(window.window(), QStringLiteral("delete")));
        click(popupMenuEntry(window.window(), QStringLiteral("delete")));
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        click(window.visible(QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Record deleted successfully"));
        // Compared without waiting: the row and both figures must already be back to their
        // baselines when the message shows.
        QCOMPARE(shownRows(window), seeded);
        QCOMPARE(label(window, "totalRecordsValue"), QString::number(seeded));
        QCOMPARE(label(window, "statutoryTaxValue"), MoneyText::rupees(seededTax));
    }
};

KESTROVE_TEST(CompliancePagesTest)
#include "compliance_pages_test.moc"
