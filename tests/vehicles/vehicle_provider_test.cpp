// The vehicle holder: its start-up loads, replacement rules, names matched to ids, and the outcome
// and list state of every write on success, refusal and failure, roll-back position included.

#include "core/utils/json_reader.h"
#include "providers/vehicle_provider.h"
#include "support/record_ids.h"
#include "support/started_holder.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

const Json kVehicles = Json::parse(R"({"status": true, "data": [
    {"id": 1, "vehicle_brand": "Honda", "number_plate": "A1"},
    {"id": 2, "vehicle_brand": "Tata", "number_plate": "B2"},
    {"id": 3, "vehicle_brand": "Maruti", "number_plate": "C3"}]})");

// The catalogues and metadata every holder here starts with.
void scriptCatalogues(FakeRestServer &server) {
    server.onJson("GET", "/vehicles/metadata", Json::parse(R"({"data": {
        "fuel_types": [{"id": 1, "fuel_type": "Petrol"}, {"id": 2, "fuel_type": "Diesel"}]}})"));
    server.onJson("GET", "/vehicles/types/list", Json::parse(R"({"data": [
        {"id": 1, "vehicle_type": "Car"}, {"id": 2, "vehicle_type": "Bike"},
        {"id": "VT-5", "vehicle_type": "Van"}]})"));
    server.onJson("GET", "/vehicles/brands/list", Json::parse(R"({"data": [
        {"id": 1, "vehicle_brand": "Honda", "vehicle_type": "Car", "vehicle_type_id": 1},
        {"id": 2, "vehicle_brand": "Tata", "vehicle_type": "Car"}]})"));
    server.onJson("GET", "/vehicles/models/list", Json::parse(R"({"data": [
        {"id": 1, "brand_id": 1, "brand_name": "Honda", "model_name": "City"}]})"));
    server.onJson("GET", "/vehicles/colors/list", Json::parse(R"({"data": [
        {"id": 1, "color": "Red", "color_code": "#FF0000"},
        {"id": 2, "color": "Blue", "color_code": "#0000FF"}]})"));
}

// A holder made against the scripted server, its three start-up loads ended.
std::unique_ptr<VehicleProvider> loadedHolder(TestApp &app, const Json &vehicles = kVehicles) {
    app.signIn();
    app.server().onJson("GET", "/vehicles", vehicles);
    scriptCatalogues(app.server());
    return startedHolder<VehicleProvider>(app, 3);
}

VehicleModel sample() {
    VehicleModel v;
    v.customerId = "1";
    v.customerName = "Aarav Sharma";
    v.vehicleType = "car";
    v.brand = "HONDA";
    v.model = "City";
    v.numberPlate = "MH12AB1234";
    v.fuelType = "diesel";
    v.branchId = "2";
    v.odometerReading = 12000;
    v.color = "Red";
    return v;
}

// A vehicle write as its form makes it: a body (here only the plate) and the record kept when the
// server answers without one.
Json plateBody(const VehicleModel &v) {
    return Json{{"number_plate", v.numberPlate.toStdString()}};
}
WriteOutcome addedVehicle(VehicleProvider &holder, const VehicleModel &v, FileEntries files = {}) {
    return runTask(holder.addVehicle(plateBody(v), std::move(files), v));
}
WriteOutcome updatedVehicle(VehicleProvider &holder, const QString &id, const VehicleModel &v) {
    return runTask(holder.updateVehicle(id, plateBody(v), {}, v));
}

} // namespace

