// The five person records: reading every key form and default, writing the server's keys in
// order, and the shown name.

#include "people_test_support.h"
#include "support/test_registry.h"

#include <QTest>

using namespace PeopleTest;

namespace {

// Names each field that view() gives for a customer, so the rows using it check the whole record.
// Three kinds of default appear: empty text, null for a value that may be missing, and fixed
// values such as "India" and "Recent". A field added to the view should be added here too.
Json defaultsOfCustomer() {
    return Json{{"id", ""},
                {"firstName", ""},
                {"lastName", ""},
                {"email", ""},
                {"mobile", ""},
                {"address", ""},
                {"country", "India"},
                {"state", "Maharashtra"},
                {"city", "Pune"},
                {"image", nullptr},
                {"vehicleCount", 0},
                {"createdAt", "Recent"},
                {"gender", nullptr},
                {"companyName", nullptr},
                {"branchId", nullptr},
                {"dob", nullptr},
                {"customFields", nullptr},
                {"displayName", nullptr},
                {"landlineNo", nullptr},
                {"taxNo", nullptr},
                {"countryId", nullptr},
                {"stateId", nullptr},
                {"cityId", nullptr},
                {"fullName", ""}};
}

} // namespace

// Checks both directions of the person records: fromJson() against the keys and value types a
// server may send, then toJson() against the keys and order that go back. The reading tests look
// at the record through view(), the writing tests at the JSON itself. Reading accepts more keys
// than writing uses, so a record does not come back out with the keys it came in with.
class PersonRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Most rows name just the fields they are about, since the comparison goes by the expected
    // keys. The input uses the server's keys, the expected side the member names.
    void readsCustomer_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        QTest::newRow("empty object gives every default") << Json::object() << defaultsOfCustomer();
        // Text instead of an object must give the same record as an empty object, not an
        // exception.
        QTest::newRow("not an object gives every default") << Json("text") << defaultsOfCustomer();
        QTest::newRow("name wins over firstname")
            << Json{{"name", "Asha"}, {"firstname", "Bina"}} << Json{{"firstName", "Asha"}};
        // Null is treated like a missing key, so the next key in line is tried.
        QTest::newRow("null name gives firstname")
            << Json{{"name", nullptr}, {"firstname", "Bina"}} << Json{{"firstName", "Bina"}};
        // The mobile number is larger than a 32-bit integer can hold, so it is written as a long
        // long and must come through with all ten digits.
        QTest::newRow("numbers and flags read as their text")
            << Json{{"id", 42}, {"mobile_no", 9876543210LL}, {"email", true}, {"address", 2.5}}
            << Json{{"id", "42"}, {"mobile", "9876543210"}, {"email", "true"}, {"address", "2.5"}};
        QTest::newRow("mobile_no before mobile")
            << Json{{"mobile_no", "111"}, {"mobile", "222"}} << Json{{"mobile", "111"}};
        QTest::newRow("mobile when mobile_no is null")
            << Json{{"mobile_no", nullptr}, {"mobile", "222"}} << Json{{"mobile", "222"}};
        // Empty text is a value: it stops the search, so neither "Kenya" nor the default "India"
        // is used. Only a missing or null key moves on.
        QTest::newRow("empty country_name stays empty")
            << Json{{"country_name", ""}, {"country", "Kenya"}} << Json{{"country", ""}};
        QTest::newRow("place names from the older keys")
            << Json{{"country", "Kenya"}, {"state", "Nairobi"}, {"city", "Westlands"}}
            << Json{{"country", "Kenya"}, {"state", "Nairobi"}, {"city", "Westlands"}};
        // The losing keys hold "x" and 12, and 12 could be read as text too, so the row fails if
        // the order of the keys is turned round.
        QTest::newRow("place names prefer the _name keys")
            << Json{{"state_name", "Goa"}, {"state", "x"}, {"city_name", "Panaji"}, {"city", 12}}
            << Json{{"state", "Goa"}, {"city", "Panaji"}};
        QTest::newRow("image_url before image")
            << Json{{"image_url", "http://h/a.png"}, {"image", "a.png"}}
            << Json{{"image", "http://h/a.png"}};
        QTest::newRow("vehicles_count as digits text")
            << Json{{"vehicles_count", "12"}} << Json{{"vehicleCount", 12}};
        // A count has to be an integer or digits in text. 3.0 is stored as a real number and is
        // passed over, even though its value is whole, and "7" from the second key is used.
        QTest::newRow("real vehicles_count falls through to vehicleCount")
            << Json{{"vehicles_count", 3.0}, {"vehicleCount", "7"}} << Json{{"vehicleCount", 7}};
        // With no second key to turn to, the result is the default 0 and not 3.
        QTest::newRow("real vehicles_count alone gives 0")
            << Json{{"vehicles_count", 3.0}} << Json{{"vehicleCount", 0}};
        // A flag is not read as 1 here, although the same flag is accepted where text is wanted,
        // as with the email above.
        QTest::newRow("flag vehicles_count falls through")
            << Json{{"vehicles_count", true}, {"vehicleCount", 2}} << Json{{"vehicleCount", 2}};
        // The key branch_id may hold a number or digits in text; this row and the next expect the
        // same number 7.
        QTest::newRow("branch_id as number") << Json{{"branch_id", 7}} << Json{{"branchId", 7}};
        QTest::newRow("branch_id as digits text")
            << Json{{"branch_id", "7"}} << Json{{"branchId", 7}};
        // Text that cannot be read gives null, not 0, so an unknown branch stays apart from a real
        // id.
        QTest::newRow("branch_id not a number gives none")
            << Json{{"branch_id", "main"}} << Json{{"branchId", nullptr}};
        QTest::newRow("dob before birth_date")
            << Json{{"dob", "01/02/1990"}, {"birth_date", "1990-02-01"}}
            << Json{{"dob", "01/02/1990"}};
        QTest::newRow("birth_date when dob is absent")
            << Json{{"birth_date", "1990-02-01"}} << Json{{"dob", "1990-02-01"}};
        // This holds for the customer only: the employee rows below expect display_name to be
        // read, and even to win.
        QTest::newRow("displayname only, display_name ignored")
            << Json{{"display_name", "AK"}} << Json{{"displayName", nullptr}};
        QTest::newRow("displayname") << Json{{"displayname", "AK"}} << Json{{"displayName", "AK"}};
        QTest::newRow("landline and tax keys") << Json{{"landlineno", "020"}, {"tax_id", "GST9"}}
                                               << Json{{"landlineNo", "020"}, {"taxNo", "GST9"}};
        // Each field has two accepted keys. With all four present, the ones written with an
        // underscore before "no" win.
        QTest::newRow("landline_no and tax_no win") << Json{{"landline_no", "011"},
                                                            {"landlineno", "020"},
                                                            {"tax_no", "T1"},
                                                            {"tax_id", "T2"}}
                                                    << Json{{"landlineNo", "011"}, {"taxNo", "T1"}};
        // The three ids are read independently: "101" and 22 give numbers, and the unreadable "x"
        // leaves only cityId unset.
        QTest::newRow("place ids parsed from text")
            << Json{{"country_id", "101"}, {"state_id", 22}, {"city_id", "x"}}
            << Json{{"countryId", 101}, {"stateId", 22}, {"cityId", nullptr}};
        // gender is kept as text, so the number 1 becomes "1".
        QTest::newRow("company and gender") << Json{{"company_name", "Acme"}, {"gender", 1}}
                                            << Json{{"companyName", "Acme"}, {"gender", "1"}};
        QTest::newRow("created_at")
            << Json{{"created_at", "2024-01-02"}} << Json{{"createdAt", "2024-01-02"}};
        // Traced in order: id 1 stores "a", id "2" stores null, the bare 5 is skipped, the second
        // id 1 replaces "a" with "b", and the entry without an id goes under the empty key. Ids
        // become text whether they came as numbers or text, while answers keep their JSON type, so
        // the list stays a list.
        QTest::newRow("custom answers: later id wins, bare element skipped, no id under empty key")
            << Json{{"customField", Json::array({Json{{"id", 1}, {"answer", "a"}},
                                                 Json{{"id", "2"}, {"answer", nullptr}}, 5,
                                                 Json{{"id", 1}, {"answer", "b"}},
                                                 Json{{"answer", Json::array({"x"})}}})}}
            << Json{{"customFields", Json{{"1", "b"}, {"2", nullptr}, {"", Json::array({"x"})}}}};
        // The object form is already keyed by id and is taken over as it is.
        QTest::newRow("custom answers as an object")
            << Json{{"customFields", Json{{"9", "yes"}}}} << Json{{"customFields", {{"9", "yes"}}}};
        // The list form is looked at first, and the two are not merged: only id 3 remains, and "9"
        // is dropped. The answer 1 stays a number.
        QTest::newRow("customField list wins over customFields")
            << Json{{"customField", Json::array({Json{{"id", 3}, {"answer", 1}}})},
                    {"customFields", Json{{"9", "yes"}}}}
            << Json{{"customFields", {{"3", 1}}}};
        // The choice depends on the type and not on the key being present, so text under
        // customField does not hide a usable object.
        QTest::newRow("customField that is not a list gives way to customFields")
            << Json{{"customField", "junk"}, {"customFields", Json{{"9", "yes"}}}}
            << Json{{"customFields", {{"9", "yes"}}}};
        // A bad value costs only its own field; the name beside it is still read.
        QTest::newRow("customFields that is not an object reads as none")
            << Json{{"customFields", "junk"}, {"name", "Asha"}}
            << Json{{"customFields", nullptr}, {"firstName", "Asha"}};
        // Joining "Asha" and an empty last name would leave a blank at the end, which must not be
        // shown.
        QTest::newRow("full name trims")
            << Json{{"name", "Asha"}, {"lastname", ""}} << Json{{"fullName", "Asha"}};
        // Blanks at the outer ends, before "Asha" and after "Rao", are removed, and one blank
        // stays between the names.
        QTest::newRow("full name joins with one blank")
            << Json{{"name", " Asha"}, {"lastname", "Rao "}} << Json{{"fullName", "Asha Rao"}};
    }
    void readsCustomer() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        // The view and the expected fields are compared by member name, and all differences are
        // put in one message so that a failing row can be read without a debugger.
        const QStringList wrong = mismatches(view(CustomerModel::fromJson(input)), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // Covers what sets the employee apart (designation, dates, salary and service count), then the
    // fields shared with the other people in one wide row.
    void readsEmployee_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // address is null when absent here, while a customer's address is empty text. The salary
        // default is written 25000.0 because the field holds a real number.
        QTest::newRow("defaults") << Json::object()
                                  << Json{{"id", ""},
                                          {"designation", "Technician"},
                                          {"joinDate", "Recent"},
                                          {"leftDate", nullptr},
                                          {"status", "Active"},
                                          {"salary", 25000.0},
                                          {"assignedServicesCount", 0},
                                          {"address", nullptr},
                                          {"branchId", nullptr},
                                          {"customFields", nullptr},
                                          {"fullName", ""}};
        QTest::newRow("designation from role")
            << Json{{"role", "Painter"}} << Json{{"designation", "Painter"}};
        // The order is the reverse of the staff record, where role comes before designation.
        QTest::newRow("designation before role")
            << Json{{"designation", "Welder"}, {"role", "Painter"}}
            << Json{{"designation", "Welder"}};
        // Without join_date, the creation date stands in before the default "Recent" does.
        QTest::newRow("join date from created_at")
            << Json{{"created_at", "2023-05-01"}} << Json{{"joinDate", "2023-05-01"}};
        QTest::newRow("join_date before created_at")
            << Json{{"join_date", "2022-01-01"}, {"created_at", "2023-05-01"}}
            << Json{{"joinDate", "2022-01-01"}};
        // The text is turned into a number, so "31000.50" is compared as 31000.5 and the last zero
        // does not matter.
        QTest::newRow("salary text holding a real")
            << Json{{"salary", "31000.50"}} << Json{{"salary", 31000.5}};
        QTest::newRow("salary number") << Json{{"salary", 42000}} << Json{{"salary", 42000.0}};
        // Text that is not a number gives the same default as a missing salary, not 0.
        QTest::newRow("salary not a number")
            << Json{{"salary", "lots"}} << Json{{"salary", 25000.0}};
        // A value that cannot be read as a count does not end the search: "many" is passed over
        // and "4" from services_count gives 4.
        QTest::newRow("service count falls through to services_count")
            << Json{{"assigned_services_count", "many"}, {"services_count", "4"}}
            << Json{{"assignedServicesCount", 4}};
        QTest::newRow("display_name before displayname")
            << Json{{"display_name", "A"}, {"displayname", "B"}} << Json{{"displayName", "A"}};
        // Uses the second-choice keys on purpose (firstname, mobile, image, birth_date), each
        // without its preferred key, to show that they work alone. Ids arrive as text and as
        // numbers and end up as numbers, while gender "0" stays text. The full name is joined from
        // both parts.
        QTest::newRow("person fields")
            << Json{{"id", 5},
                    {"firstname", "Ravi"},
                    {"lastname", "K"},
                    {"mobile", "99"},
                    {"left_date", "2024-02-02"},
                    {"status", "Inactive"},
                    {"image", "r.png"},
                    {"branch_id", "3"},
                    {"address", "Lane 4"},
                    {"gender", "0"},
                    {"birth_date", "1991-01-01"},
                    {"landline_no", "020"},
                    {"country_id", 101},
                    {"state_id", "7"},
                    {"city_id", 70},
                    {"customField", Json::array({Json{{"id", 1}, {"answer", "x"}}})}}
            << Json{{"id", "5"},
                    {"firstName", "Ravi"},
                    {"lastName", "K"},
                    {"mobile", "99"},
                    {"leftDate", "2024-02-02"},
                    {"status", "Inactive"},
                    {"image", "r.png"},
                    {"branchId", 3},
                    {"address", "Lane 4"},
                    {"gender", "0"},
                    {"dob", "1991-01-01"},
                    {"landlineNo", "020"},
                    {"countryId", 101},
                    {"stateId", 7},
                    {"cityId", 70},
                    {"customFields", {{"1", "x"}}},
                    {"fullName", "Ravi K"}};
    }
    void readsEmployee() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const QStringList wrong = mismatches(view(EmployeeModel::fromJson(input)), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // Only the staff record's own rules are listed: its defaults, the order of role and
    // designation, and how it reads its branch and custom answers.
    void readsStaff_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // branchName has a default while branchId has none, so a staff record may show "Main
        // Branch" without being tied to any branch id.
        QTest::newRow("defaults") << Json::object()
                                  << Json{{"role", "Support Staff"}, {"branchName", "Main Branch"},
                                          {"status", "Active"},      {"address", nullptr},
                                          {"branchId", nullptr},     {"customFields", nullptr}};
        QTest::newRow("role before designation")
            << Json{{"role", "Cashier"}, {"designation", "Clerk"}} << Json{{"role", "Cashier"}};
        // With role absent the designation is taken, and the default "Support Staff" is used only
        // when both are missing.
        QTest::newRow("role from designation")
            << Json{{"designation", "Clerk"}} << Json{{"role", "Clerk"}};
        QTest::newRow("branch and status")
            << Json{{"branch_name", "North"}, {"status", "Inactive"}, {"branch_id", 2}}
            << Json{{"branchName", "North"}, {"status", "Inactive"}, {"branchId", 2}};
        // As with the customer, text that is not a number leaves the id unset; compare the branch
        // administrator, who keeps such text.
        QTest::newRow("branch_id text that is not a number")
            << Json{{"branch_id", "two"}} << Json{{"branchId", nullptr}};
        // The answer is the flag true and must not turn into the text "true".
        QTest::newRow("custom answers")
            << Json{{"customFields", Json{{"4", true}}}} << Json{{"customFields", {{"4", true}}}};
    }
    void readsStaff() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const QStringList wrong = mismatches(view(StaffModel::fromJson(input)), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // The join date follows the employee's rule, and the branch name default is the one of the
    // staff record.
    void readsAccountant_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        QTest::newRow("defaults") << Json::object()
                                  << Json{{"status", "Active"},          {"joinDate", "Recent"},
                                          {"branchName", "Main Branch"}, {"address", nullptr},
                                          {"gender", nullptr},           {"branchId", nullptr}};
        QTest::newRow("join date keys")
            << Json{{"created_at", "2021-01-01"}} << Json{{"joinDate", "2021-01-01"}};
        // branch_id 9.0 is a real number and gives none, the same strictness as with counts, while
        // the text "12" is accepted for state_id. The branch name is read on its own, so it
        // survives although the id does not.
        QTest::newRow("fields") << Json{{"name", "Mira"},     {"address", "Hill Rd"},
                                        {"branch_id", 9.0},   {"branch_name", "East"},
                                        {"displayname", "M"}, {"state_id", "12"}}
                                << Json{{"firstName", "Mira"}, {"address", "Hill Rd"},
                                        {"branchId", nullptr}, {"branchName", "East"},
                                        {"displayName", "M"},  {"stateId", 12}};
    }
    void readsAccountant() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const QStringList wrong = mismatches(view(AccountantModel::fromJson(input)), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // This record treats its branch differently from the others: the id is text with a default,
    // and a missing name is made from the id.
    void readsBranchAdmin_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // With nothing sent the id is "1", and the name is built from it as "Branch #1". Changing
        // the default id would change the name as well.
        QTest::newRow("defaults") << Json::object()
                                  << Json{{"branchId", "1"},
                                          {"branchName", "Branch #1"},
                                          {"status", "Active"},
                                          {"address", nullptr},
                                          {"countryId", nullptr}};
        // The number 7 becomes "7" first, and the name is then built from that text, so both
        // fields show the id that was sent.
        QTest::newRow("numeric branch id is kept as text")
            << Json{{"branch_id", 7}} << Json{{"branchId", "7"}, {"branchName", "Branch #7"}};
        // No number is parsed here, so "north" is kept and also ends up in the built name.
        QTest::newRow("branch id text that is not a number is kept")
            << Json{{"branch_id", "north"}}
            << Json{{"branchId", "north"}, {"branchName", "Branch #north"}};
        // A name that was sent replaces the built one; the id is not affected.
        QTest::newRow("branch name given") << Json{{"branch_id", 7}, {"branch_name", "Kothrud"}}
                                           << Json{{"branchId", "7"}, {"branchName", "Kothrud"}};
        // cityId is still a number here, so only the branch id is text in this record.
        QTest::newRow("person fields")
            << Json{{"id", 3},           {"name", "Ila"},        {"lastname", "S"},
                    {"mobile_no", "88"}, {"display_name", "IS"}, {"image_url", "u"},
                    {"city_id", "40"}}
            << Json{{"id", "3"},           {"fullName", "Ila S"}, {"mobile", "88"},
                    {"displayName", "IS"}, {"image", "u"},        {"cityId", 40}};
    }
    void readsBranchAdmin() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        const QStringList wrong = mismatches(view(BranchAdminModel::fromJson(input)), expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // Calls the list reader directly, without a record around it. Of the two entries with id 2 the
    // later one stays, and the bare "x" between them is skipped.
    void customFieldReaderIsShared() {
        const Json list =
            Json::array({Json{{"id", 2}, {"answer", "a"}}, "x", Json{{"id", 2}, {"answer", "b"}}});
        COMPARE_JSON(CustomerModel::_parseCustomFieldsArray(list), (Json{{"2", "b"}}));
    }

    // ---- Writing --------------------------------------------------------------------------------

    void writesKeysInOrder_data() {
        // This column holds finished output: reading and writing already happen while the rows are
        // built, and the test slot only compares.
        QTest::addColumn<Json>("written");
        QTest::addColumn<Json>("expected");

        // One payload with the keys of all five records, so each reader has to pick out its own
        // and leave the rest. Some values are in a form that must change on the way: id is a
        // number but is written as text, branch_id and salary are text but are written as numbers,
        // except for the branch administrator's branch id.
        const Json full = Json{{"id", 5},
                               {"name", "Asha"},
                               {"lastname", "Rao"},
                               {"email", "a@x.in"},
                               {"mobile_no", "99"},
                               {"address", "Lane 1"},
                               {"country", "India"},
                               {"state", "Goa"},
                               {"city", "Panaji"},
                               {"image_url", "http://h/a.png"},
                               {"vehicles_count", 3},
                               {"created_at", "2024-01-01"},
                               {"gender", "1"},
                               {"company_name", "Acme"},
                               {"branch_id", "2"},
                               {"dob", "01/02/1990"},
                               {"customField", Json::array({Json{{"id", 3}, {"answer", "x"}}})},
                               {"displayname", "AR"},
                               {"landlineno", "020"},
                               {"tax_no", "GST"},
                               {"country_id", 101},
                               {"state_id", 10},
                               {"city_id", 100},
                               {"designation", "Welder"},
                               {"join_date", "2022-02-02"},
                               {"left_date", "2023-03-03"},
                               {"status", "Inactive"},
                               {"salary", "30000"},
                               {"role", "Cashier"},
                               {"branch_name", "North"}};

        // Several keys change between reading and writing: name becomes firstname, mobile_no
        // becomes mobile, image_url becomes image, tax_no becomes tax_id and branch_id becomes
        // branch. vehicles_count and created_at are read but not sent back. The custom answer's id
        // was stored as a text key, so 3 returns as "3".
        QTest::newRow("customer, every field")
            << CustomerModel::fromJson(full).toJson()
            << Json{{"id", "5"},
                    {"firstname", "Asha"},
                    {"lastname", "Rao"},
                    {"email", "a@x.in"},
                    {"mobile", "99"},
                    {"address", "Lane 1"},
                    {"country", "India"},
                    {"state", "Goa"},
                    {"city", "Panaji"},
                    {"image", "http://h/a.png"},
                    {"gender", "1"},
                    {"company_name", "Acme"},
                    {"branch", 2},
                    {"dob", "01/02/1990"},
                    {"displayname", "AR"},
                    {"landlineno", "020"},
                    {"tax_id", "GST"},
                    {"country_id", 101},
                    {"state_id", 10},
                    {"city_id", 100},
                    {"customField", Json::array({Json{{"id", "3"}, {"answer", "x"}}})}};
        // Fields that are null in the record are left out, not written as null. Plain text fields
        // are written even when empty, and the three places carry their defaults.
        QTest::newRow("customer, nothing set")
            << CustomerModel::fromJson(Json::object()).toJson()
            << Json{{"id", ""},           {"firstname", ""},        {"lastname", ""},
                    {"email", ""},        {"mobile", ""},           {"address", ""},
                    {"country", "India"}, {"state", "Maharashtra"}, {"city", "Pune"}};
        // Having no answers differs from never having received any: an empty object is written as
        // an empty list, while the row above has no customField key. at() throws if the key is
        // missing.
        QTest::newRow("customer, empty answers write an empty list")
            << CustomerModel::fromJson(Json{{"customFields", Json::object()}})
                   .toJson()
                   .at("customField")
            << Json::array();

        // The record holds one designation and writes it under both role and designation. The
        // payload's role "Cashier" does not appear, because "Welder" under designation was read
        // first.
        QTest::newRow("employee, every field")
            << EmployeeModel::fromJson(full).toJson()
            << Json{{"id", "5"},
                    {"firstname", "Asha"},
                    {"lastname", "Rao"},
                    {"email", "a@x.in"},
                    {"mobile", "99"},
                    {"role", "Welder"},
                    {"designation", "Welder"},
                    {"salary", 30000.0},
                    {"status", "Inactive"},
                    {"image", "http://h/a.png"},
                    {"branch", 2},
                    {"gender", "1"},
                    {"join_date", "2022-02-02"},
                    {"left_date", "2023-03-03"},
                    {"dob", "01/02/1990"},
                    {"displayname", "AR"},
                    {"landlineno", "020"},
                    {"address", "Lane 1"},
                    {"country_id", 101},
                    {"state_id", 10},
                    {"city_id", 100},
                    {"customField", Json::array({Json{{"id", "3"}, {"answer", "x"}}})}};
        // The writer leaves out a join date only when it is empty. "Recent" is ordinary text in
        // the record, so it is sent like a date.
        QTest::newRow("employee, nothing set writes the default join date")
            << EmployeeModel::fromJson(Json::object()).toJson()
            << Json{{"id", ""},
                    {"firstname", ""},
                    {"lastname", ""},
                    {"email", ""},
                    {"mobile", ""},
                    {"role", "Technician"},
                    {"designation", "Technician"},
                    {"salary", 25000.0},
                    {"status", "Active"},
                    {"join_date", "Recent"}};
        // The empty join_date counts as given, so reading does not replace it with "Recent", and
        // writing then drops the key. Together with the row above, this fixes both sides of the
        // rule.
        QTest::newRow("employee, empty join date is left out")
            << EmployeeModel::fromJson(Json{{"join_date", ""}}).toJson()
            << Json{{"id", ""},
                    {"firstname", ""},
                    {"lastname", ""},
                    {"email", ""},
                    {"mobile", ""},
                    {"role", "Technician"},
                    {"designation", "Technician"},
                    {"salary", 25000.0},
                    {"status", "Active"}};

        // Here role is read first, so "Cashier" fills both keys and "Welder" is the one that
        // disappears. Salary and the two dates are in the payload but do not belong to this
        // record.
        QTest::newRow("support staff, every field")
            << StaffModel::fromJson(full).toJson()
            << Json{{"id", "5"},
                    {"firstname", "Asha"},
                    {"lastname", "Rao"},
                    {"email", "a@x.in"},
                    {"mobile", "99"},
                    {"role", "Cashier"},
                    {"designation", "Cashier"},
                    {"status", "Inactive"},
                    {"image", "http://h/a.png"},
                    {"branch", 2},
                    {"gender", "1"},
                    {"dob", "01/02/1990"},
                    {"displayname", "AR"},
                    {"landlineno", "020"},
                    {"address", "Lane 1"},
                    {"country_id", 101},
                    {"state_id", 10},
                    {"city_id", 100},
                    {"customField", Json::array({Json{{"id", "3"}, {"answer", "x"}}})}};

        // The accountant reads a join date and a branch name, but neither is written. No
        // customField is written either, although the payload has one.
        QTest::newRow("accountant, every field") << AccountantModel::fromJson(full).toJson()
                                                 << Json{{"id", "5"},
                                                         {"firstname", "Asha"},
                                                         {"lastname", "Rao"},
                                                         {"email", "a@x.in"},
                                                         {"mobile", "99"},
                                                         {"status", "Inactive"},
                                                         {"image", "http://h/a.png"},
                                                         {"branch", 2},
                                                         {"gender", "1"},
                                                         {"dob", "01/02/1990"},
                                                         {"displayname", "AR"},
                                                         {"landlineno", "020"},
                                                         {"address", "Lane 1"},
                                                         {"country_id", 101},
                                                         {"state_id", 10},
                                                         {"city_id", 100}};

        // The branch goes out as branch_id and as the text "2", together with its name, where the
        // other four records write the number 2 under branch.
        QTest::newRow("branch administrator, every field")
            << BranchAdminModel::fromJson(full).toJson()
            << Json{{"id", "5"},
                    {"firstname", "Asha"},
                    {"lastname", "Rao"},
                    {"branch_id", "2"},
                    {"branch_name", "North"},
                    {"email", "a@x.in"},
                    {"mobile", "99"},
                    {"status", "Inactive"},
                    {"gender", "1"},
                    {"dob", "01/02/1990"},
                    {"displayname", "AR"},
                    {"landlineno", "020"},
                    {"image", "http://h/a.png"},
                    {"address", "Lane 1"},
                    {"country_id", 101},
                    {"state_id", 10},
                    {"city_id", 100}};
        // The default branch is sent as if it had been chosen, both "1" and the name built from
        // it, while unset values such as gender and image are left out.
        QTest::newRow("branch administrator, nothing set")
            << BranchAdminModel::fromJson(Json::object()).toJson()
            << Json{{"id", ""},
                    {"firstname", ""},
                    {"lastname", ""},
                    {"branch_id", "1"},
                    {"branch_name", "Branch #1"},
                    {"email", ""},
                    {"mobile", ""},
                    {"status", "Active"}};
    }
    void writesKeysInOrder() {
        QFETCH(Json, written);
        QFETCH(Json, expected);
        // The keys are compared first, so a missing, extra or moved key is reported as such before
        // any values are looked at.
        QCOMPARE(keysOf(written), keysOf(expected));
        COMPARE_JSON(written, expected);
    }

    // Asks for the JSON type itself, since comparing values may treat 25000 and 25000.0 as equal.
    // The ids are given as text, "4" and "9", to show that they leave as integers; the salary is
    // the default one and leaves as a real number.
    void writesNumbersAsNumbers() {
        const Json written = EmployeeModel::fromJson(Json{{"branch_id", "4"}}).toJson();
        QVERIFY(written.at("branch").is_number_integer());
        QVERIFY(written.at("salary").is_number_float());
        QVERIFY(CustomerModel::fromJson(Json{{"country_id", "9"}})
                    .toJson()
                    .at("country_id")
                    .is_number_integer());
    }
};

// Has to follow the class, and so does the moc file on the next line, which carries the code that
// Q_OBJECT needs for the slots to be found.
KESTROVE_TEST(PersonRecordsTest)
#include "person_records_test.moc"
