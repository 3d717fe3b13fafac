// The part-sale calls on the wire and the sales holder's part-sale members: loads told apart
// from failures, provisional sales, outcomes that tell the truth and roll-backs at the old places.

#include "compliance_sales_test_support.h"
#include "providers/sales_provider.h"
#include "services/api/sales_service.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace SalesTest;

namespace {

// Drives the sales service and the sales holder against a scripted server that each test starts
// afresh. The service tests look at the request sent and at what is read from the answer. The
// holder tests mostly fill the list with three known sales, script an answer, start a load or a
// write, and compare the list before and after the answer arrives. Writes show their effect at
// once, so a delayed answer gives a test time to see the provisional state before the task is run
// to its end. An answer counts as confirmed only when its body says status true; HTTP 200 alone is
// not enough.
const QString kPartSales = QStringLiteral("/sales-part");

// Derives the texts from the id so that records can be told apart: id 2 gives bill SP000002, date
// 2026-01-03 and one line with id 20. The id % 9 + 1 keeps the day to a single digit, which the
// fixed "0" before it needs.
Json partSale(int id, double total = 1000, const char *customer = "Ravi") {
    return Json{{"id", id},
                {"bill_no", "SP00000" + std::to_string(id)},
                {"date", "2026-01-0" + std::to_string(id % 9 + 1)},
                {"customer_name", customer},
                {"total_amount", total},
                {"payment", "Cash"},
                {"payment_status", 2},
                {"items", Json::array({Json{{"id", id * 10},
                                            {"product_id", 4},
                                            {"qty", 1},
                                            {"price", total},
                                            {"product_name", "Engine Oil"}}})}};
}

// Gives a holder the confirmed list 1, 2, 3, in that order, with a total of 1000 + 250.5 + 99 =
// 1349.5. A failed QCOMPARE leaves only this helper, not the test that called it, so the caller
// runs on and its own comparisons fail too.
void loadThreePartSales(TestApp &app, SalesProvider &holder) {
    app.server().onJson("GET", kPartSales,
                        listOf({partSale(1, 1000), partSale(2, 250.5), partSale(3, 99)}));
    runTask(holder.fetchPartSales());
    QCOMPARE(idsOf(holder.partSales()), QStringList({"1", "2", "3"}));
    // Dropping the script lets the test give the same address a new answer, and dropping the
    // requests makes later counts start from zero.
    app.server().clearScript();
    app.server().clearRequests();
}

// The form's body for two rows: 2 x 450 and 1 x 300.
Json partSaleBody(const char *bill = "SP000010") {
    // The row totals add up to 900 + 300 = 1200 and the quantities to 2 + 1 = 3, figures that the
    // add, update and totals tests expect. The body holds ids but no names, so any customer or
    // product name on a provisional sale has to come from elsewhere.
    Json body = json(R"({"bill_no":"","date":"2026-02-01","cus_name":7,"salesmanname":3,"branch":1,
        "create_invoice":true,"products":[
        {"product_id":4,"Manufacturer_id":6,"qty":2,"price":450.0,"total_price":900.0,
         "warranty":"30"},
        {"product_id":5,"Manufacturer_id":6,"qty":1,"price":300.0,"total_price":300.0,
         "warranty":""}]})");
    body["bill_no"] = bill;
    return body;
}

// The body is taken by value, so the caller's own copy keeps its bill number.
Json partSaleWithBill(Json body, const char *bill) {
    body["bill_no"] = bill;
    return body;
}

} // namespace

// A slot whose name ends in _data supplies the rows for the slot of the same name, which Qt Test
// then runs once for each row. The app is declared before the holder throughout, so the holder is
// destroyed first, while the server it talks to still exists.
class PartSalesTest : public QObject {
    Q_OBJECT
private slots:
    // ---- On the wire ---------------------------------------------------------------------------

