// The reports page through its real widgets against the fake server: the tabs and their cells,
// colours and number forms, empty and failed tables, the filters and "Go" on the wire, the
// search, and the exports against the fake printing plug-in.

#include "records/documents/export_helper.h"
#include "reports_fixtures.h"
#include "screens/reports/report_tables.h"
#include "support/fake_plugins.h"
#include "support/painted_text.h"
#include "support/scroll_bar_sight.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/app_dropdown.h"

#include "core/app_theme.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace ReportsFixtures;
using namespace TestInput;

namespace {

QWidget *tabPage(TestWindow &screen, const QString &name) {
    return widget<QWidget>(screen, name);
}

// The tabs use the same button names, such as "excelButton" and "goButton", so the search starts
// at one tab's page. Searching the whole screen could find another tab's button.
QPushButton *buttonIn(TestWindow &screen, const QString &tab, const QString &name) {
    QWidget *page = tabPage(screen, tab);
    return page ? page->findChild<QPushButton *>(name) : nullptr;
}

// Takes the newest shared document. The placeholder makes a comparison fail with a readable text
// when nothing was shared, where last() on an empty list would be invalid.
QString csvOf(const FakePrinting &printing) {
    return printing.shared.isEmpty() ? QString("<nothing shared>")
                                     : QString::fromUtf8(printing.shared.last().bytes);
}

// The page with `rows` as the services report and every other report as scripted.
std::unique_ptr<TestWindow> openServicesReportOf(TestApp &app, const Json &rows) {
    // The services address is left out of the common script, so the answer given on the next line
    // is the one the page receives.
    scriptReports(app.server(), {"/report/servicereport"});
    app.server().onJson("GET", "/report/servicereport", listAnswer(rows));
    return openReports(app);
}

} // namespace

