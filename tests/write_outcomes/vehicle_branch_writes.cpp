// The writes of vehicles, their catalogue (types, brands, models, colours, fuel types) and
// branches, each driven through its holder as its form drives it.

#include "providers/branch_provider.h"
#include "providers/vehicle_provider.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "write_outcomes/write_table.h"

#include <functional>

namespace {

using namespace WriteTable;

// The vehicle holder loads its list, metadata and catalogues together when made: every load
// ended.
bool vehicleLoadsEnded(VehicleProvider &holder) {
    // One store still loading is enough to make this false. Waiting for the list alone could let a
    // write start while a catalogue load was under way, and that load's answer could then arrive
    // in the middle of the attempt.
    return !holder.vehicleStore().loadRunning() && !holder.typeStore().loadRunning() &&
           !holder.brandStore().loadRunning() && !holder.modelStore().loadRunning() &&
           !holder.colorStore().loadRunning();
}

// This is the default load of vehicleWrite, used by the type, brand, model and colour entries. The
// fuel type entry passes a load of its own.
std::function<QCoro::Task<>(VehicleProvider &)> vehicleCatalogueLoad() {
    return [](VehicleProvider &holder) { return holder.fetchMasterData(true); };
}

// The rows before and the stored row come in as JSON text and are parsed here, so that each
// catalogue entry below stays a short list of literals. The load comes last because it is the one
// parameter with a default.
Write vehicleWrite(const char *name, const char *method, const char *path, const char *listPath,
                   const char *before, const char *stored, bool update,
                   std::function<QCoro::Task<WriteOutcome>(VehicleProvider &)> write,
                   std::function<QCoro::Task<>(VehicleProvider &)> load = vehicleCatalogueLoad()) {
    // A QString copy is made because the lambda below keeps the path for as long as the Write
    // lives, and because it is compared with each catalogue path there.
    const QString listed = QString::fromLatin1(listPath);
    auto start = held<VehicleProvider>(std::move(load), std::move(write), &vehicleLoadsEnded);
    // The four catalogues load together, all or none: the others are there, empty.
    auto withCatalogues = [start, listed](TestApp &app) {
        // The entry's own list is skipped so that its rows are not overwritten with an empty
        // answer. For a vehicle type, brands, models and colours are answered empty; for a fuel
        // type, listed under /vehicles/metadata, none of the four matches and all are answered
        // empty.
        for (const char *catalogue : {"/vehicles/types/list", "/vehicles/brands/list",
                                      "/vehicles/models/list", "/vehicles/colors/list"})
            if (listed != QLatin1String(catalogue))
                app.server().onJson("GET", QString::fromLatin1(catalogue), listOf(Json::array()));
        // This comes after the answers are set, since the holder begins loading as soon as it is
        // made.
        return start(app);
    };
    // No listing function is given, which suits paths that answer with plain rows. An entry with
    // another shape sets its listed member afterwards, as the fuel type does.
    return Write{name,   method,        QString::fromLatin1(path),
                 listed, json(before),  json(stored),
                 update, withCatalogues};
}

// The body the vehicle form sends for a Hyundai i20 of customer 2 at branch 1, and the vehicle
// it shows.
Json vehicleBody(const char *plate) {
    // The form sends ids for type, brand, customer, branch and fuel, but text for the model and a
    // list for the colour. Fuel 2 is Diesel in the fuel type rows further down, which agrees with
    // shownVehicle. The key spellings are those of the request and differ from the listed ones.
    Json body = json(R"j({"vehical_id": 1, "vehicabrand": 1, "modelname": "i20",
                          "customer": 2, "branch": 1, "chasicno": "MALBB51BLDM123456",
                          "engineno": "G4LA1234567", "fueltype": 2, "modelyear": "2021",
                          "odometerreading": 1200, "color": ["Fiery Red"], "price": 0.0,
                          "dom": ""})j");
    body["number_plate"] = plate;
    return body;
}

