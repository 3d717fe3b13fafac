// Every list the program shows, on the record list frame or not, keeps its rows when a reload
// fails, whatever the failure: a server error, an answer cut short, an answer of the wrong shape or
// no answer in time. The failure shows with its reason and a retry; it is never an empty list.
// Each list with a search keeps the keyboard in sight: Down from the search goes to the rows.

#include "core/app_theme.h"
#include "core/utils/json.h"
#include "providers/general_setting_provider.h"
#include "records/api/api_client.h"
#include "records/lists/load_failure_bar.h"
#include "records/lists/record_list_page.h"
#include "screens/accounts/accounts_screen.h"
#include "screens/accounts/finance_register_screens.h"
#include "screens/accounts/invoice_payment_list_screen.h"
#include "screens/accounts/payment_method_screens.h"
#include "screens/accounts/tax_rate_screens.h"
#include "screens/admin/branch_list_screen.h"
#include "screens/admin/custom_fields_screen.h"
#include "screens/admin/email_templates_screen.h"
#include "screens/admin/notes_screen.h"
#include "screens/billing/invoice_list_screen.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/gatepasses/gatepass_list_screen.h"
#include "screens/inventory/product_list_screen.h"
#include "screens/inventory/purchase_list_screen.h"
#include "screens/inventory/stock_list_screen.h"
#include "screens/inventory/supplier_list_screen.h"
#include "screens/jobcards/jobcard_list_screen.h"
#include "screens/observations/observation_library_model.h"
#include "screens/observations/observation_library_screen.h"
#include "screens/observations/observation_library_view.h"
#include "screens/quotation/quotation_list_screen.h"
#include "screens/sales/sales_part_screen.h"
#include "screens/sales/vehicle_sales_list_screen.h"
#include "screens/services/service_list_screen.h"
#include "screens/settings/access_rights_tab.h"
#include "screens/settings/business_hours_tab.h"
#include "screens/settings/general_setting_screen.h"
#include "screens/users/accountant_screens.h"
#include "screens/users/branch_admin_screens.h"
#include "screens/users/customer_screens.h"
#include "screens/users/employee_screens.h"
#include "screens/users/support_staff_screens.h"
#include "screens/vehicles/vehicle_catalogue_list_screens.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/record_table_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <functional>

// Named: the area is built as one unit with the other list tests.
namespace FailureKinds {

// The kinds of failed reload that each list of the table is put through. A case first loads the
// list from a good answer and notes its rows, then scripts one of these for the same paths and
// reloads. The test data carries the kind as an int, the test casts it back, and failing() turns
// it into the scripted answer. A new kind therefore needs a branch in failing() and a line in the
// kinds of the first test's data.
enum class Failure { ServerError, Truncated, WrongShape, Timeout };

// Two records of a list in the envelope `flag` confirms.
Json twoOf(const char *records, const char *flag = "status") {
    // Most lists confirm with "status", but the e-mail templates pass "success". The records text
    // must be a JSON array, since it stands as it is under "data".
    return Json{{flag, true}, {"data", Json::parse(records)}};
}

// Shared by the lists of people: customers, employees, support staff, accountants and branch
// admins.
const char *const kPeople = R"([{"id": 1, "firstname": "Asha", "lastname": "Rao",
    "email": "asha@rao.in", "mobile": "9876500001"},
    {"id": 2, "firstname": "Bala", "lastname": "Iyer", "email": "bala@iyer.in",
     "mobile": "9123400002"}])";
// One answer for many lists: each record carries the fields of several kinds side by side, and a
// list reads the ones it knows. A list added on this answer may need its own field here, in both
// records.
const char *const kNamed = R"([{"id": 1, "name": "Asha Rao", "title": "One", "label": "One",
    "type": "text", "branch_name": "Kochi", "job_no": "JOB-1", "gate_pass_no": "GP-1",
    "product_name": "Oil", "supplier_name": "Acme", "purchase_no": "PO-1", "bill_no": "B-1",
    "subject": "Hello", "note": "First", "description": "First"},
    {"id": 2, "name": "Bala Iyer", "title": "Two", "label": "Two", "type": "text",
     "branch_name": "Pune", "job_no": "JOB-2", "gate_pass_no": "GP-2", "product_name": "Pad",
     "supplier_name": "Bolt", "purchase_no": "PO-2", "bill_no": "B-2", "subject": "Hi",
     "note": "Second", "description": "Second"}])";

