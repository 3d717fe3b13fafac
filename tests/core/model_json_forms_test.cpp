/*
 * Fixes the exact JSON text that the record models write. Most models get two rows, one read from
 * a sample answer through fromJson and one default-built, and both end in toJson. The sample
 * answers, kept as constants at the end of the class, mix numbers with numbers in text, use
 * alternative key names and leave fields out, so the full rows also show what reading converts and
 * fills in. The empty rows show which keys are written regardless and which appear only when they
 * hold a value.
 */
#include "models/accounts_summary_model.h"
#include "models/invoice_model.h"
#include "models/jobcard_model.h"
#include "models/part_sale_model.h"
#include "models/product_model.h"
#include "models/purchase_model.h"
#include "models/quotation_model.h"
#include "models/service_model.h"
#include "models/vehicle_model.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>

// The JSON forms of the records whose plain values are written by their field tables: the bytes
// (keys, their order and the values' kinds) are what the server and the stored lists have always
// had, for a record read from a full answer and for an empty one.
class ModelJsonFormsTest : public QObject {
    Q_OBJECT
    using Form = std::function<Json()>;

    // Captures only the pointer, which is sound because the answers are string literals that live
    // as long as the program. Parsing waits until the row runs, so a model that fails on its
    // answer fails in its own row and not while the table is being built.
    template <typename Model> static Form formOf(const char *answer) {
        return [answer] { return Model::fromJson(Json::parse(answer)).toJson(); };
    }
    template <typename Model> static Form emptyForm() {
        return [] { return Model().toJson(); };
    }

private slots:
    void writtenAsBefore_data() {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("expected");
        // The id becomes text and the number texts become numbers: "120.50" gives 120.5 and "12.0"
        // gives the whole number 12. The answer's notes and tax_id are not part of the written
        // form.
        QTest::newRow("product, full")
            << formOf<ProductModel>(kProduct)
            << QStringLiteral(
                   R"json({"id":"7","product_no":"P-7","name":"Brake pad","category":"Brakes","unit":"pcs","manufacturer":"Bosch","price":120.5,"selling_price":150.0,"stock_quantity":12,"image":"pad.png","color_id":3,"discount":5.5,"margin":12.0})json");
        // Unset image, color_id, discount and margin are left out rather than written as null.
        // Prices are reals (0.0) and stock is whole (0), a difference the text comparison sees.
        QTest::newRow("product, empty")
            << emptyForm<ProductModel>()
            << QStringLiteral(
                   R"json({"id":"","product_no":"","name":"","category":"Parts","unit":"Pcs","manufacturer":"","price":0.0,"selling_price":0.0,"stock_quantity":0})json");
        // Several keys change name on the way: service_date becomes in_date, outDate out_date,
        // products parts_used and laborItems labor_items. The part's total is worked out, 2 x 99.5
        // = 199.0, and the vehicle name is made from the plate. That name ends in a parenthesis
        // just before its quote, which would close a plain raw string, hence the json delimiter.
        QTest::newRow("job card, full")
            << formOf<JobCardModel>(kJobCard)
            << QStringLiteral(
                   R"json({"id":"11","job_no":"JC-11","customer_id":"4","customer_name":"Valued Customer","customer_mobile":"98765","vehicle_id":"9","vehicle_name":"Vehicle (KA01)","number_plate":"KA01","in_date":"2026-01-02","out_date":"2026-01-05","assigned_to":"Senior Technician","status":"In Progress","parts_used":[{"product_id":"3","product_name":"Oil","quantity":2,"unit_price":99.5,"total":199.0}],"labor_items":[{"description":"Wash","charge":100.0}],"observation_notes":"noise","service_type":"Paid","charge":450.5,"has_invoice":true,"branch_id":"2","upcoming_service_date":"2026-06-01"})json");
        // With no plate the vehicle name is a fixed phrase, and the dates hold words instead of
        // dates, so a reader of this form must not parse them blindly.
        QTest::newRow("job card, empty")
            << emptyForm<JobCardModel>()
            << QStringLiteral(
                   R"json({"id":"","job_no":"","customer_id":"","customer_name":"Valued Customer","customer_mobile":"","vehicle_id":"","vehicle_name":"Workshop Vehicle","number_plate":"","in_date":"Today","out_date":"Pending Completion","assigned_to":"Senior Technician","status":"In Progress","parts_used":[],"labor_items":[],"observation_notes":"","has_invoice":false})json");
        // A product id made of digits is written as a number ("12" gives 12), while "X-1" stays
        // text. The answer has no total_amount, so it is summed from the items: 3 x 40.25 = 120.75
        // and 2 x 1.5 = 3.0 make 123.75. Payment status 1 is written as "Partially Paid".
        QTest::newRow("purchase, full")
            << formOf<PurchaseModel>(kPurchase)
            << QStringLiteral(
                   R"json({"id":"5","purchase_no":"PO-5","supplier_id":"8","supplier_name":"Acme","date":"2026-02-03","items":[{"product_id":12,"name":"Filter","qty":3,"price":40.25,"total_amount":120.75},{"product_id":"X-1","name":"Bolt","qty":2,"price":1.5,"total_amount":3.0}],"total_amount":123.75,"paid_amount":100.0,"payment_status":"Partially Paid","mobile":"99","email":"a@b.c"})json");
        // Unlike the optional product keys, mobile and email are present even when unset, as null.
        QTest::newRow("purchase, empty")
            << emptyForm<PurchaseModel>()
            << QStringLiteral(
                   R"json({"id":"","purchase_no":"","supplier_id":"","supplier_name":"","date":"","items":[],"total_amount":0.0,"paid_amount":0.0,"payment_status":"Unpaid","mobile":null,"email":null})json");
        // Item keys are renamed (product_name to description, quantity to qty, unit_price to rate)
        // and the amount is 2 x 99.5 = 199.0. Taxes pass through untouched, so their rate stays 18
        // and does not become 18.0.
        QTest::newRow("quotation, full")
            << formOf<QuotationModel>(kQuotation)
            << QStringLiteral(
                   R"json({"id":"21","quotation_no":"Q-21","customer_id":"4","customer_name":"Customer","vehicle_name":"Customer Vehicle","date":"2026-03-04","items":[{"description":"Oil","qty":2,"rate":99.5,"amount":199.0,"product_id":"3"}],"grand_total":0.0,"status":"Draft","vehicle_id":"9","service_type":"paid","charge":500.0,"detail":"Full service","washbay_charge":75.5,"taxes":[{"tax_name":"GST","rate":18}],"internal_note":"call first","message_to_customer":"thanks"})json");
        QTest::newRow("quotation, empty")
            << emptyForm<QuotationModel>()
            << QStringLiteral(
                   R"json({"id":"","quotation_no":"","customer_id":"","customer_name":"","vehicle_name":"","date":"","items":[],"grand_total":0.0,"status":"","charge":0.0})json");
        // The odometer text "12,345 km" is reduced to 12345, so neither the separator nor the unit
        // gets in the way. The description list is joined into one element, "scratch, dent", while
        // descriptions keeps its two elements under "description[]" and the single note text
        // becomes a list of one under "notes[]".
        QTest::newRow("vehicle, full")
            << formOf<VehicleModel>(kVehicle)
            << QStringLiteral(
                   R"json({"id":"9","customer_id":"4","customer_name":"Asha","vehicle_type":"Car","vehicle_brand":"Honda","modelname":"","number_plate":"KA01AB1234","chassisno":"","engineno":"","fuel_type":"Petrol","color":"White","modelyear":null,"odometerreading":12345,"branch_id":"2","gearbox":"manual","key_no":"K9","description":["scratch, dent"],"description[]":["one","two"],"notes[]":["keep keys"],"engine":"1.5 i-VTEC"})json");
        // An unset modelyear is still written, as null, but branch_id, gearbox, key_no, engine and
        // the description and notes lists are left out.
        QTest::newRow("vehicle, empty")
            << emptyForm<VehicleModel>()
            << QStringLiteral(
                   R"json({"id":"","customer_id":"","customer_name":"Owner","vehicle_type":"Car","vehicle_brand":"Maruti Suzuki","modelname":"","number_plate":"","chassisno":"","engineno":"","fuel_type":"Petrol","color":"White","modelyear":null,"odometerreading":0})json");
        // Many values are written under two key names, and both must carry the same value;
        // Customername and vehicalname hold the ids, not names. Ids of digits become numbers,
        // except the record's own id, which stays text. Marker positions are rounded to two
        // decimals (1.234 to 1.23, 5.678 to 5.68), and point repeats number. Each custom field
        // becomes a key of its own at the end, with a null answer kept.
        QTest::newRow("service, full")
            << formOf<ServiceModel>(kService)
            << QStringLiteral(
                   R"json({"id":"31","job_no":"JOB-31","jobno":"JOB-31","customer_id":4,"Customername":4,"vehicle_id":9,"vehicalname":9,"service_date":"2026-04-05","date":"2026-04-05","service_category":"Engine","repair_cat":"Engine","service_type":"free","assign_to":6,"AssigneTo":6,"charge":350.0,"service_charge":350.0,"branch_id":2,"branch":2,"title":"Check","detail":"rattle","details":"rattle","kms_run":"12000","kms":"12000","markers":[{"x":1.23,"y":5.68,"number":1,"point":1,"color":"red"}],"5":"yes","8":null})json");
        // Ids that are not numbers stay text in both of their keys, and "V 9" keeps its blank. The
        // service type is lowered to "repeat", and custom fields given as an object end up in the
        // same form as those given as a list.
        QTest::newRow("service, text ids")
            << formOf<ServiceModel>(kServiceTextIds)
            << QStringLiteral(
                   R"json({"id":"S-31","job_no":"JOB-001","jobno":"JOB-001","customer_id":"C-4","Customername":"C-4","vehicle_id":"V 9","vehicalname":"V 9","service_date":"Today","date":"Today","service_category":"General Servicing","repair_cat":"General Servicing","service_type":"repeat","assign_to":"","AssigneTo":"","charge":0.0,"service_charge":0.0,"branch_id":"B2","branch":"B2","12":"blue"})json");
        // Branch, title, details, kilometres and markers disappear when unset, but an unset
        // assign_to is written as empty text in both of its keys.
        QTest::newRow("service, empty")
            << emptyForm<ServiceModel>()
            << QStringLiteral(
                   R"json({"id":"","job_no":"JOB-001","jobno":"JOB-001","customer_id":"","Customername":"","vehicle_id":"","vehicalname":"","service_date":"Today","date":"Today","service_category":"General Servicing","repair_cat":"General Servicing","service_type":"paid","assign_to":"","AssigneTo":"","charge":0.0,"service_charge":0.0})json");
        // The payment history is carried over as it came, so its amount stays 500 while the
        // model's own paid_amount is written as 500.0. The answer's job_no is not written.
        QTest::newRow("invoice, full")
            << formOf<InvoiceModel>(kInvoice)
            << QStringLiteral(
                   R"json({"id":"41","invoice_number":"INV-41","invoice_for":"","customer_id":"4","customer_name":"Asha","customer_mobile":"","vehicle_name":"","date":"2026-05-06","items":[{"description":"Oil","qty":2,"rate":99.5,"amount":199.0,"product_id":"3"}],"total_amount":0.0,"tax_amount":1180.0,"grand_total":1180.0,"paid_amount":500.0,"payment_status":"Partially Paid","payment_type":"Cash","payment_number":"PAY-1","discount":0.0,"payment_history":[{"id":1,"amount":500}]})json");
        // The payment status is empty here, not "Unpaid" as for an empty purchase. Only
        // payment_number and payment_history drop out compared with the full form.
        QTest::newRow("invoice, empty")
            << emptyForm<InvoiceModel>()
            << QStringLiteral(
                   R"json({"id":"","invoice_number":"","invoice_for":"","customer_id":"","customer_name":"","customer_mobile":"","vehicle_name":"","date":"","items":[],"total_amount":0.0,"tax_amount":0.0,"grand_total":0.0,"paid_amount":0.0,"payment_status":"","payment_type":"","discount":0.0})json");
        // Payment status 2 is written as "Paid". The text price "150" becomes 150.0, which gives a
        // total_price of 2 x 150 = 300.0, and the item's product name is left out.
        QTest::newRow("part sale, full")
            << formOf<PartSaleModel>(kPartSale)
            << QStringLiteral(
                   R"json({"id":"51","bill_no":"B-51","date":"2026-06-07","customer_id":"4","customer_name":"Asha","item_count":1,"total_amount":300.0,"payment":"Cash","status":"Paid","items":[{"product_id":"3","qty":2,"price":150.0,"total_price":300.0}]})json");
        // An item_count of 1 beside an empty items list is the default value, so the count cannot
        // be relied on as the list's length. An unset customer_id is left out.
        QTest::newRow("part sale, empty")
            << emptyForm<PartSaleModel>()
            << QStringLiteral(
                   R"json({"id":"","bill_no":"","date":"Today","customer_name":"Walk-in Customer","item_count":1,"total_amount":0.0,"payment":"Cash","status":"Completed","items":[]})json");
        // The three totals become reals, while the monthly rows pass through with their whole
        // numbers. The counts missing from the answer are written as 0.
        QTest::newRow("accounts summary")
            << formOf<AccountsSummaryModel>(kSummary)
            << QStringLiteral(
                   R"json({"total_income":1000.0,"total_expense":400.0,"net_profit":600.0,"income_count":0,"expense_count":0,"monthly_breakdown":[{"month":"Jan","income":1000,"expense":400}]})json");
    }
    void writtenAsBefore() {
        QFETCH(Form, form);
        QFETCH(QString, expected);
        // Compares dumped text and not Json values, because equality between values would let 0
        // pass for 0.0.
        const QString written = QString::fromStdString(form().dump());
        QCOMPARE(written, expected);
    }

private:
    static constexpr const char *kProduct =
        R"({"id":7,"product_no":"P-7","name":"Brake pad","category":"Brakes","unit":"pcs",
            "manufacturer":"Bosch","price":"120.50","selling_price":150,"stock_quantity":"12.0",
            "image":"pad.png","color_id":3,"discount":"5.5","margin":12,"notes":[{"note":"x"}],
            "tax_id":[1,2]})";
    // Leaves out the customer name, the technician and the status, so the full row also shows
    // their defaults.
    static constexpr const char *kJobCard =
        R"({"id":11,"job_no":"JC-11","customer_id":4,"customer_mobile":"98765","vehicle_id":"9",
            "number_plate":"KA01","service_date":"2026-01-02","outDate":"2026-01-05",
            "observation_notes":"noise","service_type":"Paid","branch_id":2,
            "upcoming_service_date":"2026-06-01","charge":"450.5","has_invoice":1,
            "products":[{"product_id":3,"product_name":"Oil","quantity":2,"price":"99.5"}],
            "laborItems":[{"description":"Wash","charge":100}]})";
    // One item has its price as text and the other its quantity, so both conversions feed the
    // computed totals.
    static constexpr const char *kPurchase =
        R"({"id":5,"purchase_no":"PO-5","supplier_id":8,"supplier_name":"Acme","date":"2026-02-03",
            "paid_amount":100,"payment_status":1,"mobile":"99","email":"a@b.c",
            "items":[{"product_id":"12","name":"Filter","qty":3,"price":"40.25"},
                     {"product_id":"X-1","name":"Bolt","qty":"2","price":1.5}]})";
    static constexpr const char *kQuotation =
        R"({"id":21,"quotation_no":"Q-21","customer_id":4,"vehicle_id":9,"date":"2026-03-04",
            "status":"Draft","detail":"Full service","service_type":"paid","charge":500,
            "washbay_charge":75.5,"internal_note":"call first","message_to_customer":"thanks",
            "taxes":[{"tax_name":"GST","rate":18}],
            "items":[{"product_id":3,"product_name":"Oil","quantity":2,"unit_price":"99.5"}]})";
    static constexpr const char *kVehicle =
        R"({"id":9,"number_plate":"KA01AB1234","brand":"Honda","model":"City","customer_id":4,
            "customer_name":"Asha","odometer":"12,345 km","branch_id":2,"engine":"1.5 i-VTEC",
            "description":["scratch","dent"],"descriptions":["one","two"],"notes":"keep keys",
            "gearbox":"manual","key_no":"K9"})";
    // Custom fields come here as a list of id and answer pairs; kServiceTextIds gives them as an
    // object instead.
    static constexpr const char *kService =
        R"({"id":"31","job_no":"JOB-31","customer_id":"4","vehicle_id":"9","service_date":"2026-04-05",
            "service_category":"Engine","service_type":"FREE","assign_to":"6","charge":"350",
            "number_plate":"KA01","branch_id":"2","title":"Check","details":"rattle","kms":"12000",
            "markers":[{"x":1.234,"y":5.678,"number":1,"color":"red"}],
            "customField":[{"id":"5","answer":"yes"},{"id":"8","answer":null}]})";
    static constexpr const char *kServiceTextIds =
        R"({"id":"S-31","customer_id":"C-4","vehicle_id":"V 9","assign_to":"","branch_id":"B2",
            "service_type":"Repeat","customFields":{"12":"blue"}})";
    static constexpr const char *kInvoice =
        R"({"id":41,"invoice_number":"INV-41","customer_id":4,"customer_name":"Asha","date":"2026-05-06",
            "grand_total":1180,"paid_amount":500,"payment_status":1,"payment_type":"Cash",
            "payment_number":"PAY-1","job_no":"JC-11",
            "items":[{"product_id":3,"product_name":"Oil","quantity":2,"unit_price":"99.5"}],
            "payment_history":[{"id":1,"amount":500}]})";
    // The payment status is a number here, while the written form has a word under the key status.
    static constexpr const char *kPartSale =
        R"({"id":51,"bill_no":"B-51","date":"2026-06-07","customer_id":4,"customer_name":"Asha",
            "total_amount":300,"payment":"Cash","payment_status":2,
            "items":[{"product_id":3,"product_name":"Oil","qty":2,"price":"150"}]})";
    static constexpr const char *kSummary =
        R"({"total_income":1000,"total_expense":400,"net_profit":600,
            "monthly_breakdown":[{"month":"Jan","income":1000,"expense":400}]})";
};
KESTROVE_TEST(ModelJsonFormsTest)

#include "model_json_forms_test.moc"