class VehicleProviderTest : public QObject {
    Q_OBJECT
private slots:
    void freshHolderOffersFuelTypesAndStartsLoading() {
        TestApp app;
        VehicleProvider holder;
        QCOMPARE(idsOf(holder.fuelTypes()), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(holder.fuelTypes().at(4).name, QStringLiteral("Hybrid"));
        QVERIFY(!holder.isLoading());
        QTRY_COMPARE(app.server().requests().size(), 6);
        QStringList paths;
        for (const RecordedRequest &request : app.server().requests())
            paths.append(request.path);
        paths.sort();
        QCOMPARE(paths, (QStringList{"/vehicles", "/vehicles/brands/list", "/vehicles/colors/list",
                                     "/vehicles/metadata", "/vehicles/models/list",
                                     "/vehicles/types/list"}));
    }

    void startUpLoadsFillTheLists() {
        TestApp app;
        auto holder = loadedHolder(app);
        QCOMPARE(idsOf(holder->vehicles()), (QStringList{"1", "2", "3"}));
        QCOMPARE(idsOf(holder->types()), (QStringList{"1", "2", "VT-5"}));
        QCOMPARE(idsOf(holder->brands()), (QStringList{"1", "2"}));
        QCOMPARE(idsOf(holder->models()), QStringList{"1"});
        QCOMPARE(idsOf(holder->colors()), (QStringList{"1", "2"}));
        QCOMPARE(idsOf(holder->fuelTypes()), (QStringList{"1", "2"}));
        QCOMPARE(holder->metadata().fuelTypes.size(), 2);
    }

    void everyPageIsLoadedAndTheFirstShownAtOnce() {
        TestApp app;
        auto holder = loadedHolder(app);
        auto page = [](int first, int count, int number) {
            Json items = Json::array();
            for (int i = first; i < first + count; ++i)
                items.push_back(Json{{"id", i}});
            return Json{{"data", {{"current_page", number}, {"last_page", 3}, {"data", items}}}};
        };
        app.server().onJson("GET", "/vehicles", page(1, 50, 1));
        app.server().onJson("GET", "/vehicles", page(51, 50, 2));
        app.server().onJson("GET", "/vehicles", page(101, 20, 3));
        QList<qsizetype> seen;
        connect(holder.get(), &ChangeNotifier::changed, this,
                [&seen, &holder] { seen.append(holder->vehicles().size()); });
        runTask(holder->fetchVehicles());
        QCOMPARE(holder->vehicles().size(), 120);
        QCOMPARE(holder->vehicles().constLast().id, QStringLiteral("120"));
        // Loading shown (old list), the first page, then everything.
        QCOMPARE(seen, (QList<qsizetype>{3, 50, 120}));
        QCOMPARE(app.server().requestsTo("GET", "/vehicles").size(), 3);
        QCOMPARE(app.server().lastRequest().rawQuery, QStringLiteral("per_page=50&page=3"));
    }

    void metadataWithoutFuelTypesLeavesNone() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/vehicles/metadata", Json{{"data", Json::object()}});
        runTask(holder->fetchMetadata());
        QVERIFY(holder->fuelTypes().isEmpty());
        // Empty catalogues in the bundle keep the held ones.
        QCOMPARE(holder->brands().size(), 2);
    }

    void masterDataIsAllOrNothing() {
        TestApp app;
        auto holder = loadedHolder(app);
        auto script = [&app](const Json &types, const Json &brands, const Json &colors,
                             int colorStatus) {
            app.server().clearScript();
            app.server().onJson("GET", "/vehicles/types/list", Json{{"data", types}});
            app.server().onJson("GET", "/vehicles/brands/list", Json{{"data", brands}});
            app.server().onJson("GET", "/vehicles/models/list", Json{{"data", Json::array()}});
            app.server().onJson("GET", "/vehicles/colors/list", Json{{"data", colors}},
                                colorStatus);
        };
        const Json truck = Json::array({Json{{"id", 9}, {"vehicle_type", "Truck"}}});
        script(truck, Json::array(), Json::array(), 500);
        runTask(holder->fetchMasterData());
        QCOMPARE(idsOf(holder->types()), (QStringList{"1", "2", "VT-5"}));

        script(truck, Json::array(), Json::array(), 200);
        runTask(holder->fetchMasterData());
        QCOMPARE(idsOf(holder->types()), QStringList{"9"});
        // Empty answers keep the held lists.
        QCOMPARE(idsOf(holder->brands()), (QStringList{"1", "2"}));
        QCOMPARE(idsOf(holder->models()), QStringList{"1"});
        QCOMPARE(idsOf(holder->colors()), (QStringList{"1", "2"}));
    }

