// The writes of people, accounts, suppliers, notes, vehicle sales and custom fields, and the
// income, expense and quotation screens seen storing twice.

#include "billing/billing_test_support.h"
#include "billing_screens/quotation_screen_fixtures.h"
#include "composition/app_routes.h"
#include "providers/account_provider.h"
#include "providers/custom_field_provider.h"
#include "providers/inventory_provider.h"
#include "providers/note_provider.h"
#include "providers/sales_provider.h"
#include "providers/user_provider.h"
#include "records/api/api_client.h"
#include "screens/accounts/finance_form_screen.h"
#include "screens/quotation/quotation_list_screen.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "write_outcomes/write_table.h"

#include <QDate>
#include <functional>
#include <memory>

namespace {

using namespace WriteTable;

// ---- The screens seen failing ------------------------------------------------------------------

Json accountsMetadata() {
    // The form built by financeForm waits for its branch dropdown to have items before typing, so
    // the branch list here has one entry. Emptying it would risk stalling that wait.
    return json(R"j({"status": true, "data": {
        "branches": [{"id": 1, "branch_name": "Pune Main"}],
        "payment_types": [{"id": 11, "payment": "Cash"}], "invoices": []}})j");
}

// The income or expense form over its register, as the register pushes it: the label and the
// amount typed, Save pressed.
std::function<Press(TestApp &)> financeForm(const char *listRoute, const char *formRoute,
                                            const QString &label, const QString &amount) {
    // The capture copies the two route pointers, not their text, so the routes passed in must
    // outlive the returned function. The callers below pass string literals, which do. The label
    // and amount are QStrings and are copied whole.
    return [=](TestApp &app) -> Press {
        // These answers are set before the window is built, because opening the register starts
        // its loads. The register's own rows are not scripted here, although the wait below needs
        // at least one of them.
        app.server().onJson("GET", "/accounts/metadata", accountsMetadata());
        app.server().onJson("GET", "/accounts/summary", json(R"j({"status": true})j"));
        app.server().onJson("GET", "/payment-methods", json(R"j({"data": []})j"));
        app.server().onJson("GET", "/tax-rates", json(R"j({"data": []})j"));
        // Shared ownership lets the returned press hold the window, so the page is still there
        // when Save is clicked after this function has returned.
        auto window = std::make_shared<TestWindow>(
            &AppRoutes::onGenerateInnerRoute, QString::fromLatin1(listRoute), QSize(1280, 800));
        AccountProvider &accounts = window->root().read<AccountProvider>();
        // The form's route decides which store is watched: "/income-add" contains "income" and
        // picks the income store, while "/expense-add" does not and picks the expense store.
        const bool income = QByteArray(formRoute).contains("income");
        // The form is pushed only over a settled register: its load has ended and it has a row,
        // and for income no load failure is recorded either. If that does not come about, the
        // returned press clicks nothing and reports an attempt neither saved nor kept, with a
        // marker text in place of a message.
        if (!TestWait::until([&] {
                return income ? accounts.incomeStore().loadFailure() == std::nullopt &&
                                    !accounts.incomeStore().loadRunning() &&
                                    !accounts.incomes().isEmpty()
                              : !accounts.expenseStore().loadRunning() &&
                                    !accounts.expenses().isEmpty();
            }))
            return [] { return Attempt{false, QStringLiteral("<the list did not load>"), false}; };
        // Pushing the form on top of the register leaves a page beneath it. The press relies on
        // that: it takes a save as having worked when the current page is no longer the form.
        window->navigator()->pushNamed(QString::fromLatin1(formRoute));
        // Two things must hold before typing: the current page is the finance form, as the cast
        // gives null for another page type, and the branch dropdown exists with items in it.
        if (!TestWait::until([&] {
                auto *branch = window->find<AppDropdown>(QStringLiteral("financeBranch"));
                return qobject_cast<FinanceFormScreen *>(window->page()) && branch &&
                       !branch->items().isEmpty();
            }))
            return [] { return Attempt{false, QStringLiteral("<no form>"), false}; };
        // Only the label and the amount are typed. The remaining fields keep what the form starts
        // with, so the stored records in the table have to agree with those starting values.
        TestInput::retype(window->find<AppTextField>(QStringLiteral("financeMainLabel")), label);
        TestInput::retype(window->find<AppTextField>(QStringLiteral("financeAmount")), amount);
        // Setting up and pressing are separate steps: everything above has already run when this
        // closure is handed back, and each call of it is one click on Save with its own result.
        return [window, label] {
            // The text on show before the click is remembered so that a message left from earlier
            // is not taken for the answer to this one. The wait ends when the text is both
            // different and not empty.
            const QString before = window->snackBarText();
            TestInput::click(window->find(QStringLiteral("saveButton")));
            if (!TestWait::until([&] {
                    return window->snackBarText() != before && !window->snackBarText().isEmpty();
                }))
                return Attempt{false, QStringLiteral("<nothing said>"), false};
            // The lookups are repeated after the click because the form may have closed by now;
            // both pointers can be null, and the line that sets kept tests them before use.
            auto *form = qobject_cast<FinanceFormScreen *>(window->page());
            auto *typed = window->find<AppTextField>(QStringLiteral("financeMainLabel"));
            // Kept and saved exclude each other, since one needs the form still open with its
            // label unchanged and the other needs it gone. A closed form with a success message
            // gives true, the message, false; an open form still reading CUTINCOME after an error
            // gives false, the message, true.
            const bool kept = form && typed && typed->text() == label;
            const bool saved = !form && window->snackBarText().contains("successfully");
            return Attempt{saved, window->snackBarText(), kept};
        };
    };
}

