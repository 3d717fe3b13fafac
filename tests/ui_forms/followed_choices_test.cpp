// Every form that offers customers, vehicles, employees, products or suppliers, and the reports'
// filters, offer the records added anywhere (through the holder, as another screen adds them), by
// the full name, while they are open: an area's metadata read at sign-in names people by the
// first name alone and never hears of a later record. A part sale's lines sell a product added in
// Inventory at its selling price.

#include "providers/inventory_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "screens/billing/invoice_form_screen.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/quotation/quotation_form_screen.h"
#include "screens/reports/reports_screen.h"
#include "screens/sales/sales_part_form_screen.h"
#include "screens/services/service_form_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/providers.h"
#include "ui/searchable_dropdown.h"
#include "ui/type_ahead_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

namespace FollowedChoicesTests {

// The people, vehicles and suppliers the holders read, and the metadata of every area naming the
// same people by their first names only.
void scriptRecords(FakeRestServer &server) {
    // Two customers share the first name "Aarav" on purpose. Only the last name tells them apart,
    // so a form that offers "Aarav Mehta" must have read this list and not the metadata.
    server.onJson("GET", "/users/customers", json(R"({"status": true, "data": [
                      {"id": 1, "name": "Aarav", "lastname": "Sharma", "mobile_no": "9800000001"},
                      {"id": 2, "name": "Aarav", "lastname": "Mehta", "mobile_no": "9800000002"}]})"));
    server.onJson("GET", "/users/employees", json(R"({"status": true, "data": [
                      {"id": 5, "name": "Vikram", "lastname": "Patil"}]})"));
    server.onJson("GET", "/vehicles",
                  json(R"({"success": true, "data": [{"id": 11, "customer_id": 1,
                      "vehicle_brand": "Honda", "modelname": "City", "number_plate": "KA01"}]})"));
    server.onJson("GET", "/inventory/suppliers", json(R"({"status": true, "data": {"suppliers": [
                      {"id": 7, "company_name": "Malabar Spares"}]}})"));
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 1, "branch_name": "Main"}]})"));
    // The ids are those of the holders' records, but the last names are missing. A form fed from
    // here would offer "Aarav" twice and "Vikram" without "Patil", and the rows would not find the
    // full names they look for.
    const Json people = json(R"({"customers": [{"id": 1, "name": "Aarav"},
                                               {"id": 2, "name": "Aarav"}],
                                 "technicians": [{"id": 5, "name": "Vikram"}],
                                 "employees": [{"id": 5, "name": "Vikram"}],
                                 "vehicles": [{"id": 11, "customer_id": 1, "modelname": "City"}],
                                 "branches": [{"id": 1, "branch_name": "Main"}]})");
    for (const char *path : {"/services/metadata", "/quotations/metadata", "/invoices/metadata"})
        server.onJson("GET", path, Json{{"status", true}, {"data", people}});
    // The part sale's also lists the products known at sign-in, and their manufacturer, who is
    // asked for its own.
    Json partSale = people;
    // The price of 400 differs from both prices the inventory list gives for the same product, 300
    // and a selling price of 450, so the source of a price can be told from its value.
    partSale["products"] = json(R"([{"id": 3, "name": "Brake Pad", "price": 400}])");
    partSale["manufacturers"] = json(R"([{"id": 21, "manufacturer_name": "Bosch"}])");
    server.onJson("GET", "/sales-part/metadata", Json{{"status", true}, {"data", partSale}});
    server.onJson("GET", "/sales-part/products-by-manufacturer/21",
                  json(R"({"status": true, "data": [{"id": 3, "name": "Brake Pad",
                           "price": 400}]})"));
    // product_type_id 21 is the id of the manufacturer "Bosch" in the part sale's metadata. This
    // link lets the row that first picks Bosch on the line still find "Brake Pad".
    server.onJson("GET", "/inventory/products", json(R"({"status": true, "data": {"products": [
                      {"id": 3, "name": "Brake Pad", "product_no": "PRD-3",
                       "product_type_id": 21, "price": 300, "selling_price": 450,
                       "stock_quantity": 5}]}})"));
    server.onJson("GET", "/report/metadata", json(R"({"status": true, "data": {
                      "employees": [{"id": 5, "name": "Vikram"}],
                      "products": [{"id": 3, "name": "Brake Pad"}], "manufacturers": []}})"));
    server.onJson(
        "GET", "/inventory/products/metadata",
        json(R"({"data": {"suppliers": [{"id": 7, "company_name": "Malabar Spares"}]}})"));
    // What the other screens add.
    server.onJson("POST", "/users/customers",
                  json(R"({"status": true, "data": {"id": 9, "name": "Kiran",
                           "lastname": "Das", "mobile_no": "9800000009"}})"));
    // These replies carry the new records with their ids. The GET lists above are never changed,
    // so reading a list again would not bring the new record; it has to reach the forms through
    // the write.
    server.onJson("POST", "/users/employees",
                  json(R"({"status": true, "data": {"id": 8, "name": "Kiran",
                           "lastname": "Das"}})"));
    // The plate "MH12" is given here and not in what addRecord sends or shows. The quotation row
    // expects "Tata Nexon (MH12)", so the form has to offer the vehicle as the server answered it.
    server.onJson("POST", "/vehicles",
                  json(R"({"success": true, "data": {"id": 12, "customer_id": 1,
                           "vehicle_brand": "Tata", "modelname": "Nexon",
                           "number_plate": "MH12"}})"));
    // Type 21 puts the new product under Bosch as well. Its selling price 320, price 250 and stock
    // 12 are all different, so the part-sale test can tell which one lands in the price field.
    server.onJson("POST", "/inventory/products",
                  json(R"({"status": true, "data": {"id": 4, "name": "Air Filter",
                           "product_no": "PRD-4", "product_type_id": 21, "price": 250,
                           "selling_price": 320, "stock_quantity": 12}})"));
    server.onJson("POST", "/inventory/suppliers",
                  json(R"({"status": true, "data": {"id": 17, "company_name": "Kochi Motors"}})"));
}

