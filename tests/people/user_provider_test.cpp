// The people holder: what its lists hold and when it notifies after loads and after writes that
// succeed, are refused or fail; the metadata cache; and the rule that an older answer never
// replaces newer data.

#include "people_test_support.h"
#include "providers/user_provider.h"
#include "support/record_ids.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include <QDate>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace PeopleTest;

namespace {

// The four kinds whose adds, updates and deletes follow shared rules, so one test body can run for
// each. Branch administrators are left out: an add answered without a record is not accepted for
// them, and a confirmed update reloads their list. Tests that cover them as well add that row by
// hand.
const QStringList kKinds{"customers", "employees", "support-staff", "accountants"};

// The kind is taken by value because a coroutine may outlive the expression that called it, and a
// copied argument lives in its frame. The holder is a plain pointer, so it has to live as long as
// the task runs. A kind that matches none of the names falls through to the branch administrators,
// so a misspelt one loads the wrong list without an error.
QCoro::Task<> fetchVia(UserProvider *holder, QString kind) {
    if (kind == QLatin1String("customers"))
        co_await holder->fetchCustomers();
    else if (kind == QLatin1String("employees"))
        co_await holder->fetchEmployees();
    else if (kind == QLatin1String("support-staff"))
        co_await holder->fetchSupportStaff();
    else if (kind == QLatin1String("accountants"))
        co_await holder->fetchAccountants();
    else
        co_await holder->fetchBranchAdmins();
}

// Fields and files are copied into the coroutine's frame for the same reason as the kind. The last
// line takes whatever is left, so "branch-admins" must not be passed here: it would be added as an
// accountant.
QCoro::Task<WriteOutcome> addVia(UserProvider *holder, QString kind, Json fields,
                                 FileEntries files = {}) {
    if (kind == QLatin1String("customers"))
        co_return co_await holder->addCustomer(fields, files);
    if (kind == QLatin1String("employees"))
        co_return co_await holder->addEmployee(fields, files);
    if (kind == QLatin1String("support-staff"))
        co_return co_await holder->addSupportStaff(fields, files);
    co_return co_await holder->addAccountant(fields, files);
}

// Files default to none, which is how most tests call it. Here too an unknown kind ends up with
// the accountants.
QCoro::Task<WriteOutcome> updateVia(UserProvider *holder, QString kind, QString id, Json fields,
                                    FileEntries files = {}) {
    if (kind == QLatin1String("customers"))
        co_return co_await holder->updateCustomer(id, fields, files);
    if (kind == QLatin1String("employees"))
        co_return co_await holder->updateEmployee(id, fields, files);
    if (kind == QLatin1String("support-staff"))
        co_return co_await holder->updateSupportStaff(id, fields, files);
    co_return co_await holder->updateAccountant(id, fields, files);
}

// Like the add and update helpers, this serves the four kinds of kKinds, with accountants as the
// fall-through.
QCoro::Task<WriteOutcome> deleteVia(UserProvider *holder, QString kind, QString id) {
    if (kind == QLatin1String("customers"))
        co_return co_await holder->deleteCustomer(id);
    if (kind == QLatin1String("employees"))
        co_return co_await holder->deleteEmployee(id);
    if (kind == QLatin1String("support-staff"))
        co_return co_await holder->deleteSupportStaff(id);
    co_return co_await holder->deleteAccountant(id);
}

// The held list as flat views.
Json entries(const UserProvider &holder, const QString &kind) {
    // Starting from an array gives an empty list as [] rather than null, so comparisons of a whole
    // list before and after a write have the same type on both sides.
    Json list = Json::array();
    // The lambda is generic because each list holds its own record type; the matching view
    // overload is picked per type when the lambda is instantiated.
    auto add = [&list](const auto &records) {
        for (const auto &record : records)
            list.push_back(view(record));
    };
    if (kind == QLatin1String("customers"))
        add(holder.customers());
    else if (kind == QLatin1String("employees"))
        add(holder.employees());
    else if (kind == QLatin1String("support-staff"))
        add(holder.supportStaff());
    else if (kind == QLatin1String("accountants"))
        add(holder.accountants());
    else
        add(holder.branchAdmins());
    return list;
}

// Reads the flag that belongs to the kind's own list. It is called from inside a notification as
// well as after a load, so it has to stay a plain read.
bool isLoading(const UserProvider &holder, const QString &kind) {
    if (kind == QLatin1String("customers"))
        return holder.isLoadingCustomers();
    if (kind == QLatin1String("employees"))
        return holder.isLoadingEmployees();
    if (kind == QLatin1String("support-staff"))
        return holder.isLoadingSupportStaff();
    if (kind == QLatin1String("accountants"))
        return holder.isLoadingAccountants();
    return holder.isLoadingBranchAdmins();
}

// A record as the server sends it, with fields the forms never send.
Json serverRecord(const QString &id) {
    // One record serves all kinds: the update expectations pick vehicles_count for customers,
    // designation for employees and role for support staff. Status is "Inactive" on purpose of
    // contrast with the "Active" that locally made records get, so a value replaced by a default
    // shows up in a comparison.
    return Json{{"id", JsonReader::toUtf8(id)},
                {"name", "Old"},
                {"lastname", "Name"},
                {"email", "old@example.in"},
                {"mobile_no", "1111111111"},
                {"address", "Old Lane"},
                {"image_url", "http://img.example/old.png"},
                {"company_name", "OldCo"},
                {"tax_id", "GST1"},
                {"vehicles_count", 4},
                {"status", "Inactive"},
                {"designation", "Welder"},
                {"role", "Cashier"},
                {"salary", 40000},
                {"branch_name", "North"},
                {"branch_id", 3},
                {"join_date", "2020-01-01"},
                {"customField", Json::array({Json{{"id", 1}, {"answer", "keep"}}})}};
}

// Fills the kind's list with records "A" and "B" through a load, then forgets the requests.
void seed(TestApp &app, UserProvider &holder, const QString &kind) {
    // The list is filled through a real fetch, which itself notifies. A signal spy therefore has
    // to be created after this call, or its count includes the notifications of the load.
    app.server().onJson("GET", pathOf(kind),
                        Json{{"data", Json::array({serverRecord("A"), serverRecord("B")})}});
    runTask(fetchVia(&holder, kind));
    // Cleared after the load has finished: a leftover GET answer could serve a later request of
    // the test, and a leftover request would spoil checks such as "no request was sent" or
    // "exactly one request".
    app.server().clearScript();
    app.server().clearRequests();
}

// Holds an answer back for the given milliseconds, so that a test can let answers arrive in
// another order than the requests, or act while one is still due.
ScriptedResponse delayed(const Json &body, int delayMs) {
    ScriptedResponse response = ScriptedResponse::json(body);
    response.delayMs = delayMs;
    return response;
}

// The text that starts a failed add's log line. The trailing colon and space belong to it, because
// callers append the message directly. Support staff are logged as "Staff" here, while their load
// label says "Support Staff".
QString addLabel(const QString &kind) {
    if (kind == QLatin1String("customers"))
        return QStringLiteral("Add Customer Error: ");
    if (kind == QLatin1String("employees"))
        return QStringLiteral("Add Employee Error: ");
    if (kind == QLatin1String("support-staff"))
        return QStringLiteral("Add Staff Error: ");
    return QStringLiteral("Add Accountant Error: ");
}

// Derived from the add label: "Add Staff Error: " becomes "Update Staff Error: ". The replacement
// hits each occurrence of "Add", so this works as long as the word stands nowhere else in a label.
QString updateLabel(const QString &kind) {
    return QString(addLabel(kind)).replace(QLatin1String("Add"), QLatin1String("Update"));
}

// Same derivation as for updates, so a changed add label changes the delete label with it.
QString deleteLabel(const QString &kind) {
    return QString(addLabel(kind)).replace(QLatin1String("Add"), QLatin1String("Delete"));
}

// Load labels use the plural and other wording, so they cannot be derived from the add labels.
// They stand for answers with an error status; a list that cannot be read is logged with "General
// Error" instead.
QString fetchApiLabel(const QString &kind) {
    if (kind == QLatin1String("customers"))
        return QStringLiteral("Customers API Error: ");
    if (kind == QLatin1String("employees"))
        return QStringLiteral("Employees API Error: ");
    if (kind == QLatin1String("support-staff"))
        return QStringLiteral("Support Staff API Error: ");
    if (kind == QLatin1String("accountants"))
        return QStringLiteral("Accountants API Error: ");
    return QStringLiteral("Branch Admins API Error: ");
}

// Declares the column and then one row per kind. Qt Test needs the column before a row is filled,
// so a test with an extra row has to call this first.
void addKindRows() {
    QTest::addColumn<QString>("kind");
    for (const QString &kind : kKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

} // namespace

// Each test scripts answers on the test server, runs a holder's task to its end, and then compares
// the held list, the number of change notifications and the requests received. A slot ending in
// _data supplies the rows for the test of the same name. The TestApp is declared before the holder
// throughout, so the holder is destroyed first and does not outlive the surroundings it was made
// in.
class UserProviderTest : public QObject {
    Q_OBJECT
private slots:
    // ---- Loads --------------------------------------------------------------------------------

    void fetchReplacesTheList_data() {
        addKindRows();
        QTest::newRow("branch-admins") << QStringLiteral("branch-admins");
    }
    // Checks the whole course of a successful load: what is asked, what is held afterwards, and
    // that the loading flag is up at the first notification and down at the second.
    void fetchReplacesTheList() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        QList<bool> loadingAtEachNotification;
        // The flag is read within the notification, since after the load it is down again and
        // would not show that it had ever been up.
        connect(&holder, &ChangeNotifier::changed, this,
                [&] { loadingAtEachNotification << isLoading(holder, kind); });
        // The list lies two levels deep here, under data and data again, whereas seed sends it
        // directly under data; both shapes have to be read. The numeric id 8 is expected as the
        // text "8".
        app.server().onJson("GET", pathOf(kind),
                            Json{{"data", Json{{"data", Json::array({Json{{"id", 8}}})}}}});

        runTask(fetchVia(&holder, kind));

        QCOMPARE(idsOf(entries(holder, kind)), QStringList{"8"});
        QCOMPARE(loadingAtEachNotification, (QList<bool>{true, false}));
        QCOMPARE(app.server().lastRequest().rawQuery, QStringLiteral("per_page=50"));
    }

    void failedFetchKeepsTheList_data() {
        addKindRows();
        QTest::newRow("branch-admins") << QStringLiteral("branch-admins");
    }
    // A load that fails keeps the records of the last good one, so the user does not lose the list
    // to a passing server error.
    void failedFetchKeepsTheList() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("GET", pathOf(kind), Json{{"message", "Server down"}}, 500);
        // The expected log line has to be announced before the code runs, and Qt Test fails the
        // test if it does not appear. A failed load logs just the server's message after its
        // label; failed writes put "ApiException: [status]" in between.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(fetchApiLabel(kind) + "Server down"));

        runTask(fetchVia(&holder, kind));

        QCOMPARE(idsOf(entries(holder, kind)), (QStringList{"A", "B"}));
        QVERIFY(!isLoading(holder, kind));
        // A failed load notifies at its start and at its end like a good one; without the second
        // notification a view would go on showing the loading state.
        QCOMPARE(notified.size(), 2);
    }

