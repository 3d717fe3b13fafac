// Forms opened on a stored record while one of their choice lists fails to load: the failed list
// says so under its field with a retry, the record's choice still shows, and saving unchanged
// sends the record's own values.

#include "inventory_screens/inventory_screen_fixtures.h"
#include "models/branch_model.h"
#include "models/part_sale_model.h"
#include "models/product_model.h"
#include "models/purchase_model.h"
#include "models/service_model.h"
#include "models/supplier_model.h"
#include "models/user_model.h"
#include "providers/general_setting_provider.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/inventory/product_form_screen.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/supplier_form_screen.h"
#include "screens/sales/sales_part_form_screen.h"
#include "screens/services/service_form_screen.h"
#include "screens/settings/general_setting_screen.h"
#include "screens/users/branch_admin_form_screen.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/users/support_staff_screens.h"
#include "settings/settings_fixtures.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/navigator.h"
#include "ui/searchable_dropdown.h"

#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <any>
#include <functional>
#include <optional>

namespace FailedChoiceLists {

// The settings page's tabs, in their order.
enum SettingsTab { General = 0, Other = 1, Branch = 6 };

// One form opened on its record: how the server answers, how the form opens, how it is saved,
// and the write that must carry the record's values.
struct FormCase {
    // The key that ties a data row to its case: the row's "form" text must equal it exactly, and
    // formIndex returns the first match, so two cases may not share a name.
    const char *name;
    // Registers the good answers for everything the form reads and for its write. The test runs it
    // first and only then turns one list into a 502, so a script needs no knowledge of which list
    // a row fails.
    std::function<void(FakeRestServer &)> script;
    // Opens the form in a window of `app` and answers the page holding it; a pushed page's
    // result goes to `closed`.
    std::function<QWidget *(TestApp &, std::optional<QCoro::Task<std::any>> &)> open;
    // Saves what the form shows; false when there was nothing to press.
    std::function<bool(QWidget *page)> save;
    // Verb and path together pick the write out of the server's recorded requests. The test waits
    // until exactly one such request exists, so they must match what the form sends for an
    // existing record, for example PUT for a part sale but POST for a purchase.
    QByteArray writeVerb;
    QString writePath;
};

// ---- The service form -------------------------------------------------------------------------

Json serviceDetail() {
    // The stored job that the service rows compare against. Its customer 2, vehicle 12 and branch
    // 4 are in the lists of scriptService, while mechanic 77, "Old Hand", is in no list scripted
    // there. The warranty sits apart in "more_info", yet the branches row expects it back in the
    // same write body as the rest.
    return json(R"({"data": {
        "service": {"id": 9, "job_no": "JC-0009", "customer_id": 2, "customer_name": "Bala Iyer",
                    "vehicle_id": 12, "modelname": "Bajaj Pulsar", "assign_to": 77,
                    "assignee_name": "Old Hand", "service_date": "2026-02-01",
                    "service_category": "Brakes", "service_type": "paid", "charge": 950,
                    "kms_run": "3000", "title": "Noise", "branch_id": 4,
                    "branch_name": "Pune Central", "detail": "Squeaky brakes"},
        "more_info": {"warranty": "30"}}})");
}

// Answers what the service form reads and its PUT. Ids have to agree with serviceDetail: customer
// 2, vehicle 12 and branch 4 each appear in their list, so that a list which does load can resolve
// the record's choice while another one fails.
void scriptService(FakeRestServer &server) {
    server.onJson("GET", "/services", json(R"({"data": []})"));
    // No lists of its own: the form offers the holders' customers, vehicles and mechanics.
    server.onJson("GET", "/services/metadata", json(R"({"data": {"next_job_no": "JOB-77"}})"));
    server.onJson("GET", "/users/customers",
                  json(R"({"status": true, "data": [{"id": 2, "name": "Bala", "lastname": "Iyer"},
                                                     {"id": 3, "name": "Chitra"}]})"));
    // The vehicle carries customer_id 2, the record's own customer, so the pair of customer and
    // vehicle is consistent when this list loads and the customers fail.
    server.onJson("GET", "/vehicles",
                  json(R"({"success": true, "data": [{"id": 12, "customer_id": 2,
                           "brand": "Bajaj", "model": "Pulsar"}]})"));
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 4, "branch_name": "Pune Central"},
                                                     {"id": 5, "branch_name": "Nashik"}]})"));
    // The form is opened with nothing but the id 9, so the names and values it shows for the job
    // have to come from this answer.
    server.onJson("GET", "/services/9", serviceDetail());
    server.onJson("PUT", "/services/9", json(R"({"status": true, "data": {"id": 9}})"));
}