// Stored in the data rows as an int and cast back in the test, so the table needs no metatype for
// it.
enum class Kind { Customer, Vehicle, Employee, Supplier, Product };

// Adds one record of `kind` through its holder, as another screen would.
bool addRecord(ProviderRoot &root, Kind kind) {
    // Stays as it is made if no case matches; each of the five kinds assigns it by running its
    // holder's write to the end. The result is therefore known when the function returns.
    WriteOutcome outcome;
    switch (kind) {
    case Kind::Customer:
        outcome = runTask(root.read<UserProvider>().addCustomer(
            json(R"({"firstname": "Kiran", "lastname": "Das", "mobile": "9800000009"})")));
        break;
    case Kind::Employee:
        outcome = runTask(root.read<UserProvider>().addEmployee(
            json(R"({"firstname": "Kiran", "lastname": "Das"})")));
        break;
    case Kind::Vehicle: {
        // The vehicle write also takes a model of what to show, next to the JSON that is sent.
        // Both describe the same Tata Nexon of customer 1 and should be changed together.
        VehicleModel shown;
        shown.customerId = QStringLiteral("1");
        shown.brand = QStringLiteral("Tata");
        shown.model = QStringLiteral("Nexon");
        outcome = runTask(root.read<VehicleProvider>().addVehicle(
            json(R"({"customer_id": 1, "vehicle_brand": "Tata", "modelname": "Nexon"})"), {},
            shown));
        break;
    }
    case Kind::Supplier:
        outcome = runTask(root.read<InventoryProvider>().addSupplier(
            json(R"({"company_name": "Kochi Motors"})")));
        break;
    case Kind::Product:
        outcome = runTask(root.read<InventoryProvider>().addProduct(
            json(R"({"name": "Air Filter", "product_no": "PRD-4"})")));
        break;
    }
    // False makes the calling test stop at once, rather than wait for a choice that cannot appear.
    return outcome.ok;
}

// What a choice field offers: a dropdown's items, or the suggestions a type-ahead field shows.
QStringList offered(QWidget *window, const QString &field) {
    // The object name alone does not tell the kind of field, so each kind is tried in turn. The
    // two dropdown kinds give everything they hold, whether or not their list is open.
    if (auto *choice = window->findChild<AppDropdown *>(field)) {
        QStringList texts;
        for (const DropdownItem &item : choice->items())
            texts.append(item.text);
        return texts;
    }
    if (auto *choice = window->findChild<SearchableDropdown *>(field)) {
        QStringList texts;
        for (const DropdownItem &item : choice->items())
            texts.append(item.text);
        return texts;
    }
    // A type-ahead field gives only the suggestions it shows at this moment, so ask has to run
    // first, and again after a record is added.
    if (auto *choice = window->findChild<TypeAheadField *>(field))
        return choice->suggestionTexts();
    // The field's name becomes the only entry, so a wrong name in a row is readable in the failure
    // message instead of looking like an empty list.
    return {QStringLiteral("<no field %1>").arg(field)};
}

