// The service records: keys read in order, defaults, names, type and status rules, markers in
// every form, custom fields, the detail merge, the metadata, and the body written in order.

#include "core/utils/json_reader.h"
#include "models/service_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QDate>
#include <QTest>
#include <stdexcept>

namespace {

using TestJson::j;

// Builds the list through each marker's own toJson, so tests that compare markers see the written
// form, with its rounding and its point and color keys, and not the raw members.
Json markersView(const QList<DamageMarker> &markers) {
    // Starting from an explicit array lets a model with no markers compare equal to [], which the
    // defaults test and several marker rows expect.
    Json list = Json::array();
    for (const DamageMarker &m : markers)
        list.push_back(m.toJson());
    return list;
}

// The fields a reader sets, by name; a field holding none shows as null.
Json view(const ServiceModel &s) {
    // The keys are the model's member names, not the payload's, so one expected object serves
    // whichever spelling the payload used. estimatedCost goes in as a plain number and markers as
    // a list. A field added to the model needs an entry here too, or the tests built on this view
    // cannot notice it.
    return Json{{"id", j(s.id)},
                {"jobNo", j(s.jobNo)},
                {"customerId", j(s.customerId)},
                {"customerName", j(s.customerName)},
                {"vehicleId", j(s.vehicleId)},
                {"vehicleName", j(s.vehicleName)},
                {"serviceDate", j(s.serviceDate)},
                {"repairCategory", j(s.repairCategory)},
                {"serviceType", j(s.serviceType)},
                {"assignedToId", j(s.assignedToId)},
                {"assignedToName", j(s.assignedToName)},
                {"status", j(s.status)},
                {"estimatedCost", s.estimatedCost},
                {"numberPlate", j(s.numberPlate)},
                {"branchId", j(s.branchId)},
                {"branchName", j(s.branchName)},
                {"title", j(s.title)},
                {"nextDate", j(s.nextDate)},
                {"details", j(s.details)},
                {"kms", j(s.kms)},
                {"markers", markersView(s.markers)},
                {"carDiagramUrl", j(s.carDiagramUrl)},
                {"carImageUrl", j(s.carImageUrl)},
                {"customFields", j(s.customFields)}};
}

// Gathers separate JSON values into one array, so that a single literal can check their number,
// order and content together.
Json listJson(const QList<Json> &items) {
    Json list = Json::array();
    for (const Json &item : items)
        list.push_back(item);
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The tests share no members: each builds its own model from a literal, so
// they can run in any order. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class ServiceRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void emptyObjectGivesTheDefaults() {
        COMPARE_JSON(view(ServiceModel::fromJson(Json::object())), json(R"({
            "id": "", "jobNo": "JOB-001", "customerId": "", "customerName": "Customer",
            "vehicleId": "", "vehicleName": "Vehicle", "serviceDate": "Today",
            "repairCategory": "General Servicing", "serviceType": "Paid", "assignedToId": "",
            "assignedToName": "Mechanic", "status": "Open", "estimatedCost": 0.0,
            "numberPlate": null, "branchId": null, "branchName": null, "title": null,
            "nextDate": null, "details": null, "kms": null, "markers": [],
            "carDiagramUrl": null, "carImageUrl": null, "customFields": null})"));
    }

