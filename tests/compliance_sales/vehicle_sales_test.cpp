// The vehicle-sale calls on the wire and the sales holder's vehicle-sale members: loads told
// apart from failures, local ids never sent, roll-backs at the old places, counts and totals.

#include "compliance_sales_test_support.h"
#include "providers/sales_provider.h"
#include "records/api/write_answer.h"
#include "services/api/sales_service.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace SalesTest;

namespace {

const QString kSales = QStringLiteral("/vehicle-sales");

// One sale as the server sends it, with a numeric id that the model hands back as text ("1"). The
// discount stays 0, so the totals expected further down are plain sums of prices: three default
// sales make 1500000.
Json sale(int id, double price = 500000) {
    return Json{{"id", id},
                {"bill_number", "VSL-" + std::to_string(id)},
                {"customer_name", "Aarav"},
                {"vehicle_name", "City"},
                {"price", price},
                {"discount", 0}};
}

// Leaves the holder with sales 1, 2, 3 and the server with no script and no logged requests, so a
// test's own GET answer is not mixed with this one. A QCOMPARE that fails in here leaves just this
// helper; the calling test is marked failed but runs on.
void loadThree(TestApp &app, SalesProvider &holder) {
    app.server().onJson("GET", kSales, listOf({sale(1), sale(2), sale(3)}));
    runTask(holder.fetchVehicleSales());
    QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"1", "2", "3"}));
    app.server().clearScript();
    app.server().clearRequests();
}

// A sale as a form would hand it over, with no id set. Tests that add it rely on that: the holder
// has to supply a local id, and the request body has to do without one.
VehicleSaleModel newSale(double price = 100000) {
    VehicleSaleModel s;
    s.billNumber = QStringLiteral("VSL-2026-1");
    s.customerId = QStringLiteral("4");
    s.customerName = QStringLiteral("Neha");
    s.price = price;
    s.downPayment = 20000;
    // The balance is worked out rather than typed in: 100000 less a discount of 0 and a down
    // payment of 20000 leaves 80000, the remaining_amount the add test expects in the request
    // body.
    s.remainingAmount = VehicleSaleModel::balanceOf(price, 0, 20000);
    s.saleDate = QStringLiteral("2026-01-05");
    return s;
}

} // namespace

// Writes change the holder's list before the server answers, and the returned task later confirms
// or undoes that change. Many tests therefore start a write, look at the list in between, and then
// run the task to its end. TestApp is declared before the holder, so the holder goes first when a
// test ends, while its server still stands.
class VehicleSalesTest : public QObject {
    Q_OBJECT
private slots:
    // ---- On the wire ---------------------------------------------------------------------------

    void listAndMetadataAskWithoutQuery() {
        TestApp app;
        // Signed in because the last check looks for the bearer token in the request header.
        app.signIn();
        // The bare 7 in the list is no object. It is skipped and logged, and the sale beside it
        // still loads: one bad item does not fail the load.
        app.server().onJson("GET", kSales,
                            json(R"({"status":true,"data":[{"id":1,"price":1500},7]})"));
        app.server().onJson("GET", kSales + QStringLiteral("/metadata"),
                            json(R"({"status":true,"data":{"bill_no":"VS000009"}})"));
        auto &service = SalesService::instance();
        LogCapture log;
        const QList<VehicleSaleModel> list = runTask(service.getVehicleSales());
        QCOMPARE(idsOf(list), QStringList({"1"}));
        QVERIFY(log.has(QStringLiteral(
            "SalesService.getVehicleSales: skipped 1 item(s) that are not objects")));
        QCOMPARE(list.first().price, 1500.0);
        // The query is read here, before the metadata call becomes the last request.
        QVERIFY(app.server().lastRequest().rawQuery.isEmpty());
        QCOMPARE(runTask(service.getVehicleSalesMetadata())->nextBillNo,
                 QStringLiteral("VS000009"));
        QCOMPARE(app.server().lastRequest().header("authorization"),
                 QByteArray("Bearer test-token"));
    }

