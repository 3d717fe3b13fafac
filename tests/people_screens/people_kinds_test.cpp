// What the five people screens share, checked kind by kind from one table per behaviour: the
// list's frame, loading and empty states, search and delete outcome; the form's checks, the request
// it sends and what a failed save leaves; the detail panel's failure texts.

#include "people_fixtures.h"
#include "people_kinds.h"
#include "records/common/elided_label.h"
#include "records/lists/data_table_card.h"
#include "screen_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QTest>
#include <QToolButton>
#include <algorithm>

using namespace PeopleFixtures;
using namespace Rows;

namespace {

// Snack bar colours, written as alpha, red, green, blue. The tests expect green after a successful
// save, red after a failed save or delete, and the default colour after a customer is deleted or a
// detail panel fails to load.
const QColor kGreen(0xFF44CB7F);
const QColor kRed(0xFFDC3545);
const QColor kDefault(0xFF323232);

// The employee form starts its join date at the current day, so the expected request cannot hold a
// fixed date. The dashes match what that form sends, not the slashes its inputs show.
QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Opens the kind's list and waits until its three rows are there. The answer is scripted before
// the window exists because the list asks for its records as it opens. Failure is returned, not
// asserted, so the calling test can stop itself with QVERIFY; the requests logged on the way help
// to tell a wrong path from a slow list.
bool openListOfThree(TestApp &app, const PeopleKinds::Kind &kind,
                     std::unique_ptr<ScreenWindow> &screen) {
    scriptList(app, kind.path, threePeople());
    screen = std::make_unique<ScreenWindow>(kind.list);
    if (!TestWait::until([&] { return rowCount(*screen) == 3; })) {
        qWarning() << pathsOf(app.server().requests());
        return false;
    }
    // Dropping the requests made while opening lets a test count what follows from zero, such as
    // the single GET that a successful save must cause.
    app.server().clearRequests();
    return true;
}

// Fills every required input of the kind's form with valid values.
bool fillForm(ScreenWindow &screen, const QString &kind) {
    // The branches arrive with the metadata, so nothing can be chosen until the dropdown holds
    // both. A test must therefore call scriptMetadata() before it opens the form, or this wait
    // runs out and the function returns false.
    if (!TestWait::until([&] {
            auto *branch = screen.find<AppDropdown>("field_branch");
            return branch && branch->comboBox()->count() == 2;
        }))
        return false;
    // The && chain stops at the first input that cannot be filled. State, city, gender and the
    // optional texts are left alone, so the requests expected by the add test show the form's
    // starting values for them.
    bool ok = ScreenInput::type(screen.find<AppTextField>("field_firstname"), "Ravi") &&
              ScreenInput::type(screen.find<AppTextField>("field_lastname"), "Kumar") &&
              ScreenInput::type(screen.find<AppTextField>("field_email"), "ravi@kumar.in") &&
              ScreenInput::type(screen.find<AppTextField>("field_password"), "pw1") &&
              ScreenInput::type(screen.find<AppTextField>("field_password_confirmation"), "pw1") &&
              ScreenInput::type(screen.find<AppTextField>("field_mobile"), "9876543210") &&
              ScreenInput::choose(screen.find<AppDropdown>("field_branch"), "Main") &&
              ScreenInput::choose(screen.find<SearchableDropdown>("field_country_id"), "India") &&
              ScreenInput::type(screen.find<AppTextField>("field_address"), "1 Hill St");
    if (kind == QLatin1String("employees"))
        ok = ok && ScreenInput::type(screen.find<AppTextField>("field_designation"), "Fitter");
    // The date is typed to suit each form. The administrators' input takes free text, so the
    // slashes are typed; the employee, staff and accountant inputs insert them, turning 19900131
    // into 1990/01/31. Customers get no date, which is why their expected body has an empty dob.
    if (kind == QLatin1String("admins"))
        ok = ok && ScreenInput::type(screen.find<AppTextField>("field_dob"), "1990/01/31");
    else if (kind != QLatin1String("customers"))
        ok = ok && ScreenInput::type(screen.find<AppTextField>("field_dob"), "19900131");
    return ok;
}

// Collects the error texts in the order findChildren meets the fields. The tests compare the whole
// list, so moving a field within a form can change the expected order even when the same errors
// appear. Hidden fields are left out, since a user could not see their errors.
QStringList visibleErrors(const ScreenWindow &screen) {
    QStringList errors;
    for (FormField *field : screen.window()->findChildren<FormField *>())
        if (field->isVisible() && field->hasError())
            errors << field->errorText();
    return errors;
}

// The record a form edits, as the server would send it.
Json editedRecord(const QString &kind) {
    // The ids agree with scriptMetadata(): country 101, state 5 and city 50 can all be resolved
    // there. Gender is female and the branch is 2, unlike the 0 and 1 that a newly added person is
    // sent with here, so an update that dropped the record's values would show.
    Json record{{"id", "E9"},
                {"firstname", "Meera"},
                {"lastname", "Das"},
                {"email", "meera@das.in"},
                {"mobile", "9000000009"},
                {"gender", "female"},
                {"dob", "1990/02/03"},
                {"country_id", 101},
                {"state_id", 5},
                {"city_id", 50},
                {"address", "9 Lake Rd"}};
    // Branch 2 is "North" in the metadata. The branch administrator test erases this key to get a
    // record without a branch.
    record["branch_id"] = 2;
    // Only the employee form sends a join date and a designation. The join date has slashes here
    // and is expected back with dashes, as 2019-06-01.
    if (kind == QLatin1String("employees")) {
        record["join_date"] = "2019/06/01";
        record["designation"] = "Foreman";
    }
    if (kind == QLatin1String("staff"))
        record["role"] = "Floor Manager";
    return record;
}

// The fields an update sent, as "key=value": the JSON body, or the multipart text fields.
QStringList sentFields(const RecordedRequest &request) {
    // A request without multipart parts is taken to be JSON. Its values are turned into text, so
    // the customer's city can be checked as "city=50" with the same expectation as a multipart
    // field.
    if (request.parts.isEmpty()) {
        QStringList fields;
        const Json body = request.json();
        for (const auto &[key, value] : body.items())
            fields << QString::fromStdString(key) + "=" + JsonReader::text(value);
        return fields;
    }
    return partsOf(request);
}

// The kind's update method: the customer's is a JSON PUT, the others a multipart POST.
QByteArray updateMethod(const QString &kind) {
    // The POST updates also carry "_method=PUT" as their last field, which the edit test checks. A
    // test that scripts the wrong method for a kind would leave the save without its answer.
    return kind == QLatin1String("customers") ? "PUT" : "POST";
}

} // namespace

