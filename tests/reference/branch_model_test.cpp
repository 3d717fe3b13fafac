/*
 * Checks how a server record becomes a BranchModel, how the client builds, copies and writes a
 * branch, and how the countries offered with it are read. Two sets of defaults meet here: a record
 * without a status reads as Inactive, while a branch built by the client starts as Active. Both
 * start with the counts 8 and 24 and make the code from the id when none is given. The cases work
 * on plain values and set up no test server.
 */
#include "models/branch_model.h"
#include "reference_fixtures.h"
#include "support/test_registry.h"

#include <QTest>

using namespace ReferenceFixtures;

class BranchModelTest : public QObject {
    Q_OBJECT
private slots:
    // The values of a row are streamed in the order of the columns and must have the column's
    // type, which Qt Test checks only at run time. A bare 8 would be an int and not fit a qint64
    // column, hence the qint64(...) around the numbers. Text literals are turned into QString.
    void readsServerRecord_data() {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("staff");
        QTest::addColumn<qint64>("vehicles");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("countryId"); // -1: none

        // The baseline that the later rows vary. The number 7 is held as text and padded to three
        // digits for the code, texts without a default stay empty, and the counts fall back to 8
        // and 24.
        QTest::newRow("only the id 7") << json(R"({"id":7})") << "7"
                                       << "Branch #7"
                                       << "BR-007"
                                       << ""
                                       << ""
                                       << "" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        // No id made up: it would name another branch. The name and code still show.
        QTest::newRow("no id") << json(R"({})") << ""
                               << "Branch #1"
                               << "BR-001"
                               << ""
                               << ""
                               << "" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        // Three digits are the least width of the code, not a limit. Cutting 1234 to three digits
        // would let different branches show the same code.
        QTest::newRow("four-digit id not cut")
            << json(R"({"id":1234})") << "1234"
            << "Branch #1234"
            << "BR-1234"
            << ""
            << ""
            << "" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        // A null counts as missing, so the name is made from the id as if the key were absent. The
        // id comes as text here and is padded all the same.
        QTest::newRow("null name falls back")
            << json(R"({"id":"3","branch_name":null})") << "3"
            << "Branch #3"
            << "BR-003"
            << ""
            << ""
            << "" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        // Together with the next row this fixes the type: the number 1 makes a branch Active, the
        // text "1" does not.
        QTest::newRow("branch_status number 1")
            << json(R"({"id":2,"branch_status":1})") << "2"
            << "Branch #2"
            << "BR-002"
            << ""
            << ""
            << "" << qint64(8) << qint64(24) << "Active" << qint64(-1);
        QTest::newRow("branch_status text 1")
            << json(R"({"id":2,"branch_status":"1"})") << "2"
            << "Branch #2"
            << "BR-002"
            << ""
            << ""
            << "" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        // The status key can make a branch Active without branch_status.
        QTest::newRow("status Active") << json(R"({"id":2,"status":"Active"})") << "2"
                                       << "Branch #2"
                                       << "BR-002"
                                       << ""
                                       << ""
                                       << "" << qint64(8) << qint64(24) << "Active" << qint64(-1);
        // The comparison is case-sensitive. Another spelling is no error, it just leaves the
        // branch Inactive.
        QTest::newRow("status active lower case")
            << json(R"({"id":2,"status":"active"})") << "2"
            << "Branch #2"
            << "BR-002"
            << ""
            << ""
            << "" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        // An unusable count and a count of zero are told apart: "abc" gives the default 8, while 0
        // stays 0. Treating zero as missing would show 24 vehicles for a branch that has none.
        QTest::newRow("counts abc and 0")
            << json(R"({"id":5,"total_staff":"abc","total_vehicles":0})") << "5"
            << "Branch #5"
            << "BR-005"
            << ""
            << ""
            << "" << qint64(8) << qint64(0) << "Inactive" << qint64(-1);
        // Digits sent as text are read as counts, unlike the text "1" in branch_status.
        QTest::newRow("counts as text")
            << json(R"({"id":5,"total_staff":"12","total_vehicles":"3"})") << "5"
            << "Branch #5"
            << "BR-005"
            << ""
            << ""
            << "" << qint64(12) << qint64(3) << "Inactive" << qint64(-1);
        // A country id that is no number leaves the field without a value, which the table writes
        // as -1.
        QTest::newRow("country_id abc")
            << json(R"({"id":5,"country_id":"abc"})") << "5"
            << "Branch #5"
            << "BR-005"
            << ""
            << ""
            << "" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        QTest::newRow("country_id text 12")
            << json(R"({"id":5,"country_id":"12"})") << "5"
            << "Branch #5"
            << "BR-005"
            << ""
            << ""
            << "" << qint64(8) << qint64(24) << "Inactive" << qint64(12);
        // The keys contact_phone, email and address are read when contact_number, branch_email and
        // branch_address are absent. The phone is a JSON number here and must come out as text.
        QTest::newRow("older key forms")
            << json(
                   R"({"id":9,"branch_name":"North","branch_code":"N-1","contact_phone":5550101,"email":"n@g.in","address":"Ring Rd"})")
            << "9"
            << "North"
            << "N-1"
            << "5550101"
            << "n@g.in"
            << "Ring Rd" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
        // Both forms are present with different values, so a lookup in the wrong order shows at
        // once: the contact would be 2 instead of 1.
        QTest::newRow("own key forms win")
            << json(
                   R"({"id":9,"contact_number":"1","contact_phone":"2","branch_email":"a@g.in","email":"b@g.in","branch_address":"A","address":"B"})")
            << "9"
            << "Branch #9"
            << "BR-009"
            << "1"
            << "a@g.in"
            << "A" << qint64(8) << qint64(24) << "Inactive" << qint64(-1);
    }
    void readsServerRecord() {
        QFETCH(Json, record);
        const BranchModel branch = BranchModel::fromJson(record);
        QTEST(branch.id, "id");
        QTEST(branch.branchName, "name");
        QTEST(branch.branchCode, "code");
        QTEST(branch.contactNumber, "contact");
        QTEST(branch.email, "email");
        QTEST(branch.address, "address");
        QTEST(branch.totalStaff, "staff");
        QTEST(branch.totalVehicles, "vehicles");
        QTEST(branch.status, "status");
        QFETCH(qint64, countryId);
        // Folds the optional into the table's plain number. A real id of -1 could not be told from
        // none here.
        QCOMPARE(branch.countryId.value_or(-1), countryId);
    }

