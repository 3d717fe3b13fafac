// The branch list, its detail panel and the branch form through the real widgets against the fake
// server: the cards (with "—" for counts the server did not send), the panel's rows, the checks on
// trimmed texts, the country, state and city cascade, the bodies (`branchname` / `branch_name`,
// null for a cleared place) and the truthful outcomes of a save.

#include "admin_fixtures.h"
#include "main.h"
#include "providers/branch_provider.h"
#include "screens/admin/branch_form_screen.h"
#include "screens/admin/branch_list_screen.h"
#include "support/list_rows.h"
#include "support/test_registry.h"
#include "widgets/vehicle_sale_card_delegate.h"

#include <QLabel>
#include <QPushButton>

using namespace AdminFixtures;

namespace {

// Branch 5 has every value the tests look at; branch 6 lacks the code, contact, counts and place.
// Their states also come in two forms, the number 1 in `branch_status` and the text "Inactive" in
// `status`, and the cards must read both.
Json branchList() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 5, "branch_name": "Pune Main", "branch_code": "PN-01", "contact_number": "020 555",
         "branch_email": "pune@garage.test", "branch_address": "FC Road", "total_staff": 12,
         "total_vehicles": 340, "branch_status": 1, "country_id": 91, "country_name": "India",
         "state_id": 3, "state_name": "Maharashtra", "city_id": 30, "city_name": "Pune",
         "created_at": "2024-02-01T09:00:00Z"},
        {"id": 6, "branch_name": "Nashik", "branch_address": "Ring Rd", "status": "Inactive"}]})");
}

// Answers for the three steps of the cascade: the countries, the states of a country, the cities
// of a state. Country 91 leads to states 3 and 4, and state 3 to city 30, which is the place of
// branch 5. Country 44 has one state, so its list can be told from India's by its size.
void scriptPlaces(TestApp &app) {
    app.server().onJson("GET", "/branch/metadata",
                        Json::parse(R"({"status": true, "data": {"countries": [
                            {"id": 91, "name": "India"}, {"id": 44, "name": "United Kingdom"}]}})"));
    app.server().onJson("GET", "/branch/states/91",
                        Json::parse(R"({"status": true, "data": [{"id": 3, "name": "Maharashtra"},
                                                                  {"id": 4, "name": "Goa"}]})"));
    app.server().onJson("GET", "/branch/states/44",
                        Json::parse(R"({"status": true, "data": [{"id": 8, "name": "Kent"}]})"));
    app.server().onJson("GET", "/branch/cities/3",
                        Json::parse(R"({"status": true, "data": [{"id": 30, "name": "Pune"}]})"));
}

// The answers are scripted before the page opens, because the page asks for its list as it opens.
// Two rows in the view mean that both branches of branchList() have arrived.
std::unique_ptr<TestWindow> openBranches(TestApp &app) {
    app.signIn();
    app.server().onJson("GET", "/branch/list", branchList());
    scriptPlaces(app);
    return openRoute(QStringLiteral("/branch-list"), [](TestWindow &screen) {
        return ListRows::count(ListRows::view(screen.window())) == 2;
    });
}

RecordListView *cards(TestWindow &screen) {
    return ListRows::view(screen.window());
}

// The edit form of branch 5 opened from its card, once its cascade has arrived.
bool openEditForm(TestWindow &screen) {
    if (!ListRows::click(cards(screen), "5", ListRows::Part::Edit))
        return false;
    // The city is the last step of the cascade, so its single item and the value "30" show that
    // country and state were settled before it. The pointer is tested first because the form may
    // not be up yet. The value is text although the server sent the id as a number.
    return TestWait::until([&] {
        auto *city = screen.find<AppDropdown>("branchCity");
        return city && city->items().size() == 1 && city->value() == QString("30");
    });
}

} // namespace