    void failedVehicleLoadKeepsTheListAndSetsError() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/vehicles", Json{{"message", "Server down"}}, 500);
        QSignalSpy notified(holder.get(), &ChangeNotifier::changed);
        runTask(holder->fetchVehicles());
        QCOMPARE(idsOf(holder->vehicles()), (QStringList{"1", "2", "3"}));
        QCOMPARE(holder->error(), std::optional<QString>("ApiException: [500] Server down"));
        QVERIFY(!holder->isLoading());
        QCOMPARE(notified.size(), 2);
    }

    void silentLoadNotifiesOnceAndKeepsError() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/vehicles", Json{{"message", "Server down"}}, 500);
        runTask(holder->fetchVehicles());
        app.server().clearScript();
        app.server().onJson("GET", "/vehicles", Json{{"data", Json::array()}});
        QSignalSpy notified(holder.get(), &ChangeNotifier::changed);
        auto task = holder->fetchVehicles(true);
        QVERIFY(!holder->isLoading());
        QVERIFY(holder->error());
        runTask(std::move(task));
        QCOMPARE(notified.size(), 1);
        // An empty answer empties the list.
        QVERIFY(holder->vehicles().isEmpty());
    }

    void latestLoadWins() {
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse slow = ScriptedResponse::json(Json{{"data", {{{"id", "old"}}}}});
        slow.delayMs = 300;
        app.server().clearScript();
        app.server().on("GET", "/vehicles", slow);
        app.server().onJson("GET", "/vehicles", Json{{"data", {{{"id", "new"}}}}});
        auto older = holder->fetchVehicles();
        QTRY_COMPARE(app.server().requests().size(), 1);
        runTask(holder->fetchVehicles());
        QCOMPARE(idsOf(holder->vehicles()), QStringList{"new"});
        runTask(std::move(older));
        QCOMPARE(idsOf(holder->vehicles()), QStringList{"new"});
        QVERIFY(!holder->isLoading());
    }

    void addSendsTheBodyWithMatchedIds() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/vehicles",
                            Json{{"status", true}, {"data", {{"id", 44}, {"number_plate", "S"}}}});
        // Names match their catalogue entries whatever their letter case.
        QString refusal;
        const std::optional<VehicleProvider::ChoiceIds> ids = holder->choiceIds(sample(), &refusal);
        QVERIFY(ids);
        QCOMPARE((QList<qint64>{ids->type, ids->brand, ids->fuel, ids->customer, ids->branch}),
                 (QList<qint64>{1, 1, 2, 1, 2}));
        QCOMPARE(refusal, QString());
        const Json body = Json::parse(R"({"vehical_id": 1, "vehicabrand": 1, "modelname": "City",
            "number_plate": "MH12AB1234", "customer": 1, "branch": 2})");
        QVERIFY(runTask(holder->addVehicle(body, {}, sample())).ok);
        COMPARE_JSON(app.server().lastRequest().json(), body);
        QCOMPARE(idsOf(holder->vehicles()), (QStringList{"44", "1", "2", "3"}));
        QVERIFY(!holder->error());
    }

    void unmatchedChoicesAreRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("type") << "type"
                              << "Truck"
                              << "Vehicle type \"Truck\" is not in the list of vehicle types.";
        QTest::newRow("type with a local id")
            << "type"
            << "Van"
            << "Vehicle type \"Van\" is not in the list of vehicle types.";
        QTest::newRow("brand") << "brand"
                               << "Ford"
                               << "Brand \"Ford\" is not in the list of brands.";
        QTest::newRow("fuel") << "fuel"
                              << "Hydrogen"
                              << "Fuel type \"Hydrogen\" is not in the list of fuel types.";
        QTest::newRow("local customer")
            << "customer"
            << "CUST-1712345678901"
            << "Customer \"Aarav Sharma\" is not saved on the server yet.";
        QTest::newRow("no customer") << "customer"
                                     << ""
                                     << "Please select a customer.";
        QTest::newRow("no branch") << "branch"
                                   << ""
                                   << "Please select a branch.";
        QTest::newRow("local branch") << "branch"
                                      << "BR-17"
                                      << "Branch \"BR-17\" is not a saved branch.";
    }
    void unmatchedChoicesAreRefused() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        TestApp app;
        auto holder = loadedHolder(app);
        VehicleModel v = sample();
        if (field == "type")
            v.vehicleType = value;
        else if (field == "brand")
            v.brand = value;
        else if (field == "fuel")
            v.fuelType = value;
        else if (field == "customer")
            v.customerId = value;
        else
            v.branchId = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        QString refusal;
        QVERIFY(!holder->choiceIds(v, &refusal));
        QCOMPARE(refusal, error);
    }

    void addWithoutRecordKeepsALocalOne() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/vehicles", Json{{"status", true}});
        QVERIFY(addedVehicle(*holder, sample()).ok);
        QVERIFY(holder->vehicles().constFirst().id.startsWith("VEH-"));
        QCOMPARE(holder->vehicles().constFirst().numberPlate, QStringLiteral("MH12AB1234"));
        VehicleModel withId = sample();
        withId.id = "77";
        QVERIFY(addedVehicle(*holder, withId).ok);
        QCOMPARE(holder->vehicles().constFirst().id, QStringLiteral("77"));
    }

    void failedWritesChangeNothing_data() {
        QTest::addColumn<bool>("update");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("add refused") << false << 422 << QByteArray(R"({"message": "Plate taken"})")
                                     << "ApiException: [422] Plate taken";
        QTest::newRow("add unreadable") << false << 200 << QByteArray(R"({"data": "x"})")
                                        << "The answer's data is not an object";
        QTest::newRow("update refused")
            << true << 500 << QByteArray(R"({"message": "down"})") << "ApiException: [500] down";
        QTest::newRow("update status false")
            << true << 200 << QByteArray(R"({"status": false})")
            << "ApiException: [200] Something went wrong. Please try again.";
    }
    void failedWritesChangeNothing() {
        QFETCH(bool, update);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        app.server().on(update ? "PUT" : "POST", update ? "/vehicles/2" : "/vehicles", response);
        const QList<VehicleModel> before = holder->vehicles();
        const WriteOutcome outcome =
            update ? updatedVehicle(*holder, "2", sample()) : addedVehicle(*holder, sample());
        QVERIFY(!outcome.ok);
        QCOMPARE(holder->error(), std::optional<QString>(error));
        QCOMPARE(idsOf(holder->vehicles()), idsOf(before));
        QCOMPARE(holder->vehicles().at(1).numberPlate, QStringLiteral("B2"));
    }

    void unreadableFileFailsTheSave() {
        TestApp app;
        auto holder = loadedHolder(app);
        const WriteOutcome outcome =
            addedVehicle(*holder, sample(), {{"image[]", "/no/such/picture.jpg"}});
        QVERIFY(!outcome.ok);
        QVERIFY(holder->error());
        QCOMPARE(app.server().requests().size(), 0);
        QCOMPARE(holder->vehicles().size(), 3);
    }

    void updateReplacesTheEntry() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("PUT", "/vehicles/2",
                            Json{{"status", true}, {"data", {{"id", 2}, {"number_plate", "NEW"}}}});
        QVERIFY(updatedVehicle(*holder, "2", sample()).ok);
        QCOMPARE(holder->vehicles().at(1).numberPlate, QStringLiteral("NEW"));
        // Without a record the given vehicle goes in, under the id it was saved as.
        app.server().onJson("PUT", "/vehicles/3", Json{{"status", true}});
        QVERIFY(updatedVehicle(*holder, "3", sample()).ok);
        QCOMPARE(holder->vehicles().at(2).numberPlate, QStringLiteral("MH12AB1234"));
        QCOMPARE(holder->vehicles().at(2).id, QStringLiteral("3"));
        // An id not held is still sent; the list stays.
        app.server().onJson("PUT", "/vehicles/99", Json{{"status", true}});
        QVERIFY(updatedVehicle(*holder, "99", sample()).ok);
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/vehicles/99"));
        QCOMPARE(idsOf(holder->vehicles()), (QStringList{"1", "2", "3"}));
    }

    void localVehiclesStayLocal() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("POST", "/vehicles", Json{{"status", true}});
        addedVehicle(*holder, sample());
        const QString local = holder->vehicles().constFirst().id;
        app.server().clearRequests();
        VehicleModel edited = sample();
        edited.id = local;
        edited.numberPlate = "EDITED";
        QVERIFY(updatedVehicle(*holder, local, edited).ok);
        QCOMPARE(holder->vehicles().constFirst().numberPlate, QStringLiteral("EDITED"));
        QVERIFY(runTask(holder->deleteVehicle(local)).ok);
        QCOMPARE(idsOf(holder->vehicles()), (QStringList{"1", "2", "3"}));
        QCOMPARE(app.server().requests().size(), 0);
    }

    void deleteOutcome_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("done");
        QTest::newRow("success true") << 200 << QByteArray(R"({"success": true})") << true;
        QTest::newRow("success false") << 200 << QByteArray(R"({"success": false})") << false;
        QTest::newRow("status only") << 200 << QByteArray(R"({"status": true})") << false;
        QTest::newRow("error reply") << 500 << QByteArray(R"({"message": "down"})") << false;
    }
    void deleteOutcome() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, done);
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        response.delayMs = 100;
        app.server().on("DELETE", "/vehicles/2", response);
        app.server().on("POST", "/vehicles", ScriptedResponse::json(Json{{"data", {{"id", 50}}}}));
        auto removal = holder->deleteVehicle("2");
        // Gone at once; a vehicle added meanwhile stays whatever the answer, and a roll-back puts
        // the removed one back at its old index.
        QCOMPARE(idsOf(holder->vehicles()), (QStringList{"1", "3"}));
        QVERIFY(addedVehicle(*holder, sample()).ok);
        const WriteOutcome outcome = runTask(std::move(removal));
        QCOMPARE(outcome.ok, done);
        QCOMPARE(idsOf(holder->vehicles()),
                 done ? (QStringList{"50", "1", "3"}) : (QStringList{"50", "2", "1", "3"}));
        QCOMPARE(bool(holder->error()), !done);
    }

    void detailFailureIsAbsent() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson("GET", "/vehicles/2", Json{{"message", "down"}}, 500);
        QVERIFY(!runTask(holder->getVehicleDetail("2")));
        app.server().onJson(
            "GET", "/vehicles/3",
            Json{{"data", {{"vehicle", {{"id", 3}}}, {"services", {{{"id", 1}}}}}}});
        const auto detail = runTask(holder->getVehicleDetail("3"));
        QVERIFY(detail);
        QCOMPARE(detail->services.size(), 1);
    }

    void catalogueAddsWithoutRecordKeepLocalEntries() {
        TestApp app;
        auto holder = loadedHolder(app);
        for (const char *path : {"/vehicles/types", "/vehicles/brands", "/vehicles/models",
                                 "/vehicles/colors", "/vehicles/fuel-types"})
            app.server().onJson("POST", path, Json{{"status", true}});
        QVERIFY(runTask(holder->addType("Truck")).ok);
        QVERIFY(holder->types().constFirst().id.startsWith("VT-"));
        QVERIFY(runTask(holder->addBrand("1", "Ford")).ok);
        QCOMPARE(holder->brands().constFirst().vehicleType, QStringLiteral("Car"));
        QCOMPARE(holder->brands().constFirst().vehicleTypeId, std::optional<QString>("1"));
        QVERIFY(holder->brands().constFirst().id.startsWith("VB-"));
        QVERIFY(runTask(holder->addModel("2", "Nexon")).ok);
        QCOMPARE(holder->models().constFirst().brandName, QStringLiteral("Tata"));
        QVERIFY(runTask(holder->addModel("77", "X")).ok);
        QCOMPARE(holder->models().constFirst().brandName, QStringLiteral("General"));
        QVERIFY(runTask(holder->addColor("Green", "00FF00")).ok);
        QCOMPARE(holder->colors().constFirst().hexCode, QStringLiteral("#00FF00"));
        QVERIFY(holder->colors().constFirst().id.startsWith("VC-"));
        QVERIFY(runTask(holder->addFuelType("LPG")).ok);
        QVERIFY(holder->fuelTypes().constFirst().id.startsWith("FT-"));
        QCOMPARE(holder->metadata().fuelTypes.constFirst().name, QStringLiteral("LPG"));
    }

    void catalogueAddWithRecordTakesIt() {
        TestApp app;
        auto holder = loadedHolder(app);
        app.server().onJson(
            "POST", "/vehicles/colors",
            Json{{"data", {{"id", 8}, {"color", "Green"}, {"color_code", "#0F0"}}}});
        QVERIFY(runTask(holder->addColor("Green", "#0F0")).ok);
        QCOMPARE(idsOf(holder->colors()), (QStringList{"8", "1", "2"}));
    }

    void failedCatalogueWritesChangeNothing() {
        TestApp app;
        auto holder = loadedHolder(app);
        for (const char *path : {"/vehicles/types", "/vehicles/brands/2", "/vehicles/colors/1"})
            app.server().onJson(QByteArray(path).contains("types") ? "POST" : "PUT", path,
                                Json{{"message", "No"}}, 422);
        WriteOutcome outcome = runTask(holder->addType("Truck"));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("No"));
        QCOMPARE(holder->error(), std::optional<QString>("ApiException: [422] No"));
        QCOMPARE(holder->types().size(), 3);
        QVERIFY(!runTask(holder->updateBrand("2", "1", "Tata Motors")).ok);
        QCOMPARE(holder->brands().at(1).name, QStringLiteral("Tata"));
        QVERIFY(!runTask(holder->updateColor("1", "Crimson", "#DC143C")).ok);
        QCOMPARE(holder->colors().at(0).name, QStringLiteral("Red"));
    }

    void catalogueUpdates() {
        TestApp app;
        auto holder = loadedHolder(app);
        // Not held: refused without a request.
        QVERIFY(!runTask(holder->updateBrand("99", "1", "X")).ok);
        QVERIFY(!runTask(holder->updateType("99", "X")).ok);
        QCOMPARE(app.server().requests().size(), 0);
        app.server().onJson("PUT", "/vehicles/colors/2", Json{{"status", true}});
        QVERIFY(runTask(holder->updateColor("2", "Navy", "000080")).ok);
        // The given code as it is, no "#" put in front.
        QCOMPARE(holder->colors().at(1).hexCode, QStringLiteral("000080"));
        app.server().onJson("PUT", "/vehicles/models/1",
                            Json{{"data", {{"id", 1}, {"brand_id", 1}, {"model_name", "Civic"}}}});
        QVERIFY(runTask(holder->updateModel("1", "1", "Civic")).ok);
        QCOMPARE(holder->models().constFirst().modelName, QStringLiteral("Civic"));
        // A local entry is changed here only.
        QVERIFY(runTask(holder->updateType("VT-5", "Minivan")).ok);
        QCOMPARE(holder->types().at(2).name, QStringLiteral("Minivan"));
        QCOMPARE(app.server().requestsTo("PUT", "/vehicles/types/VT-5").size(), 0);
    }

    void catalogueDeletes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("done");
        QTest::newRow("success") << QByteArray(R"({"success": true})") << 200 << true;
        QTest::newRow("not confirmed") << QByteArray(R"({"status": true})") << 200 << false;
        QTest::newRow("failed") << QByteArray(R"({"message": "In use"})") << 409 << false;
    }
    void catalogueDeletes() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, done);
        TestApp app;
        auto holder = loadedHolder(app);
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        app.server().on("DELETE", "/vehicles/types/2", response);
        app.server().on("DELETE", "/vehicles/colors/1", response);
        QCOMPARE(runTask(holder->deleteType("2")).ok, done);
        QCOMPARE(idsOf(holder->types()),
                 done ? (QStringList{"1", "VT-5"}) : (QStringList{"1", "2", "VT-5"}));
        QCOMPARE(runTask(holder->deleteColor("1")).ok, done);
        QCOMPARE(idsOf(holder->colors()), done ? QStringList{"2"} : (QStringList{"1", "2"}));
        QCOMPARE(bool(holder->error()), !done);
        // A local entry goes without a request.
        QVERIFY(runTask(holder->deleteType("VT-5")).ok);
        QCOMPARE(app.server().requestsTo("DELETE", "/vehicles/types/VT-5").size(), 0);
    }
};
KESTROVE_TEST(VehicleProviderTest)

#include "vehicle_provider_test.moc"
