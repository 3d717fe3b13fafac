// The job-card records: names from nested objects, dates of `jobcard_details`, lines from every
// source and their totals, the default labour line, the invoice and gate-pass rules, the gate pass
// with its fallbacks, and the keys written in order.

#include "core/utils/json_reader.h"
#include "models/jobcard_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>
#include <stdexcept>

namespace {

using TestJson::j;

// Flattens a card into one JSON object so that a table row can name just the fields it is about.
// Parts and labour appear as counts, and the grand total is the computed one, so a row can check
// the lines through their number and sum.
Json view(const JobCardModel &c) {
    return Json{{"id", j(c.id)},
                {"jobNo", j(c.jobNo)},
                {"customerId", j(c.customerId)},
                {"customerName", j(c.customerName)},
                {"customerMobile", j(c.customerMobile)},
                {"vehicleId", j(c.vehicleId)},
                {"vehicleName", j(c.vehicleName)},
                {"numberPlate", j(c.numberPlate)},
                {"inDate", j(c.inDate)},
                {"outDate", j(c.outDate)},
                {"assignedTo", j(c.assignedTo)},
                {"status", j(c.status)},
                {"doneStatusCode", j(c.doneStatusCode)},
                {"charge", c.charge ? Json(*c.charge) : Json()},
                {"hasInvoice", c.hasInvoice},
                {"upcomingServiceDate", j(c.upcomingServiceDate)},
                {"kmsRun", j(c.kmsRun)},
                {"nextKmsRun", j(c.nextKmsRun)},
                {"couponNo", j(c.couponNo)},
                {"gatePass", j(c.gatePass)},
                {"parts", c.partsUsed.size()},
                {"labour", c.laborItems.size()},
                {"grandTotal", c.grandTotal()}};
}

// The same flattening for a gate pass. Fields without a value come out as null, which lets a test
// tell "absent" from an empty text.
Json view(const GatePassModel &g) {
    return Json{{"id", j(g.id)},
                {"gatePassNo", j(g.gatePassNo)},
                {"jobNo", j(g.jobNo)},
                {"customerName", j(g.customerName)},
                {"customerMobile", j(g.customerMobile)},
                {"vehicleName", j(g.vehicleName)},
                {"numberPlate", j(g.numberPlate)},
                {"issuedDate", j(g.issuedDate)},
                {"outDateTime", j(g.outDateTime)},
                {"securityCheckedBy", j(g.securityCheckedBy)},
                {"pdfUrl", j(g.pdfUrl)},
                {"customerId", j(g.customerId)},
                {"vehicleId", j(g.vehicleId)}};
}

} // namespace