// The tests script a PUT or POST answer only where a save should reach the server. Most open the
// list through openBranches; those that add a branch sign in and script the places themselves.
class BranchesTest : public QObject {
    Q_OBJECT
private slots:
    // Branch 6 shows what a card does with missing values. Its code is built from the id, 6
    // becoming "BR-006"; phone and e-mail stay empty; both counts become a dash, not a zero, since
    // zero would be a claim about the branch.
    void cardsShowEachBranchAndNoInventedCounts_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("with counts")
            << "5"
            << "Code: PN-01 \u2022 FC Road"
            << "Active"
            << QStringList{"020 555", "pune@garage.test", "12 Employees", "340 Registered"};
        QTest::newRow("without counts") << "6"
                                        << "Code: BR-006 \u2022 Ring Rd"
                                        << "Inactive" << QStringList{"", "", "\u2014", "\u2014"};
    }
    void cardsShowEachBranchAndNoInventedCounts() {
        QFETCH(QString, id);
        QFETCH(QString, subtitle);
        QFETCH(QString, status);
        QFETCH(QStringList, values);
        TestApp app;
        auto screen = openBranches(app);
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Workshop Branches");
        const std::optional<VehicleSaleRowView> row =
            ListRows::row<VehicleSaleRowView>(cards(*screen), id);
        // The row is an optional and is empty when no card has this id, so it is checked before it
        // is read.
        QVERIFY(row);
        QCOMPARE(row->subtitle, subtitle);
        QCOMPARE(row->status, status);
        QCOMPARE(row->values, values);
        // Neither card offers a delete action.
        QVERIFY(!ListRows::offers(cards(*screen), id, ListRows::Part::Delete));
    }

    void thePanelShowsThePlacesItHasAndOpensTheForm() {
        TestApp app;
        auto screen = openBranches(app);
        QVERIFY(screen);
        QVERIFY(ListRows::click(cards(*screen), "6", ListRows::Part::View));
        QTRY_VERIFY(screen->find("branchDetailPanel"));
        QStringList labels;
        for (QWidget *row : screen->findAll("detailRow"))
            labels << row->property("rowLabel").toString();
        // Branch 6 has no phone and no e-mail, yet both rows are expected: the three contact rows
        // do not depend on a value. The place rows and the creation date are absent because the
        // branch has none.
        QCOMPARE(labels, (QStringList{"Phone", "Email", "Address"}));
        QVERIFY(screen->textOf("branchDetailStatus").endsWith("Inactive"));
        QTest::mouseClick(screen->find<QPushButton>("branchDetailClose"), Qt::LeftButton);
        // The first panel must be gone before the second opens, or the search for detail rows
        // could find those of branch 6 again.
        QTRY_VERIFY(screen->panels().isEmpty());

        QVERIFY(ListRows::click(cards(*screen), "5", ListRows::Part::View));
        QTRY_VERIFY(screen->find("branchDetailPanel"));
        labels.clear();
        for (QWidget *row : screen->findAll("detailRow"))
            labels << row->property("rowLabel").toString();
        // Branch 5 adds four rows to the same three, in this order, from the place names and the
        // creation date of its entry.
        QCOMPARE(labels, (QStringList{"Phone", "Email", "Address", "City", "State", "Country",
                                      "Created On"}));
        QTest::mouseClick(screen->find<QPushButton>("editBranchButton"), Qt::LeftButton);
        // The edit button has two effects to check: the form becomes the current page, and the
        // panel does not stay open over it.
        QTRY_VERIFY(qobject_cast<BranchFormScreen *>(screen->page()));
        QVERIFY(screen->panels().isEmpty());
        QCOMPARE(headerTitle(*screen), "Edit Branch");
        QCOMPARE(screen->find<AppTextField>("branchName")->text(), "Pune Main");
    }

    void blanksAndAMissingCountryAreRefused() {
        TestApp app;
        app.signIn();
        scriptPlaces(app);
        app.server().onJson("GET", "/branch/list", branchList());
        auto screen = openRoute(QStringLiteral("/branch-add"), [](TestWindow &shown) {
            return shown.find("branchFormScreen") != nullptr;
        });
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Add Branch");
        // Three spaces are text before trimming and nothing after it, so a check on the raw text
        // would let this name through.
        QVERIFY(TestInput::type(screen->find<AppTextField>("branchName"), "   "));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->find<AppTextField>("branchName")->errorText(),
                     QStringLiteral("Please enter Branch Name"));
        // One press of save marks both fields. The country is compared without a retry because its
        // error belongs to the same check as the name's, which has already shown.
        QCOMPARE(screen->find<AppDropdown>("branchCountry")->errorText(),
                 QStringLiteral("Please select Country"));
        QCOMPARE(requestCount(app, "POST", "/branch"), 0);
    }

    void addingSendsTheCreateBodyAndSaysSoOnlyWhenSaved() {
        TestApp app;
        app.signIn();
        scriptPlaces(app);
        app.server().onJson("GET", "/branch/list", branchList());
        app.server().onJson("POST", "/branch",
                            Json{{"status", true}, {"data", {{"id", 9}, {"branch_name", "Goa"}}}});
        // The window starts on the list and the form is pushed over it, so the list's rows can be
        // read once the branch is saved.
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/branch-list"),
                          QSize(1280, 800));
        QTRY_COMPARE(ListRows::count(cards(screen)), 2);
        screen.navigator()->pushNamed(QStringLiteral("/branch-add"));
        // The drop-down is looked up before it is asked for its items, since the form may not have
        // been built at the first tries. Two items are the two countries of the metadata answer.
        QTRY_VERIFY(screen.find<AppDropdown>("branchCountry") &&
                    screen.find<AppDropdown>("branchCountry")->items().size() == 2);
        QVERIFY(TestInput::type(screen.find<AppTextField>("branchName"), " Goa "));
        QVERIFY(TestInput::type(screen.find<AppTextField>("branchPhone"), "0832"));
        QVERIFY(TestInput::type(screen.find<AppTextField>("branchEmail"), "goa@garage.test"));
        QVERIFY(TestInput::type(screen.find<AppTextField>("branchAddress"), "Panaji"));
        QVERIFY(TestInput::choose(screen.find<AppDropdown>("branchCountry"), "India"));
        // The states arrive only after a country is chosen, so "Goa" cannot be picked until both
        // states of country 91 are there.
        QTRY_COMPARE(screen.find<AppDropdown>("branchState")->items().size(), 2);
        QVERIFY(TestInput::choose(screen.find<AppDropdown>("branchState"), "Goa"));
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        QTRY_COMPARE(requestCount(app, "POST", "/branch"), 1);
        // The create body names the branch `branchname`, while the edit body uses `branch_name`. "
        // Goa " is sent as "Goa", the ids go as numbers, and with no city chosen there is no
        // `city_id` at all.
        COMPARE_JSON(app.server().requestsTo("POST", "/branch").first().json(),
                     Json::parse(R"({"branchname": "Goa", "contact_number": "0832",
                                     "branch_email": "goa@garage.test", "branch_address": "Panaji",
                                     "country_id": 91, "state_id": 4})"));
        QTRY_COMPARE(screen.snackBarText(), "Branch created successfully");
        QCOMPARE(screen.snackBarColour(), AppTheme::accent);
        // The scripted list still holds only branches 5 and 6, so card 9 can come only from the
        // answer to the POST. It is expected in front of the others.
        QTRY_COMPARE(ListRows::texts(cards(screen), RecordListModelBase::IdRole),
                     (QStringList{"9", "5", "6"}));
    }

    void anEditSendsNullForAClearedPlaceAndReloadsOnceSaved() {
        TestApp app;
        auto screen = openBranches(app);
        QVERIFY(screen);
        app.server().onJson("PUT", "/branch/5", Json{{"status", true}});
        QVERIFY(openEditForm(*screen));
        // Another country clears the state and city.
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("branchCountry"), "United Kingdom"));
        QTRY_COMPARE(screen->find<AppDropdown>("branchState")->items().size(), 1);
        // The value is read after Kent has arrived, which shows that a lone state is not chosen by
        // itself and that the old state 3 is gone.
        QCOMPARE(screen->find<AppDropdown>("branchState")->value(), std::nullopt);
        // Taken after the form is open, so loads made up to this point do not count as the reload
        // after the save.
        const int loads = requestCount(app, "GET", "/branch/list");
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(requestCount(app, "PUT", "/branch/5"), 1);
        // The cleared state and city are sent as null. Left out of the body, they would not tell
        // the server that the old ids 3 and 30 no longer apply.
        COMPARE_JSON(app.server().requestsTo("PUT", "/branch/5").first().json(),
                     Json::parse(R"({"branch_name": "Pune Main", "contact_number": "020 555",
                                     "branch_email": "pune@garage.test", "branch_address": "FC Road",
                                     "country_id": 44, "state_id": null, "city_id": null})"));
        QTRY_COMPARE(screen->snackBarText(), "Branch updated successfully");
        QTRY_VERIFY(requestCount(app, "GET", "/branch/list") > loads);
    }

    // The state and town lists fail: the branch's place shows by its names, each failed list
    // says so with "Retry", and an unchanged save sends the place as it was.
    void failedPlaceListsKeepTheBranchsPlace() {
        TestApp app;
        auto screen = openBranches(app);
        QVERIFY(screen);
        const Json failed{{"message", "Bad gateway"}};
        // The working answers from scriptPlaces are replaced before the form opens, because the
        // form asks for both lists as it is filled. The country list is left working.
        app.server().replaceJson("GET", "/branch/states/91", failed, 502);
        app.server().replaceJson("GET", "/branch/cities/3", failed, 502);
        app.server().onJson("PUT", "/branch/5", Json{{"status", true}});
        QVERIFY(ListRows::click(cards(*screen), "5", ListRows::Part::Edit));
        // A line is found only while it shows.
        QTRY_VERIFY(screen->find<QWidget>("branchStateLoadFailure"));
        QTRY_VERIFY(screen->find<QWidget>("branchCityLoadFailure"));
        // With both lists failed, these names can come only from `state_name` and `city_name` in
        // the branch's own entry.
        QCOMPARE(screen->find<AppDropdown>("branchState")->selectedItem()->text, "Maharashtra");
        QCOMPARE(screen->find<AppDropdown>("branchCity")->selectedItem()->text, "Pune");
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(requestCount(app, "PUT", "/branch/5"), 1);
        const Json put = app.server().requestsTo("PUT", "/branch/5").first().json();
        // Only the three place ids matter here. A form that took a failed list for an empty choice
        // would send null for 3 and 30 and so wipe the branch's place.
        COMPARE_JSON((Json::array({put["country_id"], put["state_id"], put["city_id"]})),
                     Json::parse("[91, 3, 30]"));
    }

    // A refusal can come as status 200 with a false `status`, or as an error status with only a
    // message. In both cases the text shown is a fixed opening followed by the server's message.
    void aRefusedOrFailedEditKeepsTheFormAndSaysWhy_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused") << Json{{"status", false}, {"message", "Code in use"}} << 200
                                 << "Error saving branch: Code in use";
        QTest::newRow("rejected") << Json{{"message", "Invalid e-mail"}} << 422
                                  << "Error saving branch: Invalid e-mail";
    }
    void aRefusedOrFailedEditKeepsTheFormAndSaysWhy() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        TestApp app;
        auto screen = openBranches(app);
        QVERIFY(screen);
        app.server().onJson("PUT", "/branch/5", answer, status);
        QVERIFY(openEditForm(*screen));
        // The new name replaces the old text, so after the failure the field must hold exactly
        // "Pune Central".
        QVERIFY(TestInput::retype(screen->find<AppTextField>("branchName"), "Pune Central"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackBarText(), shown);
        QCOMPARE(screen->snackBarColour(), AppTheme::error);
        QVERIFY(qobject_cast<BranchFormScreen *>(screen->page()));
        QCOMPARE(screen->find<AppTextField>("branchName")->text(), "Pune Central");
        // The card shows the branch as it was.
        const auto *branches = &screen->root().read<BranchProvider>();
        // The provider still has the old name, so an edit is not put into the shared list before
        // the server has accepted it.
        QCOMPARE(branches->branches().first().branchName, "Pune Main");
    }
};

// The moc output included below is needed because the Q_OBJECT class lives in this .cpp file.
KESTROVE_TEST(BranchesTest)
#include "branches_test.moc"
