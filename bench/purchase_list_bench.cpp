// The purchase list benchmark (not a test): the purchase orders list holding 5,000 purchases of
// two lines each, painted as rows with their menu button, against a bare QListView over a
// QStringListModel of the same 5,000 purchase numbers, in the same run, headless. The list has
// no search: it times the first show, one holder notification and a scroll to the end, each until
// the window has painted, and prints every figure with its ratio and the resident memory. Each
// step must stay within 50 ms and twice its bare figure: it exits with 2 when a median misses.
//
// Usage: bench_purchase_list [--purchases N] [--runs N]

#include "list_bench_support.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/purchase_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

// `prefix` then `number`, appended: GCC 12 warns falsely (-Wrestrict) on the inlined
// `"P" + std::to_string(n)` in optimised builds.
std::string numbered(const char *prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

Json purchaseBenchRecords(int count) {
    static const char *const suppliers[] = {"Malabar Auto Spares", "Deccan Lubricants",
                                            "Karnataka Battery House", "Sai Tyres & Wheels"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(
            Json{{"id", i + 1},
                 {"purchase_no", numbered("P", 31000000 + i)},
                 {"supplier_id", i % 4 + 1},
                 {"supplier_name", suppliers[i % 4]},
                 {"date", "2026-11-02"},
                 {"mobile", numbered("98", 10000000 + i)},
                 {"total_amount", 1200.5 + i},
                 {"paid_amount", i % 3 ? 0 : 600},
                 {"payment_status", i % 3},
                 {"items",
                  Json::array(
                      {Json{{"product_id", 1}, {"name", "Oil Filter"}, {"qty", 4}, {"price", 180}},
                       Json{{"product_id", 3},
                            {"name", "Engine Oil 5W-30"},
                            {"qty", 1},
                            {"price", 520.5 + i}}})}});
    }
    return list;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--purchases", .held = "purchases", .runs = 5});
    bench.serve(QStringLiteral("/inventory/purchases"), purchaseBenchRecords(bench.count()));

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
