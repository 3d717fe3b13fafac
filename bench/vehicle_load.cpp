// The UI-thread work of reading a 5,000-vehicle answer into the vehicle holder, as it arrives:
// 100 pages of 50, each decoded, its items read into vehicle records and the list state replaced
// at the end. Beside it, in the same run, a bare Qt baseline: QJsonDocument decoding the same
// pages and reading the same values into plain text fields. Prints the median of each and the
// ratio.
#include "models/vehicle_model.h"
#include "record_load.h"

#include <QCoreApplication>

using namespace RecordLoad;

namespace {

constexpr int kVehicles = 5000;

// A vehicle in the shape and size the development backend sends.
Json vehicle(int i) {
    const std::string n = std::to_string(i + 1);
    return Json{{"id", i + 1},
                {"customer_id", std::to_string(1 + i % 300)},
                {"customer_name", "Customer " + n},
                {"vehicle_type", i % 3 ? "Car" : "Bike"},
                {"vehicle_brand", "Maruti Suzuki"},
                {"modelname", "Swift"},
                {"number_plate", "MH12AB" + n},
                {"chassisno", "MA3CH" + n},
                {"engineno", "EN" + n},
                {"fuel_type", "Petrol"},
                {"color", "Pearl White"},
                {"modelyear", "2019"},
                {"odometerreading", "48,210 km"},
                {"price", 550000.0},
                {"branch_id", 1},
                {"branch_name", "Pune Main"},
                {"last_service_date", "2024-05-15"},
                {"description", Json::array({"Dent on door", "New tyres"})}};
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const std::vector<QByteArray> answers = pages(kVehicles, std::string(), vehicle);
    return compare(
        "vehicles", [&] { return readIntoHolder<VehicleModel>(answers, std::string()); },
        [&] { return readBare(answers, std::string()); });
}
