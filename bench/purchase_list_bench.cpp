// The purchase list benchmark (not a test): the purchase orders list holding 5,000 purchases of
// two lines each, painted as rows with their menu button, against a bare QListView over a
// QStringListModel of the same 5,000 purchase numbers, in the same run, headless. The list has
// no search: it times the first show, one holder notification and a scroll to the end, each until
// the window has painted, and prints every figure with its ratio and the resident memory. Each
// step must stay within 50 ms and twice its bare figure: it exits with 2 when a median misses.
//
// Usage: bench_purchase_list [--purchases N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/purchase_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--purchases", .held = "purchases", .runs = 5});
    bench.serve(QStringLiteral("/inventory/purchases"), BenchRecords::purchases(bench.count()));

    InventoryProvider &holder = bench.root().read<InventoryProvider>();
    QCoro::waitFor(holder.fetchPurchases());
    if (!bench.holdsAll(holder.purchases().size()))
        return 1;
    QStringList numbers;
    for (const PurchaseModel &purchase : holder.purchases())
        numbers << purchase.purchaseNo;

    return bench.measureList({
        .rows = numbers,
        .page = listPage<PurchaseListScreen>(bench.root()),
        // The page's own first load has come back (the same purchases) before the steps below.
        .loaded = [&] { QCoro::waitFor(holder.fetchPurchases()); },
        .notify = [&] { holder.notifyListeners(); },
    });
}