// These tests need no server or holder: each one feeds JSON to a record's fromJson and checks the
// resulting fields or the JSON written back.
class JobCardRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Compares the complete view, so a field added to view() needs its default here as well. The
    // number "J-" is the bare prefix, since there is no id to follow it.
    void emptyObjectGivesTheDefaults() {
        COMPARE_JSON(view(JobCardModel::fromJson(Json::object())), json(R"({
            "id": "", "jobNo": "J-", "customerId": "", "customerName": "Valued Customer",
            "customerMobile": "", "vehicleId": "", "vehicleName": "Workshop Vehicle",
            "numberPlate": "", "inDate": "Today", "outDate": "Pending Completion",
            "assignedTo": "Senior Technician", "status": "In Progress", "doneStatusCode": null,
            "charge": null, "hasInvoice": false, "upcomingServiceDate": null, "kmsRun": null,
            "nextKmsRun": null, "couponNo": null, "gatePass": null, "parts": 0, "labour": 0,
            "grandTotal": 0.0})"));
    }

    // A server that nests whole records in each job card: the card keeps what its pages read.
    void nestedRecordsKeepWhatThePagesRead() {
        // Each nested record is cut down to a set of keys. The customer loses `firstname`,
        // `gst_no` and `notes`, the vehicle its brand, fuel type and images, and the assignee the
        // salary.
        const JobCardModel c = JobCardModel::fromJson(json(R"({"id": 5,
            "customer": {"id": 9, "firstname": "Asha", "name": "Asha", "mobile_no": "98",
                         "address": "Pune", "email": "a@x.in", "gst_no": "G", "notes": [1]},
            "vehicle": {"id": 3, "vehicle_brand": "Maruti", "model_name": "Maruti Swift",
                        "number_plate": "MH1", "engineno": "E1", "chassisno": "C1",
                        "fuel_type": "Petrol", "images": ["a.png"]},
            "assignee": {"id": 2, "name": "Ravi", "salary": 40000}})"));
        COMPARE_JSON(*c.customer, json(R"({"id": 9, "name": "Asha", "mobile_no": "98",
                                           "address": "Pune", "email": "a@x.in"})"));
        COMPARE_JSON(*c.vehicle, json(R"({"id": 3, "model_name": "Maruti Swift",
                                          "number_plate": "MH1", "engineno": "E1",
                                          "chassisno": "C1"})"));
        COMPARE_JSON(*c.assignee, json(R"({"id": 2, "name": "Ravi"})"));
        // A customer given as plain text isn't an object, so the card holds no customer at all
        // instead of failing.
        QVERIFY(!JobCardModel::fromJson(json(R"({"customer": "Asha"})")).customer);
    }

    void jobCardForms_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // The empty `customer_name` counts as missing, so the nested name "Asha" is used. With no
        // job number given, it is built from the id as "J-5".
        QTest::newRow("nested objects fill what is empty")
            << json(R"({"id": 5, "customer_name": "", "customer": {"id": 9, "name": "Asha",
                        "mobile_no": "98"}, "vehicle": {"id": 3, "model": "Swift",
                        "number_plate": "MH1"}, "assignee": {"name": "Ravi"}})")
            << json(R"({"id": "5", "jobNo": "J-5", "customerId": "9", "customerName": "Asha",
                        "customerMobile": "98", "vehicleId": "3", "vehicleName": "Swift",
                        "numberPlate": "MH1", "assignedTo": "Ravi"})");
        // With neither a vehicle name nor a nested vehicle, the plate goes into the fallback name,
        // in place of the plain "Workshop Vehicle".
        QTest::newRow("plate only")
            << json(R"({"number_plate": "KA01"})") << json("{\"vehicleName\": \"Vehicle (KA01)\"}");
        QTest::newRow("number keys take their text form")
            << json(R"({"job_no": 42, "customer_name": 7, "vehicle_name": 1.5})")
            << json(R"({"jobNo": "42", "customerName": "7", "vehicleName": "1.5"})");
        QTest::newRow("done code 1") << json(R"({"done_status_code": 1})")
                                     << json(R"({"status": "Completed", "doneStatusCode": 1})");
        // The text "1" under `done_status` is still read as code 1, but it doesn't move the status
        // to "Completed" the way the number under `done_status_code` does.
        QTest::newRow("done text 1") << json(R"({"done_status": "1"})")
                                     << json(R"({"status": "In Progress", "doneStatusCode": 1})");
        // A status sent by the server wins over one derived from the done code.
        QTest::newRow("status kept") << json(R"({"status": "Gate Pass Issued", "done_status": 1})")
                                     << json(R"({"status": "Gate Pass Issued"})");
        // Values in `jobcard_details` override the top-level ones one by one. The null `out_date`
        // overrides nothing, so "o1" stays, while "d2" replaces "d1" and "n2" replaces "n1". The
        // key `coupan_no` is spelled as the server sends it.
        QTest::newRow("jobcard_details replace the dates")
            << json(R"({"service_date": "d1", "outDate": "o1", "upcoming_service_date": "n1",
                        "jobcard_details": {"in_date": "d2", "out_date": null, "next_date": "n2",
                        "kms_run": 1200, "next_kms_run": 5000, "coupan_no": "C1"}})")
            << json(R"({"inDate": "d2", "outDate": "o1", "upcomingServiceDate": "n2",
                        "kmsRun": "1200", "nextKmsRun": "5000", "couponNo": "C1"})");
        // A card with a charge and no lines gets one labour line of that amount, so its total is
        // 1200 and not 0.
        QTest::newRow("charge only gives one labour line")
            << json(R"({"charge": 1200})")
            << json(R"({"charge": 1200.0, "labour": 1, "parts": 0, "grandTotal": 1200.0})");
        // The text "0" is read as the number zero, and a zero charge creates no labour line.
        QTest::newRow("charge 0 gives none")
            << json(R"({"charge": "0"})") << json(R"({"labour": 0, "grandTotal": 0.0})");
        // Text that isn't a number leaves the charge unset, which differs from a charge of zero.
        QTest::newRow("charge not a number")
            << json(R"({"charge": "x"})") << json(R"({"charge": null})");
        // Once there are lines, the charge of 99 stays out of the total: 2 × 150 for the part plus
        // 300 for labour gives 600. The stray text is skipped and the other lines are kept,
        // whereas a stray element in a whole list answer rejects that answer.
        QTest::newRow("lines win over charge")
            << json(R"({"charge": 99, "products": [{"qty": 2, "price": 150}, "stray"],
                        "laborItems": [{"charge": 300}]})")
            << json(R"({"parts": 1, "labour": 1, "grandTotal": 600.0})");
        // Service details add to the lines already read. "PRODUCT" in capitals is still a part,
        // "wash" becomes labour and the 3 is skipped. A missing quantity counts as 1, so the total
        // is 1 + 10 + 5 = 16.
        QTest::newRow("service details after the lines")
            << json(R"({"partsUsed": [{"price": 1}], "service_details": [
                        {"type": "PRODUCT", "price": 10}, {"type": "wash", "charge": 5}, 3]})")
            << json(R"({"parts": 2, "labour": 1, "grandTotal": 16.0})");
        QTest::newRow("has_invoice text 1")
            << json(R"({"has_invoice": "1"})") << json(R"({"hasInvoice": true})");
        QTest::newRow("has_invoice 1")
            << json(R"({"has_invoice": 1})") << json(R"({"hasInvoice": true})");
        QTest::newRow("invoice object")
            << json(R"({"invoice": {"id": 1}})") << json(R"({"hasInvoice": true})");
        // Having a `sales_id` is enough to mark the card as invoiced, even when its value is 0.
        QTest::newRow("sales_id") << json(R"({"sales_id": 0})") << json(R"({"hasInvoice": true})");
        // An empty invoice object doesn't count as an invoice, although the key is there.
        QTest::newRow("empty invoice")
            << json(R"({"invoice": {}})") << json(R"({"hasInvoice": false})");
        // The empty object is passed over and the bare number is wrapped in an object of its own,
        // so readers of the gate pass find the same shape in both cases.
        QTest::newRow("gate pass number only") << json(R"({"gatepass": {}, "gatepass_no": "GP-7"})")
                                               << json(R"({"gatePass": {"gatepass_no": "GP-7"}})");
        // An empty number gives no gate pass at all, not an object with an empty number in it.
        QTest::newRow("empty gate pass number")
            << json(R"({"gatepass_no": ""})") << json(R"({"gatePass": null})");
        QTest::newRow("gate_pass object")
            << json(R"({"gate_pass": {"id": 3}})") << json(R"({"gatePass": {"id": 3}})");
    }
    void jobCardForms() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        // Compares just the keys that the row names, so a row can leave out the defaults it
        // doesn't care about.
        COMPARE_SOME_JSON(view(JobCardModel::fromJson(input)), expected);
    }

    // The labour line made from a charge is described by the card's title, and by a fixed text
    // when there is no title.
    void defaultLabourLineTakesTheTitle() {
        const JobCardModel c = JobCardModel::fromJson(json(R"({"charge": 800, "title": "Tune"})"));
        QCOMPARE(c.laborItems.constFirst().description, QStringLiteral("Tune"));
        const JobCardModel plain = JobCardModel::fromJson(json(R"({"charge": 800})"));
        QCOMPARE(plain.laborItems.constFirst().description,
                 QStringLiteral("Workshop General Labor & Diagnostic"));
    }

    // A quantity is a whole number of at least 1. Zero and negative values become 1, and so does
    // 2.5, which is neither rounded nor cut to 2. Whole numbers sent as text are accepted.
    void partQuantity_data() {
        QTest::addColumn<Json>("quantity");
        QTest::addColumn<int>("expected");
        QTest::newRow("3") << Json(3) << 3;
        QTest::newRow("text 2") << Json("2") << 2;
        QTest::newRow("0") << Json(0) << 1;
        QTest::newRow("negative") << Json(-4) << 1;
        QTest::newRow("2.5") << Json(2.5) << 1;
    }
    void partQuantity() {
        QFETCH(Json, quantity);
        QFETCH(int, expected);
        QCOMPARE(JobCardPartItem::fromJson(Json{{"quantity", quantity}}).quantity, expected);
    }

    // Lines are read under several key names but written under one set: `qty` becomes `quantity`
    // and `comment` becomes `description`. The product id is written as text, and the total is
    // worked out on writing, 3 × 12.5 = 37.5.
    void linesAreWritten() {
        const JobCardPartItem part = JobCardPartItem::fromJson(
            json(R"({"product_id": 4, "name": "Filter", "qty": 3, "unit_price": 12.5})"));
        COMPARE_JSON(part.toJson(), json(R"({"product_id": "4", "product_name": "Filter",
            "quantity": 3, "unit_price": 12.5, "total": 37.5})"));
        COMPARE_JSON(JobCardLaborItem::fromJson(json(R"({"comment": "Wash", "total_price": "50"})"))
                         .toJson(),
                     json(R"({"description": "Wash", "charge": 50.0})"));
    }

    // Checks the order of the keys, not their values. Fields with a default, such as
    // `customer_name`, are written although the input lacks them, while an unset coupon number or
    // gate pass leaves no key. `next_kms_run` is read but goes out as `next_kms`.
    void jobCardIsWrittenInOrder() {
        const JobCardModel c = JobCardModel::fromJson(json(R"({"id": 1, "job_no": "J1",
            "service_type": "paid", "charge": 10, "branch_id": 2, "products": [{"price": 4}],
            "jobcard_details": {"kms_run": 5, "next_kms_run": 6}})"));
        QCOMPARE(keysOf(c.toJson()), (QStringList{"id",
                                                  "job_no",
                                                  "customer_id",
                                                  "customer_name",
                                                  "customer_mobile",
                                                  "vehicle_id",
                                                  "vehicle_name",
                                                  "number_plate",
                                                  "in_date",
                                                  "out_date",
                                                  "assigned_to",
                                                  "status",
                                                  "parts_used",
                                                  "labor_items",
                                                  "observation_notes",
                                                  "service_type",
                                                  "charge",
                                                  "has_invoice",
                                                  "branch_id",
                                                  "kms_run",
                                                  "next_kms"}));
    }

    // The number 12 becomes the text "12", and a missing gate-pass number stays unset. An object
    // where the customer list should be gives an empty list.
    void metadata() {
        const JobCardMetadataModel m = JobCardMetadataModel::fromJson(
            json(R"({"next_jobcard_no": 12, "customers": {"a": 1}, "employees": [{"id": 1}]})"));
        QCOMPARE(m.nextJobCardNo, std::optional<QString>("12"));
        QVERIFY(!m.nextGatePassNo);
        QVERIFY(m.customers.isEmpty());
        QCOMPARE(m.employees.size(), 1);
        // A list whose element isn't an object is an error here, so the whole metadata record is
        // refused and the element isn't skipped.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 JobCardMetadataModel::fromJson(json(R"({"products": [1]})")));
    }

    void gatePassForms_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // Lists each field of the view, so this row fixes the full set of fallbacks. The mobile
        // and the plate fall back to "N/A" here, while on a job card they stay empty.
        QTest::newRow("empty") << Json::object()
                               << json(R"({"id": "", "gatePassNo": "GP-", "jobNo": "",
                                   "customerName": "Customer", "customerMobile": "N/A",
                                   "vehicleName": "Vehicle", "numberPlate": "N/A",
                                   "issuedDate": "Today", "outDateTime": "Today, Clear for exit",
                                   "securityCheckedBy": "Workshop Security", "pdfUrl": null,
                                   "customerId": null, "vehicleId": null})");
        QTest::newRow("id only") << json(R"({"id": 12})")
                                 << json(R"({"id": "12", "gatePassNo": "GP-12"})");
        // Once there is a nested customer, the top-level name "Top" isn't used, even though the
        // nested one has no name; the fallback "Customer" appears instead. The issue date is the
        // day part of `created_at`, and `jobcard_id` stands in for the job number.
        QTest::newRow("nested objects")
            << json(R"({"customer": {"mobile": "99"}, "customer_name": "Top",
                        "vehicle": {"name": "Activa", "number_plate": "GJ5"},
                        "security_user": {"name": "Sunil"}, "jobcard_id": 4,
                        "created_at": "2026-03-04T10:20:00Z", "service_out_date": "later"})")
            << json(R"({"customerName": "Customer", "customerMobile": "99",
                        "vehicleName": "Activa", "numberPlate": "GJ5", "securityCheckedBy": "Sunil",
                        "jobNo": "4", "issuedDate": "2026-03-04", "outDateTime": "later"})");
        // Without nested objects the top-level keys are read, in either spelling style. A
        // `created_at` as short as "2026" has no day part to cut out and is kept whole.
        QTest::newRow("top-level keys")
            << json(R"({"customerName": "Asha", "vehicle_name": "City", "numberPlate": "MH1",
                        "security_checked_by": "Gate 2", "created_at": "2026",
                        "gatePassNo": "G9", "customer_id": 3})")
            << json(R"({"customerName": "Asha", "customerMobile": "N/A", "vehicleName": "City",
                        "numberPlate": "MH1", "securityCheckedBy": "Gate 2", "issuedDate": "2026",
                        "gatePassNo": "G9", "customerId": "3"})");
        QTest::newRow("issuedDate without created_at")
            << json(R"({"issuedDate": "Mon"})") << json(R"({"issuedDate": "Mon"})");
    }
    void gatePassForms() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        COMPARE_SOME_JSON(view(GatePassModel::fromJson(input)), expected);
    }

    // `vehicle_id` is written because the input has one. `customer_id` and the PDF link have no
    // value and leave no key, while the fields with fallbacks are written even for an almost empty
    // pass.
    void gatePassIsWrittenInOrder() {
        const GatePassModel g = GatePassModel::fromJson(json(R"({"id": 1, "vehicle_id": 4})"));
        QCOMPARE(keysOf(g.toJson()),
                 (QStringList{"id", "gatepass_no", "jobcard_id", "customer_name", "customer_mobile",
                              "vehicle_name", "number_plate", "issued_date", "service_out_date",
                              "security_checked_by", "vehicle_id"}));
    }
};

KESTROVE_TEST(JobCardRecordsTest)
#include "jobcard_records_test.moc"
