// The supplier list benchmark (not a test): the supplier list ("/supplier-list") with 5,000
// suppliers held against a bare QListView over a QStringListModel of the same 5,000 company names,
// in the same run, headless. It times the UI thread from each step to the window painted: the
// first show, one search keystroke, one holder notification that leaves the list as it is, and the
// scroll to the end. Each must stay within 50 ms and twice its bare figure; it prints the medians,
// their spread, the ratios and the resident memory, and exits with 2 when a median misses.
//
// Usage: bench_supplier_list [--suppliers N] [--runs N]

#include "list_bench_support.h"
#include "providers/inventory_provider.h"
#include "screens/inventory/supplier_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

// The suppliers in the shapes and sizes the development backend sends.
Json benchSuppliers(int count) {
    static const char *const cities[] = {"Kochi", "Pune", "Bengaluru", "Mumbai", "Chennai"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json{{"id", i + 1},
                             {"company_name", "Auto Spares " + n},
                             {"firstname", "Manoj"},
                             {"lastname", "Pillai " + n},
                             {"email", "sales" + n + "@spares.test"},
                             {"mobile_no", "98" + std::to_string(10000000 + i)},
                             {"address", n + " Banerji Road"},
                             {"country_name", "India"},
                             {"city_name", cities[i % 5]},
                             {"products_supplied", "Filters, brake parts"}});
    }
    return items;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--suppliers", .held = "suppliers", .runs = 5, .budgetMs = 50});
    bench.serve(QStringLiteral("/inventory/suppliers"), benchSuppliers(bench.count()));
    InventoryProvider &held = bench.root().read<InventoryProvider>();
    QCoro::waitFor(held.fetchSuppliers());
    if (!bench.holdsAll(held.suppliers().size()))
        return 1;
    QStringList names;
    for (const SupplierModel &supplier : held.suppliers())
        names << supplier.companyName;

    return bench.measureList({
        .key = QStringLiteral("k"),
        .rows = names,
        .page = listPage<SupplierListScreen>(bench.root()),
        // The page's own first load has come back (the same suppliers) before the steps below.
        .loaded = [&] { settleWhile([&] { return held.isLoadingSuppliers(); }); },
        .notify = [&] { held.notifyListeners(); },
    });
}