// Qt Test runs each slot once for every row of the slot with the same name plus "_data", and once
// if there is none. Each run makes its own TestApp, so scripts and recorded requests do not carry
// over. The TestApp is declared before the ScreenWindow so that the window is destroyed first,
// while the application it relies on still exists.
class PeopleKindsTest : public QObject {
    Q_OBJECT
private slots:
    // ---- Lists --------------------------------------------------------------------------------

    void listFrameLoadingAndEmptyStates_data() {
        // The wording differs from kind to kind on purpose, so every text is spelled out per row.
        // The subtitle always contains the count 0 here, because the scripted list is empty.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cardTitle");
        QTest::addColumn<QString>("emptySubtitle");
        QTest::addColumn<QString>("emptyText");
        QTest::addColumn<QString>("whileLoading"); // "centred": an indicator in place of the card
        QTest::newRow("customers") << "customers"
                                   << "Customers"
                                   << "Customer Directory"
                                   << "Total 0 registered customers"
                                   << "No customer records found"
                                   << "centred";
        QTest::newRow("employees") << "employees"
                                   << "Employees"
                                   << "Garage Mechanics & Technicians"
                                   << "Total 0 active staff members"
                                   << "No employees found"
                                   << "Loading employees...";
        QTest::newRow("staff") << "staff"
                               << "Support Staff & Admins"
                               << "Staff Directory"
                               << "List of office personnel and branch managers (0 members)"
                               << "No staff found for this category"
                               << "Loading staff directory...";
        QTest::newRow("accountants") << "accountants"
                                     << "Accountants Directory"
                                     << "Accountant Directory"
                                     << "List of all accountants (0 total)"
                                     << "No accountants found"
                                     << "centred";
        // The administrators use one text for both the page header and the card, so the title and
        // cardTitle columns are equal in this row only.
        QTest::newRow("admins") << "admins"
                                << "Branch Administrators"
                                << "Branch Administrators"
                                << "Total 0 branch admins"
                                << "No branch admins registered"
                                << "Loading...";
    }
    void listFrameLoadingAndEmptyStates() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, cardTitle);
        QFETCH(QString, emptySubtitle);
        QFETCH(QString, emptyText);
        QFETCH(QString, whileLoading);
        TestApp app;
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        // The answer is a valid empty list held back for 400 ms, long enough for the loading state
        // to be seen. The delay is a member of the response, which is why on() is used here in
        // place of onJson(), and it must be scripted before the window opens and sends its
        // request.
        ScriptedResponse slow =
            ScriptedResponse::json(Json{{"status", true}, {"data", Json::array()}});
        slow.delayMs = 400;
        app.server().on("GET", k.path, slow);
        ScreenWindow screen(k.list);
        // The header is compared without a retry: it must be there as soon as the page is built,
        // whatever the server does.
        QCOMPARE(screen.find<ElidedLabel>("headerTitle")->text(), title);

        // There are two styles of loading. Customers and accountants show an indicator and no card
        // at all; the other kinds show the card at once, with a spinner and a text inside it.
        if (whileLoading == QLatin1String("centred")) {
            QTRY_VERIFY(screen.find("centredProgress"));
            QVERIFY(!screen.find("personCard"));
        } else {
            QTRY_COMPARE(screen.textOf("centredText"), whileLoading);
            QVERIFY(
                screen.find<DataTableCard>("personCard")->findChild<QWidget *>("progressSpinner"));
        }
        // The retry outlasts the delayed answer. Waiting for the empty text first matters, because
        // for the two centred kinds the card looked up on the next line does not exist until
        // loading has finished.
        QTRY_COMPARE(screen.textOf("centredText"), emptyText);
        auto *card = screen.find<DataTableCard>("personCard");
        QCOMPARE(card->title(), cardTitle);
        QCOMPARE(card->subtitle(), emptySubtitle);
        // The empty text alone does not prove that loading ended in the card, so the spinner must
        // be gone too.
        QVERIFY(!card->findChild<QWidget *>("progressSpinner"));
    }

    void listSearch_data() {
        // The rows cover the employee and accountant searches, which treat mobile numbers
        // differently. Names, not ids, are expected, in the order of the list.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // "PAINT" is found in "Painter", so the designation is searched without regard to case.
        QTest::newRow("employees by designation") << "employees"
                                                  << "PAINT" << QStringList{"Asha Rao"};
        QTest::newRow("employees by e-mail") << "employees"
                                             << "works.COM" << QStringList{"Bala Iyer"};
        // The employee search lower-cases the mobile number too.
        QTest::newRow("employees by mobile letters") << "employees"
                                                     << "abc44" << QStringList{"Chitra Nair"};
        // Blanks are trimmed to an empty query, which filters nothing and leaves all three rows.
        QTest::newRow("employees, blanks only")
            << "employees"
            << "  " << QStringList{"Asha Rao", "Bala Iyer", "Chitra Nair"};
        QTest::newRow("employees, nothing") << "employees"
                                            << "zzz" << QStringList{};
        // The blanks around the word must go before comparing: " RAO " becomes "rao", which is
        // part of "Asha Rao".
        QTest::newRow("accountants by trimmed name") << "accountants"
                                                     << " RAO " << QStringList{"Asha Rao"};
        // The accountant search compares mobile numbers as stored.
        QTest::newRow("accountants by mobile, as stored") << "accountants"
                                                          << "abc44" << QStringList{};
        // The digits may stand anywhere in the number: 12340 lies inside 9123400002, after the
        // leading 9.
        QTest::newRow("accountants by digits") << "accountants"
                                               << "12340" << QStringList{"Bala Iyer"};
    }
    void listSearch() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openListOfThree(app, PeopleKinds::kind(kind), screen));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("searchField"), typed));
        // There is no retry, so the filtering has to be done by the time the typing helper
        // returns. A search that waited before filtering would need QTRY_COMPARE here.
        QCOMPARE(shownNames(*screen), shown);
        // The subtitle counts the rows shown.
        auto *card = screen->find<DataTableCard>("personCard");
        // The count is looked for with its neighbours, as in "Total 1 active" or "(1 total)".
        // Searching for the bare digit would also accept 1 inside 10 or 12.
        const QString count = QString::number(shown.size());
        const QString subtitle = card->subtitle();
        QVERIFY2(subtitle.contains(" " + count + " ") || subtitle.contains("(" + count + " "),
                 qPrintable(subtitle));
    }

    void deleteShowsTheHoldersOutcome_data() {
        // Each row pairs a server answer with what the user should see. Branch administrators have
        // no rows because their list offers no delete action.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("dialogText");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("rowStays");
        // These are the three kinds of answer: success, a 200 that refuses through its status
        // field, and an error body. The refusal and the error lead to the same fixed text in the
        // snack bar; neither "In use" nor "Server error" is shown.
        const Json done{{"status", true}};
        const Json refused{{"status", false}, {"message", "In use"}};
        const Json broken{{"message", "Server error"}};
        const QString customerText = "You want to delete customer \"Bala Iyer\"?";
        // Customers are the one kind here whose successful delete uses the default colour; the
        // others turn green.
        QTest::newRow("customer deleted")
            << "customers" << true << 200 << done << "Are You Sure?" << customerText
            << "Customer record deleted successfully" << kDefault << false;
        QTest::newRow("customer refused")
            << "customers" << true << 200 << refused << "Are You Sure?" << customerText
            << "Failed to delete customer" << kRed << true;
        QTest::newRow("customer server error")
            << "customers" << true << 500 << broken << "Are You Sure?" << customerText
            << "Failed to delete customer" << kRed << true;
        QTest::newRow("employee deleted") << "employees" << true << 200 << done << "Delete Employee"
                                          << "Are you sure you want to delete Bala Iyer?"
                                          << "Employee deleted" << kGreen << false;
        QTest::newRow("employee refused")
            << "employees" << true << 200 << refused << "Delete Employee"
            << "Are you sure you want to delete Bala Iyer?"
            << "Failed to delete employee" << kRed << true;
        // The invalid QColor only fills the column. When the dialog is cancelled no snack bar is
        // expected, so the test never compares the colour.
        QTest::newRow("employee cancelled")
            << "employees" << false << 200 << done << "Delete Employee"
            << "Are you sure you want to delete Bala Iyer?"
            << "" << QColor() << true;
        QTest::newRow("staff removed") << "staff" << true << 200 << done << "Delete Staff Member"
                                       << "Are you sure you want to delete Bala Iyer?"
                                       << "Staff member removed" << kGreen << false;
        QTest::newRow("staff server error")
            << "staff" << true << 500 << broken << "Delete Staff Member"
            << "Are you sure you want to delete Bala Iyer?"
            << "Failed to remove staff member" << kRed << true;
        // The accountant's success text names the person, while the other kinds use a fixed
        // sentence.
        QTest::newRow("accountant removed")
            << "accountants" << true << 200 << done << "Delete Accountant"
            << "Are you sure you want to remove Bala Iyer?"
            << "Bala Iyer removed" << kGreen << false;
        QTest::newRow("accountant refused")
            << "accountants" << true << 200 << refused << "Delete Accountant"
            << "Are you sure you want to remove Bala Iyer?"
            << "Failed to delete accountant" << kRed << true;
    }
    void deleteShowsTheHoldersOutcome() {
        QFETCH(QString, kind);
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, dialogText);
        QFETCH(QString, snack);
        QFETCH(QColor, colour);
        QFETCH(bool, rowStays);
        TestApp app;
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openListOfThree(app, k, screen));
        // The answer is scripted even for the cancelled row. A delete sent by mistake would then
        // succeed and be recorded, and the checks at the end would catch it through both the
        // request and the missing row.
        app.server().onJson("DELETE", k.path + "/B", answer, status);

        // The row is picked by the record's id. B is Bala Iyer, the middle of the three, whose
        // name the expected dialog texts contain.
        QVERIFY(clickInRow(*screen, "B", "actionDelete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
        QCOMPARE(screen->textOf("dialogTitle"), dialogTitle);
        QCOMPARE(screen->textOf("dialogText"), dialogText);
        // The click is limited to the dialog, so a button with the same name elsewhere in the
        // window cannot be hit.
        QVERIFY(ScreenInput::click(screen->find("confirmDialog"),
                                   confirm ? "dialogConfirm" : "dialogCancel"));
        if (confirm) {
            // The snack bar marks the end of the delete. The row checks further down do not retry,
            // so the list must already have changed, or been left alone, when this text appears.
            QTRY_COMPARE(screen->snackText(), snack);
            QCOMPARE(screen->snackColour(), colour);
            QCOMPARE(app.server().requestsTo("DELETE", k.path + "/B").size(), 1);
        } else {
            // That nothing happened cannot be waited for directly. The dialog has to close and the
            // fence has to pass before the missing snack bar and the missing request mean
            // anything.
            QTRY_VERIFY(!screen->find("confirmDialog"));
            QVERIFY(app.fence());
            QCOMPARE(screen->snackText(), QString());
            QVERIFY(app.server().requestsTo("DELETE", k.path + "/B").isEmpty());
        }
        QCOMPARE(hasRow(*screen, "B"), rowStays);
        // The total guards against a list that lost or reloaded other rows: three remain if the
        // delete failed or was cancelled, two if it worked.
        QCOMPARE(shownNames(*screen).size(), rowStays ? 3 : 2);
    }

    void staffWithTheBranchAdminRoleCannotBeDeleted() {
        TestApp app;
        // The three roles mark the edges of the rule. "BRANCH Admin" differs from the protected
        // role only in case and is protected; "branch admin " has a trailing blank and "Branch
        // Administrator" is longer, and both stay deletable. The comparison thus ignores case but
        // neither trims nor matches a prefix.
        Json people = threePeople();
        people[0]["role"] = "BRANCH Admin";
        people[1]["role"] = "branch admin ";
        people[2]["role"] = "Branch Administrator";
        scriptList(app, "/users/support-staff", people);
        ScreenWindow screen(PeopleKinds::kind("staff").list);
        QTRY_COMPARE(rowCount(screen), 3);
        QStringList deletable;
        for (const QString &id : QStringList{"A", "B", "C"})
            if (offers(screen, id, Part::Delete))
                deletable << id;
        // The extra parentheses keep the comma inside the braces from being read as a separator
        // between the macro's arguments.
        QCOMPARE(deletable, (QStringList{"B", "C"}));
        // The tag shows the role as the server sent it, so folding the case for the comparison
        // must not alter the stored text.
        QCOMPARE(rowText(screen, "A", &PersonRowView::tag), QStringLiteral("BRANCH Admin"));
    }

    void branchAdminsOfferViewAndEditOnly() {
        TestApp app;
        scriptList(app, "/users/branch-admins", threePeople());
        auto screen = std::make_unique<ScreenWindow>(PeopleKinds::kind("admins").list);
        QTRY_COMPARE(rowCount(*screen), 3);
        // Without an add button the form cannot be opened from this list, which is why other tests
        // push it as a page for this kind.
        QVERIFY(!screen->find("addButton"));
        QVERIFY(!screen->find("searchField"));
        QVERIFY(offers(*screen, "A", Part::View));
        QVERIFY(offers(*screen, "A", Part::Edit));
        QVERIFY(!offers(*screen, "A", Part::Delete));
        // The page also asks for the branches (nothing else here looks up their holder).
        QTRY_VERIFY(!app.server().requestsTo("GET", "/branch/list").isEmpty());
    }

    // ---- Forms --------------------------------------------------------------------------------

    void emptyFormReportsEveryRequiredInput_data() {
        // The errors are listed in the order of each form's fields. Customers ask for the mobile
        // number before the e-mail, the others after the passwords, and only employees need a
        // designation.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("customers")
            << "customers"
            << "Add Customer"
            << QStringList{"Enter First Name", "Enter Last Name", "Enter Mobile No",
                           "Enter Email",      "Enter Password",  "Enter Confirm Password",
                           "Select Branch",    "Select Country",  "Enter Address"};
        // The join date starts as today's date.
        QTest::newRow("employees")
            << "employees"
            << "Add Employee"
            << QStringList{"Enter First Name", "Enter Last Name",        "Enter Email",
                           "Enter Password",   "Enter Confirm Password", "Enter Mobile No",
                           "Select Branch",    "Enter Designation",      "Select Country",
                           "Enter Address"};
        // Staff, accountants and administrators share these texts. They differ from the other two
        // forms in small ways, such as "Confirm Password" without "Enter" and the full stop in
        // "Enter Mobile No.", so the lists cannot be merged.
        const QStringList office{"Enter First Name", "Enter Last Name",  "Enter Email",
                                 "Enter Password",   "Confirm Password", "Enter Mobile No.",
                                 "Select Branch",    "Select Country",   "Enter Address"};
        QTest::newRow("staff") << "staff"
                               << "Add Supportstaff" << office;
        QTest::newRow("accountants") << "accountants"
                                     << "Add Accountant" << office;
        QTest::newRow("admins") << "admins"
                                << "Add BranchAdmin" << office;
    }
    void emptyFormReportsEveryRequiredInput() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, errors);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        // The lambda holds its own copy of the kind, so the window can call it without depending
        // on the local variable. Passing nullopt opens the form for adding.
        ScreenWindow screen([k](QWidget *parent) { return k.form(parent, std::nullopt); });
        QCOMPARE(screen.textOf("panelTitle"), title);
        // Waiting for the branches has two effects: the error really means that none was chosen,
        // not that none could be, and the metadata request has been made before the record of
        // requests is cleared.
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        app.server().clearRequests();
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        // Validation is expected to finish within the click, so the errors are compared at once.
        // The fence and the empty request list then show that a failed check stops the save before
        // anything reaches the server.
        QCOMPARE(visibleErrors(screen), errors);
        QVERIFY(app.fence());
        QCOMPARE(pathsOf(app.server().requests()), QStringList{});
    }

    void inputRules_data() {
        // "shown" is what the input holds after typing, which may differ from "typed"; an empty
        // "error" means that the value was accepted.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        // Three forms check the shape of an e-mail address and two do not. The same text is typed
        // in both groups, so the rows pin down that difference.
        for (const QString &kind : QStringList{"staff", "accountants", "admins"})
            QTest::addRow("%s: e-mail without @", qPrintable(kind)) << kind << "field_email"
                                                                    << "ravi.kumar"
                                                                    << "ravi.kumar"
                                                                    << "Enter valid email";
        for (const QString &kind : QStringList{"customers", "employees"})
            QTest::addRow("%s: e-mail is not checked", qPrintable(kind)) << kind << "field_email"
                                                                         << "ravi.kumar"
                                                                         << "ravi.kumar"
                                                                         << "";
        // The mobile rule holds for every kind except administrators: only digits are kept, and
        // there must be exactly ten.
        for (const QString &kind : QStringList{"customers", "employees", "staff", "accountants"}) {
            QTest::addRow("%s: nine digits", qPrintable(kind)) << kind << "field_mobile"
                                                               << "987654321"
                                                               << "987654321"
                                                               << "Must be exactly 10 digits";
            // The letters a and x are dropped while typing, so "98a7654321x5" leaves 9876543215.
            // These are ten digits, which is why no error is expected.
            QTest::addRow("%s: letters and an eleventh digit are refused", qPrintable(kind))
                << kind << "field_mobile"
                << "98a7654321x5"
                << "9876543215"
                << "";
        }
        // The administrators' mobile input neither filters characters nor checks the length; it
        // only has to be filled.
        QTest::newRow("admins: any mobile text") << "admins"
                                                 << "field_mobile"
                                                 << "+91 98a"
                                                 << "+91 98a"
                                                 << "";
        // The formatter inserts a slash after the year and after the month while the digits are
        // typed.
        for (const QString &kind : QStringList{"employees", "staff", "accountants"})
            QTest::addRow("%s: typed date digits", qPrintable(kind)) << kind << "field_dob"
                                                                     << "19900131"
                                                                     << "1990/01/31"
                                                                     << "";
        // The administrators' date is plain text, so even a stray letter stays and saving raises
        // no error for it.
        QTest::newRow("admins: date typed freely") << "admins"
                                                   << "field_dob"
                                                   << "31-01-90x"
                                                   << "31-01-90x"
                                                   << "";
    }
    void inputRules() {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        ScreenWindow screen([k](QWidget *parent) { return k.form(parent, std::nullopt); });
        auto *input = screen.find<AppTextField>(field);
        QVERIFY(ScreenInput::type(input, typed));
        // The text is compared before saving, so any change seen here comes from the input's
        // handling of keystrokes and not from validation.
        QCOMPARE(input->text(), shown);
        // Saving is used only to trigger validation. The other required inputs are still empty, so
        // the form cannot be sent, and their errors are ignored here.
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        QCOMPARE(input->errorText(), error);
    }

    void addSendsTheFormAndTheListReloads_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sent"); // JSON body, or the multipart fields joined by "&"
        QTest::addColumn<QString>("snack");
        // These two pieces hold the fields that the four multipart forms send alike, in order.
        // Branch 1 is "Main" and country 101 is "India" from the metadata. Gender 0 is the form's
        // starting choice, and state and city are empty because fillForm() chooses neither.
        const QString head = "firstname=Ravi&lastname=Kumar&gender=0&email=ravi@kumar.in&"
                             "password=pw1&password_confirmation=pw1&mobile=9876543210&branch=1&";
        const QString tail = "displayname=&landlineno=&country_id=101&state_id=&city_id=&city=&"
                             "address=1 Hill St";
        // The customer body is JSON, and the types count: the branch is the text "1", the country
        // is the number 101, and a state or city that was not chosen is null rather than an empty
        // string.
        QTest::newRow("customers")
            << "customers"
            << R"({"firstname":"Ravi","lastname":"Kumar","gender":"0","mobile":"9876543210","email":"ravi@kumar.in","password":"pw1","password_confirmation":"pw1","dob":"","displayname":"","company_name":"","landlineno":"","tax_id":"","branch":"1","country_id":101,"state_id":null,"city_id":null,"city":null,"address":"1 Hill St","customField":[]})"
            << "Customer created successfully";
        // The employee form puts its own fields between the shared pieces, and sends dates with
        // dashes: 1990/01/31 in the input goes out as 1990-01-31.
        QTest::newRow("employees") << "employees"
                                   << head + "join_date=" + today() +
                                          "&designation=Fitter&left_date=&dob=1990-01-31&" + tail
                                   << "Employee created successfully";
        // The staff form also sends dashes and adds staff_type at the end. Nothing was chosen for
        // it, so "Support Staff" is the starting value.
        QTest::newRow("staff") << "staff"
                               << head + "dob=1990-01-31&" + tail + "&staff_type=Support Staff"
                               << "Staff created successfully";
        // The accountant's date keeps the formatter's slashes.
        QTest::newRow("accountants") << "accountants" << head + "dob=1990/01/31&" + tail
                                     << "Accountant created successfully";
        QTest::newRow("admins") << "admins" << head + "dob=1990/01/31&" + tail
                                << "BranchAdmin created successfully";
    }
    void addSendsTheFormAndTheListReloads() {
        QFETCH(QString, kind);
        QFETCH(QString, sent);
        QFETCH(QString, snack);
        TestApp app;
        // The metadata has to be scripted before the list opens as well as before the form, since
        // fillForm() waits for branches that come from this answer.
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openListOfThree(app, k, screen));
        if (kind == QLatin1String("admins")) {
            // Reached by route name only: a page over the list.
            screen->navigator()->pushPage(k.form(nullptr, std::nullopt));
            QTRY_VERIFY(screen->find("personFormScreen"));
        } else {
            // The other kinds open their form in a side panel over the list, so the panel must be
            // up before any field can be found.
            QVERIFY(ScreenInput::click(screen->window(), "addButton"));
            QTRY_VERIFY(screen->topPanel());
        }
        QVERIFY(fillForm(*screen, kind));
        // Cleared only after filling, so that loading the metadata and the list is not counted
        // with the save.
        app.server().clearRequests();
        // The returned person has a blank e-mail and mobile number although the form sent both.
        // The checks below look at the outgoing request and the messages, not at this answer's
        // content.
        app.server().onJson(
            "POST", k.path,
            Json{{"status", true}, {"data", person("N1", "Ravi", "Kumar", "", "")}});
        QVERIFY(ScreenInput::click(screen->window(), "saveButton"));

        QTRY_COMPARE(screen->snackText(), snack);
        QCOMPARE(screen->snackColour(), kGreen);
        // Success must also close the form. The failed save test relies on the opposite: there the
        // form has to stay.
        QTRY_VERIFY(!screen->find("personFormScreen"));
        const QList<RecordedRequest> posts = app.server().requestsTo("POST", k.path);
        // Exactly one POST, so a click that submitted twice would fail here.
        QCOMPARE(posts.size(), 1);
        // JSON is compared as parsed values. The multipart fields are joined into one string
        // instead, so their order counts, and a missing or additional field fails the test.
        if (kind == QLatin1String("customers")) {
            COMPARE_JSON(posts.first().json(), Json::parse(sent.toStdString()));
        } else {
            QCOMPARE(partsOf(posts.first()).join("&"), sent);
        }
        // Administrators are left out because their form was pushed as a page by the test itself,
        // not opened by the list.
        if (kind != QLatin1String("admins")) {
            // The panel closed with true: the list loads again, once.
            QTRY_COMPARE(app.server().requestsTo("GET", k.path).size(), 1);
        }
    }

    void editSendsAnUpdateOfTheRecord_data() {
        // Only the listed fields are looked for in the request, so each row names the ones that
        // are converted or renamed on the way. The rest of the record may change without touching
        // this table.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QStringList>("expected"); // "key=value" among the sent fields
        QTest::addColumn<QString>("snack");
        // The record's city_id goes out under the key city, female becomes gender 1, and the
        // customer's date keeps its slashes.
        QTest::newRow("customers")
            << "customers" << QByteArray("PUT")
            << QStringList{"dob=1990/02/03", "gender=1", "branch=2", "state_id=5", "city=50"}
            << "Customer updated successfully";
        // Employee dates change from slashes to dashes both for the birth date and for the join
        // date taken from the record.
        QTest::newRow("employees")
            << "employees" << QByteArray("POST") << QStringList{"dob=1990-02-03",
                                                                "join_date=2019-06-01",
                                                                "designation=Foreman",
                                                                "gender=1",
                                                                "branch=2",
                                                                "city=50",
                                                                "_method=PUT"}
            << "Employee updated successfully";
        // The record's role returns as staff_type, which shows that an edit keeps the role rather
        // than the "Support Staff" that a new member gets.
        QTest::newRow("staff") << "staff" << QByteArray("POST")
                               << QStringList{"dob=1990-02-03", "staff_type=Floor Manager",
                                              "branch=2", "_method=PUT"}
                               << "Staff updated successfully";
        QTest::newRow("accountants") << "accountants" << QByteArray("POST")
                                     << QStringList{"dob=1990/02/03", "branch=2", "_method=PUT"}
                                     << "Accountant updated successfully";
        QTest::newRow("admins") << "admins" << QByteArray("POST")
                                << QStringList{"dob=1990/02/03", "branch=2", "_method=PUT"}
                                << "BranchAdmin updated successfully";
    }
    void editSendsAnUpdateOfTheRecord() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, method);
        QFETCH(QStringList, expected);
        QFETCH(QString, snack);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        const Json record = editedRecord(kind);
        // The record is copied into the lambda and turned into the kind's model by form(), so the
        // screen starts from the same JSON that the list would have received.
        ScreenWindow screen([k, record](QWidget *parent) { return k.form(parent, record); });
        // The branches must be loaded before saving; the record's branch 2 can only be selected
        // once the dropdown contains it.
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        QVERIFY(screen.find<QRadioButton>("genderFemale")->isChecked());
        QCOMPARE(screen.find<QPushButton>("saveButton")->isEnabled(), true);
        app.server().clearRequests();
        // The path ends in the record's id, E9. A form that lost the id would send its request
        // elsewhere and leave this script unused.
        app.server().onJson(method, k.path + "/E9", Json{{"status", true}, {"data", record}});
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        QTRY_COMPARE(screen.snackText(), snack);
        const QList<RecordedRequest> sent = app.server().requestsTo(method, k.path + "/E9");
        QCOMPARE(sent.size(), 1);
        const QStringList fields = sentFields(sent.first());
        // The field must also be the last one, not merely present. The customer form sends a real
        // PUT and is not checked for it.
        if (method == "POST")
            QCOMPARE(fields.last(), QStringLiteral("_method=PUT"));
        for (const QString &entry : expected)
            QVERIFY2(fields.contains(entry), qPrintable(entry + " not in " + fields.join("&")));
        // No password was typed: neither password key goes.
        for (const QString &entry : fields)
            QVERIFY2(!entry.startsWith("password"), qPrintable(entry));
    }

    void passwordsGoAsTyped_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed"); // into both password inputs of an edit
        QTest::addColumn<QStringList>("expected");
        // The rule is the same for all five forms, so the rows are made from the shared list of
        // names. A kind added there is tested here without further work.
        for (const QString &kind : PeopleKinds::names) {
            const QByteArray name = kind.toLatin1();
            QTest::newRow(name + " blanks kept")
                << kind << " pw 1 "
                << QStringList{"password= pw 1 ", "password_confirmation= pw 1 "};
            // Blanks only: the stored password stays.
            QTest::newRow(name + " blanks only") << kind << "   " << QStringList{};
        }
    }
    void passwordsGoAsTyped() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        const Json record = editedRecord(kind);
        ScreenWindow screen([k, record](QWidget *parent) { return k.form(parent, record); });
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        // Both inputs get the same text, since a differing confirmation would bring in a second
        // rule that is not under test.
        QVERIFY(ScreenInput::type(screen.find<AppTextField>("field_password"), typed));
        QVERIFY(ScreenInput::type(screen.find<AppTextField>("field_password_confirmation"), typed));
        const QByteArray method = updateMethod(kind);
        app.server().onJson(method, k.path + "/E9", Json{{"status", true}, {"data", record}});
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        // The test waits for the request and not for the snack bar, because only what was sent
        // matters. It also ensures that first() below has an element to return.
        QTRY_COMPARE(app.server().requestsTo(method, k.path + "/E9").size(), 1);
        // The prefix catches password and password_confirmation alike. For blanks only, the
        // expected list is empty, so both keys must be absent and not just sent without a value.
        QStringList passwords;
        for (const QString &entry :
             sentFields(app.server().requestsTo(method, k.path + "/E9").first()))
            if (entry.startsWith("password"))
                passwords << entry;
        QCOMPARE(passwords, expected);
    }

    void addSendsThePasswordAsTyped() {
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind("employees");
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openListOfThree(app, k, screen));
        // The form is pushed directly instead of being opened by the add button; how the form was
        // reached makes no difference to what it sends.
        screen->navigator()->pushPage(k.form(nullptr, std::nullopt));
        QTRY_VERIFY(screen->find("personFormScreen"));
        QVERIFY(fillForm(*screen, "employees"));
        // fillForm() has already typed "pw1" into both inputs, so they are typed anew here. The
        // first and last blanks are the point: trimming would turn " pw 1 " into "pw 1".
        QVERIFY(ScreenInput::retype(screen->find<AppTextField>("field_password"), " pw 1 "));
        QVERIFY(ScreenInput::retype(screen->find<AppTextField>("field_password_confirmation"),
                                    " pw 1 "));
        app.server().onJson("POST", k.path,
                            Json{{"status", true}, {"data", person("N1", "Ravi", "K", "", "")}});
        QVERIFY(ScreenInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", k.path).size(), 1);
        const QStringList fields = partsOf(app.server().requestsTo("POST", k.path).first());
        // The whole entry has to match, blanks included, so a trimmed password would not be found
        // in the list.
        QVERIFY2(fields.contains("password= pw 1 "), qPrintable(fields.join("&")));
        QVERIFY2(fields.contains("password_confirmation= pw 1 "), qPrintable(fields.join("&")));
    }

    // An employee read without a join date shows the record's "Recent" and never sends it back;
    // a date the user types goes.
    void employeeJoinDatePlaceholderIsNotSent_data() {
        QTest::addColumn<QString>("typed"); // empty: the input is left as it opened
        QTest::addColumn<QString>("expected");
        QTest::newRow("left alone") << QString() << QString();
        // The typed digits pass through the input's formatter and then the form's conversion:
        // 20240315 is shown with slashes and sent as 2024-03-15.
        QTest::newRow("typed") << "20240315"
                               << "join_date=2024-03-15";
    }
    void employeeJoinDatePlaceholderIsNotSent() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind("employees");
        Json record = editedRecord("employees");
        // Without this key the model supplies its placeholder text, which the form then shows in
        // the date input.
        record.erase("join_date");
        ScreenWindow screen([k, record](QWidget *parent) { return k.form(parent, record); });
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        auto *joinDate = screen.find<AppTextField>("field_join_date");
        QCOMPARE(joinDate->text(), QStringLiteral("Recent"));
        // The first row types nothing, so the placeholder is still in the input when the form is
        // saved. Skipping the call matters, as retyping an empty text would clear the input and
        // test something else.
        if (!typed.isEmpty())
            QVERIFY(ScreenInput::retype(joinDate, typed));
        app.server().onJson("POST", k.path + "/E9", Json{{"status", true}, {"data", record}});
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        // The success text also proves that the placeholder did not fail the date check and block
        // the save.
        QTRY_COMPARE(screen.snackText(), QStringLiteral("Employee updated successfully"));
        QStringList joinDates;
        for (const QString &entry :
             sentFields(app.server().requestsTo("POST", k.path + "/E9").first()))
            if (entry.startsWith("join_date"))
                joinDates << entry;
        // The complete list is compared: no join_date entry at all when the input was left alone,
        // and exactly one when a date was typed.
        QCOMPARE(joinDates, expected.isEmpty() ? QStringList{} : QStringList{expected});
    }

    // A branch administrator the server sent without a branch has none chosen: the form asks for
    // one instead of sending the record's default branch 1.
    void branchAdminWithoutBranchChoosesOne() {
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind("admins");
        Json record = editedRecord("admins");
        record.erase("branch_id");
        ScreenWindow screen([k, record](QWidget *parent) { return k.form(parent, record); });
        auto *branch = screen.find<AppDropdown>("field_branch");
        QTRY_COMPARE(branch->comboBox()->count(), 2);
        // Checked after the options have loaded, because filling the dropdown must not select its
        // first entry by itself.
        QCOMPARE(branch->value(), std::nullopt);
        // Scripted before the first click, so a save that slipped past the check would be answered
        // and recorded rather than failing for another reason.
        app.server().onJson("POST", k.path + "/E9", Json{{"status", true}, {"data", record}});
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        // The branch is the only error expected, which shows that the remaining fields of the
        // record are complete and pass their checks.
        QTRY_COMPARE(visibleErrors(screen), QStringList{"Select Branch"});
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", k.path + "/E9").isEmpty());

        // The same form is corrected and saved again. "North" has the id 2 in the metadata, so the
        // single request must contain branch=2.
        QVERIFY(ScreenInput::choose(branch, "North"));
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", k.path + "/E9").size(), 1);
        QVERIFY(sentFields(app.server().requestsTo("POST", k.path + "/E9").first())
                    .contains("branch=2"));
    }

    // A form made without a parent and pushed later shows the branches the holder already holds,
    // though the holder does not notify again.
    void formPushedLaterShowsHeldMetadata_data() {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : PeopleKinds::names)
            QTest::newRow(kind.toLatin1()) << kind;
    }
    void formPushedLaterShowsHeldMetadata() {
        QFETCH(QString, kind);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        // The window opens with a blank widget, so no screen has asked for the metadata yet and
        // the explicit fetch on the next line is the first.
        ScreenWindow screen([](QWidget *parent) { return new QWidget(parent); });
        // The fetch finishes before the form exists. A form that filled its dropdown only on a
        // change notification would stay empty, since none follows.
        runTask(screen.users().fetchMetadata());
        QVERIFY(screen.users().metadata());
        // Built without a parent, as a page is before it is pushed; the navigator receives it on
        // the next line.
        QWidget *form = k.form(nullptr, std::nullopt);
        screen.navigator()->pushPage(form);
        QTRY_VERIFY(screen.find("personFormScreen"));
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        // The count stays at one, so the form used the metadata already held and did not fetch it
        // a second time.
        QCOMPARE(app.server().requestsTo("GET", "/users/metadata").size(), 1);
    }

    // Under the application's theme, "No file chosen" reads whole beside "Choose File" in the
    // 650-pixel panel (and in the branch administrator's page).
    void theFileStatusFitsBesideItsButton_data() {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : PeopleKinds::names)
            QTest::newRow(kind.toLatin1()) << kind;
    }
    void theFileStatusFitsBesideItsButton() {
        QFETCH(QString, kind);
        // The font belongs to the whole application, unlike the style sheet, which is set on one
        // window. It is therefore remembered here and set back after the inner block has destroyed
        // the window and the TestApp.
        const QFont appFont = QApplication::font();
        {
            TestApp app;
            scriptMetadata(app);
            const PeopleKinds::Kind k = PeopleKinds::kind(kind);
            std::unique_ptr<ScreenWindow> screen;
            QVERIFY(openListOfThree(app, k, screen));
            // The theme's style sheet on this window and its font, as the program has them.
            const AppTheme theme = AppTheme::lightTheme();
            // Font and style sheet are applied before the form is opened, so its sizes are worked
            // out with the metrics being tested.
            QApplication::setFont(theme.font);
            screen->window()->setStyleSheet(theme.styleSheet);
            if (kind == QLatin1String("admins"))
                screen->navigator()->pushPage(k.form(nullptr, std::nullopt));
            else
                QVERIFY(ScreenInput::click(screen->window(), "addButton"));
            QTRY_VERIFY(screen->find("fileStatus"));
            auto *status = screen->find<QLabel>("fileStatus");
            auto *button = screen->find<QPushButton>("chooseFileButton");
            // A label has no useful width until the layout has run, so the measurements wait for
            // it to be visible and wider than zero.
            QTRY_VERIFY(status->isVisible() && status->width() > 0);
            QCOMPARE(status->text(), QStringLiteral("No file chosen"));
            // text() returns the full string even when the label is too narrow to paint it, so the
            // text comparison alone proves nothing about clipping. The drawn width is measured
            // against the space inside the label's frame, and that space is printed on failure.
            QVERIFY2(status->fontMetrics().horizontalAdvance(status->text()) <=
                         status->contentsRect().width(),
                     qPrintable(QString::number(status->contentsRect().width())));
            // The label must not gain its room by squeezing the button below the width it asks
            // for.
            QVERIFY(button->width() >= button->sizeHint().width());
        }
        QApplication::setFont(appFont);
    }

    // The branch administrator's form has a page of its own: its card fills the page as the
    // branch form's does (at most 1000 pixels), rather than keeping the width of its rows.
    void theBranchAdminPageFillsItsWidth_data() {
        QTest::addColumn<QSize>("size");
        // The drawer's 260 pixels are taken off the width, giving page areas of 1106 by 704 here
        // and 740 by 636 in the next row. One is wider than the card's limit and one is narrower.
        QTest::newRow("1366x768 beside the drawer") << QSize(1366 - 260, 768 - 64);
        QTest::newRow("1000x700 beside the drawer") << QSize(1000 - 260, 700 - 64);
    }
    void theBranchAdminPageFillsItsWidth() {
        QFETCH(QSize, size);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(QStringLiteral("admins"));
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openListOfThree(app, k, screen));
        // The window is resized before the form is pushed, so the page is laid out at the size
        // under test from the start.
        screen->window()->resize(size);
        screen->navigator()->pushPage(k.form(nullptr, std::nullopt));
        QWidget *card = nullptr;
        // The lookup is repeated until the card exists and is visible, and the assignment keeps
        // the pointer for the lines below. The outer parentheses keep the whole condition one
        // macro argument.
        QTRY_VERIFY((card = screen->find<QWidget>("recordFormCard")) && card->isVisible());
        const QWidget *page = card->parentWidget();
        // The card takes the page's width less a margin on each side, up to 1000 pixels. The limit
        // only takes effect on a page wider than 1000 plus both margins.
        QTRY_COMPARE(card->width(), std::min(1000, page->width() - 2 * AppTheme::sidePanelMargin));
    }

    void failedSaveKeepsEverythingTyped_data() {
        // Each row is a different form of refusal, and all of them must leave the form open with
        // its contents.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("snack");
        QTest::newRow("customer refused")
            << "customers" << 422 << Json{{"message", "The email has already been taken."}}
            << "The email has already been taken.";
        QTest::newRow("employee server down")
            << "employees" << 500 << Json{{"message", "Server down"}} << "Server down";
        // With both a general message and a field error in the answer, the field's text is the one
        // shown, and "Invalid" is not.
        QTest::newRow("staff refused with errors")
            << "staff" << 422
            << Json{{"message", "Invalid"},
                    {"errors", {{"mobile", Json::array({"The mobile has already been taken."})}}}}
            << "The mobile has already been taken.";
        // The HTTP status is 200, so the failure is visible only in the body's status field.
        QTest::newRow("accountant status false")
            << "accountants" << 200 << Json{{"status", false}, {"message", "Duplicate mobile"}}
            << "Duplicate mobile";
        // The branch administrator form never shows the server's text.
        QTest::newRow("admin refused")
            << "admins" << 422 << Json{{"message", "The email has already been taken."}}
            << "Failed to save branchAdmin";
    }
    void failedSaveKeepsEverythingTyped() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, snack);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openListOfThree(app, k, screen));
        // The form is pushed as a page for all kinds, so the test does not depend on which lists
        // have an add button.
        screen->navigator()->pushPage(k.form(nullptr, std::nullopt));
        QTRY_VERIFY(screen->find("personFormScreen"));
        QVERIFY(fillForm(*screen, kind));
        app.server().onJson("POST", k.path, answer, status);
        QVERIFY(ScreenInput::click(screen->window(), "saveButton"));

        QTRY_COMPARE(screen->snackText(), snack);
        QCOMPARE(screen->snackColour(), kRed);
        // The form's presence is checked after the snack bar has appeared, when the outcome is
        // known; an earlier check would pass even for a form about to close.
        QVERIFY(screen->find("personFormScreen"));
        QCOMPARE(screen->find<AppTextField>("field_firstname")->text(), QStringLiteral("Ravi"));
        QCOMPARE(screen->find<AppTextField>("field_password")->text(), QStringLiteral("pw1"));
        QCOMPARE(screen->find<AppTextField>("field_address")->text(), QStringLiteral("1 Hill St"));
        // The dropdown's value is the branch id as text, "1", not the label "Main" that was
        // chosen.
        QCOMPARE(screen->find<AppDropdown>("field_branch")->value(),
                 std::optional<QString>(QStringLiteral("1")));
        // The button must be usable again, or the second attempt below could not be made.
        QVERIFY(screen->find<QPushButton>("saveButton")->isEnabled());
        // Nothing was added to the list.
        QCOMPARE(screen->users().customers().size() + screen->users().employees().size() +
                     screen->users().supportStaff().size() + screen->users().accountants().size() +
                     screen->users().branchAdmins().size(),
                 qsizetype(3));
        // The user can submit again.
        app.server().clearScript();
        app.server().onJson("POST", k.path,
                            Json{{"status", true}, {"data", person("N2", "Ravi", "K", "", "")}});
        QVERIFY(ScreenInput::click(screen->window(), "saveButton"));
        QTRY_VERIFY(!screen->find("personFormScreen"));
    }

    void unconfirmedUpdateFallsBackToTheFormsOwnText_data() {
        // Customers have no row: their update is a PUT, while the answer below is scripted for
        // POST.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("snack");
        QTest::newRow("employees") << "employees"
                                   << "Failed to save employee";
        QTest::newRow("staff") << "staff"
                               << "Failed to save staff";
        QTest::newRow("accountants") << "accountants"
                                     << "Failed to save accountant";
        QTest::newRow("admins") << "admins"
                                << "Failed to save branchAdmin";
    }
    void unconfirmedUpdateFallsBackToTheFormsOwnText() {
        QFETCH(QString, kind);
        QFETCH(QString, snack);
        TestApp app;
        scriptMetadata(app);
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        const Json record = editedRecord(kind);
        ScreenWindow screen([k, record](QWidget *parent) { return k.form(parent, record); });
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        // A 2xx answer that confirms nothing and says nothing.
        app.server().onJson("POST", k.path + "/E9", Json{{"queued", 1}});
        QVERIFY(ScreenInput::click(screen.window(), "saveButton"));
        // The snack text is the form's own, since the answer has no message to show. A success
        // code alone must not count as saved, so the colour is red and the form stays open.
        QTRY_COMPARE(screen.snackText(), snack);
        QCOMPARE(screen.snackColour(), kRed);
        QVERIFY(screen.find("personFormScreen"));
    }

    // ---- Detail panels ------------------------------------------------------------------------

    void detailFailures_data() {
        // Administrators have no rows because their kind has no detail panel.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("snack");
        // The wording separates two cases: "Failed to load" when the answer succeeds but has no
        // data, and "Error loading" when the request itself fails. The server's own "Boom" is not
        // shown.
        const Json empty{{"status", true}};
        const Json broken{{"message", "Boom"}};
        QTest::newRow("customer without data")
            << "customers" << 200 << empty << "Failed to load customer details";
        QTest::newRow("customer error")
            << "customers" << 500 << broken << "Error loading customer details";
        QTest::newRow("employee without data")
            << "employees" << 200 << empty << "Failed to load employee details";
        // This row uses 404 where the others use 500, and the text keeps the same form, so a
        // missing record gets no message of its own.
        QTest::newRow("employee error")
            << "employees" << 404 << broken << "Error loading employee details";
        QTest::newRow("staff without data")
            << "staff" << 200 << empty << "Failed to load support staff details";
        QTest::newRow("staff error")
            << "staff" << 500 << broken << "Error loading support staff details";
        QTest::newRow("accountant without data")
            << "accountants" << 200 << empty << "Failed to load accountant details";
        QTest::newRow("accountant error")
            << "accountants" << 500 << broken << "Error loading accountant details";
    }
    void detailFailures() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, snack);
        TestApp app;
        const PeopleKinds::Kind k = PeopleKinds::kind(kind);
        ScriptedResponse reply = ScriptedResponse::json(answer, status);
        // The delay leaves time to check the loading state, which is compared below without a
        // retry. Without it the answer could arrive first and the spinner would be gone.
        reply.delayMs = 200;
        app.server().on("GET", k.path + "/B", reply);
        // This is the record as the list would hold it, B or Bala Iyer, matching the id in the
        // scripted path. The panel starts from it and asks the server for the full version.
        const Json record = threePeople()[1];
        ScreenWindow screen([k, record](QWidget *parent) { return k.detail(parent, record); });
        // While loading: the list record's name and a spinner.
        QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("Bala Iyer"));
        QVERIFY(screen.find("centredProgress"));
        QTRY_COMPARE(screen.snackText(), snack);
        // Unlike a failed save, a failed load is reported in the default colour and not in red.
        QCOMPARE(screen.snackColour(), kDefault);
        QCOMPARE(screen.textOf("centredText"), QStringLiteral("Data not available"));
        // The name from the list record stays in the title after the failure, so the user can
        // still see whose details are missing.
        QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("Bala Iyer"));
        QVERIFY(!screen.find("centredProgress"));
    }
};

// The class is declared in a source file, so the moc output included below is needed to provide
// the code behind Q_OBJECT; without it the test does not link.
KESTROVE_TEST(PeopleKindsTest)
#include "people_kinds_test.moc"
