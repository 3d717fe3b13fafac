// The stock list benchmark (not a test): the stock levels ("/stock-list") holding 5,000 stock rows
// in their table against a bare QTableView over a QStandardItemModel of the same 5,000 rows and 6
// columns, in the same run, headless. The page has no search: it times the answer read into the
// holder (against Qt's own JSON reading it on the UI thread), the first show, one holder
// notification and a scroll to the end, each until the window has painted, and prints every
// figure with its ratio and the resident memory. Each step must stay within 50 ms (the answer
// read 16 ms) and twice its bare figure: it exits with 2 when a median misses.
//
// Usage: bench_stock_list [--stock N] [--runs N]

#include "list_bench_support.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/stock_list_screen.h"
#include "screens/inventory/stock_table.h"

#include <QCoroTask>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

// The stock rows in the shapes and sizes the development backend sends.
Json stockBenchRows(int count) {
    static const char *const suppliers[] = {"Malabar Auto Spares", "Deccan Lubricants",
                                            "Karnataka Battery House", "Sai Tyres & Wheels"};
    static const char *const products[] = {"Oil Filter", "Engine Oil 5W-30", "Battery 35Ah",
                                           "Brake Pad Set", "Coolant"};
    static const char *const units[] = {"Pcs", "Litre", "Set", "Kg"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        list.push_back(Json{{"stock_id", i + 1},
                            {"product_id", 7000 + i},
                            {"product_no", "PR-" + n},
                            {"product_name", std::string(products[i % 5]) + " " + n},
                            {"product_type", "Spare"},
                            {"supplier_name", suppliers[i % 4]},
                            {"current_stock", i % 40},
                            {"used_quantity", i % 7},
                            {"unit", units[i % 4]},
                            {"price", 180.5 + i % 50}});
    }
    return list;
}

// The same cells as the page's table, in a plain item model.
QAbstractItemModel *stockBenchCells(const QList<StockItemModel> &rows, QObject *parent) {
    auto *model = new QStandardItemModel(int(rows.size()), 6, parent);
    for (int row = 0; row < rows.size(); ++row) {
        const StockItemModel &r = rows.at(row);
        const QStringList cells{
            r.productNo,   r.supplierName.isEmpty() ? QStringLiteral("Unknown") : r.supplierName,
            r.productName, QString::number(r.currentStock),
            r.unit,        QString()};
        for (int column = 0; column < 6; ++column)
            model->setItem(row, column, new QStandardItem(cells.at(column)));
    }
    return model;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--stock", .held = "stock rows", .runs = 7});
    bench.serve(QStringLiteral("/inventory/stock"), stockBenchRows(bench.count()));

    InventoryProvider &holder = bench.root().read<InventoryProvider>();
    QCoro::waitFor(holder.fetchStockList());
    if (!bench.holdsAll(holder.stockList().size()))
        return 1;
    const QList<StockItemModel> rows = holder.stockList();
    const auto settleStock = [&] {
        settleWhile([&] { return holder.isLoadingStock() || holder.isLoadingProducts(); });
    };

    return bench.measureList({
        .answerRow = [](const QJsonObject &row) { return row["product_no"].toString(); },
        .tableRowHeight = StockTable::rowHeight,
        .tableModel = [&](QObject *p) { return stockBenchCells(rows, p); },
        .before = settleStock,
        .read =
            [&] {
                QCoro::waitFor(holder.fetchStockList());
                return holder.stockList().size();
            },
        .page = listPage<StockListScreen>(bench.root()),
        // The page loads the stock and the products after its first frame; that answer is not a
        // redraw, so it is waited for outside the timed steps.
        .loaded = settleStock,
        .notify = [&] { holder.notifyListeners(); },
    });
}