    void oddInputNeverThrows() {
        // A list in place of a record reads like the empty record {}: no id, and the name made
        // with 1.
        const BranchModel fromList = BranchModel::fromJson(Json::array({1, 2}));
        // No id: none made up.
        QCOMPARE(fromList.id, QString());
        QCOMPARE(fromList.branchName, QStringLiteral("Branch #1"));
        // An object as the id is kept as its JSON text, and false becomes the text "false". The
        // staff count 1e300 is a number but far beyond what a qint64 holds (about 9.2e18), so the
        // default is taken. For the list in branch_name it is enough that nothing is thrown.
        const BranchModel fromNumbers = BranchModel::fromJson(
            json(R"({"id":{"a":1},"branch_name":["x"],"total_staff":1e300,"created_at":false})"));
        QCOMPARE(fromNumbers.id, QStringLiteral("{\"a\":1}"));
        QCOMPARE(fromNumbers.totalStaff, qint64(8));
        QCOMPARE(fromNumbers.createdAt, std::optional<QString>(QStringLiteral("false")));
    }

    // This reader drops just the part that has the wrong form: countries given as an object become
    // an empty list, while a custom_fields of 5 leaves the one country in place. The strict
    // reader, tryFromJson, is checked in metadataForms.
    void lenientMetadataReaderDropsWrongForms() {
        QVERIFY(
            BranchMetadataModel::fromJson(json(R"({"countries":{"id":1}})")).countries.isEmpty());
        QCOMPARE(
            BranchMetadataModel::fromJson(json(R"({"countries":[{"id":1}],"custom_fields":5})"))
                .countries.size(),
            1);
    }

    void clientBranchDefaults() {
        // The last three arguments are the country, state and city ids, here with only the country
        // known.
        const BranchModel local(QStringLiteral("BR-1700000000000"), QStringLiteral("East"),
                                QStringLiteral("555"), QStringLiteral("e@g.in"),
                                QStringLiteral("Main St"), 1, std::nullopt, std::nullopt);
        // The code is "BR-" plus the id even when the id already starts that way, so the prefix
        // appears twice.
        QCOMPARE(local.branchCode, QStringLiteral("BR-BR-1700000000000"));
        QCOMPARE(local.status, QStringLiteral("Active"));
        QCOMPARE(local.totalStaff, qint64(8));
        QCOMPARE(local.totalVehicles, qint64(24));
        QVERIFY(!local.countryName && !local.branchImageUrl && !local.createdAt);
        // A short number as the id is padded in the constructor just as it is when a record is
        // read: 4 gives BR-004.
        QCOMPARE(BranchModel(QStringLiteral("4"), {}, {}, {}, {}, {}, {}, {}).branchCode,
                 QStringLiteral("BR-004"));
    }

