// Every inventory call on the wire (method, path, query, JSON body or multipart fields with
// `_method`), and the list, record, flag and catalogue rules of the replies.

#include "records/api/api_client.h"
#include "services/api/account_service.h"
#include "services/api/inventory_service.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using Call = std::function<void()>;
// Test tables keep their values by meta type, so the std::function has to be declared as one
// before it can be a column. The macro must stand outside a namespace, which is why it comes
// before the unnamed one.
Q_DECLARE_METATYPE(Call)

namespace {

// The rows call this inside their lambdas, so the service is first asked for work when the test
// runs the call, after its TestApp is up and signed in.
InventoryService &service() {
    return InventoryService::instance();
}

QStringList partsOf(const RecordedRequest &request) {
    QStringList parts;
    // A part with a file name shows as "image=file:logo.png", without its content, and another
    // part as "name=text". The order of the parts is kept, so the comparisons below also fix the
    // order in which they are sent.
    for (const MultipartPart &part : request.parts)
        parts.append(
            part.name + QLatin1Char('=') +
            (part.fileName.isEmpty() ? part.text() : QStringLiteral("file:") + part.fileName));
    return parts;
}

// Three kinds of value in one record: a text, a number and a list, to show how each is turned into
// a multipart field. It is shared, so a row that needs more fields works on a copy.
const Json kFields = json(R"({"name": "Oil Filter", "price": 280, "tax_id": [1, 3]})");

} // namespace

