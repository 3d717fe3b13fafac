// The registration-tax and vehicle-sale holders against the development backend: its seeds read,
// a record added with what the overview shows, and deleted again.

#include "e2e_session.h"
#include "providers/compliance_provider.h"
#include "providers/sales_provider.h"
#include "support/test_registry.h"

#include <QTest>

// Each slot makes a provider of its own after signing in through the API, with no page involved.
// runTask runs each call to its end, so the lines after it can read the result straight from the
// provider.
class ComplianceSalesBackendTest : public QObject {
    Q_OBJECT
private slots:
    void taxRecordsRoundTrip() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        ComplianceProvider holder;
        runTask(holder.loadCompliances());
        // Taken from the first load, this is the count that the reloads after the add and after
        // the delete are compared with.
        const int seeded = holder.totalRecords();
        QVERIFY(seeded >= 3);
        QVERIFY(holder.validCount() >= 1);
        QVERIFY(holder.expiringSoonCount() >= 1);
        runTask(holder.loadMetadata());
        QVERIFY(holder.rtoMetadata());
        QVERIFY(!holder.rtoMetadata()->allVehicles.isEmpty());
        QVERIFY(!holder.rtoMetadata()->branches.isEmpty());

        // The total is not sent. It is checked below as 1000 + 500 + 250.5 = 1750.5.
        const Json body = {{"v_id", 1},
                           {"rto_tax", 1000.0},
                           {"num_plate_tax", 500.0},
                           {"mun_tax", 250.5},
                           {"branch", 1}};
        QVERIFY(runTask(holder.addCompliance(body)).ok);
        // Read without a reload: a successful add must itself put the new record at the front of
        // the list.
        const ComplianceModel added = holder.compliances().first();
        // This id is what deleteCompliance gets below, so one with the CMP- prefix fails here,
        // before a delete is tried with it.
        QVERIFY(!added.id.startsWith(QStringLiteral("CMP-")));
        QCOMPARE(added.totalTax, 1750.5);
        // The vehicle as the tax form offers it.
        for (const Json &vehicle : holder.rtoMetadata()->allVehicles) {
            // Compares the id as JSON text: the number 1 gives 1, while the string "1" would keep
            // its quotes and be skipped, as would a vehicle without an id.
            if (vehicle.value("id", Json()).dump() != "1")
                continue;
            QCOMPARE(added.vehicleName,
                     QString::fromStdString(vehicle.at("model_name").get<std::string>()));
            QCOMPARE(added.numberPlate,
                     QString::fromStdString(vehicle.at("number_plate").get<std::string>()));
        }
        QVERIFY(!added.vehicleName.startsWith(QStringLiteral("Vehicle #")));
        QCOMPARE(added.branchName, std::optional<QString>(QStringLiteral("Pune Main")));
        QCOMPARE(added.status, QStringLiteral("Valid"));

        // Loading again makes the count come from the backend's list and not from what the add
        // left in the provider.
        runTask(holder.loadCompliances());
        QCOMPARE(holder.totalRecords(), seeded + 1);
        QVERIFY(runTask(holder.deleteCompliance(added.id)).ok);
        runTask(holder.loadCompliances());
        QCOMPARE(holder.totalRecords(), seeded);
    }

    // Follows the same path as the tax records: load, add, read the first entry, delete by its id,
    // load again.
    void vehicleSalesRoundTrip() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signInThroughApi(), qPrintable(session.error()));

        SalesProvider holder;
        runTask(holder.fetchVehicleSales());
        const int seeded = holder.totalVehicleSalesCount();
        QVERIFY(seeded >= 3);
        QVERIFY(holder.totalVehicleSalesAmount() > 0);

        VehicleSaleModel sale;
        sale.billNumber = QStringLiteral("VSL-2026-77");
        // The three amounts agree with each other: 250000 - 50000 = 200000, and that remainder
        // must come back unchanged.
        sale.price = 250000;
        sale.downPayment = 50000;
        sale.remainingAmount = 200000;
        QVERIFY(runTask(holder.addVehicleSale(sale)).ok);
        const VehicleSaleModel added = holder.vehicleSales().first();
        // The delete below uses this id, so it must not be one with the VS- prefix.
        QVERIFY(!added.id.startsWith(QStringLiteral("VS-")));
        QCOMPARE(added.billNumber, QStringLiteral("VSL-2026-77"));
        QCOMPARE(added.remainingAmount, 200000.0);

        QVERIFY(runTask(holder.deleteVehicleSale(added.id)).ok);
        // Without this reload the count would show just the provider's own list, not that the
        // backend dropped the sale.
        runTask(holder.fetchVehicleSales());
        QCOMPARE(holder.totalVehicleSalesCount(), seeded);
    }
};
KESTROVE_TEST(ComplianceSalesBackendTest)

#include "compliance_sales_backend_test.moc"