// Each slot that opens the page builds its own TestApp and window, so filters, searches and
// recorded requests do not carry over from one test to the next. The window is declared after the
// app and is therefore destroyed before it. A slot ending in _data supplies the rows for which Qt
// Test runs the slot of the same name.
class ReportsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheServicesTabWithTheHoldersRange() {
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QTabWidget *tabs = reportsPage(*screen)->tabs();
        QCOMPARE(tabs->count(), 4);
        QStringList titles;
        for (int tab = 0; tab < tabs->count(); ++tab)
            titles << tabs->tabText(tab);
        QCOMPARE(titles,
                 (QStringList{"SERVICES", "PRODUCT STOCK", "PRODUCT USAGE", "EMP. SERVICES"}));
        QCOMPARE(tabs->currentIndex(), 0);
        // Both ends of the month come from the same function of the provider, as texts that can be
        // compared directly with what the pickers show.
        const auto [first, last] = ReportsProvider::monthOf(QDate::currentDate());
        for (const char *name : {"usageStartDate", "employeeStartDate"})
            QCOMPARE(widget<AppDatePicker>(*screen, name)->text(), first);
        for (const char *name : {"usageEndDate", "employeeEndDate"})
            QCOMPARE(widget<AppDatePicker>(*screen, name)->text(), last);
        auto *picker = widget<AppDatePicker>(*screen, "usageStartDate");
        QCOMPARE(picker->firstDate(), QDate(2020, 1, 1));
        // Together these two checks ask for the later of two limits. In 2026 the end of next year
        // is 2027-12-31, so 2030-01-01 decides; in 2030 it is 2031-12-31 that decides.
        QVERIFY(picker->lastDate() >= QDate(2030, 1, 1));
        QVERIFY(picker->lastDate() >= QDate(QDate::currentDate().year() + 1, 12, 31));
        // openReports has waited for the loads to end, so a bar still visible here would have
        // outlived them.
        QVERIFY(!widget<QProgressBar>(*screen, "reportsProgress")->isVisible());
    }

    // The rows are the fixtures' answers as the page should show them. In the second service the
    // missing customer, vehicle and type become "Walk-in Customer", "Vehicle" and "Paid Service",
    // the text "0" becomes "0.00", and technician_name fills the "Assign To" cell.
    void tablesShowTheirCellsInTheirNumberForms_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("services") << "servicesTable" << QStringList{"#",
                                                                    "Job No.",
                                                                    "Customer Name",
                                                                    "Date",
                                                                    "Vehicle Name",
                                                                    "Service Type",
                                                                    "Paid Amount (₹)",
                                                                    "Assign To"}
                                  << QList<QStringList>{
                                         {"1", "JC-0101", "Aarav Sharma", "2026-12-02",
                                          "Maruti Suzuki Swift Dzire VXi AMT", "Paid Service",
                                          "1500.50", "Vikram Patil"},
                                         {"2", "JC-0102", "Walk-in Customer", "2026-12-05",
                                          "Vehicle", "Paid Service", "0.00", "Sneha Kulkarni"}};
        // Quantities carry one decimal and prices two. Total Used is the sum of both uses, 4 + 1.5
        // = 5.5, and the second product, which names no uses, gets 0.0. A missing manufacturer
        // reads "OEM Standard" and a missing price 0.00.
        QTest::newRow("stock") << "stockTable" << QStringList{"#",
                                                              "Product No.",
                                                              "Product Name",
                                                              "Manufacturer",
                                                              "Total Purchased",
                                                              "Total Used",
                                                              "Current Stock",
                                                              "Unit Price (₹)"}
                               << QList<QStringList>{{"1", "PR-1001", "Oil Filter", "Bosch", "30.0",
                                                      "5.5", "9.5", "250.00"},
                                                     {"2", "PR-1002", "Brake Pad Set",
                                                      "OEM Standard", "12.0", "0.0", "10.0",
                                                      "0.00"}};
        // The service quantities 2 and "1.5" add up to 3.5; the text counts as a number and the
        // usage without a quantity adds nothing. The total of 5.0 is the report's own figure, not
        // 3.5 + 1.0.
        QTest::newRow("usage") << "usageTable"
                               << QStringList{"#",
                                              "Product No.",
                                              "Product Name",
                                              "Qty Used in Services",
                                              "Qty Used in Sales",
                                              "Total Qty Used",
                                              "Total Value Used (₹)"}
                               << QList<QStringList>{{"1", "PR-1001", "Oil Filter", "3.5", "1.0",
                                                      "5.0", "1250.00"}};
        // This table is filled from the summary part of the employee answer, not from its list of
        // services.
        QTest::newRow("performance")
            << "performanceTable"
            << QStringList{"#", "Employee Name", "Jobs Handled", "Total Revenue (₹)"}
            << QList<QStringList>{{"1", "Vikram Patil", "1", "2450.00"}};
        // Customer and vehicle cells hold two lines joined by a line feed. The line feed stays
        // when a part is missing: an empty mobile gives "Priya Nair\n" and a missing vehicle gives
        // "\n" alone.
        QTest::newRow("employee services")
            << "employeeServicesTable"
            << QStringList{"#",        "Job No.",  "Service Type", "Date",
                           "Employee", "Customer", "Vehicle",      "Amount (₹)"}
            << QList<QStringList>{{"1", "JC-0101", "Paid Service", "2026-12-02", "Vikram Patil",
                                   "Aarav Sharma\n9876500001", "Honda City\nMH12AB1234", "2450.00"},
                                  {"2", "JC-0102", "Free Service", "2026-12-03", "Unassigned",
                                   "Priya Nair\n", "\n", "0.00"}};
    }
    void tablesShowTheirCellsInTheirNumberForms() {
        QFETCH(QString, table);
        QFETCH(QStringList, headings);
        QFETCH(QList<QStringList>, rows);
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        // The function is written with its namespace because the local variable headings, made by
        // QFETCH, hides it. The local named table hides the fixture function table() in the same
        // way.
        QCOMPARE(ReportsFixtures::headings(*screen, table), headings);
        QCOMPARE(shownCells(*screen, table), rows);
    }

    // In a 1000x700 window (the page beside the docked drawer) a long stock list is wider than its
    // tab and, below its filters, taller: its sideways bar is in sight from the tab's top and
    // brings the last columns into view.
    void theStockTablesSidewaysBarIsInSight() {
        TestApp app;
        scriptReports(app.server(), {QStringLiteral("/report/productreport")});
        // Forty rows at the default height of 60 pixels come to 2400, far more than the 700 of the
        // window, so the bottom edge of the table cannot be in view at the tab's top.
        Json rows = Json::array();
        for (int i = 0; i < 40; ++i)
            rows.push_back({{"product_no", "PR-" + std::to_string(1001 + i)},
                            {"product_name", "Synthetic Engine Oil 5W-30 Fully Synthetic 4 L"},
                            {"manufacturer", "Castrol India Limited"},
                            {"unit_price", 3150 + i},
                            {"total_purchased_qty", 30},
                            {"used_in_services_qty", 4},
                            {"used_in_part_sales_qty", 1.5},
                            {"current_stock_qty", 24.5}});
        app.server().onJson("GET", QStringLiteral("/report/productreport"), listAnswer(rows));
        // The 260 taken from the width is the drawer's share, because the test window shows the
        // page alone.
        auto screen = openReports(app, QSize(1000 - 260, 700));
        QVERIFY(screen);
        // As in the program's window, where lists drag and show no scroll bars of their own.
        AppScrollBehavior scrolling(screen->window());
        QVERIFY(showTab(*screen, "PRODUCT STOCK"));
        auto *view = widget<RecordTableView>(*screen, "stockTable");
        // The range of the bar is known only after the shown tab has been laid out, hence the
        // repeated check.
        QTRY_VERIFY(view->isVisible() && view->horizontalScrollBar()->maximum() > 0);
        QScrollBar *bar = nullptr;
        // The assignment is part of the condition, so every retry looks for the bar again and the
        // pointer found last is used below.
        QTRY_VERIFY((bar = ScrollBarSight::inSight(view, view)));
        const int last = view->model()->columnCount() - 1;
        // The right edge of the last column must start outside the viewport; otherwise the
        // scrolling below would prove nothing.
        QVERIFY(view->columnViewportPosition(last) + view->columnWidth(last) >
                view->viewport()->width());
        bar->setValue(bar->maximum());
        // The bar in sight was moved, and the table's own scroll position is what is compared, so
        // the two must be linked for this to hold.
        QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum());
        QVERIFY(view->columnViewportPosition(last) + view->columnWidth(last) <=
                view->viewport()->width());
    }

    void stockBelowTenIsRedAndFromTenGreen() {
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        auto *view = widget<RecordTableView>(*screen, "stockTable");
        // Column 6 is Current Stock. Row 0 has 9.5 and row 1 exactly 10, so the second one fixes
        // the limit itself: ten already counts as green.
        const auto colourOf = [view](int row) {
            return view->model()->index(row, 6).data(Qt::ForegroundRole).value<QColor>();
        };
        QCOMPARE(colourOf(0), AppTheme::error);
        QCOMPARE(colourOf(1), AppTheme::successText);
        // Total Used, the column beside it, has no colour of its own.
        QVERIFY(!view->model()->index(0, 5).data(Qt::ForegroundRole).isValid());
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), 60);

        // Selected, the green figure reads in the selection's text colour on its fill, no longer
        // in green.
        QVERIFY(showTab(*screen, "PRODUCT STOCK"));
        QTRY_VERIFY(view->isVisible());
        view->selectRow(1);
        // Grabs the painted cell and counts the pixels close to each colour, since the model's
        // colour role does not tell what is drawn on a selected row. At least one pixel in the
        // selection's text colour is needed and not a single green one.
        const auto readable = [view] {
            const QRect cell = view->visualRect(view->model()->index(1, 6));
            const QImage shown = view->viewport()->grab(cell).toImage();
            const QColor text = view->palette().color(QPalette::HighlightedText);
            // Smoothed glyph edges blend with the background, so exact equality would be too
            // strict. The differences of the three channels are added: 15 in each gives 45 and
            // counts as near, 20 in each gives 60 and does not.
            const auto near = [](QColor a, const QColor &b) {
                return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                           qAbs(a.blue() - b.blue()) <
                       60;
            };
            int inText = 0;
            int inGreen = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor pixel(shown.pixel(x, y));
                    inText += near(pixel, text) ? 1 : 0;
                    inGreen += near(pixel, AppTheme::successText) ? 1 : 0;
                }
            return !shown.isNull() && inText > 0 && inGreen == 0;
        };
        // Repeated because the selection may be painted only after a further turn of the event
        // loop.
        QTRY_VERIFY(readable());
    }

    // An empty report shows its header row alone; a failed one says so in red, and its export
    // says so instead of handing out a file.
    void emptyAndFailedTablesAreToldApart() {
        TestApp app;
        // Both addresses are left out of the common script and answered by hand: one succeeds
        // without rows, the other fails with status 500.
        scriptReports(app.server(), {"/report/servicereport", "/report/productreport"});
        app.server().onJson("GET", "/report/servicereport", listAnswer(Json::array()));
        app.server().onJson("GET", "/report/productreport", Json{{"message", "Down"}}, 500);
        auto screen = openReports(app);
        QVERIFY(screen);
        ReportTable *services = table(*screen, "servicesTable");
        ReportTable *stock = table(*screen, "stockTable");
        // No rows but all eight headings: an empty report keeps its columns.
        QCOMPARE(services->view()->model()->rowCount(), 0);
        QCOMPARE(ReportsFixtures::headings(*screen, "servicesTable").size(), 8);
        // isVisibleTo asks whether the label would show if its table did. The stock tab is not the
        // current one here, so isVisible() would be false for its label even after a failure.
        QVERIFY(!services->findChild<QLabel *>("reportFailedText")->isVisibleTo(services));
        QVERIFY(stock->findChild<QLabel *>("reportFailedText")->isVisibleTo(stock));
        QCOMPARE(stock->findChild<QLabel *>("reportFailedText")->text(), "Failed to load report");

        QVERIFY(showTab(*screen, "PRODUCT STOCK"));
        click(buttonIn(*screen, "stockTab", "excelButton"));
        QTRY_COMPARE(screen->snackBarText(), QString("Failed to load report"));
        // Checked after the message has appeared, when the click has been dealt with.
        QVERIFY(app.plugins().printing->shared.isEmpty());

        // The empty report still exports its heading line.
        QVERIFY(showTab(*screen, "SERVICES"));
        click(buttonIn(*screen, "servicesTab", "excelButton"));
        QTRY_COMPARE(app.plugins().printing->shared.size(), 1);
        QCOMPARE(app.plugins().printing->shared.at(0).name, "Service_Report.csv");
        // The comparison covers the whole file, so it must end after the heading line and its line
        // feed.
        QCOMPARE(csvOf(*app.plugins().printing),
                 "\"#\",\"Job No.\",\"Customer Name\",\"Date\",\"Vehicle Name\",\"Service "
                 "Type\",\"Paid Amount (₹)\",\"Assign To\"\n");
    }

    // The search narrows every tab's rows (any cell, any case); "#" keeps each row's place and
    // the export takes the rows shown.
    void theSearchFiltersTheRowsAndTheExport() {
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        // Every tab has a search field of this name, so it is looked up inside the services tab.
        auto *search = tabPage(*screen, "servicesTab")->findChild<QLineEdit *>("reportSearch");
        typeInto(search, "SNEHA");
        // The capital letters match "Sneha Kulkarni" in the second service. Its "#" stays 2
        // although it is now the only row, because the place is counted in the whole report.
        QTRY_COMPARE(shownCells(*screen, "servicesTable").size(), 1);
        QCOMPARE(shownCells(*screen, "servicesTable").at(0).at(0), "2");
        // The tabs share one search: the text typed in the services tab also stands in the stock
        // tab's field and leaves none of its products.
        QCOMPARE(tabPage(*screen, "stockTab")->findChild<QLineEdit *>("reportSearch")->text(),
                 "SNEHA");
        QCOMPARE(shownCells(*screen, "stockTable").size(), 0);
        click(buttonIn(*screen, "servicesTab", "excelButton"));
        QTRY_COMPARE(app.plugins().printing->shared.size(), 1);
        const QStringList lines = csvOf(*app.plugins().printing).split('\n');
        // The file ends with a line feed, so split() yields an empty third part after the headings
        // and the row.
        QCOMPARE(lines.size(), 3); // headings, one row, the final line feed
        QCOMPARE(lines.at(1), "\"2\",\"JC-0102\",\"Walk-in Customer\",\"2026-12-05\",\"Vehicle\","
                              "\"Paid Service\",\"0.00\",\"Sneha Kulkarni\"");
        // A search that matches only the row number finds nothing: "#" is no data.
        search->clear();
        // Blanks around the query and its lower case must not matter, or PR-1002 would not be
        // found.
        typeInto(search, "  pr-1002 ");
        QTRY_COMPARE(shownCells(*screen, "stockTable").size(), 1);
        // The same query now empties the services table, which shows again that the search is
        // shared.
        QCOMPARE(shownCells(*screen, "servicesTable").size(), 0);
    }

    void exportsHandTheShownTextsToTheDocuments_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("print") << "print";
        QTest::newRow("excel") << "excel";
    }
    void exportsHandTheShownTextsToTheDocuments() {
        QFETCH(QString, mode);
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QVERIFY(showTab(*screen, "EMP. SERVICES"));
        // The mode is also the first part of the button's object name, so "pdf" clicks
        // "pdfButton".
        click(buttonIn(*screen, "employeeTab", mode + "Button"));
        FakePrinting &printing = *app.plugins().printing;
        if (mode == "print") {
            // Printed documents are recorded apart from shared ones. "print" is therefore finished
            // here, before the wait on the shared list, which would run out of time.
            QTRY_COMPARE(printing.printed.size(), 1);
            QCOMPARE(printing.printed.at(0).name, "Employee Service Report Report");
            QVERIFY(printing.printed.at(0).bytes.startsWith("%PDF"));
            return;
        }
        QTRY_COMPARE(printing.shared.size(), 1);
        // For a PDF only the name and the opening bytes are compared; the cell texts are checked
        // in the CSV case below.
        if (mode == "pdf") {
            QCOMPARE(printing.shared.at(0).name, "Employee_Service_Report.pdf");
            QVERIFY(printing.shared.at(0).bytes.startsWith("%PDF"));
            return;
        }
        QCOMPARE(printing.shared.at(0).name, "Employee_Service_Report.csv");
        // mid(1, 2) skips the heading line and takes the two services. In the file the two lines
        // of a cell are joined by " - ", which stays when a part is empty: "Priya Nair - " and " -
        // ".
        QCOMPARE(csvOf(printing).split('\n').mid(1, 2),
                 (QStringList{"\"1\",\"JC-0101\",\"Paid Service\",\"2026-12-02\",\"Vikram "
                              "Patil\",\"Aarav Sharma - 9876500001\",\"Honda City - "
                              "MH12AB1234\",\"2450.00\"",
                              "\"2\",\"JC-0102\",\"Free Service\",\"2026-12-03\",\"Unassigned\","
                              "\"Priya Nair - \",\" - \",\"0.00\""}));
    }

    // The stock tab's dropdowns reload the stock report; "Go" of the usage tab applies the
    // fields' range to every report and asks for the usage report once more.
    void filtersAndGoSendTheirRequests() {
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QVERIFY(showTab(*screen, "PRODUCT STOCK"));
        // Drops the requests made while the page opened, so the counts and positions below refer
        // to the three choices alone.
        app.server().clearRequests();
        QVERIFY(choose(widget<AppDropdown>(*screen, "stockManufacturer"), "Castrol"));
        QVERIFY(choose(widget<AppDropdown>(*screen, "stockProduct"), "Oil Filter"));
        QVERIFY(choose(widget<AppDropdown>(*screen, "stockManufacturer"), "All"));
        QTRY_COMPARE(app.server().requestsTo("GET", "/report/productreport").size(), 3);
        const auto stockSent = app.server().requestsTo("GET", "/report/productreport");
        // Castrol has id 2 and Oil Filter id 1 in the metadata. The second request carries both
        // filters, and "All" removes the manufacturer from the third while the product stays.
        QCOMPARE(stockSent.at(0).rawQuery, "manufacturer_id=2");
        QCOMPARE(stockSent.at(1).rawQuery, "manufacturer_id=2&product_id=1");
        QCOMPARE(stockSent.at(2).rawQuery, "product_id=1");
        // The usage tab's dropdowns show the shared filters.
        QCOMPARE(widget<AppDropdown>(*screen, "usageProduct")->value(), QString("1"));
        QCOMPARE(widget<AppDropdown>(*screen, "usageManufacturer")->comboBox()->currentText(),
                 "All");

        QVERIFY(showTab(*screen, "PRODUCT USAGE"));
        widget<AppDatePicker>(*screen, "usageStartDate")->setText("2026-11-01");
        // The test emits the signal itself in place of a pick in the calendar, so the page hears
        // of the date set above.
        emit widget<AppDatePicker>(*screen, "usageStartDate")->dateChanged(QDate(2026, 11, 1));
        // The range is shared: the employee tab's field follows before "Go" is clicked.
        QCOMPARE(widget<AppDatePicker>(*screen, "employeeStartDate")->text(), "2026-11-01");
        app.server().clearRequests();
        click(buttonIn(*screen, "usageTab", "goButton"));
        // Two usage requests are expected: one from the reload of all the reports and one more for
        // the usage report itself. Waiting for isLoading() alone could succeed before anything was
        // sent.
        QTRY_VERIFY(!screen->root().read<ReportsProvider>().isLoading() &&
                    app.server().requestsTo("GET", "/report/productuses").size() == 2);
        // The end date was not touched, so it is still the last day of the current month.
        const QString end = ReportsProvider::monthOf(QDate::currentDate()).second;
        // The product chosen in the stock tab is still set, so the usage request begins with
        // product_id=1, while the services request carries the dates alone.
        for (const QString path : {"/report/servicereport", "/report/productuses"})
            QCOMPARE(app.server().requestsTo("GET", path).last().rawQuery,
                     (path.endsWith("uses") ? "product_id=1&" : "") +
                         QString("start_date=2026-11-01&end_date=") + end);
        QCOMPARE(screen->root().read<ReportsProvider>().startDate(), "2026-11-01");
    }

    // Choosing "All" after an employee asks for everyone's services again.
    void theEmployeeDropdownSetsAndClearsItsFilter() {
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QVERIFY(showTab(*screen, "EMP. SERVICES"));
        auto *employees = widget<AppDropdown>(*screen, "employeeFilter");
        QVERIFY(employees);
        QStringList entries;
        for (const DropdownItem &item : employees->items())
            entries << item.text;
        // "All" comes first, then the employees in the order of the metadata. Sneha has no
        // lastname, and her entry must not end in a blank.
        QCOMPARE(entries, (QStringList{"All", "Vikram Patil", "Sneha"}));
        app.server().clearRequests();
        QVERIFY(choose(employees, "Sneha"));
        QVERIFY(choose(employees, "All"));
        QTRY_COMPARE(app.server().requestsTo("GET", "/report/servicebyemployee").size(), 2);
        const auto sent = app.server().requestsTo("GET", "/report/servicebyemployee");
        // The "&" matters: it keeps an id such as 20 from matching and shows that further
        // parameters follow the filter. Choosing "All" leaves the parameter out altogether.
        QVERIFY(sent.at(0).rawQuery.startsWith("employee_id=2&"));
        QVERIFY(!sent.at(1).rawQuery.contains("employee_id"));
        QVERIFY(widget<QLabel>(*screen, "serviceDetailsHeading")->isVisible());
    }

    // Without metadata the filters are missing; "Go" asks for it again and they appear.
    void goAsksForMissingMetadataAgain() {
        TestApp app;
        scriptReports(app.server(), {"/report/metadata"});
        app.server().onJson("GET", "/report/metadata", Json{{"message", "Down"}}, 500);
        // The last argument tells openReports not to wait for metadata; with the failing answer
        // that wait would end in a null window.
        auto screen = openReports(app, QSize(1280, 800), false);
        QVERIFY(screen);
        // The page may count as loaded before the metadata request has been answered, so its
        // arrival and its answer are checked before looking for missing filters.
        QTRY_COMPARE(app.server().requestsTo("GET", "/report/metadata").size(), 1);
        QVERIFY(app.allAnswered());
        QVERIFY(!widget<AppDropdown>(*screen, "stockManufacturer"));
        // "Go" must exist without the filters, as it is the way to get them.
        QVERIFY(buttonIn(*screen, "stockTab", "goButton"));
        app.server().replaceJson("GET", "/report/metadata", metadata());
        QVERIFY(showTab(*screen, "PRODUCT STOCK"));
        click(buttonIn(*screen, "stockTab", "goButton"));
        QTRY_VERIFY(widget<AppDropdown>(*screen, "stockManufacturer"));
        // The requests were not cleared in this test, so the count holds the failed one from the
        // opening and the one from "Go".
        QCOMPARE(app.server().requestsTo("GET", "/report/metadata").size(), 2);
    }

    // "Go" brings the stock report again: its rows replace those shown in place, so the row a
    // user had picked stays picked while it still exists, and a search held over the load is
    // asked of the new texts.
    void aReportArrivingAgainKeepsTheTablesPlace_data() {
        // The column picked is the row expected to be current after the reload, counted from 0; -1
        // leaves it unchecked. Each text in shown is the "#" cell and the product number with a
        // blank between.
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("picked");
        QTest::newRow("more rows") << QStringList{"PR-7", "PR-8", "PR-9"} << QString()
                                   << QStringList{"1 PR-7", "2 PR-8", "3 PR-9"} << 1;
        QTest::newRow("as many rows")
            << QStringList{"PR-7", "PR-8"} << QString() << QStringList{"1 PR-7", "2 PR-8"} << 1;
        QTest::newRow("fewer rows")
            << QStringList{"PR-7"} << QString() << QStringList{"1 PR-7"} << -1;
        // PR-81 is there because it contains the query as well. Both matches keep their places 2
        // and 3 in the full report.
        QTest::newRow("a search held") << QStringList{"PR-7", "PR-8", "PR-81"} << "pr-8"
                                       << QStringList{"2 PR-8", "3 PR-81"} << -1;
    }
    void aReportArrivingAgainKeepsTheTablesPlace() {
        QFETCH(QStringList, products);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        QFETCH(int, picked);
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QVERIFY(showTab(*screen, "PRODUCT STOCK"));
        auto *view = widget<RecordTableView>(*screen, "stockTable");
        // Row 1 becomes current before the reload. With a single new row that index no longer
        // exists, so "fewer rows" expects nothing of it.
        view->setCurrentIndex(view->model()->index(1, 1));
        // Proves that the old text was painted, so the later check for its absence can catch a
        // drawing kept from before.
        QVERIFY(PaintedText::of(view).contains(QStringLiteral("PR-1001")));
        if (!query.isEmpty())
            typeInto(tabPage(*screen, "stockTab")->findChild<QLineEdit *>("reportSearch"), query);
        Json rows = Json::array();
        for (const QString &product : products)
            rows.push_back(Json{{"product_no", product.toStdString()},
                                {"product_name", "Spark Plug"},
                                {"current_stock", 12}});
        app.server().replaceJson("GET", "/report/productreport", listAnswer(rows));
        // The spy is set before the click so that it sees any reset during the reload. A reset
        // would make the view drop its current row and selection.
        QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
        app.server().clearRequests();
        click(buttonIn(*screen, "stockTab", "goButton"));
        // Both conditions are needed: right after the click isLoading() may still be false, and
        // once the request is seen its answer may still be on the way.
        QTRY_VERIFY(!app.server().requestsTo("GET", "/report/productreport").isEmpty() &&
                    !screen->root().read<ReportsProvider>().isLoading());
        QStringList cells;
        for (const QStringList &row : shownCells(*screen, "stockTable"))
            cells << row.at(0) + ' ' + row.at(1);
        QCOMPARE(cells, shown);
        // The cells are drawn with the texts that arrived, not those drawn before.
        const QStringList painted = PaintedText::of(view);
        // The shown cells are split back into single words, so products are compared whole: PR-8
        // is not taken as found just because PR-81 is there.
        for (const QString &product : products)
            QCOMPARE(painted.contains(product), cells.join(' ').split(' ').contains(product));
        QVERIFY(!painted.contains(QStringLiteral("PR-1001")));
        QCOMPARE(resets.size(), 0);
        if (picked >= 0)
            QCOMPARE(view->currentIndex().row(), picked);
    }

    void aColumnFitsTheLongestTextOfTheFirstRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("fits");
        QTest::newRow("the first row") << 0 << true;
        // Rows count from 0, so the last one measured is sampledRows - 1 and the row at
        // sampledRows is the first left out.
        QTest::newRow("the last row measured") << ReportTable::sampledRows - 1 << true;
        QTest::newRow("a row past those measured") << ReportTable::sampledRows << false;
    }
    void aColumnFitsTheLongestTextOfTheFirstRows() {
        QFETCH(int, row);
        QFETCH(bool, fits);
        // Short names, and one long name at `row`, which a user reads whole when it is measured.
        const QString longName = QStringLiteral("Venkataraghavan Subramaniam");
        Json rows = Json::array();
        // The <= makes one row more than are measured; without it the third case would have no row
        // for its long name.
        for (int i = 0; i <= ReportTable::sampledRows; ++i)
            rows.push_back(Json{{"job_no", "JC-" + std::to_string(1000 + i)},
                                {"customer_name", i == row ? longName.toStdString() : "Asha Rao"},
                                {"date", "2026-12-02"}});
        TestApp app;
        auto screen = openServicesReportOf(app, rows);
        QVERIFY(screen);
        auto *view = widget<RecordTableView>(*screen, "servicesTable");
        const int needed = view->fontMetrics().horizontalAdvance(longName);
        // Section 2 is Customer Name. Its width is compared with the bare text width, and must be
        // greater, not equal. In the third case the column was sized without the long name and
        // must stay too narrow for it.
        QCOMPARE(view->horizontalHeader()->sectionSize(2) > needed, fits);
    }

    // A text wider than its column's limit is drawn on two lines, one under the other: ink both
    // above and below the middle of the cell, not two lines drawn over each other.
    void aTwoLineCellShowsItsLinesOneUnderTheOther() {
        Json rows = Json::array();
        rows.push_back(Json{{"job_no", "JC-1000"},
                            {"customer_name", "Venkataraghavan Subramaniam Iyer Ramaswamy "
                                              "Krishnamurthy Padmanabhan"},
                            {"date", "2026-12-02"}});
        TestApp app;
        auto screen = openServicesReportOf(app, rows);
        QVERIFY(screen);
        auto *view = widget<RecordTableView>(*screen, "servicesTable");
        QTRY_COMPARE(view->model()->rowCount(), 1);
        // visualRect gives viewport coordinates, and the picture is taken of the whole viewport,
        // so the cell's position can be used in it unchanged.
        const QRect cell = view->visualRect(view->model()->index(0, 2));
        const QImage shot = view->viewport()->grab().toImage();
        // Looks for a dark pixel across the full width of the cell, in the pixel rows from `from`
        // to `to` counted from its middle. Grey values run from 0 for black to 255, and below 128
        // counts as ink.
        const auto inked = [&](int from, int to) {
            for (int y = cell.center().y() + from; y <= cell.center().y() + to; ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 128)
                        return true;
            return false;
        };
        // The bands of five pixel rows leave out the 17 around the middle, from -8 to 8, where a
        // single centred line would mostly lie.
        QVERIFY2(inked(-13, -9), "no first line above the middle");
        QVERIFY2(inked(9, 13), "no second line below the middle");
    }

    void numberFormsFollowTheirRules_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("real");
        QTest::addColumn<QString>("money");
        QTest::newRow("whole") << 12.0 << "12.0"
                               << "12.00";
        QTest::newRow("half") << 2.5 << "2.5"
                              << "2.50";
        // This value tells the two forms apart: real() keeps all three decimals, while
        // twoDecimals() rounds to 1500.51.
        QTest::newRow("rounded") << 1500.505 << "1500.505"
                                 << "1500.51";
        // Large values are written out in full, without an exponent or grouping marks.
        QTest::newRow("large") << 1000000.0 << "1000000.0"
                               << "1000000.00";
        QTest::newRow("negative") << -5.0 << "-5.0"
                                  << "-5.00";
    }
    // Calls the two formatting functions directly, so it needs neither the app nor the page.
    void numberFormsFollowTheirRules() {
        QFETCH(double, value);
        QFETCH(QString, real);
        QFETCH(QString, money);
        QCOMPARE(ReportTables::real(value), real);
        QCOMPARE(ReportTables::twoDecimals(value), money);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this .cpp;
// without it the class would lack its meta-object code and the program would not link.
KESTROVE_TEST(ReportsScreenTest)
#include "reports_screen_test.moc"