// Two records every accounts list reads: incomes, expenses, tax rates and payment methods.
const char *const kAccounts = R"([{"id": 1, "main_label": "Service bill", "invoice_no": "RCPT-1",
    "amount": 200, "payment_type": "Cash", "date": "2026-12-01", "expense_entry": "MSEDCL",
    "taxname": "GST 18%", "tax": 18, "payment": "Cash"},
    {"id": 2, "main_label": "Scrap sale", "invoice_no": "RCPT-2", "amount": 300,
     "payment_type": "UPI", "date": "2026-12-02", "expense_entry": "Rent", "taxname": "GST 5%",
     "tax": 5, "payment": "UPI"}])";

// One list: the GETs its load sends, an answer of two records, the page, and how a reader counts
// its rows and reloads it.
struct ListRoute {
    // Names the test case and also selects the list for the search test, which looks it up by this
    // exact text.
    const char *name;
    // Each of these paths gets the same answer, the good one at first and the failing one before
    // the reload, so a page with several GETs has them all fail together.
    QStringList paths;
    // The good answer, which is also the raw material of two failures: half of its text is the
    // truncated one, and the whole of it sent late is the timeout.
    Json answer;
    // Makes the page anew for each case, so no rows or failure bar carry over from the case
    // before.
    std::function<QWidget *(QWidget *)> page;
    // The list routes on the frame count hidden rows as 0, so that a page which keeps its model
    // but hides the list behind a failure does not pass as having kept its rows.
    std::function<int(TestWindow &)> rows;
    // Must send the GETs of `paths` again, as the failure scripted for them is met only by a new
    // request.
    std::function<void(TestWindow &)> reload;
    // An answer of the wrong shape for this list: an object where its list should stand (see
    // strayElements for the lists that read that as an empty list).
    Json wrongShape = Json{{"status", true}, {"data", {{"id", 9}, {"name", "Not a list"}}}};
    // What a reader does on the page before the list shows (none: nothing).
    std::function<void(TestWindow &)> open = {};
};

// The wrong shape of a list whose reading takes an object without a list for an empty list, as
// the server's paged lists answer when a page is past the end: elements that are no records.
ListRoute strayElements(ListRoute route) {
    // Here "data" stays an array, so it cannot be read as a page past the end; its number and its
    // string are what the list has to refuse. An object under "data" would give these lists no
    // rows and no failure to show.
    route.wrongShape = Json{{"status", true}, {"data", Json::array({1, "two"})}};
    // The route came in by value, so the change is to this copy alone and the call can wrap
    // onFrame() inside the table.
    return route;
}

// Counts what the reader sees on a frame page: the rows of the list view if it shows, else those
// of the table if that shows, else 0.
int pageRows(TestWindow &screen) {
    auto *page = qobject_cast<RecordListPage *>(screen.page());
    // A page of another type gives -1, which is never above 0, so the wait for the first rows
    // fails in the test instead of a null page being used.
    if (!page)
        return -1;
    // isVisibleTo(page) asks whether the view would show once the page does, so the count does not
    // depend on the window itself being on screen.
    if (RecordListView *rows = page->listView(); rows && rows->isVisibleTo(page))
        return rows->model()->rowCount();
    // Reached when the page has no list view or hides it, as a page may lay the same records out
    // as a table.
    QAbstractItemView *table = page->table();
    return table && table->isVisibleTo(page) ? table->model()->rowCount() : 0;
}

// Relies on pageRows() having run first: it gives a count above 0 only for a RecordListPage, so by
// the time a test pulls, the cast is known to hold.
void pull(TestWindow &screen) {
    auto *page = qobject_cast<RecordListPage *>(screen.page());
    page->scrollArea()->triggerRefresh();
}

