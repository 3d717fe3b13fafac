// The reports as a user reads them against the development backend: every tab filled from the
// seeded records for the current month, then a product chosen on the stock tab and a wider range
// applied with "Go" on the usage tab, each changing the rows shown.

#include "e2e_session.h"
#include "providers/reports_provider.h"
#include "screens/reports/reports_screen.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"
#include "ui/record_table_view.h"
#include "widgets/root_layout.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Gives -1 when the page or the table is missing, which keeps that case apart from a table with 0
// rows; a check for more than 0 fails on both.
int reportRows(QWidget *page, const char *table) {
    auto *view = page ? page->findChild<RecordTableView *>(QLatin1String(table)) : nullptr;
    return view ? view->model()->rowCount() : -1;
}

// Selects the tab whose title matches exactly. A null page or an unknown title gives false and
// leaves the current tab as it was.
bool showReportTab(ReportsScreen *page, const QString &title) {
    for (int tab = 0; page && tab < page->tabs()->count(); ++tab)
        if (page->tabs()->tabText(tab) == title) {
            page->tabs()->setCurrentIndex(tab);
            return true;
        }
    return false;
}

} // namespace

class ReportsE2eTest : public QObject {
    Q_OBJECT
private slots:
    void everyTabShowsTheMonthAndFiltersChangeTheRows() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/reports"));
        QTRY_VERIFY(qobject_cast<ReportsScreen *>(window.topPage()));
        auto *page = qobject_cast<ReportsScreen *>(window.topPage());
        QTRY_VERIFY(page->tabs());
        // The tables are looked up under the page and not among the visible widgets, so all four
        // can be checked without switching tabs. The table's name is the failure message.
        for (const char *table : {"servicesTable", "stockTable", "usageTable", "performanceTable"})
            QTRY_VERIFY2(reportRows(page, table) > 0, table);
        QTRY_VERIFY(page->findChild<AppDropdown *>(QStringLiteral("stockProduct")));

        // One product on the stock tab.
        QVERIFY(showReportTab(page, QStringLiteral("PRODUCT STOCK")));
        const int allProducts = reportRows(page, "stockTable");
        // With a single product, narrowing the table to one row would prove nothing.
        QVERIFY(allProducts > 1);
        auto *product = window.visible<AppDropdown>(QStringLiteral("stockProduct"));
        QVERIFY(product && product->items().size() > 1);
        // Takes the second entry, hence the check for more than one item above. The table must
        // shrink to that product's one row, and "All" must bring back the full count.
        QVERIFY(TestInput::choose(product, product->items().at(1).text));
        QTRY_COMPARE(reportRows(page, "stockTable"), 1);
        QVERIFY(TestInput::choose(product, QStringLiteral("All")));
        QTRY_COMPARE(reportRows(page, "stockTable"), allProducts);

        // The last year on the usage tab: more services and more used products.
        QVERIFY(showReportTab(page, QStringLiteral("PRODUCT USAGE")));
        // Taken before the dates change, as the baseline for the wider range. Go on the usage tab
        // refills the services table too, so that table is the one measured.
        const int monthServices = reportRows(page, "servicesTable");
        const QDate today = QDate::currentDate();
        window.visible<AppDatePicker>(QStringLiteral("usageStartDate"))
            ->setDate(today.addYears(-1));
        window.visible<AppDatePicker>(QStringLiteral("usageEndDate"))->setDate(today);
        // The button is searched for inside the usage tab, so that a button of the same name
        // elsewhere on the page cannot be pressed instead.
        auto *usageTab = window.visible<QWidget>(QStringLiteral("usageTab"));
        auto *go =
            usageTab ? usageTab->findChild<QPushButton *>(QStringLiteral("goButton")) : nullptr;
        QVERIFY(go);
        TestInput::click(go);
        ReportsProvider &reports = window.providers()->read<ReportsProvider>();
        // The new start date is awaited before the loading flag, because the flag may still be
        // false just after the click. Both sides derive from the one stored day, so a run across
        // midnight still agrees.
        QTRY_COMPARE(reports.startDate(), today.addYears(-1).toString(Qt::ISODate));
        QTRY_VERIFY(!reports.isLoading());
        // The year must add more than 50 services: with 12 in the month, at least 63 rows are
        // needed.
        QTRY_VERIFY(reportRows(page, "servicesTable") > monthServices + 50);
        QVERIFY(reportRows(page, "usageTable") > 0);
    }
};

KESTROVE_TEST(ReportsE2eTest)
#include "reports_e2e_test.moc"
