// The compliance and vehicle-sale records as read from and written for the server, and the money
// text the pages show.

#include "compliance_sales_test_support.h"
#include "core/utils/money_text.h"
#include "models/report_model.h"
#include "models/vehicle_sale_model.h"
#include "records/forms/record_form_frame.h"
#include "records/forms/record_form_rows.h"
#include "support/test_registry.h"

#include <QTest>

using namespace SalesTest;

// Feeds small JSON texts to the record models and compares what they read, either field by field
// or through what they write back with toJson. The table-driven tests list only the keys that
// matter for a row, so the expected object is a part of the written one and not the whole. Other
// tests fix the order and kind of the written keys, the defaults for absent values and what copies
// keep. The money tests call the text helpers directly, and one of those helpers also serves the
// price input in the sale form test. No server is involved.
class RecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Rounding goes half away from zero, so 1500.5 gives 1501. The double nearest to 650.005 lies
    // slightly below it, yet 650.01 is expected, so the rounding must follow the decimal value as
    // written. A minus sign comes after the rupee sign, -0.4 must not leave a "-0", and a value
    // that is not a number becomes a bare dash without the sign.
    void moneyText_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole, rounded up") << 1500.75 << 0 << QStringLiteral("₹1501");
        QTest::newRow("half away from zero") << 1500.5 << 0 << QStringLiteral("₹1501");
        QTest::newRow("no grouping") << 1234567.0 << 0 << QStringLiteral("₹1234567");
        QTest::newRow("two decimals") << 900.0 << 2 << QStringLiteral("₹900.00");
        QTest::newRow("two decimals rounded") << 650.005 << 2 << QStringLiteral("₹650.01");
        QTest::newRow("negative") << -50.0 << 2 << QStringLiteral("₹-50.00");
        QTest::newRow("tiny negative") << -0.4 << 0 << QStringLiteral("₹0");
        QTest::newRow("not a number") << qQNaN() << 0 << QStringLiteral("\u2013");
    }
    void moneyText() {
        QFETCH(double, amount);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(MoneyText::rupees(amount, decimals), expected);
    }

    // This form carries no sign, grouping or fixed number of decimals, and a value must come out
    // with just the digits needed: 0.1 without trailing noise and 100000 without an exponent. The
    // price input further down is bound with it.
    void plainAmountIsExact() {
        QCOMPARE(MoneyText::plain(1500.75), QStringLiteral("1500.75"));
        QCOMPARE(MoneyText::plain(100000), QStringLiteral("100000"));
        QCOMPARE(MoneyText::plain(0.1), QStringLiteral("0.1"));
    }

    // ---- Registration-tax records --------------------------------------------------------------

    void complianceDefaults() {
        const ComplianceModel c = ComplianceModel::fromJson(json(R"({"id":7,"total_tax":0})"));
        QCOMPARE(c.id, QStringLiteral("7"));
        QCOMPARE(c.vehicleName, QStringLiteral("Vehicle #"));
        QCOMPARE(c.numberPlate, QString());
        QCOMPARE(c.customerName, QString());
        QCOMPARE(c.complianceType, QStringLiteral("Road Tax & Registration"));
        QCOMPARE(c.issueDate, QStringLiteral("10 Feb 2026"));
        QCOMPARE(c.expiryDate, QStringLiteral("15 Mar 2027"));
        QCOMPARE(c.status, QStringLiteral("Valid"));
        // An absent branch id reads as 0, whereas the branch name and the vehicle id read as no
        // value. Code that tests whether the id is set will therefore find it set.
        QCOMPARE(c.branchId, std::optional<qint64>(0));
        QCOMPARE(c.branchName, std::nullopt);
        QCOMPARE(c.totalTax, 0.0);
        QCOMPARE(c.cost, 0.0);
        QCOMPARE(c.vehicleId, std::nullopt);
    }

    // Without a total from the server, the three charges are summed: 1500 + 500 + 250.5 = 2250.5,
    // with the text "1500" read as a number. A given total of 3000 wins over that sum, and cost
    // follows the total in both cases.
    void complianceReading_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected"); // the fields to check, in toJson form
        QTest::newRow("amounts as text, summed")
            << json(R"({"registration_tax":"1500","number_plate_charge":500,)"
                    R"("muncipal_road_tax":250.5})")
            << json(R"({"registration_tax":1500.0,"total_tax":2250.5,"cost":2250.5})");
        QTest::newRow("server total wins")
            << json(R"({"registration_tax":"1500","number_plate_charge":500,)"
                    R"("muncipal_road_tax":250.5,"total_tax":3000})")
            << json(R"({"total_tax":3000.0,"cost":3000.0})");
        // Names inside the vehicle object win over those at the top, while the vehicle id is still
        // found at the top. With no issue date given, the date part of created_at is used and
        // created_at itself stays whole.
        QTest::newRow("vehicle object wins")
            << json(R"({"vehicle":{"model_name":"City","number_plate":"MH12"},)"
                    R"("vehicle_name":"Old","number_plate":"X","vehicle_id":4,)"
                    R"("created_at":"2025-03-04T10:00:00Z"})")
            << json(R"({"vehicle_id":"4","vehicle_name":"City","number_plate":"MH12",)"
                    R"("issue_date":"2025-03-04","created_at":"2025-03-04T10:00:00Z"})");
        QTest::newRow("top-level names")
            << json(R"({"vehicle_name":"Creta","number_plate":"KA01","customer_name":"Rohan"})")
            << json(R"({"vehicle_name":"Creta","number_plate":"KA01","customer_name":"Rohan"})");
        QTest::newRow("vehicle id after the mark")
            << json(R"({"vehicle_id":12})") << json("{\"vehicle_name\":\"Vehicle #12\"}");
        QTest::newRow("branch object") << json(R"({"branch":{"id":3,"name":"Main"}})")
                                       << json(R"({"branch_id":3,"branch_name":"Main"})");
        QTest::newRow("branch id as text")
            << json(R"({"branch_id":"5"})") << json(R"({"branch_id":5})");
        QTest::newRow("customer object")
            << json(R"({"customer":{"name":"Aarav"},"customer_name":"Other"})")
            << json(R"({"customer_name":"Aarav"})");
        // Objects of the wrong kind read as absent rather than spoiling the record.
        QTest::newRow("vehicle not an object")
            << json(R"({"id":2,"vehicle":"City","vehicle_name":"Top","branch":[1]})")
            << json(R"({"id":"2","vehicle_name":"Top","branch_id":0,"branch_name":null})");
        QTest::newRow("unreadable amount")
            << json(R"({"registration_tax":{"a":1}})") << json(R"({"registration_tax":0.0})");
    }
    // Reading and writing are tested together, since the expected values are compared after
    // toJson. Keys that a row does not list are not checked.
    void complianceReading() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const Json written = ComplianceModel::fromJson(input).toJson();
        for (const auto &[key, value] : expected.items())
            COMPARE_JSON(written.at(key), value);
    }

    // Every key is written even when only an id was read, and the order is part of the check.
    void complianceWritesEveryKeyInOrder() {
        const Json written = ComplianceModel::fromJson(json(R"({"id":1})")).toJson();
        QCOMPARE(keysOf(written),
                 QStringList({"id", "vehicle_id", "vehicle_name", "number_plate", "customer_name",
                              "compliance_type", "issue_date", "expiry_date", "status", "cost",
                              "registration_tax", "number_plate_charge", "muncipal_road_tax",
                              "total_tax", "branch_id", "branch_name", "created_at"}));
        // A missing vehicle id is written as null instead of being left out.
        QVERIFY(written.at("vehicle_id").is_null());
        // Amounts stay floating-point numbers even when they are 0, and the branch id stays an
        // integer, so a key's kind does not change with its value.
        QVERIFY(written.at("cost").is_number_float());
        QVERIFY(written.at("branch_id").is_number_integer());
    }

    // The last argument of copyWith may be left out, and the copy then keeps branch 4; passing 9
    // replaces it. Both copies are made from the same record.
    void complianceCopyKeepsTheBranchWhenNoneIsGiven() {
        ComplianceModel c = ComplianceModel::fromJson(json(R"({"id":1,"branch_id":4})"));
        const ComplianceModel copy = c.copyWith(1, 2, 3, 6, 6);
        QCOMPARE(copy.branchId, std::optional<qint64>(4));
        QCOMPARE(copy.totalTax, 6.0);
        QCOMPARE(c.copyWith(1, 2, 3, 6, 6, 9).branchId, std::optional<qint64>(9));
    }

    // Only objects are kept from a list, so the 7 between the two vehicles is dropped. A text or
    // null where a list belongs reads as an empty list.
    void rtoMetadataKeepsObjectItems() {
        const RtoMetadataModel m = RtoMetadataModel::fromJson(
            json(R"({"available_vehicles":[{"id":1},7,{"id":2}],"all_vehicles":"none",)"
                 R"("branches":null})"));
        QCOMPARE(m.availableVehicles.size(), 2);
        QVERIFY(m.allVehicles.isEmpty());
        QVERIFY(m.branches.isEmpty());
    }

    // ---- Vehicle sales -------------------------------------------------------------------------

    void vehicleSaleDefaults() {
        const VehicleSaleModel s = VehicleSaleModel::fromJson(json(R"({"price":100000})"));
        QCOMPARE(s.downPayment, 20000.0);
        QCOMPARE(s.remainingAmount, 80000.0);
        QCOMPARE(s.freeCoupons, 3);
        QCOMPARE(s.paymentType, QStringLiteral("Cash"));
        QCOMPARE(s.status, QStringLiteral("Completed"));
        QCOMPARE(s.saleDate, QStringLiteral("Today"));
        QCOMPARE(s.salesperson, QStringLiteral("Sales Executive"));
        QCOMPARE(s.customerName, QStringLiteral("Customer"));
        QCOMPARE(s.customerId, QString());
        QCOMPARE(s.customerMobile, QString());
        QCOMPARE(s.vehicleName, QStringLiteral("Vehicle"));
        QCOMPARE(s.vehicleType, QStringLiteral("Car"));
        QCOMPARE(s.vehicleRegNo, QString());
        QCOMPARE(s.vehicleId, std::nullopt);
        // Unlike the registration-tax record, which falls back to branch 0, a vehicle sale without
        // a branch holds no value, and toJson then leaves the key out.
        QCOMPARE(s.branchId, std::nullopt);
        QCOMPARE(s.colorId, std::nullopt);
        QCOMPARE(s.chassisno, std::nullopt);
    }

    // The balance is held at 0 or above whether it is worked out here, as in 100 - 50 - 80 = -30,
    // or sent by the server as -5. Coupons may be a number or numeric text and are cut, not
    // rounded, so 2.9 gives 2; a true is neither and leaves the default of 3.
    void vehicleSaleReading_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected"); // the fields to check, in toJson form
        QTest::newRow("balance never below 0")
            << json(R"({"price":100,"discount":50,"down_payment":80})")
            << json(R"({"remaining_amount":0.0})");
        QTest::newRow("negative balance from the server")
            << json(R"({"price":100,"remaining_amount":-5})")
            << json(R"({"remaining_amount":0.0})");
        QTest::newRow("coupons cut to whole")
            << json(R"({"free_coupons":2.9})") << json(R"({"free_coupons":2})");
        QTest::newRow("coupons as text")
            << json(R"({"free_coupons":"2"})") << json(R"({"free_coupons":2})");
        QTest::newRow("coupons of another kind")
            << json(R"({"no_of_services":true})") << json(R"({"free_coupons":3})");
        QTest::newRow("older keys")
            << json(R"({"bill_no":"VS-9","salesmanname":"Ravi","date":"2025-01-02",)"
                    R"("total_price":500})")
            << json(R"({"bill_number":"VS-9","salesperson":"Ravi","sale_date":"2025-01-02",)"
                    R"("price":500.0})");
        // A number is not accepted as a bill number, so the 12 is passed over and the older key's
        // text is used. Status and customer name have no other key to turn to here and take their
        // defaults.
        QTest::newRow("texts of another kind take the default")
            << json(R"({"bill_number":12,"bill_no":"B-2","status":false,"customer_name":5})")
            << json(R"({"bill_number":"B-2","status":"Completed","customer_name":"Customer"})");
        // The customer object wins for the id, name and mobile alike. Ids are less strict than
        // texts: the number 4 is accepted and becomes "4".
        QTest::newRow("customer object wins")
            << json(R"({"customer":{"id":4,"name":"Aarav","mobile_no":"98"},)"
                    R"("customer_name":"Other","customer_id":"9"})")
            << json(R"({"customer_id":"4","customer_name":"Aarav","customer_mobile":"98"})");
        QTest::newRow("top-level buyer")
            << json(R"({"customer_id":9,"customer_name":"Neha","mobile_no":"97"})")
            << json(R"({"customer_id":"9","customer_name":"Neha","customer_mobile":"97"})");
        // The vehicle object wins for everything except the vehicle id, which comes from the top
        // level, so the "inner" value is ignored. The numeric chassisno 77 is turned into text.
        QTest::newRow("vehicle object wins, vehicle id from the top")
            << json(R"({"vehicle":{"name":"Nexon","type":"SUV","registration_no":"MH1",)"
                    R"("chassisno":77,"vehicle_id":"inner"},)"
                    R"("vehicle_name":"Other","vehicle_id":5})")
            << json(R"({"vehicle_name":"Nexon","vehicle_type":"SUV","vehicle_reg_no":"MH1",)"
                    R"("vehicle_id":"5","chassisno":"77"})");
        QTest::newRow("branch name from the branch object")
            << json(R"({"branch_id":2,"branch":{"branch_name":"East"}})")
            << json(R"({"branch_id":"2","branch_name":"East"})");
    }
    void vehicleSaleReading() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const Json written = VehicleSaleModel::fromJson(input).toJson();
        for (const auto &[key, value] : expected.items()) {
            // Some keys are written only when they have a value, so presence is checked first. The
            // failure then names the missing key, where at() would throw.
            QVERIFY2(written.contains(key), key.c_str());
            COMPARE_JSON(written.at(key), value);
        }
    }

    // The keys in the first list are written for any sale, in this order. The five optional ones
    // follow at the end, and only when they hold a value.
    void vehicleSaleWritesTheFlatFormInOrder() {
        const QStringList always{
            "id",           "bill_number",  "customer_id",    "customer_name",    "customer_mobile",
            "vehicle_name", "vehicle_type", "vehicle_reg_no", "salesperson",      "sale_date",
            "price",        "discount",     "down_payment",   "remaining_amount", "free_coupons",
            "payment_type", "status"};
        const Json plain = VehicleSaleModel::fromJson(json(R"({"price":10})")).toJson();
        QCOMPARE(keysOf(plain), always);
        QVERIFY(plain.at("price").is_number_float());
        QVERIFY(plain.at("free_coupons").is_number_integer());

        const Json full =
            VehicleSaleModel::fromJson(json(R"({"vehicle_id":1,"branch_id":2,"branch_name":"B",)"
                                            R"("color_id":3,"chassisno":"C"})"))
                .toJson();
        const QStringList optional{"vehicle_id", "branch_id", "branch_name", "color_id",
                                   "chassisno"};
        QCOMPARE(keysOf(full), always + optional);
    }

    // A copy of the whole sale is changed rather than a new one built, so fields without an input
    // in the form survive an edit. Only the two bound members may differ afterwards.
    void vehicleSaleCopyKeepsWhatTheFormDoesNotEdit() {
        const VehicleSaleModel sale = VehicleSaleModel::fromJson(
            json(R"({"id":"8","sale_date":"2025-02-03","status":"Pending","vehicle_id":3,)"
                 R"("branch_id":1,"color_id":4,"chassisno":"CH"})"));
        // The sale form writes its inputs back into a copy of the held sale.
        using Input = FormInput<VehicleSaleModel>;
        RecordFormFrame frame(QStringLiteral("Sale"), QStringLiteral("SUBMIT"), false);
        RecordFormRows<VehicleSaleModel> rows(
            {FormRow<VehicleSaleModel>::pair(
                Input::text("bill", "Bill").member(&VehicleSaleModel::billNumber),
                Input::text("price", "Price").amount(&VehicleSaleModel::price, MoneyText::plain))},
            true);
        rows.placeOn(&frame, nullptr);
        FormInputs::setText(rows.input(QStringLiteral("bill")), QStringLiteral("B-1"));
        FormInputs::setText(rows.input(QStringLiteral("price")), QStringLiteral("1500.75"));
        VehicleSaleModel copy = sale;
        // The typed text reaches the record only at this call, and "1500.75" arrives as the number
        // 1500.75.
        rows.readInto(copy);
        QCOMPARE(copy.billNumber, QStringLiteral("B-1"));
        QCOMPARE(copy.price, 1500.75);
        QCOMPARE(copy.id, sale.id);
        QCOMPARE(copy.saleDate, sale.saleDate);
        QCOMPARE(copy.status, sale.status);
        QCOMPARE(copy.vehicleId, sale.vehicleId);
        QCOMPARE(copy.chassisno, sale.chassisno);
    }

    // Items that are not objects are dropped, and colors sent as an object instead of a list reads
    // as empty.
    void vehicleSaleMetadata() {
        const VehicleSaleMetadataModel m = VehicleSaleMetadataModel::fromJson(
            json(R"({"next_bill_no":"VS000042","customers":[{"id":1},"x"],"colors":{}})"));
        QCOMPARE(m.nextBillNo, QStringLiteral("VS000042"));
        QCOMPARE(m.customers.size(), 1);
        QVERIFY(m.colors.isEmpty());
        // The number 5 is not taken as a bill number, so the first number of the series, VS000001,
        // is used instead.
        QCOMPARE(VehicleSaleMetadataModel::fromJson(json(R"({"bill_no":5})")).nextBillNo,
                 QStringLiteral("VS000001"));
    }
};
KESTROVE_TEST(RecordsTest)

#include "records_test.moc"