    // One element that is not an object spoils the whole answer. The record "C" beside it is well
    // formed and still must not appear: the list is either replaced completely or left as it was.
    void unreadableListKeepsTheList() {
        TestApp app;
        UserProvider holder;
        seed(app, holder, "customers");
        app.server().onJson("GET", "/users/customers",
                            Json{{"data", Json::array({Json{{"id", "C"}}, "stray"})}});
        QTest::ignoreMessage(
            QtDebugMsg,
            "Customers General Error: The list answer holds an element that is not an object");

        runTask(holder.fetchCustomers());

        QCOMPARE(idsOf(entries(holder, "customers")), (QStringList{"A", "B"}));
        QVERIFY(!holder.isLoadingCustomers());
    }

    void olderAnswerArrivingLaterIsDropped_data() {
        addKindRows();
        QTest::newRow("branch-admins") << QStringLiteral("branch-admins");
    }
    // The first request is answered after 400 ms, the second at once, so the older answer comes in
    // last. It must not replace the newer list, nor touch the flag, nor notify.
    void olderAnswerArrivingLaterIsDropped() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        app.server().on("GET", pathOf(kind),
                        delayed(Json{{"data", Json::array({Json{{"id", "older"}}})}}, 400));
        app.server().on("GET", pathOf(kind),
                        delayed(Json{{"data", Json::array({Json{{"id", "newer"}}})}}, 0));

