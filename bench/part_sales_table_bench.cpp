// The part sales benchmark (not a test): the part sales list holding 5,000 counter sales against
// a bare QTableView over a QStandardItemModel of the same 5,000 rows and 7 columns, in the same
// run, headless. It times the answer read into the holder (against Qt's own JSON reading it on the
// UI thread), the first show, one search keystroke, one holder notification, a scroll to the end
// and one sale deleted, each until the window has painted, and prints every figure with its ratio
// and the resident memory. Each step must stay within 50 ms (the answer read 16 ms) and twice its
// bare figure: it exits with 2 when a median misses.
//
// Usage: bench_part_sales_table [--part-sales N] [--runs N]

#include "bench_records.h"
#include "core/utils/money_text.h"
#include "list_bench_support.h"
#include "providers/sales_provider.h"
#include "screens/sales/sales_part_screen.h"
#include "ui/record_table_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QCoroTask>
#include <QScrollBar>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

// The same cells as the page's table, in a plain item model.
QAbstractItemModel *partSaleCells(const QList<PartSaleModel> &sales, QObject *parent) {
    auto *model = new QStandardItemModel(int(sales.size()), 7, parent);
    for (int row = 0; row < sales.size(); ++row) {
        const PartSaleModel &s = sales.at(row);
        const QStringList cells{s.billNo,      s.customerName, MoneyText::figures(s.totalAmount, 2),
                                s.paymentMode, s.date,         s.status,
                                QString()};
        for (int column = 0; column < 7; ++column)
            model->setItem(row, column, new QStandardItem(cells.at(column)));
    }
    return model;
}

const QString kPartSaleShow = QStringLiteral("first show");

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--part-sales", .held = "part sales", .runs = 5});
    bench.serve(QStringLiteral("/sales-part"), BenchRecords::partSales(bench.count()));

    SalesProvider &holder = bench.root().read<SalesProvider>();
    QCoro::waitFor(holder.fetchPartSales());
    if (!bench.holdsAll(holder.totalPartSalesCount()))
        return 1;
    const QList<PartSaleModel> sales = holder.partSales();

    const auto bare = [&](Steps &steps) {
        bench.readAnswerBare(steps, [](const QJsonObject &record) {
            return record["customer"].toObject()["name"].toString();
        });
        BareView view = BareView::table(steps, kPartSaleShow, 60, [&](QObject *parent) {
            return partSaleCells(sales, parent);
        });
        view.searchNotifyScroll(QStringLiteral("k"));
        view.removeFirst(kDeleteStep);
    };
    bool held = true;
    const auto page = [&](Steps &steps) {
        // Each run starts from the whole list (the run before deleted one).
        steps.time(kAnswerReadStep, [&] { QCoro::waitFor(holder.fetchPartSales()); });
        held = held && bench.holdsAll(holder.totalPartSalesCount());
        SalesPartScreen *screen = nullptr;
        steps.time(kPartSaleShow, [&] {
            screen = showPage<SalesPartScreen>(steps, bench.root());
            steps.settle();
        });
        // The page reloads after its first frame; that answer is not a redraw, so it is waited
        // for outside the timed steps.
        QCoreApplication::processEvents();
        while (holder.partSaleStore().loading() || !screen->tableView() ||
               screen->tableView()->model()->rowCount() != bench.count())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        steps.searchNotifyScroll(
            searchFieldOf(screen), QStringLiteral("k"), [&] { holder.notifyListeners(); },
            screen->scrollArea()->verticalScrollBar());
        // Until the server confirmed it and the table painted without it.
        const QString first = holder.partSales().constFirst().id;
        steps.time(kDeleteStep, [&] { QCoro::waitFor(holder.deletePartSale(first)); });
    };
    bench.measure(bare, page);
    if (!held)
        return 1;
    return bench.report();
}