// A quotation turned into a job card from its row in the list.
std::function<Press(TestApp &)> quotationJobCard() {
    return [](TestApp &app) -> Press {
        // The server's answers must be in place before the list opens, as the wait that follows
        // counts on five scripted quotations being shown. A change in the number of fixture rows
        // has to be matched in that count.
        QuotationFixtures::scriptQuotationOpening(app);
        auto window =
            QuotationFixtures::openAt(QStringLiteral("/quotation-list"), [](TestWindow &shown) {
                return shown.listView() && ListRows::count(shown.listView()) == 5;
            });
        if (!window)
            return [] { return Attempt{false, QStringLiteral("<no list>"), false}; };
        // Ownership moves into a shared pointer so the press can keep the window alive. The local
        // window is empty from here on, and the code below uses shown.
        std::shared_ptr<TestWindow> shown(std::move(window));
        return [shown] {
            const RecordRowDelegate::Part jobCard =
                RecordRowDelegate::ownPart(QuotationListScreen::CreateJobCard);
            // As in financeForm, the earlier text is noted first, so only a new message ends the
            // wait. The click on row 31 comes next, and if it finds no such action the attempt
            // ends there without waiting.
            const QString before = shown->snackText();
            if (!ListRows::click(shown->listView(), QStringLiteral("31"), jobCard))
                return Attempt{false, QStringLiteral("<no Create Job Card>"), false};
            if (!TestWait::until(
                    [&] { return shown->snackText() != before && !shown->snackText().isEmpty(); }))
                return Attempt{false, QStringLiteral("<nothing said>"), false};
            const QString said = shown->snackText();
            // The whole message is compared here, whereas financeForm looks for one word in it.
            // Any change of wording, even of punctuation, makes this count as not saved.
            const bool saved = said == QLatin1String("Job Card created successfully!");
            // Not made: the row still offers its conversion.
            const bool offered = !saved && TestWait::until([&] {
                return ListRows::offers(shown->listView(), QStringLiteral("31"), jobCard);
            });
            // There is no typed form to keep here, so the third value is true after a success too.
            // It is false only when the job card was not made and the row stopped offering the
            // conversion.
            return Attempt{saved, said, saved || offered};
        };
    };
}

// ---- Every write -------------------------------------------------------------------------------

