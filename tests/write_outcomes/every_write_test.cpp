// Every create and update of the program against a server that stores what it is sent and then
// answers too late, cuts its answer off, closes the connection or answers `null`: one record is
// stored, the user is told the outcome is unknown, the form keeps its values, and saving again
// looks for the record before anything is sent again (an update is sent again: it sets the same
// values once more and makes no second record).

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
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"

#include <QDate>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// What one press of Save left: whether it saved, what the user was told and whether the form is
// still there with what was typed.
struct Attempt {
    bool saved = false;
    QString said;
    bool formKept = true;
};
// One press of Save (or the call a form makes), run to its end.
using Press = std::function<Attempt()>;

// One write of the program: where it goes, the list its record shows in once stored, and how it
// is started (its holder or screen made, its list loaded).
struct Write {
    const char *name;
    QByteArray method;
    QString path;
    QString listPath;
    // The list before the write, and the record the server lists once it stored the write.
    Json before;
    Json stored;
    // An update of a held record: sent again on the retry (it makes no second record).
    bool update = false;
    std::function<Press(TestApp &app)> start;
};

Json listOf(const Json &records) {
    Json answer = Json::object();
    answer["status"] = true;
    answer["data"] = records;
    return answer;
}

// A holder's write, the holder made and its list loaded first, as a list page does.
template <class Holder>
std::function<Press(TestApp &)> held(std::function<QCoro::Task<>(Holder &)> load,
                                     std::function<QCoro::Task<WriteOutcome>(Holder &)> write,
                                     std::function<bool(Holder &)> loaded = {}) {
    return [load, write, loaded](TestApp &) -> Press {
        auto holder = std::make_shared<Holder>();
        runTask(load(*holder));
        // A holder that loads on its own as well: every load ended.
        if (loaded && !TestWait::until([&] { return loaded(*holder); }))
            return [] { return Attempt{false, QStringLiteral("<the list did not load>"), false}; };
        return [holder, write] {
            const WriteOutcome outcome = runTask(write(*holder));
            return Attempt{outcome.ok, outcome.message, true};
        };
    };
}

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- The screens seen failing ------------------------------------------------------------------

Json accountsMetadata() {
    return json(R"j({"status": true, "data": {
        "branches": [{"id": 1, "branch_name": "Pune Main"}],
        "payment_types": [{"id": 11, "payment": "Cash"}], "invoices": []}})j");
}

// The income or expense form over its register, as the register pushes it: the label and the
// amount typed, Save pressed.
std::function<Press(TestApp &)> financeForm(const char *listRoute, const char *formRoute,
                                            const QString &label, const QString &amount) {
    return [=](TestApp &app) -> Press {
        app.server().onJson("GET", "/accounts/metadata", accountsMetadata());
        app.server().onJson("GET", "/accounts/summary", json(R"j({"status": true})j"));
        app.server().onJson("GET", "/payment-methods", json(R"j({"data": []})j"));
        app.server().onJson("GET", "/tax-rates", json(R"j({"data": []})j"));
        auto window = std::make_shared<TestWindow>(
            &AppRoutes::onGenerateInnerRoute, QString::fromLatin1(listRoute), QSize(1280, 800));
        AccountProvider &accounts = window->root().read<AccountProvider>();
        const bool income = QByteArray(formRoute).contains("income");
        if (!TestWait::until([&] {
                return income ? accounts.incomeStore().loadFailure() == std::nullopt &&
                                    !accounts.incomeStore().loadRunning() &&
                                    !accounts.incomes().isEmpty()
                              : !accounts.expenseStore().loadRunning() &&
                                    !accounts.expenses().isEmpty();
            }))
            return [] { return Attempt{false, QStringLiteral("<the list did not load>"), false}; };
        window->navigator()->pushNamed(QString::fromLatin1(formRoute));
        if (!TestWait::until([&] {
                auto *branch = window->find<AppDropdown>(QStringLiteral("financeBranch"));
                return qobject_cast<FinanceFormScreen *>(window->page()) && branch &&
                       !branch->items().isEmpty();
            }))
            return [] { return Attempt{false, QStringLiteral("<no form>"), false}; };
        TestInput::retype(window->find<AppTextField>(QStringLiteral("financeMainLabel")), label);
        TestInput::retype(window->find<AppTextField>(QStringLiteral("financeAmount")), amount);
        return [window, label] {
            const QString before = window->snackBarText();
            TestInput::click(window->find(QStringLiteral("saveButton")));
            if (!TestWait::until([&] {
                    return window->snackBarText() != before && !window->snackBarText().isEmpty();
                }))
                return Attempt{false, QStringLiteral("<nothing said>"), false};
            auto *form = qobject_cast<FinanceFormScreen *>(window->page());
            auto *typed = window->find<AppTextField>(QStringLiteral("financeMainLabel"));
            const bool kept = form && typed && typed->text() == label;
            const bool saved = !form && window->snackBarText().contains("successfully");
            return Attempt{saved, window->snackBarText(), kept};
        };
    };
}