    // Each row pairs a payload with the fields it must produce. Rows that give two keys for one
    // field fix which of them wins.
    void keyForms_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // Numeric ids and kms turn into text (57 gives "57"), while the charge goes the other way,
        // from "1500.50" to 1500.5. The payload has an image URL but no diagram URL, so the one
        // picture fills both fields.
        QTest::newRow("snake keys, numbers as text")
            << json(R"({"id": 57, "job_no": 42, "customer_id": 3, "vehicle_id": 9,
                        "service_date": "2026-03-01", "service_category": "Brakes",
                        "assign_to_id": 4, "assignee_name": "Ravi", "charge": "1500.50",
                        "branch_id": 2, "branch_name": "Pune", "title": "Noise",
                        "upcoming_service_date": "2026-09-01", "detail": "Front pads",
                        "kms": 12000, "car_image_url": "a.png"})")
            << json(R"({"id": "57", "jobNo": "42", "customerId": "3", "vehicleId": "9",
                        "serviceDate": "2026-03-01", "repairCategory": "Brakes",
                        "assignedToId": "4", "assignedToName": "Ravi", "estimatedCost": 1500.5,
                        "branchId": "2", "branchName": "Pune", "title": "Noise",
                        "nextDate": "2026-09-01", "details": "Front pads", "kms": "12000",
                        "carDiagramUrl": "a.png", "carImageUrl": "a.png"})");
        // The same fields under their other spellings, with kms_run read as kms. None of these
        // keys may depend on a snake-case partner being present.
        QTest::newRow("camel keys")
            << json(R"({"jobNo": "J-1", "customerId": "c", "vehicleId": "v", "serviceDate": "d",
                        "repairCategory": "r", "assignedToId": "a", "assignedToName": "n",
                        "estimatedCost": 900, "branchId": "b", "kms_run": "5"})")
            << json(R"({"jobNo": "J-1", "customerId": "c", "vehicleId": "v", "serviceDate": "d",
                        "repairCategory": "r", "assignedToId": "a", "assignedToName": "n",
                        "estimatedCost": 900.0, "branchId": "b", "kms": "5"})");
        // A null charge counts as absent, so the reader moves on to estimatedCost and gets 900.
        QTest::newRow("null charge gives way") << json(R"({"charge": null, "estimatedCost": 900})")
                                               << json(R"({"estimatedCost": 900.0})");
        // Text that is no number still counts as a charge: the search stops there and the cost is
        // 0, not the 900 under the later key.
        QTest::newRow("charge not a number") << json(R"({"charge": "abc", "estimatedCost": 900})")
                                             << json(R"({"estimatedCost": 0.0})");
        QTest::newRow("assign_to second")
            << json(R"({"assign_to": 8})") << json(R"({"assignedToId": "8"})");
        // The name is trimmed and the null last name adds nothing, not even a joining space, so "
        // Asha " gives "Asha".
        QTest::newRow("customer object")
            << json(R"({"customer": {"name": " Asha ", "lastname": null}})")
            << json(R"({"customerName": "Asha"})");
        // The key's presence decides, not its content: the empty customer_name keeps the customer
        // object from being read, and the empty result then falls back to the default label.
        QTest::newRow("empty customer_name wins")
            << json(R"({"customer_name": "", "customer": {"name": "Asha"}})")
            << json(R"({"customerName": "Customer"})");
        // The expected text is an ordinary string because the bracket and quote after MH12 would
        // end a raw string early.
        QTest::newRow("plate after model")
            << json(R"({"modelname": "City", "number_plate": "MH12"})")
            << json("{\"vehicleName\": \"City (MH12)\", \"numberPlate\": \"MH12\"}");
        // An empty plate is treated as none, so no empty brackets follow the model name.
        QTest::newRow("empty plate") << json(R"({"model_name": "City", "numberPlate": ""})")
                                     << json(R"({"vehicleName": "City"})");
        // An empty model name that is present does not fall back to "Vehicle"; the plate is still
        // appended, which leaves the leading space.
        QTest::newRow("empty model with plate") << json(R"({"modelname": "", "number_plate": "P"})")
                                                << json("{\"vehicleName\": \" (P)\"}");
        // Types are matched without regard to case and stored in one fixed spelling.
        QTest::newRow("FREE") << json(R"({"service_type": "FREE"})")
                              << json(R"({"serviceType": "Free"})");
        QTest::newRow("Repeat") << json(R"({"serviceType": "Repeat"})")
                                << json(R"({"serviceType": "Repeat"})");
        // A type outside the known ones becomes "Paid", the same value as when no type is given.
        QTest::newRow("other type")
            << json(R"({"service_type": "warranty"})") << json(R"({"serviceType": "Paid"})");
        // done_status outranks status when both are given, so "Pending" is ignored. The next two
        // rows show that the text "1" and true count as done just like the number 1.
        QTest::newRow("done 1") << json(R"({"done_status": 1, "status": "Pending"})")
                                << json(R"({"status": "Completed"})");
        QTest::newRow("done text 1")
            << json(R"({"done_status": "1"})") << json(R"({"status": "Completed"})");
        QTest::newRow("done true")
            << json(R"({"done_status": true})") << json(R"({"status": "Completed"})");
        // Not done means "In Progress" whatever status says, even if it says "Completed".
        QTest::newRow("done 0") << json(R"({"done_status": 0, "status": "Completed"})")
                                << json(R"({"status": "In Progress"})");
        // Here a null does not give way as it does for charge: the key is present, so it is read
        // as not done and "Open" is dropped.
        QTest::newRow("done null") << json(R"({"done_status": null, "status": "Open"})")
                                   << json(R"({"status": "In Progress"})");
        // Only without a done_status key does the status text itself come through.
        QTest::newRow("status without done")
            << json(R"({"status": "Pending"})") << json(R"({"status": "Pending"})");
        // A list of answers becomes an object keyed by id as text, so 3 turns into "3". The stray
        // 7 is skipped, and the answer without an id is kept under an empty key.
        QTest::newRow("customField list")
            << json(R"({"customField": [{"id": 3, "answer": "x"}, 7, {"answer": "y"}]})")
            << json(R"({"customFields": {"3": "x", "": "y"}})");
        QTest::newRow("customFields object") << json(R"({"customFields": {"warranty": 30}})")
                                             << json(R"({"customFields": {"warranty": 30}})");
        // Neither a string nor a list under these keys yields fields, and the result is null, not
        // an empty object.
        QTest::newRow("wrong-typed customFields gives none")
            << json(R"({"customField": "x", "customFields": [1]})")
            << json(R"({"customFields": null})");
    }
    void keyForms() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        // Only the fields named in expected are compared, so a row says nothing about the others.
        COMPARE_SOME_JSON(view(ServiceModel::fromJson(input)), expected);
    }

    // These rows list every key of each marker, so they also fix the defaults: 0 for a missing
    // coordinate, red for the colour, and the number repeated as the point.
    void markerForms_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // Coordinates and numbers given as text are converted, and point follows number when the
        // payload names none.
        QTest::newRow("objects") << json(R"({"markers": [{"x": "10.5", "y": 3, "number": "7",
                                                         "color": "blue"}]})")
                                 << json(R"([{"x": 10.5, "y": 3.0, "number": 7, "point": 7,
                                             "color": "blue"}])");
        // The whole list arrives as one string and is parsed first. Markers without a number take
        // their position counted from 1; the second keeps its own point "P" while its number is
        // still 2.
        QTest::newRow("one JSON text, no numbers")
            << Json{{"markers", R"([{"x": 1, "y": 2}, {"x": 3, "y": 4, "point": "P"}])"}}
            << json(R"([{"x": 1.0, "y": 2.0, "number": 1, "point": 1, "color": "red"},
                        {"x": 3.0, "y": 4.0, "number": 2, "point": "P", "color": "red"}])");
        // The 5 is dropped but still uses up position 2, so the marker after it is numbered 3.
        // Numbering after filtering would give 2.
        QTest::newRow("stray entries keep their places")
            << json(R"({"markers": [{"x": 1}, 5, {"x": 2}]})")
            << json(R"([{"x": 1.0, "y": 0.0, "number": 1, "point": 1, "color": "red"},
                        {"x": 2.0, "y": 0.0, "number": 3, "point": 3, "color": "red"}])");
        // An entry may itself be JSON text, and one that does not parse is left out without
        // spoiling the rest.
        QTest::newRow("entry as JSON text")
            << Json{{"markers", Json::array({R"({"x": 9, "number": 4})", "not json"})}}
            << json(R"([{"x": 9.0, "y": 0.0, "number": 4, "point": 4, "color": "red"}])");
        // 7.5 is not a whole number, so it is neither rounded nor cut: the position, 1, is used
        // instead.
        QTest::newRow("decimal number takes the place")
            << json(R"({"markers": [{"number": 7.5}]})")
            << json(R"([{"x": 0.0, "y": 0.0, "number": 1, "point": 1, "color": "red"}])");
        // With no markers at the top level, those inside the service object are read.
        QTest::newRow("under service") << json(R"({"service": {"markers": [{"x": 2}]}})")
                                       << json(R"([{"x": 2.0, "y": 0.0, "number": 1, "point": 1,
                                                   "color": "red"}])");
        // Unreadable text gives an empty list and no exception. The two rows below do the same for
        // text holding a single object, which is not wrapped into a list, and for a bare number.
        QTest::newRow("text that is not JSON")
            << json(R"({"markers": "no list here"})") << json("[]");
        QTest::newRow("text holding an object") << Json{{"markers", R"({"x": 1})"}} << json("[]");
        QTest::newRow("a number") << json(R"({"markers": 3})") << json("[]");
    }
    void markerForms() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        COMPARE_JSON(markersView(ServiceModel::fromJson(input).markers), expected);
    }

    void markerIsWrittenRounded() {
        // The second argument is the number to use when the payload has none, so 2 ends up as both
        // number and point. Writing rounds x to two decimals, 10.456 to 10.46.
        DamageMarker m = DamageMarker::fromJson(json(R"({"x": 10.456, "y": 3})"), 2);
        COMPARE_JSON(m.toJson(),
                     json(R"({"x": 10.46, "y": 3.0, "number": 2, "point": 2, "color": "red"})"));
    }

    void bodyIsWrittenInOrderWithPairedKeys() {
        ServiceModel s = ServiceModel::fromJson(json(R"({
            "job_no": "JOB-9", "customer_id": "42", "vehicle_id": "V7", "service_date": "2026-01-02",
            "service_category": "Brakes", "service_type": "FREE", "assign_to": "5",
            "charge": 1500, "title": "Noise", "details": "pads", "kms": "100",
            "markers": [{"x": 1, "y": 2}]})"));
        // Set after reading so that one custom key, markers, collides with a key the body already
        // writes, while the other two are new.
        s.customFields =
            json(R"({"warranty": 30, "markers": "replaced", "out_date": "2026-01-03"})");
        const Json body = s.toJson();
        // Order matters here: paired keys stand next to each other, the overridden markers key
        // keeps its original place, and new custom keys go to the end.
        QCOMPARE(keysOf(body),
                 (QStringList{"id",           "job_no",           "jobno",       "customer_id",
                              "Customername", "vehicle_id",       "vehicalname", "service_date",
                              "date",         "service_category", "repair_cat",  "service_type",
                              "assign_to",    "AssigneTo",        "charge",      "service_charge",
                              "title",        "detail",           "details",     "kms_run",
                              "kms",          "markers",          "warranty",    "out_date"}));
        // Ids that are all digits are written as numbers ("42" becomes 42), while "V7" and the kms
        // text stay strings. The type goes out in lower case, though the model holds "Free". The
        // custom value replaces the marker list outright.
        COMPARE_JSON(body, json(R"({"id": "", "job_no": "JOB-9", "jobno": "JOB-9",
            "customer_id": 42, "Customername": 42, "vehicle_id": "V7", "vehicalname": "V7",
            "service_date": "2026-01-02", "date": "2026-01-02", "service_category": "Brakes",
            "repair_cat": "Brakes", "service_type": "free", "assign_to": 5, "AssigneTo": 5,
            "charge": 1500.0, "service_charge": 1500.0, "title": "Noise", "detail": "pads",
            "details": "pads", "kms_run": "100", "kms": "100", "markers": "replaced",
            "warranty": 30, "out_date": "2026-01-03"})"));
    }

    void branchIsWrittenOnlyWhenHeld() {
        ServiceModel s;
        QVERIFY(!s.toJson().contains("branch_id"));
        QVERIFY(!s.toJson().contains("branch"));
        // Once a branch is held, its text id is written as the number 3.
        s.branchId = "3";
        COMPARE_JSON(s.toJson()["branch"], Json(3));
    }

    void detailMerge() {
        // Several keys appear at more than one level with different values, so each check below
        // shows which source won.
        const ServiceDetailDataModel d = ServiceDetailDataModel::fromJson(json(R"({
            "service": {"id": 12, "job_no": "J-12", "vehicle_id": 7, "mot_charge": "250",
                        "car_detail": {"fuel": "half"},
                        "markers": [{"x": 1}, {"x": 2}]},
            "vehicle": {"id": 7, "branch_id": 99, "modelname": "Swift", "number_plate": "MH1",
                        "vehicle_id": 1000},
            "customer": {"name": "Asha", "lastname": "Rao"},
            "assignee_name": "Ravi", "branch_name": "Pune",
            "markers": [],
            "images": [{"image_url": "a"}, {"image": ""}, "b", null],
            "notes": [{"notes": "n1"}, "n2"],
            "service_pros": [{"charge": 5}, 3],
            "more_info": {"k": 1}, "car_detail": {"fuel": "full"},
            "garage_info": {"system_name": "G"}, "washbay": {"washbay_charge": 100},
            "general": "not an object",
            "car_image_url": "pic.png"})"));
        // The service keeps its own id and ids; the vehicle fills only what it lacks.
        QCOMPARE(d.service.id, QStringLiteral("12"));
        // The vehicle's own vehicle_id of 1000 must not overwrite the service's 7.
        QCOMPARE(d.service.vehicleId, QStringLiteral("7"));
        // The service has no branch, so the vehicle's 99 fills the gap.
        QCOMPARE(d.service.branchId, std::optional<QString>("99"));
        QCOMPARE(d.service.vehicleName, QStringLiteral("Swift (MH1)"));
        QCOMPARE(d.service.customerName, QStringLiteral("Asha Rao"));
        QCOMPARE(d.service.assignedToName, QStringLiteral("Ravi"));
        QCOMPARE(d.service.branchName, std::optional<QString>("Pune"));
        // The top-level list is empty, and an empty list does not hide the two markers under
        // service.
        QCOMPARE(d.markers.size(), 2);
        // Images may be objects or plain strings; the empty one and the null are dropped.
        QCOMPARE(d.images, (QStringList{"a", "b"}));
        // A plain string is wrapped to match the object form, so readers of notes meet one shape.
        COMPARE_JSON(listJson(d.notes), json(R"([{"notes": "n1"}, {"notes": "n2"}])"));
        // Unlike a stray marker, an entry that is not an object stays in the list as an empty
        // object.
        COMPARE_JSON(listJson(d.servicePros), json(R"([{"charge": 5}, {}])"));
        // The top-level car_detail is folded into moreInfo, and its "full" wins over the "half"
        // inside service.
        COMPARE_JSON(d.moreInfo, json(R"({"k": 1, "car_detail": {"fuel": "full"}})"));
        QCOMPARE(d.motCharge, 250.0);
        QCOMPARE(d.assigneeName, std::optional<QString>("Ravi"));
        QVERIFY(d.garageInfo && d.washbay && d.customer && d.vehicle);
        // A section of the wrong type counts as absent.
        QVERIFY(!d.general);
        QCOMPARE(d.carDiagramUrl, std::optional<QString>("pic.png"));
        QCOMPARE(d.carImageUrl, std::optional<QString>("pic.png"));
    }

    void detailMarkersComeFromThePayloadFirst() {
        // The top-level markers come as JSON text, and the parsed list must reach both the detail
        // and the service inside it.
        const ServiceDetailDataModel d = ServiceDetailDataModel::fromJson(
            Json{{"service", {{"id", 1}}}, {"markers", R"([{"x": 5}])"}});
        QCOMPARE(d.markers.size(), 1);
        QCOMPARE(d.service.markers.size(), 1);
        QCOMPARE(d.markers.constFirst().x, 5.0);
    }

    void wrongTypedDetailListsGiveNone() {
        const ServiceDetailDataModel d = ServiceDetailDataModel::fromJson(
            json(R"({"images": {"a": 1}, "notes": "x", "service_pros": 3})"));
        QVERIFY(d.images.isEmpty());
        QVERIFY(d.notes.isEmpty());
        QVERIFY(d.servicePros.isEmpty());
        // With no service object in the payload, the inner service is still built, with an empty
        // id.
        QCOMPARE(d.service.id, QString());
    }

    void metadata() {
        const ServiceMetadataModel m = ServiceMetadataModel::fromJson(json(R"({
            "customers": [{"id": 1}, 5], "vehicles": null, "technicians": [],
            "repair_categories": [{"id": 1, "name": "Brakes"}], "branches": [{"id": 1}],
            "garage_details": {"system_name": "G"}})"));
        // No next_job_no was given, so this fallback applies; the built-in metadata uses another
        // pattern.
        QCOMPARE(m.nextJobNo, QStringLiteral("J000001"));
        COMPARE_JSON(listJson(m.customers), json(R"([{"id": 1}, {}])"));
        QVERIFY(m.vehicles.isEmpty());
        COMPARE_JSON(*m.garageInfo, json(R"({"system_name": "G"})"));
        // A null list reads as empty, but an object where a list belongs throws, where the detail
        // lists above would just come out empty.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ServiceMetadataModel::fromJson(json(R"({"customers": {}})")));
        QCOMPARE(ServiceMetadataModel::fromJson(json(R"({"next_job_no": 17})")).nextJobNo,
                 QStringLiteral("17"));
    }

    // A workshop's whole register comes with the metadata: each entry keeps what the service
    // form reads of it, and nothing else.
    void metadataKeepsWhatTheFormReads() {
        const ServiceMetadataModel m = ServiceMetadataModel::fromJson(json(R"({
            "customers": [{"id": 2, "firstname": "Priya", "name": "Priya", "lastname": "Nair",
                           "address": "Pune", "mobile_no": "98", "email": "p@x.in",
                           "gst_no": "G1", "notes": [1, 2, 3]}],
            "vehicles": [{"id": 6, "customer_id": 2, "vehicle_brand": "Honda",
                          "modelname": "Honda Activa", "number_plate": "MH01", "chassisno": "C9",
                          "engineno": "E9", "fuel_type": "Petrol", "images": ["a.png"]}],
            "technicians": [{"id": 1, "name": "Vikram", "salary": 40000}]})"));
        // The name kept is the one under name; firstname, gst_no and notes are dropped.
        COMPARE_JSON(listJson(m.customers), json(R"([{"id": 2, "name": "Priya",
            "lastname": "Nair", "address": "Pune", "mobile_no": "98", "email": "p@x.in"}])"));
        COMPARE_JSON(listJson(m.vehicles), json(R"([{"id": 6, "customer_id": 2,
            "modelname": "Honda Activa", "number_plate": "MH01", "chassisno": "C9",
            "engineno": "E9"}])"));
        COMPARE_JSON(listJson(m.technicians), json(R"([{"id": 1, "name": "Vikram"}])"));
    }

    void builtInMetadata() {
        const ServiceMetadataModel m = ServiceMetadataModel::defaults();
        // The year comes from the current date, so the expected number is built at run time.
        QCOMPARE(m.nextJobNo, QStringLiteral("JOB-%1-0001").arg(QDate::currentDate().year()));
        QCOMPARE(m.repairCategories.size(), 5);
        // Each built-in category carries its name under two keys, and both must hold the same
        // text.
        COMPARE_JSON(m.repairCategories.at(1), json(R"({"id": 2, "name": "Oil Change & Chain Lube",
                              "repair_category_name": "Oil Change & Chain Lube"})"));
        QVERIFY(m.customers.isEmpty() && !m.garageInfo);
    }
};

KESTROVE_TEST(ServiceRecordsTest)
#include "service_records_test.moc"