    void readsAskWithoutQuery() {
        TestApp app;
        // Signing in supplies the token that the authorization check at the end of this test looks
        // for.
        app.signIn();
        app.server().onJson("GET", kPartSales,
                            json(R"({"status":true,"data":[{"id":1,"total_amount":15},7]})"));
        app.server().onJson("GET", kPartSales + QStringLiteral("/metadata"),
                            json(R"({"status":true,"data":{"bill_no":"SP000009"}})"));
        auto &service = SalesService::instance();
        LogCapture log;
        // The answer holds one object and the bare number 7. The number is left out and counted in
        // the log instead of failing the whole load.
        const QList<PartSaleModel> list = runTask(service.getPartSales());
        QCOMPARE(idsOf(list), QStringList({"1"}));
        QCOMPARE(list.first().totalAmount, 15.0);
        QVERIFY(log.has(
            QStringLiteral("SalesService.getPartSales: skipped 1 item(s) that are not objects")));
        QVERIFY(app.server().lastRequest().rawQuery.isEmpty());
        // The server's bill_no is read as the number for the next bill, not as that of an existing
        // sale.
        QCOMPARE(runTask(service.getPartSalesMetadata())->nextBillNo, QStringLiteral("SP000009"));
        QCOMPARE(app.server().lastRequest().header("authorization"),
                 QByteArray("Bearer test-token"));
    }

