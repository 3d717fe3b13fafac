// Every figure the program works out from amounts is money to the paisa, in the value it sends,
// stores or shows: 3 x 0.10 is 0.3 on the wire, never 0.30000000000000004; 0.30 less 0.10 less
// 0.10 is 0.1; 20 % of 0.35 is 0.07. Each row is one place that adds, takes away, multiplies or
// takes a percentage of money, and the JSON text of what comes out of it.

#include "models/accounts_summary_model.h"
#include "models/invoice_item.h"
#include "models/part_sale_model.h"
#include "models/purchase_model.h"
#include "models/vehicle_sale_model.h"
#include "providers/compliance_provider.h"
#include "providers/sales_provider.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>
#include <functional>

namespace {

using Figure = std::function<Json(TestApp &)>;

// The text is compared because it shows the last digit: 0.30000000000000004 and 0.3 differ here,
// while QCOMPARE on two doubles allows a small difference and would pass both.
QString textOf(const Json &value) {
    return QString::fromStdString(value.dump());
}

// Built on the first call and kept for the whole run, so the references handed out stay valid. A
// place's position in the list ties it to its expected figure, so a new place needs a figure at
// the same position.
const QList<std::pair<const char *, Figure>> &places() {
    static const QList<std::pair<const char *, Figure>> all{
        {"a purchase line's total as sent: 3 x 0.10",
         [](TestApp &) {
             // The line is given no total, so toJson() has to supply it; plain doubles would make
             // it 0.30000000000000004.
             PurchaseModel purchase;
             PurchaseItem line;
             line.qty = 3;
             line.price = 0.1;
             purchase.items = {line};
             return purchase.toJson().at("items").at(0).at("total_amount");
         }},
        {"a part sale line's total read without one: 3 x 0.10",
         [](TestApp &) {
             // With no "total_price" in the JSON the model must work it out, and writing the
             // record back shows what it holds.
             return PartSaleItemModel::fromJson(json(R"({"qty": 3, "price": 0.1})"))
                 .toJson()
                 .at("total_price");
         }},
        {"an invoice line's amount read without one: 3 x 0.10",
         [](TestApp &) {
             return InvoiceItem::fromJson(json(R"({"qty": 3, "rate": 0.1})")).toJson().at("amount");
         }},
        {"a vehicle sale's balance as read: 0.30 - 0.10 - 0.10",
         [](TestApp &) {
             // In plain doubles this would leave 0.09999999999999998.
             return VehicleSaleModel::fromJson(
                        json(R"({"price": 0.3, "discount": 0.1, "down_payment": 0.1})"))
                 .toJson()
                 .at("remaining_amount");
         }},
        {"a vehicle sale's balance as the form sends it: 0.30 - 0.10 - 0.10",
         [](TestApp &) { return Json(VehicleSaleModel::balanceOf(0.3, 0.1, 0.1)); }},
        {"a vehicle sale's down payment by default: 20 % of 0.35",
         [](TestApp &) {
             // No down payment is given, so the default applies: 20 % of 35 paise is 7 paise.
             return VehicleSaleModel::fromJson(json(R"({"price": 0.35})"))
                 .toJson()
                 .at("down_payment");
         }},
        {"the accounts' net without the server's: 0.30 - 0.10",
         [](TestApp &) {
             // The JSON has no net, so the model takes one from the other: 0.3 - 0.1 in doubles
             // would be 0.19999999999999998.
             return Json(AccountsSummaryModel::fromJson(
                             json(R"({"total_income": 0.3, "total_expense": 0.1})"))
                             .netProfit);
         }},
        {"a registration's total tax as held: 0.10 + 0.20",
         [](TestApp &app) {
             app.signIn();
             ComplianceProvider holder;
             app.server().onJson("GET", "/rto", json(R"({"status": true, "data": []})"));
             runTask(holder.loadCompliances());
             app.server().onJson("POST", "/rto", json(R"({"status": false, "message": "No"})"));
             // The task is kept and not yet run to its end, so the list can be read while the
             // record is still being added. The total tax read there is the program's own, as the
             // request sends none.
             auto add = holder.addCompliance(
                 json(R"({"v_id": 12, "rto_tax": 0.1, "num_plate_tax": 0.2, "mun_tax": 0})"));
             // An empty list gives a null, whose text "null" fails the comparison, where first()
             // on it would be undefined.
             const Json held = holder.compliances().isEmpty()
                                   ? Json()
                                   : Json(holder.compliances().first().totalTax);
             // Finished before the lambda returns, as the task may still use `holder`, which is
             // destroyed there.
             runTask(std::move(add));
             return held;
         }},
        {"the part sales' total: 0.10 + 0.20",
         [](TestApp &app) {
             app.signIn();
             SalesProvider holder;
             app.server().onJson("GET", "/sales-part", json(R"({"status": true, "data": [
                 {"id": 1, "total_amount": 0.1}, {"id": 2, "total_amount": 0.2}]})"));
             runTask(holder.fetchPartSales());
             return Json(holder.totalPartSalesAmount());
         }},
        {"the vehicle sales' total: 0.10 + 0.20",
         [](TestApp &app) {
             app.signIn();
             SalesProvider holder;
             // The sales carry only a price, so the total is made from 0.1 and 0.2 alone; as
             // doubles they add up to 0.30000000000000004.
             app.server().onJson("GET", "/vehicle-sales", json(R"({"status": true, "data": [
                 {"id": 1, "price": 0.1}, {"id": 2, "price": 0.2}]})"));
             runTask(holder.fetchVehicleSales());
             return Json(holder.totalVehicleSalesAmount());
         }},
    };
    return all;
}

} // namespace

class MoneyFiguresTest : public QObject {
    Q_OBJECT
private slots:
    void everyFigureIsToThePaisa_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("figure");
        // In the order of places(): three line totals, two balances, the down payment, the net,
        // then the tax and the two sales totals. The size check stops a list that is one short
        // from being read past its end.
        const QStringList figures{"0.3",  "0.3", "0.3", "0.1", "0.1",
                                  "0.07", "0.2", "0.3", "0.3", "0.3"};
        QCOMPARE(figures.size(), places().size());
        for (int place = 0; place < places().size(); ++place)
            QTest::newRow(places().at(place).first) << place << figures.at(place);
    }
    void everyFigureIsToThePaisa() {
        QFETCH(int, place);
        QFETCH(QString, figure);
        TestApp app;
        // Each place gets its own TestApp, so the replies one sets on the server are not there for
        // the next.
        QCOMPARE(textOf(places().at(place).second(app)), figure);
    }
};

KESTROVE_TEST(MoneyFiguresTest)
#include "money_figures_test.moc"
