// The vehicle-sales benchmark (not a test): the sales list holding 5,000 sales, painted as cards,
// against a bare QListView over a QStringListModel of the same 5,000 bill numbers, in the same
// run, headless. It times the answer read into the holder (against Qt's own JSON reading it on the
// UI thread), the first show, one search keystroke, one holder notification, a scroll to the end
// and one sale deleted, each until the window has painted, and prints every figure with its ratio
// and the resident memory. Each step must stay within 50 ms (the answer read 16 ms) and twice its
// bare figure: it exits with 2 when a median misses.
//
// Usage: bench_sales_list [--sales N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/sales_provider.h"
#include "screens/sales/vehicle_sales_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

int main(int argc, char *argv[]) {
    Bench bench(argc, argv, {.countOption = "--sales", .held = "vehicle sales", .runs = 5});
    bench.serve(QStringLiteral("/vehicle-sales"), BenchRecords::vehicleSales(bench.count()));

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
