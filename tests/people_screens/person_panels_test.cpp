// The detail panels that differ by kind (employee services, support staff, accountant edit and
// reload, branch administrator profile) and the user detail page.

#include "people_fixtures.h"
#include "people_kinds.h"
#include "providers/service_provider.h"
#include "records/api/storage_service.h"
#include "records/common/elided_label.h"
#include "records/lists/status_badge.h"
#include "screen_window.h"
#include "screens/users/person_detail_panel.h"
#include "screens/users/person_screen_parts.h"
#include "screens/users/service_line_delegate.h"
#include "screens/users/user_detail_screen.h"
#include "support/test_app.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace PeopleFixtures;

namespace {

// The "label + value" lines of the cards on screen.
QStringList cardLines(const ScreenWindow &screen) {
    // Takes each label's accessible name rather than its text, so a test compares whole lines such
    // as "Join Date : -", in the order findAll returns them.
    QStringList lines;
    for (QLabel *line : screen.findAll<QLabel>("labelValue"))
        lines << line->accessibleName();
    return lines;
}

QString stackedValue(const ScreenWindow &screen, const QString &label) {
    for (QWidget *box : screen.findAll("stackedValue"))
        if (box->accessibleName() == label)
            return box->findChild<QLabel *>("stackedValueText")->text();
    return QStringLiteral("<none>");
}

QString infoValue(const ScreenWindow &screen, const QString &label) {
    for (QWidget *row : screen.findAll("infoRow"))
        if (row->accessibleName() == label)
            return row->findChild<QLabel *>("infoValue")->text();
    return QStringLiteral("<none>");
}

// `name` picks which label of a note row is read: "noteText", "noteNumber" or "noteSubtitle". Each
// row adds one entry, so the same index means the same note across calls while the rows stay
// unchanged.
QStringList noteTexts(const ScreenWindow &screen, const QString &name) {
    QStringList texts;
    for (QWidget *row : screen.findAll("noteRow"))
        texts << row->findChild<QLabel *>(name)->text();
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` fills the table for the
// slot of the same name, which then runs once per row. Tests that show a page create the TestApp
// before the ScreenWindow, so the window is destroyed first and the page never outlives the app
// and its scripted server. Server answers and session data likewise have to be in place before the
// page is built.
class PersonPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void jobBadgeReadsTheFirstTenCharacters_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        // The day loses its leading zero: "05" is expected as "5".
        QTest::newRow("a date") << "2024-03-05"
                                << "Mar"
                                << "5";
        // Only "2024-12-25", the first ten characters, counts; the time after it is ignored.
        QTest::newRow("a date and a time") << "2024-12-25 10:30:00"
                                           << "Dec"
                                           << "25";
        // Eight characters, so there are no ten to read: the month becomes "N/A" and the day stays
        // empty.
        QTest::newRow("too short") << "2024-3-5"
                                   << "N/A"
                                   << "";
        // Ten characters long, so this row tests the separators and not the length.
        QTest::newRow("slashes") << "2024/03/05"
                                 << "N/A"
                                 << "";
        // Has both the right length and dashes, but the dashes stand where a year-first date has
        // digits.
        QTest::newRow("day first") << "05-03-2024"
                                   << "N/A"
                                   << "";
        QTest::newRow("empty") << ""
                               << "N/A"
                               << "";
    }
    void jobBadgeReadsTheFirstTenCharacters() {
        QFETCH(QString, date);
        QFETCH(QString, month);
        QFETCH(QString, day);
        // The extra parentheses are needed: without them the preprocessor would split the macro's
        // arguments at the comma inside the pair's template arguments.
        QCOMPARE(jobBadge(date), (std::pair<QString, QString>(month, day)));
    }

    void employeeDetailShowsCardsAndServices() {
        TestApp app;
        // Blank entries ("mobile", "join_date") and absent ones (date of birth, town) are mixed on
        // purpose, since the panel has to handle both. One service list has a row and the other is
        // empty.
        const Json detail = Json::parse(R"({
            "employee": {"id": "E1", "firstname": "ravi", "lastname": "Kumar", "mobile": "",
                         "email": "r@k.in", "designation": "", "join_date": "", "left_date": "",
                         "gender": "M", "image": "uploads/ravi.png", "country_name": "India",
                         "state_name": "Kerala"},
            "free_services": [{"service_date": "2024-03-05 10:00:00", "job_no": "J5",
                               "customer_name": "Asha"}],
            "paid_services": []})");
        app.server().onJson("GET", "/users/employees/E1", Json{{"data", detail}});
        // The list's record spells the name "Ravi" and the server's "ravi", so the lower-case
        // title below shows that the loaded detail is on screen and not the record the panel was
        // opened with.
        const Json record = person("E1", "Ravi", "Kumar", "", "");
        const PeopleKinds::Kind k = PeopleKinds::kind("employees");
        ScreenWindow screen([k, record](QWidget *parent) { return k.detail(parent, record); });
        // The band appears only after the reply has been handled. Once this wait succeeds, the
        // checks below can read the panel without polling.
        QTRY_VERIFY(screen.find("profileBand"));
        // No display name: the full name in the bar, the band and "Display Name".
        QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("ravi Kumar"));
        QCOMPARE(screen.textOf("profileName"), QStringLiteral("ravi Kumar"));
        QCOMPARE(stackedValue(screen, "Display Name"), QStringLiteral("ravi Kumar"));
        QCOMPARE(stackedValue(screen, "Gender"), QStringLiteral("Male"));
        // The reply has no date of birth entry at all, and this too reads "-".
        QCOMPARE(stackedValue(screen, "Date of Birth"), QStringLiteral("-"));
        // A picture address that does not begin with "http": the upper-cased initial.
        QCOMPARE(screen.textOf("avatarLetter"), QStringLiteral("R"));
        QCOMPARE(screen.textOf("profileMobile"), QStringLiteral("N/A"));
        QCOMPARE(screen.find<ElidedLabel>("profileAddress")->text(), QStringLiteral("No address"));
        // The lines are compared exactly, including their uneven spacing before the colon. A blank
        // "join_date" becomes "-", while a blank "left_date" leaves nothing after the colon.
        QCOMPARE(
            cardLines(screen),
            (QStringList{"Landline No. : -", "Join Date : -", "Left Date : ", "Designation : -",
                         "Country: India", "State: Kerala", "Town/City: -"}));
        QCOMPARE(screen.textOf("jobBadgeMonth"), QStringLiteral("Mar"));
        QCOMPARE(screen.textOf("jobBadgeDay"), QStringLiteral("5"));
        // The service date "2024-03-05 10:00:00" is cut to its date here, while the badge above
        // shows the same date as "Mar" and "5".
        QCOMPARE(screen.textOf("jobLine"), QStringLiteral("J5 | 2024-03-05"));
        // The booking gives a customer but nothing for the part after "||", which therefore reads
        // "-".
        QCOMPARE(screen.textOf("jobSubline"), QStringLiteral("Asha || -"));
        // Exactly one, for the empty "paid_services"; the free services have a row and show no
        // such text.
        QCOMPARE(screen.findAll("noDataText").size(), 1);
    }

    void staffDetailWithoutItsObjectShowsAnEmptyRecord() {
        TestApp app;
        // The reply has no object for the person, only a country beside the place where it would
        // be. The country must still reach its card line.
        app.server().onJson("GET", "/users/support-staff/S1",
                            Json{{"data", {{"country_name", "India"}}}});
        const Json record = person("S1", "Sita", "Ram", "", "");
        const PeopleKinds::Kind k = PeopleKinds::kind("staff");
        ScreenWindow screen([k, record](QWidget *parent) { return k.detail(parent, record); });
        QTRY_VERIFY(screen.find("profileBand"));
        // The title stays empty although the list's record says "Sita Ram": the panel does not
        // fill gaps in the reply from the record it was opened with.
        QCOMPARE(screen.textOf("panelTitle"), QString());
        QCOMPARE(screen.textOf("avatarLetter"), QStringLiteral("S"));
        QCOMPARE(screen.textOf("profileMobile"), QStringLiteral("N/A"));
        QCOMPARE(screen.textOf("profileEmail"), QStringLiteral("N/A"));
        QCOMPARE(screen.find<ElidedLabel>("profileAddress")->text(), QStringLiteral("No address"));
        // Support staff have no join date, left date or designation lines, unlike employees.
        QCOMPARE(cardLines(screen),
                 (QStringList{"Landline No. : -", "Country: India", "State: -", "Town/City: -"}));
    }

    void accountantEditReloadsAndAFailedReloadKeepsTheDetail() {
        TestApp app;
        scriptMetadata(app);
        Json accountant{{"id", "A1"},          {"firstname", "Anu"},     {"lastname", "Pillai"},
                        {"email", "anu@p.in"}, {"mobile", "9000000001"}, {"displayname", "Anu P"},
                        {"branch_id", 1},      {"country_id", 101},      {"address", "3 Fort Rd"}};
        app.server().onJson("GET", "/users/accountants/A1",
                            Json{{"data", {{"accountant", accountant}}}});
        // The last name "Listed" differs from the server's "Pillai", so the form's field tells
        // which of the two records it was given.
        const Json listRecord = person("A1", "Anu", "Listed", "anu@p.in", "9000000001");
        const PeopleKinds::Kind k = PeopleKinds::kind("accountants");
        ScreenWindow screen(
            [k, listRecord](QWidget *parent) { return k.detail(parent, listRecord); });
        QTRY_VERIFY(screen.find("profileEdit"));
        QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("Anu P"));
        // A missing town reads "Not Added" for accountants, where the employee and staff panels
        // show "-".
        QVERIFY(cardLines(screen).contains("Town/City: Not Added"));

        // The form gets the record the panel was opened with; closing it reloads nothing.
        QVERIFY(ScreenInput::click(screen.window(), "profileEdit"));
        QTRY_VERIFY(screen.find("personFormScreen"));
        QCOMPARE(screen.find<AppTextField>("field_lastname")->text(), QStringLiteral("Listed"));
        // The button is looked up inside the form, so a "panelClose" elsewhere in the window
        // cannot be the one clicked.
        QVERIFY(ScreenInput::click(screen.find("personFormScreen"), "panelClose"));
        QTRY_VERIFY(!screen.find("personFormScreen"));
        // A request that must not happen cannot be polled for. The fence comes before the count so
        // that a reload already under way would be included in it.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("GET", "/users/accountants/A1").size(), 1);

        // A save reloads; this reload fails, and the detail loaded before stays.
        QVERIFY(ScreenInput::click(screen.window(), "profileEdit"));
        QTRY_VERIFY(screen.find("personFormScreen"));
        // The branches arrive after the form opens, so "Main" can be chosen only once the dropdown
        // holds its two entries.
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        QVERIFY(ScreenInput::choose(screen.find<SearchableDropdown>("field_country_id"), "India"));
        QVERIFY(ScreenInput::type(screen.find<AppTextField>("field_address"), "x"));
        QVERIFY(ScreenInput::choose(screen.find<AppDropdown>("field_branch"), "Main"));
        // Drops the earlier successful GET answer so that the 503 below is the one the reload
        // meets. This has to wait until the form's dropdowns have been used, because the clearing
        // takes the other scripted answers with it.
        app.server().clearScript();
        // Saving posts to the same path that the detail is read from; only the method tells the
        // two apart.
        app.server().onJson("POST", "/users/accountants/A1", Json{{"status", true}});
        app.server().onJson("GET", "/users/accountants/A1", Json{{"message", "Down"}}, 503);
        QVERIFY(ScreenInput::click(screen.find("personFormScreen"), "saveButton"));
        QTRY_VERIFY(!screen.find("personFormScreen"));
        // One request from opening the panel and one after the save. Closing the form unsaved
        // added none.
        QTRY_COMPARE(app.server().requestsTo("GET", "/users/accountants/A1").size(), 2);
        QTRY_COMPARE(screen.snackText(), QStringLiteral("Error loading accountant details"));
        QCOMPARE(screen.textOf("profileName"), QStringLiteral("Anu P"));
        // The failure is reported in the snack bar alone; no centred message takes the place of
        // the detail.
        QVERIFY(!screen.find("centredText"));
    }

    void branchAdminProfileLines_data() {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QStringList>("lines");
        // Without a "branch_id" the page shows "1". The blank email keeps its line with an empty
        // value, while the absent display name, gender, birth date and address get no line.
        QTest::newRow("the least")
            << Json{{"id", "B1"}, {"firstname", "Om"}, {"email", ""}, {"mobile", "99"}}
            << QStringList{"Full Name=Om", "Email=", "Mobile=99", "Branch ID=1"};
        // The blank "landlineno" gets no line, just like an absent one. Gender "2" is printed as
        // stored here, whereas PersonUi::formatGender turns it into "Other".
        QTest::newRow("gender codes and texts")
            << Json{{"id", "B2"},          {"firstname", "Om"},     {"lastname", "Rao"},
                    {"displayname", "OR"}, {"email", "o@r.in"},     {"mobile", "98"},
                    {"landlineno", ""},    {"branch_id", "7"},      {"gender", "2"},
                    {"dob", "1990-01-01"}, {"address", "1 Main St"}}
            << QStringList{"Full Name=Om Rao",
                           "Display Name=OR",
                           "Email=o@r.in",
                           "Mobile=98",
                           "Branch ID=7",
                           "Gender=2",
                           "Date of Birth=1990-01-01",
                           "Address=1 Main St"};
        // Code "1" is turned into a word on this page. Name, email and mobile keep their lines
        // even when the record lacks them.
        QTest::newRow("female") << Json{{"id", "B3"}, {"gender", "1"}}
                                << QStringList{"Full Name=", "Email=", "Mobile=", "Branch ID=1",
                                               "Gender=Female"};
        // A word is shown as stored, with its lower-case first letter.
        QTest::newRow("male as a word")
            << Json{{"id", "B4"}, {"gender", "male"}}
            << QStringList{"Full Name=", "Email=", "Mobile=", "Branch ID=1", "Gender=male"};
    }
    void branchAdminProfileLines() {
        QFETCH(Json, record);
        QFETCH(QStringList, lines);
        TestApp app;
        // The page gets a finished model and requests nothing, so its rows can be read right after
        // it is built, without polling.
        const BranchAdminModel admin = BranchAdminModel::fromJson(record);
        ScreenWindow screen(
            [admin](QWidget *parent) { return new BranchAdminDetailScreen(admin, parent); });
        QStringList shown;
        for (QWidget *row : screen.findAll("infoRow"))
            shown << row->accessibleName() + "=" + row->findChild<QLabel *>("infoValue")->text();
        QCOMPARE(shown, lines);
        QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("Branch Admin Profile"));
        // The first letter of the full name, such as "O" for "Om Rao"; a record without any name
        // falls back to "B".
        QCOMPARE(screen.textOf("avatarLetter"),
                 admin.fullName().isEmpty() ? QStringLiteral("B") : admin.fullName().left(1));
        // Nothing is loaded.
        QVERIFY(app.fence());
        // Checked after the fence, so that a request sent late would be seen as well.
        QVERIFY(app.server().requestsTo("GET", "/users/branch-admins/" + admin.id).isEmpty());
    }

    // ---- User detail page ---------------------------------------------------------------------

    // No personal value is made up: the map's entries, or with an empty map the signed-in user's
    // own as the session holds them, and "-" for everything else.
    void userDetailShowsOnlyWhatItWasGiven_data() {
        QTest::addColumn<Json>("map");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        const Json session = Json::object();
        // With neither a map nor a session, name, role and status have fixed defaults, and every
        // other line reads "-".
        QTest::newRow("empty map, no session")
            << Json::object() << false << "Staff Profile: Staff Member"
            << QStringList{"Full Name=Staff Member",  "Designation / Role=Staff",
                           "Official Email=-",        "Mobile Number=-",
                           "Assigned Branch=-",       "Joining Date=-",
                           "Compensation / Salary=-", "Account Status=Active",
                           "Aadhaar / ID Card=-",     "Emergency Contact Person=-",
                           "Emergency Mobile=-",      "Residential Address=-"};
        // The role comes from the stored role data and the rest from the stored user data. What
        // neither holds, such as the branch, stays "-".
        QTest::newRow("empty map, the signed-in user")
            << Json::object() << true << "Service Manager Profile: Asha Rao"
            << QStringList{"Full Name=Asha Rao",
                           "Designation / Role=Service Manager",
                           "Official Email=asha@garage.test",
                           "Mobile Number=98200 11111",
                           "Assigned Branch=-",
                           "Joining Date=-",
                           "Compensation / Salary=-",
                           "Account Status=Active",
                           "Aadhaar / ID Card=-",
                           "Emergency Contact Person=-",
                           "Emergency Mobile=-",
                           "Residential Address=12 MG Road, Pune"};
        // The session holds a mobile number and an address, but both lines must read "-": one
        // entry in the map is enough to stop the session from filling the gaps.
        QTest::newRow("a map: that person, never the signed-in user's values")
            << Json{{"name", "Ravi"}, {"role", "Mechanic"}, {"email", "ravi@garage.test"}} << true
            << "Mechanic Profile: Ravi"
            << QStringList{"Full Name=Ravi",
                           "Designation / Role=Mechanic",
                           "Official Email=ravi@garage.test",
                           "Mobile Number=-",
                           "Assigned Branch=-",
                           "Joining Date=-",
                           "Compensation / Salary=-",
                           "Account Status=Active",
                           "Aadhaar / ID Card=-",
                           "Emergency Contact Person=-",
                           "Emergency Mobile=-",
                           "Residential Address=-"};
    }
    void userDetailShowsOnlyWhatItWasGiven() {
        QFETCH(Json, map);
        QFETCH(bool, signedIn);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        TestApp app;
        // The user and role are stored before the page is built, and runTask waits for each write,
        // so the page finds both when it reads the session.
        if (signedIn) {
            app.signIn();
            QVERIFY(runTask(StorageService::instance().saveUserData(json(R"({"id": 7,
                "name": "Asha Rao", "email": "asha@garage.test", "mobile_no": "98200 11111",
                "address": "12 MG Road, Pune"})"))));
            QVERIFY(runTask(StorageService::instance().saveRoleData(
                json(R"({"role_id": 2, "role_name": "Service Manager"})"))));
        }
        ScreenWindow screen([map](QWidget *parent) { return new UserDetailScreen(map, parent); });
        // Polled because the session's values may reach the page after it is built. Once the title
        // is right, the lines below are read directly.
        QTRY_COMPARE(screen.textOf("panelTitle"), title);
        QStringList shown;
        for (QWidget *row : screen.findAll("infoRow"))
            shown << row->accessibleName() + "=" + row->findChild<QLabel *>("infoValue")->text();
        QCOMPARE(shown, lines);
        // Index 2 is the email line and index 3 the mobile line in every data row, so the order of
        // those lists matters. section('=', 1) returns all that follows the first "=".
        QCOMPARE(screen.textOf("userEmail"), lines.at(2).section('=', 1));
        QCOMPARE(screen.textOf("userMobile"), lines.at(3).section('=', 1));
        // Takes the name out of the title: "Mechanic Profile: Ravi" gives "Ravi" and then "R".
        QCOMPARE(screen.textOf("avatarLetter"), title.section(": ", 1).left(1));
        QCOMPARE(screen.find<StatusBadge>("userStatus")->status(), QStringLiteral("Active"));
        // The workshop's holder has no bookings: the heading alone.
        screen.find<QTabWidget>("userTabs")->setCurrentIndex(1);
        // Visibility is what matters: a QTabWidget keeps the pages of unselected tabs as hidden
        // widgets, so finding the list would not show that its tab is open.
        QTRY_VERIFY(screen.find<RecordListView>("serviceRows")->isVisible());
        QCOMPARE(ListRows::count(screen.find<RecordListView>("serviceRows")), 0);
    }

    // Every booking the workshop's holder has, in its order, painted from its row; a change of
    // the holder's list shows at once.
    void userDetailListsTheWorkshopsBookings() {
        TestApp app;
        app.signIn();
        // Scripted before the page exists, because the list is loaded when the service holder
        // starts. The second booking has "done_status" 1 in place of a "status" text, and no
        // number plate.
        app.server().onJson("GET", "/services", json(R"({"data": [
            {"id": 4, "job_no": "JC-0004", "service_type": "repeat", "status": "In Progress",
             "modelname": "Classic 350", "number_plate": "MH12CD5678",
             "customer_name": "Aarav Sharma", "service_date": "2026-01-15", "charge": 3200.6},
            {"id": 6, "job_no": "JC-0006", "service_type": "free", "done_status": 1,
             "modelname": "Activa", "customer_name": "Priya Nair", "service_date": "2026-02-02",
             "charge": 0}]})"));
        ScreenWindow screen(
            [](QWidget *parent) { return new UserDetailScreen(Json::object(), parent); });
        screen.find<QTabWidget>("userTabs")->setCurrentIndex(1);
        auto *rows = screen.find<RecordListView>("serviceRows");
        // Waits for the loaded list to arrive; the row texts after this are read without polling.
        QTRY_COMPARE(ListRows::count(rows), 2);
        QCOMPARE(ListRows::texts(rows, &ServiceLineRow::jobNo),
                 (QStringList{"JC-0004", "JC-0006"}));
        QCOMPARE(ListRows::texts(rows, &ServiceLineRow::serviceType),
                 (QStringList{"Repeat", "Free"}));
        // "In Progress" is the first booking's own status text, and "Completed" is derived from
        // the second one's "done_status" of 1.
        QCOMPARE(ListRows::texts(rows, &ServiceLineRow::status),
                 (QStringList{"In Progress", "Completed"}));
        QCOMPARE(
            ListRows::text(rows, "4", &ServiceLineRow::subtitle),
            QStringLiteral("Classic 350 (MH12CD5678) • Customer: Aarav Sharma • Date: 2026-01-15"));
        // Charges are rounded to whole rupees, so 3200.6 becomes "₹3201". A charge of zero is
        // shown as "₹0" and not as a missing value.
        QCOMPARE(ListRows::texts(rows, &ServiceLineRow::charge), (QStringList{"₹3201", "₹0"}));
        // The rows offer no delete on this page, which is why the deletion below goes through the
        // holder.
        QVERIFY(!ListRows::offers(rows, "4", ListRows::Part::Delete));

        // A booking deleted through the holder leaves the page's rows.
        app.server().onJson("DELETE", "/services/4", json(R"({"success": true})"));
        // Looked up from the page's own widget, so this is the holder whose list the page paints;
        // a separate ServiceProvider would leave these rows unchanged.
        auto *holder =
            &Providers::of(screen.find<QWidget>("userDetailScreen"))->read<ServiceProvider>();
        // runTask returns once the deletion has finished, and the next line compares without
        // polling, so the rows must already have followed the holder's list by then.
        QVERIFY(runTask(holder->deleteService("4")).ok);
        QCOMPARE(ListRows::texts(rows, &ServiceLineRow::jobNo), QStringList{"JC-0006"});
    }

    void userDetailShowsTheMapsEntries_data() {
        QTest::addColumn<Json>("map");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("salary");
        // The letter keeps the name's lower case, unlike the employee panel's avatar, and the
        // salary gets the currency sign without digit grouping.
        QTest::newRow("a whole map")
            << Json{{"name", "ravi"}, {"role", "Mechanic"}, {"salary", 30000}, {"status", "x"}}
            << "Mechanic Profile: ravi"
            << "r"
            << "₹30000";
        // An empty name is not treated like a missing one: the title ends after the colon instead
        // of using "Staff Member", and the letter falls back to "U".
        QTest::newRow("an empty name") << Json{{"name", ""}} << "Staff Profile: "
                                       << "U"
                                       << "-";
        // A salary that is not a number is shown as given, behind the same currency sign. The
        // missing name gives "Staff Member" and so the letter "S".
        QTest::newRow("a salary as text")
            << Json{{"salary", "12k"}} << "Staff Profile: Staff Member"
            << "S"
            << "₹12k";
    }
    void userDetailShowsTheMapsEntries() {
        QFETCH(Json, map);
        QFETCH(QString, title);
        QFETCH(QString, letter);
        QFETCH(QString, salary);
        TestApp app;
        ScreenWindow screen([map](QWidget *parent) { return new UserDetailScreen(map, parent); });
        QCOMPARE(screen.textOf("panelTitle"), title);
        QCOMPARE(screen.textOf("avatarLetter"), letter);
        QCOMPARE(infoValue(screen, "Compensation / Salary"), salary);
    }

    void userDetailNotesLiveWithThePage() {
        TestApp app;
        ScreenWindow screen(
            [](QWidget *parent) { return new UserDetailScreen(Json::object(), parent); });
        screen.find<QTabWidget>("userTabs")->setCurrentIndex(2);
        // No note nobody wrote; where notes are kept is said on the tab and in the dialog.
        QTRY_VERIFY(screen.find("notesKeptNote") && screen.find("notesKeptNote")->isVisible());
        QCOMPARE(screen.textOf("notesKeptNote"),
                 QStringLiteral("Notes are kept on this page only: they are not saved and are "
                                "gone once it closes."));
        QCOMPARE(screen.findAll("noteRow").size(), 0);
        // Only the service holder's own start-up loads (its list and metadata) reach the server.
        QTRY_COMPARE(app.server().requests().size(), 2);

        // Blanks alone: nothing, and the dialog stays.
        QVERIFY(ScreenInput::click(screen.window(), "addNoteButton"));
        QTRY_VERIFY(screen.find("noteDialog"));
        // Searched inside the dialog because the tab behind it has a label of the same name.
        QCOMPARE(screen.find("noteDialog")->findChild<QLabel *>("notesKeptNote")->text(),
                 UserDetailScreen::notesKeptText);
        QVERIFY(ScreenInput::type(screen.find<AppTextField>("noteField"), "   "));
        QVERIFY(ScreenInput::click(screen.find("noteDialog"), "noteSave"));
        QVERIFY(app.allAnswered());
        QVERIFY(screen.find("noteDialog"));
        // Replaces the blanks typed before. The spaces around the text are there to be trimmed:
        // the row must read "Brake check".
        QVERIFY(ScreenInput::retype(screen.find<AppTextField>("noteField"), "  Brake check  "));
        QVERIFY(ScreenInput::click(screen.find("noteDialog"), "noteSave"));
        QTRY_VERIFY(!screen.find("noteDialog"));
        QTRY_COMPARE(noteTexts(screen, "noteText"), QStringList{"Brake check"});
        QVERIFY(ScreenInput::click(screen.window(), "addNoteButton"));
        QTRY_VERIFY(screen.find("noteDialog"));
        QVERIFY(ScreenInput::type(screen.find<AppTextField>("noteField"), "Wheel alignment"));
        QVERIFY(ScreenInput::click(screen.find("noteDialog"), "noteSave"));
        QTRY_VERIFY(!screen.find("noteDialog"));
        // The newest note goes on top, so the second one comes first.
        QTRY_COMPARE(noteTexts(screen, "noteText"),
                     (QStringList{"Wheel alignment", "Brake check"}));
        // Numbers follow the position and not the age: the newest note is 1, and the older one has
        // moved to 2.
        QCOMPARE(noteTexts(screen, "noteNumber"), (QStringList{"1", "2"}));
        // The number in the subtitle follows the position as well, as 200 plus the row number.
        // "Brake check" therefore reads #202 here although it was written first.
        QCOMPARE(noteTexts(screen, "noteSubtitle").first(),
                 QStringLiteral("Logged by Workshop Manager • Note #201"));
        QCOMPARE(noteTexts(screen, "noteSubtitle").last(),
                 QStringLiteral("Logged by Workshop Manager • Note #202"));

        // A new dialog starts empty.
        QVERIFY(ScreenInput::click(screen.window(), "addNoteButton"));
        QTRY_VERIFY(screen.find("noteDialog"));
        QCOMPARE(screen.find<AppTextField>("noteField")->text(), QString());
        QVERIFY(ScreenInput::click(screen.find("noteDialog"), "noteCancel"));
        QTRY_VERIFY(!screen.find("noteDialog"));

        // Removing takes effect at once, without a question.
        for (int i = 0; i < 2; ++i) {
            // Looked up afresh on each pass, because the row used before is gone after its
            // deletion. The click is limited to this row since each row has its own "noteDelete".
            QWidget *top = screen.findAll("noteRow").first();
            QVERIFY(ScreenInput::click(top, "noteDelete"));
        }
        QCOMPARE(screen.findAll("noteRow").size(), 0);
        // Still the two start-up requests: adding and removing notes never reached the server.
        QCOMPARE(app.server().requests().size(), 2);
    }

    void userDetailTabsShowTheirAmpersands() {
        TestApp app;
        ScreenWindow screen(
            [](QWidget *parent) { return new UserDetailScreen(Json::object(), parent); });
        auto *tabs = screen.find<QTabWidget>("userTabs");
        QVERIFY(tabs);
        // What the tab bar draws and reads out: a lone "&" would mark a mnemonic and vanish.
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
        // Checked before use, because Qt returns null when it has no accessible interface for a
        // widget.
        QVERIFY(bar);
        QStringList shown;
        // A tab bar's accessible children include its scroll buttons besides the tabs. The test
        // therefore looks for the two names it needs and does not compare the whole list.
        for (int i = 0; i < bar->childCount(); ++i)
            shown << bar->child(i)->text(QAccessible::Name);
        QVERIFY(shown.contains(QStringLiteral("Jobs & Service Records")));
        QVERIFY(shown.contains(QStringLiteral("Notes & Activity Log")));
    }

    void genderTexts_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The stored codes count from zero: 0, 1 and 2 give "Male", "Female" and "Other".
        QTest::newRow("code 0") << "0"
                                << "Male";
        QTest::newRow("code 1") << "1"
                                << "Female";
        QTest::newRow("code 2") << "2"
                                << "Other";
        QTest::newRow("letter") << "F"
                                << "Female";
        QTest::newRow("word lower") << "male"
                                    << "Male";
        // Words are matched whatever their case, and the result has the standard spelling rather
        // than the stored one.
        QTest::newRow("word mixed") << "fEmale"
                                    << "Female";
        QTest::newRow("other word") << "other"
                                    << "Other";
        // A value that is no known code, letter or word comes back unchanged, so nothing stored is
        // hidden.
        QTest::newRow("as stored") << "x"
                                   << "x";
        // An empty value gives "-", the same text the employee panel shows for its missing values.
        QTest::newRow("empty") << ""
                               << "-";
    }
    void genderTexts() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(PersonUi::formatGender(stored), shown);
    }
};

// The Q_OBJECT class is declared in this .cpp, so the generated .moc has to be included after it;
// without that the class would lack its meta-object code and the test would not link.
KESTROVE_TEST(PersonPanelsTest)
#include "person_panels_test.moc"