        // The task is started but not waited for; it runs up to its first wait on the network and
        // is kept to be finished below.
        QCoro::Task<> first = fetchVia(&holder, kind);
        // The scripted answers go out in the order of the requests. Waiting until the first has
        // reached the server makes sure that it gets "older"; otherwise the second could overtake
        // it and the answers would be swapped.
        QTRY_COMPARE(app.server().requests().size(), 1);
        runTask(fetchVia(&holder, kind));
        QCOMPARE(idsOf(entries(holder, kind)), QStringList{"newer"});
        QVERIFY(!isLoading(holder, kind));

        // Created after the newer load has finished, so it counts only what the late answer
        // causes, and that has to be nothing.
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        runTask(std::move(first));
        QCOMPARE(idsOf(entries(holder, kind)), QStringList{"newer"});
        QVERIFY(!isLoading(holder, kind));
        QCOMPARE(notified.size(), 0);
    }

    // The reverse of the previous order: the older answer comes after 100 ms while the newer one
    // is due after 600 ms. Dropping the older answer must also leave the loading flag alone,
    // because the flag now speaks for the later load.
    void olderAnswerArrivingFirstLeavesTheLoadRunning() {
        TestApp app;
        UserProvider holder;
        app.server().on("GET", "/users/employees",
                        delayed(Json{{"data", Json::array({Json{{"id", "older"}}})}}, 100));
        app.server().on("GET", "/users/employees",
                        delayed(Json{{"data", Json::array({Json{{"id", "newer"}}})}}, 600));

        QCoro::Task<> first = holder.fetchEmployees();
        QTRY_COMPARE(app.server().requests().size(), 1);
        // This needs no wait of its own: the first request is known to have arrived, so this one
        // takes the second scripted answer.
        QCoro::Task<> second = holder.fetchEmployees();
        runTask(std::move(first));
        // Nothing was loaded before, so an empty list shows that the outdated answer was dropped
        // although no newer data was there yet.
        QVERIFY(holder.employees().isEmpty());
        QVERIFY(holder.isLoadingEmployees());

        runTask(std::move(second));
        QCOMPARE(idsOf(entries(holder, "employees")), QStringList{"newer"});
        QVERIFY(!holder.isLoadingEmployees());
    }

    // The list was asked for before the add, so its answer does not know the new record. A
    // successful write therefore makes the running load outdated, and its answer is dropped as a
    // whole.
    void writeDuringALoadIsNotLost() {
        TestApp app;
        UserProvider holder;
        app.server().on("GET", "/users/customers",
                        delayed(Json{{"data", Json::array({Json{{"id", "listed"}}})}}, 400));
        app.server().onJson("POST", "/users/customers",
                            Json{{"data", Json{{"id", "added"}, {"name", "New"}}}});

        QCoro::Task<> load = holder.fetchCustomers();
        // The load has to be under way at the server before the add starts; only then is its
        // answer older than the write.
        QTRY_COMPARE(app.server().requests().size(), 1);
        QVERIFY(runTask(holder.addCustomer(Json{{"firstname", "New"}})).ok);
        runTask(std::move(load));

        // "listed" is missing on purpose: the answer is not merged with the added record. The
        // loading flag must nevertheless be down, or the list would seem to be loading for good.
        QCOMPARE(idsOf(entries(holder, "customers")), QStringList{"added"});
        QVERIFY(!holder.isLoadingCustomers());
    }

    // ---- Adds ---------------------------------------------------------------------------------

    void addPutsTheServerRecordOnTop_data() { addKindRows(); }
    // The answer's record wins over the typed fields and goes to the front. The numeric id 77 is
    // held as "77", ahead of the seeded "A" and "B".
    void addPutsTheServerRecordOnTop() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("POST", pathOf(kind),
                            Json{{"status", true}, {"data", Json{{"id", 77}, {"name", "Neha"}}}});

        const WriteOutcome result =
            runTask(addVia(&holder, kind, Json{{"firstname", "Neha"}, {"password", " s3cret "}}));

        QVERIFY(result.ok);
        QCOMPARE(result.message, QString());
        const Json held = entries(holder, kind);
        QCOMPARE(idsOf(held), (QStringList{"77", "A", "B"}));
        COMPARE_JSON(held.at(0).at("firstName"), Json("Neha"));
        // A write notifies once, when the list has changed, unlike a load with one notification at
        // its start and one at its end.
        QCOMPARE(notified.size(), 1);
        // The password went as typed.
        const RecordedRequest request = app.server().lastRequest();
        // A customer goes out as a JSON body, the other kinds as a form of several parts, so the
        // password has to be looked up differently. Its outer spaces must survive, since trimming
        // would store another password than the one typed.
        if (kind == QLatin1String("customers"))
            COMPARE_JSON(request.json().at("password"), Json(" s3cret "));
        else
            QCOMPARE(request.part("password")->text(), QStringLiteral(" s3cret "));
    }

    // Each row gives the sent fields and the values expected in the record that the holder then
    // builds itself. The values have to follow the order of the columns declared here.
    void addAnsweredWithoutRecordKeepsALocalOne_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Json>("fields");
        QTest::addColumn<Json>("expected");
        QTest::addColumn<QString>("prefix");
        // The local date in the form that a new record's join date takes. The employees row sends
        // a join_date of 2020-01-01 and still expects today, so the typed date is not used for a
        // local record.
        const std::string today =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        // A mix of typed values and fixed ones: state and vehicleCount come from no sent field.
        // The branch "2" turns into the number 2 and the city 7 into the text "7", while the
        // country_id that was sent is not kept, so countryId stays null.
        QTest::newRow("customers")
            << "customers"
            << Json{{"firstname", "Asha"}, {"lastname", "Rao"},  {"email", "a@x.in"},
                    {"mobile", "99"},      {"gender", "1"},      {"dob", "02/01/1990"},
                    {"branch", "2"},       {"country_id", 101},  {"city_id", 7},
                    {"city", 7},           {"address", "Lane 4"}}
            << Json{{"firstName", "Asha"},     {"lastName", "Rao"},    {"email", "a@x.in"},
                    {"mobile", "99"},          {"address", "Lane 4"},  {"country", "India"},
                    {"state", "Maharashtra"},  {"city", "7"},          {"vehicleCount", 1},
                    {"createdAt", "Just now"}, {"gender", "1"},        {"dob", "02/01/1990"},
                    {"branchId", 2},           {"countryId", nullptr}, {"image", nullptr},
                    {"fullName", "Asha Rao"}}
            << "CUST-";
        // With no designation and salary given, the record gets "Technician" and 25000. Address,
        // gender and branch are sent but expected as null, because a local employee does not carry
        // them over.
        QTest::newRow("employees")
            << "employees"
            << Json{{"firstname", "Ravi"},       {"email", "r@x.in"}, {"branch", "2"},
                    {"join_date", "2020-01-01"}, {"address", "Lane"}, {"gender", "0"}}
            << Json{{"firstName", "Ravi"},         {"lastName", ""},
                    {"designation", "Technician"}, {"joinDate", today},
                    {"salary", 25000.0},           {"status", "Active"},
                    {"assignedServicesCount", 0},  {"address", nullptr},
                    {"gender", nullptr},           {"branchId", nullptr}}
            << "EMP-";
        // Given values replace both defaults, and the salary typed as text, "30000.5", is held as
        // the number 30000.5.
        QTest::newRow("employees with designation and salary")
            << "employees" << Json{{"designation", "Painter"}, {"salary", "30000.5"}}
            << Json{{"designation", "Painter"}, {"salary", 30000.5}} << "EMP-";
        // The role comes from staff_type, so the "x" sent as role must not show up. Ids may come
        // as numbers or as text: city_id "7" becomes 7, and a state_id of null stays null.
        QTest::newRow("support-staff")
            << "support-staff" << Json{{"firstname", "Sam"}, {"staff_type", "Support Staff"},
                                       {"role", "x"},        {"branch", "2"},
                                       {"country_id", 101},  {"state_id", nullptr},
                                       {"city_id", "7"},     {"address", "Lane"},
                                       {"displayname", "SD"}}
            << Json{{"firstName", "Sam"},
                    {"role", "Support Staff"},
                    {"branchName", "Main Branch"},
                    {"status", "Active"},
                    {"branchId", 2},
                    {"countryId", 101},
                    {"stateId", nullptr},
                    {"cityId", 7},
                    {"address", "Lane"},
                    {"displayName", "SD"}}
            << "STF-";
        // The branch "main" is not a number, so branchId is null rather than 0. The date of birth
        // stays as written, with its slashes.
        QTest::newRow("accountants")
            << "accountants"
            << Json{{"firstname", "Mira"},
                    {"branch", "main"},
                    {"dob", "1990/01/02"},
                    {"country_id", 101}}
            << Json{{"firstName", "Mira"}, {"joinDate", today},   {"branchName", "Main Branch"},
                    {"branchId", nullptr}, {"dob", "1990/01/02"}, {"countryId", 101},
                    {"status", "Active"}}
            << "ACC-";
    }
    // The server confirms with a status but sends no record. The add still counts as done, so the
    // holder puts a record of its own on top instead of leaving the user without the entry.
    void addAnsweredWithoutRecordKeepsALocalOne() {
        QFETCH(QString, kind);
        QFETCH(Json, fields);
        QFETCH(Json, expected);
        QFETCH(QString, prefix);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("POST", pathOf(kind), Json{{"status", true}, {"message", "Saved"}});

        QVERIFY(runTask(addVia(&holder, kind, fields)).ok);

        const Json held = entries(holder, kind);
        QCOMPARE(held.size(), size_t(3));
        const QString id = JsonReader::text(held.at(0).at("id"));
        // The pattern is anchored, so the whole id has to be the kind's prefix and digits, such as
        // "CUST-" followed by a number. The form of the id matters later: updates and deletes of
        // such records stay off the network.
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(prefix + "[0-9]+"))
                     .match(id)
                     .hasMatch(),
                 qPrintable(id));
        // Only the fields named in the expectation are compared, which is why a row may list just
        // two. The differences are joined into the failure text, so one run shows all of them.
        const QStringList wrong = mismatches(held.at(0), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QCOMPARE(notified.size(), 1);
    }

    // Two records made in quick succession must differ in id, because updates and deletes find
    // their record by it. The one scripted answer serves both adds.
    void twoLocalRecordsGetDistinctIds() {
        TestApp app;
        UserProvider holder;
        app.server().onJson("POST", "/users/customers", Json{{"status", true}});
        QVERIFY(runTask(holder.addCustomer(Json{{"firstname", "A"}})).ok);
        QVERIFY(runTask(holder.addCustomer(Json{{"firstname", "B"}})).ok);
        QCOMPARE(holder.customers().size(), 2);
        QVERIFY(holder.customers().at(0).id != holder.customers().at(1).id);
    }

    void refusedAddAddsNothing_data() { addKindRows(); }
    // On a validation error the user is shown the entry from errors, which says what to correct,
    // and not the general message beside it. The list is compared as a whole, so a changed field
    // would be noticed as well as an extra record.
    void refusedAddAddsNothing() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        const Json before = entries(holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("POST", pathOf(kind),
                            Json::parse(R"({"message": "The given data was invalid.",
                                "errors": {"email": ["The email has already been taken."]}})"),
                            422);
        QTest::ignoreMessage(
            QtDebugMsg,
            qPrintable(addLabel(kind) + "ApiException: [422] The email has already been taken."));

        const WriteOutcome result = runTask(addVia(&holder, kind, Json{{"firstname", "X"}}));

        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("The email has already been taken."));
        COMPARE_JSON(entries(holder, kind), before);
        QCOMPARE(notified.size(), 0);
    }

    void addThatCannotReachTheServerAddsNothing_data() { addKindRows(); }
    // The server drops the connection instead of answering. This must not be taken for a
    // confirmation without a record, which would create a local one.
    void addThatCannotReachTheServerAddsNothing() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        ScriptedResponse dropped;
        dropped.dropConnection = true;
        app.server().on("POST", pathOf(kind), dropped);
        // A pattern is used because no status is scripted for a dropped connection; whichever
        // number is logged is accepted. For the same reason the outcome's message is only required
        // not to be empty.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^" + addLabel(kind) + "ApiException: \\[\\d+\\]"));

        const WriteOutcome result = runTask(addVia(&holder, kind, Json{{"firstname", "X"}}));

        QVERIFY(!result.ok);
        QVERIFY(!result.message.isEmpty());
        QCOMPARE(idsOf(entries(holder, kind)), (QStringList{"A", "B"}));
        QCOMPARE(notified.size(), 0);
    }

    void addWithUnreadablePictureAddsNothing_data() { addKindRows(); }
    // A picture that cannot be read stops the add before anything is sent. Sending the fields
    // without it would create a record that lacks what the user chose.
    void addWithUnreadablePictureAddsNothing() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        // A fresh, empty directory guarantees that the named file does not exist, whatever the
        // machine holds elsewhere.
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.png"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + addLabel(kind) + ".*missing"));

        const WriteOutcome result = runTask(
            addVia(&holder, kind, Json{{"firstname", "X"}}, {{QStringLiteral("image"), missing}}));

        QVERIFY(!result.ok);
        QVERIFY(result.message.contains(QStringLiteral("missing.png")));
        // No POST answer is scripted, and none may be needed: the file has to be read before the
        // request goes out.
        QVERIFY(app.server().requests().isEmpty());
        QCOMPARE(idsOf(entries(holder, kind)), (QStringList{"A", "B"}));
        QCOMPARE(notified.size(), 0);
    }

    // ---- Updates ------------------------------------------------------------------------------

    void confirmedUpdateTakesTheServerRecord_data() { addKindRows(); }
    // When the answer brings the record, it counts and not the form: "Typed" was sent, "Renamed"
    // came back and is held. The record keeps its place in the list rather than moving to the top
    // as an added one does.
    void confirmedUpdateTakesTheServerRecord() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        Json saved = serverRecord("B");
        saved["name"] = "Renamed";
        saved["image_url"] = "http://img.example/new.png";
        // Customers are updated with PUT, the other kinds with POST to the same path. An answer
        // scripted for the wrong method would not meet the request.
        app.server().onJson(kind == QLatin1String("customers") ? "PUT" : "POST",
                            pathOf(kind) + "/B", Json{{"success", true}, {"data", saved}});

        const WriteOutcome result =
            runTask(updateVia(&holder, kind, "B", Json{{"firstname", "Typed"}}));

        QVERIFY(result.ok);
        const Json held = entries(holder, kind);
        QCOMPARE(idsOf(held), (QStringList{"A", "B"}));
        COMPARE_JSON(held.at(1).at("firstName"), Json("Renamed"));
        COMPARE_JSON(held.at(1).at("image"), Json("http://img.example/new.png"));
        QCOMPARE(notified.size(), 1);
    }

    // The expectations mix three sources: typed values such as "New Lane", held values that were
    // not sent such as the last name "Name" and the old picture, and merged answers to custom
    // fields.
    void confirmedUpdateWithoutRecordKeepsWhatWasNotSent_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Json>("expected");
        const Json common{{"id", "B"},
                          {"firstName", "New"},
                          {"lastName", "Name"},
                          {"email", "new@example.in"},
                          {"mobile", "2222222222"},
                          {"address", "New Lane"},
                          {"image", "http://img.example/old.png"},
                          {"displayName", "ND"},
                          {"countryId", 101},
                          {"stateId", 22},
                          {"branchId", 3}};
        // Works on a copy, so the rows do not influence each other; a key in extra adds to the
        // common values or replaces one of them.
        auto with = [&common](Json extra) {
            Json all = common;
            for (const auto &[key, value] : extra.items())
                all[key] = value;
            return all;
        };
        // Custom answers are compared as an object from id to answer. The seeded record holds 1
        // with "keep", the form sends only 2 with "added", and both are expected: answers are
        // merged by id, not replaced as a list.
        QTest::newRow("customers") << "customers"
                                   << with({{"companyName", "OldCo"},
                                            {"taxNo", "GST1"},
                                            {"vehicleCount", 4},
                                            {"customFields", {{"1", "keep"}, {"2", "added"}}}});
        QTest::newRow("employees") << "employees"
                                   << with({{"status", "Inactive"},
                                            {"designation", "Welder"},
                                            {"salary", 40000.0},
                                            {"joinDate", "2020-01-01"},
                                            {"customFields", {{"1", "keep"}, {"2", "added"}}}});
        QTest::newRow("support-staff") << "support-staff"
                                       << with({{"status", "Inactive"},
                                                {"role", "Cashier"},
                                                {"branchName", "North"},
                                                {"customFields", {{"1", "keep"}, {"2", "added"}}}});
        QTest::newRow("accountants")
            << "accountants"
            << with({{"status", "Inactive"}, {"branchName", "North"}, {"joinDate", "2020-01-01"}});
    }
    // With no record in the answer the holder has to apply the sent fields to the held record
    // itself. Whatever was not sent must survive, or an edit of a name would wipe the picture, the
    // salary or the status until the next load.
    void confirmedUpdateWithoutRecordKeepsWhatWasNotSent() {
        QFETCH(QString, kind);
        QFETCH(Json, expected);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        const Json before = entries(holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson(kind == QLatin1String("customers") ? "PUT" : "POST",
                            pathOf(kind) + "/B", Json{{"status", true}, {"message", "Updated"}});
        // What the forms send: no picture, no status, only the answers the section reported; a
        // place not chosen goes as null and keeps the held one.
        const Json fields{{"firstname", "New"},
                          {"email", "new@example.in"},
                          {"mobile", "2222222222"},
                          {"password", " pw "},
                          {"displayname", "ND"},
                          {"branch", nullptr},
                          {"country_id", 101},
                          {"state_id", "22"},
                          {"city_id", nullptr},
                          {"address", "New Lane"},
                          {"customField", Json::array({Json{{"id", 2}, {"answer", "added"}}})}};

        const WriteOutcome result = runTask(updateVia(&holder, kind, "B", fields));

        QVERIFY(result.ok);
        const Json held = entries(holder, kind);
        QCOMPARE(idsOf(held), (QStringList{"A", "B"}));
        const QStringList wrong = mismatches(held.at(1), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // The neighbouring record is compared in full, to show that the change hit just the one
        // with the matching id.
        COMPARE_JSON(held.at(0), before.at(0));
        QCOMPARE(notified.size(), 1);
    }

    // Two ways to fail for each kind: a 200 answer whose success is false, and an error status.
    // The first logs only the server's message, the second the exception text with its status, so
    // the expected log is part of the row.
    void refusedOrFailedUpdateChangesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("log");
        for (const QString &kind : kKinds) {
            QTest::addRow("%s refused", qPrintable(kind))
                << kind << 200 << Json{{"success", false}, {"message", "Not allowed"}}
                << "Not allowed" << updateLabel(kind) + "Not allowed";
            QTest::addRow("%s failed", qPrintable(kind))
                << kind << 500 << Json{{"message", "Server down"}} << "Server down"
                << updateLabel(kind) + "ApiException: [500] Server down";
        }
    }
    // Compares the full list before and after, since an update that was applied too early and not
    // undone would leave the ids the same and show only in the fields.
    void refusedOrFailedUpdateChangesNothing() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, message);
        QFETCH(QString, log);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        const Json before = entries(holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson(kind == QLatin1String("customers") ? "PUT" : "POST",
                            pathOf(kind) + "/A", answer, status);
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));

        const WriteOutcome result =
            runTask(updateVia(&holder, kind, "A", Json{{"firstname", "New"}}));

        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        COMPARE_JSON(entries(holder, kind), before);
        QCOMPARE(notified.size(), 0);
    }

    void updateWithUnreadablePictureChangesNothing_data() { addKindRows(); }
    // As with adds, the picture is read before sending. The name must stay unchanged too, because
    // the server has not heard of the edit.
    void updateWithUnreadablePictureChangesNothing() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        const Json before = entries(holder, kind);
        QTemporaryDir dir;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + updateLabel(kind) + ".*gone"));

        const WriteOutcome result = runTask(
            updateVia(&holder, kind, "A", Json{{"firstname", "New"}},
                      {{QStringLiteral("image"), dir.filePath(QStringLiteral("gone.png"))}}));

        QVERIFY(!result.ok);
        QVERIFY(!result.message.isEmpty());
        QVERIFY(app.server().requests().isEmpty());
        COMPARE_JSON(entries(holder, kind), before);
    }

    // The id does not have to be in the list for the server to be asked, as the list may hold just
    // a part of the records. With nothing to change here, there is also nothing to notify.
    void updateOfAnIdNotHeldAsksTheServerAndNotifiesNothing() {
        TestApp app;
        UserProvider holder;
        seed(app, holder, "employees");
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("POST", "/users/employees/Z", Json{{"success", true}});

        QVERIFY(runTask(holder.updateEmployee("Z", Json{{"firstname", "N"}})).ok);

        QCOMPARE(app.server().requests().size(), 1);
        QCOMPARE(notified.size(), 0);
    }

    void recordsMadeHereAreChangedAndDeletedHere_data() { addKindRows(); }
    // The server does not know an id that was made here, so asking it to change or delete the
    // record could not succeed. Both are done in the held list alone and reported as successful.
    void recordsMadeHereAreChangedAndDeletedHere() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        app.server().onJson("POST", pathOf(kind), Json{{"status", true}});
        QVERIFY(runTask(addVia(&holder, kind, Json{{"firstname", "Local"}})).ok);
        const QString localId = idsOf(entries(holder, kind)).constFirst();
        // Forgets the POST of the add, so that the final check for no requests speaks for the
        // update and the delete alone.
        app.server().clearRequests();

        QVERIFY(runTask(updateVia(&holder, kind, localId, Json{{"firstname", "Edited"}})).ok);
        COMPARE_JSON(entries(holder, kind).at(0).at("firstName"), Json("Edited"));
        QCOMPARE(idsOf(entries(holder, kind)), QStringList{localId});

        QVERIFY(runTask(deleteVia(&holder, kind, localId)).ok);
        QVERIFY(entries(holder, kind).empty());
        QVERIFY(app.server().requests().isEmpty());
    }

    // A record without an id is neither changed nor removed: no write was sent, so none is
    // reported as done.
    void emptyIdIsNeverSent() {
        TestApp app;
        UserProvider holder;
        // A listed record without an id is accepted and shown; it merely cannot be written to.
        app.server().onJson("GET", "/users/customers",
                            Json{{"data", Json::array({Json{{"firstname", "No id"}}})}});
        runTask(holder.fetchCustomers());
        app.server().clearRequests();

        QVERIFY(!runTask(holder.updateCustomer("", Json{{"firstname", "Fixed"}})).ok);
        QCOMPARE(holder.customers().at(0).firstName, QStringLiteral("No id"));
        // The id has the form of a locally made one but no such record is held. It is refused
        // without a request, unlike the unknown id "Z" of another form, which is sent to the
        // server.
        QVERIFY(!runTask(holder.updateCustomer("CUST-1", Json{{"firstname", "X"}})).ok);
        QVERIFY(!runTask(holder.deleteCustomer("")).ok);
        QCOMPARE(holder.customers().size(), 1);
        QVERIFY(app.fence());
        QVERIFY(app.server().requests().isEmpty());
    }

    // ---- Deletes ------------------------------------------------------------------------------

    void confirmedDeleteRemovesTheRecord_data() { addKindRows(); }
    // The record goes only after the server's confirmation, with a single notification and the
    // other record left in place.
    void confirmedDeleteRemovesTheRecord() {
        QFETCH(QString, kind);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("DELETE", pathOf(kind) + "/A", Json{{"status", true}});

        const WriteOutcome result = runTask(deleteVia(&holder, kind, "A"));

        QVERIFY(result.ok);
        QCOMPARE(idsOf(entries(holder, kind)), QStringList{"B"});
        QCOMPARE(notified.size(), 1);
        QCOMPARE(app.server().lastRequest().method, QByteArray("DELETE"));
    }

    // Three answers that do not confirm a delete. The text "true" as status is not the boolean
    // true, so it counts as a refusal; as it brings no message, both the outcome's message and the
    // rest of the log line are empty. A 404 keeps the record as well, although the server no
    // longer finds it.
    void unconfirmedDeleteKeepsTheRecord_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("log");
        for (const QString &kind : kKinds) {
            QTest::addRow("%s refused", qPrintable(kind))
                << kind << 200 << Json{{"success", false}, {"message", "In use"}} << "In use"
                << deleteLabel(kind) + "In use";
            QTest::addRow("%s status as text", qPrintable(kind))
                << kind << 200 << Json{{"status", "true"}} << "" << deleteLabel(kind);
            QTest::addRow("%s not found", qPrintable(kind))
                << kind << 404 << Json{{"message", "Not found"}} << "Not found"
                << deleteLabel(kind) + "ApiException: [404] Not found";
        }
    }
    // An unconfirmed delete must leave the record visible, because it may still exist on the
    // server.
    void unconfirmedDeleteKeepsTheRecord() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, message);
        QFETCH(QString, log);
        TestApp app;
        UserProvider holder;
        seed(app, holder, kind);
        const Json before = entries(holder, kind);
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("DELETE", pathOf(kind) + "/B", answer, status);
        QTest::ignoreMessage(QtDebugMsg, qPrintable(log));

        const WriteOutcome result = runTask(deleteVia(&holder, kind, "B"));

        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        COMPARE_JSON(entries(holder, kind), before);
        QCOMPARE(notified.size(), 0);
    }

    // ---- Metadata -----------------------------------------------------------------------------

    void metadataIsLoadedOnceAndKept() {
        TestApp app;
        UserProvider holder;
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("GET", "/users/metadata",
                            Json::parse(R"({"data": {"countries": [{"id": 101, "name": "India"}],
                                                     "branches": [{"id": 1, "branch_name": "Main"}]}})"));

        runTask(holder.fetchMetadata());
        QVERIFY(holder.metadata());
        QCOMPARE(holder.metadata()->countries.at(0).name, QStringLiteral("India"));
        QCOMPARE(holder.metadata()->branches.at(0).name, QStringLiteral("Main"));
        QCOMPARE(notified.size(), 2);

        runTask(holder.fetchMetadata());
        QCOMPARE(app.server().requestsTo("GET", "/users/metadata").size(), 1);
        QCOMPARE(notified.size(), 2);
    }

    // A failure is not remembered as a result: the holder stays without metadata and the next call
    // asks again. The second answer has an empty list of countries and still counts as loaded,
    // since what matters is a readable answer and not its content.
    void failedMetadataIsAskedAgain() {
        TestApp app;
        UserProvider holder;
        QSignalSpy notified(&holder, &ChangeNotifier::changed);
        app.server().onJson("GET", "/users/metadata", Json{{"message", "Boom"}}, 500);
        app.server().onJson("GET", "/users/metadata",
                            Json{{"data", Json{{"countries", Json::array()}}}});
        QTest::ignoreMessage(QtDebugMsg, "Fetch User Metadata Error: ApiException: [500] Boom");

        runTask(holder.fetchMetadata());
        QVERIFY(!holder.metadata());
        // The failed attempt notifies twice as well, so that views learn that it is over.
        QCOMPARE(notified.size(), 2);

        runTask(holder.fetchMetadata());
        QVERIFY(holder.metadata());
        QCOMPARE(app.server().requestsTo("GET", "/users/metadata").size(), 2);
    }

    // ---- Branch administrators ------------------------------------------------------------------

    void addBranchAdmin() {
        TestApp app;
        UserProvider holder;
        seed(app, holder, "branch-admins");
        QSignalSpy notified(&holder, &ChangeNotifier::changed);

        app.server().onJson("POST", "/users/branch-admins",
                            Json{{"data", Json{{"id", 9}, {"name", "Ila"}}}});
        QVERIFY(runTask(holder.addBranchAdmin(Json{{"firstname", "Ila"}})).ok);
        QCOMPARE(idsOf(entries(holder, "branch-admins")), (QStringList{"9", "A", "B"}));
        QCOMPARE(notified.size(), 1);

        // The earlier answer has to go first; otherwise it could serve this add too and bring a
        // record again.
        app.server().clearScript();
        app.server().onJson("POST", "/users/branch-admins", Json{{"status", true}});
        // Here the rule differs from the other four kinds: a status of true without a record is
        // not a success, and no local record is made.
        QVERIFY(!runTask(holder.addBranchAdmin(Json{{"firstname", "Ila"}})).ok);
        QCOMPARE(idsOf(entries(holder, "branch-admins")), (QStringList{"9", "A", "B"}));
        QCOMPARE(notified.size(), 1);

        app.server().clearScript();
        app.server().onJson("POST", "/users/branch-admins", Json{{"message", "Mobile taken"}}, 422);
        QTest::ignoreMessage(QtDebugMsg,
                             "Add Branch Admin Error: ApiException: [422] Mobile taken");
        const WriteOutcome refused = runTask(holder.addBranchAdmin(Json{{"firstname", "X"}}));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("Mobile taken"));
        QCOMPARE(notified.size(), 1);
    }

    // The update's answer is not applied to the list; the whole list is loaded again instead. The
    // reload is part of the update's task, so the fresh list is held as soon as the task ends.
    void confirmedBranchAdminUpdateReloadsTheList() {
        TestApp app;
        UserProvider holder;
        seed(app, holder, "branch-admins");
        app.server().onJson("POST", "/users/branch-admins/A", Json{{"success", true}});
        app.server().onJson("GET", "/users/branch-admins",
                            Json{{"data", Json::array({Json{{"id", "A"}, {"name", "Fresh"}}})}});

        QVERIFY(runTask(holder.updateBranchAdmin("A", Json{{"firstname", "Fresh"}})).ok);

        // The order matters: the change goes first, as a POST whose _method part says PUT, and the
        // GET follows. The reverse would load the state from before the change.
        QCOMPARE(app.server().requests().size(), 2);
        QCOMPARE(app.server().requests().at(0).part("_method")->text(), QStringLiteral("PUT"));
        QCOMPARE(app.server().requests().at(1).method, QByteArray("GET"));
        // The reload answers with "A" alone, so the seeded "B" disappears: the list is replaced,
        // not merged.
        QCOMPARE(holder.branchAdmins().size(), 1);
        QCOMPARE(holder.branchAdmins().at(0).firstName, QStringLiteral("Fresh"));
    }

    // The refused row has status 200 and a message but no sign of success, and that is enough to
    // count as unconfirmed.
    void unconfirmedBranchAdminUpdateReloadsNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 200 << Json{{"message", "No change"}} << "No change";
        QTest::newRow("failed") << 500 << Json{{"message", "Server down"}} << "Server down";
    }
    void unconfirmedBranchAdminUpdateReloadsNothing() {
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, message);
        TestApp app;
        UserProvider holder;
        seed(app, holder, "branch-admins");
        app.server().onJson("POST", "/users/branch-admins/A", answer, status);
        // Only the row with the error status expects a log line. Announcing one for the refused
        // row would fail the test, because Qt Test reports an announced message that does not
        // come.
        if (status != 200)
            QTest::ignoreMessage(QtDebugMsg,
                                 "Update Branch Admin Error: ApiException: [500] Server down");

        const WriteOutcome result =
            runTask(holder.updateBranchAdmin("A", Json{{"firstname", "X"}}));

        QVERIFY(!result.ok);
        QCOMPARE(result.message, message);
        // One request means that no GET followed: without a confirmed change there is nothing new
        // to load.
        QCOMPARE(app.server().requests().size(), 1);
        QCOMPARE(idsOf(entries(holder, "branch-admins")), (QStringList{"A", "B"}));
    }

    // The id becomes a segment of the request's path. An empty one would address the collection
    // itself, and ".." would resolve to the path above it, so both are refused before sending.
    void branchAdminWithoutIdIsNotSent() {
        TestApp app;
        UserProvider holder;
        QVERIFY(!runTask(holder.updateBranchAdmin("", Json{{"firstname", "X"}})).ok);
        QVERIFY(!runTask(holder.updateBranchAdmin("..", Json{{"firstname", "X"}})).ok);
        QVERIFY(app.server().requests().isEmpty());
    }

    // ---- Lifetime -----------------------------------------------------------------------------

    void holderGoneBeforeTheAnswerIsNotTouched() {
        TestApp app;
        // Held by a pointer, so that the test can choose the moment of its destruction; a local
        // variable would live until the end of the test.
        auto holder = std::make_unique<UserProvider>();
        app.server().on("POST", "/users/customers", delayed(Json{{"data", Json{{"id", 1}}}}, 200));
        app.server().on("GET", "/users/customers", delayed(Json{{"data", Json::array()}}, 200));

        QCoro::Task<WriteOutcome> add = holder->addCustomer(Json{{"firstname", "A"}});
        QCoro::Task<> load = holder->fetchCustomers();
        // Both requests must have reached the server before the holder goes, so that both tasks
        // are waiting for an answer at that moment.
        QTRY_COMPARE(app.server().requests().size(), 2);
        holder.reset();

        // The server did save the record, so the add still reports success even though no list is
        // left to put it in. For the load it is enough that it ends without touching the destroyed
        // holder.
        QVERIFY(runTask(std::move(add)).ok);
        runTask(std::move(load));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the code that
// moc generates has to be included here, after the declaration.
KESTROVE_TEST(UserProviderTest)
#include "user_provider_test.moc"
