// Detail payloads of one person, and the people metadata with its options.

#include "people_test_support.h"
#include "support/record_ids.h"
#include "support/test_registry.h"

#include <QTest>

using namespace PeopleTest;

namespace {} // namespace

// Feeds hand-written payloads to the detail and metadata readers and checks what comes out; no
// server is involved. Qt Test runs a slot once for each row of the slot with the same name plus
// _data, and once when there is none. The rows mostly pin down which key wins and what a value of
// the wrong type turns into.
class PersonDetailsTest : public QObject {
    Q_OBJECT
private slots:
    // Text where the customer object should be is read like an object with no fields: the record
    // gets its defaults and nothing throws.
    void customerPayloadWithoutCustomerGivesDefaults() {
        const auto detail = CustomerDetailDataModel::fromJson(Json{{"customer", "nope"}});
        // Only the fields named here are compared. The differences are joined into the failure
        // message, so one run shows them all.
        const QStringList wrong = mismatches(view(detail.customer), Json{{"id", ""},
                                                                         {"firstName", ""},
                                                                         {"country", "India"},
                                                                         {"state", "Maharashtra"},
                                                                         {"city", "Pune"},
                                                                         {"createdAt", "Recent"},
                                                                         {"vehicleCount", 0}});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // The record falls back to "India", yet countryName beside it stays unset: a default in
        // the customer does not count as a name sent by the server.
        QVERIFY(!detail.countryName && !detail.branchName);
        QVERIFY(detail.vehicles.isEmpty() && detail.jobCards.isEmpty() &&
                detail.invoices.isEmpty() && detail.payments.isEmpty());
    }

    void customerPayloadLists_data() {
        QTest::addColumn<Json>("payload");
        QTest::addColumn<QStringList>("jobCards");
        QTest::addColumn<QStringList>("invoices");
        // Two minimal elements; their ids are enough to show which list was read and in what
        // order.
        const Json a = Json{{"id", "a"}};
        const Json b = Json{{"id", "b"}};
        QTest::newRow("first keys")
            << Json{{"job_cards", Json::array({a})}, {"invoices", Json::array({b})}}
            << QStringList{"a"} << QStringList{"b"};
        // The reader asks for a list, not just for a key that is present. The object is passed
        // over and recent_services is read in its own order, b before a; invoices is absent, so
        // recent_invoices is used.
        QTest::newRow("object under job_cards gives way to recent_services")
            << Json{{"job_cards", Json{{"x", 1}}},
                    {"recent_services", Json::array({b, a})},
                    {"recent_invoices", Json::array({a})}}
            << QStringList{"b", "a"} << QStringList{"a"};
        // An empty list is still a list, so the search stops at job_cards and "a" is not picked
        // up.
        QTest::newRow("first key wins when both are lists")
            << Json{{"job_cards", Json::array()}, {"recent_services", Json::array({a})}}
            << QStringList{} << QStringList{};
        QTest::newRow("neither a list")
            << Json{{"job_cards", "x"}, {"recent_services", 3}} << QStringList{} << QStringList{};
        // Of a, 5, "x" and b only the two objects survive, and they keep their order.
        QTest::newRow("elements that are not objects are left out")
            << Json{{"job_cards", Json::array({a, 5, "x", b})}} << QStringList{"a", "b"}
            << QStringList{};
    }
    void customerPayloadLists() {
        QFETCH(Json, payload);
        QFETCH(QStringList, jobCards);
        QFETCH(QStringList, invoices);
        const auto detail = CustomerDetailDataModel::fromJson(payload);
        QCOMPARE(idsOf(detail.jobCards), jobCards);
        QCOMPARE(idsOf(detail.invoices), invoices);
    }