// Gives back a maker rather than a page: the table of routes is built once and holds no widgets,
// and each case calls the maker with its own parent. The page type needs a constructor that takes
// just the parent.
template <class Page> std::function<QWidget *(QWidget *)> made() {
    return [](QWidget *parent) -> QWidget * { return new Page(parent); };
}

// A list page on the frame, reloaded by a pull.
ListRoute onFrame(const char *name, QStringList paths, Json answer,
                  std::function<QWidget *(QWidget *)> page) {
    // The values go in the order of the struct's fields. The last two are left out, so the route
    // keeps the default wrong shape and has no opening step.
    return ListRoute{name, std::move(paths), std::move(answer), std::move(page), pageRows, pull};
}

// A tab of the settings page, opened on it, reloaded as the global refresh does.
ListRoute settingsTab(const char *name, const char *path, Json answer, int tab,
                      GeneralSettingProvider::Section section,
                      std::function<int(TestWindow &)> rows, Json wrongShape) {
    // Every settings route makes the same whole page; what tells them apart is the tab opened, the
    // section fetched and the way the rows are counted.
    ListRoute route{name,
                    {QString::fromLatin1(path)},
                    std::move(answer),
                    made<GeneralSettingScreen>(),
                    std::move(rows),
                    [section](TestWindow &screen) {
                        // Asks the provider for one section only, so the failure comes to the tab
                        // under test without the other sections being loaded again.
                        screen.root().read<GeneralSettingProvider>().fetchSection(section);
                    }};
    // The default object is replaced because the two sections differ: the hours expect an object
    // under "data" and are given an array, while the access rights expect an array and are given
    // an object.
    route.wrongShape = std::move(wrongShape);
    route.open = [tab](TestWindow &screen) {
        auto *page = qobject_cast<GeneralSettingScreen *>(screen.page());
        // The tabs may not be there yet just after the page is shown, so this waits for them
        // before one is selected. A failed wait leaves this lambda only, not the test that called
        // it.
        QTRY_VERIFY(page->tabs());
        page->tabs()->setCurrentIndex(tab);
    };
    return route;
}

// The vehicle catalogue's four lists, each page loading them all.
const QStringList kCatalogue{"/vehicles/types/list", "/vehicles/brands/list",
                             "/vehicles/models/list", "/vehicles/colors/list"};
// The one answer goes to all four catalogue paths, so each record holds a type, a brand, a model
// and a colour at once, and each of the four lists finds its two rows in it.
const char *const kCatalogueRecords = R"([{"id": 1, "vehicle_type": "Car",
    "vehicle_brand": "Honda", "model_name": "City", "brand_id": 1, "color": "White",
    "color_code": "#FFFFFF"},
    {"id": 2, "vehicle_type": "Bike", "vehicle_brand": "Bajaj", "model_name": "Pulsar",
     "brand_id": 2, "color": "Black", "color_code": "#000000"}])";

