// The vehicle-sales benchmark (not a test): the sales list holding 5,000 sales, painted as cards,
// against a bare QListView over a QStringListModel of the same 5,000 bill numbers, in the same
// run, headless. It times the answer read into the holder (against Qt's own JSON reading it on the
// UI thread), the first show, one search keystroke, one holder notification, a scroll to the end
// and one sale deleted, each until the window has painted, and prints every figure with its ratio
// and the resident memory. Each step must stay within 50 ms (the answer read 16 ms) and twice its
// bare figure: it exits with 2 when a median misses.
//
// Usage: bench_sales_list [--sales N] [--runs N]

#include "list_bench_support.h"
#include "providers/sales_provider.h"
#include "screens/sales/vehicle_sales_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

Json sales(int count) {
    static const char *const vehicles[] = {"Tata Nexon XZ+", "Honda Activa 6G", "Maruti Swift VXi",
                                           "Royal Enfield Classic 350", "Hyundai Creta SX"};
    static const char *const buyers[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const double price = 80000 + (i % 97) * 12500.5;
        list.push_back(Json{{"id", i + 1},
                            {"bill_number", "VSL-2026-" + std::to_string(1000 + i)},
                            {"customer_id", std::to_string(i % 400 + 1)},
                            {"customer_name", buyers[i % 4]},
                            {"customer_mobile", "98" + std::to_string(10000000 + i)},
                            {"vehicle_name", vehicles[i % 5]},
                            {"vehicle_type", "SUV"},
                            {"vehicle_reg_no", "MH12AB" + std::to_string(1000 + i)},
                            {"salesperson", "Vikram Patil"},
                            {"sale_date", "2026-11-02"},
                            {"price", price},
                            {"discount", 1000.0},
                            {"down_payment", price / 4},
                            {"free_coupons", 3},
                            {"payment_type", "UPI"},
                            {"status", i % 3 ? "Completed" : "Pending"}});
    }
    return list;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--sales", .held = "vehicle sales", .runs = 5});
    bench.serve(QStringLiteral("/vehicle-sales"), sales(bench.count()));

    SalesProvider &holder = bench.root().read<SalesProvider>();
    QCoro::waitFor(holder.fetchVehicleSales());
    if (!bench.holdsAll(holder.vehicleSales().size()))
        return 1;
    QStringList names;
    for (const VehicleSaleModel &sale : holder.vehicleSales())
        names << sale.billNumber;

    return bench.measureList({
        .key = QStringLiteral("k"),
        .answerRow = [](const QJsonObject &sale) { return sale["bill_number"].toString(); },
        .rows = names,
        // Each run starts from the whole list (the run before deleted one).
        .read =
            [&] {
                QCoro::waitFor(holder.fetchVehicleSales());
                return holder.vehicleSales().size();
            },
        .page = listPage<VehicleSalesListScreen>(bench.root()),
        // The page's own first load has come back (the same sales) before the steps below.
        .loaded = [&] { QCoro::waitFor(holder.fetchVehicleSales()); },
        .notify = [&] { holder.notifyListeners(); },
        // Until the server confirmed it and the list painted without it.
        .remove =
            [&] {
                return [&holder, first = holder.vehicleSales().constFirst().id] {
                    QCoro::waitFor(holder.deleteVehicleSale(first));
                };
            },
    });
}