    // Covers the plain case, with the place and branch names beside the customer object. The id 12
    // becomes the text "12", and the count "2" becomes the number 2.
    void customerPayloadFields() {
        const Json payload = Json::parse(R"({
            "customer": {"id": 12, "name": "Asha", "vehicles_count": "2"},
            "country_name": "India", "state_name": "Goa", "city_name": "Panaji",
            "branch_name": "North",
            "vehicles": [{"id": "v1"}], "quotations": [{"id": "q1"}], "payments": [{"id": "p1"}],
            "notes": [1, 2]
        })");
        const auto detail = CustomerDetailDataModel::fromJson(payload);
        QCOMPARE(detail.customer.id, QStringLiteral("12"));
        QCOMPARE(detail.customer.vehicleCount, 2);
        // QCOMPARE wants the same type on both sides, so the expected text is wrapped in an
        // optional as well.
        QCOMPARE(detail.countryName, std::optional<QString>(QStringLiteral("India")));
        QCOMPARE(detail.stateName, std::optional<QString>(QStringLiteral("Goa")));
        QCOMPARE(detail.cityName, std::optional<QString>(QStringLiteral("Panaji")));
        QCOMPARE(detail.branchName, std::optional<QString>(QStringLiteral("North")));
        QCOMPARE(idsOf(detail.vehicles), QStringList{"v1"});
        QCOMPARE(idsOf(detail.quotations), QStringList{"q1"});
        QCOMPARE(idsOf(detail.payments), QStringList{"p1"});
    }

    // The readers differ in where they look for country_name: the employee reader looks inside the
    // employee object only, while the other two try the top level first and then their own object.
    void placeNamesAreLookedUpPerKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Json>("payload");
        QTest::addColumn<Json>("expectedCountry"); // null for none
        // "Top" is present but must not be used, and the empty employee object offers nothing, so
        // the result is none.
        QTest::newRow("employee: top level only gives none")
            << "employee" << Json{{"country_name", "Top"}, {"employee", Json::object()}} << Json();
        QTest::newRow("employee: inside the employee object")
            << "employee" << Json{{"employee", Json{{"country_name", "Inner"}}}} << Json("Inner");
        QTest::newRow("staff: top wins")
            << "staff"
            << Json{{"country_name", "Top"}, {"support_staff", Json{{"country_name", "Inner"}}}}
            << Json("Top");
        QTest::newRow("staff: inside when not at the top")
            << "staff" << Json{{"support_staff", Json{{"country_name", "Inner"}}}} << Json("Inner");
        QTest::newRow("accountant: top wins")
            << "accountant"
            << Json{{"country_name", "Top"}, {"accountant", Json{{"country_name", "Inner"}}}}
            << Json("Top");
        // Null counts as absent, so the search goes on to the inner object instead of ending with
        // none.
        QTest::newRow("accountant: inside when top is null")
            << "accountant"
            << Json{{"country_name", nullptr}, {"accountant", Json{{"country_name", "Inner"}}}}
            << Json("Inner");
    }
    // A kind other than "employee" or "staff" goes to the accountant reader, so a row for a
    // further kind needs its own branch here.
    void placeNamesAreLookedUpPerKind() {
        QFETCH(QString, kind);
        QFETCH(Json, payload);
        QFETCH(Json, expectedCountry);
        std::optional<QString> country;
        if (kind == QLatin1String("employee"))
            country = EmployeeDetailDataModel::fromJson(payload).countryName;
        else if (kind == QLatin1String("staff"))
            country = SupportStaffDetailDataModel::fromJson(payload).countryName;
        else
            country = AccountantDetailDataModel::fromJson(payload).countryName;
        // j() turns an unset optional into null, which is what a default-built Json() in the rows
        // holds.
        COMPARE_JSON(j(country), expectedCountry);
    }

    // Unlike the customer payload, the state and city names sit inside the employee object here.
    // The name goes to firstName as a whole.
    void employeePayload() {
        const Json payload = Json::parse(R"({
            "employee": {"id": 4, "name": "Ravi", "state_name": "Goa", "city_name": "Margao"},
            "free_services": [{"id": "f1"}, {"id": "f2"}], "paid_services": [{"id": "p1"}],
            "custom_fields": [], "repeat_jobs": []
        })");
        const auto detail = EmployeeDetailDataModel::fromJson(payload);
        QCOMPARE(detail.employee.id, QStringLiteral("4"));
        QCOMPARE(detail.employee.firstName, QStringLiteral("Ravi"));
        QCOMPARE(detail.stateName, std::optional<QString>(QStringLiteral("Goa")));
        QCOMPARE(detail.cityName, std::optional<QString>(QStringLiteral("Margao")));
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma in the list would otherwise split the macro's arguments.
        QCOMPARE(idsOf(detail.freeServices), (QStringList{"f1", "f2"}));
        QCOMPARE(idsOf(detail.paidServices), QStringList{"p1"});
    }

    // The staff half reads a city name from the top level; the accountant half checks that text in
    // place of the object gives a default record.
    void staffAndAccountantPayloads() {
        const auto staff = SupportStaffDetailDataModel::fromJson(
            Json{{"support_staff", Json{{"id", 8}, {"role", "Cashier"}}}, {"city_name", "Pune"}});
        QCOMPARE(staff.supportStaff.id, QStringLiteral("8"));
        QCOMPARE(staff.supportStaff.role, QStringLiteral("Cashier"));
        QCOMPARE(staff.cityName, std::optional<QString>(QStringLiteral("Pune")));

        const auto accountant =
            AccountantDetailDataModel::fromJson(Json{{"accountant", "not an object"}});
        // An empty and a null QString compare equal, so this holds for either.
        QCOMPARE(accountant.accountant.id, QString());
        QCOMPARE(accountant.accountant.status, QStringLiteral("Active"));
        QVERIFY(!accountant.stateName);
    }

    // ---- Metadata -------------------------------------------------------------------------------

    void metadata_data() {
        // Each option is flattened to one "id:name" text, so a single list comparison covers ids,
        // names and order.
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("countries"); // "id:name"
        QTest::addColumn<QStringList>("branches");  // "id:branchName"
        // The lists are found inside data. The text id "44" is read as a number, and the branch
        // without branch_name keeps its place with an empty name, giving "2:".
        QTest::newRow("envelope with a data object")
            << Json::parse(R"({"status": true, "data": {
                   "countries": [{"id": 101, "name": "India"}, {"id": "44", "name": "UK"}],
                   "branches": [{"id": 1, "branch_name": "Main"}, {"id": 2}]}})")
            << QStringList{"101:India", "44:UK"} << QStringList{"1:Main", "2:"};
        QTest::newRow("lists at the top level")
            << Json::parse(R"({"countries": [{"id": 1, "name": "A"}], "branches": []})")
            << QStringList{"1:A"} << QStringList{};
        // Sorting by key would put "1" first. Expecting 9 before 1 makes sure the server's order
        // survives.
        QTest::newRow("countries as an object keyed by id keep its order")
            << Json::parse(R"({"data": {"countries": {"9": {"id": 9, "name": "Z"},
                                                      "1": {"id": 1, "name": "A"}}}})")
            << QStringList{"9:Z", "1:A"} << QStringList{};
        // Each list falls back by itself: countries is null and branches is absent, and both lead
        // to the singular key.
        QTest::newRow("null countries give way to country")
            << Json::parse(R"({"countries": null, "country": [{"id": 3, "name": "C"}],
                               "branch": [{"id": 5, "branch_name": "B"}]})")
            << QStringList{"3:C"} << QStringList{"5:B"};
        // "x" and 2.5 both give 0, and the options stay in the list; 2.5 is not cut down to 2.
        QTest::newRow("ids that are not whole numbers give 0")
            << Json::parse(R"({"countries": [{"id": "x", "name": "X"}, {"id": 2.5, "name": "R"}]})")
            << QStringList{"0:X", "0:R"} << QStringList{};
        // Only an object under data is taken as an envelope. Here data is a list, so countries is
        // read from the top level.
        QTest::newRow("data that is a list is not unwrapped")
            << Json::parse(R"({"data": [1], "countries": [{"id": 7, "name": "S"}]})")
            << QStringList{"7:S"} << QStringList{};
        QTest::newRow("elements that are not objects are left out")
            << Json::parse(R"({"countries": [{"id": 1, "name": "A"}, "x", 3]})")
            << QStringList{"1:A"} << QStringList{};
        QTest::newRow("nothing") << Json::object() << QStringList{} << QStringList{};
    }
    void metadata() {
        QFETCH(Json, answer);
        QFETCH(QStringList, countries);
        QFETCH(QStringList, branches);
        const UserMetadataModel model = UserMetadataModel::fromJson(answer);
        QStringList gotCountries;
        // The id is a number, so filling it in first cannot bring a stray marker into the text
        // that the second arg() fills.
        for (const MetadataOption &item : model.countries)
            gotCountries << QStringLiteral("%1:%2").arg(item.id).arg(item.name);
        QStringList gotBranches;
        for (const MetadataOption &item : model.branches)
            gotBranches << QStringLiteral("%1:%2").arg(item.id).arg(item.name);
        QCOMPARE(gotCountries, countries);
        QCOMPARE(gotBranches, branches);
    }

    // One object goes through both the state and the city reader. They share "id" and "name" and
    // differ only in the second key.
    void stateAndCityOptions_data() {
        QTest::addColumn<Json>("object");
        QTest::addColumn<qint64>("stateId");
        QTest::addColumn<qint64>("cityId");
        QTest::addColumn<QString>("name");
        // The ids are cast because the value streamed into a column must have exactly the column's
        // type, and a bare 5 is an int.
        QTest::newRow("id") << Json{{"id", 5}, {"name", "Goa"}} << qint64(5) << qint64(5) << "Goa";
        QTest::newRow("id as text")
            << Json{{"id", "6"}, {"name", "N"}} << qint64(6) << qint64(6) << "N";
        // The two second keys hold different numbers, 7 and 8, so a reader that took the other's
        // key would fail.
        QTest::newRow("second keys when id is absent")
            << Json{{"state_id", 7}, {"city_id", 8}, {"name", "S"}} << qint64(7) << qint64(8)
            << "S";
        QTest::newRow("second keys when id is null")
            << Json{{"id", nullptr}, {"state_id", "7"}, {"city_id", "8"}} << qint64(7) << qint64(8)
            << "";
        // A present id ends the search even if it cannot be read: "abc" gives 0, and state_id 7 is
        // not tried. Null, in the row above, does move on.
        QTest::newRow("id that is not a number gives 0 without the second key")
            << Json{{"id", "abc"}, {"state_id", 7}, {"city_id", 8}} << qint64(0) << qint64(0) << "";
        QTest::newRow("nothing") << Json::object() << qint64(0) << qint64(0) << "";
    }
    void stateAndCityOptions() {
        QFETCH(Json, object);
        QFETCH(qint64, stateId);
        QFETCH(qint64, cityId);
        QFETCH(QString, name);
        const MetadataOption state = MetadataOption::state(object);
        const MetadataOption city = MetadataOption::city(object);
        QCOMPARE(state.id, stateId);
        QCOMPARE(city.id, cityId);
        QCOMPARE(state.name, name);
        QCOMPARE(city.name, name);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc file has to be included after
// it, as on the next line.
KESTROVE_TEST(PersonDetailsTest)
#include "person_details_test.moc"