// The table both tests run over. Test data carries an index into it, not the route itself, so the
// data function and the test must see the same order.
const QList<ListRoute> &listRoutes() {
    using Section = GeneralSettingProvider::Section;
    // Built on the first call and kept until the program ends, so the references the tests take to
    // its routes stay valid. Only plain data and lambdas go in, no widgets.
    static const QList<ListRoute> all{
        strayElements(
            onFrame("customers", {"/users/customers"}, twoOf(kPeople), made<CustomerListScreen>())),
        strayElements(
            onFrame("employees", {"/users/employees"}, twoOf(kPeople), made<EmployeeListScreen>())),
        strayElements(onFrame("support staff", {"/users/support-staff"}, twoOf(kPeople),
                              made<StaffListScreen>())),
        strayElements(onFrame("accountants", {"/users/accountants"}, twoOf(kPeople),
                              made<AccountantListScreen>())),
        strayElements(onFrame("branch admins", {"/users/branch-admins"}, twoOf(kPeople),
                              made<BranchAdminListScreen>())),
        strayElements(onFrame("vehicles", {"/vehicles"},
                              twoOf(R"([{"id": 1, "vehicle_brand": "Honda", "modelname": "City",
                         "number_plate": "KA01AB1234", "customer_name": "Asha Rao"},
                        {"id": 2, "vehicle_brand": "Bajaj", "modelname": "Pulsar",
                         "number_plate": "MH12XY9", "customer_name": "Bala Iyer"}])"),
                              made<VehicleListScreen>())),
        onFrame("vehicle types", kCatalogue, twoOf(kCatalogueRecords),
                made<VehicleTypeListScreen>()),
        onFrame("vehicle sales", {"/vehicle-sales"},
                twoOf(R"([{"id": 101, "bill_number": "VSL-11", "customer_name": "Asha Rao",
                         "vehicle_name": "Honda City ZX", "price": 1000},
                        {"id": 102, "bill_number": "VSL-12", "customer_name": "Bala Iyer",
                         "vehicle_name": "Royal Enfield", "price": 2000}])"),
                made<VehicleSalesListScreen>()),
        onFrame("compliance", {"/rto"},
                twoOf(R"([{"id": 11, "vehicle": {"model_name": "City", "number_plate": "MH1"},
                         "customer": {"name": "Asha Rao"}, "compliance_type": "Road Tax"},
                        {"id": 12, "vehicle": {"model_name": "Nexon", "number_plate": "KA2"},
                         "customer": {"name": "Bala Iyer"}, "compliance_type": "Road Tax"}])"),
                made<ComplianceScreen>()),
        strayElements(onFrame("services", {"/services"},
                              twoOf(R"([{"id": 1, "job_no": "JOB-1", "customer_name": "Asha Rao",
                         "service_type": "paid", "status": "Open"},
                        {"id": 2, "job_no": "JOB-2", "customer_name": "Bala Iyer",
                         "service_type": "free", "status": "Open"}])"),
                              made<ServiceListScreen>())),
        strayElements(onFrame("job cards", {"/jobcards"},
                              twoOf(R"([{"id": 1, "job_no": "JOB-1", "status": "Open",
                         "customer": {"name": "Asha Rao"}},
                        {"id": 2, "job_no": "JOB-2", "status": "Completed",
                         "customer": {"name": "Bala Iyer"}}])"),
                              made<JobCardListScreen>())),
        strayElements(
            onFrame("gate passes", {"/gatepass/list"}, twoOf(kNamed), made<GatePassListScreen>())),
        onFrame("products", {"/inventory/products"}, twoOf(kNamed), made<ProductListScreen>()),
        onFrame("suppliers", {"/inventory/suppliers"}, twoOf(kNamed), made<SupplierListScreen>()),
        onFrame("purchases", {"/inventory/purchases"}, twoOf(kNamed), made<PurchaseListScreen>()),
        onFrame("stock", {"/inventory/stock"}, twoOf(kNamed), made<StockListScreen>()),
        onFrame("part sales", {"/sales-part"}, twoOf(kNamed), made<SalesPartScreen>()),
        onFrame("custom fields", {"/custom-fields/list"}, twoOf(kNamed),
                made<CustomFieldsScreen>()),
        onFrame("notes", {"/notes"}, twoOf(kNamed), made<NotesScreen>()),
        onFrame("e-mail templates", {"/mail_template/list"}, twoOf(kNamed, "success"),
                made<EmailTemplatesScreen>()),
        onFrame("branches", {"/branch/list"}, twoOf(kNamed), made<BranchListScreen>()),
        onFrame("vehicle brands", kCatalogue, twoOf(kCatalogueRecords),
                made<VehicleBrandListScreen>()),
        onFrame("vehicle models", kCatalogue, twoOf(kCatalogueRecords),
                made<VehicleModelListScreen>()),
        onFrame("vehicle colours", kCatalogue, twoOf(kCatalogueRecords),
                made<VehicleColorListScreen>()),
        // An answer without a list is an empty one here: the wrong shape is an odd element.
        strayElements(onFrame("invoices", {"/invoices"}, Json::parse(R"({"status": true,
                    "data": {"data": [
                    {"id": 7, "invoice_number": "INV-7", "customer_name": "Asha Rao",
                     "grand_total": 1000, "date": "2026-12-01"},
                    {"id": 8, "invoice_number": "INV-8", "customer_name": "Bala Iyer",
                     "grand_total": 400, "date": "2026-12-02"}],
                    "current_page": 1, "last_page": 1}})"),
                              made<InvoiceListScreen>())),
        strayElements(onFrame("quotations", {"/quotations"},
                              twoOf(R"([{"id": 31, "quotation_no": "QUO-31", "grand_total": 2500,
                                         "status": "Pending"},
                                        {"id": 32, "quotation_no": "QUO-32", "grand_total": 900,
                                         "status": "Approved"}])"),
                              made<QuotationListScreen>())),
        onFrame("incomes", {"/income"}, twoOf(kAccounts), made<IncomeListScreen>()),
        onFrame("expenses", {"/expense"}, twoOf(kAccounts), made<ExpenseListScreen>()),
        strayElements(
            onFrame("tax rates", {"/tax-rates"}, twoOf(kAccounts), made<TaxListScreen>())),
        onFrame("payment methods", {"/payment-methods"}, twoOf(kAccounts),
                made<PaymentMethodListScreen>()),
        onFrame("invoice payments", {"/invoices/payment"},
                Json::parse(R"({"status": true, "data": {"payments": [
                    {"id": "7-1", "invoice_number": "INV-7", "customer_name": "Asha Rao",
                     "payment_date": "2026-12-01", "paid_amount": 1500},
                    {"id": "8-1", "invoice_number": "INV-8", "customer_name": "Bala Iyer",
                     "payment_date": "2026-12-03", "paid_amount": 400}]}})"),
                made<PaymentListScreen>()),
        ListRoute{"accounts overview",
                  {"/income", "/expense", "/tax-rates", "/payment-methods"},
                  twoOf(kAccounts),
                  made<AccountsScreen>(),
                  [](TestWindow &screen) {
                      // This page is not a RecordListPage, so pageRows() would give -1 here. The
                      // incomes stand for the whole overview, though all four of its GETs are
                      // answered and failed alike.
                      auto *page = qobject_cast<AccountsScreen *>(screen.page());
                      RecordListView *incomes = page->rows(0);
                      return incomes->isVisibleTo(page) ? incomes->model()->rowCount() : 0;
                  },
                  [](TestWindow &screen) {
                      // The pull goes to the incomes' own scroll area, found by its object name,
                      // so that the list reloaded is the one counted above.
                      screen.window()
                          ->findChild<RefreshableScrollArea *>(
                              QStringLiteral("accountsIncomeScroll"))
                          ->triggerRefresh();
                  }},
        ListRoute{"observations",
                  {"/observation/list"},
                  twoOf(R"([{"id": 1, "name": "Brake pads", "category_name": "Brakes"},
                           {"id": 2, "name": "Oil level", "category_name": "Engine"}])"),
                  made<ObservationLibraryScreen>(),
                  [](TestWindow &screen) {
                      // The page hands out its view and its row model separately: the view says
                      // whether the rows show, the model how many there are.
                      auto *page = qobject_cast<ObservationLibraryScreen *>(screen.page());
                      return page->view()->isVisibleTo(page) ? page->rows()->rowCount() : 0;
                  },
                  [](TestWindow &screen) {
                      auto *page = qobject_cast<ObservationLibraryScreen *>(screen.page());
                      page->scrollArea()->triggerRefresh();
                  }},
        settingsTab(
            "holidays", "/setting/hours/list",
            Json::parse(R"({"status": true, "data": {"business_hours": [],
                "holidays": [{"id": 7, "date": "2026-01-26", "title": "Republic Day"},
                             {"id": 8, "date": "2026-08-15", "title": "Independence Day"}]}})"),
            4, Section::Hours,
            [](TestWindow &screen) {
                // The tab sits somewhere inside the settings page, so it is looked up by type from
                // the window. The answer has no business hours and two holidays, so the count is
                // 2.
                auto *tab = screen.window()->findChild<BusinessHoursTab *>();
                return tab->holidaysView()->model()->rowCount();
            },
            Json::parse(R"({"status": true, "data": [{"id": 9}]})")),
        settingsTab(
            "access rights", "/setting/accessrights/show", Json::parse(R"({"status": true, "data": [
                {"role_id": 2, "role_name": "Employee", "permissions": {"view_customer": 1}},
                {"role_id": 3, "role_name": "Customer", "permissions": {"view_vehicle": 1}}]})"),
            2, Section::AccessRights,
            [](TestWindow &screen) {
                // The roles are cards, not rows of a model, so the count is the number of widgets
                // with the card's name: two roles in the answer make 2.
                auto *tab = screen.window()->findChild<AccessRightsTab *>();
                return int(tab->findChildren<QWidget *>(QStringLiteral("accessRoleCard")).size());
            },
            Json::parse(R"({"status": true, "data": {"role_id": 2}})")),
    };
    return all;
}

