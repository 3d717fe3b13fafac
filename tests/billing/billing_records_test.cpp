// The invoice, quotation and template records read from every key form the server uses and
// written in its forms: key fallbacks, defaults, derived lines, tax and status, numbers sent as
// text, odd values and elements that are left out; and the Indian money text of the detail pages.

#include "core/utils/money_text.h"
#include "models/invoice_model.h"
#include "models/invoice_template_model.h"
#include "models/quotation_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>

using TestJson::j;

namespace {

// Built from the fields and not with toJson(), so that a reading test does not depend on the
// writer. Optional fields without a value show as null, which the rows below spell out. The
// category and comment of a line are not in this view; the writing test checks those.
Json lineView(const InvoiceItem &line) {
    return Json{{"description", j(line.description)},
                {"qty", line.quantity},
                {"rate", line.rate},
                {"amount", line.amount},
                {"product_id", j(line.productId)},
                {"chargeable", j(line.chargeable)},
                {"type", j(line.itemType)}};
}

Json linesView(const QList<InvoiceItem> &lines) {
    // Starts as an array, so that a record without lines compares as [] and not as null.
    Json out = Json::array();
    for (const InvoiceItem &line : lines)
        out.push_back(lineView(line));
    return out;
}

// Keeps an absent list apart from an empty one: no list gives null, a list without elements gives
// []. The rows on history, taxes and notes rely on the difference.
Json listView(const std::optional<QList<Json>> &list) {
    if (!list)
        return Json();
    Json out = Json::array();
    for (const Json &item : *list)
        out.push_back(item);
    return out;
}

// An invoice as the fields a reader sees, for one table of cases.
Json invoiceView(const InvoiceModel &r) {
    // The keys are this view's own short names, not the server's: "grand" is grandTotal, "code" is
    // paymentStatusCode. The customer and vehicle objects show only as present or not, and the tax
    // ids are joined with commas, so two of them read "3,5".
    return Json{
        {"id", j(r.id)},
        {"invoice_number", j(r.invoiceNumber)},
        {"job", j(r.jobNumber)},
        {"customer_id", j(r.customerId)},
        {"customer", j(r.customerName)},
        {"mobile", j(r.customerMobile)},
        {"email", j(r.customerEmail)},
        {"address", j(r.customerAddress)},
        {"vehicle", j(r.vehicleName)},
        {"date", j(r.date)},
        {"lines", linesView(r.items)},
        {"total", r.totalAmount},
        {"tax", r.taxAmount},
        {"grand", r.grandTotal},
        {"paid", r.paidAmount},
        {"status", j(r.paymentStatus)},
        {"code", j(r.paymentStatusCode)},
        {"method", j(r.paymentMethod)},
        {"payment_number", j(r.paymentNumber)},
        {"branch_id", j(r.branchId)},
        {"type_code", j(r.typeCode)},
        {"type", j(r.type)},
        {"discount", r.discount},
        {"tax_ids", r.taxIds ? Json(JsonReader::toUtf8(r.taxIds->join(QLatin1Char(',')))) : Json()},
        {"jobcard", j(r.jobCardId)},
        {"details", j(r.details)},
        {"history", listView(r.paymentHistory)},
        {"garage", j(r.garageDetails)},
        {"has_customer", r.customer.has_value()},
        {"has_vehicle", r.vehicle.has_value()},
        {"taxes", listView(r.taxes)},
        {"service", j(r.serviceDetails)},
        {"notes", listView(r.notes)}};
}

// Quotation lines are InvoiceItem objects too, so they go through the same linesView as those of
// an invoice.
Json quotationView(const QuotationModel &q) {
    return Json{{"id", j(q.id)},
                {"number", j(q.quotationNo)},
                {"customer_id", j(q.customerId)},
                {"customer", j(q.customerName)},
                {"vehicle", j(q.vehicleName)},
                {"vehicle_id", j(q.vehicleId)},
                {"plate", j(q.numberPlate)},
                {"date", j(q.date)},
                {"lines", linesView(q.items)},
                {"grand", q.grandTotal},
                {"status", j(q.status)},
                {"code", j(q.statusCode)},
                {"job", j(q.jobNo)},
                {"category", j(q.serviceCategory)},
                {"charge", q.charge},
                {"detail", j(q.detail)},
                {"washbay", q.washbayCharge},
                {"taxes", listView(q.taxes)},
                {"subtotal", q.subtotal}};
}

} // namespace

