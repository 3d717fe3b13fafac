/*
 * Scripts the fake server's answers, opens the reports page against them and reads back what its
 * widgets hold. A test calls scriptReports on the server of its TestApp, then openReports, and
 * checks the returned window for null before using it. The helpers keep no state between calls:
 * each takes the window and looks its widget up anew by object name. shownCells and headings read
 * a table's model, so they work on hidden tabs too; showTab is needed where a widget must be
 * visible, clicked or painted.
 */
#pragma once

// The reports' tests: one answer per report address, the page opened through the application's
// routes, and reading its tables as the user sees them.

#include "composition/app_routes.h"
#include "core/utils/json.h"
#include "providers/reports_provider.h"
#include "screens/reports/report_table.h"
#include "screens/reports/reports_screen.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_window.h"
#include "ui/record_table_view.h"

#include <QAbstractItemModel>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace ReportsFixtures {

// The five report addresses; /report/metadata is not among them, though scriptReports answers it
// too.
inline const QStringList reportPaths{"/report/servicereport", "/report/sales",
                                     "/report/productreport", "/report/productuses",
                                     "/report/servicebyemployee"};

// An empty array gives a successful report without rows, which is not the same as a failed
// request.
inline Json listAnswer(const Json &rows) {
    return Json{{"status", true}, {"data", rows}};
}

// The second row lacks the customer, vehicle, service type and paid_amount, and has a text "0" as
// amount and technician_name instead of assign_to, so the fallbacks are tried as well.
inline Json services() {
    return listAnswer(Json::parse(R"([
        {"job_no": "JC-0101", "customer_name": "Aarav Sharma", "date": "2026-12-02",
         "vehicle_name": "Maruti Suzuki Swift Dzire VXi AMT", "service_type": "Paid Service",
         "paid_amount": 1500.5, "assign_to": "Vikram Patil"},
        {"job_no": "JC-0102", "date": "2026-12-05", "amount": "0",
         "technician_name": "Sneha Kulkarni"}])"));
}

// The stocks of 9.5 and 10 stand on either side of the colour limit. The second row uses the keys
// without _qty and names no manufacturer or price.
inline Json stock() {
    return listAnswer(Json::parse(R"([
        {"product_no": "PR-1001", "product_name": "Oil Filter", "manufacturer": "Bosch",
         "unit_price": 250, "total_purchased_qty": 30, "used_in_services_qty": 4,
         "used_in_part_sales_qty": 1.5, "current_stock_qty": 9.5},
        {"product_no": "PR-1002", "product_name": "Brake Pad Set", "total_purchased": 12,
         "current_stock": 10}])"));
}

// The given total is 5 while the listed usages add up to 4.5 (2 + 1.5 + 1), so a total summed from
// them would be noticed.
inline Json usage() {
    return listAnswer(Json::parse(R"([
        {"product_no": "PR-1001", "product_name": "Oil Filter", "total_quantity_used": 5,
         "total_value_used": 1250,
         "service_usages": [{"quantity": 2}, {"quantity": "1.5"}, {"job_no": "JC-1"}],
         "part_sales_usages": [{"quantity": 1}]}])"));
}

// The second service has no employee, no vehicle and an empty mobile number.
inline Json employees() {
    return Json::parse(R"({"status": true, "data": [
        {"job_no": "JC-0101", "service_type": "Paid Service", "service_date": "2026-12-02",
         "employee": {"name": "Vikram Patil"},
         "customer": {"name": "Aarav Sharma", "mobile": "9876500001"},
         "vehicle": {"model_name": "Honda City", "number_plate": "MH12AB1234"}, "amount": 2450},
        {"job_no": "JC-0102", "service_type": "Free Service", "service_date": "2026-12-03",
         "customer": {"name": "Priya Nair", "mobile": ""}, "amount": 0}],
        "summary": {"total_services": 2, "employee_performance": [
            {"employee_name": "Vikram Patil", "services_count": 1, "total_earned": 2450}]}})");
}

