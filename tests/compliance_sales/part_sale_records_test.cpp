// The part-sale records as read from and written for the server: both forms of customer,
// salesman and branch, the payment state, counts and lines, odd values read leniently.

#include "compliance_sales_test_support.h"
#include "models/part_sale_model.h"
#include "support/test_registry.h"

#include <QTest>

using namespace SalesTest;

namespace {

QString shownText(const std::optional<QString> &value) {
    return value.value_or(QStringLiteral("<none>"));
}

} // namespace

class PartSaleRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void parties_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("customerName");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<QString>("branch");
        QTest::newRow("objects")
            << json(R"({"customer":{"id":7,"name":"Ravi","mobile_no":"98","email":"r@x.in"},
                        "customer_id":"9","customer_name":"Flat",
                        "salesman":{"id":3,"name":"Anil"},"salesmanname":"8",
                        "branch":{"id":2,"branch_name":"North"},"branch_id":"5"})")
            << "7"
            << "Ravi"
            << "98"
            << "r@x.in"
            << "3 Anil"
            << "2 North";
        QTest::newRow("object without a name")
            << json(R"({"customer":{"id":7,"name":null}})") << "7"
            << "Walk-in Customer"
            << "<none>"
            << "<none>"
            << "<none> <none>"
            << "<none> <none>";
        QTest::newRow("flat keys")
            << json(R"({"customer_id":12,"customer_name":"Meera","customer_mobile":"99",
                        "salesmanname":4,"salesperson":"Sunil","branch_id":1,
                        "branch_name":"Main"})")
            << "12"
            << "Meera"
            << "99"
            << "<none>"
            << "4 Sunil"
            << "1 Main";
        QTest::newRow("empty customer id, name as text")
            << json(R"({"customer_id":"","customer":"Kiran"})") << "<none>"
            << "Kiran"
            << "<none>"
            << "<none>"
            << "<none> <none>"
            << "<none> <none>";
        QTest::newRow("name of another kind")
            << json(R"({"customer_name":{"first":"A"},"mobile_no":9876})") << "<none>"
            << "Walk-in Customer"
            << "9876"
            << "<none>"
            << "<none> <none>"
            << "<none> <none>";
    }
    void parties() {
        QFETCH(Json, input);
        const PartSaleModel sale = PartSaleModel::fromJson(input);
        QTEST(shownText(sale.customerId), "customerId");
        QTEST(sale.customerName, "customerName");
        QTEST(shownText(sale.customerMobile), "mobile");
        QTEST(shownText(sale.customerEmail), "email");
        QTEST(shownText(sale.salesmanId) + QLatin1Char(' ') + shownText(sale.salesmanName),
              "salesman");
        QTEST(shownText(sale.branchId) + QLatin1Char(' ') + shownText(sale.branchName), "branch");
    }

    void paymentState_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("status");
        QTest::newRow("absent") << json("{}") << "Completed";
        QTest::newRow("null") << json(R"({"payment_status":null})") << "Completed";
        QTest::newRow("2") << json(R"({"payment_status":2})") << "Paid";
        QTest::newRow("text 2") << json(R"({"payment_status":"2"})") << "Paid";
        QTest::newRow("Paid") << json(R"({"payment_status":"Paid"})") << "Paid";
        QTest::newRow("1") << json(R"({"payment_status":1})") << "Partially Paid";
        QTest::newRow("text 1") << json(R"({"payment_status":"1"})") << "Partially Paid";
        QTest::newRow("Partially Paid")
            << json(R"({"payment_status":"Partially Paid"})") << "Partially Paid";
        QTest::newRow("0") << json(R"({"payment_status":0})") << "Unpaid";
        QTest::newRow("text 0") << json(R"({"payment_status":"0"})") << "Unpaid";
        QTest::newRow("Unpaid") << json(R"({"payment_status":"Unpaid"})") << "Unpaid";
        QTest::newRow("other") << json(R"({"payment_status":"Refunded"})") << "Completed";
    }
    void paymentState() {
        QFETCH(Json, input);
        QTEST(PartSaleModel::fromJson(input).status, "status");
    }

    void itemCount_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<qint64>("count");
        QTest::newRow("three lines") << json(R"({"items":[{},{},{}]})") << qint64(3);
        QTest::newRow("no lines") << json("{}") << qint64(1);
        QTest::newRow("number cut") << json(R"({"item_count":4.7,"items":[{}]})") << qint64(4);
        QTest::newRow("number as text") << json(R"({"item_count":"3"})") << qint64(3);
        QTest::newRow("unreadable text")
            << json(R"({"item_count":"many","items":[{},{}]})") << qint64(2);
    }
    void itemCount() {
        QFETCH(Json, input);
        QTEST(PartSaleModel::fromJson(input).itemCount, "count");
    }

    void lines_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("name");
        QTest::newRow("qty as text, no total")
            << json(R"({"qty":"2","price":10})") << qint64(2) << 10.0 << 20.0 << "Spare Part";
        QTest::newRow("quantity first, cut")
            << json(R"({"quantity":3.9,"qty":8,"price":5,"name":"Oil"})") << qint64(3) << 5.0
            << 15.0 << "Oil";
        QTest::newRow("unreadable quantity")
            << json(R"({"quantity":"two","price":"12.5","product_name":"Filter"})") << qint64(1)
            << 12.5 << 12.5 << "Filter";
        QTest::newRow("total given")
            << json(R"({"qty":2,"price":100,"amount":150,"part":"Battery"})") << qint64(2) << 100.0
            << 150.0 << "Battery";
        QTest::newRow("odd kinds take defaults")
            << json(R"({"qty":true,"price":[1],"product_name":5,"name":"Plug"})") << qint64(1)
            << 0.0 << 0.0 << "Plug";
    }
    void lines() {
        QFETCH(Json, input);
        const PartSaleItemModel line = PartSaleItemModel::fromJson(input);
        QTEST(line.qty, "qty");
        QTEST(line.price, "price");
        QTEST(line.totalPrice, "total");
        QTEST(line.productName, "name");
    }

    // One odd field never costs the rest of the record.
    void oddValuesAreReadLeniently() {
        const PartSaleModel sale = PartSaleModel::fromJson(json(R"({
            "id":41,"bill_no":1001,"billNo":"SP-7","date":20260105,"total_amount":1249.60,
            "payment":false,"payment_type":"UPI","invoice_number":"INV-3",
            "items":[{"id":5,"product_id":9,"qty":1,"price":1249.6},"stray",3]})"));
        QCOMPARE(sale.id, QStringLiteral("41"));
        QCOMPARE(sale.billNo, QStringLiteral("SP-7"));
        QCOMPARE(sale.date, QStringLiteral("Today"));
        QCOMPARE(sale.totalAmount, 1249.6);
        QCOMPARE(sale.paymentMode, QStringLiteral("UPI"));
        QVERIFY(sale.hasInvoice);
        QCOMPARE(shownText(sale.invoiceNumber), QStringLiteral("INV-3"));
        QCOMPARE(sale.items.size(), 1);
        QCOMPARE(sale.items.first().id, QStringLiteral("5"));
        QCOMPARE(sale.itemCount, qint64(1));
    }

    void saleWritesItsKeysInOrder() {
        const PartSaleModel sale = PartSaleModel::fromJson(json(R"({
            "id":3,"bill_no":"SP000003","date":"2026-01-05",
            "customer":{"id":7,"name":"Ravi","mobile":"98","email":"r@x.in"},
            "salesman":{"id":2,"name":"Anil"},"branch":{"id":1,"name":"Main"},
            "total_amount":900,"payment":"Cash","payment_status":2,"invoice_number":"I-1",
            "items":[{"id":11,"product_id":4,"qty":2,"price":450,"manufacturer_id":6,
                      "warranty":"30"},{"product_id":5,"price":0}]})"));
        const Json out = sale.toJson();
        QCOMPARE(keysOf(out),
                 QStringList({"id", "bill_no", "date", "customer_id", "customer_name",
                              "customer_mobile", "salesman_id", "branch_id", "item_count",
                              "total_amount", "payment", "status", "items"}));
        COMPARE_JSON(out.at("items"), json(R"([
            {"tr_id":"11","product_id":"4","qty":2,"price":450.0,"total_price":900.0,
             "Manufacturer_id":"6","warranty":"30"},
            {"product_id":"5","qty":1,"price":0.0,"total_price":0.0}])"));
        QCOMPARE(out.at("customer_mobile").get<std::string>(), std::string("98"));
        QCOMPARE(out.at("status").get<std::string>(), std::string("Paid"));

        const Json bare = PartSaleModel::fromJson(json("{}")).toJson();
        QCOMPARE(keysOf(bare), QStringList({"id", "bill_no", "date", "customer_name", "item_count",
                                            "total_amount", "payment", "status", "items"}));
    }

    void copyWithChangesOnlyWhatIsGiven() {
        const PartSaleModel sale = PartSaleModel::fromJson(
            json(R"({"id":1,"customer_name":"A","date":"d1","payment":"UPI","total_amount":5,
                     "items":[{"id":1}]})"));
        const PartSaleModel copy = sale.copyWith(std::nullopt, QStringLiteral("d2"));
        QCOMPARE(copy.date, QStringLiteral("d2"));
        QCOMPARE(copy.customerName, QStringLiteral("A"));
        QCOMPARE(copy.items, sale.items);
        const PartSaleModel all =
            sale.copyWith(QStringLiteral("B"), std::nullopt, QStringLiteral("Card"), 9.5);
        QCOMPARE(all.customerName, QStringLiteral("B"));
        QCOMPARE(all.paymentMode, QStringLiteral("Card"));
        QCOMPARE(all.totalAmount, 9.5);
        QCOMPARE(all.date, QStringLiteral("d1"));
    }

    void metadata_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("billNo");
        QTest::addColumn<int>("customers");
        QTest::addColumn<int>("manufacturers");
        QTest::newRow("defaults") << json("{}") << "SP000001" << 0 << 0;
        QTest::newRow("next bill, object in place of a list")
            << json(R"({"next_bill_no":"SP000042","customers":{"id":1},
                        "manufacturers":[{"id":1},2,{"id":3}]})")
            << "SP000042" << 0 << 2;
        QTest::newRow("bill number first")
            << json(R"({"bill_no":"SP9","next_bill_no":"SP8","customers":[{"id":1,"name":"A"}]})")
            << "SP9" << 1 << 0;
    }
    void metadata() {
        QFETCH(Json, input);
        const PartSaleMetadataModel m = PartSaleMetadataModel::fromJson(input);
        QTEST(m.nextBillNo, "billNo");
        QTEST(int(m.customers.size()), "customers");
        QTEST(int(m.manufacturers.size()), "manufacturers");
    }
};
KESTROVE_TEST(PartSaleRecordsTest)

#include "part_sale_records_test.moc"
