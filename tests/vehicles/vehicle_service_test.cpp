// Every vehicle call on the wire: method, path, query, JSON body in order, multipart fields and
// file parts with `_method`, the reading of replies and the delete outcome.

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"
#include "services/api/vehicle_service.h"
#include "support/request_parts.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using Call = std::function<void()>;

namespace {

// The service is one shared instance, while each test sets up its own TestApp. Fetching it at the
// point of use keeps the tests free of a stored reference.
VehicleService &service() {
    return VehicleService::instance();
}

// A write as the vehicle holder's stores send it: through the collection, in the area's form, its
// answer read by the area's rule.
template <typename Record>
WriteAnswer<Record> added(const RestCollection &collection, Json body, FileEntries files = {}) {
    // Record appears only in the return type and cannot be deduced, so callers name it, as in
    // added<VehicleTypeModel>(...). The answer is in hand when this returns, which is why tests
    // can look at lastRequest() straight after.
    return VehicleService::writeAnswer<Record>(
        runTask(collection.add(std::move(body), std::move(files), VehicleService::writeForm())));
}

template <typename Record>
WriteAnswer<Record> updated(const RestCollection &collection, QString id, Json body,
                            FileEntries files = {}) {
    // The id becomes the last part of the path. An id that may not be sent makes this throw
    // std::invalid_argument, and a body with files goes out as POST with a `_method` field instead
    // of PUT.
    return VehicleService::writeAnswer<Record>(runTask(collection.update(
        std::move(id), std::move(body), std::move(files), VehicleService::writeForm())));
}

// An id that may not be sent gives false here and does not throw, unlike updated(). False
// therefore covers both a call that was held back and a reply that did not confirm the delete.
bool deleted(const RestCollection &collection, QString id) {
    return runTask(collection.remove(std::move(id), VehicleService::deleteRule)).confirmed;
}

// One expected request and the closure that causes it. The call is stored and not made, because it
// can run only after the test has set up its TestApp and scripted the reply.
struct CatalogueCall {
    const char *name;
    Call call;
    QByteArray method;
    QString path;
    QByteArray body;
};

// The table is built once, on first use, and lives until the program ends, so the references
// catalogueCalls() takes into it stay valid. Reads and deletes expect an empty QByteArray, meaning
// that no body is sent.
const QList<CatalogueCall> &catalogueCallTable() {
    static const QList<CatalogueCall> table{
        {"createType", Call([] {
             // The closure captures nothing and drops the answer; what counts is the request it
             // leaves on the server. The name of a type travels as `vehicaltype`, and that
             // spelling is part of what the row checks.
             added<VehicleTypeModel>(VehicleService::types(), VehicleService::typeBody("Van"));
         }),
         QByteArray("POST"), QStringLiteral("/vehicles/types"),
         QByteArray(R"({"vehicaltype":"Van"})")},
        {"updateType", Call([] {
             updated<VehicleTypeModel>(VehicleService::types(), "3",
                                       VehicleService::typeBody("Van"));
         }),
         QByteArray("PUT"), QStringLiteral("/vehicles/types/3"),
         QByteArray(R"({"vehicaltype":"Van"})")},
        {"createBrand", Call([] {
             // Here `vehicaltypes`, with an s, carries the id of the type and `vehicalbrand` the
             // name. The id was given as text and stays text in the body: "1" and not 1.
             added<VehicleBrand>(VehicleService::brands(), VehicleService::brandBody("1", "Honda"));
         }),
         QByteArray("POST"), QStringLiteral("/vehicles/brands"),
         QByteArray(R"({"vehicaltypes":"1","vehicalbrand":"Honda"})")},
        {"updateBrand", Call([] {
             updated<VehicleBrand>(VehicleService::brands(), "4",
                                   VehicleService::brandBody("1", "Honda"));
         }),
         QByteArray("PUT"), QStringLiteral("/vehicles/brands/4"),
         QByteArray(R"({"vehicaltypes":"1","vehicalbrand":"Honda"})")},
        {"createModel", Call([] {
             added<VehicleModelItem>(VehicleService::models(),
                                     VehicleService::modelBody("4", "City"));
         }),
         QByteArray("POST"), QStringLiteral("/vehicles/models"),
         QByteArray(R"({"brand_id":"4","model_name":"City"})")},
        {"updateModel", Call([] {
             updated<VehicleModelItem>(VehicleService::models(), "8",
                                       VehicleService::modelBody("4", "City"));
         }),
         QByteArray("PUT"), QStringLiteral("/vehicles/models/8"),
         QByteArray(R"({"brand_id":"4","model_name":"City"})")},
        {"createColor", Call([] {
             // The colour code is sent as `c_name`, one of the keys the colour reader accepts.
             added<VehicleColor>(VehicleService::colors(),
                                 VehicleService::colorBody("Red", "#FF0000"));
         }),
         QByteArray("POST"), QStringLiteral("/vehicles/colors"),
         QByteArray(R"({"color":"Red","c_name":"#FF0000"})")},
        {"updateColor", Call([] {
             // The code is passed without '#' this time and has to go out unchanged. colorBody()
             // adds nothing; the prefix is put on when a colour is read.
             updated<VehicleColor>(VehicleService::colors(), "2",
                                   VehicleService::colorBody("Red", "FF0000"));
         }),
         QByteArray("PUT"), QStringLiteral("/vehicles/colors/2"),
         QByteArray(R"({"color":"Red","c_name":"FF0000"})")},
        {"createFuelType", Call([] {
             added<FuelTypeModel>(VehicleService::fuelTypes(), VehicleService::fuelTypeBody("LPG"));
         }),
         QByteArray("POST"), QStringLiteral("/vehicles/fuel-types"),
         QByteArray(R"({"fuel_type":"LPG"})")},
        {"deleteType", Call([] { deleted(VehicleService::types(), "3"); }), QByteArray("DELETE"),
         QStringLiteral("/vehicles/types/3"), QByteArray()},
        {"deleteModel", Call([] { deleted(VehicleService::models(), "8"); }), QByteArray("DELETE"),
         QStringLiteral("/vehicles/models/8"), QByteArray()},
        {"getTypes", Call([] { runTask(service().getTypes()); }), QByteArray("GET"),
         QStringLiteral("/vehicles/types/list"), QByteArray()},
        {"getBrands", Call([] { runTask(service().getBrands()); }), QByteArray("GET"),
         QStringLiteral("/vehicles/brands/list"), QByteArray()},
        {"getModels", Call([] { runTask(service().getModels()); }), QByteArray("GET"),
         QStringLiteral("/vehicles/models/list"), QByteArray()},
        {"getColors", Call([] { runTask(service().getColors()); }), QByteArray("GET"),
         QStringLiteral("/vehicles/colors/list"), QByteArray()},
    };
    return table;
}

} // namespace

class VehicleServiceTest : public QObject {
    Q_OBJECT
private slots:
    // The list sits two levels down, at `data.data`, the shape of a paged reply. The single item
    // is enough to show that the path is followed and the count is right.
    void listAsksFiftyPerPageAndLogsOnlyTheCount() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/vehicles", Json::parse(R"({"status": true, "data": {"data": [
                                {"id": 1, "customer_name": "Asha Rao", "number_plate": "MH12"}]}})"));
        // The message has to be announced before the call that logs it. QTest compares the whole
        // text and fails the test if it never comes, so a change in the wording or the count shows
        // up here.
        QTest::ignoreMessage(QtDebugMsg, "VEHICLE API RESPONSE: 1 vehicles");
        const QList<VehicleModel> list = runTask(service().getVehicles());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.constFirst().numberPlate, QStringLiteral("MH12"));
        // The query is compared whole, so a further parameter would fail the test as well as a
        // different page size.
        QCOMPARE(app.server().lastRequest().rawQuery, QStringLiteral("per_page=50"));
        QCOMPARE(app.server().lastRequest().header("authorization"),
                 QByteArray("Bearer test-token"));
    }