    // Ids are texts, so one with letters and a hyphen must reach the path unchanged, just as a
    // numeric one does.
    void writesGoToTheirAddresses_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "7"
                               << "/sales-part/7";
        QTest::newRow("text id") << "SP-A7"
                                 << "/sales-part/SP-A7";
    }
    // Creating posts to the collection address, while updating and deleting add the id to the path
    // and send no query. The create answer carries a record whose numeric id 7 is read as the text
    // "7"; for the other two, status true without any data is enough to be confirmed.
    void writesGoToTheirAddresses() {
        QFETCH(QString, id);
        QFETCH(QString, path);
        TestApp app;
        app.server().onJson("POST", kPartSales, json(R"({"status":true,"data":{"id":7}})"));
        app.server().onJson("PUT", path, json(R"({"status":true})"));
        app.server().onJson("DELETE", path, json(R"({"status":true})"));
        auto &service = SalesService::instance();
        const Json body = partSaleBody();

        QCOMPARE(runTask(service.createPartSale(body)).record->id, QStringLiteral("7"));
        QCOMPARE(app.server().lastRequest().method, QByteArray("POST"));
        COMPARE_JSON(app.server().lastRequest().json(), body);
        QVERIFY(runTask(service.updatePartSale(id, body)).confirmed);
        QCOMPARE(app.server().lastRequest().method, QByteArray("PUT"));
        QCOMPARE(app.server().lastRequest().path, path);
        QVERIFY(app.server().lastRequest().rawQuery.isEmpty());
        COMPARE_JSON(app.server().lastRequest().json(), body);
        QVERIFY(runTask(service.deletePartSale(id)).confirmed);
        QCOMPARE(app.server().lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(app.server().lastRequest().path, path);
        QVERIFY(app.server().lastRequest().rawQuery.isEmpty());
    }

    // The list is read leniently: the text "x" among the products is dropped and the object is
    // kept.
    void productsOfAManufacturer() {
        TestApp app;
        app.server().onJson(
            "GET", kPartSales + QStringLiteral("/products-by-manufacturer/6"),
            json(R"({"status":true,"data":[{"id":4,"name":"Oil","price":450},"x"]})"));
        auto &service = SalesService::instance();
        const QList<Json> products = runTask(service.getProductsByManufacturer("6"));
        QCOMPARE(products.size(), 1);
        QCOMPARE(JsonReader::readText(products.first(), {"name"}), QStringLiteral("Oil"));
        // Cleared so that the empty request list below proves that neither of the next two calls
        // reached the server.
        app.server().clearRequests();
        QVERIFY(runTask(service.getProductsByManufacturer(QString())).isEmpty());
        // In a URL path ".." means the parent step, so as an id it would point at another address.
        // Like an empty id, it yields an empty list with nothing sent.
        QVERIFY(runTask(service.getProductsByManufacturer(QStringLiteral(".."))).isEmpty());
        QVERIFY(app.server().requests().isEmpty());
        LogCapture log;
        // No answer is scripted for manufacturer 9. The caller still gets an empty list rather
        // than an exception, and the log is the only place that tells this failure from a
        // manufacturer without products.
        QVERIFY(runTask(service.getProductsByManufacturer(QStringLiteral("9"))).isEmpty());
        QVERIFY(
            log.hasStartingWith(QStringLiteral("SalesService.getProductsByManufacturer error: ")));
    }

    // ---- Loads ---------------------------------------------------------------------------------

    void confirmedEmptyListEmpties() {
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().onJson("GET", kPartSales, listOf({}));
        runTask(holder.fetchPartSales());
        QVERIFY(holder.partSales().isEmpty());
        QCOMPARE(holder.totalPartSalesAmount(), 0.0);
    }

    // Three of the four rows arrive with HTTP 200 and still count as failures: status is false,
    // status is absent although success is true, or data is a text instead of a list.
    void failedLoadKeepsTheList_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::newRow("server error") << 500 << json(R"({"message":"down"})");
        QTest::newRow("status false") << 200 << json(R"({"status":false})");
        QTest::newRow("never confirmed") << 200 << json(R"({"success":true,"data":[]})");
        QTest::newRow("no list") << 200 << json(R"({"status":true,"data":"none"})");
    }
    // The old sales stay on show and the failure is recorded in the store beside them. Both log
    // lines are expected because the service logs the error and still lets it reach the holder,
    // which needs it to tell a failure from an empty list.
    void failedLoadKeepsTheList() {
        QFETCH(int, status);
        QFETCH(Json, body);
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().onJson("GET", kPartSales, body, status);
        LogCapture log;
        runTask(holder.fetchPartSales());
        QCOMPARE(idsOf(holder.partSales()), QStringList({"1", "2", "3"}));
        QVERIFY(holder.partSaleStore().loadFailure().has_value());
        QVERIFY(log.hasStartingWith(QStringLiteral("SalesService.getPartSales error: ")));
        QVERIFY(log.hasStartingWith(QStringLiteral("SalesProvider.fetchPartSales error: ")));
    }

    // The first answer has customers but no bill number, so nextBillNo falls back to SP000001. The
    // two later answers, one confirmed without data and one with status 500, must neither replace
    // the metadata nor notify listeners, which is why the change count stays at 1.
    void metadataIsKeptUntilNewMetadataComes() {
        TestApp app;
        SalesProvider holder;
        const QString address = kPartSales + QStringLiteral("/metadata");
        app.server().onJson("GET", address,
                            json(R"({"status":true,"data":{"customers":[{"id":7,"name":"R"}]}})"));
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        runTask(holder.fetchPartSalesMetadata());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(holder.partSaleMetadata()->nextBillNo, QStringLiteral("SP000001"));
        for (const auto &[body, status] : {std::pair{json(R"({"status":true})"), 200},
                                           std::pair{json(R"({"message":"down"})"), 500}}) {
            // The address already has an answer from the first load, so it is replaced here rather
            // than added to.
            app.server().replaceJson("GET", address, body, status);
            runTask(holder.fetchPartSalesMetadata());
        }
        QCOMPARE(changes.count(), 1);
        QCOMPARE(holder.partSaleMetadata()->customers.size(), 1);
    }

    // Both totals are 0 before anything is loaded, and they follow the list as it is shown, not
    // only the confirmed sales. The provisional sale adds 1200, so 1349.5 becomes 2549.5 with a
    // count of 4, and the roll-back after the failure returns the sum to 1349.5.
    void totalsCoverEverySale() {
        TestApp app;
        SalesProvider holder;
        QCOMPARE(holder.totalPartSalesAmount(), 0.0);
        QCOMPARE(holder.totalPartSalesCount(), 0);
        loadThreePartSales(app, holder);
        QCOMPARE(holder.totalPartSalesCount(), 3);
        QCOMPARE(holder.totalPartSalesAmount(), 1349.5);
        // A provisional sale counts while it is shown.
        app.server().on("POST", kPartSales, delayed(json(R"({"message":"down"})"), 100, 500));
        // The call runs as far as showing the sale before it hands back the task, so the checks
        // can be made before the task is awaited. The delayed answer keeps the sale pending
        // meanwhile.
        auto add = holder.addPartSale(partSaleBody());
        QCOMPARE(holder.totalPartSalesCount(), 4);
        QCOMPARE(holder.totalPartSalesAmount(), 2549.5);
        runTask(std::move(add));
        QCOMPARE(holder.totalPartSalesAmount(), 1349.5);
    }

    // ---- Adding --------------------------------------------------------------------------------

    void addShowsAProvisionalSaleThenTheServers() {
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().onJson("GET", kPartSales + QStringLiteral("/metadata"), json(R"({
            "status":true,"data":{"customers":[{"id":7,"name":"Meera Nair"}],
            "products":[{"id":4,"name":"Engine Oil 1L"}]}})"));
        runTask(holder.fetchPartSalesMetadata());
        app.server().on("POST", kPartSales,
                        delayed(json(R"({"status":true,"data":{"id":44,"bill_no":"SP000010",
                                        "customer_name":"Meera Nair","total_amount":1200}})"),
                                100));
        auto task = holder.addPartSale(partSaleBody());
        // A copy, so these checks hold the provisional values even after the server's sale takes
        // their place.
        const PartSaleModel shown = holder.partSales().first();
        QVERIFY(QRegularExpression(QStringLiteral("^PS-[0-9]{13,}$")).match(shown.id).hasMatch());
        QCOMPARE(shown.billNo, QStringLiteral("SP000010"));
        QCOMPARE(shown.customerName, QStringLiteral("Meera Nair"));
        QCOMPARE(shown.customerId, std::optional<QString>(QStringLiteral("7")));
        // The body names neither a status nor a payment mode, so "Paid" and "Cash" are what a
        // provisional sale assumes.
        QCOMPARE(shown.status, QStringLiteral("Paid"));
        QCOMPARE(shown.paymentMode, QStringLiteral("Cash"));
        QCOMPARE(shown.totalAmount, 1200.0);
        // Counts pieces, not rows: 2 + 1 = 3, although the sale has only two lines.
        QCOMPARE(shown.itemCount, qint64(3));
        QCOMPARE(shown.items.size(), 2);
        QCOMPARE(shown.items.at(0).productName, QStringLiteral("Engine Oil 1L"));
        QCOMPARE(shown.items.at(1).productName, QStringLiteral("Spare Part"));
        QVERIFY(holder.partSaleStore().isPending(shown.id));

        QVERIFY(runTask(std::move(task)).ok);
        // The server's sale takes over the provisional one's place at the front, so the list shows
        // 44 once and no PS- entry is left behind.
        QCOMPARE(idsOf(holder.partSales()), QStringList({"44", "1", "2", "3"}));
        // Sent as the form built it.
        COMPARE_JSON(app.server().lastRequest().json(), partSaleBody());
    }

    // A bill number of two spaces counts as blank and gets BILL- with six digits, so the sale can
    // be recognised while it waits. No metadata is loaded here, so the customer's name is made
    // from the id in cus_name, giving "Customer 7".
    void blankBillGetsAProvisionalNumber() {
        TestApp app;
        SalesProvider holder;
        app.server().on("POST", kPartSales,
                        delayed(json(R"({"status":true,"data":{"id":1}})"), 100));
        auto task = holder.addPartSale(partSaleWithBill(partSaleBody(), "  "));
        QVERIFY(QRegularExpression(QStringLiteral("^BILL-[0-9]{6}$"))
                    .match(holder.partSales().first().billNo)
                    .hasMatch());
        QCOMPARE(holder.partSales().first().customerName, QStringLiteral("Customer 7"));
        runTask(std::move(task));
    }

    // The message column holds what the user is to be told: the server's own words where it sent
    // some, otherwise an empty text.
    void failedAddRemovesTheSale_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error")
            << 500 << json(R"({"message":"Stock too low"})") << QStringLiteral("Stock too low");
        QTest::newRow("status false") << 200 << json(R"({"status":false,"message":"Bill exists"})")
                                      << QStringLiteral("Bill exists");
        QTest::newRow("not confirmed") << 200 << json(R"({"success":true})") << QString();
    }
    // Whatever the kind of failure, the outcome is not ok and the list ends as it began.
    void failedAddRemovesTheSale() {
        QFETCH(int, status);
        QFETCH(Json, body);
        QFETCH(QString, message);
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().on("POST", kPartSales, delayed(body, 50, status));
        QSignalSpy changes(&holder, &ChangeNotifier::changed);
        const WriteOutcome outcome = runTask(holder.addPartSale(partSaleBody()));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QCOMPARE(idsOf(holder.partSales()), QStringList({"1", "2", "3"}));
        QCOMPARE(changes.count(), 2); // shown, then taken back
    }

    // The server confirms the add but returns no sale, so the holder has nothing to put in place
    // of the provisional one and asks for the whole list.
    void confirmedAddWithoutSaleReloads() {
        TestApp app;
        SalesProvider holder;
        app.server().onJson("POST", kPartSales, json(R"({"status":true})"));
        app.server().on("GET", kPartSales, delayed(listOf({partSale(5)}), 100));
        QVERIFY(runTask(holder.addPartSale(partSaleBody())).ok);
        // The add finishes without waiting for the reload, so the provisional sale is still shown.
        // This check relies on the GET being delayed; the next line then lets the event loop run
        // until sale 5 has arrived.
        QVERIFY(holder.partSales().first().id.startsWith(QStringLiteral("PS-")));
        QTRY_COMPARE(idsOf(holder.partSales()), QStringList({"5"}));
    }

    // ---- Updating ------------------------------------------------------------------------------

    void updateShowsTheSentValuesThenTheServers() {
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        Json body = partSaleBody("SP000002");
        // Marks the first row as the existing line of sale 2, whose id is 2 x 10 = 20. The body
        // sends no product name, yet the shown line must still read "Engine Oil", the name held
        // from the load.
        body["products"][0]["tr_id"] = 20;
        app.server().on("PUT", kPartSales + QStringLiteral("/2"),
                        delayed(json(R"({"status":true,"data":{"id":2,"bill_no":"SP000002",
                                        "total_amount":1200,"payment_status":1}})"),
                                100));
        auto task = holder.updatePartSale(QStringLiteral("2"), body);
        // Sale 2 keeps its place at index 1 and already shows the sent date and total before the
        // server has answered.
        const PartSaleModel shown = holder.partSales().at(1);
        QCOMPARE(shown.date, QStringLiteral("2026-02-01"));
        QCOMPARE(shown.totalAmount, 1200.0);
        QCOMPARE(shown.items.at(0).productName, QStringLiteral("Engine Oil"));
        QVERIFY(runTask(std::move(task)).ok);
        QCOMPARE(idsOf(holder.partSales()), QStringList({"1", "2", "3"}));
        // The server's payment_status 1 reads as "Partially Paid". The sent body has no such
        // field, so this text shows that the answer has replaced the local values.
        QCOMPARE(holder.partSales().at(1).status, QStringLiteral("Partially Paid"));
        COMPARE_JSON(app.server().lastRequest().json(), body);
    }

    // The same three kinds of refusal as for adding; the last has no message, so the outcome's
    // message must be empty.
    void refusedOrFailedUpdateRestoresTheSale_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << 500 << json(R"({"message":"Locked"})") << "Locked";
        QTest::newRow("status false")
            << 200 << json(R"({"status":false,"message":"Closed day"})") << "Closed day";
        QTest::newRow("not confirmed") << 200 << json(R"({"success":true})") << "";
    }
    void refusedOrFailedUpdateRestoresTheSale() {
        QFETCH(int, status);
        QFETCH(Json, body);
        QFETCH(QString, message);
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        // A copy taken before the update, so the final comparison covers the whole record,
        // including the fields the update had overwritten, and not just its id.
        const PartSaleModel old = holder.partSales().at(1);
        app.server().on("PUT", kPartSales + QStringLiteral("/2"), delayed(body, 50, status));
        const WriteOutcome outcome =
            runTask(holder.updatePartSale(QStringLiteral("2"), partSaleBody()));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QCOMPARE(holder.partSales().at(1), old);
    }

    // A confirmation without a sale makes the holder reload here as well. The new list lacks sale
    // 3 and gives sale 1 a total of 5 instead of the sent 1200, so both checks can pass only on
    // reloaded data.
    void confirmedUpdateWithoutSaleReloads() {
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().onJson("PUT", kPartSales + QStringLiteral("/1"), json(R"({"status":true})"));
        app.server().onJson("GET", kPartSales, listOf({partSale(1, 5), partSale(2)}));
        QVERIFY(runTask(holder.updatePartSale(QStringLiteral("1"), partSaleBody())).ok);
        QTRY_COMPARE(idsOf(holder.partSales()), QStringList({"1", "2"}));
        QCOMPARE(holder.partSales().first().totalAmount, 5.0);
    }

    // ---- Deleting and local sales --------------------------------------------------------------

    void deleteRollsBackAtTheOldPlace_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << 500 << json(R"({"message":"down"})") << "down";
        QTest::newRow("status false")
            << 200 << json(R"({"status":false,"message":"Invoiced"})") << "Invoiced";
        QTest::newRow("not confirmed") << 200 << json(R"({"success":true})") << "";
    }
    // Sale 2 is chosen because it sits in the middle: put back at the front or the end, the order
    // would no longer be 1, 2, 3. The list is also checked before the answer, when the sale must
    // already be gone.
    void deleteRollsBackAtTheOldPlace() {
        QFETCH(int, status);
        QFETCH(Json, body);
        QFETCH(QString, message);
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().on("DELETE", kPartSales + QStringLiteral("/2"), delayed(body, 100, status));
        auto task = holder.deletePartSale(QStringLiteral("2"));
        QCOMPARE(idsOf(holder.partSales()), QStringList({"1", "3"}));
        const WriteOutcome outcome = runTask(std::move(task));
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.message, message);
        QCOMPARE(idsOf(holder.partSales()), QStringList({"1", "2", "3"}));
    }

    void confirmedDeleteRemovesTheSale() {
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().onJson("DELETE", kPartSales + QStringLiteral("/2"),
                            json(R"({"status":true})"));
        QVERIFY(runTask(holder.deletePartSale(QStringLiteral("2"))).ok);
        QCOMPARE(idsOf(holder.partSales()), QStringList({"1", "3"}));
    }

    // Until the create is answered, its sale has only a local id that the server does not know.
    // Updating or deleting it therefore succeeds in the list alone.
    void localSalesNeverTravel() {
        TestApp app;
        SalesProvider holder;
        // The long delay keeps the create unanswered while the update and the delete run on its
        // provisional sale.
        app.server().on("POST", kPartSales, delayed(json(R"({"message":"down"})"), 150, 500));
        auto add = holder.addPartSale(partSaleBody());
        const QString local = holder.partSales().first().id;
        QVERIFY(runTask(holder.updatePartSale(local, partSaleWithBill(partSaleBody(), "SP7"))).ok);
        QCOMPARE(holder.partSales().first().billNo, QStringLiteral("SP7"));
        QVERIFY(runTask(holder.deletePartSale(local)).ok);
        QVERIFY(holder.partSales().isEmpty());
        // The create then fails with its sale already deleted. It is awaited before the requests
        // are counted, so the count covers its whole course.
        runTask(std::move(add));
        QCOMPARE(app.server().requests().size(), 1); // the create only
    }

    // A confirmed empty vehicle list empties only the vehicle sales; the three part sales loaded
    // before it must remain.
    void vehicleAndPartSalesStayApart() {
        TestApp app;
        SalesProvider holder;
        loadThreePartSales(app, holder);
        app.server().onJson("GET", QStringLiteral("/vehicle-sales"), listOf({}));
        runTask(holder.fetchVehicleSales());
        QCOMPARE(holder.totalPartSalesCount(), 3);
        QCOMPARE(holder.totalVehicleSalesCount(), 0);
    }
};
// The class has Q_OBJECT in a .cpp file, so its moc output is included below, after the full
// definition that it needs.
KESTROVE_TEST(PartSalesTest)

#include "part_sales_test.moc"