// A quotation turned into a job card from its row in the list.
std::function<Press(TestApp &)> quotationJobCard() {
    return [](TestApp &app) -> Press {
        QuotationFixtures::scriptQuotationOpening(app);
        auto window =
            QuotationFixtures::openAt(QStringLiteral("/quotation-list"), [](TestWindow &shown) {
                return shown.listView() && ListRows::count(shown.listView()) == 5;
            });
        if (!window)
            return [] { return Attempt{false, QStringLiteral("<no list>"), false}; };
        std::shared_ptr<TestWindow> shown(std::move(window));
        return [shown] {
            const RecordRowDelegate::Part jobCard =
                RecordRowDelegate::ownPart(QuotationListScreen::CreateJobCard);
            const QString before = shown->snackText();
            if (!ListRows::click(shown->listView(), QStringLiteral("31"), jobCard))
                return Attempt{false, QStringLiteral("<no Create Job Card>"), false};
            if (!TestWait::until(
                    [&] { return shown->snackText() != before && !shown->snackText().isEmpty(); }))
                return Attempt{false, QStringLiteral("<nothing said>"), false};
            const QString said = shown->snackText();
            const bool saved = said == QLatin1String("Job Card created successfully!");
            // Not made: the row still offers its conversion.
            const bool offered = !saved && TestWait::until([&] {
                return ListRows::offers(shown->listView(), QStringLiteral("31"), jobCard);
            });
            return Attempt{saved, said, saved || offered};
        };
    };
}

// ---- Every write -------------------------------------------------------------------------------

Json person(int id, const char *first) {
    Json record = Json::object();
    if (id)
        record["id"] = id;
    record["firstname"] = first;
    record["lastname"] = "Rao";
    record["email"] = std::string(first) + "@example.in";
    record["mobile"] = "9876500001";
    return record;
}

Json without(Json record, const char *key) {
    record.erase(key);
    return record;
}

template <class Holder>
std::function<QCoro::Task<>(Holder &)> loads(QCoro::Task<> (Holder::*load)()) {
    return [load](Holder &holder) { return (holder.*load)(); };
}

QList<Write> writes() {
    QList<Write> all;
    const Json someone = json(R"j([{"id": 1, "firstname": "Old", "lastname": "Hand"}])j");
    struct PersonKind {
        const char *name;
        const char *path;
        QCoro::Task<> (UserProvider::*load)();
        QCoro::Task<WriteOutcome> (UserProvider::*add)(Json, FileEntries);
        QCoro::Task<WriteOutcome> (UserProvider::*update)(QString, Json, FileEntries);
        // A customer's update is a PUT, the others' a multipart POST that says PUT.
        const char *updateMethod = "POST";
    };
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
        auto add = kind.add;
        auto update = kind.update;
        all.append(Write{kind.name, "POST", QString::fromLatin1(kind.path),
                         QString::fromLatin1(kind.path), someone, person(40, "Asha"), false,
                         held<UserProvider>(loads(kind.load), [add](UserProvider &holder) {
                             return (holder.*add)(without(person(0, "Asha"), "id"), {});
                         })});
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
            return holder.addTaxRate(json(
                R"j({"taxrate": "VAT", "tax": "12",
                                                        "tax_number": "TX-9"})j"));
        })});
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
                  return holder.addNote(QStringLiteral("Asked for a quote"),
                                        QStringLiteral("customer"), QStringLiteral("Call back"));
              })});

    const Json sale = json(R"j({"bill_number": "VS-1001", "sale_date": "2026-12-10",
                                "payment_type": "Cash", "status": "Paid", "vehicle_id": "4"})j");
    Json storedSale = sale;
    storedSale["id"] = 12;
    all.append(Write{"vehicle sale", "POST", "/vehicle-sales", "/vehicle-sales",
                     json(R"j([{"id": 1, "bill_number": "VS-0999"}])j"), storedSale, false,
                     held<SalesProvider>(
                         loads(&SalesProvider::fetchVehicleSales), [sale](SalesProvider &holder) {
                             return holder.addVehicleSale(VehicleSaleModel::fromJson(sale));
                         })});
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
    Json storedField = CustomFieldModel::fromJson(field).toJson();
    storedField["id"] = 8;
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
    all.append(Write{"job card from a quotation", "POST", "/services/add-jobcard", "/jobcards",
                     json(R"j([{"id": 3, "job_no": "JOB-30"}])j"),
                     json(R"j({"id": 4, "job_no": "QJOB-7781"})j"), false, quotationJobCard()});
    return all;
}