// Each test sets up its own TestApp, scripts the replies of its server, runs the call to its end
// with runTask, and then checks the result or the request that the server recorded. Replies must
// be scripted before the call is run.
class InventoryServiceTest : public QObject {
    Q_OBJECT
private slots:
    void callsOnTheWire_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path"); // as the server decodes it
        QTest::addColumn<QString>("query");
        // JSON body as text, or the multipart fields joined by "&"; empty for none.
        QTest::addColumn<QString>("body");
        // The Call parameter turns each lambda into the column's type; a lambda streamed directly
        // would have a type of its own, and Qt would refuse it. The C strings are converted for
        // the same reason.
        auto row = [](const char *name, Call call, const char *method, const char *path,
                      const char *query, const char *body) {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(path)
                                << QString::fromUtf8(query) << QString::fromUtf8(body);
        };
        // The four lists ask for 50 entries a page and name no page in the first request. The page
        // is added from the second one on, as listFollowsPages shows.
        row(
            "getProducts", [] { runTask(service().getProducts()); }, "GET", "/inventory/products",
            "per_page=50", "");
        row(
            "getStockList", [] { runTask(service().getStockList()); }, "GET", "/inventory/stock",
            "per_page=50", "");
        row(
            "getSuppliers", [] { runTask(service().getSuppliers()); }, "GET",
            "/inventory/suppliers", "per_page=50", "");
        row(
            "getPurchases", [] { runTask(service().getPurchases()); }, "GET",
            "/inventory/purchases", "per_page=50", "");
        // The blank in the id must reach the server as part of one path segment. The path is
        // compared after decoding, so it shows as a blank again.
        row(
            "getProductDetail", [] { runTask(service().getProductDetail("4 x")); }, "GET",
            "/inventory/products/4 x", "", "");
        row(
            "getSupplierDetail", [] { runTask(service().getSupplierDetail("2")); }, "GET",
            "/inventory/suppliers/2", "", "");
        row(
            "getPurchaseDetail", [] { runTask(service().getPurchaseDetail("9")); }, "GET",
            "/inventory/purchases/9", "", "");
        row(
            "getProductMetadata", [] { runTask(service().getProductMetadata()); }, "GET",
            "/inventory/products/metadata", "", "");
        // Fields travel as text in the order they were given: 280 as "280", and the list as one
        // field holding the JSON text [1,3], not as one field per entry.
        row(
            "addProduct", [] { runTask(service().addProduct(kFields, {})); }, "POST",
            "/inventory/products", "", "name=Oil Filter&price=280&tax_id=[1,3]");
        row(
            "updateProduct",
            [] {
                Json fields = kFields;
                // The caller's own _method must not win or be sent twice. The expected fields hold
                // it once, at the end, with the service's PUT.
                fields["_method"] = "PATCH";
                runTask(service().updateProduct("4", fields, {}));
            },
            "POST", "/inventory/products/4", "",
            "name=Oil Filter&price=280&tax_id=[1,3]&_method=PUT");
        row(
            "deleteProduct", [] { runTask(service().deleteProduct("4")); }, "DELETE",
            "/inventory/products/4", "", "");
        // Different numbers for product and quantity, so that swapped arguments would show in the
        // body.
        row(
            "manageStock", [] { runTask(service().manageStock(12, 30)); }, "POST",
            "/inventory/stock/manage", "", R"({"product_id":12,"quantity":30})");
        row(
            "addSupplier",
            [] { runTask(service().addSupplier(json(R"({"company_name": "Malabar"})"), {})); },
            "POST", "/inventory/suppliers", "", "company_name=Malabar");
        // With no file to send, the update still travels as multipart fields with _method, and
        // does not switch to JSON.
        row(
            "updateSupplier without files",
            [] { runTask(service().updateSupplier("2", json(R"({"email": "a@b.test"})"), {})); },
            "POST", "/inventory/suppliers/2", "", "email=a@b.test&_method=PUT");
        row(
            "deleteSupplier", [] { runTask(service().deleteSupplier("2")); }, "DELETE",
            "/inventory/suppliers/2", "", "");
        row(
            "addPurchase",
            [] { runTask(service().addPurchase(json(R"({"supplier_id": 2, "items": []})"))); },
            "POST", "/inventory/purchases", "", R"({"supplier_id":2,"items":[]})");
        // A purchase is updated with a plain JSON body and no _method, unlike products and
        // suppliers.
        row(
            "updatePurchase by POST",
            [] { runTask(service().updatePurchase("9", json(R"({"date": "2026-12-01"})"))); },
            "POST", "/inventory/purchases/9", "", R"({"date":"2026-12-01"})");
        row(
            "deletePurchase", [] { runTask(service().deletePurchase("9")); }, "DELETE",
            "/inventory/purchases/9", "", "");
        // The payment calls use /purchases, not /inventory/purchases as the calls above do.
        row(
            "getPurchasePayments", [] { runTask(service().getPurchasePayments("9")); }, "GET",
            "/purchases/9/payments", "", "");
        row(
            "payForPurchase",
            [] { runTask(service().payForPurchase("9 a", json(R"({"amount": 500})"))); }, "POST",
            "/purchases/9 a/pay", "", R"({"amount":500})");
        // Each catalogue has its own path and its own key for the name: color, unit_measurement
        // and manufacturer_name. They cannot share one body.
        row(
            "addColor", [] { runTask(service().addColor("Red")); }, "POST", "/vehicles/colors", "",
            R"({"color":"Red"})");
        row(
            "deleteColor", [] { runTask(service().deleteColor("3")); }, "DELETE",
            "/vehicles/colors/3", "", "");
        row(
            "addUnit", [] { runTask(service().addUnit("Litre")); }, "POST", "/units", "",
            R"({"unit_measurement":"Litre"})");
        row(
            "deleteUnit", [] { runTask(service().deleteUnit("4")); }, "DELETE", "/units/4", "", "");
        row(
            "addManufacturer", [] { runTask(service().addManufacturer("Bosch")); }, "POST",
            "/manufacturers", "", R"({"manufacturer_name":"Bosch"})");
        // An id that merely begins with dots is an ordinary one and has to be sent. Just "." and
        // ".." themselves are refused, along with the empty id.
        row(
            "deleteManufacturer", [] { runTask(service().deleteManufacturer("..x")); }, "DELETE",
            "/manufacturers/..x", "", "");
        row(
            "getTaxRates", [] { runTask(AccountService::instance().getTaxRates()); }, "GET",
            "/tax-rates", "", "");
    }
    void callsOnTheWire() {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, body);
        TestApp app;
        app.signIn();
        // One reply serves the whole table. The empty list suits the list calls, but a call that
        // wants a record, such as getProductDetail, throws on it, which is why the call below is
        // wrapped.
        app.server().onJson(method, path, Json{{"status", true}, {"data", Json::array()}});
        // Only the request counts here: a list's or a record's reading is tested below.
        try {
            call();
        } catch (const std::exception &) {
        }
        // Exactly one request also means no retry and no second page, so lastRequest is surely the
        // one the row is about.
        QCOMPARE(app.server().requests().size(), 1);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QCOMPARE(request.rawQuery, query);
        // Multipart requests are compared field by field, because the raw body also holds
        // boundaries and part headers. Other requests are compared by their exact body text, which
        // fixes the key order of the JSON as well.
        if (!request.parts.isEmpty())
            QCOMPARE(partsOf(request).join(QLatin1Char('&')), body);
        else
            QCOMPARE(QString::fromUtf8(request.body), body);
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
    }

    void listRule_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids"); // none: the load fails
        QTest::addColumn<bool>("fails");
        QTest::newRow("data holds the key")
            << QByteArray(R"({"data": {"products": [{"id": 1}, {"id": 2}]}})")
            << QStringList({"1", "2"}) << false;
        QTest::newRow("data is the list") << QByteArray(R"({"data": [{"id": 1}, {"id": 2}]})")
                                          << QStringList({"1", "2"}) << false;
        // No data key means an empty list, not an error. The object without the list, further
        // down, does fail: a reply of an unexpected shape must not look like an empty stock of
        // products.
        QTest::newRow("no data") << QByteArray(R"({"status": true})") << QStringList() << false;
        // The 5 and the "x" are skipped and the products on either side of them are kept, in
        // order.
        QTest::newRow("a stray entry is left out")
            << QByteArray(R"({"data": {"products": [{"id": 1}, 5, "x", {"id": 3}]}})")
            << QStringList({"1", "3"}) << false;
        QTest::newRow("object without the list")
            << QByteArray(R"({"data": {"items": [{"id": 1}]}})") << QStringList() << true;
        QTest::newRow("data is text") << QByteArray(R"({"data": "none"})") << QStringList() << true;
    }
    void listRule() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(bool, fails);
        TestApp app;
        ScriptedResponse response;
        response.body = body;
        app.server().on("GET", "/inventory/products", response);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service().getProducts()));
            return;
        }
        QStringList read;
        for (const ProductModel &product : runTask(service().getProducts()))
            read.append(product.id);
        QCOMPARE(read, ids);
    }

    void listFollowsPages() {
        TestApp app;
        // Two replies are scripted for the same path and are used in turn, one for each request.
        // The first says page 1 of 2, which makes the service ask again; the second says 2 of 2,
        // which ends the loop.
        app.server().onJson("GET", "/inventory/purchases", json(R"({"data": {"purchases": [
            {"id": 1}], "current_page": 1, "last_page": 2}})"));
        app.server().onJson("GET", "/inventory/purchases", json(R"({"data": {"purchases": [
            {"id": 2}], "current_page": 2, "last_page": 2}})"));
        QCOMPARE(runTask(service().getPurchases()).size(), 2);
        // The second request keeps per_page and adds the page after it. Dropping per_page could
        // change the size of the pages halfway through the list.
        QCOMPARE(app.server().lastRequest().rawQuery, QStringLiteral("per_page=50&page=2"));
    }

    void listLogsOnlyCounts() {
        TestApp app;
        app.server().onJson("GET", "/inventory/products",
                            json(R"({"data": [{"id": 1, "name": "Secret supplier price"}]})"));
        app.server().onJson("GET", "/inventory/stock", json(R"({"data": {"stock": []}})"));
        // Messages must be announced before the calls that log them. One that never comes fails
        // the test, and a plain string has to match the whole message, so a line with the
        // product's name in it would not be accepted in its place.
        QTest::ignoreMessage(QtDebugMsg, "PRODUCT API RESPONSE: 1 products");
        QTest::ignoreMessage(QtDebugMsg, "STOCK API RESPONSE: 0 rows");
        runTask(service().getProducts());
        runTask(service().getStockList());
    }

    void recordRule_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("fails");
        QTest::newRow("record") << QByteArray(R"({"data": {"id": 4, "name": "Oil"}})") << true
                                << false;
        // A reply without data counts as success with no record, while data of the wrong kind in
        // the next row is an error.
        QTest::newRow("no data") << QByteArray(R"({"status": true})") << false << false;
        QTest::newRow("data not an object") << QByteArray(R"({"data": [1]})") << false << true;
    }
    void recordRule() {
        QFETCH(QByteArray, body);
        QFETCH(bool, record);
        QFETCH(bool, fails);
        TestApp app;
        ScriptedResponse response;
        response.body = body;
        // The same reply is scripted for four calls: reading a product, adding one, updating a
        // purchase and reading its payments. They must agree on when a record is there, missing or
        // wrong.
        app.server().on("GET", "/inventory/products/4", response);
        app.server().on("POST", "/inventory/products", response);
        app.server().on("POST", "/inventory/purchases/9", response);
        app.server().on("GET", "/purchases/9/payments", response);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service().getProductDetail("4")));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     runTask(service().addProduct(Json::object(), {})));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     runTask(service().updatePurchase("9", Json::object())));
            QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                     runTask(service().getPurchasePayments("9")));
            return;
        }
        // The two reading calls return the optional record itself. The two writing calls return a
        // result that carries it as a member, so a write without a record can still be told from a
        // failed one, which throws.
        QCOMPARE(runTask(service().getProductDetail("4")).has_value(), record);
        QCOMPARE(runTask(service().addProduct(Json::object(), {})).record.has_value(), record);
        QCOMPARE(runTask(service().updatePurchase("9", Json::object())).record.has_value(), record);
        QCOMPARE(runTask(service().getPurchasePayments("9")).has_value(), record);
    }

    void flagRule_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("done");
        // An object confirms the call with a true status or a code of 200, and the types count:
        // "true" and "200" as text below do not. A success key alone is not looked at.
        QTest::newRow("status true") << QByteArray(R"({"status": true})") << true;
        QTest::newRow("code 200") << QByteArray(R"({"code": 200})") << true;
        QTest::newRow("success alone") << QByteArray(R"({"success": true})") << false;
        QTest::newRow("status as text") << QByteArray(R"({"status": "true"})") << false;
        QTest::newRow("code as text") << QByteArray(R"({"code": "200"})") << false;
        // A reply with nothing to read counts as done, and so does JSON that is not an object.
        // Only an object that fails to confirm gives false.
        QTest::newRow("empty body") << QByteArray() << true;
        QTest::newRow("JSON that is not an object") << QByteArray(R"("Deleted")") << true;
    }
    void flagRule() {
        QFETCH(QByteArray, body);
        QFETCH(bool, done);
        TestApp app;
        ScriptedResponse response;
        response.body = body;
        for (const char *path :
             {"/inventory/products/4", "/inventory/suppliers/4", "/inventory/purchases/4"})
            app.server().on("DELETE", QString::fromLatin1(path), response);
        app.server().on("POST", "/inventory/products/4", response);
        app.server().on("POST", "/inventory/stock/manage", response);
        app.server().on("POST", "/purchases/4/pay", response);
        // Deletes and the product update report this as confirmed, stock changes and payments as
        // done. The rule behind both is the same, so one expected value serves the six calls.
        QCOMPARE(runTask(service().deleteProduct("4")).confirmed, done);
        QCOMPARE(runTask(service().deleteSupplier("4")).confirmed, done);
        QCOMPARE(runTask(service().deletePurchase("4")).confirmed, done);
        QCOMPARE(runTask(service().updateProduct("4", Json::object(), {})).confirmed, done);
        QCOMPARE(runTask(service().manageStock(4, 1)).done, done);
        QCOMPARE(runTask(service().payForPurchase("4", Json::object())).done, done);
    }

    void catalogueRule() {
        TestApp app;
        app.server().onJson("POST", "/vehicles/colors", json(R"({"message": "Saved"})"));
        // The catalogue calls do not use the rule above: neither a lone message nor "success":
        // false in the body turns the result to false. The HTTP status decides, so the 422 below
        // throws.
        app.server().onJson("DELETE", "/units/4", json(R"({"success": false})"));
        app.server().onJson("POST", "/manufacturers", json(R"({"message": "Invalid"})"), 422);
        QVERIFY(runTask(service().addColor("Red")));
        QVERIFY(runTask(service().deleteUnit("4")));
        QVERIFY_THROWS_EXCEPTION(ApiException, runTask(service().addManufacturer("Bosch")));
    }

    void idsNoServerHasAreNeverSent_data() {
        QTest::addColumn<QString>("id");
        // Put into a path, these ids would point elsewhere: an empty one leaves the path of the
        // whole list, and URL rules resolve "." and ".." away, so /inventory/products/.. would
        // become /inventory/.
        QTest::newRow("empty") << QString();
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
    }
    void idsNoServerHasAreNeverSent() {
        QFETCH(QString, id);
        TestApp app;
        QVERIFY(!runTask(service().getProductDetail(id)));
        // sent is false when the request never left. That is a different answer from confirmed
        // being false, which can also follow a reply that did not confirm the delete.
        QVERIFY(!runTask(service().deleteProduct(id)).sent);
        QVERIFY(!runTask(service().deleteSupplier(id)).sent);
        QVERIFY(!runTask(service().deletePurchase(id)).sent);
        QVERIFY(!runTask(service().getPurchasePayments(id)));
        QVERIFY(!runTask(service().payForPurchase(id, Json::object())));
        QVERIFY(!runTask(service().deleteColor(id)));
        QVERIFY(!runTask(service().deleteUnit(id)));
        QVERIFY(!runTask(service().deleteManufacturer(id)));
        // The two updates throw instead of returning an empty result, so their callers have to
        // handle an exception for such an id.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 runTask(service().updateProduct(id, Json::object(), {})));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 runTask(service().updatePurchase(id, Json::object())));
        // This is the real check: the results above could also come from a request that was sent
        // and failed.
        QCOMPARE(app.server().requests().size(), 0);
    }

    void filesTravelAsParts() {
        TestApp app;
        // The folder and the file in it are removed when this object goes out of scope, so it has
        // to outlive the call that reads the file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("png");
        // Closing writes out the buffered bytes. Without it the service could open the file while
        // it is still empty.
        file.close();
        app.server().onJson("POST", "/inventory/suppliers/2", json(R"({"status": true})"));
        QVERIFY(runTask(service().updateSupplier("2", json(R"({"email": "a@b.test"})"),
                                                 {{QStringLiteral("image"), path}}))
                    .confirmed);
        // The fields come first, then _method, and the file last. The file's part carries just
        // logo.png and not the path of the temporary folder.
        QCOMPARE(partsOf(app.server().lastRequest()),
                 QStringList({"email=a@b.test", "_method=PUT", "image=file:logo.png"}));
    }

    void taxRateListOnlyUnderData_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("list") << QByteArray(R"({"data": [{"id": 1}, {"id": 2}]})") << 2;
        // A second data level is not searched, so the nested list gives 0 entries. Text under data
        // gives 0 as well, where the product list would throw.
        QTest::newRow("nested list") << QByteArray(R"({"data": {"data": [{"id": 1}]}})") << 0;
        QTest::newRow("text") << QByteArray(R"({"data": "none"})") << 0;
        // A body that is itself the list is read too, although it has no data key.
        QTest::newRow("bare list body") << QByteArray(R"([{"id": 1}])") << 1;
        QTest::newRow("no data") << QByteArray(R"({"status": true})") << 0;
    }
    void taxRateListOnlyUnderData() {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        TestApp app;
        ScriptedResponse response;
        response.body = body;
        app.server().on("GET", "/tax-rates", response);
        QCOMPARE(runTask(AccountService::instance().getTaxRates()).size(), count);
    }
};

// A class with Q_OBJECT in a source file needs its moc code included there, after the class is
// complete.
KESTROVE_TEST(InventoryServiceTest)
#include "inventory_service_test.moc"