// The id and the plate are the two things that vary. The other values repeat those in
// listedVehicle, so that the vehicle shown by the form and the one read back from the server
// describe the same car; change them in both places.
VehicleModel shownVehicle(const char *id, const char *plate) {
    VehicleModel vehicle;
    vehicle.id = QString::fromLatin1(id);
    vehicle.customerId = QStringLiteral("2");
    vehicle.customerName = QStringLiteral("Priya Nair");
    vehicle.vehicleType = QStringLiteral("Car");
    vehicle.brand = QStringLiteral("Hyundai");
    vehicle.model = QStringLiteral("i20");
    vehicle.numberPlate = QString::fromLatin1(plate);
    vehicle.chassisNo = QStringLiteral("MALBB51BLDM123456");
    vehicle.engineNo = QStringLiteral("G4LA1234567");
    vehicle.fuelType = QStringLiteral("Diesel");
    vehicle.color = QStringLiteral("Fiery Red");
    vehicle.modelYear = QStringLiteral("2021");
    vehicle.branchId = QStringLiteral("1");
    vehicle.odometerReading = 1200;
    return vehicle;
}

// A vehicle as the server lists it.
Json listedVehicle(int id, const char *plate) {
    Json vehicle = json(R"j({"customer_id": "2", "customer_name": "Priya Nair",
                             "vehicle_type": "Car", "vehicle_brand": "Hyundai",
                             "modelname": "i20", "chassisno": "MALBB51BLDM123456",
                             "engineno": "G4LA1234567", "fuel_type": "Diesel",
                             "color": "Fiery Red", "modelyear": "2021", "branch_id": "1",
                             "branch_name": "Pune Main", "odometerreading": 1200})j");
    // Ids are text in this list, so 14 becomes "14". The people and branch records use numbers
    // instead.
    vehicle["id"] = std::to_string(id);
    vehicle["number_plate"] = plate;
    return vehicle;
}

