// Forms opened on a stored record while one of their choice lists fails to load: the failed list
// says so under its field with a retry, the record's choice still shows, and saving unchanged
// sends the record's own values.

#include "models/purchase_model.h"
#include "models/service_model.h"
#include "providers/general_setting_provider.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/services/service_form_screen.h"
#include "screens/settings/general_setting_screen.h"
#include "settings/settings_fixtures.h"
#include "support/fake_rest_server.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/navigator.h"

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
    const char *name;
    std::function<void(FakeRestServer &)> script;
    // Opens the form in a window of `app` and answers the page holding it; a pushed page's
    // result goes to `closed`.
    std::function<QWidget *(TestApp &, std::optional<QCoro::Task<std::any>> &)> open;
    // Saves what the form shows; false when there was nothing to press.
    std::function<bool(QWidget *page)> save;
    QByteArray writeVerb;
    QString writePath;
};

// ---- The service form -------------------------------------------------------------------------

Json serviceDetail() {
    return json(R"({"data": {
        "service": {"id": 9, "job_no": "JC-0009", "customer_id": 2, "customer_name": "Bala Iyer",
                    "vehicle_id": 12, "modelname": "Bajaj Pulsar", "assign_to": 77,
                    "assignee_name": "Old Hand", "service_date": "2026-02-01",
                    "service_category": "Brakes", "service_type": "paid", "charge": 950,
                    "kms_run": "3000", "title": "Noise", "branch_id": 4,
                    "branch_name": "Pune Central", "detail": "Squeaky brakes"},
        "more_info": {"warranty": "30"}}})");
}

void scriptService(FakeRestServer &server) {
    server.onJson("GET", "/services", json(R"({"data": []})"));
    // No lists of its own: the form offers the holders' customers, vehicles and mechanics.
    server.onJson("GET", "/services/metadata", json(R"({"data": {"next_job_no": "JOB-77"}})"));
    server.onJson("GET", "/users/customers",
                  json(R"({"status": true, "data": [{"id": 2, "name": "Bala", "lastname": "Iyer"},
                                                     {"id": 3, "name": "Chitra"}]})"));
    server.onJson("GET", "/vehicles",
                  json(R"({"success": true, "data": [{"id": 12, "customer_id": 2,
                           "brand": "Bajaj", "model": "Pulsar"}]})"));
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 4, "branch_name": "Pune Central"},
                                                     {"id": 5, "branch_name": "Nashik"}]})"));
    server.onJson("GET", "/services/9", serviceDetail());
    server.onJson("PUT", "/services/9", json(R"({"status": true, "data": {"id": 9}})"));
}

QWidget *openService(TestApp &app, std::optional<QCoro::Task<std::any>> &closed) {
    TestWindow &window = app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
    ServiceModel service;
    service.id = QStringLiteral("9");
    auto *form = new ServiceFormScreen(service);
    closed.emplace(window.navigator()->pushPage(form));
    QPointer<ServiceFormScreen> shown = form;
    if (!QTest::qWaitFor([&] { return shown && shown->currentStep() == 1 && shown->isEditing(); }))
        return nullptr;
    // Every holder's first load has ended.
    QTest::qWait(200);
    return shown;
}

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
    return [tab](TestApp &app, std::optional<QCoro::Task<std::any>> &) -> QWidget * {
        TestWindow &window =
            app.show([](QWidget *parent) { return new GeneralSettingScreen(parent); });
        auto *screen = window.window()->findChild<GeneralSettingScreen *>();
        if (!QTest::qWaitFor([&] { return screen->tabs() != nullptr; }))
            return nullptr;
        auto &store = window.root().read<GeneralSettingProvider>();
        if (!QTest::qWaitFor([&] { return store.loadEnded() && !store.isLoading(); }))
            return nullptr;
        screen->tabs()->setCurrentIndex(tab);
        QTest::qWait(200);
        return screen->tabs()->currentWidget();
    };
}

bool saveTab(QWidget *page) {
    return page && TestInput::click(page, "saveButton");
}

void scriptSettings(FakeRestServer &server) {
    SettingsFixtures::scriptFullLoad(server);
    server.onJson(
        "GET", "/users/employees",
        json(R"({"status": true, "data": [{"id": 2, "name": "Ravi", "lastname": "K"}]})"));
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 1, "branch_name": "Main"},
                                                     {"id": 2, "branch_name": "East"}]})"));
    server.onJson("POST", "/setting/timezone/store", SettingsFixtures::ok);
    server.onJson("POST", "/setting/general_setting/store", SettingsFixtures::ok);
    server.onJson("POST", "/branch_setting/store", SettingsFixtures::ok);
}

