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

#include "list_bench_support.h"
#include "providers/vehicle_provider.h"
#include "screens/vehicles/vehicle_list_screen.h"

#include <QCoroTask>

using namespace ListBench;

namespace {

// The vehicles in the shapes and sizes the development backend sends.
Json vehicles(int count) {
    static const char *const brands[] = {"Maruti Suzuki", "Hyundai", "Honda", "Tata", "Bajaj"};
    static const char *const models[] = {"Swift", "Creta", "Activa", "Nexon", "Pulsar"};
    static const char *const fuels[] = {"Petrol", "Diesel", "CNG", "Electric"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json{{"id", i + 1},
                             {"customer_id", std::to_string(1 + i % 300)},
                             {"customer_name", "Customer " + std::to_string(1 + i % 300)},
                             {"vehicle_type", i % 3 ? "Car" : "Bike"},
                             {"vehicle_brand", brands[i % 5]},
                             {"modelname", models[i % 5]},
                             {"number_plate", "MH12AB" + n},
                             {"chassisno", "MA3CH" + n},
                             {"engineno", "EN" + n},
                             {"fuel_type", fuels[i % 4]},
                             {"color", "Pearl White"},
                             {"modelyear", "2019"},
                             {"odometerreading", "48,210 km"},
                             {"price", 550000.0},
                             {"branch_id", 1},
                             {"branch_name", "Pune Main"},
                             {"last_service_date", "2024-05-15"},
                             {"description", Json::array({"Dent on door", "New tyres"})}});
    }
    return items;
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--vehicles", .held = "vehicles", .runs = 7, .budgetMs = 50});
    bench.serve(QStringLiteral("/vehicles"), vehicles(bench.count()));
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