    // A missing list and an empty one both count as no vehicles and raise no error, wherever in
    // the reply the list is absent. The rows use raw bytes so that the exact reply is visible.
    void listAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fails");
        QTest::newRow("data.data empty") << QByteArray(R"({"data": {"data": []}})") << 0 << false;
        QTest::newRow("object without a list") << QByteArray(R"({"data": {"x": 1}})") << 0 << false;
        QTest::newRow("plain list")
            << QByteArray(R"({"data": [{"id": 1}, {"id": 2}]})") << 2 << false;
        QTest::newRow("no data") << QByteArray(R"({"status": true})") << 0 << false;
        // One bad item fails the whole call; it is not skipped to return the other vehicle. The
        // count of 0 in this row is not compared.
        QTest::newRow("one item not an object")
            << QByteArray(R"({"data": [{"id": 1}, 2]})") << 0 << true;
    }
    void listAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(bool, fails);
        TestApp app;
        ScriptedResponse response;
        response.body = body;
        app.server().on("GET", "/vehicles", response);
        if (fails)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service().getVehicles()));
        else
            QCOMPARE(runTask(service().getVehicles()).size(), count);
    }

    // The id "a b" holds a space and still has to reach the right address. Routes are scripted
    // without the /api/v1 prefix, while `fullPath` shows the request with it.
    void detailAndMetadata() {
        TestApp app;
        app.server().onJson(
            "GET", "/vehicles/a b",
            Json{{"status", true}, {"data", {{"vehicle", {{"id", "a b"}}}, {"colors", {"Red"}}}}});
        app.server().onJson("GET", "/vehicles/metadata",
                            Json{{"data", {{"fuel_types", {{{"id", 1}, {"fuel_type", "CNG"}}}}}}});
        const auto detail = runTask(service().getVehicleDetail("a b"));
        QVERIFY(detail);
        // The vehicle itself has no colour in this reply; "Red" comes from the `colors` list
        // beside it, through the detail merge.
        QCOMPARE(detail->vehicle.color, QStringLiteral("Red"));
        QCOMPARE(app.server().lastRequest().fullPath, QStringLiteral("/api/v1/vehicles/a b"));
        const auto metadata = runTask(service().getMetadata());
        QVERIFY(metadata);
        QCOMPARE(metadata->fuelTypes.constFirst().name, QStringLiteral("CNG"));
        // lastRequest() now refers to the metadata call, so the detail request had to be checked
        // before this one was made. The metadata is asked for without a query.
        QCOMPARE(app.server().lastRequest().rawQuery, QString());
    }

    // A missing `data` and a null one both mean that the server answered without a record, which
    // callers see as an empty optional and not as an error.
    void recordRepliesWithoutDataAreAbsent() {
        TestApp app;
        app.server().onJson("POST", "/vehicles", Json{{"status", true}});
        app.server().onJson("GET", "/vehicles/metadata", Json{{"status", true}});
        app.server().onJson("GET", "/vehicles/4", Json{{"data", nullptr}});
        app.server().onJson("POST", "/vehicles/types", Json{{"data", "saved"}});
        QVERIFY(!added<VehicleModel>(VehicleService::vehicles(), Json::object()).record);
        QVERIFY(!runTask(service().getMetadata()));
        QVERIFY(!runTask(service().getVehicleDetail("4")));
        // A `data` that is there but not a record fails the call.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            added<VehicleTypeModel>(VehicleService::types(), VehicleService::typeBody("Van")));
    }

    // These ids are turned away before a request is built: the empty one, those with a letter
    // prefix, and "..", which in a path would mean the level above.
    void localIdsAreNeverSent_data() {
        QTest::addColumn<QString>("id");
        // An empty row name would be hard to find in the output, so the empty id is labelled
        // "empty".
        for (const char *id :
             {"", "VEH-1712345678901", "VT-1", "VB-22", "VM-3", "VC-4", "FT-5", ".."})
            QTest::newRow(*id ? id : "empty") << QString::fromLatin1(id);
    }
    // No reply is scripted, since nothing should be asked. Reads come back absent and deletes come
    // back false, but updates throw, so a caller saving changes cannot take a held-back write for
    // an answered one.
    void localIdsAreNeverSent() {
        QFETCH(QString, id);
        TestApp app;
        QVERIFY(!runTask(service().getVehicleDetail(id)));
        QVERIFY(!deleted(VehicleService::vehicles(), id));
        QVERIFY(!deleted(VehicleService::types(), id));
        QVERIFY(!deleted(VehicleService::brands(), id));
        QVERIFY(!deleted(VehicleService::models(), id));
        QVERIFY(!deleted(VehicleService::colors(), id));
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            updated<VehicleModel>(VehicleService::vehicles(), id, Json::object()));
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument,
            updated<VehicleTypeModel>(VehicleService::types(), id, VehicleService::typeBody("x")));
        // This has to come last: the return values above could also come from a refused or failed
        // request, and the count of 0 shows that none was made.
        QCOMPARE(app.server().requests().size(), 0);
    }

    // Only the JSON flag true under `success` confirms a delete. The text "true", a true `status`
    // and an empty body all give false, even though the call itself was answered.
    void deleteOutcome_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("done");
        QTest::newRow("success true") << QByteArray(R"({"success": true})") << true;
        QTest::newRow("status true only") << QByteArray(R"({"status": true})") << false;
        QTest::newRow("success as text") << QByteArray(R"({"success": "true"})") << false;
        QTest::newRow("empty body") << QByteArray() << false;
    }
    // The same reply is scripted for a vehicle and for a colour, which shows that both collections
    // go by the same delete rule.
    void deleteOutcome() {
        QFETCH(QByteArray, body);
        QFETCH(bool, done);
        TestApp app;
        ScriptedResponse response;
        response.body = body;
        app.server().on("DELETE", "/vehicles/7", response);
        app.server().on("DELETE", "/vehicles/colors/7", response);
        QCOMPARE(deleted(VehicleService::vehicles(), "7"), done);
        QCOMPARE(deleted(VehicleService::colors(), "7"), done);
        QCOMPARE(app.server().lastRequest().method, QByteArray("DELETE"));
    }

    void vehicleWritesAsJsonWithoutFiles() {
        TestApp app;
        app.server().onJson("PUT", "/vehicles/12",
                            Json{{"status", true}, {"data", {{"id", 12}, {"modelname", "City"}}}});
        app.server().onJson("POST", "/vehicles", Json{{"status", true}, {"data", {{"id", 13}}}});
        // A brace list with a single text makes a list of one, so `color` is ["Red"]. The null
        // model year is included to show that it is sent as null and not left out.
        const Json body = Json{{"vehical_id", 1}, {"color", {"Red"}}, {"modelyear", nullptr}};
        const auto saved = updated<VehicleModel>(VehicleService::vehicles(), "12", body).record;
        QVERIFY(saved);
        QCOMPARE(saved->model, QStringLiteral("City"));
        QCOMPARE(app.server().lastRequest().method, QByteArray("PUT"));
        // The body is compared as bytes, so the order of the keys, the spacing and the number
        // written without quotes all count, not just the values.
        QCOMPARE(app.server().lastRequest().body,
                 QByteArray(R"({"vehical_id":1,"color":["Red"],"modelyear":null})"));
        // The record comes from the reply and not from the body that was sent: the id 13 appears
        // only in the server's answer.
        QCOMPARE(added<VehicleModel>(VehicleService::vehicles(), body).record->id,
                 QStringLiteral("13"));
        QCOMPARE(app.server().lastRequest().method, QByteArray("POST"));
        QCOMPARE(app.server().lastRequest().header("content-type"), QByteArray("application/json"));
    }

    void vehicleWritesWithFilesGoAsMultipart() {
        TestApp app;
        // The directory and its files are deleted when this object goes out of scope, so it has to
        // outlive both calls below.
        QTemporaryDir dir;
        const QString first = dir.filePath("front.jpg");
        const QString second = dir.filePath("back.jpg");
        for (const QString &path : {first, second}) {
            // The file is closed when it leaves the loop body, which writes out its bytes before
            // the upload opens it again by path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("JPEG");
        }
        // The update is scripted as POST, not PUT, because with files the method travels in the
        // form. The replies carry no `data`, so the record is absent.
        app.server().onJson("POST", "/vehicles/12", Json{{"status", true}});
        app.server().onJson("POST", "/vehicles", Json{{"status", true}});
        const Json body = Json{
            {"vehical_id", 1},      {"modelname", "City"},       {"color", {"Red"}}, {"price", 0.0},
            {"modelyear", nullptr}, {"description", {"a", "b"}}, {"notes", {"oil"}}};
        const FileEntries files{{"image[]", first}, {"image[]", second}};
        QVERIFY(!updated<VehicleModel>(VehicleService::vehicles(), "12", body, files).record);
        RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/vehicles/12"));
        // Lists are spread over numbered fields, such as description[0] and description[1], and
        // null is sent as the word "null". `_method` follows the fields of the body and comes
        // before the files. File parts carry the bare file name without its directory.
        QCOMPARE(
            partTexts(request),
            (QStringList{"vehical_id=1", "modelname=City", "color[0]=Red", "price=0.0",
                         "modelyear=null", "description[0]=a", "description[1]=b", "notes[0]=oil",
                         "_method=PUT", "image[]=file:front.jpg", "image[]=file:back.jpg"}));
        // Parts 0 to 8 are the eight body fields and `_method`, so 9 is the first file. Its type
        // stays the general one although the name ends in .jpg.
        QCOMPARE(request.parts.at(9).contentType, QByteArray("application/octet-stream"));

        added<VehicleModel>(VehicleService::vehicles(), body, files);
        request = app.server().lastRequest();
        QCOMPARE(request.path, QStringLiteral("/vehicles"));
        // An added vehicle is a true POST, so the field that marks an update must be missing; with
        // it the server would be told to treat the request as PUT.
        QVERIFY(!partTexts(request).contains(QStringLiteral("_method=PUT")));
    }

    // The file is opened before the request goes out, so a path that cannot be read ends the call
    // with an exception and no half-filled vehicle is created.
    void unreadableFileSendsNothing() {
        TestApp app;
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 added<VehicleModel>(VehicleService::vehicles(), Json::object(),
                                                     {{"image[]", "/no/such/file.jpg"}}));
        QCOMPARE(app.server().requests().size(), 0);
    }

    // The column holds an index and not the closure, so the row is looked up again in the same
    // table when the test runs. Rows added to the table are picked up here without further
    // changes.
    void catalogueCalls_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < catalogueCallTable().size(); ++row)
            QTest::newRow(catalogueCallTable().at(row).name) << row;
    }
    void catalogueCalls() {
        QFETCH(int, row);
        const auto &[name, call, method, path, body] = catalogueCallTable().at(row);
        TestApp app;
        app.signIn();
        // The reply has no `data`, which lists read as empty and writes as no record. It suits all
        // the rows, since the outcome of the call is not looked at.
        app.server().onJson(method, path, Json{{"status", true}});
        call();
        // Exactly one request means that no list is fetched again behind a write and that nothing
        // is sent twice.
        QCOMPARE(app.server().requests().size(), 1);
        const RecordedRequest request = app.server().lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        // Unlike the vehicle list, the catalogue lists are asked for without a page size.
        QCOMPARE(request.rawQuery, QString());
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("authorization"), QByteArray("Bearer test-token"));
    }

    void catalogueListReads() {
        TestApp app;
        app.server().onJson("GET", "/vehicles/colors/list",
                            Json{{"data", {{{"id", 1}, {"color", "Red"}, {"c_name", "F00"}}}}});
        // Nested braces around a name and a value make an object, so `data` is {"x": 1} here and
        // not a list. In the next reply it is a list, but its item is the number 1; either fault
        // fails the read.
        app.server().onJson("GET", "/vehicles/types/list", Json{{"data", {{"x", 1}}}});
        app.server().onJson("GET", "/vehicles/brands/list", Json{{"data", {1}}});
        const QList<VehicleColor> colors = runTask(service().getColors());
        // The short code gets its '#' and is otherwise left alone: "F00" becomes "#F00" and is not
        // widened to six digits.
        QCOMPARE(colors.constFirst().hexCode, QStringLiteral("#F00"));
        // `data` must be a list of objects.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service().getTypes()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(service().getBrands()));
    }
};
KESTROVE_TEST(VehicleServiceTest)

#include "vehicle_service_test.moc"