// Opens the form by pushing it over a blank page, unlike shownForm, which makes the form the
// window's own page. Answers null when the form does not reach its editing state or requests stay
// unanswered, and the test then stops at its check of the page.
QWidget *openService(TestApp &app, std::optional<QCoro::Task<std::any>> &closed) {
    TestWindow &window = app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
    // Only the id is set. The rest of the record arrives with the detail request, so the wait
    // below is needed before anything on the form can be compared.
    ServiceModel service;
    service.id = QStringLiteral("9");
    auto *form = new ServiceFormScreen(service);
    // The task goes into the caller's optional because it has to outlive this function: the page
    // is still open when the function returns, and the test goes on to press buttons on it.
    closed.emplace(window.navigator()->pushPage(form));
    // Guards against the page being destroyed during the waits. The pointer then turns null, the
    // condition below stops before calling into the form, and the function returns null instead of
    // a dangling address.
    QPointer<ServiceFormScreen> shown = form;
    // Being on step 1 and in editing mode together mark the form as ready. The wait comes before
    // allAnswered so that the requests the form makes on its way there are already under way or
    // finished when the answers are counted.
    if (!TestWait::until([&] { return shown && shown->currentStep() == 1 && shown->isEditing(); }))
        return nullptr;
    // Every holder's first load has ended.
    if (!app.allAnswered())
        return nullptr;
    return shown;
}

// Moves the form to step 2 before pressing its submit button, since openService leaves it on step
// 1. A page of another type gives false, which fails the test at the save rather than later at the
// missing write.
bool saveService(QWidget *page) {
    auto *form = qobject_cast<ServiceFormScreen *>(page);
    if (!form)
        return false;
    form->showStep(2);
    return TestInput::click(form->window(), "serviceSubmit");
}

// ---- The settings tabs ------------------------------------------------------------------------

std::function<QWidget *(TestApp &, std::optional<QCoro::Task<std::any>> &)>
openSettings(SettingsTab tab) {
    // The tab is captured by value because the returned function is stored in the static case list
    // and runs long after openSettings has returned. The second parameter stays unnamed: the
    // settings screen is the window's own page, so there is no pushed page whose result could be
    // kept.
    return [tab](TestApp &app, std::optional<QCoro::Task<std::any>> &) -> QWidget * {
        TestWindow &window =
            app.show([](QWidget *parent) { return new GeneralSettingScreen(parent); });
        auto *screen = window.window()->findChild<GeneralSettingScreen *>();
        // The screen has no tab widget at first, so tabs() can be null here. Waiting for it keeps
        // the later calls on tabs() from going through a null pointer.
        if (!TestWait::until([&] { return screen->tabs() != nullptr; }))
            return nullptr;
        auto &store = window.root().read<GeneralSettingProvider>();
        // Both conditions are needed: a load must have ended, and none may be running now. Before
        // the first load starts, isLoading alone would already read as finished.
        if (!TestWait::until([&] { return store.loadEnded() && !store.isLoading(); }))
            return nullptr;
        // The enum values are used directly as tab indexes, so General is 0, Other is 1 and Branch
        // is 6. If the tabs are reordered, the enum has to follow or the cases would save the
        // wrong tab.
        screen->tabs()->setCurrentIndex(tab);
        if (!app.allAnswered())
            return nullptr;
        // Returns the tab itself and not the whole screen, because saveTab looks for its button
        // inside the widget it is given.
        return screen->tabs()->currentWidget();
    };
}