// Types `typed` into a type-ahead field afresh, so that it asks for its suggestions now. For the
// product of an item line ("itemProduct<n>"), `typed` is the manufacturer chosen on that line
// first, whose products the line then offers.
bool ask(QWidget *window, const QString &field, const QString &typed) {
    // Emptying the field first lets the second call, after the record is added, start from the
    // same state as the first. Typing then counts as a change and brings fresh suggestions.
    if (auto *choice = window->findChild<TypeAheadField *>(field)) {
        choice->lineEdit()->setFocus();
        choice->lineEdit()->clear();
        TestInput::typeInto(choice->lineEdit(), typed);
    }
    const QString line = QStringLiteral("itemProduct");
    // The line number is what follows the prefix: "itemProduct0" leaves "0", which leads to
    // "itemManufacturer0". With nothing typed the manufacturer is left alone, and the line offers
    // products without that choice.
    if (field.startsWith(line) && !typed.isEmpty()) {
        auto *maker = window->findChild<AppDropdown *>(QStringLiteral("itemManufacturer") +
                                                       field.mid(line.size()));
        // Skips a manufacturer that is already chosen. On the second call the line is thus left as
        // it was, and the new product has to appear in it without the manufacturer being picked
        // again.
        if (maker && maker->comboBox()->currentText() != typed)
            return TestInput::choose(maker, typed);
    }
    // Plain dropdowns need no question, so there is nothing to do for them and the answer is still
    // true.
    return true;
}

// A form to open: its page, made under the window's navigator.
using Opener = std::function<QWidget *()>;

// Holds functions and not pages, so every row gets a new form of its own. A name that is not
// listed gives an empty function, and calling that throws, so the names here and in the rows must
// match.
const QHash<QString, Opener> &forms() {
    static const QHash<QString, Opener> all{
        {QStringLiteral("service"), [] { return new ServiceFormScreen(); }},
        {QStringLiteral("quotation"), [] { return new QuotationFormScreen(std::nullopt); }},
        {QStringLiteral("invoice"), [] { return new InvoiceFormScreen(std::nullopt); }},
        {QStringLiteral("part sale"), [] { return new SalesPartFormScreen(std::nullopt); }},
        {QStringLiteral("vehicle"), [] { return new VehicleFormScreen(); }},
        {QStringLiteral("purchase"), [] { return new PurchaseFormScreen(std::nullopt); }},
        {QStringLiteral("product"), [] { return new ProductFormScreen(std::nullopt); }},
        {QStringLiteral("reports"), [] { return new ReportsScreen(); }},
    };
    return all;
}

} // namespace FollowedChoicesTests

using namespace FollowedChoicesTests;

// The first test checks the offered names form by form; the second follows one added product
// through to the price, amount and stock of a sale line.
class FollowedChoicesTest : public QObject {
    Q_OBJECT
private slots:
    void aRecordAddedElsewhereIsOfferedByItsFullName_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");  // what a type-ahead field is given
        QTest::addColumn<QString>("before"); // a record held before, by its full name
        QTest::addColumn<QString>("added");  // the record added, as the form offers it