// ---- The purchase and part-sale forms ----------------------------------------------------------

void scriptPurchase(FakeRestServer &server) {
    server.onJson("GET", "/inventory/purchases", json(R"({"data": []})"));
    server.onJson("GET", "/inventory/suppliers",
                  json(R"({"data": [{"id": 2, "company_name": "Malabar Spares"}]})"));
    server.onJson("GET", "/inventory/products",
                  json(R"({"data": [{"id": 4, "product_no": "PR4", "name": "Brake Pad",
                                     "product_type_id": 1, "price": 280}]})"));
    server.onJson("GET", "/inventory/products/metadata",
                  json(R"({"data": {"product_types": [{"id": 1, "type": "Bosch"}]}})"));
    server.onJson("GET", "/branch/list",
                  json(R"({"status": true, "data": [{"id": 1, "branch_name": "Main"},
                                                     {"id": 5, "branch_name": "Kakkanad"}]})"));
    server.onJson("POST", "/inventory/purchases/9", json(R"({"status": true, "data": {"id": 9}})"));
}

// The form shown as the window's page, once its first loads have ended.
template <class Form, class Record> QWidget *shownForm(TestApp &app, const Record &record) {
    TestWindow &window =
        app.show([record](QWidget *parent) -> QWidget * { return new Form(record, parent); });
    QTest::qWait(300);
    return window.window()->findChild<Form *>();
}

QWidget *openPurchase(TestApp &app, std::optional<QCoro::Task<std::any>> &) {
    const PurchaseModel purchase = PurchaseModel::fromJson(json(R"({"id": 9,
        "purchase_no": "P100", "supplier_id": 2, "supplier_name": "Malabar Spares",
        "date": "2026-11-12", "mobile": "9847011111", "email": "sales@malabar.test",
        "address": "MG Road", "branch_id": 5, "total_amount": 1120,
        "items": [{"product_id": 4, "product_type_id": 1, "qty": 4, "price": 280}]})"));
    return shownForm<PurchaseFormScreen>(app, purchase);
}

bool saveOnPage(QWidget *page) {
    return page && TestInput::click(page->window(), "saveButton");
}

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
    };
    return cases;
}

int formIndex(const QString &name) {
    for (int index = 0; index < formCases().size(); ++index)
        if (QLatin1String(formCases().at(index).name) == name)
            return index;
    return -1;
}

} // namespace FailedChoiceLists

using namespace FailedChoiceLists;

class FailedChoiceListsTest : public QObject {
    Q_OBJECT
private slots:
    void aFailedListKeepsTheRecordsValues_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("failing"); // the list's GET that answers 502
        QTest::addColumn<QString>("field");   // the field whose list failed
        QTest::addColumn<QString>("shown");   // what the field shows meanwhile
        QTest::addColumn<QString>("sent");    // the record's values in the write

        QTest::newRow("service: customers")
            << "service"
            << "/users/customers"
            << "serviceCustomer"
            << "Bala Iyer"
            << R"({"customer_id": 2, "vehicle_id": 12, "branch_id": 4})";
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
        std::optional<QCoro::Task<std::any>> closed;
        app.signIn();
        formCase.script(app.server());
        app.server().replaceJson("GET", failing, Json{{"message", "Bad gateway"}}, 502);
        QPointer<QWidget> page = formCase.open(app, closed);
        QVERIFY(page);
        QWidget *window = page->window();

        // The failed list says so under its field, the record's choice still shows.
        QWidget *line = nullptr;
        QTRY_VERIFY((line = window->findChild<QWidget *>(field + QStringLiteral("LoadFailure"))) &&
                    line->isVisible());
        auto *choice = window->findChild<AppDropdown *>(field);
        QVERIFY(choice);
        QTRY_COMPARE(choice->selectedItem() ? choice->selectedItem()->text : QString(), shown);

        // Retry asks for the list again.
        const qsizetype asked = app.server().requestsTo("GET", failing).size();
        QVERIFY(TestInput::click(window, field + QStringLiteral("Retry")));
        QTRY_VERIFY(app.server().requestsTo("GET", failing).size() > asked);
        QTest::qWait(100);

        // Saved unchanged: the record's own values go back.
        QVERIFY(formCase.save(page));
        QTRY_COMPARE(app.server().requestsTo(formCase.writeVerb, formCase.writePath).size(), 1);
        const Json body =
            app.server().requestsTo(formCase.writeVerb, formCase.writePath).constFirst().json();
        COMPARE_SOME_JSON(body, Json::parse(sent.toStdString()));
    }
};

KESTROVE_TEST(FailedChoiceListsTest)
#include "failed_choice_lists_test.moc"