// Searches within the tab only. The tabs tested here all name their button "saveButton", so a
// search through the whole window could press the button of another tab. A null page gives false
// without a click.
bool saveTab(QWidget *page) {
    return page && TestInput::click(page, "saveButton");
}

// Starts from the fixtures' full load and adds the two lists that the settings rows fail, plus the
// answers to the writes. Employee 2 and branch 2 have real names here, "Ravi K" and "East", which
// the form cannot know once the list answers 502.
void scriptSettings(FakeRestServer &server) {
    SettingsFixtures::scriptFullLoad(server);
    server.onJson(
        "GET", "/users/employees",
        json(R"({"status": true, "data": [{"id": 2, "name": "Ravi", "lastname": "K"}]})"));
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 1, "branch_name": "Main"},
                                                     {"id": 2, "branch_name": "East"}]})"));
    // No case names this path as its write. It is answered as well so that a save which also
    // stores the time zone meets a successful reply.
    server.onJson("POST", "/setting/timezone/store", SettingsFixtures::ok);
    server.onJson("POST", "/setting/general_setting/store", SettingsFixtures::ok);
    server.onJson("POST", "/branch_setting/store", SettingsFixtures::ok);
}

// ---- The purchase and part-sale forms ----------------------------------------------------------

void scriptPurchase(FakeRestServer &server) {
    server.onJson("GET", "/inventory/purchases", json(R"({"data": []})"));
    server.onJson("GET", "/inventory/suppliers",
                  json(R"({"data": [{"id": 2, "company_name": "Malabar Spares"}]})"));
    // Product 4 belongs to product type 1, the same pair as on the record's item line. The
    // expected write carries that type as "manufacturer_id": "1".
    server.onJson("GET", "/inventory/products",
                  json(R"({"data": [{"id": 4, "product_no": "PR4", "name": "Brake Pad",
                                     "product_type_id": 1, "price": 280}]})"));
    server.onJson("GET", "/inventory/products/metadata",
                  json(R"({"data": {"product_types": [{"id": 1, "type": "Bosch"}]}})"));
    // Branch 5 is named here but not in the purchase record. With this list failing, the form has
    // only the id left, hence the expected text "Branch #5".
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 1, "branch_name": "Main"},
                                                     {"id": 5, "branch_name": "Kakkanad"}]})"));
    // An existing purchase is updated with POST to its own path, so the id at the end is what sets
    // this write apart from a new purchase.
    server.onJson("POST", "/inventory/purchases/9", json(R"({"status": true, "data": {"id": 9}})"));
}

// The form shown as the window's page, once its first loads have ended.
template <class Form, class Record> QWidget *shownForm(TestApp &app, const Record &record) {
    // The record is copied into the builder, so the builder does not depend on the caller's object
    // still being alive when the form is made.
    TestWindow &window =
        app.show([record](QWidget *parent) -> QWidget * { return new Form(record, parent); });
    // Null on requests left unanswered makes the test stop at its check of the page, before it
    // reads fields that are still loading.
    if (!app.allAnswered())
        return nullptr;
    return window.window()->findChild<Form *>();
}

QWidget *openPurchase(TestApp &app, std::optional<QCoro::Task<std::any>> &) {
    // One line of 4 pieces at 280 gives the total of 1120. The branch is given by id alone and the
    // supplier by id and name, so the branch field shows what the form falls back to when it has
    // no name.
    const PurchaseModel purchase = PurchaseModel::fromJson(json(R"({"id": 9,
        "purchase_no": "P100", "supplier_id": 2, "supplier_name": "Malabar Spares",
        "date": "2026-11-12", "mobile": "9847011111", "email": "sales@malabar.test",
        "address": "MG Road", "branch_id": 5, "total_amount": 1120,
        "items": [{"product_id": 4, "product_type_id": 1, "qty": 4, "price": 280}]})"));
    return shownForm<PurchaseFormScreen>(app, purchase);
}