        // Keeps the values in the order of the columns above, which the stream operators depend
        // on, and turns the kind into the int its column expects.
        const auto row = [](const char *name, const char *form, Kind kind, const char *field,
                            const char *typed, const char *before, const char *added) {
            QTest::newRow(name) << form << int(kind) << field << typed << before << added;
        };
        row("service: customer", "service", Kind::Customer, "serviceCustomer", "", "Aarav Mehta",
            "Kiran Das");
        row("service: vehicle", "service", Kind::Vehicle, "serviceVehicle", "", "Honda City",
            "Tata Nexon");
        row("service: mechanic", "service", Kind::Employee, "serviceMechanic", "", "Vikram Patil",
            "Kiran Das");
        // The typed "a" is chosen to match both records, "Aarav Mehta" and "Kiran Das", so one
        // question can bring up the old and the new one.
        row("quotation: customer", "quotation", Kind::Customer, "quotationCustomer", "a",
            "Aarav Mehta", "Kiran Das");
        row("quotation: vehicle", "quotation", Kind::Vehicle, "quotationVehicle", "a",
            "Honda City (KA01)", "Tata Nexon (MH12)");
        row("invoice: customer", "invoice", Kind::Customer, "invoiceCustomer", "", "Aarav Mehta",
            "Kiran Das");
        row("part sale: customer", "part sale", Kind::Customer, "partSaleCustomer", "",
            "Aarav Mehta", "Kiran Das");
        row("part sale: salesman", "part sale", Kind::Employee, "partSaleSalesman", "",
            "Vikram Patil", "Kiran Das");
        // This form adds the mobile number to the name, so the expected texts include it, and the
        // new customer's number comes back with the write.
        row("vehicle: customer", "vehicle", Kind::Customer, "field_customer", "",
            "Aarav Mehta (9800000002)", "Kiran Das (9800000009)");
        // The "s" occurs in "Malabar Spares" and in "Kochi Motors", so both suppliers can be
        // suggested by it.
        row("purchase: supplier", "purchase", Kind::Supplier, "purchaseSupplier", "s",
            "Malabar Spares", "Kochi Motors");
        row("product: supplier", "product", Kind::Supplier, "field_supplier", "", "Malabar Spares",
            "Kochi Motors");
        row("part sale: line product", "part sale", Kind::Product, "itemProduct0", "", "Brake Pad",
            "Air Filter");
        // Same field and product as the row before, but with Bosch chosen on the line first, so
        // the product has to reach the manufacturer's own list as well as the full one.
        row("part sale: line product of its manufacturer", "part sale", Kind::Product,
            "itemProduct0", "Bosch", "Brake Pad", "Air Filter");
        row("reports: stock product", "reports", Kind::Product, "stockProduct", "", "Brake Pad",
            "Air Filter");
        row("reports: usage product", "reports", Kind::Product, "usageProduct", "", "Brake Pad",
            "Air Filter");
        row("reports: employee", "reports", Kind::Employee, "employeeFilter", "", "Vikram Patil",
            "Kiran Das");
    }
    void aRecordAddedElsewhereIsOfferedByItsFullName() {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, before);
        QFETCH(QString, added);
        TestApp app;
        app.signIn();
        scriptRecords(app.server());
        TestWindow &window =
            app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
        QWidget *page = forms().value(form)();
        // Kept in a local so that the task of the open page lasts until the test ends.
        auto closed = window.navigator()->pushPage(page);
        QPointer<QWidget> shown = page;
        // Lets the first loads finish before anything is added, so the check for a missing record
        // below looks at complete lists and not at ones still loading.
        QVERIFY(app.allAnswered());
        QVERIFY(shown);
        // The held records, each by its full name: two customers of one first name differ.
        QVERIFY(ask(window.window(), field, typed));
        QVERIFY(app.allAnswered());
        // On failure the message lists everything the field offered, joined by "|", which shows at
        // once whether first names or full names were on offer.
        QTRY_VERIFY2(offered(window.window(), field).contains(before),
                     qPrintable(offered(window.window(), field).join(QLatin1Char('|'))));
        // Without this check the test could pass with no update at all, if the new name had been
        // on offer from the start.
        QVERIFY(!offered(window.window(), field).contains(added));

        // The form stays open and is not told anything directly: the record goes to the holder of
        // the same window, and the form has to pick it up from there.
        QVERIFY(addRecord(window.root(), Kind(kind)));
        QVERIFY(ask(window.window(), field, typed));
        QTRY_VERIFY2(offered(window.window(), field).contains(added),
                     qPrintable(offered(window.window(), field).join(QLatin1Char('|'))));
        // The new record must join the list, not replace it, so the earlier one has to be on offer
        // still.
        QVERIFY(offered(window.window(), field).contains(before));
    }

    // A product added in Inventory while a part sale is open is chosen on a new line at its
    // selling price, with its stock level.
    void aPartSaleLineSellsAProductAddedInInventoryAtItsPrice() {
        TestApp app;
        app.signIn();
        scriptRecords(app.server());
        TestWindow &window =
            app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
        auto *page = new SalesPartFormScreen(std::nullopt);
        auto closed = window.navigator()->pushPage(page);
        QPointer<SalesPartFormScreen> shown = page;
        QVERIFY(app.allAnswered());
        QVERIFY(shown);

        // Added before the new line exists, so the line has to offer the product from its first
        // moment.
        QVERIFY(addRecord(window.root(), Kind::Product));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("partSaleAddRow")));
        // Lines are numbered from 0 and the form already has one, so the new line's fields end in
        // 1. They may not exist right after the click, hence the retry.
        QTRY_VERIFY(window.find<AppDropdown>(QStringLiteral("itemProduct1")));
        QVERIFY(TestInput::choose(window.find<AppDropdown>(QStringLiteral("itemProduct1")),
                                  QStringLiteral("Air Filter")));
        // 320 is the selling price from the server's answer; 250, its other price, would mean that
        // the line took the wrong field.
        QTRY_COMPARE(window.find<AppTextField>(QStringLiteral("itemPrice1"))->text(),
                     QStringLiteral("320"));
        // The amount equals the price, 320.00, which is what a quantity of one gives, so choosing
        // the product must also have updated the line's sum.
        QCOMPARE(window.find<QLabel>(QStringLiteral("itemAmount1"))->text(),
                 QStringLiteral("320.00"));
        // A part sale's line shows no stock cell; the line holds the level all the same.
        QCOMPARE(shown->rows()->lines().at(1).currentStock, 12);
        QCOMPARE(shown->rows()->lines().at(1).productId, QStringLiteral("4"));
    }
};

KESTROVE_TEST(FollowedChoicesTest)
#include "followed_choices_test.moc"
