// The vehicle list benchmark (not a test): the vehicle list ("/vehicle-list") with 5,000 vehicles
// held against a bare QListView over a QStringListModel of the same 5,000 titles, in the same run,
// headless. It times the UI thread from each step to the window painted: the answer read into the
// holder (against Qt's own JSON reading it on the UI thread), opening the list, one search
// keystroke, one holder notification that leaves the list as it is, and one vehicle deleted. Each
// must stay within 50 ms (the answer read 16 ms) and twice its bare figure; it prints the
// medians, their spread, the ratios and the resident memory, and exits with 2 when a median
// misses.
//
// Usage: bench_vehicle_list [--vehicles N] [--runs N]

#include "bench_records.h"
#include "list_bench_support.h"
#include "providers/vehicle_provider.h"
#include "screens/vehicles/vehicle_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--vehicles", .held = "vehicles", .runs = 7, .budgetMs = 50});
    bench.serve(QStringLiteral("/vehicles"), BenchRecords::vehicles(bench.count()));
    VehicleProvider &held = bench.root().read<VehicleProvider>();
    // Waits for the loads the holder or the page started on their own.
    const auto settleLoads = [&] { settleWhile([&] { return held.isLoading(); }); };

    // The holder starts its own load when made; the last one wins.
    QCoro::waitFor(held.fetchVehicles());
    settleLoads();
    if (!bench.holdsAll(held.vehicles().size()))
        return 1;
    QStringList titles;
    for (const VehicleModel &vehicle : held.vehicles())
        titles << vehicle.brand + QLatin1Char(' ') + vehicle.model;

    return bench.measureList({
        .show = QStringLiteral("opening the list"),
        .key = QStringLiteral("y"),
        .scroll = false,
        .answerRow =
            [](const QJsonObject &vehicle) {
                return vehicle["vehicle_brand"].toString() + QLatin1Char(' ') +
                       vehicle["modelname"].toString();
            },
        .rows = titles,
        // Each run starts from the whole list (the run before deleted one).
        .before = settleLoads,
        .read =
            [&] {
                QCoro::waitFor(held.fetchVehicles());
                return held.vehicles().size();
            },
        .page = listPage<VehicleListScreen>(bench.root()),
        .notify = [&] { held.notifyListeners(); },
        // Until the server confirmed it and the list painted without it; a load the page started
        // has come back before.
        .remove =
            [&] {
                settleLoads();
                return [&held, first = held.vehicles().constFirst().id] {
                    QCoro::waitFor(held.deleteVehicle(first));
                };
            },
    });
}
