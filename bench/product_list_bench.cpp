// The product list benchmark (not a test): the product list ("/product-list") with 5,000 products
// held against a bare QListView over a QStringListModel of the same 5,000 names, in the same run,
// headless. It times the UI thread from each step to the window painted: the first show, one
// search keystroke, one holder notification that leaves the list as it is, and the scroll to the
// end. Each must stay within 50 ms and twice its bare figure; it prints the medians, their
// spread, the ratios and the resident memory, and exits with 2 when a median misses.
//
// Usage: bench_product_list [--products N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/product_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--products", .held = "products", .runs = 5, .budgetMs = 50});
    bench.serve(QStringLiteral("/inventory/products"), BenchRecords::products(bench.count()));
    InventoryProvider &held = bench.root().read<InventoryProvider>();
    QCoro::waitFor(held.fetchProducts());
    if (!bench.holdsAll(held.products().size()))
        return 1;
    QStringList names;
    for (const ProductModel &product : held.products())
        names << product.name;

    return bench.measureList({
        .key = QStringLiteral("k"),
        .rows = names,
        .page = listPage<ProductListScreen>(bench.root()),
        // The page's own first load has come back (the same products) before the steps below.
        .loaded = [&] { settleWhile([&] { return held.isLoadingProducts(); }); },
        .notify = [&] { held.notifyListeners(); },
    });
}