// The ids are what the filters send: Castrol goes out as manufacturer_id=2. Sneha has no lastname.
inline Json metadata() {
    return Json::parse(R"({"status": true, "data": {
        "employees": [{"id": 1, "name": "Vikram", "lastname": "Patil"}, {"id": 2, "name": "Sneha"}],
        "products": [{"id": 1, "name": "Oil Filter"}, {"id": 2, "name": "Brake Pad Set"}],
        "manufacturers": [{"id": 1, "type": "Bosch"}, {"id": 2, "type": "Castrol"}]}})");
}

// Every report and the metadata answered; `except` left to the caller's own script.
inline void scriptReports(FakeRestServer &server, const QStringList &except = {}) {
    const std::pair<QString, Json> answers[] = {
        {"/report/servicereport", services()},      {"/report/sales", listAnswer(Json::array())},
        {"/report/productreport", stock()},         {"/report/productuses", usage()},
        {"/report/servicebyemployee", employees()}, {"/report/metadata", metadata()}};
    for (const auto &[path, answer] : answers)
        if (!except.contains(path))
            server.onJson("GET", path, answer);
}

// The page's widget of that type and name, shown or not (the other tabs' widgets are hidden).
template <class T> T *widget(TestWindow &screen, const QString &name) {
    QWidget *page = screen.page();
    return page ? page->findChild<T *>(name) : nullptr;
}

inline ReportsScreen *reportsPage(TestWindow &screen) {
    return qobject_cast<ReportsScreen *>(screen.page());
}

inline ReportTable *table(TestWindow &screen, const QString &name) {
    auto *view = widget<RecordTableView>(screen, name);
    // Relies on the view being a direct child of its ReportTable; otherwise the result is null.
    return view ? qobject_cast<ReportTable *>(view->parentWidget()) : nullptr;
}

// The rows a table shows, each as its cells' texts.
inline QList<QStringList> shownCells(TestWindow &screen, const QString &name) {
    QList<QStringList> rows;
    auto *view = widget<RecordTableView>(screen, name);
    // A placeholder row keeps a missing table from passing as an empty one.
    if (!view)
        return {{QStringLiteral("<no table>")}};
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

inline QStringList headings(TestWindow &screen, const QString &name) {
    QStringList titles;
    if (auto *view = widget<RecordTableView>(screen, name))
        for (int column = 0; column < view->model()->columnCount(); ++column)
            titles << view->model()->headerData(column, Qt::Horizontal).toString();
    return titles;
}

// The page through the application's routes, once every load its holder started has ended (the
// metadata's too, unless it is scripted to fail).
inline std::unique_ptr<TestWindow> openReports(TestApp &app, QSize size = QSize(1280, 800),
                                               bool withMetadata = true) {
    app.signIn();
    auto screen = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute,
                                               QStringLiteral("/reports"), size);
    const bool loaded = TestWait::until([&] {
        ReportsScreen *page = reportsPage(*screen);
        if (!page || !page->tabs())
            return false;
        const ReportsProvider &holder = screen->root().read<ReportsProvider>();
        // Before the first load starts, isLoading() may be false as well, so the request for the
        // employee report must also have been seen. With withMetadata false, missing metadata does
        // not hold up the wait.
        return !holder.isLoading() && (!withMetadata || holder.metadata()) &&
               !app.server().requestsTo("GET", "/report/servicebyemployee").isEmpty();
    });
    if (!loaded)
        return nullptr;
    // Runs the event loop a little longer, so that events still queued after the loads are
    // handled.
    QTest::qWait(20);
    return screen;
}

// Shows the tab with this title.
inline bool showTab(TestWindow &screen, const QString &title) {
    // Needs a window showing the reports page, since the page is not checked for null here.
    QTabWidget *tabs = reportsPage(screen)->tabs();
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == title) {
            tabs->setCurrentIndex(tab);
            QTest::qWait(10);
            return true;
        }
    return false;
}

} // namespace ReportsFixtures