void scriptPartSale(FakeRestServer &server) {
    server.onJson("GET", "/sales-part", json(R"({"status": true, "data": []})"));
    // None of the listed people or branches is the sale's own: the lists hold customer 3, employee
    // 1 and branch 1, the sale has 2, 7 and 4. Products and manufacturers are empty too, so what
    // the form shows and sends for this sale has to come from the sale itself.
    server.onJson("GET", "/sales-part/metadata", json(R"({"status": true, "data": {
        "bill_no": "SP000009", "customers": [{"id": "3", "name": "Chitra"}],
        "employees": [{"id": "1", "name": "Ravi"}], "branches": [{"id": "1",
        "branch_name": "Main"}], "manufacturers": [], "products": []}})"));
    server.onJson("PUT", "/sales-part/5", json(R"({"status": true, "data": {"id": 5}})"));
}

QWidget *openPartSale(TestApp &app, std::optional<QCoro::Task<std::any>> &) {
    // Ids are texts here while the expected write has numbers: customer "2" goes back as cus_name
    // 2, and the line's own id "11" as tr_id 11. One battery at 7500 makes the expected
    // total_price of 7500.0.
    const PartSaleModel sale = PartSaleModel::fromJson(json(R"({"id": 5, "bill_no": "SP000005",
        "date": "2026-11-20", "customer": {"id": "2", "name": "Bala Iyer"},
        "salesman": {"id": "7", "name": "Old Hand"}, "branch": {"id": "4", "name": "Pune"},
        "items": [{"id": "11", "product_id": "8", "product_name": "Battery 65Ah",
                   "manufacturer_id": "4", "qty": 1, "price": 7500, "warranty": "1095"}]})"));
    return shownForm<SalesPartFormScreen>(app, sale);
}

// Searches from the page's window rather than the page, so the button is found even when it is not
// a child of the form widget. A null page gives false.
bool saveOnPage(QWidget *page) {
    return page && TestInput::click(page->window(), "saveButton");
}

// ---- The person forms -------------------------------------------------------------------------

// A person of any kind, in branch 2 and at a place held by id and name.
Json personRecord(const char *id, const char *extra) {
    // The shared base of the four person kinds. Branch 2, country 101, state 5 and city 50 are the
    // values the person rows expect in the write, so changing one here means changing personPlace
    // and staffPlace as well.
    Json record = json(R"({"firstname": "Meera", "lastname": "Das", "email": "meera@das.in",
        "mobile": "9000000007", "gender": "female", "dob": "1990-01-31", "branch_id": 2,
        "country_id": 101, "country_name": "India", "state_id": 5, "state_name": "Kerala",
        "city_id": 50, "city_name": "Kochi", "address": "7 Beach Road",
        "join_date": "2024-02-01", "designation": "Painter"})");
    record["id"] = id;
    // Fields in `extra` win over the base ones, and the rest stay. The branch administrator uses
    // this to turn branch_id from the number 2 into the text "2" and to add a branch name; "{}"
    // changes nothing.
    record.update(json(extra));
    return record;
}

// Opens the person form `Form` on the person `id` read as `Person`, with `extra` fields.
template <class Form, class Person>
std::function<QWidget *(TestApp &, std::optional<QCoro::Task<std::any>> &)>
openPerson(const char *id, const char *extra) {
    // Captures the two pointers, not the texts. That holds because the callers pass string
    // literals, which live as long as the program; a pointer into a temporary string would dangle
    // by the time the case runs.
    return [id, extra](TestApp &app, std::optional<QCoro::Task<std::any>> &) {
        return shownForm<Form>(app, Person::fromJson(personRecord(id, extra)));
    };
}

void scriptPeople(FakeRestServer &server) {
    server.onJson("GET", "/users/metadata", json(R"({"status": true, "data": {
        "countries": [{"id": 101, "name": "India"}],
        "branches": [{"id": 1, "branch_name": "Main"}, {"id": 2, "branch_name": "North"}]}})"));
    server.onJson("GET", "/branch/states/101",
                  json(R"({"status": true, "data": [{"id": 5, "name": "Kerala"}]})"));
    server.onJson("GET", "/branch/cities/5",
                  json(R"({"status": true, "data": [{"id": 50, "name": "Kochi"}]})"));
    // Each person is answered for both verbs, which keeps the list short. Which verb a form must
    // really use is checked by the case's writeVerb: PUT for the customer, POST for the other
    // three.
    for (const char *path : {"/users/customers/C7", "/users/employees/E7",
                             "/users/support-staff/S7", "/users/branch-admins/B7"})
        for (const char *verb : {"PUT", "POST"})
            server.onJson(verb, path, json(R"({"status": true, "success": true})"));
}