// Most tests come as a pair: Qt Test runs the function ending in _data first, then calls the test
// of the same name once for each row. In the reading tables the left side has the server's keys
// and the right side those of the view; an expected object names just the fields its row is about.
class BillingRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void invoiceReads_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // With nothing discounted the tax is what the grand total adds: 1180 - 1000 = 180. The
        // single line is made from the total of 1000, and the status is Unpaid because nothing has
        // been paid of 1180.
        QTest::newRow("id, totals and discount only: defaults and one derived line")
            << json(R"j({"id": 7, "total_amount": 1000, "grand_total": 1180, "discount": 0})j")
            << json(R"j({"id": "7", "invoice_number": "INV-7", "tax": 180.0, "status": "Unpaid",
                "customer": "Valued Customer", "vehicle": "", "method": "Cash",
                "date": "", "job": "", "code": null, "history": null,
                "lines": [{"description": "Automotive Repair & Services", "qty": 1,
                           "rate": 1000.0, "amount": 1000.0, "product_id": null,
                           "chargeable": null, "type": null}]})j");
        QTest::newRow("no id: the number is INV- alone")
            << json(R"j({})j") << json(R"j({"id": "", "invoice_number": "INV-", "lines": []})j");
        // 10 % off 1000 leaves 900, and 1062 - 900 = 162. Taken as an amount, the discount would
        // leave 990 and a tax of 72, so this row tells the two readings apart.
        QTest::newRow("discount is a percentage of the total")
            << json(R"j({"total_amount": 1000, "discount": 10, "grand_total": 1062})j")
            << json(R"j({"tax": 162.0})j");
        // 900 - 1000 would be -100; the derived tax stops at 0.
        QTest::newRow("a grand total below the discounted total gives no tax")
            << json(R"j({"total_amount": 1000, "discount": 0, "grand_total": 900})j")
            << json(R"j({"tax": 0.0})j");
        QTest::newRow("without a grand total it is the total")
            << json(R"j({"subTotal": 400})j") << json(R"j({"total": 400.0, "grand": 400.0})j");
        // The status follows from the two amounts read through the older keys: 18 paid of 118 is a
        // part payment.
        QTest::newRow("older grand and paid keys")
            << json(R"j({"total_amount": 100, "grandtotal": 118, "paidamount": 18})j")
            << json(R"j({"grand": 118.0, "paid": 18.0, "status": "Partially Paid"})j");
        // A line is derived only when there is an amount to put on it. Here the list is empty and
        // the total is 0, so the result stays empty; the first row, with a total of 1000, gets its
        // line.
        QTest::newRow("an empty line list and a zero total: no lines")
            << json(R"j({"items": [], "total_amount": 0})j") << json(R"j({"lines": []})j");
        QTest::newRow("the default line takes the details text")
            << json(R"j({"total_amount": 50, "details": "Wash"})j")
            << json(R"j({"details": "Wash", "lines": [{"description": "Wash", "qty": 1,
                "rate": 50.0, "amount": 50.0, "product_id": null, "chargeable": null,
                "type": null}]})j");
        // The 5 and the "x" are no objects and are dropped without failing the whole record. In
        // the line that remains, name serves as description and price as rate, and the missing
        // amount is worked out as 2 x 100 = 200.
        QTest::newRow("service_pros when items is absent; odd elements left out")
            << json(R"j({"service_pros": [{"name": "Oil", "qty": 2, "price": 100}, 5, "x"],
                        "total_amount": 200})j")
            << json(R"j({"lines": [{"description": "Oil", "qty": 2, "rate": 100.0,
                "amount": 200.0, "product_id": null, "chargeable": null, "type": null}]})j");
        // A text in place of the list is treated like a missing list, so the total of 10 still
        // produces the derived line.
        QTest::newRow("a line list that is no list gives the derived line only")
            << json(R"j({"items": "none", "total_amount": 10})j")
            << json(R"j({"lines": [{"description": "Automotive Repair & Services", "qty": 1,
                "rate": 10.0, "amount": 10.0, "product_id": null, "chargeable": null,
                "type": null}]})j");
        // Status texts are brought to one spelling, so that later comparisons need to know just
        // one form: "Full Paid" becomes "Paid".
        QTest::newRow("status full paid")
            << json(R"j({"payment_status": "Full Paid"})j") << json(R"j({"status": "Paid"})j");
        // The letter case is evened out as well. No grand total is sent here, and the part payment
        // still stands: the rule for nothing to pay, further down, does not turn it into Paid.
        QTest::newRow("status partially paid") << json(R"j({"status": "partially paid"})j")
                                               << json(R"j({"status": "Partially Paid"})j");
        QTest::newRow("status canceled stays")
            << json(R"j({"payment_status": "Canceled"})j") << json(R"j({"status": "Canceled"})j");
        // Without a status text the code decides: 2 is Paid, 1 is Partially Paid and 3 is
        // Canceled, as this row and the next two show.
        QTest::newRow("code 2") << json(R"j({"payment_status_code": 2})j")
                                << json(R"j({"status": "Paid", "code": 2})j");
        QTest::newRow("code 1 as text") << json(R"j({"payment_status_code": "1"})j")
                                        << json(R"j({"status": "Partially Paid", "code": 1})j");
        // The payment of 5 does not matter here: a canceled code wins over a status worked out
        // from the amounts.
        QTest::newRow("code 3") << json(R"j({"payment_status_code": 3, "paid_amount": 5})j")
                                << json(R"j({"status": "Canceled"})j");
        // Code 0 does not hold the invoice at Unpaid. The amounts decide, 500 paid of 500, while
        // the code itself stays 0 as it was sent.
        QTest::newRow("code 0, all paid")
            << json(R"j({"payment_status_code": 0, "grand_total": 500, "paid_amount": 500})j")
            << json(R"j({"status": "Paid", "code": 0})j");
        QTest::newRow("no code, part paid") << json(R"j({"grand_total": 500, "paid_amount": 100})j")
                                            << json(R"j({"status": "Partially Paid"})j");
        // Nothing due is settled from the start; a canceled one stays canceled.
        QTest::newRow("nothing to pay is paid")
            << json(R"j({"grand_total": 0})j") << json(R"j({"status": "Paid", "code": 2})j");
        // Here both fields are rewritten, the text to Paid and the code from 0 to 2, unlike the
        // fully paid invoice above, whose code is left alone.
        QTest::newRow("nothing to pay, stored unpaid, is paid")
            << json(R"j({"grand_total": 0, "payment_status": "Unpaid", "payment_status_code": 0})j")
            << json(R"j({"status": "Paid", "code": 2})j");
        QTest::newRow("nothing to pay, canceled")
            << json(R"j({"grand_total": 0, "payment_status_code": 3})j")
            << json(R"j({"status": "Canceled", "code": 3})j");
        // The number 2 under status is not taken for a status code, so code stays null. Paid comes
        // from the amounts, 10 of 10.
        QTest::newRow("a numeric status text counts as absent")
            << json(R"j({"status": 2, "grand_total": 10, "paid_amount": 10})j")
            << json(R"j({"status": "Paid", "code": null})j");
        // The two sources are merged field by field: the flat name beats "Other", while id,
        // mobile, e-mail and address come from the nested object because no flat key gives them.
        QTest::newRow("the flat customer wins; the nested one fills the rest")
            << json(R"j({"customer_name": "Asha", "customer": {"id": 12, "name": "Other",
                        "mobile_no": "98470", "email": "a@b.in", "address": "Kochi"}})j")
            << json(R"j({"customer": "Asha", "customer_id": "12", "mobile": "98470",
                        "email": "a@b.in", "address": "Kochi", "has_customer": true})j");
        QTest::newRow("without a customer object e-mail and address are none")
            << json(R"j({"customer_id": 4, "customer_mobile": "1"})j")
            << json(R"j({"customer_id": "4", "email": null, "address": null,
                        "has_customer": false})j");
        // A number is not turned into the name "42"; the default name is used. Ids and payment
        // numbers are treated differently and do accept numbers, as a later row shows.
        QTest::newRow("a customer name of another kind counts as absent")
            << json(R"j({"customer_name": 42})j") << json(R"j({"customer": "Valued Customer"})j");
        // The name is put together as model and then plate in brackets. An object without either
        // still goes through this form and gives "()", as the next row shows, while an invoice
        // with no vehicle object has an empty name.
        QTest::newRow("vehicle from the vehicle object")
            << json(R"j({"vehicle": {"model_name": "Swift", "number_plate": "KL-07"}})j")
            << json(R"j({"vehicle": "Swift (KL-07)", "has_vehicle": true
        })j");
        QTest::newRow("an empty vehicle object gives ()")
            << json(R"j({"vehicle": {}})j") << json(R"j({"vehicle": "()"
        })j");
        // payment_records is read because payment_history is missing; its stray 3 is dropped like
        // the odd elements of a line list.
        QTest::newRow("payment history, else payment records")
            << json(R"j({"payment_records": [{"amount": 5}, 3]})j")
            << json(R"j({"history": [{"amount": 5}]})j");
        // The field decides the kind, not the form it was sent in: the payment number 778 and
        // branch 2 become text, while type code "2" and job card "15" become numbers. Details is
        // also found under its capitalised key.
        QTest::newRow("numbers and ids as text")
            << json(R"j({"payment_number": 778, "branch_id": 2, "type_code": "2", "type": "Part",
                        "jobcard_no": "15", "Details": "Note"})j")
            << json(R"j({"payment_number": "778", "branch_id": "2", "type_code": 2,
                        "type": "Part", "jobcard": 15, "details": "Note"})j");
        QTest::newRow("an unreadable type code is none")
            << json(R"j({"type_code": "x"})j") << json(R"j({"type_code": null})j");
        QTest::newRow("invoice number and job number key forms")
            << json(R"j({"id": 3, "invoiceNo": "B-1", "job_card": "J-9", "paymentMethod": "UPI"})j")
            << json(R"j({"invoice_number": "B-1", "job": "J-9", "method": "UPI"})j");
        // Texts and numbers both end up as text, giving "3,5". The object has no single value to
        // use and is left out.
        QTest::newRow("tax ids as texts and numbers; others left out")
            << json(R"j({"Tax": ["3", 5, {"x": 1}]})j") << json(R"j({"tax_ids": "3,5"})j");
        // A lone "3" is not wrapped into a list of one; the ids count as absent.
        QTest::newRow("a tax value that is no list is none")
            << json(R"j({"Tax": "3"})j") << json(R"j({"tax_ids": null})j");
        QTest::newRow("nested values of the right kind")
            << json(R"j({"garage_details": {"name": "G"}, "taxes": [{"id": 1}, 2],
                        "service": {"id": 4}, "notes": [{"note": "n"}]})j")
            << json(R"j({"garage": {"name": "G"}, "taxes": [{"id": 1}], "service": {"id": 4},
                        "notes": [{"note": "n"}]})j");
        // The service comes from jobcard_details because service_details holds a list and not an
        // object: a value of the wrong kind does not stop the search at its key. For taxes a
        // single object is not taken as a list of one.
        QTest::newRow("nested values of the wrong kind are ignored")
            << json(R"j({"garage_details": "G", "taxes": {"id": 1}, "service_details": [1],
                        "jobcard_details": {"id": 9}, "notes": "n"})j")
            << json(R"j({"garage": null, "taxes": null, "service": {"id": 9}, "notes": null})j");
    }
    // Reads the row's input, flattens the record with invoiceView and compares the keys that
    // expected names. QFETCH finds its columns by variable name, so these names must match those
    // given to addColumn.
    void invoiceReads() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        COMPARE_SOME_JSON(invoiceView(InvoiceModel::fromJson(input)), expected);
    }

    void invoiceLines_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // The amount follows the 0 that was sent, 0 x 10 = 0, although the quantity itself is
        // raised to 1.
        QTest::newRow("qty 0 and no amount: quantity 1, amount 0")
            << json(R"j({"qty": 0, "rate": 10})j") << json(R"j({"qty": 1, "amount": 0.0})j");
        QTest::newRow("quantity and unit price")
            << json(R"j({"quantity": 3, "unit_price": 50})j")
            << json(R"j({"qty": 3, "rate": 50.0, "amount": 150.0})j");
        // 2.7 is cut to 2, not rounded to 3. The amount sent, 25, is kept and not replaced by
        // quantity times rate.
        QTest::newRow("a real quantity is cut; the amount as sent")
            << json(R"j({"qty": 2.7, "price": 10, "total_price": 25})j")
            << json(R"j({"qty": 2, "amount": 25.0})j");
        // Texts are turned into numbers before the amount is worked out: 4 x 12.5 = 50.
        QTest::newRow("numbers sent as text")
            << json(R"j({"qty": "4", "rate": "12.5"})j")
            << json(R"j({"qty": 4, "rate": 12.5, "amount": 50.0})j");
        // A comment stands in when no description is sent, and a missing quantity counts as 1, so
        // a bare line is still usable.
        QTest::newRow("description fallbacks and defaults")
            << json(R"j({"comment": "Check"})j") << json(R"j({"description": "Check", "qty": 1})j");
        QTest::newRow("no description at all")
            << json(R"j({})j") << json(R"j({"description": "Service Item"})j");
        // The product id ends up as text and the two codes as numbers, whichever way they were
        // sent.
        QTest::newRow("codes as numbers or text")
            << json(R"j({"product_id": 15, "chargeable": "1", "type": 2})j")
            << json(R"j({"product_id": "15", "chargeable": 1, "type": 2})j");
    }
    void invoiceLines() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        COMPARE_SOME_JSON(lineView(InvoiceItem::fromJson(input)), expected);
    }

    void invoiceWritesItsKeys() {
        // An empty model shows which keys are always written. Fields without a value leave their
        // key out, so the receiver does not see a null for them.
        InvoiceModel plain;
        // Comparing two string lists is sensitive to order, so this fixes the sequence of the keys
        // and not just the set.
        QCOMPARE(keysOf(plain.toJson()),
                 QStringList({"id", "invoice_number", "invoice_for", "customer_id", "customer_name",
                              "customer_mobile", "vehicle_name", "date", "items", "total_amount",
                              "tax_amount", "grand_total", "paid_amount", "payment_status",
                              "payment_type", "discount"}));

        // Fills the optional fields so that their keys appear. type_code and the line's type are 0
        // on purpose for the check: zero is a value and is written, unlike an unset field. The tax
        // ids, the job card number and the customer's e-mail are read from this input but have no
        // key in the expected output.
        const InvoiceModel full = InvoiceModel::fromJson(json(R"j({"id": 9,
            "invoice_number": "INV-9", "total_amount": 100, "grand_total": 118,
            "payment_number": "P1", "payment_status_code": 1, "branch_id": 2,
            "branch_name": "Main", "type_code": 0, "type": "Service", "discount": 5,
            "pdf_url": "https:\/\/x/9.pdf", "details": "D", "Tax": ["1"], "jobcard_no": 4,
            "customer": {"email": "e"},
            "items": [{"description": "Oil", "qty": 1, "rate": 100, "product_id": 3,
                       "category": "Parts", "comment": "c", "chargeable": 1, "type": 0}],
            "payment_history": [{"amount": 10}]})j"));
        const Json out = full.toJson();
        QCOMPARE(keysOf(out), QStringList({"id",
                                           "invoice_number",
                                           "invoice_for",
                                           "customer_id",
                                           "customer_name",
                                           "customer_mobile",
                                           "vehicle_name",
                                           "date",
                                           "items",
                                           "total_amount",
                                           "tax_amount",
                                           "grand_total",
                                           "paid_amount",
                                           "payment_status",
                                           "payment_type",
                                           "payment_number",
                                           "payment_status_code",
                                           "branch_id",
                                           "branch_name",
                                           "type_code",
                                           "type",
                                           "discount",
                                           "pdf_url",
                                           "details",
                                           "payment_history"}));
        // The product id was read from the number 3 and is written as text. The amount was not
        // sent; it is 1 x 100.
        COMPARE_JSON(out["items"][0],
                     json(R"j({"description": "Oil", "qty": 1, "rate": 100.0, "amount": 100.0,
                              "product_id": "3", "category": "Parts", "comment": "c",
                              "chargeable": 1, "type": 0})j"));
        // The discount of 5 is a percentage: 100 - 5 = 95, and 118 - 95 = 23.
        COMPARE_JSON(out["tax_amount"], Json(23.0));
        COMPARE_JSON(out["payment_history"], json(R"j([{"amount": 10}])j"));
    }

    // copyWith takes a set of changes: fields named in it replace those of the source, the others
    // are carried over, and the source itself is left as it was.
    void copyWithKeepsTheRest() {
        const InvoiceModel source = InvoiceModel::fromJson(json(R"j({"id": 1, "grand_total": 10,
            "garage_details": {"a": 1}, "payment_history": [{"amount": 2}], "Tax": ["4"]})j"));
        const InvoiceModel paid = source.copyWith({.paidAmount = 10.0});
        QCOMPARE(paid.paidAmount, 10.0);
        // The expected record is a plain copy with one field set by hand. Comparing whole models,
        // not their JSON, also covers fields the writer leaves out, such as the tax ids.
        InvoiceModel expected = source;
        expected.paidAmount = 10.0;
        QVERIFY(paid == expected);
        // Changing the code does not work out the status text again. A caller that wants both to
        // change must pass both.
        const InvoiceModel renamed =
            source.copyWith({.id = QStringLiteral("INV-5"), .paymentStatusCode = 2});
        QCOMPARE(renamed.id, QStringLiteral("INV-5"));
        QCOMPARE(renamed.paymentStatusCode, std::optional<qint64>(2));
        QCOMPARE(renamed.paymentStatus, source.paymentStatus);
    }

    void invoiceMetadataReads() {
        // The number 12 becomes text, the "x" among the customers is dropped, and taxes sent as a
        // text give an empty list. The invoice types are read from the key "type".
        const InvoiceMetadataModel m = InvoiceMetadataModel::fromJson(
            json(R"j({"next_invoice_no": 12, "customers": [{"id": 1}, "x"], "taxes": "none",
                     "completed_services": [{"id": 2}], "branches": [{"id": 3}],
                     "payment_statuses": [{"id": 0}], "type": [{"id": 1}]})j"));
        QCOMPARE(m.nextInvoiceNo, QStringLiteral("12"));
        QCOMPARE(m.customers.size(), 1);
        QVERIFY(m.metadataTaxes.isEmpty());
        QCOMPARE(m.completedServices.size(), 1);
        QCOMPARE(m.branches.size(), 1);
        QCOMPARE(m.paymentStatuses.size(), 1);
        QCOMPARE(m.invoiceTypes.size(), 1);
        QCOMPARE(InvoiceMetadataModel::fromJson(json("{}")).nextInvoiceNo, QString());
    }

    void quotationReads_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // The number is built from the id, Q-7. A grand total of 0 gives no derived line. A
        // missing vehicle id is null, but a missing customer id is an empty text, because just the
        // first is optional.
        QTest::newRow("only an id") << json(R"j({"id": 7})j")
                                    << json(R"j({"id": "7", "number": "Q-7", "customer": "Customer",
                        "vehicle": "Customer Vehicle", "status": "Pending", "code": null,
                        "lines": [], "grand": 0.0, "vehicle_id": null, "customer_id": ""})j");
        // The code is filled in from the text when none is sent, so Approved gives 1.
        QTest::newRow("Approved without a code gives 1")
            << json(R"j({"status": "Approved"})j")
            << json(R"j({"status": "Approved", "code": 1})j");
        // This match depends on the letter case, and the text is kept as sent. The invoice status
        // above differs: there "partially paid" is brought to the standard spelling.
        QTest::newRow("approved in small letters gives no code")
            << json(R"j({"status": "approved"})j")
            << json(R"j({"status": "approved", "code": null})j");
        // An empty status text counts as missing, so the code supplies the text: 2 is Rejected.
        QTest::newRow("a code alone gives its text")
            << json(R"j({"status": "", "status_code": 2})j")
            << json(R"j({"status": "Rejected", "code": 2})j");
        QTest::newRow("a code as text")
            << json(R"j({"status_code": "1"})j") << json(R"j({"status": "Approved", "code": 1})j");
        // Each side is derived only to fill a gap. When both are sent, neither is corrected from
        // the other.
        QTest::newRow("text and code disagreeing stay as sent")
            << json(R"j({"status": "Approved", "status_code": 0})j")
            << json(R"j({"status": "Approved", "code": 0})j");
        // An empty list is replaced by one line over the whole grand total, here 1 x 1500. An
        // invoice uses its total amount for this instead.
        QTest::newRow("derived line without a title")
            << json(R"j({"items": [], "grand_total": 1500})j")
            << json(R"j({"lines": [{"description": "Quotation Estimate & Workshop Inspection",
                "qty": 1, "rate": 1500.0, "amount": 1500.0, "product_id": null,
                "chargeable": null, "type": null}]})j");
        // The title serves twice, as the detail text and as the description of the derived line,
        // in place of the default wording.
        QTest::newRow("derived line and detail from the title")
            << json(R"j({"grand_total": 10, "title": "Brakes"})j")
            << json(R"j({"detail": "Brakes", "lines": [{"description": "Brakes", "qty": 1,
                "rate": 10.0, "amount": 10.0, "product_id": null, "chargeable": null,
                "type": null}]})j");
        // The order differs from the invoice, where service_pros is the fallback for items. The
        // grand total is taken from price and stays 20 although the one line comes to 5: the lines
        // are not added up.
        QTest::newRow("service_pros wins over items; price when no grand total")
            << json(R"j({"service_pros": [{"name": "A", "rate": 5}],
                        "items": [{"name": "B"}], "price": 20})j")
            << json(R"j({"grand": 20.0, "lines": [{"description": "A", "qty": 1, "rate": 5.0,
                "amount": 5.0, "product_id": null, "chargeable": null, "type": null}]})j");
        QTest::newRow("a plate alone names the vehicle")
            << json(R"j({"number_plate": "KL-1"})j")
            << json(R"j({"vehicle": "Vehicle (KL-1)", "plate": "KL-1"
        })j");
        // With a model the plate is kept in its own field and not added to the name. An invoice
        // would join them as "Swift (KL-07)"; here the brackets appear only when the plate has to
        // stand in for a model.
        QTest::newRow("the vehicle object's model, plate and id")
            << json(R"j({"vehicle": {"id": 5, "model_name": "Swift", "number_plate": "KL-2"}})j")
            << json(R"j({"vehicle": "Swift", "plate": "KL-2", "vehicle_id": "5"})j");
        QTest::newRow("the top plate wins over the object's")
            << json(R"j({"number_plate": "A", "vehicle": {"number_plate": "B"}})j")
            << json(R"j({"plate": "A", "vehicle": "Vehicle (A)"
        })j");
        // An empty vehicle id becomes null, so code that tests for a value does not take "" for a
        // real id.
        QTest::newRow("empty vehicle id is none; customer id from a number")
            << json(R"j({"vehicle_id": "", "customer_id": 12})j")
            << json(R"j({"vehicle_id": null, "customer_id": "12"})j");
        QTest::newRow("customer object fills name and id")
            << json(R"j({"customer": {"id": 3, "name": "Ravi"}})j")
            << json(R"j({"customer": "Ravi", "customer_id": "3"})j");
        // The number 55 does not end the search: the next key form is tried and gives Q-55. The
        // customer name has no second form here, so its default is used.
        QTest::newRow("a text field of another kind counts as absent")
            << json(R"j({"quotation_no": 55, "quotationNo": "Q-55", "customer_name": 4})j")
            << json(R"j({"number": "Q-55", "customer": "Customer"})j");
        QTest::newRow("key forms of the optional texts")
            << json(R"j({"service_date": "2026-12-01", "jobNo": "J-1", "repair_cat": "Brakes",
                        "details": "d", "charge": 250, "washbay_charge": 50,
                        "subtotal": 100})j")
            << json(R"j({"date": "2026-12-01", "job": "J-1", "category": "Brakes",
                        "detail": "d", "charge": 250.0, "washbay": 50.0, "subtotal": 100.0})j");
        // Elements that are no objects are dropped, while a taxes value that is no list at all
        // gives null, as the next row shows, and not an empty list.
        QTest::newRow("taxes: objects only; no list is none")
            << json(R"j({"taxes": [{"id": 1}, 2]})j") << json(R"j({"taxes": [{"id": 1}]})j");
        QTest::newRow("taxes of another kind")
            << json(R"j({"taxes": {"id": 1}})j") << json(R"j({"taxes": null})j");
    }
    void quotationReads() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        COMPARE_SOME_JSON(quotationView(QuotationModel::fromJson(input)), expected);
    }

    void quotationWritesItsKeys() {
        // An empty quotation writes neither a status code nor the optional texts, but charge is
        // written even when nothing set it.
        QuotationModel plain;
        QCOMPARE(keysOf(plain.toJson()),
                 QStringList({"id", "quotation_no", "customer_id", "customer_name", "vehicle_name",
                              "date", "items", "grand_total", "status", "charge"}));
        // No status_code is sent, yet one is written: reading Approved fills in 1, which is
        // checked below. subtotal and garage_details are read from this input but are missing from
        // the expected keys, so they are not sent back.
        const QuotationModel full = QuotationModel::fromJson(json(R"j({"id": 2,
            "quotation_no": "Q1", "grand_total": 100, "status": "Approved", "job_no": "J",
            "vehicle_id": 4, "number_plate": "P", "branch_id": 1, "branch_name": "B",
            "service_category": "C", "service_type": "paid", "charge": 10, "pdf_url": "u",
            "detail": "d", "washbay_charge": 5, "taxes": [{"id": 1}], "internal_note": "i",
            "message_to_customer": "m", "subtotal": 90, "garage_details": {"a": 1}})j"));
        const Json out = full.toJson();
        QCOMPARE(keysOf(out), QStringList({"id",
                                           "quotation_no",
                                           "customer_id",
                                           "customer_name",
                                           "vehicle_name",
                                           "date",
                                           "items",
                                           "grand_total",
                                           "status",
                                           "job_no",
                                           "vehicle_id",
                                           "number_plate",
                                           "branch_id",
                                           "branch_name",
                                           "service_category",
                                           "service_type",
                                           "charge",
                                           "status_code",
                                           "pdf_url",
                                           "detail",
                                           "washbay_charge",
                                           "taxes",
                                           "internal_note",
                                           "message_to_customer"}));
        COMPARE_JSON(out["grand_total"], Json(100.0));
        COMPARE_JSON(out["status_code"], Json(1));
        COMPARE_JSON(out["washbay_charge"], Json(5.0));
    }

    void quotationCopyWith() {
        const QuotationModel source =
            QuotationModel::fromJson(json(R"j({"id": 1, "status": "Pending", "job_no": "J"})j"));
        // The code stays 0, as derived from Pending on reading. copyWith does not match it to the
        // new text, so status and statusCode have to be changed together where they should agree.
        const QuotationModel approved = source.copyWith({.status = QStringLiteral("Approved")});
        QCOMPARE(approved.status, QStringLiteral("Approved"));
        QCOMPARE(approved.statusCode, std::optional<qint64>(0));
        QCOMPARE(approved.jobNo, source.jobNo);
    }

    void quotationMetadataReads() {
        // A single object under customers is not taken as a list of one, so the list is empty; the
        // null among the vehicles is dropped. The missing number compares equal to an empty text.
        const QuotationMetadataModel m = QuotationMetadataModel::fromJson(
            json(R"j({"customers": {"id": 1}, "vehicles": [{"id": 2}, null],
                     "repair_categories": [{"id": 1, "repair_category_name": "General"}],
                     "taxes": [{"id": 1, "taxname": "GST", "tax": "18"}]})j"));
        QCOMPARE(m.nextQuotationNo, QString());
        QVERIFY(m.customers.isEmpty());
        QCOMPARE(m.vehicles.size(), 1);
        QCOMPARE(m.repairCategories.size(), 1);
        QCOMPARE(m.taxes.size(), 1);
        QCOMPARE(QuotationMetadataModel::fromJson(json(R"j({"next_quotation_no": 42})j"))
                     .nextQuotationNo,
                 QStringLiteral("42"));
    }

    // The file column holds either a full web address or just a picture's file name, which the
    // test completes with the preview host. Without a usable address the digits in the template's
    // id choose the picture, and picture 1 serves when they give no usable number.
    void templatePreviews_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        const QString remote = QStringLiteral("https://cdn.example/t.png");
        // The name also has a default, used when none is sent; its trailing blank is part of the
        // expected text.
        QTest::newRow("invoice_3 without a picture")
            << json(R"j({"id": "invoice_3"})j") << "Template "
            << "invoice_3.png";
        QTest::newRow("digits of another id") << json(R"j({"id": "layout-4", "name": "L"})j") << "L"
                                              << "invoice_4.png";
        QTest::newRow("no digits") << json(R"j({"id": "classic"})j") << "Template "
                                   << "invoice_1.png";
        QTest::newRow("the default template")
            << json(R"j({"id": "serviceinvoicemodel"})j") << "Template "
            << "invoice_1.png";
        QTest::newRow("zero is below 1") << json(R"j({"id": "t0"})j") << "Template "
                                         << "invoice_1.png";
        // Twenty nines do not fit a 64-bit integer, so the digits give no number and picture 1 is
        // used.
        QTest::newRow("too many digits")
            << json(R"j({"id": "t99999999999999999999"})j") << "Template "
            << "invoice_1.png";
        // An address must lead to the web, so a local path is passed over and the id decides. The
        // id may be a plain number, here 5.
        QTest::newRow("a local file is no address")
            << json(R"j({"id": 5, "image_url": "/tmp/a.png"})j") << "Template "
            << "invoice_5.png";
        // The search stops at image_url because the key is present, even though it is empty.
        // preview_url is therefore not tried, and the 2 in the id picks the picture.
        QTest::newRow("an empty image_url is not passed over")
            << json(R"j({"id": "x2", "image_url": "", "preview_url": "https:\/\/cdn.example/p"})j")
            << "Template "
            << "invoice_2.png";
        // preview_url is used here because image_url is missing altogether. JSON reads \/ as a
        // plain slash, so the result equals remote.
        QTest::newRow("a web address is kept")
            << json(R"j({"id": "a", "preview_url": "https:\/\/cdn.example/t.png"})j") << "Template "
            << remote;
    }
    void templatePreviews() {
        QFETCH(Json, input);
        QFETCH(QString, name);
        QFETCH(QString, file);
        const GarageInvoiceTemplateModel t = GarageInvoiceTemplateModel::fromJson(input);
        QCOMPARE(t.name, name);
        // A row with a web address is compared as it stands; the others are completed with
        // previewHost, so a changed host needs no change in the table.
        if (file.startsWith(QLatin1String("http")))
            QCOMPARE(t.imageUrl, file);
        else
            QCOMPARE(t.imageUrl, GarageInvoiceTemplateModel::previewHost +
                                     QStringLiteral("/assets/images/invoices/") + file);
        // The writer sends the address that was worked out, not the one received.
        COMPARE_JSON(t.toJson()["image_url"], Json(JsonReader::toUtf8(t.imageUrl)));
    }

    void indianMoney_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // The last three digits form one group and those before them go in pairs: 1234567.5 splits
        // into 12, 34 and 567.
        QTest::newRow("lakhs") << 1234567.5 << "12,34,567.50";
        QTest::newRow("negative thousands") << -1500.25 << "-1,500.25";
        QTest::newRow("hundreds") << 999.0 << "999.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("a thousand") << 1000.0 << "1,000.00";
        QTest::newRow("one lakh") << 100000.0 << "1,00,000.00";
        QTest::newRow("crores") << 123456789.0 << "12,34,56,789.00";
        // 2.125 has an exact binary form, so this is a true tie and not a rounding error. Rounding
        // to the even digit would give -2.12.
        QTest::newRow("half a paisa rounds away from zero") << -2.125 << "-2.13";
        // The sign is decided after rounding, so an amount that rounds to zero does not show as
        // "-0.00".
        QTest::newRow("a tiny negative is zero") << -0.001 << "0.00";
        QTest::newRow("not a number") << std::nan("") << MoneyText::notAFigure();
    }
    void indianMoney() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(MoneyText::indian(amount), text);
    }
};

KESTROVE_TEST(BillingRecordsTest)
#include "billing_records_test.moc"
