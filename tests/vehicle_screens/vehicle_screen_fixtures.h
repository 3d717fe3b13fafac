#pragma once

// The vehicle screen tests' fleet and holder: the answers a fresh vehicle holder's start-up loads
// get, and the list page opened over them.

#include "core/utils/json.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"

#include <QTest>

namespace VehicleFixtures {

// Four vehicles: a car, a bike typed in capitals, an "Electric Scooter" (a car tile), a scooter.
inline Json fleet() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 1, "vehicle_brand": "Honda", "modelname": "City", "number_plate": "KA01AB1234",
         "customer_name": "Asha Rao", "vehicle_type": "Car", "fuel_type": "Petrol",
         "chassisno": "CHS998877", "engineno": "ENG12345"},
        {"id": 2, "vehicle_brand": "Bajaj", "modelname": "Pulsar", "number_plate": "MH12XY9",
         "customer_name": "Bala Iyer", "vehicle_type": "BIKE", "fuel_type": "Petrol",
         "chassisno": "PLS1", "engineno": "PLE1"},
        {"id": 3, "vehicle_brand": "Ather", "modelname": "450X", "number_plate": "DL3C0001",
         "customer_name": "Chitra Nair", "vehicle_type": "Electric Scooter",
         "fuel_type": "Electric", "chassisno": "ATH1", "engineno": "ATE1"},
        {"id": 4, "vehicle_brand": "TVS", "modelname": "Jupiter", "number_plate": "TN09Z1",
         "customer_name": "Dev Menon", "vehicle_type": "scooter", "fuel_type": "Petrol",
         "chassisno": "TVS1", "engineno": "TVE1"}]})");
}

// The holder's start-up loads: the vehicles, the metadata (with `metadataColors` as its paint
// colours) and the four catalogues.
inline void scriptHolder(TestApp &app, const Json &vehicles,
                         const Json &metadataColors = Json::array()) {
    app.signIn();
    FakeRestServer &server = app.server();
    server.onJson("GET", "/vehicles", vehicles);
    server.onJson("GET", "/vehicles/metadata",
                  Json{{"data",
                        {{"fuel_types", Json::parse(R"([{"id": 1, "fuel_type": "Petrol"}])")},
                         {"colors", metadataColors}}}});
    server.onJson("GET", "/vehicles/types/list",
                  Json::parse(R"({"data": [{"id": 1, "vehicle_type": "Car"}]})"));
    server.onJson("GET", "/vehicles/brands/list",
                  Json::parse(R"({"data": [{"id": 1, "vehicle_brand": "Honda"}]})"));
    server.onJson("GET", "/vehicles/models/list", Json{{"data", Json::array()}});
    server.onJson("GET", "/vehicles/colors/list", Json{{"data", Json::array()}});
}

inline int rowCount(TestWindow &screen) {
    return ListRows::count(screen.listView());
}

inline QStringList shownIds(TestWindow &screen) {
    return ListRows::texts(screen.listView(), RecordListModelBase::IdRole);
}

// The list page over the holder's answers, once it shows `rows` rows and the holder's start-up
// loads have all been answered.
inline TestWindow *openList(TestApp &app, const Json &vehicles, int rows) {
    scriptHolder(app, vehicles);
    TestWindow &screen =
        app.show([](QWidget *parent) -> QWidget * { return new VehicleListScreen(parent); });
    if (!TestWait::until([&] {
            return rowCount(screen) == rows && app.server().requests().size() >= 6 &&
                   ListRows::laidOut(screen.window());
        }))
        return nullptr;
    return &screen;
}

inline QString cardSubtitle(TestWindow &screen) {
    return screen.cardSubtitle();
}

} // namespace VehicleFixtures