// The scripted answer for one failure of one route. It is built anew on each call, so every path
// of the route gets its own copy.
ScriptedResponse failing(Failure failure, const ListRoute &route) {
    switch (failure) {
    case Failure::ServerError:
        return ScriptedResponse::json(Json{{"message", "Server Error"}}, 500);
    case Failure::Truncated: {
        ScriptedResponse cut;
        // Half of the bytes, rounded down: an answer of 301 bytes is cut to 150. The closing
        // brackets are lost, so the body cannot be parsed, while the rest of the response keeps
        // its defaults.
        const QByteArray whole = QByteArray::fromStdString(route.answer.dump());
        cut.body = whole.left(whole.size() / 2);
        return cut;
    }
    case Failure::WrongShape:
        return ScriptedResponse::json(route.wrongShape);
    case Failure::Timeout: {
        // The body is the good answer, so nothing but its lateness can make the reload fail. The
        // delay must stay well above the 300 ms the test gives the client, or the answer would
        // arrive in time and no bar would show.
        ScriptedResponse late = ScriptedResponse::json(route.answer);
        late.delayMs = 3000;
        return late;
    }
    }
    // Each kind returns above; this is for an int cast to a value outside the enum.
    return {};
}

// The failure bar shown in the window, if any.
LoadFailureBar *shownFailure(TestWindow &screen) {
    // Looks through the whole window, since a page may hold a bar that is hidden, or one inside a
    // tab that is not selected. A bar under a hidden parent does not count as shown.
    for (LoadFailureBar *bar : screen.window()->findChildren<LoadFailureBar *>())
        if (bar->isVisibleTo(screen.window()))
            return bar;
    return nullptr;
}

} // namespace FailureKinds

