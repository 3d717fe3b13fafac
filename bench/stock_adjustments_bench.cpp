// The stock adjustments benchmark (not a test): the stock adjustments list ("/manage-stock")
// holding 5,000 entries, painted as cards, against a bare QListView over a QStringListModel of the
// same 5,000 product names, in the same run, headless. The entries are this run's own (the holder
// keeps them; nothing is read from the server), and the page has no search: it times the first
// show, one holder notification, a scroll to the end and one entry deleted, each until the window
// has painted, and prints every figure with its ratio and the resident memory. Each step must
// stay within 50 ms and twice its bare figure: it exits with 2 when a median misses.
//
// Usage: bench_stock_adjustments [--adjustments N] [--runs N]

#include "list_bench_support.h"
#include "models/stock_adjustment_model.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/manage_stock_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

// One entry as the stock entry form books it, each under a reference of its own.
StockAdjustmentModel adjustmentBenchEntry(int number) {
    static const char *const products[] = {"Oil Filter", "Engine Oil 5W-30", "Battery 35Ah",
                                           "Brake Pad Set", "Coolant"};
    StockAdjustmentModel entry;
    entry.reference = QStringLiteral("ADJ-%1").arg(100000 + number);
    entry.productId = QString::number(7000 + number);
    entry.productName =
        QString::fromLatin1(products[number % 5]) + QLatin1Char(' ') + QString::number(number);
    entry.quantity = 1 + number % 12;
    entry.date = QStringLiteral("2026-12-%1").arg(10 + number % 18);
    return entry;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--adjustments", .held = "stock adjustments", .runs = 7});
    // The page's own opening load is the products; they play no part in the cards.
    bench.serve(QStringLiteral("/inventory/products"), Json::array());

    InventoryProvider &holder = bench.root().read<InventoryProvider>();
    // Booked oldest first: the holder keeps the newest first.
    for (int number = 0; number < bench.count(); ++number)
        holder.addStockAdjustment(adjustmentBenchEntry(number));
    if (!bench.holdsAll(holder.stockAdjustments().size()))
        return 1;
    QStringList names;
    for (const StockAdjustmentModel &entry : holder.stockAdjustments())
        names << entry.productName;

    bool held = true;
    std::optional<StockAdjustmentModel> deleted;
    const int status = bench.measureList({
        .rows = names,
        // Each run starts from the whole list (the run before deleted one).
        .before =
            [&] {
                if (deleted)
                    holder.addStockAdjustment(*std::exchange(deleted, std::nullopt));
                held = held && bench.holdsAll(holder.stockAdjustments().size());
            },
        .page = listPage<ManageStockScreen>(bench.root()),
        .loaded = [&] { settleWhile([&] { return holder.isLoadingProducts(); }); },
        .notify = [&] { holder.notifyListeners(); },
        .remove =
            [&] {
                deleted = holder.stockAdjustments().constFirst();
                return [&holder, reference = deleted->reference] {
                    holder.removeStockAdjustment(reference);
                };
            },
    });
    return held ? status : 1;
}