QList<Write> vehicleAndBranchWrites() {
    QList<Write> all;
    // One vehicle with id 1 is the starting list for both vehicle writes: the add stores id 14
    // beside it, and the update gives this row another plate.
    const Json vehicles = Json::array({listedVehicle(1, "MH12AB1234")});
    // This load takes an argument, so it is wrapped in a lambda to fit the shape held expects, a
    // function of the holder alone.
    const auto vehicleList = [](VehicleProvider &holder) { return holder.fetchVehicles(true); };
    all.append(Write{"vehicle", "POST", "/vehicles", "/vehicles", vehicles,
                     listedVehicle(14, "MH12CD5678"), false,
                     held<VehicleProvider>(
                         vehicleList,
                         [](VehicleProvider &holder) {
                             // The same plate appears in the body, in the vehicle shown and in the
                             // stored record above. If one of them differed, the attempt would be
                             // describing two different vehicles.
                             return holder.addVehicle(vehicleBody("MH12CD5678"), {},
                                                      shownVehicle("", "MH12CD5678"));
                         },
                         &vehicleLoadsEnded)});
    all.append(Write{"vehicle", "PUT", "/vehicles/1", "/vehicles", vehicles,
                     listedVehicle(1, "MH12AB9999"), true,
                     held<VehicleProvider>(
                         vehicleList,
                         [](VehicleProvider &holder) {
                             // The id is given twice, as the argument that names the record and
                             // inside the vehicle shown, and both must be the "1" of the listed
                             // row and of the path.
                             return holder.updateVehicle(QStringLiteral("1"),
                                                         vehicleBody("MH12AB9999"), {},
                                                         shownVehicle("1", "MH12AB9999"));
                         },
                         &vehicleLoadsEnded)});

    // Catalogue writes go to the bare path while their rows are read from the same path with
    // "/list" added. That second path is also the one vehicleWrite compares when it leaves out the
    // entry's own catalogue.
    all.append(vehicleWrite(
        "vehicle type", "POST", "/vehicles/types", "/vehicles/types/list",
        R"j([{"id": "1", "vehicle_type": "Car"}])j", R"j({"id": "3", "vehicle_type": "Tractor"})j",
        false, [](VehicleProvider &holder) { return holder.addType(QStringLiteral("Tractor")); }));
    // The stored row keeps id "1", so Car becomes Cars in place and the list stays one row long.
    all.append(
        vehicleWrite("vehicle type", "PUT", "/vehicles/types/1", "/vehicles/types/list",
                     R"j([{"id": "1", "vehicle_type": "Car"}])j",
                     R"j({"id": "1", "vehicle_type": "Cars"})j", true, [](VehicleProvider &holder) {
                         return holder.updateType(QStringLiteral("1"), QStringLiteral("Cars"));
                     }));
    // Both brand entries start from this text. A raw pointer is enough, as it refers to a literal
    // and vehicleWrite parses it at once.
    const char *brands =
        R"j([{"id": "1", "vehicle_brand": "Hyundai", "vehicle_type_id": "1",
              "vehicle_type": "Car"}])j";
    all.append(vehicleWrite("vehicle brand", "POST", "/vehicles/brands", "/vehicles/brands/list",
                            brands,
                            R"j({"id": "4", "vehicle_brand": "Tata", "vehicle_type_id": "1",
                                 "vehicle_type": "Car"})j",
                            false, [](VehicleProvider &holder) {
                                // The first argument is the id of the vehicle type the brand
                                // belongs to, matching "vehicle_type_id" in the stored row; the
                                // name follows.
                                return holder.addBrand(QStringLiteral("1"), QStringLiteral("Tata"));
                            }));
    all.append(
        vehicleWrite("vehicle brand", "PUT", "/vehicles/brands/1", "/vehicles/brands/list", brands,
                     R"j({"id": "1", "vehicle_brand": "Hyundai Motor", "vehicle_type_id": "1",
             "vehicle_type": "Car"})j",
                     true, [](VehicleProvider &holder) {
                         return holder.updateBrand(QStringLiteral("1"), QStringLiteral("1"),
                                                   QStringLiteral("Hyundai Motor"));
                     }));
    const char *models =
        R"j([{"id": "1", "brand_id": "1", "brand_name": "Hyundai", "model_name": "i20"}])j";
    all.append(
        vehicleWrite("vehicle model", "POST", "/vehicles/models", "/vehicles/models/list", models,
                     R"j({"id": "6", "brand_id": "1", "brand_name": "Hyundai",
                                 "model_name": "Creta"})j",
                     false, [](VehicleProvider &holder) {
                         // Here the leading id is the brand's, matching "brand_id" in the stored
                         // row. The brand's name is not passed, though the listed row has it.
                         return holder.addModel(QStringLiteral("1"), QStringLiteral("Creta"));
                     }));
    all.append(vehicleWrite("vehicle model", "PUT", "/vehicles/models/1", "/vehicles/models/list",
                            models,
                            R"j({"id": "1", "brand_id": "1", "brand_name": "Hyundai",
                                 "model_name": "i20 N Line"})j",
                            true, [](VehicleProvider &holder) {
                                return holder.updateModel(QStringLiteral("1"), QStringLiteral("1"),
                                                          QStringLiteral("i20 N Line"));
                            }));
    const char *colors = R"j([{"id": "1", "color": "Fiery Red", "color_code": "#B22222"}])j";
    all.append(vehicleWrite("vehicle colour", "POST", "/vehicles/colors", "/vehicles/colors/list",
                            colors, R"j({"id": "5", "color": "Lime", "color_code": "#32CD32"})j",
                            false, [](VehicleProvider &holder) {
                                // The code is passed without the leading hash that the stored row
                                // has, while the update below passes it with one. The two entries
                                // thus cover both spellings, so keep them different.
                                return holder.addColor(QStringLiteral("Lime"),
                                                       QStringLiteral("32CD32"));
                            }));
    // The name stays the same and the code goes from #B22222 to #C0392B, which makes the code the
    // one visible sign of this update.
    all.append(
        vehicleWrite("vehicle colour", "PUT", "/vehicles/colors/1", "/vehicles/colors/list", colors,
                     R"j({"id": "1", "color": "Fiery Red", "color_code": "#C0392B"})j", true,
                     [](VehicleProvider &holder) {
                         return holder.updateColor(QStringLiteral("1"), QStringLiteral("Fiery Red"),
                                                   QStringLiteral("#C0392B"));
                     }));
    // Fuel types are listed only in the vehicles' metadata; they have no update.
    Write fuelType = vehicleWrite(
        "fuel type", "POST", "/vehicles/fuel-types", "/vehicles/metadata",
        R"j([{"id": "1", "fuel_type": "Petrol"}, {"id": "2", "fuel_type": "Diesel"}])j",
        R"j({"id": "6", "fuel_type": "LPG"})j", false,
        [](VehicleProvider &holder) { return holder.addFuelType(QStringLiteral("LPG")); },
        [](VehicleProvider &holder) { return holder.fetchMetadata(); });
    // The metadata answer is a bundle, so the fuel rows are put under "fuel_types" beside the
    // other catalogues. With LPG stored, that key holds three rows: Petrol, Diesel and LPG. This
    // must be set before the entry is appended, because the append copies it.
    fuelType.listed = [](const Json &fuels) {
        Json bundle = json(R"j({"vehicle_types": [{"id": "1", "vehicle_type": "Car"}],
                                "vehicle_brands": [], "vehicle_models": [], "colors": [],
                                "customers": [], "branches": []})j");
        bundle["fuel_types"] = fuels;
        return listOf(bundle);
    };
    all.append(fuelType);

    const Json branches = json(R"j([{"id": 1, "branch_name": "Pune Main",
                                     "contact_number": "9822000001",
                                     "branch_email": "pune@kestrove.in"}])j");
    const auto branchList = [](BranchProvider &holder) { return holder.fetchBranches(); };
    // Branches have a single store to wait for, so this is the short counterpart of
    // vehicleLoadsEnded. It is shared by the add and the update.
    const auto branchLoadEnded = [](BranchProvider &holder) {
        return !holder.branchStore().loadRunning();
    };
    all.append(
        Write{"branch", "POST", "/branch", "/branch/list", branches,
              json(R"j({"id": 2, "branch_name": "Nashik Road", "contact_number": "9822000002",
                  "branch_email": "nashik@kestrove.in", "branch_address": "Datta Mandir Chowk",
                  "country_id": 101, "state_id": 22, "city_id": 2765, "branch_status": 1,
                  "branch_code": "BR-002", "total_staff": 0, "total_vehicles": 0})j"),
              false,
              held<BranchProvider>(
                  branchList,
                  [](BranchProvider &holder) {
                      // The branch shown before the answer has an id of its own making, which is
                      // not the 2 the server stores. The three closing numbers are the country,
                      // state and city, in the same order as in the body.
                      BranchModel shown(QStringLiteral("BR-1700000000001"),
                                        QStringLiteral("Nashik Road"), QStringLiteral("9822000002"),
                                        QStringLiteral("nashik@kestrove.in"),
                                        QStringLiteral("Datta Mandir Chowk"), 101, 22, 2765);
                      // The body repeats the shown branch's name, number, email, address and
                      // place, but not its id. Both must change together with the stored record
                      // above.
                      return holder.addBranch(shown, json(R"j({"branch_name": "Nashik Road",
                                     "contact_number": "9822000002",
                                     "branch_email": "nashik@kestrove.in",
                                     "branch_address": "Datta Mandir Chowk",
                                     "country_id": 101, "state_id": 22, "city_id": 2765})j"));
                  },
                  branchLoadEnded)});
    all.append(Write{"branch", "PUT", "/branch/1", "/branch/list", branches,
                     json(R"j({"id": 1, "branch_name": "Pune Camp", "contact_number": "9822000001",
                  "branch_email": "pune@kestrove.in"})j"),
                     true,
                     held<BranchProvider>(
                         branchList,
                         [](BranchProvider &holder) {
                             // The branch is read from the holder when the write runs, not when
                             // the table is built, so the list must have loaded first. On an empty
                             // list, value(0) would give a default-made branch rather than fail.
                             const BranchModel before = holder.branches().value(0);
                             // The address comes before the name in this call. Passing the old
                             // address, number and email back leaves the name as the one changed
                             // field.
                             const BranchModel changed =
                                 before.copyWith(before.address, QStringLiteral("Pune Camp"),
                                                 before.contactNumber, before.email);
                             return holder.updateBranch(QStringLiteral("1"), changed,
                                                        json(R"j({"branch_name": "Pune Camp",
                                                    "contact_number": "9822000001",
                                                    "branch_email": "pune@kestrove.in"})j"));
                         },
                         branchLoadEnded)});
    return all;
}

// The function's address is handed over rather than a finished list, and the group's name goes
// with it. A write added to the function above needs no further registration.
const int vehicleBranchContributed = contribute("vehicles and branches", &vehicleAndBranchWrites);

} // namespace