    void writesAllKeysInOrder() {
        BranchModel branch(QStringLiteral("7"), QStringLiteral("North"), QStringLiteral("555"),
                           QStringLiteral("n@g.in"), QStringLiteral("Ring Rd"), 91, std::nullopt,
                           3);
        // The constructor takes the ids of the places but not their names, so a name is set on its
        // own.
        branch.cityName = QStringLiteral("Pune");
        const Json written = branch.toJson();
        // The order of the keys is compared too, so a new key needs its place both in this list
        // and in the text below.
        QCOMPARE(keysOf(written),
                 QStringList({"id", "branch_name", "branch_code", "contact_number", "branch_email",
                              "branch_address", "total_staff", "total_vehicles", "status",
                              "country_id", "country_name", "state_id", "state_name", "city_id",
                              "city_name", "branch_image_url", "created_at"}));
        // Fields without a value are written as null and not left out. The branch id is written as
        // text, the country and city ids as numbers.
        QCOMPARE(
            dumped(written),
            QStringLiteral(
                R"({"id":"7","branch_name":"North","branch_code":"BR-007","contact_number":"555","branch_email":"n@g.in","branch_address":"Ring Rd","total_staff":8,"total_vehicles":24,"status":"Active","country_id":91,"country_name":null,"state_id":null,"state_name":null,"city_id":3,"city_name":"Pune","branch_image_url":null,"created_at":null})"));
        // What is written reads back as the same branch.
        QCOMPARE(BranchModel::fromJson(written), branch);
    }

    void copyWithKeepsIdsNotGiven() {
        BranchModel branch = BranchModel::fromJson(json(
            R"({"id":3,"branch_status":1,"country_id":1,"state_id":2,"city_id":3,"country_name":"India","total_staff":4})"));
        // The arguments are address, name, contact number and email, then the country, state and
        // city ids. The texts replace what was held even when empty, so QString() clears the
        // contact number. An id of nullopt keeps the held one: 1, 2, 3 with only 9 given becomes
        // 1, 9, 3. So nullopt cannot be used to remove an id.
        const BranchModel edited =
            branch.copyWith(QStringLiteral("New addr"), QStringLiteral("Renamed"), QString(),
                            QStringLiteral("x@g.in"), std::nullopt, 9, std::nullopt);
        QCOMPARE(edited.address, QStringLiteral("New addr"));
        QCOMPARE(edited.branchName, QStringLiteral("Renamed"));
        QCOMPARE(edited.contactNumber, QString());
        QCOMPARE(edited.countryId, std::optional<qint64>(1));
        QCOMPARE(edited.stateId, std::optional<qint64>(9));
        QCOMPARE(edited.cityId, std::optional<qint64>(3));
        QCOMPARE(edited.id, QStringLiteral("3"));
        QCOMPARE(edited.status, QStringLiteral("Active"));
        // The 4 comes from the record. A copy built afresh by the constructor would show 8 here
        // and have no country name.
        QCOMPARE(edited.totalStaff, qint64(4));
        QCOMPARE(edited.countryName, std::optional<QString>(QStringLiteral("India")));
    }

    void metadataForms_data() {
        QTest::addColumn<Json>("data");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("countries");
        QTest::newRow("countries and fields")
            << json(
                   R"({"countries":[{"id":1,"name":"India"},{"id":2,"name":"Nepal"}],"custom_fields":[{"id":1}]})")
            << true << 2;
        // No countries key, or a null one, is still a readable answer and means an empty list.
        QTest::newRow("nothing") << json(R"({})") << true << 0;
        QTest::newRow("null countries") << json(R"({"countries":null})") << true << 0;
        QTest::newRow("countries a single object")
            << json(R"({"countries":{"id":1,"name":"India"}})") << false << 0;
        // One wrong entry makes the whole answer unreadable; the valid country beside it is not
        // kept alone.
        QTest::newRow("a country that is a number")
            << json(R"({"countries":[{"id":1},2]})") << false << 0;
        // A custom_fields of the wrong form is enough to refuse the answer, although its countries
        // are in order.
        QTest::newRow("custom_fields an object")
            << json(R"({"countries":[{"id":1}],"custom_fields":{"a":1}})") << false << 1;
    }
    void metadataForms() {
        QFETCH(Json, data);
        QFETCH(bool, readable);
        QFETCH(int, countries);
        const std::optional<BranchMetadataModel> metadata = BranchMetadataModel::tryFromJson(data);
        QCOMPARE(metadata.has_value(), readable);
        // An unreadable answer has no countries to count, so the column is compared for readable
        // rows only.
        if (metadata)
            QCOMPARE(metadata->countries.size(), countries);
    }
};

KESTROVE_TEST(BranchModelTest)
#include "branch_model_test.moc"