// ---- The branch, supplier and product forms ----------------------------------------------------

void scriptBranch(FakeRestServer &server) {
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 5, "branch_name": "Pune Main"}]})"));
    server.onJson("GET", "/branch/metadata",
                  json(R"({"status": true, "data": {"countries": [{"id": 101, "name": "India"}],
                           "custom_fields": []}})"));
    // States are asked for by country and cities by state, so the ids in the two paths have to be
    // the record's own: country 101 leads to state 17, and state 17 to city 301.
    server.onJson("GET", "/branch/states/101",
                  json(R"({"status": true, "data": [{"id": 17, "name": "Kerala"}]})"));
    server.onJson("GET", "/branch/cities/17",
                  json(R"({"status": true, "data": [{"id": 301, "name": "Kochi"}]})"));
    server.onJson("PUT", "/branch/5", json(R"({"status": true})"));
}

QWidget *openBranch(TestApp &app, std::optional<QCoro::Task<std::any>> &) {
    // Place names stand beside their ids in the record. That lets the country field show "India"
    // even though the country list, which would otherwise supply the name, has failed.
    const BranchModel branch = BranchModel::fromJson(json(R"({"id": 5,
        "branch_name": "Pune Main", "contact_number": "020 555", "branch_email": "pune@garage.test",
        "branch_address": "FC Road", "country_id": 101, "country_name": "India", "state_id": 17,
        "state_name": "Kerala", "city_id": 301, "city_name": "Kochi"})"));
    return shownForm<BranchFormScreen>(app, branch);
}

void scriptInventoryForms(FakeRestServer &server) {
    // Serves both the supplier and the product case, so it holds the lists of both forms and the
    // two writes at the end.
    server.onJson("GET", "/inventory/products", InventoryFixtures::products());
    // The supplier list holds the product's supplier too: the product form offers that list's.
    Json suppliers = InventoryFixtures::suppliers();
    suppliers["data"]["suppliers"].push_back(json(R"({"id": 12, "company_name": "Bosch"})"));
    server.onJson("GET", "/inventory/suppliers", suppliers);
    server.onJson("GET", "/inventory/products/metadata", InventoryFixtures::metadata());
    server.onJson("GET", "/tax-rates", InventoryFixtures::taxRates());
    server.onJson("GET", "/branch/list", InventoryFixtures::branches());
    server.onJson("GET", "/users/metadata",
                  json(R"({"data": {"countries": [{"id": 101, "name": "India"}]}})"));
    server.onJson("GET", "/branch/states/101",
                  json(R"({"status": true, "data": [{"id": 17, "name": "Kerala"}]})"));
    server.onJson("GET", "/branch/cities/17",
                  json(R"({"status": true, "data": [{"id": 301, "name": "Kochi"}]})"));
    // Both records already exist, supplier 7 and product 1, and are updated by POST to their own
    // path.
    server.onJson("POST", "/inventory/suppliers/7", json(R"({"status": true})"));
    server.onJson("POST", "/inventory/products/1", json(R"({"status": true})"));
}

QWidget *openSupplier(TestApp &app, std::optional<QCoro::Task<std::any>> &) {
    const SupplierModel supplier = SupplierModel::fromJson(json(R"({"id": 7,
        "company_name": "Malabar", "name": "Anil Menon", "email": "a@m.test",
        "mobile_no": "9847012345", "address": "MG Road", "country_id": 101,
        "country_name": "India", "state_id": 17, "state_name": "Kerala", "city_id": 301,
        "city_name": "Kochi"})"));
    return shownForm<SupplierFormScreen>(app, supplier);
}