using namespace FailureKinds;

// Both tests run once for each row their _data function adds, and both take their lists from
// listRoutes(), so a list added there gets the failure cases by itself. The search test picks its
// lists by name and must be told of a new one.
class ListFailureKindsTest : public QObject {
    Q_OBJECT
private slots:
    // Crosses every list with every failure, giving cases named like "customers, 500" or
    // "holidays, timeout".
    void aFailedReloadShowsWhyAndKeepsTheRows_data() {
        // Plain ints: the place in listRoutes() and the value of the Failure, which the test turns
        // back into the route and the kind.
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("kind");
        const std::pair<const char *, Failure> kinds[] = {{"500", Failure::ServerError},
                                                          {"truncated", Failure::Truncated},
                                                          {"object for list", Failure::WrongShape},
                                                          {"timeout", Failure::Timeout}};
        for (int list = 0; list < listRoutes().size(); ++list)
            for (const auto &[kind, failure] : kinds)
                QTest::addRow("%s, %s", listRoutes().at(list).name, kind) << list << int(failure);
    }
    void aFailedReloadShowsWhyAndKeepsTheRows() {
        QFETCH(int, list);
        QFETCH(int, kind);
        const auto failure = Failure(kind);
        const ListRoute &route = listRoutes().at(list);
        TestApp app;
        app.signIn();
        // Scripted before the page is made, as the page may send its GETs as soon as it is shown.
        for (const QString &path : route.paths)
            app.server().onJson("GET", path, route.answer);
        TestWindow &screen = app.show(route.page);
        if (route.open)
            route.open(screen);
        // The load answers through the event loop, so the rows are waited for. Only then is there
        // something held that the failed reload could lose.
        QTRY_VERIFY(route.rows(screen) > 0);
        const int held = route.rows(screen);
        // A bar already showing here would satisfy the wait after the reload without the reload
        // having failed at all.
        QVERIFY(!shownFailure(screen));

        // The good answers are dropped first, so that the reload can meet only the failing ones.
        app.server().clearScript();
        for (const QString &path : route.paths)
            app.server().on("GET", path, failing(failure, route));
        // Shortened only after the first load, which so keeps the usual time, and before the
        // reload is sent. With 300 ms against an answer 3000 ms late, the client gives up first.
        if (failure == Failure::Timeout)
            ApiClient::instance().setTimeout(std::chrono::milliseconds(300));
        route.reload(screen);

        // The reason in words and a retry; the rows held stay.
        QTRY_VERIFY(shownFailure(screen));
        LoadFailureBar *bar = shownFailure(screen);
        // The label holds the fixed opening followed by the reason. Only the opening is compared,
        // because the reason differs with the kind of failure.
        const QString text = bar->findChild<QLabel *>(QStringLiteral("loadFailureText"))->text();
        QVERIFY2(text.startsWith(QStringLiteral("The list could not be refreshed: ")),
                 qPrintable(text));
        QVERIFY(bar->findChild<QWidget *>(QStringLiteral("retryLoadButton")));
        // Compared with the count taken before the reload, not with a fixed number, so it holds
        // for whatever the route's answer contains.
        QCOMPARE(route.rows(screen), held);
    }

