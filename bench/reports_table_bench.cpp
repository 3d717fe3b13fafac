// The reports benchmark (not a test): the reports page with a service report of 5,000 rows in its
// SERVICES tab against a bare QTableView over a QStandardItemModel of the same cells, 60-pixel
// rows, in the same run, headless. It times the first show (the tabs made and the held report
// drawn), one search keystroke, the report arriving again (asked again and read into the holder,
// which tells the page), and a scroll of the table to its end, each until the window has painted.
// Each must stay within 50 ms and twice its bare figure: it prints the medians, their spread, the
// ratios and the resident memory, and exits with 2 when a median misses.
//
// Usage: bench_reports_table [--rows N] [--runs N]

#include "list_bench_support.h"
#include "providers/reports_provider.h"
#include "screens/reports/report_table.h"
#include "screens/reports/report_tables.h"
#include "screens/reports/reports_screen.h"
#include "ui/record_table_view.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>

using namespace ListBench;

namespace {

Json serviceReportRows(int count) {
    static const char *const customers[] = {"Asha Kulkarni", "Ravi Deshpande", "Meera Patil",
                                            "Vikram Joshi", "Sneha Gowda"};
    static const char *const vehicles[] = {"Maruti Swift", "Honda Activa 6G", "Tata Nexon",
                                           "Royal Enfield Classic 350", "Hyundai Creta"};
    static const char *const mechanics[] = {"Suresh Pawar", "Imran Shaikh", "Manjunath Rao"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        std::string job = "JOB-2026-";
        job += std::to_string(10000 + i);
        std::string day = "2026-12-";
        day += std::to_string(10 + i % 18);
        list.push_back(Json{{"job_no", job},
                            {"service_type", i % 3 ? "Paid Service" : "Free Service"},
                            {"date", day},
                            {"customer_name", customers[i % 5]},
                            {"vehicle_name", vehicles[i % 5]},
                            {"assign_to", mechanics[i % 3]},
                            {"paid_amount", 850.5 + i % 4000}});
    }
    return list;
}

// The same cells as the page's services table ("#" first), in a plain item model.
QAbstractItemModel *serviceReportCells(const QList<ServiceReportItem> &rows, QObject *parent) {
    auto *model = new QStandardItemModel(int(rows.size()), 8, parent);
    for (int row = 0; row < rows.size(); ++row) {
        const ServiceReportItem &r = rows.at(row);
        const QStringList cells{QString::number(row + 1),
                                r.jobNo,
                                r.customerName,
                                r.date,
                                r.vehicleName,
                                r.serviceType,
                                ReportTables::twoDecimals(r.paidAmount),
                                r.assignedTo};
        for (int column = 0; column < 8; ++column)
            model->setItem(row, column, new QStandardItem(cells.at(column)));
    }
    return model;
}

const QString kShow = QStringLiteral("first show of the services tab");
const QString kArrives = QStringLiteral("the report arriving again");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--rows", .held = "report rows", .runs = 5});
    bench.serve(QStringLiteral("/report/servicereport"), serviceReportRows(bench.count()));
    ReportsProvider &holder = bench.root().read<ReportsProvider>();
    const auto settleLoads = [&] { settleWhile([&] { return holder.isLoading(); }); };
    settleLoads();
    if (!bench.holdsAll(holder.serviceReport().size()))
        return 1;
    const QList<ServiceReportItem> rows = holder.serviceReport();

    const auto bare = [&](Steps &steps) {
        BareView view = BareView::table(steps, kShow, ReportTable::rowHeight, [&](QObject *parent) {
            return serviceReportCells(rows, parent);
        });
        steps.keystroke(kKeystrokeStep, view.search(), QStringLiteral("7"));
        view.notifyAll(kArrives);
        view.scrollToEnd(kScrollStep);
    };
    bool held = true;
    const auto page = [&](Steps &steps) {
        ReportsScreen *screen = nullptr;
        steps.time(kShow, [&] {
            screen = showPage<ReportsScreen>(steps, bench.root());
            steps.settle();
        });
        auto *table = screen->findChild<RecordTableView *>(QStringLiteral("servicesTable"));
        auto *search =
            screen->tabs()->currentWidget()->findChild<QLineEdit *>(QStringLiteral("reportSearch"));
        steps.keystroke(kKeystrokeStep, search, QStringLiteral("7"));
        steps.time(kArrives, [&] { QCoro::waitFor(holder.fetchServiceReport()); });
        held = held && bench.holdsAll(table->model()->rowCount());
        steps.scrollToEnd(kScrollStep, table->verticalScrollBar());
    };
    bench.measure(bare, page);
    if (!held)
        return 1;
    return bench.report();
}