// The answers that leave a write's outcome unknown, each the server's whole answer had it come
// whole, and an answer of `null`.
QList<std::pair<const char *, ScriptedResponse>> brokenAnswers(const Json &stored) {
    Json whole = listOf(stored);
    whole["success"] = true;
    QList<std::pair<const char *, ScriptedResponse>> answers = unknownAnswers(whole);
    answers.append({"null", ScriptedResponse::json(Json())});
    return answers;
}

QString requestsText(const FakeRestServer &server) {
    QStringList lines;
    for (const RecordedRequest &request : server.requests())
        lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    return lines.join(QStringLiteral(", "));
}

} // namespace

class EveryWriteTest : public QObject {
    Q_OBJECT
private slots:
    void aWriteLeftUnansweredIsStoredOnce_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<ScriptedResponse>("broken");
        QTest::addColumn<bool>("answeredNull");
        const QList<Write> all = writes();
        for (int i = 0; i < all.size(); ++i) {
            const Write &write = all.at(i);
            const QString name =
                QString::fromLatin1(*write.name ? write.name : "")
                    .append(write.update ? QStringLiteral(" update") : QStringLiteral(""));
            const QString shown =
                *write.name ? name : QStringLiteral("%1 update").arg(write.listPath);
            for (const auto &[kind, answer] : brokenAnswers(write.stored))
                QTest::addRow("%s, %s", qPrintable(shown), kind)
                    << i << answer << (QByteArray(kind) == "null");
        }
    }
    void aWriteLeftUnansweredIsStoredOnce() {
        QFETCH(int, index);
        QFETCH(ScriptedResponse, broken);
        QFETCH(bool, answeredNull);
        const Write write = writes().at(index);
        TestApp app;
        app.signIn();
        // The client stops waiting for a late answer after 200 ms (see billing_test_support.h);
        // every other answer, and the retry, have the usual time.
        const bool late = broken.delayMs > 0;
        FakeRestServer &server = app.server();
        server.onJson("GET", write.listPath, listOf(write.before));
        const Press press = write.start(app);

        // The server stores the write as it takes it, whatever it answers.
        Json after = write.before;
        if (write.update)
            after = Json::array({write.stored});
        else
            after.push_back(write.stored);
        QObject storing;
        connect(&server, &FakeRestServer::requestReceived, &storing, [&] {
            const RecordedRequest last = server.lastRequest();
            if (last.method == write.method && last.path == write.path)
                server.replaceJson("GET", write.listPath, listOf(after));
        });
        server.clearRequests();
        server.replace(write.method, write.path, broken);

        if (late)
            ApiClient::instance().setTimeout(std::chrono::milliseconds(200));
        const Attempt first = press();
        ApiClient::instance().setTimeout(std::chrono::seconds(25));
        const qsizetype sentFirst = server.requestsTo(write.method, write.path).size();
        QVERIFY2(sentFirst == 1, qPrintable(requestsText(server)));
        if (answeredNull) {
            // A create answered without a word is looked for at once, and found; an update
            // answered 200 is done.
            QVERIFY2(first.saved, qPrintable(first.said));
        } else {
            QVERIFY2(!first.saved, qPrintable(first.said));
            QVERIFY2(first.said.contains(QStringLiteral("It is not known whether it was saved")),
                     qPrintable(first.said));
            QVERIFY(first.formKept);

            // Saving again: a create is looked for and found, nothing sent again; an update
            // goes again.
            Json done = listOf(write.stored);
            done["success"] = true;
            server.replaceJson(write.method, write.path, done);
            const Attempt second = press();
            QVERIFY2(second.saved, qPrintable(second.said));
        }
        QVERIFY(app.allAnswered());
        QCOMPARE(server.requestsTo(write.method, write.path).size(),
                 write.update && !answeredNull ? 2 : 1);
    }
};

KESTROVE_TEST(EveryWriteTest)
#include "every_write_test.moc"