    void writesGoToTheirAddresses() {
        TestApp app;
        // Calls the collection directly, without a holder, so what is checked is the address,
        // method and body of each write and how its answer is read.
        const QString address = kSales + QStringLiteral("/7");
        app.server().onJson("POST", kSales, json(R"({"status":true,"data":{"id":7}})"));
        app.server().onJson("PUT", address, json(R"({"status":true})"));
        app.server().onJson("DELETE", address, json(R"({"status":true})"));
        const RestCollection &sales = SalesService::vehicleSales();
        const Json body = newSale().toJson();

        // A create's answer brings a record, and its numeric id 7 is read as the text "7". The
        // update below gets no data at all and still counts as confirmed, since status true is
        // enough for that.
        QCOMPARE(statusWriteAnswer<VehicleSaleModel>(runTask(sales.add(body, {}, WriteForm())))
                     .record->id,
                 QStringLiteral("7"));
        COMPARE_JSON(app.server().lastRequest().json(), body);
        QVERIFY(statusWriteAnswer<VehicleSaleModel>(
                    runTask(sales.update(QStringLiteral("7"), body, {}, WriteForm())))
                    .confirmed);
        QCOMPARE(app.server().lastRequest().method, QByteArray("PUT"));
        QCOMPARE(app.server().lastRequest().path, address);
        // The rule for what counts as a confirmed delete is passed in by the caller; statusTrue
        // accepts the scripted status true.
        QVERIFY(runTask(sales.remove(QStringLiteral("7"), &DeleteRules::statusTrue)).confirmed);
        QCOMPARE(app.server().lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(app.server().lastRequest().path, address);
    }

    // ---- Loads ---------------------------------------------------------------------------------

    void confirmedEmptyListEmpties() {
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        // An empty list with status true is a real answer, not a failure, so the three held sales
        // must go. Starting from a filled list is what makes the final check mean something.
        app.server().onJson("GET", kSales, listOf({}));
        runTask(holder.fetchVehicleSales());
        QVERIFY(holder.vehicleSales().isEmpty());
    }

    // The first row fails by its HTTP status. The other three arrive with 200 and have to be told
    // apart from a good load by their body alone.
    void failedLoadKeepsTheList_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::newRow("server error") << 500 << json(R"({"message":"down"})");
        QTest::newRow("status false") << 200 << json(R"({"status":false})");
        // The riskiest row: the data is a well-formed empty list, and only the absent status keeps
        // it from emptying the holder.
        QTest::newRow("never confirmed") << 200 << json(R"({"data":[]})");
        QTest::newRow("no list") << 200 << json(R"({"status":true,"data":"none"})");
    }
    void failedLoadKeepsTheList() {
        QFETCH(int, status);
        QFETCH(Json, body);
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        app.server().onJson("GET", kSales, body, status);
        // Capturing starts after the first load, so both messages belong to the failing one. The
        // service and the holder each log it, and only the start is compared because the rest
        // depends on the failure.
        LogCapture log;
        runTask(holder.fetchVehicleSales());
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"1", "2", "3"}));
        QVERIFY(log.hasStartingWith(QStringLiteral("SalesService.getVehicleSales error: ")));
        QVERIFY(log.hasStartingWith(QStringLiteral("SalesProvider.fetchVehicleSales error: ")));
    }

    void nonEmptyListReplacesWhole() {
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        // Id 9 is not among the held ids, so a merge would show four sales; a replacement shows
        // one. The spy is set after the first load and so counts this load's single notification.
        app.server().onJson("GET", kSales, listOf({sale(9)}));
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        runTask(holder.fetchVehicleSales());
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"9"}));
        QCOMPARE(changes.count(), 1);
    }

    void metadataOnlyNotifies() {
        TestApp app;
        SalesProvider holder;
        app.server().onJson("GET", kSales + QStringLiteral("/metadata"),
                            json(R"({"status":true,"data":{}})"));
        // A good metadata answer notifies once, even with empty data. The failed one that follows
        // must not notify, so the count is still 1 at the end.
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        runTask(holder.fetchVehicleSalesMetadata());
        QCOMPARE(changes.count(), 1);
        app.server().clearScript();
        app.server().onJson("GET", kSales + QStringLiteral("/metadata"), json("{}"), 500);
        runTask(holder.fetchVehicleSalesMetadata());
        QCOMPARE(changes.count(), 1);
    }

    // ---- Adding --------------------------------------------------------------------------------

    void addSendsNoIdAndTakesTheServersSale() {
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        // The 100 ms delay keeps the create running while the next lines look at the list with the
        // local sale in it.
        app.server().on("POST", kSales,
                        delayed(json(R"({"status":true,"data":{"id":44,"price":100000}})"), 100));
        auto task = holder.addVehicleSale(newSale());
        // The sale is in front before the task is run at all. With three sales held, its local id
        // takes the next number, 4, padded to VS-004.
        QCOMPARE(holder.vehicleSales().first().id, QStringLiteral("VS-004"));
        QCOMPARE(holder.totalVehicleSalesCount(), 4);
        QVERIFY(runTask(std::move(task)).ok);
        // The server's sale takes the local one's place, so 44 stands first and the count stays at
        // four instead of growing to five.
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"44", "1", "2", "3"}));

        // The local id must not reach the server, which gives its own. The first key and the
        // number of keys also pin the order and the full set of fields in the body.
        const Json body = app.server().lastRequest().json();
        QVERIFY(!body.contains("id"));
        QCOMPARE(keysOf(body).first(), QStringLiteral("bill_number"));
        QCOMPARE(keysOf(body).size(), 16);
        QCOMPARE(body.at("remaining_amount").get<double>(), 80000.0);
    }

    void failedAddRemovesTheSale_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error")
            << 500 << json(R"({"message":"Bill exists"})") << QStringLiteral("Bill exists");
        QTest::newRow("status false")
            << 200 << json(R"({"status":false,"message":"No"})") << QStringLiteral("No");
        // A success flag is not a confirmation: without status true the add counts as failed. The
        // answer has no message, so the outcome's message is empty, while the two rows above pass
        // the server's text on.
        QTest::newRow("not confirmed") << 200 << json(R"({"success":true})") << QString();
    }
    void failedAddRemovesTheSale() {
        QFETCH(int, status);
        QFETCH(Json, body);
        QFETCH(QString, message);
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        app.server().onJson("POST", kSales, body, status);
        const WriteOutcome outcome = runTask(holder.addVehicleSale(newSale()));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"1", "2", "3"}));
    }

    void confirmedAddWithoutSaleKeepsItAndReloads() {
        TestApp app;
        SalesProvider holder;
        app.server().onJson("POST", kSales, json(R"({"status":true})"));
        // The reload is delayed so that the kept local sale can be seen first. The create was
        // confirmed but brought no record, so the holder has to fetch the list to learn the
        // server's version.
        app.server().on("GET", kSales, delayed(listOf({sale(5)}), 100));
        QVERIFY(runTask(holder.addVehicleSale(newSale())).ok);
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"VS-001"}));
        // The reload is not part of the add's task, which has already ended, so this check waits
        // for it. Sale 5 then replaces VS-001.
        QTRY_COMPARE(idsOf(holder.vehicleSales()), QStringList({"5"}));
    }

    void localIdsNeverRepeat() {
        TestApp app;
        SalesProvider holder;
        // All three creates stay open for 200 ms and then fail with 500, so the ids are compared
        // while the local sales are still in the list.
        app.server().on("POST", kSales, delayed(json(R"({"message":"down"})"), 200, 500));
        app.server().onJson("GET", kSales, listOf({sale(1), sale(2), sale(3), sale(4)}));
        runTask(holder.fetchVehicleSales());
        // Four held: the next local id is VS-005; after a delete the count is four again.
        auto first = holder.addVehicleSale(newSale());
        QCOMPARE(holder.vehicleSales().first().id, QStringLiteral("VS-005"));
        // A sale with a local id is deleted without asking the server; no DELETE answer is
        // scripted here.
        QVERIFY(runTask(holder.deleteVehicleSale(QStringLiteral("VS-005"))).ok);
        auto second = holder.addVehicleSale(newSale());
        auto third = holder.addVehicleSale(newSale());
        const QStringList ids = idsOf(holder.vehicleSales());
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
        // Six sales are held now, so counting them would give VS-007. VS-008 shows that the number
        // of the deleted VS-005 stays used up.
        QCOMPARE(holder.newVehicleSaleId(), QStringLiteral("VS-008"));
        // The open creates are run to their end while the holder and the server still exist.
        runTask(std::move(first));
        runTask(std::move(second));
        runTask(std::move(third));
    }

    // ---- Updating and deleting -----------------------------------------------------------------

    void failedUpdateRestoresTheOldSale() {
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        // A copy, taken before the update changes the list; the roll-back is later compared with
        // it as a whole, not just by price.
        const VehicleSaleModel old = holder.vehicleSales().at(1);
        VehicleSaleModel changed = old;
        changed.price = 1500.75;
        app.server().on("PUT", kSales + QStringLiteral("/2"),
                        delayed(json(R"({"message":"Locked"})"), 100, 409));
        auto task = holder.updateVehicleSale(QStringLiteral("2"), changed);
        QCOMPARE(holder.vehicleSales().at(1).price, 1500.75);
        // The total follows the unconfirmed price: 500000 + 1500.75 + 500000 = 1001500.75.
        QCOMPARE(holder.totalVehicleSalesAmount(), 1001500.75);
        const WriteOutcome outcome = runTask(std::move(task));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, QStringLiteral("Locked"));
        QCOMPARE(holder.vehicleSales().at(1), old);
        // The body is the flat form of the changed sale, its server id included.
        COMPARE_JSON(app.server().lastRequest().json(), changed.toJson());
    }

    void confirmedUpdateKeepsTheGivenSale() {
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        // The answer carries price 1 on purpose. An update takes only the confirmation from it and
        // keeps the given 7, unlike an add, where the server's sale replaces the local one.
        app.server().onJson("PUT", kSales + QStringLiteral("/1"),
                            json(R"({"status":true,"data":{"id":1,"price":1}})"));
        VehicleSaleModel changed = holder.vehicleSales().first();
        changed.price = 7;
        QVERIFY(runTask(holder.updateVehicleSale(QStringLiteral("1"), changed)).ok);
        QCOMPARE(holder.vehicleSales().first().price, 7.0);
    }

    void deleteRollsBackAtTheOldPlace_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::newRow("server error") << 500 << json(R"({"message":"down"})");
        QTest::newRow("not confirmed") << 200 << json(R"({"success":true})");
    }
    void deleteRollsBackAtTheOldPlace() {
        QFETCH(int, status);
        QFETCH(Json, body);
        TestApp app;
        SalesProvider holder;
        loadThree(app, holder);
        app.server().on("DELETE", kSales + QStringLiteral("/2"), delayed(body, 100, status));
        auto task = holder.deleteVehicleSale(QStringLiteral("2"));
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"1", "3"}));
        QVERIFY(!runTask(std::move(task)).ok);
        // Sale 2 returns between its old neighbours; putting it back at either end would break
        // this order.
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"1", "2", "3"}));
    }

    void confirmedDeleteRemovesEverySaleWithTheId() {
        TestApp app;
        SalesProvider holder;
        // Id 1 appears twice, at both ends of the list. One confirmed delete takes out both, so no
        // stale twin is left behind.
        app.server().onJson("GET", kSales, listOf({sale(1), sale(2), sale(1)}));
        runTask(holder.fetchVehicleSales());
        app.server().onJson("DELETE", kSales + QStringLiteral("/1"), json(R"({"status":true})"));
        QVERIFY(runTask(holder.deleteVehicleSale(QStringLiteral("1"))).ok);
        QCOMPARE(idsOf(holder.vehicleSales()), QStringList({"2"}));
    }

    void localSalesChangeHereOnly() {
        TestApp app;
        SalesProvider holder;
        // The slow create gives the test 150 ms in which the sale exists here but has no server
        // id.
        app.server().on("POST", kSales, delayed(json(R"({"message":"down"})"), 150, 500));
        auto add = holder.addVehicleSale(newSale());
        VehicleSaleModel changed = holder.vehicleSales().first();
        changed.price = 9;
        QVERIFY(runTask(holder.updateVehicleSale(changed.id, changed)).ok);
        QCOMPARE(holder.vehicleSales().first().price, 9.0);
        QVERIFY(runTask(holder.deleteVehicleSale(changed.id)).ok);
        QVERIFY(holder.vehicleSales().isEmpty());
        // The create fails after its sale was already deleted, so its roll-back meets an empty
        // list. It is run to its end before the requests are counted.
        runTask(std::move(add));
        QCOMPARE(app.server().requests().size(), 1); // the create only
    }

    // A holder made anew (a restart) while its writes run is never touched again.
    void writesOutliveTheirHolder() {
        TestApp app;
        // Held by pointer so that it can be destroyed in mid-test, with an add and a delete both
        // waiting for their 500 answers.
        auto holder = std::make_unique<SalesProvider>();
        app.server().onJson("GET", kSales, listOf({sale(1)}));
        runTask(holder->fetchVehicleSales());
        app.server().on("POST", kSales, delayed(json(R"({"message":"down"})"), 100, 500));
        app.server().on("DELETE", kSales + QStringLiteral("/1"), delayed(json("{}"), 100, 500));
        auto add = holder->addVehicleSale(newSale());
        auto remove = holder->deleteVehicleSale(QStringLiteral("1"));
        holder.reset();
        // Both tasks must still end and report failure, although the list they would roll back is
        // gone with the holder.
        QVERIFY(!runTask(std::move(add)).ok);
        QVERIFY(!runTask(std::move(remove)).ok);
    }

    void totalsCoverEverySale() {
        TestApp app;
        SalesProvider holder;
        QCOMPARE(holder.totalVehicleSalesAmount(), 0.0);
        app.server().onJson("GET", kSales, listOf({sale(1, 500000), sale(2, 300000)}));
        runTask(holder.fetchVehicleSales());
        QCOMPARE(holder.totalVehicleSalesCount(), 2);
        QCOMPARE(holder.totalVehicleSalesAmount(), 800000.0);
        // The total follows each write: a sale taken out, put back when the delete fails, a
        // confirmed delete, and a load again.
        app.server().on("DELETE", kSales + QStringLiteral("/2"),
                        delayed(json(R"({"message":"down"})"), 100, 500));
        auto failing = holder.deleteVehicleSale(QStringLiteral("2"));
        QCOMPARE(holder.totalVehicleSalesAmount(), 500000.0);
        QVERIFY(!runTask(std::move(failing)).ok);
        QCOMPARE(holder.totalVehicleSalesAmount(), 800000.0);
        app.server().onJson("DELETE", kSales + QStringLiteral("/1"), json(R"({"status":true})"));
        QVERIFY(runTask(holder.deleteVehicleSale(QStringLiteral("1"))).ok);
        // 800000 less the confirmed 500000 of sale 1; sale 2 counts again because its own delete
        // failed.
        QCOMPARE(holder.totalVehicleSalesAmount(), 300000.0);
        app.server().clearScript();
        app.server().onJson("GET", kSales, listOf({sale(3, 120000.5)}));
        runTask(holder.fetchVehicleSales());
        QCOMPARE(holder.totalVehicleSalesAmount(), 120000.5);
    }
};
// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it, as the
// last line does.
KESTROVE_TEST(VehicleSalesTest)

#include "vehicle_sales_test.moc"
