// The vehicle holder against the development backend: its seeds, metadata, a vehicle saved by
// names read back under the list's keys, a delete confirmed with `success`, and catalogue entries
// still in use kept.

#include "e2e_session.h"
#include "providers/vehicle_provider.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

class DevBackendVehiclesTest : public QObject {
    Q_OBJECT
private slots:
    void vehiclesRoundTrip() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        VehicleProvider holder;
        QSignalSpy loaded(&holder, &ChangeNotifier::changed);
        QTRY_COMPARE(loaded.size(), 3);
        QCOMPARE(holder.vehicles().size(), 12);
        QVERIFY(!holder.types().isEmpty());
        QVERIFY(!holder.brands().isEmpty());
        QVERIFY(!holder.models().isEmpty());
        QVERIFY(!holder.colors().isEmpty());
        QCOMPARE(holder.fuelTypes().size(), 5);
        QCOMPARE(holder.metadata().vehicleBrands.size(), holder.brands().size());

        VehicleModel v;
        v.customerId = QStringLiteral("2");
        v.vehicleType = QStringLiteral("car");
        v.brand = QStringLiteral("hyundai");
        v.model = QStringLiteral("i20");
        v.numberPlate = QStringLiteral("MH99ZZ0001");
        v.chassisNo = QStringLiteral("CH-1");
        v.fuelType = QStringLiteral("Diesel");
        v.color = QStringLiteral("Fiery Red");
        v.branchId = QStringLiteral("1");
        v.odometerReading = 1200;
        // The body the vehicle form sends for these choices, their names matched by the holder.
        QString refusal;
        const std::optional<VehicleProvider::ChoiceIds> ids = holder.choiceIds(v, &refusal);
        QVERIFY2(ids, qPrintable(refusal));
        const Json body{{"vehical_id", ids->type},
                        {"vehicabrand", ids->brand},
                        {"modelname", "i20"},
                        {"number_plate", "MH99ZZ0001"},
                        {"customer", ids->customer},
                        {"branch", ids->branch},
                        {"chasicno", "CH-1"},
                        {"engineno", ""},
                        {"fueltype", ids->fuel},
                        {"modelyear", ""},
                        {"odometerreading", 1200},
                        {"color", Json::array({"Fiery Red"})},
                        {"price", 0.0},
                        {"dom", ""}};
        QVERIFY(runTask(holder.addVehicle(body, {}, v)).ok);
        const VehicleModel saved = holder.vehicles().constFirst();
        QVERIFY(!saved.id.startsWith(QStringLiteral("VEH-")));
        QCOMPARE(saved.customerName, QStringLiteral("Priya Nair"));
        QCOMPARE(saved.brand, QStringLiteral("Hyundai"));
        QCOMPARE(saved.chassisNo, QStringLiteral("CH-1"));
        QCOMPARE(saved.fuelType, QStringLiteral("Diesel"));
        QCOMPARE(saved.branchName, std::optional<QString>(QStringLiteral("Pune Main")));

        const auto detail = runTask(holder.getVehicleDetail(saved.id));
        QVERIFY(detail);
        QCOMPARE(detail->vehicle.numberPlate, QStringLiteral("MH99ZZ0001"));
        QCOMPARE(detail->colors, QStringList{QStringLiteral("Fiery Red")});

        runTask(holder.fetchVehicles());
        QCOMPARE(holder.vehicles().size(), 13);
        QVERIFY(runTask(holder.deleteVehicle(saved.id)).ok);
        QVERIFY(runTask(holder.addColor(QStringLiteral("Lime"), QStringLiteral("32CD32"))).ok);
        QCOMPARE(holder.colors().constFirst().hexCode, QStringLiteral("#32CD32"));
        runTask(holder.fetchVehicles());
        QCOMPARE(holder.vehicles().size(), 12);

        // A type that brands still name, and a brand that models still name, stay; an unused
        // entry goes.
        const WriteOutcome typeInUse = runTask(holder.deleteType(QStringLiteral("1")));
        QVERIFY(!typeInUse.ok);
        QCOMPARE(typeInUse.message, QStringLiteral("This vehicle type is used by 2 brands"));
        const WriteOutcome brandInUse = runTask(holder.deleteBrand(QStringLiteral("1")));
        QCOMPARE(brandInUse.message, QStringLiteral("This brand is used by 2 models"));
        QVERIFY(runTask(holder.deleteColor(holder.colors().constFirst().id)).ok);
        runTask(holder.fetchMasterData());
        QCOMPARE(holder.types().constFirst().id, QStringLiteral("1"));
        QCOMPARE(holder.brands().constFirst().id, QStringLiteral("1"));
        QVERIFY(
            std::none_of(holder.colors().cbegin(), holder.colors().cend(),
                         [](const VehicleColor &c) { return c.name == QLatin1String("Lime"); }));
    }
};
KESTROVE_TEST(DevBackendVehiclesTest)

#include "dev_backend_vehicles_test.moc"
