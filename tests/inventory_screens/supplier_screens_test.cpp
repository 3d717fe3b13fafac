// The supplier list, form and detail through their real widgets against the fake server: the
// search and rows, the delete outcomes, the form's checks, name split, address cascade and field
// map, and the detail's header and tabs.

#include "core/app_theme.h"
#include "inventory_screen_fixtures.h"
#include "screens/inventory/supplier_detail_screen.h"
#include "screens/inventory/supplier_form_screen.h"
#include "screens/inventory/supplier_list_screen.h"
#include "screens/inventory/supplier_row_delegate.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/searchable_dropdown.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace InventoryFixtures;
using Part = RecordRowDelegate::Part;

namespace {

// Opens the form for a new supplier, or for editing when one is given, and returns it only once
// the two countries are in the dropdown. It returns null if they don't come in time, so callers
// check the result before using it.
TestWindow *openSupplierForm(TestApp &app, std::optional<SupplierModel> supplier = std::nullopt) {
    scriptInventory(app);
    // The supplier is captured by value, so the page builder holds its own copy and does not
    // depend on this function's parameter.
    TestWindow &screen = app.show([supplier](QWidget *parent) -> QWidget * {
        return new SupplierFormScreen(supplier, parent);
    });
    const bool ready = TestWait::until([&] {
        // The dropdown may not be there on the first tries, so it is looked up afresh each time
        // and checked for null before its items are counted.
        auto *country = screen.find<SearchableDropdown>("field_country_id");
        return country && country->items().size() == 2;
    });
    return ready ? &screen : nullptr;
}

AppTextField *supplierField(TestWindow &screen, const char *name) {
    return screen.find<AppTextField>(QString::fromLatin1(name));
}

// Gives the checked text fields acceptable values but leaves the country unchosen, which
// noCountryStopsTheSave relies on; tests that need a valid form choose it themselves. The blanks
// around "Menon Parts" are deliberate input for addingSendsTheCascadeAndEveryField, which expects
// them trimmed, so changing a value here means changing the expected request there.
void fillValidSupplier(TestWindow &screen) {
    TestInput::type(supplierField(screen, "field_firstname"), "Anil");
    TestInput::type(supplierField(screen, "field_lastname"), "Menon");
    TestInput::type(supplierField(screen, "field_company_name"), " Menon Parts ");
    TestInput::type(supplierField(screen, "field_email"), "anil@menon.test");
    TestInput::type(supplierField(screen, "field_mobile"), "9876543210");
    TestInput::type(supplierField(screen, "field_address"), "Market Road");
}

// Suppliers are built through fromJson rather than set field by field, so the tests can give the
// same fact under different keys, such as "country" by name or "country_id" by number.
SupplierModel supplierOf(const char *text) {
    return SupplierModel::fromJson(json(text));
}

} // namespace