QWidget *openProduct(TestApp &app, std::optional<QCoro::Task<std::any>> &) {
    // The record names its branch, "City Branch", beside the id "5". With the branch list failing,
    // the row expects this name in the field and not a text made from the id.
    const ProductModel product = ProductModel::fromJson(json(R"({"id": 1,
        "product_no": "PR9", "name": "Part", "price": 10, "branch_id": "5",
        "branch_name": "City Branch", "product_type_id": 5, "product_type": "Bosch",
        "unit_id": 6, "unit_name": "Pcs", "supplier_id": 12, "supplier_name": "Bosch",
        "manufacturer_name": "Bosch", "color_id": 8, "color_name": "Black"})"));
    return shownForm<ProductFormScreen>(app, product);
}

// Built on the first call and shared by the rows after that. The test keeps a reference into this
// list, which is sound because the list is static and never changed.
const QList<FormCase> &formCases() {
    static const QList<FormCase> cases{
        {"service", scriptService, openService, saveService, "PUT", "/services/9"},
        {"general settings", scriptSettings, openSettings(General), saveTab, "POST",
         "/setting/general_setting/store"},
        {"other settings", scriptSettings, openSettings(Other), saveTab, "POST",
         "/setting/general_setting/store"},
        {"branch setting", scriptSettings, openSettings(Branch), saveTab, "POST",
         "/branch_setting/store"},
        {"purchase", scriptPurchase, openPurchase, saveOnPage, "POST", "/inventory/purchases/9"},
        {"part sale", scriptPartSale, openPartSale, saveOnPage, "PUT", "/sales-part/5"},
        {"customer", scriptPeople,
         openPerson<CustomerFormScreen, CustomerModel>("C7", R"({"company_name": "Das"})"),
         saveOnPage, "PUT", "/users/customers/C7"},
        {"employee", scriptPeople, openPerson<EmployeeFormScreen, EmployeeModel>("E7", "{}"),
         saveOnPage, "POST", "/users/employees/E7"},
        {"staff", scriptPeople,
         openPerson<SupportStaffFormScreen, StaffModel>("S7", R"({"staff_type": "Cleaner"})"),
         saveOnPage, "POST", "/users/support-staff/S7"},
        {"branch administrator", scriptPeople,
         openPerson<BranchAdminFormScreen, BranchAdminModel>(
             "B7", R"({"branch_id": "2", "branch_name": "North"})"),
         saveOnPage, "POST", "/users/branch-admins/B7"},
        {"branch", scriptBranch, openBranch, saveOnPage, "PUT", "/branch/5"},
        {"supplier", scriptInventoryForms, openSupplier, saveOnPage, "POST",
         "/inventory/suppliers/7"},
        {"product", scriptInventoryForms, openProduct, saveOnPage, "POST", "/inventory/products/1"},
    };
    return cases;
}

// What a choice field shows: the chosen item's name.
QString shownChoice(QWidget *window, const QString &field) {
    // Looks for a dropdown first and a searchable one second, since the forms use both kinds. A
    // dropdown with nothing chosen gives an empty text, so a lost choice shows up as a plain
    // mismatch against the expected name.
    if (auto *choice = window->findChild<AppDropdown *>(field))
        return choice->selectedItem() ? choice->selectedItem()->text : QString();
    if (auto *choice = window->findChild<SearchableDropdown *>(field))
        return choice->display()->text();
    // Answers a text instead of failing, so a renamed field appears by its name in the message of
    // the failed comparison.
    return QStringLiteral("<no field %1>").arg(field);
}

// The write's body: its JSON, or its multipart text fields as texts.
Json sentBody(const RecordedRequest &request) {
    // A request without parts was sent as JSON and is returned as it is, with its numbers still
    // numbers. This is why the customer rows expect 101 and the staff rows "101".
    if (request.parts.isEmpty())
        return request.json();
    Json body = Json::object();
    // File parts are left out, as they hold no record values to compare. If a field name occurs
    // twice, the later text replaces the earlier one.
    for (const MultipartPart &part : request.parts)
        if (part.fileName.isEmpty())
            body[part.name.toStdString()] = part.text().toStdString();
    return body;
}

// Turns a row's form name into a place in formCases. An unknown name gives -1, which the test
// checks before indexing, so a misspelt row fails cleanly.
int formIndex(const QString &name) {
    for (int index = 0; index < formCases().size(); ++index)
        if (QLatin1String(formCases().at(index).name) == name)
            return index;
    return -1;
}

} // namespace FailedChoiceLists