Json person(int id, const char *first) {
    // An id of 0 means no id at all: person(0, "Asha") has no "id" key, while person(40, "Asha")
    // has 40. The first name also makes the email address, so different first names give different
    // addresses.
    Json record = Json::object();
    if (id)
        record["id"] = id;
    record["firstname"] = first;
    record["lastname"] = "Rao";
    record["email"] = std::string(first) + "@example.in";
    record["mobile"] = "9876500001";
    return record;
}

// The record is taken by value, so the key is removed from a copy and the caller's record stays as
// it was.
Json without(Json record, const char *key) {
    record.erase(key);
    return record;
}

// The holder type is deduced from the member pointer: &AccountProvider::fetchTaxRates gives a
// function that takes an AccountProvider. It fits loads without parameters; one that needs an
// argument has to be wrapped in a lambda instead.
template <class Holder>
std::function<QCoro::Task<>(Holder &)> loads(QCoro::Task<> (Holder::*load)()) {
    return [load](Holder &holder) { return (holder.*load)(); };
}

// The entries share one order of values: what is written, the method and path of the request, the
// path the list is read from, the rows held before, the row as stored afterwards, whether it is an
// update, and the function that starts the attempt.
QList<Write> peopleAndAccountsWrites() {
    QList<Write> all;
    // This one row is the list before the write for each kind of person. The updates address id 1
    // and so change this row, while the adds store id 40 and so leave it alone.
    const Json someone = json(R"j([{"id": 1, "firstname": "Old", "lastname": "Hand"}])j");
    // Pointers to the provider's methods let one pair of entries serve each kind. updateMethod
    // stays last because it has a default: a row that leaves it out gets "POST", and only the
    // customer row sets it.
    struct PersonKind {
        const char *name;
        const char *path;
        QCoro::Task<> (UserProvider::*load)();
        QCoro::Task<WriteOutcome> (UserProvider::*add)(Json, FileEntries);
        QCoro::Task<WriteOutcome> (UserProvider::*update)(QString, Json, FileEntries);
        // A customer's update is a PUT, the others' a multipart POST that says PUT.
        const char *updateMethod = "POST";
    };
    // Each row yields an add and an update, so the five kinds give ten writes. A further kind
    // needs just a row here, provided its methods have the same signatures.
    const QList<PersonKind> people{
        {"customer", "/users/customers", &UserProvider::fetchCustomers, &UserProvider::addCustomer,
         &UserProvider::updateCustomer, "PUT"},
        {"employee", "/users/employees", &UserProvider::fetchEmployees, &UserProvider::addEmployee,
         &UserProvider::updateEmployee},
        {"support staff", "/users/support-staff", &UserProvider::fetchSupportStaff,
         &UserProvider::addSupportStaff, &UserProvider::updateSupportStaff},
        {"accountant", "/users/accountants", &UserProvider::fetchAccountants,
         &UserProvider::addAccountant, &UserProvider::updateAccountant},
        {"branch admin", "/users/branch-admins", &UserProvider::fetchBranchAdmins,
         &UserProvider::addBranchAdmin, &UserProvider::updateBranchAdmin},
    };
    for (const PersonKind &kind : people) {
        // The pointers are copied into locals for the lambdas to capture by value. The lambdas
        // outlive this loop and the people list, so a captured reference to kind would dangle.
        auto add = kind.add;
        auto update = kind.update;
        // The body is sent without an id and the stored record has 40, as the server is the one to
        // give a new record its id.
        all.append(Write{kind.name, "POST", QString::fromLatin1(kind.path),
                         QString::fromLatin1(kind.path), someone, person(40, "Asha"), false,
                         held<UserProvider>(loads(kind.load), [add](UserProvider &holder) {
                             return (holder.*add)(without(person(0, "Asha"), "id"), {});
                         })});
        // The request goes to the list's path with "/1" added, such as /users/customers/1, while
        // the list is still read from /users/customers. The id travels as an argument, not in the
        // body.
        all.append(Write{"", kind.updateMethod, QString::fromLatin1(kind.path) + "/1",
                         QString::fromLatin1(kind.path), someone, person(1, "Ravi"), true,
                         held<UserProvider>(loads(kind.load), [update](UserProvider &holder) {
                             return (holder.*update)(QStringLiteral("1"),
                                                     without(person(0, "Ravi"), "id"), {});
                         })});
    }
    all.append(Write{
        "tax rate", "POST", "/tax-rates", "/tax-rates",
        json(R"j([{"id": 1, "taxname": "GST", "tax": 18}])j"),
        json(R"j({"id": 9, "taxname": "VAT", "tax": 12, "tax_number": "TX-9"})j"), false,
        held<AccountProvider>(loads(&AccountProvider::fetchTaxRates), [](AccountProvider &holder) {
            // The request and the stored row use different keys and types: "taxrate" and the text
            // "12" are sent, "taxname" and the number 12 come back. Both sides must be edited
            // together.
            return holder.addTaxRate(json(
                R"j({"taxrate": "VAT", "tax": "12",
                                                        "tax_number": "TX-9"})j"));
        })});
    // The stored row keeps id 1 and the name GST and moves the rate from 18 to 28, so the rate
    // alone tells the new row from the old.
    all.append(Write{
        "tax rate", "PUT", "/tax-rates/1", "/tax-rates",
        json(R"j([{"id": 1, "taxname": "GST", "tax": 18}])j"),
        json(R"j({"id": 1, "taxname": "GST", "tax": 28})j"), true,
        held<AccountProvider>(loads(&AccountProvider::fetchTaxRates), [](AccountProvider &holder) {
            return holder.updateTaxRate(QStringLiteral("1"),
                                        json(R"j({"taxrate": "GST", "tax": "28"})j"));
        })});
    all.append(Write{"payment method", "POST", "/payment-methods", "/payment-methods",
                     json(R"j([{"id": 1, "payment": "Cash"}])j"),
                     json(R"j({"id": 5, "payment": "Wallet"})j"), false,
                     held<AccountProvider>(
                         loads(&AccountProvider::fetchPaymentMethods), [](AccountProvider &holder) {
                             return holder.addPaymentMethod(json(R"j({"payment": "Wallet"})j"));
                         })});
    all.append(Write{"supplier", "POST", "/inventory/suppliers", "/inventory/suppliers",
                     json(R"j([{"id": 1, "company_name": "Old Parts"}])j"),
                     json(R"j({"id": 6, "company_name": "Bosch Parts", "email": "b@bosch.in",
                               "mobile_no": "9800000001"})j"),
                     false,
                     held<InventoryProvider>(loads(&InventoryProvider::fetchSuppliers),
                                             [](InventoryProvider &holder) {
                                                 return holder.addSupplier(json(
                                                     R"j({"company_name": "Bosch Parts",
                                                          "email": "b@bosch.in",
                                                          "mobile_no": "9800000001"})j"));
                                             })});
    all.append(
        Write{"note", "POST", "/notes", "/notes",
              json(R"j([{"id": 1, "notes": "Old", "description": "Older"}])j"),
              json(R"j({"id": 7, "notes": "Call back", "description": "Asked for a quote",
                               "entity_type": "customer"})j"),
              false, held<NoteProvider>(loads(&NoteProvider::fetchNotes), [](NoteProvider &holder) {
                  // The description comes first, then the entity type, then the short note: "Call
                  // back" is stored under "notes" and "Asked for a quote" under "description". The
                  // first and third are both plain strings, so a swap would still compile.
                  return holder.addNote(QStringLiteral("Asked for a quote"),
                                        QStringLiteral("customer"), QStringLiteral("Call back"));
              })});

    const Json sale = json(R"j({"bill_number": "VS-1001", "sale_date": "2026-12-10",
                                "payment_type": "Cash", "status": "Paid", "vehicle_id": "4"})j");
    // The sale sent stays without an id; the copy that stands for the stored one gets 12, which
    // differs from the listed sale's 1.
    Json storedSale = sale;
    storedSale["id"] = 12;
    all.append(Write{"vehicle sale", "POST", "/vehicle-sales", "/vehicle-sales",
                     json(R"j([{"id": 1, "bill_number": "VS-0999"}])j"), storedSale, false,
                     held<SalesProvider>(
                         loads(&SalesProvider::fetchVehicleSales), [sale](SalesProvider &holder) {
                             return holder.addVehicleSale(VehicleSaleModel::fromJson(sale));
                         })});
    // Here the copy takes id 1, that of the listed sale, so the update replaces bill VS-0999 with
    // VS-1001 instead of adding a row.
    Json changedSale = sale;
    changedSale["id"] = 1;
    all.append(Write{"vehicle sale", "PUT", "/vehicle-sales/1", "/vehicle-sales",
                     json(R"j([{"id": 1, "bill_number": "VS-0999"}])j"), changedSale, true,
                     held<SalesProvider>(loads(&SalesProvider::fetchVehicleSales),
                                         [changedSale](SalesProvider &holder) {
                                             return holder.updateVehicleSale(
                                                 QStringLiteral("1"),
                                                 VehicleSaleModel::fromJson(changedSale));
                                         })});
    const Json field = json(R"j({"form_name": "vehicle", "label": "Chassis colour"})j");
    // Passing the field through the model and back gives the stored record the keys the model
    // itself writes, beyond the two named above. The id is set afterwards so that the round trip
    // cannot alter it.
    Json storedField = CustomFieldModel::fromJson(field).toJson();
    storedField["id"] = 8;
    // The field is posted to one path and listed at another. The last function given to held is a
    // condition on the holder: its store has no load running.
    all.append(Write{
        "custom field", "POST", "/custom-fields", "/custom-fields/list",
        json(R"j([{"id": 1, "form_name": "customer", "label": "GSTIN"}])j"), storedField, false,
        held<CustomFieldProvider>(
            loads(&CustomFieldProvider::fetchCustomFields),
            [field](CustomFieldProvider &holder) {
                return holder.addCustomField(CustomFieldModel::fromJson(field));
            },
            [](CustomFieldProvider &holder) { return !holder.store().loadRunning(); })});

    // The screens seen storing twice or saying it failed.
    all.append(Write{"income form", "POST", "/income", "/income",
                     json(R"j([{"id": 1, "main_label": "Service bill", "amount": 200,
                                "date": "2026-12-01"}])j"),
                     json(QStringLiteral(R"j({"id": 90, "main_label": "CUTINCOME", "amount": 99,
                                              "date": "%1", "status": "Paid"})j")
                              .arg(today())
                              .toUtf8()
                              .constData()),
                     false,
                     financeForm("/income-list", "/income-add", QStringLiteral("CUTINCOME"),
                                 QStringLiteral("99"))});
    // The expense already listed matters as much as the new one: financeForm waits for a register
    // that is not empty before it opens the form.
    all.append(Write{"expense form", "POST", "/expense", "/expense",
                     json(R"j([{"id": 7, "main_label": "Electricity bill", "amount": 150,
                                "date": "2026-12-03"}])j"),
                     json(QStringLiteral(R"j({"id": 91, "main_label": "CLOSETEST", "amount": 88,
                                              "date": "%1", "status": "Paid"})j")
                              .arg(today())
                              .toUtf8()
                              .constData()),
                     false,
                     financeForm("/expense-list", "/expense-add", QStringLiteral("CLOSETEST"),
                                 QStringLiteral("88"))});
    // The request goes to the services path, but the result is looked for in the job card list,
    // which starts with one other card.
    all.append(keptInForm(Write{"job card from a quotation", "POST", "/services/add-jobcard",
                                "/jobcards", json(R"j([{"id": 3, "job_no": "JOB-30"}])j"),
                                json(R"j({"id": 4, "job_no": "QJOB-7781"})j"), false,
                                quotationJobCard()}));
    return all;
}

// The constant exists for its initializer: the call runs during static initialization, with no
// other code having to name this table. The order of such calls between source files is not fixed,
// so the tables must not depend on one another.
const int contributed = contribute("people and accounts", &peopleAndAccountsWrites);

} // namespace