// The form tests follow one pattern: script the server, open the form, change the fields, save,
// then look at the recorded request or the error texts. Much of this happens after a reply, so the
// QTRY checks wait for a state, while a plain QCOMPARE states that something must already hold at
// that moment.
class SupplierScreensTest : public QObject {
    Q_OBJECT
private slots:
    void listSearchesCompanyPersonAndEmail_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty") << "" << QStringList{"7", "8", "9"};
        QTest::newRow("company, blanks and capitals") << "  MALABAR " << QStringList{"7"};
        QTest::newRow("contact person") << "deepa" << QStringList{"8"};
        QTest::newRow("email") << "@apex" << QStringList{"9"};
        // Supplier 7 has the mobile number 9847012345, so a search that looked at numbers would
        // find it here; the empty result shows that it does not.
        QTest::newRow("mobile is not searched") << "98470" << QStringList{};
        QTest::newRow("address is not searched") << "kakkanad" << QStringList{};
    }
    void listSearchesCompanyPersonAndEmail() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        TestWindow *screen = openList<SupplierListScreen>(app, 3);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        // As with the products, the ids are read right after typing and compared in order, so the
        // filter must act at once and keep the list's order.
        QCOMPARE(shownIds(*screen), ids);
        QCOMPARE(screen->cardTitle(), "Supplier Master List");
        QCOMPARE(screen->textOf("centredText"), ids.isEmpty() ? "No suppliers found." : "<none>");
    }

    void rowsShowInitialContactAndReach() {
        TestApp app;
        TestWindow *screen = openList<SupplierListScreen>(app, 3);
        QVERIFY(screen);
        RecordListView *view = screen->listView();
        // A picture address that is not a web address shows the initial; no company: "S".
        QCOMPARE(ListRows::texts(view, &SupplierRowView::initial), (QStringList{"M", "S", "A"}));
        QCOMPARE(ListRows::texts(view, &SupplierRowView::image), (QStringList{"", "", ""}));
        // The contact line joins person and mobile number with a bar, and the line below it joins
        // email and address with a dot. Both are compared as whole texts, so the separators are
        // part of the check.
        QCOMPARE(ListRows::text(view, "7", &SupplierRowView::contact),
                 "Contact: Manoj Pillai | 9847012345");
        QCOMPARE(ListRows::text(view, "7", &SupplierRowView::reach),
                 "manoj@malabar.test • MG Road");
    }

    void deleteKeepsARefusedRowAndSaysWhy_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("message");
        // This reply has no "status" at all: "code": 200 must be enough to count as a confirmed
        // delete and remove row 8.
        QTest::newRow("confirmed")
            << json(R"({"code": 200})") << 200 << QStringList{"7", "9"} << "";
        // The HTTP error keeps the row, and the text shown to the user is the server's own message
        // rather than a general one.
        QTest::newRow("failed") << json(R"({"message": "Supplier has purchases"})") << 409
                                << QStringList{"7", "8", "9"} << "Supplier has purchases";
    }
    void deleteKeepsARefusedRowAndSaysWhy() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, message);
        TestApp app;
        TestWindow *screen = openList<SupplierListScreen>(app, 3);
        QVERIFY(screen);
        // No company: the supplier is named by its contact.
        const DeleteCase expected{"/inventory/suppliers/8",
                                  "8",
                                  "Delete Supplier?",
                                  "Are you sure you want to delete Deepa Rao?",
                                  rowsAfter,
                                  message};
        // An empty result means that the request, dialog, rows and message agreed with the case;
        // otherwise the text names the difference and is printed with the failure.
        const QString mismatch = deleteThroughDialog(app, *screen, expected, reply, status);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Each row spoils one field of an otherwise valid form. An empty error means the typed text
    // must be accepted and the supplier sent.
    void formChecksShowTheirTexts_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("first name") << "field_firstname"
                                    << ""
                                    << "Enter First Name";
        // Blanks alone count as no name, so the check has to look at the trimmed text.
        QTest::newRow("last name blank") << "field_lastname"
                                         << "   "
                                         << "Enter Last Name";
        QTest::newRow("company") << "field_company_name"
                                 << ""
                                 << "Enter Company Name";
        QTest::newRow("email empty") << "field_email"
                                     << ""
                                     << "Enter Email";
        QTest::newRow("email without @") << "field_email"
                                         << "anil.menon.test"
                                         << "Enter valid email";
        QTest::newRow("mobile empty") << "field_mobile"
                                      << ""
                                      << "Enter Mobile No";
        // One digit short of the ten required, which must give a different text from an empty
        // number.
        QTest::newRow("nine digits") << "field_mobile"
                                     << "987654321"
                                     << "Must be exactly 10 digits";
        // The letters are dropped while typing: "98ab76543210x" leaves 98 and 76543210, together
        // 9876543210. That is exactly ten digits, so no error is expected and the form is sent.
        QTest::newRow("letters cannot be typed") << "field_mobile"
                                                 << "98ab76543210x"
                                                 << "";
        QTest::newRow("address") << "field_address"
                                 << ""
                                 << "Enter Address";
    }
    void formChecksShowTheirTexts() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        TestApp app;
        TestWindow *screen = openSupplierForm(app);
        QVERIFY(screen);
        fillValidSupplier(*screen);
        // With a country chosen, the field under test is the only thing that can hold the save
        // back.
        QVERIFY(TestInput::choose(screen->find<SearchableDropdown>("field_country_id"), "India"));
        // The field already holds a valid value, so it has to be replaced; typing more would only
        // add to it.
        QVERIFY(TestInput::retype(screen->find<AppTextField>(field), typed));
        // Requests made while the form was opening are dropped, so what is recorded from here on
        // belongs to the save.
        app.server().clearRequests();
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        // A valid form is sent once its save has run (later on a loaded machine); a refused one
        // sends nothing, seen after every request in flight was answered.
        if (error.isEmpty())
            QTRY_VERIFY(!app.server().requestsTo("POST", "/inventory/suppliers").isEmpty());
        QVERIFY(app.fence());
        QCOMPARE(screen->find<AppTextField>(field)->errorText(), error);
        // For the row with letters, the field itself must hold only the digits, not just pass the
        // check.
        if (field == "field_mobile" && error.isEmpty())
            QCOMPARE(screen->find<AppTextField>(field)->text(), "9876543210");
        // Checked in both directions: a form with an error must send nothing, and one without must
        // send something.
        QCOMPARE(app.server().requestsTo("POST", "/inventory/suppliers").isEmpty(),
                 !error.isEmpty());
    }

    void noCountryStopsTheSave() {
        TestApp app;
        TestWindow *screen = openSupplierForm(app);
        QVERIFY(screen);
        fillValidSupplier(*screen);
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        // The text fields are valid, so the missing country is the only reason for the error. It
        // is waited for because it may appear after the click has returned.
        QTRY_COMPARE(screen->find<SearchableDropdown>("field_country_id")->errorText(),
                     "Select Country");
    }

    void addingSendsTheCascadeAndEveryField() {
        TestApp app;
        TestWindow *screen = openSupplierForm(app);
        QVERIFY(screen);
        // The reply is scripted before the save, so that the form gets its confirmation and can
        // show the success message checked at the end.
        app.server().onJson("POST", "/inventory/suppliers",
                            json(R"({"status": true, "data": {"id": 30, "company_name": "M"}})"));
        fillValidSupplier(*screen);
        QVERIFY(TestInput::type(supplierField(*screen, "field_notes"), " Pays monthly "));
        QVERIFY(TestInput::choose(screen->find<SearchableDropdown>("field_country_id"), "India"));
        // India has id 101, and choosing it must ask for that country's states. The request being
        // recorded does not mean the list is filled, so the next line waits for the items as well;
        // choosing "Kerala" earlier would find nothing to choose.
        QTRY_COMPARE(app.server().requestsTo("GET", "/branch/states/101").size(), 1);
        QTRY_COMPARE(screen->find<SearchableDropdown>("field_state_id")->items().size(), 2);
        QVERIFY(TestInput::choose(screen->find<SearchableDropdown>("field_state_id"), "Kerala"));
        // The same step one level down: Kerala has id 17, which goes into the address of the town
        // request, and Kochi can be chosen only once its list is there.
        QTRY_COMPARE(app.server().requestsTo("GET", "/branch/cities/17").size(), 1);
        QTRY_COMPARE(screen->find<SearchableDropdown>("field_city_id")->items().size(), 1);
        QVERIFY(TestInput::choose(screen->find<SearchableDropdown>("field_city_id"), "Kochi"));
        screen->find<QRadioButton>("genderFemale")->click();
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/inventory/suppliers").size(), 1);
        const RecordedRequest sent =
            app.server().requestsTo("POST", "/inventory/suppliers").first();
        // The parts are compared as one list, so order matters as well as content. The mobile
        // number goes out under two keys, mobile and mobile_no, and so does the town, as city_id
        // and city. An empty landline is still sent, and the blanks around the company and the
        // note are gone.
        QCOMPARE(partTexts(sent),
                 (QStringList{"company_name=Menon Parts", "firstname=Anil", "lastname=Menon",
                              "email=anil@menon.test", "mobile=9876543210", "mobile_no=9876543210",
                              "landline_no=", "gender=Female", "address=Market Road",
                              "country_id=101", "state_id=17", "city_id=301", "city=301",
                              "notes[0][note_text]=Pays monthly"}));
        QTRY_COMPARE(screen->snackText(), "Supplier created successfully");
    }

    void anotherCountryClearsStateAndTown() {
        TestApp app;
        TestWindow *screen = openSupplierForm(app);
        QVERIFY(screen);
        QVERIFY(TestInput::choose(screen->find<SearchableDropdown>("field_country_id"), "India"));
        // Waiting for the items before each choice matters here too: the state and town lists must
        // be loaded from India first, so that there is something to clear.
        QTRY_COMPARE(screen->find<SearchableDropdown>("field_state_id")->items().size(), 2);
        QVERIFY(TestInput::choose(screen->find<SearchableDropdown>("field_state_id"), "Kerala"));
        QTRY_COMPARE(screen->find<SearchableDropdown>("field_city_id")->items().size(), 1);
        // The second country answers with no states, so nothing in its reply could fill the state
        // again.
        app.server().onJson("GET", "/branch/states/102", json(R"({"status": true, "data": []})"));
        QVERIFY(
            TestInput::choose(screen->find<SearchableDropdown>("field_country_id"), "Sri Lanka"));
        // Read without a wait: the state and town must be cleared as the country changes, not when
        // the new list arrives. Until then the form would otherwise hold a Sri Lankan address with
        // an Indian state.
        QVERIFY(!screen->find<SearchableDropdown>("field_state_id")->value());
        QVERIFY(!screen->find<SearchableDropdown>("field_city_id")->value());
        QTRY_COMPARE(app.server().requestsTo("GET", "/branch/states/102").size(), 1);
    }

    void editingSplitsTheNameMatchesThePlaceAndKeepsWhatIsStored_data() {
        // The record is kept as JSON text, because the two rows differ in which keys the server
        // gave. Only the parts listed in "sent" are checked; others may be in the request too.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sent"); // key=value, "<none>" for a key not sent
        // The first word becomes the first name and the rest the last name: "Anil" and "Kumar
        // Menon". The place comes only by name, so " INDIA ", "kerala" and "KOCHI" must be matched
        // to 101, 17 and 301 without regard to capitals or outer blanks. The stored note and
        // picture are not sent again.
        QTest::newRow("three words, place by name, female")
            << R"({"id": 7, "company_name": "Malabar", "name": "Anil Kumar Menon",
                  "email": "a@m.test", "mobile_no": "9847012345", "address": "MG Road",
                  "country": " INDIA ", "state": "kerala", "city": "KOCHI", "gender": "female",
                  "image": "uploads/7.png", "notes": [{"notes": "Old note"}]})"
            << QStringList{"Anil", "Kumar Menon"} << QStringList{"gender=Female",
                                                                 "country_id=101",
                                                                 "state_id=17",
                                                                 "city_id=301",
                                                                 "notes[0][note_text]=<none>",
                                                                 "image=<none>",
                                                                 "_method=PUT"};
        // Here the ids are given and used directly. With no gender in the record none may be sent,
        // since a default would overwrite a value the user was never shown.
        QTest::newRow("ids, no gender from the server")
            << R"({"id": 7, "company_name": "Malabar", "name": "Ravi Kumar",
                  "email": "r@m.test", "mobile_no": "9847012345", "address": "MG Road",
                  "country_id": 101, "state_id": 17, "city_id": 301})"
            << QStringList{"Ravi", "Kumar"}
            << QStringList{"gender=<none>", "country_id=101", "state_id=17", "city=301"};
    }
    void editingSplitsTheNameMatchesThePlaceAndKeepsWhatIsStored() {
        QFETCH(QString, record);
        QFETCH(QStringList, names);
        QFETCH(QStringList, sent);
        TestApp app;
        TestWindow *screen = openSupplierForm(app, supplierOf(record.toUtf8().constData()));
        QVERIFY(screen);
        // An edit goes out as a POST to the supplier's own address, with _method=PUT among its
        // parts, so it is the POST that has to be scripted and counted.
        app.server().onJson("POST", "/inventory/suppliers/7", json(R"({"status": true})"));
        QCOMPARE(screen->textOf("panelTitle"), "Edit Supplier");
        QCOMPARE((QStringList{supplierField(*screen, "field_firstname")->text(),
                              supplierField(*screen, "field_lastname")->text()}),
                 names);
        // The notes field starts empty even when the record has notes: it is for a new note, and
        // filling it would send the old one again with an unchanged save.
        QCOMPARE(supplierField(*screen, "field_notes")->text(), QString());
        // The town is the last step of the cascade, so once it has a value the country and state
        // are settled as well. Saving sooner could send an incomplete place.
        QTRY_VERIFY(screen->find<SearchableDropdown>("field_city_id")->value().has_value());
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/inventory/suppliers/7").size(), 1);
        const RecordedRequest request =
            app.server().requestsTo("POST", "/inventory/suppliers/7").first();
        for (const QString &field : sent) {
            const QString key = field.section(QLatin1Char('='), 0, 0);
            QCOMPARE(key + QLatin1Char('=') + partValue(request, key), field);
        }
        QTRY_COMPARE(screen->snackText(), "Supplier updated successfully");
    }

    // The state and town lists fail (502): the edited supplier's place shows by its name, each
    // failed list says so with "Retry", and an unchanged save sends the place as it was.
    void failedPlaceListsKeepTheEditedPlace_data() {
        QTest::addColumn<bool>("statesFail");
        QTest::addColumn<QStringList>("failures"); // the failure lines shown
        // Even when the states fail, the town list is still tried and fails on its own: the edited
        // supplier already has state 17, so asking for its towns does not depend on the state
        // list.
        QTest::newRow("states and cities")
            << true << QStringList{"field_state_id", "field_city_id"};
        QTest::newRow("cities only") << false << QStringList{"field_city_id"};
    }
    void failedPlaceListsKeepTheEditedPlace() {
        QFETCH(bool, statesFail);
        QFETCH(QStringList, failures);
        TestApp app;
        // openSupplierForm is not used here because the failing replies have to replace the
        // scripted ones before the form is shown.
        scriptInventory(app);
        const Json failed = json(R"({"message": "Bad gateway"})");
        if (statesFail)
            app.server().replaceJson("GET", "/branch/states/101", failed, 502);
        app.server().replaceJson("GET", "/branch/cities/17", failed, 502);
        app.server().onJson("POST", "/inventory/suppliers/7", json(R"({"status": true})"));
        // The record carries both ids and names: the names are what the fields can show without
        // their lists, and the ids are what the save must send back.
        const SupplierModel supplier = supplierOf(R"({"id": 7, "company_name": "Malabar",
            "name": "Anil Menon", "email": "a@m.test", "mobile_no": "9847012345",
            "address": "MG Road", "country_id": 101, "country_name": "India", "state_id": 17,
            "state_name": "Kerala", "city_id": 301, "city_name": "Kochi"})");
        TestWindow &screen = app.show([supplier](QWidget *parent) -> QWidget * {
            return new SupplierFormScreen(supplier, parent);
        });
        // Found hidden too: a line shows only while its list failed.
        const auto line = [&screen](const QString &field) {
            return screen.window()->findChild<QWidget *>(field + "LoadFailure");
        };
        QVERIFY(line("field_state_id") && line("field_city_id"));
        // The town's line is the one to wait for, since it appears in both rows. The state's line
        // is read right after it, so by then the states must have loaded or failed.
        QTRY_VERIFY(line("field_city_id")->isVisible());
        for (const QString name : {"field_state_id", "field_city_id"})
            QCOMPARE(line(name)->isVisible(), failures.contains(name));
        // The names come from the record, because a failed list has no item from which to take the
        // text.
        QCOMPARE(screen.find<SearchableDropdown>("field_state_id")->display()->text(), "Kerala");
        QCOMPARE(screen.find<SearchableDropdown>("field_city_id")->display()->text(), "Kochi");
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/inventory/suppliers/7").size(), 1);
        const RecordedRequest request =
            app.server().requestsTo("POST", "/inventory/suppliers/7").first();
        // An unchanged save must not lose the place: ids that no loaded item confirms are sent as
        // they were stored.
        for (const QString field : {"country_id=101", "state_id=17", "city_id=301", "city=301"}) {
            const QString key = field.section(QLatin1Char('='), 0, 0);
            QCOMPARE(key + QLatin1Char('=') + partValue(request, key), field);
        }
        QTRY_COMPARE(screen.snackText(), "Supplier updated successfully");
    }

    void retryLoadsAFailedPlaceListAgain() {
        TestApp app;
        scriptInventory(app);
        app.server().replaceJson("GET", "/branch/cities/17", json(R"({"message": "Down"})"), 502);
        const SupplierModel supplier = supplierOf(R"({"id": 7, "company_name": "M",
            "name": "Anil Menon", "country_id": 101, "state_id": 17, "city_id": 301,
            "city_name": "Kochi"})");
        TestWindow &screen = app.show([supplier](QWidget *parent) -> QWidget * {
            return new SupplierFormScreen(supplier, parent);
        });
        // The pointer is kept across the retry and asked again below, so a successful load must
        // hide this line rather than delete it.
        QWidget *line = screen.window()->findChild<QWidget *>("field_city_idLoadFailure");
        QVERIFY(line);
        QTRY_VERIFY(line->isVisible());
        // The good reply is put in place before "Retry" is clicked, because the click sends the
        // request again.
        app.server().replaceJson(
            "GET", "/branch/cities/17",
            json(
                R"({"status": true, "data": [{"id": 301, "name": "Kochi"}, {"id": 302, "name": "Kollam"}]})"));
        QVERIFY(TestInput::click(screen.window(), "field_city_idRetry"));
        QTRY_COMPARE(screen.find<SearchableDropdown>("field_city_id")->items().size(), 2);
        QVERIFY(!line->isVisible());
        // Reloading must keep the stored town: of the two items now listed, 301 is still the
        // selected one. The id is a number in the JSON but text in the dropdown.
        QCOMPARE(screen.find<SearchableDropdown>("field_city_id")->value(), QString("301"));
    }

    // A single word fills only the first name, so the last name stays empty and the user has to
    // add it before the supplier can be saved.
    void aOneWordContactStopsAtTheLastName() {
        TestApp app;
        TestWindow *screen =
            openSupplierForm(app, supplierOf(R"({"id": 7, "company_name": "M", "name": "Anil",
                               "email": "a@m.test", "mobile_no": "9847012345"})"));
        QVERIFY(screen);
        QCOMPARE(supplierField(*screen, "field_firstname")->text(), "Anil");
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(supplierField(*screen, "field_lastname")->errorText(), "Enter Last Name");
    }

    void aFailedEditShowsTheServersMessage() {
        TestApp app;
        TestWindow *screen =
            openSupplierForm(app, supplierOf(R"({"id": 7, "company_name": "M", "name": "Anil Menon",
                               "email": "a@m.test", "mobile_no": "9847012345",
                               "address": "MG Road", "country_id": 101})"));
        QVERIFY(screen);
        // The reply is an HTTP 422 with a message, which must reach the user as it is, in the
        // error colour.
        app.server().onJson("POST", "/inventory/suppliers/7",
                            json(R"({"message": "Email already used"})"), 422);
        // The country is set only when its list has been matched with the record. A save before
        // that would stop at the country check and never reach the server.
        QTRY_VERIFY(screen->find<SearchableDropdown>("field_country_id")->value().has_value());
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackText(), "Email already used");
        QCOMPARE(screen->snackColour(), AppTheme::error);
        // After a refused save the form stays open with what was entered, so the user can correct
        // it and try again.
        QCOMPARE(supplierField(*screen, "field_firstname")->text(), "Anil");
    }

    void detailShowsTheFullRecordInItsTabs() {
        TestApp app;
        scriptInventory(app);
        app.server().onJson("GET", "/inventory/suppliers/8", json(R"({"data": {"id": 8,
            "company_name": "Kochi Motors", "name": "", "email": "", "mobile_no": "9847000000",
            "products_supplied": "Brake pads", "state_name": "Kerala", "city_name": "",
            "notes": [{"note": "Call before noon", "attachment": "uploads/a.png"},
                      {"description": "Second"}]}})"));
        // The page is given only an id and a company name, so whatever else it shows must come
        // from the server's reply or be a default.
        const SupplierModel given = supplierOf(R"({"id": 8, "company_name": "Kochi Motors"})");
        TestWindow &screen = app.show([given](QWidget *parent) -> QWidget * {
            return new SupplierDetailScreen(given, parent);
        });
        // The products are missing from the given copy, so their text shows that the reply has
        // arrived; the checks after it can then read the labels directly.
        QTRY_COMPARE(screen.textOf("supplierInfo_products"), "Brake pads");
        QCOMPARE(screen.textOf("supplierDetailName"), "Kochi Motors");
        QVERIFY(screen.find("supplierDetailIcon"));
        // The email comes as an empty text and the landline not at all; both must read "Not Added"
        // instead of leaving a gap.
        QCOMPARE(screen.textOf("supplierInfo_email"), "Not Added");
        QCOMPARE(screen.textOf("supplierInfo_landline"), "Not Added");
        // Neither the given copy nor the reply names a country, so "India" here is the page's
        // default.
        QCOMPARE(screen.textOf("supplierInfo_country"), "India");
        QCOMPARE(screen.textOf("supplierInfo_state"), "Kerala");
        auto *tabs = screen.find<QTabWidget>("supplierTabs");
        QVERIFY(tabs);
        QCOMPARE(tabs->tabText(0), "GENERAL");
        QCOMPARE(tabs->tabText(1), "NOTES");
        // The notes are on the second tab, so it is brought forward before their labels are
        // collected.
        tabs->setCurrentIndex(1);
        QStringList notes;
        for (QLabel *note : screen.findAll<QLabel>("noteText"))
            notes.append(note->text());
        // The text of a note may come under "note" or "description"; both must be read, and the
        // order of the reply kept.
        QCOMPARE(notes, (QStringList{"Call before noon", "Second"}));
        // An attachment that is not a web address shows no picture.
        QVERIFY(!screen.find("noteAttachment"));
    }
};

KESTROVE_TEST(SupplierScreensTest)
#include "supplier_screens_test.moc"