using namespace FailedChoiceLists;

// One test run over many rows. Several rows can share a form and differ only in which list fails
// and which values are then expected in the write.
class FailedChoiceListsTest : public QObject {
    Q_OBJECT
private slots:
    void aFailedListKeepsTheRecordsValues_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("failing"); // the list's GET that answers 502
        QTest::addColumn<QString>("field");   // the field whose list failed
        QTest::addColumn<QString>("shown");   // what the field shows meanwhile
        QTest::addColumn<QString>("sent");    // the record's values in the write

        // The name can come from the job's own customer_name, since the customer list is the one
        // that fails. The vehicle and branch are expected back too, so losing the customer list
        // must not clear the choices beside it.
        QTest::newRow("service: customers")
            << "service"
            << "/users/customers"
            << "serviceCustomer"
            << "Bala Iyer"
            << R"({"customer_id": 2, "vehicle_id": 12, "branch_id": 4})";
        // Also expects mechanic 77, who is in none of the lists that scriptService answers: a
        // choice missing from its list has to survive the save as well.
        QTest::newRow("service: vehicles")
            << "service"
            << "/vehicles"
            << "serviceVehicle"
            << "Bajaj Pulsar"
            << R"({"customer_id": 2, "vehicle_id": 12, "assign_to": 77})";
        QTest::newRow("service: branches")
            << "service"
            << "/branch/list"
            << "serviceBranch"
            << "Pune Central"
            << R"({"vehicle_id": 12, "branch_id": 4, "warranty": "30"})";
        QTest::newRow("general settings: states and cities")
            << "general settings"
            << "/branch/metadata"
            << "generalState"
            << "Kerala"
            << R"({"country_id": 101, "state_id": 1, "city_id": 1})";
        // The record holds the employee's id and no name, so the field is expected to show the id
        // in words, "Employee 2", and the id goes back as text.
        QTest::newRow("other settings: employees")
            << "other settings"
            << "/users/employees"
            << "otherEmployee"
            << "Employee 2"
            << R"({"default_emp": "2", "default_charge": "450"})";
        QTest::newRow("branch setting: branches") << "branch setting"
                                                  << "/branch/list"
                                                  << "branchDefault"
                                                  << "Branch 2"
                                                  << R"({"select_branch": "2"})";
        QTest::newRow("purchase: branches")
            << "purchase"
            << "/branch/list"
            << "purchaseBranch"
            << "Branch #5"
            << R"({"supplier_id": "2", "branch_id": 5, "mobile": "9847011111",
                   "items": [{"manufacturer_id": "1", "product_id": "4", "qty": 4,
                              "price": 280.0}]})";
        // One request feeds all the choice lists of this form, so a single failure takes them away
        // together. The customer field stands for them on screen, and the write then checks
        // salesman, branch and item line too.
        QTest::newRow("part sale: customers, branches, salesmen and products")
            << "part sale"
            << "/sales-part/metadata"
            << "partSaleCustomer"
            << "Bala Iyer"
            << R"({"cus_name": 2, "salesmanname": 7, "branch": 4,
                   "products": [{"tr_id": 11, "product_id": 8, "Manufacturer_id": 4, "qty": 1,
                                 "price": 7500.0, "total_price": 7500.0, "warranty": "1095"}]})";
        // A person's branch and country come in one list.
        const char *const personPlace =
            R"({"branch": "2", "country_id": 101, "state_id": 5, "city_id": 50})";
        // The person has a branch id but no branch name, so the field shows "Branch #2". The
        // country field of the next row has its name in the record and shows "India".
        QTest::newRow("customer: branches and countries") << "customer"
                                                          << "/users/metadata"
                                                          << "field_branch"
                                                          << "Branch #2" << personPlace;
        QTest::newRow("customer: countries") << "customer"
                                             << "/users/metadata"
                                             << "field_country_id"
                                             << "India" << personPlace;
        // The staff forms send their fields as multipart texts.
        const char *const staffPlace =
            R"({"branch": "2", "country_id": "101", "state_id": "5", "city_id": "50"})";
        QTest::newRow("employee: branches and countries") << "employee"
                                                          << "/users/metadata"
                                                          << "field_branch"
                                                          << "Branch #2" << staffPlace;
        QTest::newRow("staff: branches and countries") << "staff"
                                                       << "/users/metadata"
                                                       << "field_branch"
                                                       << "Branch #2" << staffPlace;
        // This record carries a branch name through its extra fields, so "North" is expected here
        // where the other person forms show "Branch #2".
        QTest::newRow("branch administrator: branches and countries") << "branch administrator"
                                                                      << "/users/metadata"
                                                                      << "field_branch"
                                                                      << "North" << staffPlace;
        QTest::newRow("branch: countries")
            << "branch"
            << "/branch/metadata"
            << "branchCountry"
            << "India"
            << R"({"branch_name": "Pune Main", "country_id": 101, "state_id": 17,
                   "city_id": 301})";
        QTest::newRow("supplier: countries")
            << "supplier"
            << "/users/metadata"
            << "field_country_id"
            << "India"
            << R"({"country_id": "101", "state_id": "17", "city_id": "301"})";
        QTest::newRow("product: branches")
            << "product"
            << "/branch/list"
            << "field_branch"
            << "City Branch"
            << R"({"branch_id": "5", "product_type_id": "5", "unit_id": "6"})";
    }

    void aFailedListKeepsTheRecordsValues() {
        QFETCH(QString, form);
        QFETCH(QString, failing);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        const int index = formIndex(form);
        QVERIFY(index >= 0);
        const FormCase &formCase = formCases().at(index);

        TestApp app;
        // Declared after the app, so it is destroyed before it: the pushed page's task goes while
        // the app is still there. It stays empty for forms that are not pushed.
        std::optional<QCoro::Task<std::any>> closed;
        app.signIn();
        formCase.script(app.server());
        // Has to come after the script, whose good answer it replaces, and before the form opens,
        // so that the very first load of the list already fails.
        app.server().replaceJson("GET", failing, Json{{"message", "Bad gateway"}}, 502);
        QPointer<QWidget> page = formCase.open(app, closed);
        QVERIFY(page);
        QWidget *window = page->window();

        // The failed list says so under its field, the record's choice still shows.
        QWidget *line = nullptr;
        // The line's name is the field's name with "LoadFailure" added, for example
        // "serviceCustomerLoadFailure". The search is part of the retried condition, so a line
        // created late is still found, and it must be visible, not merely present.
        QTRY_VERIFY((line = window->findChild<QWidget *>(field + QStringLiteral("LoadFailure"))) &&
                    line->isVisible());
        QTRY_COMPARE(shownChoice(window, field), shown);

        // Retry asks for the list again.
        const qsizetype asked = app.server().requestsTo("GET", failing).size();
        // The requests were counted just before this press. The check is for more than that number
        // and not for a fixed one, because opening the form may have asked for the list more than
        // once.
        QVERIFY(TestInput::click(window, field + QStringLiteral("Retry")));
        QTRY_VERIFY(app.server().requestsTo("GET", failing).size() > asked);
        // Waits for the retry's answer before saving, so the save does not run while the list is
        // still on its way. No good answer has been scripted meanwhile, so the save happens
        // without the list.
        QVERIFY(app.allAnswered());

        // Saved unchanged: the record's own values go back.
        QVERIFY(formCase.save(page));
        // Asks for exactly one write. None means that the form refused to save without its list,
        // and two would mean that one press sent the record twice.
        QTRY_COMPARE(app.server().requestsTo(formCase.writeVerb, formCase.writePath).size(), 1);
        const Json body =
            sentBody(app.server().requestsTo(formCase.writeVerb, formCase.writePath).constFirst());
        // The row names only the values it cares about, not the whole body, so a form may send
        // further fields without breaking it.
        COMPARE_SOME_JSON(body, Json::parse(sent.toStdString()));
    }
};

KESTROVE_TEST(FailedChoiceListsTest)
#include "failed_choice_lists_test.moc"
