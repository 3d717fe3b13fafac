// The UI-thread work of reading a 5,000-vehicle answer into the vehicle holder, as it arrives:
// 100 pages of 50, each decoded, its items read into vehicle records and the list state replaced
// at the end. Beside it, in the same run, a bare Qt baseline: QJsonDocument decoding the same
// pages and reading the same keys into plain text fields. Prints the median of each and the ratio.
#include "core/utils/json_reader.h"
#include "models/vehicle_model.h"
#include "providers/list_state.h"
#include "services/api/rest_collection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kVehicles = 5000;
constexpr int kPerPage = 50;
constexpr int kRuns = 7;

// One page of the server's answer, in the shapes and sizes the development backend sends.
QByteArray page(int number) {
    Json items = Json::array();
    for (int i = (number - 1) * kPerPage; i < number * kPerPage; ++i) {
        const std::string n = std::to_string(i + 1);
        items.push_back(Json{{"id", i + 1},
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
                             {"description", Json::array({"Dent on door", "New tyres"})}});
    }
    const int last = kVehicles / kPerPage;
    Json answer = Json{{"status", true},
                       {"data", {{"current_page", number}, {"last_page", last}, {"data", items}}}};
    return QByteArray::fromStdString(answer.dump());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Plain {
    QString id, customerName, vehicleType, brand, model, plate, chassis, engine, fuel, color, year,
        odometer, price, branch, branchName, lastService, description;
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    std::vector<QByteArray> pages;
    for (int number = 1; number <= kVehicles / kPerPage; ++number)
        pages.push_back(page(number));

    std::vector<double> holderMs, bareMs;
    qsizetype held = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        ListState<VehicleModel> state;
        const auto load = state.beginLoad();
        QList<VehicleModel> read;
        for (const QByteArray &bytes : pages) {
            // As the REST client decodes an answer: text first, then JSON.
            const Json answer =
                Json::parse(JsonReader::toUtf8(QString::fromUtf8(bytes)), nullptr, false);
            for (const Json &item : RestCollection::itemsOf(answer))
                read.append(VehicleModel::fromJson(item));
            if (read.size() == kPerPage)
                state.showPartial(load, read);
        }
        state.finishLoad(load, read);
        holderMs.push_back(timer.nsecsElapsed() / 1e6);
        held = state.records.size();

        timer.restart();
        QList<Plain> plain;
        for (const QByteArray &bytes : pages) {
            const QJsonArray items = QJsonDocument::fromJson(bytes)
                                         .object()
                                         .value("data")
                                         .toObject()
                                         .value("data")
                                         .toArray();
            for (const QJsonValue &value : items) {
                const QJsonObject o = value.toObject();
                plain.append(
                    {o.value("id").toVariant().toString(), o.value("customer_name").toString(),
                     o.value("vehicle_type").toString(), o.value("vehicle_brand").toString(),
                     o.value("modelname").toString(), o.value("number_plate").toString(),
                     o.value("chassisno").toString(), o.value("engineno").toString(),
                     o.value("fuel_type").toString(), o.value("color").toString(),
                     o.value("modelyear").toString(), o.value("odometerreading").toString(),
                     o.value("price").toVariant().toString(),
                     o.value("branch_id").toVariant().toString(), o.value("branch_name").toString(),
                     o.value("last_service_date").toString(),
                     o.value("description").toVariant().toStringList().join(", ")});
            }
        }
        bareMs.push_back(timer.nsecsElapsed() / 1e6);
        if (plain.size() != held)
            return 1;
    }
    const double holder = median(holderMs);
    const double bare = median(bareMs);
    std::printf("Reading %lld vehicles (%d pages of %d) into the holder: %.1f ms (median of %d)\n",
                static_cast<long long>(held), kVehicles / kPerPage, kPerPage, holder, kRuns);
    std::printf("Bare Qt (QJsonDocument, same keys as text):     %.1f ms\n", bare);
    std::printf("Ratio: %.2f\n", holder / bare);
    return 0;
}