    // Every list with a search, in a small window (1000x700 beside the drawer): the search box
    // and the add button beside it show whole with room for their focus rings under the page's
    // bar; Down in the box takes the keyboard to the first row, with the page kept where that row
    // shows, and Up from the first row back to the box, shown whole.
    void downFromTheSearchGoesToTheFirstRow_data() {
        QTest::addColumn<int>("list");
        // These must match the route names letter for letter: a name that matches no route adds no
        // case and raises no error. Lists left out, such as the support staff, are not run.
        const QSet<QString> searched{
            "customers",  "employees",  "accountants",     "vehicles",        "vehicle sales",
            "compliance", "services",   "job cards",       "gate passes",     "products",
            "suppliers",  "part sales", "invoices",        "quotations",      "incomes",
            "expenses",   "tax rates",  "payment methods", "invoice payments"};
        // The index is the place in the whole table, not among the searched lists: the accountants
        // are 3 although the support staff at 2 are skipped.
        for (int list = 0; list < listRoutes().size(); ++list)
            if (searched.contains(QString::fromLatin1(listRoutes().at(list).name)))
                QTest::newRow(listRoutes().at(list).name) << list;
    }
    void downFromTheSearchGoesToTheFirstRow() {
        QFETCH(int, list);
        // The opening step is not run here, since only the settings tabs have one and none of them
        // is in the set. The lists in the set are all made by onFrame(), which the cast to
        // RecordListPage below relies on.
        const ListRoute &route = listRoutes().at(list);
        TestApp app;
        app.signIn();
        for (const QString &path : route.paths)
            app.server().onJson("GET", path, route.answer);
        // Leaves the page 740 by 636, small enough for a fault in scrolling to push the box or the
        // first row out of view.
        TestWindow &screen = app.show(route.page, QSize(1000 - 260, 700 - 64));
        QTRY_COMPARE(route.rows(screen), 2);
        auto *page = qobject_cast<RecordListPage *>(screen.page());
        QVERIFY(page);
        // Positions below are measured in this viewport, so whatever is scrolled away falls
        // outside its rectangle.
        QWidget *port = page->scrollArea()->viewport();
        // How far a focus ring goes beyond its control, with one pixel to spare: a gap of 2 and a
        // ring of 2 would make 5.
        const int reach = AppTheme::focusRingGap + AppTheme::focusRingWidth + 1;
        // Where the control's ring does not show whole in the page's view, else empty.
        const auto ringCut = [port, reach](const QWidget *control) {
            // The control's rectangle in the viewport, grown by the reach on all four sides. With
            // a reach of 5, a control whose top is at 3 has its ring at -2, which is cut. The
            // viewport must be an ancestor of the control for mapTo() to work.
            const QRect ring = QRect(control->mapTo(port, QPoint(0, 0)), control->size())
                                   .adjusted(-reach, -reach, reach, reach);
            // A text instead of a bool, so that a failed comparison prints which control is cut
            // and where.
            return port->rect().contains(ring)
                       ? QString()
                       : control->objectName() +
                             QStringLiteral(" ring at %1..%2").arg(ring.top()).arg(ring.bottom());
        };
        auto *search = page->findChild<AppTextField *>(QStringLiteral("searchField"));
        // The field wraps a line edit, and it is the inner edit that takes the focus and the keys,
        // so the checks below use that one.
        QVERIFY(search && search->lineEdit());
        QLineEdit *box = search->lineEdit();
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(ringCut(box), QString());
        // Not every list offers an add button, so a missing or hidden one is passed over.
        if (auto *add = page->findChild<QWidget *>(QStringLiteral("addButton"));
            add && add->isVisible())
            QCOMPARE(ringCut(add), QString());

        // Given as if by Tab, the way a keyboard user arrives. The focus may settle a little
        // later, so the next line waits for it before a key is sent.
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Down);
        // The cast gives both sides of the choice the one base type they share, so the rest of the
        // test is the same for a list view and a table.
        QAbstractItemView *rows =
            page->listView() ? static_cast<QAbstractItemView *>(page->listView()) : page->table();
        QVERIFY(rows);
        // Checked without waiting: the key press itself must move the focus.
        QCOMPARE(QApplication::focusWidget(), rows);
        QCOMPARE(rows->currentIndex().row(), 0);
        // visualRect() is in the coordinates of the rows' own viewport, so the rectangle is mapped
        // to the page's viewport before the two are compared.
        const QRect first = rows->visualRect(rows->currentIndex());
        const QRect shown(rows->viewport()->mapTo(port, first.topLeft()), first.size());
        // The whole row must fit, not just its top edge; a row running from 600 to 660 in a view
        // 636 high would fail.
        QVERIFY2(port->rect().contains(shown),
                 qPrintable(QStringLiteral("first row at %1..%2 in a view of %3")
                                .arg(shown.top())
                                .arg(shown.bottom())
                                .arg(port->height())));

        // Sent while row 0 is current; there is no row above it, so the key leads back to the box.
        QTest::keyClick(rows, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), box);
        // Checked again because going down may have scrolled the page, and the way back has to
        // bring the box and its ring into view once more.
        QCOMPARE(ringCut(box), QString());
        // The page keys in the box move nothing from under it.
        const int at = page->scrollArea()->verticalScrollBar()->value();
        // The box has no use of its own for these keys, so they could pass on to the scroll area
        // around it and scroll the page. The position noted just before must not change.
        QTest::keyClick(box, Qt::Key_PageUp);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(page->scrollArea()->verticalScrollBar()->value(), at);
        // Up in the box must also leave the focus there, rather than pass it on to another
        // control.
        QCOMPARE(QApplication::focusWidget(), box);
    }
};

KESTROVE_TEST(ListFailureKindsTest)
#include "list_failure_kinds_test.moc"
