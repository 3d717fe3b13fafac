/*
 * Drives the customer list, form and detail screens against a scripted server and checks both what
 * they show and what they send. A test creates its TestApp first, scripts the answers the screen
 * will ask for, opens the screen in a ScreenWindow, works its widgets by object name, and then
 * reads the visible texts and the recorded requests. Answers must be scripted before the step that
 * triggers their request. Recorded requests pile up within a test, so they are cleared before a
 * step whose traffic is counted. QTRY checks wait for loads and replies, while plain checks cover
 * what must hold at once.
 */
#include "people_fixtures.h"
#include "providers/settings_provider.h"
#include "records/common/elided_label.h"
#include "records/lists/data_table_card.h"
#include "records/lists/status_badge.h"
#include "screen_window.h"
#include "screens/users/customer_screens.h"
#include "support/key_presses.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/busy_button.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace PeopleFixtures;
using namespace Rows;

namespace {

// Serves both as the path of the whole collection and, with "/" and an id added, as the path of
// one customer.
const QString kCustomers = QStringLiteral("/users/customers");

// A plain function, so that it can be handed to ScreenWindow as the maker of the screen, which
// supplies the parent.
QWidget *customerList(QWidget *parent) {
    return new CustomerListScreen(parent);
}

// Gives an empty string when no count label is found, so a missing selection bar ends in a failed
// comparison and not in a null dereference.
QString selectionText(ScreenWindow &screen) {
    QLabel *count = screen.find<QLabel>(QStringLiteral("selectionCount"));
    return count ? count->text() : QString();
}

// A list showing the three customers.
bool openList(TestApp &app, std::unique_ptr<ScreenWindow> &screen) {
    // The answer has to be in place before the window is built, because building it starts the
    // load.
    scriptList(app, kCustomers, threePeople());
    screen = std::make_unique<ScreenWindow>(customerList);
    (void)TestWait::until([&] { return rowCount(*screen) == 3; });
    // The outcome of the wait is dropped and the count taken again here. QVERIFY cannot be used,
    // as it returns without a value and this function returns bool; the requests seen are printed
    // instead, to tell a wrong path from a slow load.
    if (rowCount(*screen) != 3) {
        qWarning() << pathsOf(app.server().requests());
        return false;
    }
    // Forgets the requests of the first load, so that a test can count just those it causes, such
    // as the single reload after an add.
    app.server().clearRequests();
    return true;
}

// The stored forms differ from those the form sends: gender "FEMALE" goes out as "1" and branch_id
// 2 as the string "2". The date is year first, unlike one picked in the calendar. The ids 101, 5
// and 50 show as India, Kerala and Kochi.
Json customerRecord() {
    return Json{{"id", "C7"},
                {"firstname", "Meera"},
                {"lastname", "Das"},
                {"email", "meera@das.in"},
                {"mobile", "9000000007"},
                {"gender", "FEMALE"},
                {"dob", "1990-01-31"},
                {"company_name", "Das Motors"},
                {"tax_id", "GST7"},
                {"branch_id", 2},
                {"country_id", 101},
                {"state_id", 5},
                {"city_id", 50},
                {"address", "7 Beach Road"},
                {"image", "https://img.example/meera.png"}};
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills a table for
// the slot it is named after, which then runs once for each row, with a new TestApp each time.
class CustomerScreensTest : public QObject {
    Q_OBJECT
private slots:
    void rowsShowTheCustomersFields() {
        TestApp app;
        // Declared after the app so that it is destroyed before it: locals go in reverse order,
        // and the window must not outlive the app it runs in.
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        // The avatar falls back to the first letter of the name: "Asha Rao" gives "A".
        QCOMPARE(rowText(*screen, "A", &PersonRowView::avatarText), QStringLiteral("A"));
        // No singular form.
        QCOMPARE(rowText(*screen, "A", &PersonRowView::namePill), QStringLiteral("1 Vehicles"));
        QCOMPARE(rowText(*screen, "A", &PersonRowView::email), QStringLiteral("asha@rao.in"));
        // The second customer has no address, so the row shows a fixed text in its place.
        QCOMPARE(rowText(*screen, "B", &PersonRowView::address),
                 QStringLiteral("No address provided"));
        auto *card = screen->find<DataTableCard>("personCard");
        QCOMPARE(card->title(), QStringLiteral("Customer Directory"));
        // Checked before it is used on the next line, since a failed QVERIFY leaves the test and
        // so prevents a null dereference.
        QVERIFY(screen->find<ElidedLabel>("headerTitle"));
        QCOMPARE(screen->find<ElidedLabel>("headerTitle")->text(), QStringLiteral("Customers"));
    }

    void searchIsTrimmedAndLowerCased_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // Trimmed and lower-cased this becomes "asha r", which runs across the first and last name
        // of "Asha Rao". The blank inside is kept; only those at the ends go.
        QTest::newRow("name with blanks and capitals") << "  ASHA r " << QStringList{"Asha Rao"};
        QTest::newRow("e-mail in any case") << "works.com" << QStringList{"Bala Iyer"};
        QTest::newRow("digits of a mobile") << "12340" << QStringList{"Bala Iyer"};
        // Mobile numbers are compared as stored: lower-case letters do not find "ABC...".
        QTest::newRow("letters against a stored mobile") << "abc44" << QStringList{};
        // Trimming leaves nothing to search for, and an empty search hides no row.
        QTest::newRow("blanks only show everyone")
            << "   " << QStringList{"Asha Rao", "Bala Iyer", "Chitra Nair"};
    }
    void searchIsTrimmedAndLowerCased() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        auto *search = screen->find<AppTextField>("searchField");
        // Typing alone filters the rows: no key or button is needed to start the search, and the
        // names are compared straight after.
        QVERIFY(ScreenInput::type(search, typed));
        QCOMPARE(shownNames(*screen), shown);
        // The card must stay even when no row matches, as it does for "abc44".
        QVERIFY(screen->find<DataTableCard>("personCard"));
        // The clear icon shows while the field holds any text, blanks included.
        QVERIFY(search->suffixAction()->isVisible());
        if (shown.isEmpty())
            QCOMPARE(screen->textOf("centredText"), QStringLiteral("No customer records found"));
        // The icon empties the field, which brings back all three rows and hides the icon itself.
        search->suffixAction()->trigger();
        QCOMPARE(shownNames(*screen).size(), 3);
        QVERIFY(!search->suffixAction()->isVisible());
    }

    // The selection is kept apart from the search: rows hidden by a search stay ticked and
    // counted. Select All is judged by the shown rows alone, but unticking it clears everything.
    void selectionCountsRowsHiddenBySearch() {
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        // The bar exists for the user only while something is ticked, so its absence is also how
        // the later checks recognise an empty selection.
        QVERIFY(!screen->find("selectionBar"));
        QVERIFY(clickInRow(*screen, "A", "rowCheckBox"));
        QVERIFY(clickInRow(*screen, "B", "rowCheckBox"));
        QCOMPARE(selectionText(*screen), QStringLiteral("2 item(s) selected"));
        QVERIFY(isSelected(*screen, "A"));

        // Leaves one ticked row in sight and hides the other, "B"; the count must stay at 2.
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("searchField"), "asha"));
        QCOMPARE(shownNames(*screen), QStringList{"Asha Rao"});
        QCOMPARE(selectionText(*screen), QStringLiteral("2 item(s) selected"));
        // Every row shown is ticked: Select All shows ticked, whatever the search hides.
        QVERIFY(screen->find<QCheckBox>("selectAllCheckBox")->isChecked());

        // Checked exactly when every row shown is ticked.
        screen->find<AppTextField>("searchField")->clear();
        // A second click on a ticked row unticks it, which leaves "A" as the only one selected.
        QVERIFY(clickInRow(*screen, "B", "rowCheckBox"));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("searchField"), "in"));
        QVERIFY(clickInRow(*screen, "C", "rowCheckBox"));
        // The two are "A", ticked since the start, and "C", ticked just now.
        QCOMPARE(selectionText(*screen), QStringLiteral("2 item(s) selected"));
        QVERIFY(screen->find<QCheckBox>("selectAllCheckBox")->isChecked());
        // Unchecking it empties the whole selection, the hidden "A" included.
        screen->find<QCheckBox>("selectAllCheckBox")->click();
        QVERIFY(!screen->find("selectionBar"));
        // All rows have to be in sight again before the state of "A" can be read from its row.
        screen->find<AppTextField>("searchField")->clear();
        QVERIFY(!isSelected(*screen, "A"));
    }

    // The bar says how many of the ticked rows a search hides: the count and the bulk delete
    // take them too.
    void selectionBarSaysHowManyAreHidden_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("hidden");
        // Two empty strings: no search is typed and no note is expected.
        QTest::newRow("all shown") << QString() << QString();
        // With "A" and "B" ticked, a search for "asha" hides only "B", so one of the two is out of
        // sight; "chitra" hides both.
        QTest::newRow("one hidden") << "asha"
                                    << "1 of them hidden";
        QTest::newRow("both hidden") << "chitra"
                                     << "2 of them hidden";
    }
    void selectionBarSaysHowManyAreHidden() {
        QFETCH(QString, search);
        QFETCH(QString, hidden);
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        QVERIFY(clickInRow(*screen, "A", "rowCheckBox"));
        QVERIFY(clickInRow(*screen, "B", "rowCheckBox"));
        // Typing is skipped for the row without a search, which checks the screen as it stands
        // after the ticks.
        if (!search.isEmpty())
            QVERIFY(ScreenInput::type(screen->find<AppTextField>("searchField"), search));
        QCOMPARE(selectionText(*screen), QStringLiteral("2 item(s) selected"));
        // Only a shown note is found.
        auto *note = screen->find<QLabel>("selectionHidden");
        // A missing note counts as an empty text, which matches the empty string in the table. One
        // comparison thus covers both a note with the right number and no note at all.
        QCOMPARE(note ? note->text() : QString(), hidden);
        screen->find<AppTextField>("searchField")->clear();
        QVERIFY(!screen->find("selectionHidden"));
    }

    void selectAllSelectsTheVisibleRowsOnly() {
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        // Mobile numbers are searched too: "0000" occurs in those of the first two customers and
        // not in that of the third.
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("searchField"), "0000"));
        // The extra parentheses keep the commas of the braced list from being read as further
        // macro arguments.
        QCOMPARE(shownNames(*screen), (QStringList{"Asha Rao", "Bala Iyer"}));
        // Ticks the two rows in sight. Had it also taken the hidden third one, the count would
        // read 3.
        screen->find<QCheckBox>("selectAllCheckBox")->click();
        QCOMPARE(selectionText(*screen), QStringLiteral("2 item(s) selected"));
        QVERIFY(screen->find<QCheckBox>("selectAllCheckBox")->isChecked());
        // More rows show once the search is cleared: no longer all selected.
        screen->find<AppTextField>("searchField")->clear();
        QVERIFY(!screen->find<QCheckBox>("selectAllCheckBox")->isChecked());
        // With two of three rows ticked, a click completes the selection and does not clear it, so
        // the count goes from 2 to 3. The click after that, with all ticked, empties it.
        screen->find<QCheckBox>("selectAllCheckBox")->click();
        QCOMPARE(selectionText(*screen), QStringLiteral("3 item(s) selected"));
        screen->find<QCheckBox>("selectAllCheckBox")->click();
        QVERIFY(!screen->find("selectionBar"));
    }

    void bulkDeleteConfirmsFirstAndReportsFailures() {
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        QVERIFY(clickInRow(*screen, "A", "rowCheckBox"));
        QVERIFY(clickInRow(*screen, "B", "rowCheckBox"));
        // Hides both ticked rows, so everything that follows acts on customers the user cannot see
        // at that moment.
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("searchField"), "chitra"));
        app.server().onJson("DELETE", kCustomers + "/A", Json{{"status", true}});
        // The refusal is in the body, as status false, and no error code is passed. The screen has
        // to read the status field to count this as a failure.
        app.server().onJson("DELETE", kCustomers + "/B",
                            Json{{"status", false}, {"message", "Customer has invoices"}});

        QTest::mouseClick(screen->find<QToolButton>("bulkDeleteButton"), Qt::LeftButton);
        // Nothing goes before the user confirms; the count includes the row the search hides.
        QTRY_VERIFY(screen->find("confirmDialog"));
        QCOMPARE(screen->textOf("dialogText"),
                 QStringLiteral("You want to delete 2 selected customer(s)?"));
        // That no request was made means little until one under way has had time to arrive, hence
        // the fence before the check.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("DELETE", kCustomers + "/A").isEmpty());
        QTest::mouseClick(screen->find<QPushButton>("dialogConfirm"), Qt::LeftButton);

        // Of the two deletions "A" succeeds and "B" is refused, which gives 1 of 2. The total
        // counts the customers tried, not the failures.
        QTRY_COMPARE(screen->snackText(),
                     QStringLiteral("Failed to delete 1 of 2 customer record(s)"));
        QCOMPARE(screen->snackColour(), QColor(0xFFDC3545));
        // The record also holds other requests, such as reloads, so only the DELETE lines are
        // kept. The comparison then proves that each customer was asked for once, "A" before "B".
        QStringList deletes;
        for (const QString &path : pathsOf(app.server().requests()))
            if (path.startsWith("DELETE"))
                deletes << path;
        QCOMPARE(deletes, (QStringList{"DELETE /users/customers/A", "DELETE /users/customers/B"}));
        // The refused one stays listed and selected, so that it can be tried again.
        QCOMPARE(selectionText(*screen), QStringLiteral("1 item(s) selected"));
        screen->find<AppTextField>("searchField")->clear();
        // "A" has left the list, and "B" is back in sight once the search is cleared.
        QCOMPARE(shownNames(*screen), (QStringList{"Bala Iyer", "Chitra Nair"}));
    }

    // The bulk delete shows over the rows once one is ticked: Tab reaches it before them.
    void tabReachesTheBulkDeleteBeforeTheRows() {
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        // The bulk delete button is there only with a selection, so one row is ticked first.
        QVERIFY(clickInRow(*screen, "C", "rowCheckBox"));
        auto *remove = screen->find<QToolButton>("bulkDeleteButton");
        QTRY_VERIFY(remove && remove->isVisible());
        auto *rows = screen->find<QWidget>("recordListView");
        QVERIFY(rows);
        // Both corners are mapped to the window, because positions inside different parents cannot
        // be compared directly.
        QVERIFY(remove->mapTo(screen->window(), QPoint(0, 0)).y() <
                rows->mapTo(screen->window(), QPoint(0, 0)).y());
        // The walk starts from the search field, as a user would go on from there with the
        // keyboard.
        screen->find<QWidget>("searchField")->setFocus(Qt::TabFocusReason);
        QStringList walked;
        // Stops on reaching the list, or after 30 presses, so that a focus chain that never gets
        // there ends in a failure and not in an endless loop.
        for (int tab = 0; tab < 30 && !walked.contains("recordListView"); ++tab) {
            KeyPresses::press(Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            // A press that leaves nothing focused is written down as well, so that the joined path
            // in the failure message shows where focus was lost.
            walked << (now ? now->objectName() : QStringLiteral("<none>"));
        }
        const qsizetype bulk = walked.indexOf(QStringLiteral("bulkDeleteButton"));
        // indexOf gives -1 for a name not found. The first half catches a button never reached;
        // the second fails also when the list was never reached, since no index from 0 up is below
        // -1.
        QVERIFY2(bulk >= 0 && bulk < walked.indexOf(QStringLiteral("recordListView")),
                 qPrintable(walked.join(QLatin1Char(','))));
    }

    // Cancelling must leave everything as it was: no request, the row still ticked and no message
    // shown.
    void bulkDeleteCancelledDeletesNothing() {
        TestApp app;
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        QVERIFY(clickInRow(*screen, "C", "rowCheckBox"));
        QTest::mouseClick(screen->find<QToolButton>("bulkDeleteButton"), Qt::LeftButton);
        QTRY_VERIFY(screen->find("dialogCancel"));
        QCOMPARE(screen->textOf("dialogText"),
                 QStringLiteral("You want to delete 1 selected customer(s)?"));
        QTest::mouseClick(screen->find<QPushButton>("dialogCancel"), Qt::LeftButton);
        // The dialog has to be gone before the checks below, so that they look at the state after
        // the cancel and not at one still changing.
        QTRY_VERIFY(!screen->find("confirmDialog"));
        QVERIFY(app.fence());
        QCOMPARE(pathsOf(app.server().requestsTo("DELETE", kCustomers + "/C")), QStringList{});
        QCOMPARE(selectionText(*screen), QStringLiteral("1 item(s) selected"));
        QCOMPARE(screen->snackText(), QString());
    }

    void emptyListAfterLoading() {
        TestApp app;
        // An empty array is a successful load with no rows, so the text below is the outcome of a
        // load and not of an error.
        scriptList(app, kCustomers, Json::array());
        ScreenWindow screen(customerList);
        QTRY_VERIFY(screen.find<QLabel>("centredText"));
        QCOMPARE(screen.textOf("centredText"), QStringLiteral("No customer records found"));
        auto *selectAll = screen.find<QCheckBox>("selectAllCheckBox");
        // With no rows, "every row shown is ticked" would hold trivially, yet the box must stay
        // clear. Clicking it selects nothing, so no bar appears either.
        QVERIFY(!selectAll->isChecked());
        selectAll->click();
        QVERIFY(!screen.find("selectionBar"));
    }

    void firstLoadShowsACentredIndicator() {
        TestApp app;
        ScriptedResponse slow = ScriptedResponse::json(Json{{"data", threePeople()}});
        // Holds the answer back for 300 ms, long enough for the indicator to be seen before the
        // rows replace it.
        slow.delayMs = 300;
        app.server().on("GET", kCustomers, slow);
        ScreenWindow screen(customerList);
        QTRY_VERIFY(screen.find("centredProgress"));
        // Indicator and card exclude each other: the card comes only with the data, and the
        // indicator goes when it does.
        QVERIFY(!screen.find("personCard"));
        QTRY_COMPARE(rowCount(screen), 3);
        QVERIFY(!screen.find("centredProgress"));
    }

    // ---- Form ---------------------------------------------------------------------------------

    void datePickedIsSentAsMonthDayYear() {
        TestApp app;
        scriptMetadata(app);
        // An empty customer opens the form for adding, so the date field starts blank and shows
        // its hint.
        ScreenWindow screen([](QWidget *parent) { return new CustomerFormScreen({}, parent); });
        auto *dob = screen.find<AppDatePicker>("field_dob");
        QVERIFY(dob);
        QCOMPARE(dob->hint(), QStringLiteral("MM/DD/YYYY"));
        dob->openPopup();
        // The calendar is to be had only once the popup has opened, so the test waits for it
        // before using it.
        QTRY_VERIFY(dob->calendar());
        // Sends the calendar's own signal, which spares finding the cell of the day on screen.
        // Month and day are padded to two digits: 7 March 1985 becomes "03/07/1985".
        emit dob->calendar()->clicked(QDate(1985, 3, 7));
        QCOMPARE(dob->text(), QStringLiteral("03/07/1985"));
        auto *form = screen.window()->findChild<CustomerFormScreen *>();
        // Reads what the form would send, without saving: the shown text and the sent value must
        // be the same.
        QCOMPARE(QString::fromStdString(form->fieldsMap()["dob"].get<std::string>()),
                 QStringLiteral("03/07/1985"));
    }

    void editingOpensWithTheRecordAndSendsItsStoredValues() {
        TestApp app;
        scriptMetadata(app);
        // The form gets a model made from server JSON, the same kind of data a list row would give
        // it, so the reading of the record is tested along with the form.
        const CustomerModel customer = CustomerModel::fromJson(customerRecord());
        ScreenWindow screen(
            [customer](QWidget *parent) { return new CustomerFormScreen(customer, parent); });
        QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("Edit Customer"));
        QCOMPARE(screen.find<QPushButton>("saveButton")->text(), QStringLiteral("UPDATE CUSTOMER"));
        QVERIFY(screen.find<QRadioButton>("genderFemale")->isChecked());
        // The record has an image address, so the form reports a picture although no file was
        // chosen.
        QCOMPARE(screen.textOf("fileStatus"), QStringLiteral("Existing Image"));
        // The state and city of the record show once the cascade has loaded them.
        QTRY_COMPARE(screen.find<SearchableDropdown>("field_city_id")->display()->text(),
                     QStringLiteral("Kochi"));
        QCOMPARE(screen.find<SearchableDropdown>("field_state_id")->display()->text(),
                 QStringLiteral("Kerala"));
        QCOMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->currentText(),
                 QStringLiteral("North"));
        // A stored date is shown as the server holds it and is not turned into the month-first
        // form used for picked dates.
        QCOMPARE(screen.find<AppDatePicker>("field_dob")->text(), QStringLiteral("1990-01-31"));

        app.server().onJson("PUT", kCustomers + "/C7",
                            Json{{"status", true}, {"data", customerRecord()}});
        QTest::mouseClick(screen.find<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(app.server().requestsTo("PUT", kCustomers + "/C7").size(), 1);
        // The branch goes as the string "2" but the places as the numbers 101, 5 and 50, with the
        // city under both "city_id" and "city". Fields the record lacks, such as "displayname", go
        // as empty strings and not as missing keys.
        const RecordedRequest put = app.server().requestsTo("PUT", kCustomers + "/C7").first();
        // No password typed: neither password key; the stored date of birth goes back as it is.
        COMPARE_JSON(put.json(), Json::parse(R"({"firstname":"Meera","lastname":"Das",
            "gender":"1","mobile":"9000000007","email":"meera@das.in","dob":"1990-01-31",
            "displayname":"","company_name":"Das Motors","landlineno":"","tax_id":"GST7",
            "branch":"2","country_id":101,"state_id":5,"city_id":50,"city":50,
            "address":"7 Beach Road","customField":[]})"));
        QTRY_COMPARE(screen.snackText(), QStringLiteral("Customer updated successfully"));
    }

    // A customer the server holds with its place by name only (as the seeds are) opens with that
    // place chosen and sends its ids; with the state and town lists failing, a customer holding
    // ids shows them by name, says so with "Retry", and sends them unchanged.
    void editingKeepsThePlaceWhateverItsListsDo_data() {
        QTest::addColumn<Json>("place");
        QTest::addColumn<bool>("listsFail");
        QTest::addColumn<QStringList>("shown"); // country, state, city
        QTest::addColumn<Json>("sent");         // country_id, state_id, city_id
        // Case and blanks around a name are ignored when it is matched to the lists: "india", "
        // Kerala " and "KOCHI" find 101, 5 and 50, and the fields show the spelling of the lists.
        QTest::newRow("names only")
            << Json::parse(R"({"country_name": "india",
            "state_name": " Kerala ", "city_name": "KOCHI"})")
            << false << QStringList{"India", "Kerala", "Kochi"} << Json::parse("[101, 5, 50]");
        // Here the state and city names can come only from the record, because their lists never
        // arrive. The ids must survive the failure.
        QTest::newRow("ids, lists failing") << Json::parse(R"({"country_id": 101,
            "state_id": 5, "city_id": 50, "country_name": "India", "state_name": "Kerala",
            "city_name": "Kochi"})") << true << QStringList{"India", "Kerala", "Kochi"}
                                            << Json::parse("[101, 5, 50]");
    }
    void editingKeepsThePlaceWhateverItsListsDo() {
        QFETCH(Json, place);
        QFETCH(bool, listsFail);
        QFETCH(QStringList, shown);
        QFETCH(Json, sent);
        TestApp app;
        scriptMetadata(app);
        if (listsFail) {
            const Json failed{{"message", "Bad gateway"}};
            // Only the states of country 101 and the cities of state 5 are made to fail; the other
            // answers from scriptMetadata stand, so the country can still be loaded.
            app.server().replaceJson("GET", "/branch/states/101", failed, 502);
            app.server().replaceJson("GET", "/branch/cities/5", failed, 502);
        }
        Json record = customerRecord();
        // Removes the ids first, so that the "names only" row really has none. The update below
        // then puts back just the keys the table row gives.
        for (const char *key : {"country_id", "state_id", "city_id"})
            record.erase(key);
        record.update(place);
        const CustomerModel customer = CustomerModel::fromJson(record);
        ScreenWindow screen(
            [customer](QWidget *parent) { return new CustomerFormScreen(customer, parent); });
        // The city depends on the state and the state on the country, so once the city shows, the
        // other two can be compared without waiting.
        QTRY_COMPARE(screen.find<SearchableDropdown>("field_city_id")->display()->text(),
                     shown.at(2));
        QCOMPARE(screen.find<SearchableDropdown>("field_country_id")->display()->text(),
                 shown.at(0));
        QCOMPARE(screen.find<SearchableDropdown>("field_state_id")->display()->text(), shown.at(1));
        // Found hidden too: a line shows only while its list failed.
        for (const char *name : {"field_state_idLoadFailure", "field_city_idLoadFailure"}) {
            // Looks through all children, hidden ones included. The lookup by screen.find would
            // miss a line that is not shown, and the test needs it in both cases.
            auto *line = screen.window()->findChild<QWidget *>(name);
            QVERIFY(line);
            QTRY_COMPARE(line->isVisible(), listsFail);
        }

        app.server().onJson("PUT", kCustomers + "/C7",
                            Json{{"status", true}, {"data", customerRecord()}});
        QTest::mouseClick(screen.find<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(app.server().requestsTo("PUT", kCustomers + "/C7").size(), 1);
        const Json put = app.server().requestsTo("PUT", kCustomers + "/C7").first().json();
        // Puts the three ids in the order of the table's last column. The inner parentheses keep
        // the commas from splitting the macro's arguments.
        COMPARE_JSON((Json::array({put["country_id"], put["state_id"], put["city_id"]})), sent);
        QTRY_COMPARE(screen.snackText(), QStringLiteral("Customer updated successfully"));
    }

    void choosingAnotherCountryClearsStateAndCity() {
        TestApp app;
        scriptMetadata(app);
        // Choosing Nepal, country 102, asks for its states, so that path needs an answer; an empty
        // list will do.
        app.server().onJson("GET", "/branch/states/102",
                            Json{{"status", true}, {"data", Json::array()}});
        const CustomerModel customer = CustomerModel::fromJson(customerRecord());
        ScreenWindow screen(
            [customer](QWidget *parent) { return new CustomerFormScreen(customer, parent); });
        // Waits until the record's own places are filled in. Otherwise the state and city might be
        // empty simply because they had not loaded yet, and clearing them would prove nothing.
        QTRY_COMPARE(screen.find<SearchableDropdown>("field_city_id")->display()->text(),
                     QStringLiteral("Kochi"));
        QVERIFY(ScreenInput::choose(screen.find<SearchableDropdown>("field_country_id"), "Nepal"));
        auto *form = screen.window()->findChild<CustomerFormScreen *>();
        COMPARE_JSON(form->fieldsMap()["country_id"], Json(102));
        // A default Json is null: the old ids 5 and 50 must not go out together with the new
        // country.
        COMPARE_JSON(form->fieldsMap()["state_id"], Json());
        COMPARE_JSON(form->fieldsMap()["city"], Json());
        QTRY_COMPARE(app.server().requestsTo("GET", "/branch/states/102").size(), 1);
    }

    void addWithAPictureGoesAsMultipartAndTheListReloads() {
        TestApp app;
        // Scripted before the list opens, because the form opened from the list asks for its
        // branches and countries from the same server.
        scriptMetadata(app);
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        // Holds the picture file and deletes it at the end of the test, so it has to live until
        // the upload is done.
        QTemporaryDir dir;
        // The file picker answers with this image, so no system dialog opens when the button is
        // clicked.
        app.plugins().filePicker->answers = {{imageFile(dir)}};

        QTest::mouseClick(screen->find<QPushButton>("addButton"), Qt::LeftButton);
        QTRY_VERIFY(screen->topPanel());
        // The branches load after the panel opens; choosing one before both are there would fail.
        QTRY_COMPARE(screen->find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        QCOMPARE(screen->textOf("panelTitle"), QStringLiteral("Add Customer"));
        // The blanks around the name are dropped on sending: the request carries "firstname=Ravi".
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_firstname"), " Ravi "));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_lastname"), "Kumar"));
        // The field takes digits only, so the "x" is dropped as it is typed and ten digits remain.
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_mobile"), "98x76543210"));
        QCOMPARE(screen->find<AppTextField>("field_mobile")->text(), QStringLiteral("9876543210"));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_email"), "ravi@kumar.in"));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_password"), "secret1"));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_password_confirmation"),
                                  "secret1"));
        QVERIFY(ScreenInput::choose(screen->find<AppDropdown>("field_branch"), "Main"));
        QVERIFY(ScreenInput::choose(screen->find<SearchableDropdown>("field_country_id"), "India"));
        // Each place list loads after the one above it is chosen. The waits for 2 states and 1
        // city keep the test from choosing out of a list that is still empty.
        QTRY_COMPARE(screen->find<SearchableDropdown>("field_state_id")->items().size(), 2);
        QVERIFY(ScreenInput::choose(screen->find<SearchableDropdown>("field_state_id"), "Kerala"));
        QTRY_COMPARE(screen->find<SearchableDropdown>("field_city_id")->items().size(), 1);
        QVERIFY(ScreenInput::choose(screen->find<SearchableDropdown>("field_city_id"), "Kochi"));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_address"), "1 Hill St"));
        QTest::mouseClick(screen->find<QPushButton>("chooseFileButton"), Qt::LeftButton);
        QTRY_COMPARE(screen->textOf("fileStatus"), QStringLiteral("face.png"));

        // Drops the requests of the form's own loading, so that the GET counted at the end can
        // only be the reload after the save.
        app.server().clearRequests();
        app.server().onJson(
            "POST", kCustomers,
            Json{{"status", true}, {"data", person("N1", "Ravi", "Kumar", "", "")}});
        QTest::mouseClick(screen->find<QPushButton>("saveButton"), Qt::LeftButton);

        QTRY_VERIFY(screen->panels().isEmpty());
        QTRY_COMPARE(screen->snackText(), QStringLiteral("Customer created successfully"));
        QCOMPARE(screen->snackColour(), QColor(0xFF44CB7F));
        const RecordedRequest post = app.server().requestsTo("POST", kCustomers).first();
        // Order matters in this comparison. Blanks around text are gone, untouched fields go as
        // empty parts, gender is 0 though none was chosen, and the custom fields go as the text
        // "[]". The picture comes last, as a file.
        QCOMPARE(partsOf(post), (QStringList{"firstname=Ravi",
                                             "lastname=Kumar",
                                             "gender=0",
                                             "mobile=9876543210",
                                             "email=ravi@kumar.in",
                                             "password=secret1",
                                             "password_confirmation=secret1",
                                             "dob=",
                                             "displayname=",
                                             "company_name=",
                                             "landlineno=",
                                             "tax_id=",
                                             "branch=1",
                                             "country_id=101",
                                             "state_id=5",
                                             "city_id=50",
                                             "city=50",
                                             "address=1 Hill St",
                                             "customField=[]",
                                             "image=<file>"}));
        // The panel closed with true: the list asks for its customers once more.
        QTRY_COMPARE(app.server().requestsTo("GET", kCustomers).size(), 1);
    }

    void emptyAddFormReportsEveryRequiredField() {
        TestApp app;
        scriptMetadata(app);
        ScreenWindow screen([](QWidget *parent) { return new CustomerFormScreen({}, parent); });
        QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        // The form's lists have loaded by now; clearing here lets the last check demand that the
        // save attempt sent nothing at all.
        app.server().clearRequests();
        QTest::mouseClick(screen.find<QPushButton>("saveButton"), Qt::LeftButton);
        QStringList errors;
        // Collects the errors in the order of the window's children, so the comparison covers
        // which fields complain and in what order. State, city and date of birth are absent from
        // it: they may stay empty.
        for (FormField *field : screen.window()->findChildren<FormField *>())
            if (field->hasError())
                errors << field->errorText();
        QCOMPARE(errors, (QStringList{"Enter First Name", "Enter Last Name", "Enter Mobile No",
                                      "Enter Email", "Enter Password", "Enter Confirm Password",
                                      "Select Branch", "Select Country", "Enter Address"}));
        QVERIFY(app.fence());
        QCOMPARE(pathsOf(app.server().requests()), QStringList{});
    }

    void failedSaveKeepsTheFormAndShowsTheServersMessage() {
        TestApp app;
        scriptMetadata(app);
        std::unique_ptr<ScreenWindow> screen;
        QVERIFY(openList(app, screen));
        QVERIFY(clickInRow(*screen, "A", "actionEdit"));
        QTRY_VERIFY(screen->topPanel());
        QTRY_COMPARE(screen->find<AppDropdown>("field_branch")->comboBox()->count(), 2);
        // Branch and country are required, so both are set here to let the save get as far as
        // comparing the passwords.
        QVERIFY(ScreenInput::choose(screen->find<AppDropdown>("field_branch"), "North"));
        QVERIFY(ScreenInput::choose(screen->find<SearchableDropdown>("field_country_id"), "India"));
        QVERIFY(ScreenInput::type(screen->find<AppTextField>("field_password"), "abc"));
        // The trailing blank makes the two differ: "abc" against "abc ". Passwords are compared as
        // typed, not trimmed as a name is.
        QVERIFY(
            ScreenInput::type(screen->find<AppTextField>("field_password_confirmation"), "abc "));
        app.server().clearRequests();
        QTest::mouseClick(screen->find<QPushButton>("saveButton"), Qt::LeftButton);
        // Compared without waiting, because the form finds this mismatch itself and asks no
        // server.
        QCOMPARE(screen->snackText(), QStringLiteral("Passwords do not match"));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("PUT", kCustomers + "/A").isEmpty());

        // The field still holds "abc ", and type adds to what is there, so the text has to be
        // replaced.
        QVERIFY(
            ScreenInput::retype(screen->find<AppTextField>("field_password_confirmation"), "abc"));
        // Answered with code 422, and the message in the body is what the user must see, not a
        // general text.
        app.server().onJson("PUT", kCustomers + "/A",
                            Json{{"message", "The email has already been taken."}}, 422);
        QTest::mouseClick(screen->find<QPushButton>("saveButton"), Qt::LeftButton);
        QTRY_COMPARE(screen->snackText(), QStringLiteral("The email has already been taken."));
        QCOMPARE(screen->snackColour(), QColor(0xFFDC3545));
        // Still open, with what was typed, and ready to submit again.
        QVERIFY(screen->topPanel());
        QCOMPARE(screen->find<AppTextField>("field_password")->text(), QStringLiteral("abc"));
        QCOMPARE(screen->find<AppTextField>("field_firstname")->text(), QStringLiteral("Asha"));
        QVERIFY(screen->find<QPushButton>("saveButton")->isEnabled());
        QVERIFY(screen->find<QPushButton>("cancelButton")->isEnabled());
        const RecordedRequest put = app.server().requestsTo("PUT", kCustomers + "/A").first();
        // An edit sends the password only when one was typed; here it was, so the key is present.
        COMPARE_JSON(put.json()["password"], Json("abc"));
        COMPARE_JSON(put.json()["branch"], Json("2"));
        // "Cancel" closes without a reload.
        app.server().clearRequests();
        QTest::mouseClick(screen->find<QPushButton>("cancelButton"), Qt::LeftButton);
        QTRY_VERIFY(screen->panels().isEmpty());
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("GET", kCustomers).isEmpty());
    }

    void customFieldAnswersAreSentOnlyOnceReported() {
        TestApp app;
        scriptMetadata(app);
        // Starts with a blank screen, so that the settings can be filled before the form is built
        // and shown.
        ScreenWindow screen([](QWidget *parent) { return new QWidget(parent); });
        // Two fields for different kinds of record: only the first, marked "CUSTOMER", belongs on
        // this form, so one input is expected below.
        screen.root().read<SettingsProvider>().customFields = {
            CustomFieldModel("7", "CUSTOMER", "Colour", "Text", false, {}),
            CustomFieldModel("8", "Vendor", "Rating", "Text", false, {})};
        Json record = customerRecord();
        // The answer for 7 has a field defined above, the one for 9 has not. The ids are numbers
        // here but strings in the definitions, and the two must still match.
        record["customField"] =
            Json::array({{{"id", 7}, {"answer", "Red"}}, {{"id", 9}, {"answer", "Old"}}});
        const CustomerModel customer = CustomerModel::fromJson(record);
        screen.navigator()->pushPage(new CustomerFormScreen(customer));
        QTRY_VERIFY(screen.find("customFieldsForm"));
        QStringList headings;
        for (QLabel *heading : screen.findAll<QLabel>("sectionTitle"))
            headings << heading->text();
        QCOMPARE(headings, (QStringList{"PERSONAL INFORMATION", "ADDRESS", "CUSTOM FIELDS"}));
        QTRY_COMPARE(screen.findAll<AppTextField>("customField").size(), 1);
        const QList<AppTextField *> inputs = screen.findAll<AppTextField>("customField");
        QCOMPARE(inputs.first()->text(), QStringLiteral("Red"));
        auto *form = screen.window()->findChild<CustomerFormScreen *>();
        // Stored answers the section never reported are not sent.
        COMPARE_JSON(form->fieldsMap()["customField"], Json::array());
        // Typing adds to the stored "Red", giving "Reddish". This first change makes the section
        // report, so the answer for 7 is now sent, with its id as a string; the one for 9 is still
        // left out.
        QVERIFY(ScreenInput::type(inputs.first(), "dish"));
        COMPARE_JSON(form->fieldsMap()["customField"],
                     Json::parse(R"([{"id":"7","answer":"Reddish"}])"));
    }

    // ---- Detail -------------------------------------------------------------------------------

    void detailShowsTheHeaderAndSixTabs() {
        TestApp app;
        // Differs on purpose from the record the screen is opened with: e-mail and address are
        // empty here but filled there. The fallback texts below therefore prove that the fetched
        // data is shown.
        Json detail = Json::parse(R"({
            "customer": {"id": "C7", "firstname": "Meera", "lastname": "Das", "email": "",
                         "mobile": "9000000007", "gender": "F", "address": "",
                         "image": "uploads/meera.png", "tax_id": ""},
            "city_name": "Kochi", "state_name": "Kerala",
            "vehicles": [{"brand_name": "", "number_plate": "KL-07"}],
            "job_cards": [{"job_no": "J1", "model_name": "Swift", "service_type": "paid"}],
            "quotations": [], "invoices": [{"invoice_no": "INV9"}], "payments": []})");
        app.server().onJson("GET", kCustomers + "/C7", Json{{"status", true}, {"data", detail}});
        const CustomerModel customer = CustomerModel::fromJson(customerRecord());
        ScreenWindow screen(
            [customer](QWidget *parent) { return new CustomerDetailScreen(customer, parent); });
        QTRY_VERIFY(screen.find("customerHeader"));
        QCOMPARE(screen.textOf("panelTitle"), QStringLiteral("Meera Das"));
        // A picture address that is not "http..." shows the letter.
        QCOMPARE(screen.textOf("avatarLetter"), QStringLiteral("M"));
        QCOMPARE(screen.textOf("customerEmail"), QStringLiteral("N/A"));
        // The address is joined from street, city and state. An empty street keeps its separator,
        // so the text starts with a comma.
        QCOMPARE(screen.find<ElidedLabel>("customerAddress")->text(),
                 QStringLiteral(", Kochi, Kerala"));
        auto *tabs = screen.find<QTabWidget>("customerTabs");
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList{"GENERAL", "VEHICLE DETAILS", "JOB CARDS", "QUOTATIONS",
                                      "INVOICES", "PAYMENTS"}));
        auto *info = screen.find<DataTableCard>("personalInformation");
        const auto rows = info->shownRows();
        // Rows are checked by position. "F" is spelled out as "Female". An empty value and a
        // missing one differ: the tax id is an empty string and stays empty, while the company
        // name has no key and shows "-".
        QCOMPARE(rows.value(4), (std::pair<QString, QString>("Gender", "Female")));
        QCOMPARE(rows.value(3), (std::pair<QString, QString>("Tax ID", "")));
        QCOMPARE(rows.value(2), (std::pair<QString, QString>("Company Name", "-")));

        // The rows of a tab are looked up only after it is chosen, as the lookup finds shown
        // widgets. The empty brand gives "Unknown Vehicle", and the missing chassis and odometer
        // values give "-".
        tabs->setCurrentIndex(1);
        QTRY_VERIFY(screen.find<QLabel>("tabRowTitle"));
        QCOMPARE(screen.textOf("tabRowTitle"), QStringLiteral("Unknown Vehicle"));
        QCOMPARE(screen.textOf("tabRowSubtitle"),
                 QStringLiteral("Plate: KL-07 | Chassis: - | Odo: -"));
        tabs->setCurrentIndex(2);
        // The title label has the same name in every tab, so the wait is for the new text; waiting
        // for a label to exist could be met by the previous tab.
        QTRY_COMPARE(screen.textOf("tabRowTitle"), QStringLiteral("J1 - Swift"));
        QCOMPARE(screen.textOf("tabRowSubtitle"), QStringLiteral("Service Type: PAID | Plate: -"));
        // The job card has no status, and the badge says so with "Unknown" instead of staying
        // blank.
        QCOMPARE(screen.find<StatusBadge>("tabRowTrailing")->status(), QStringLiteral("Unknown"));
        tabs->setCurrentIndex(3);
        QTRY_COMPARE(screen.textOf("tabEmptyText"), QStringLiteral("No quotations available"));
        tabs->setCurrentIndex(4);
        // The invoice has only a number: a missing amount is shown as 0 and a missing status as
        // "Unpaid", not as "Unknown" as for job cards.
        QTRY_COMPARE(screen.textOf("tabRowTitle"), QStringLiteral("INV9 - ₹0"));
        QCOMPARE(screen.find<StatusBadge>("tabRowTrailing")->status(), QStringLiteral("Unpaid"));
    }
};

// The class is declared in a source file, so the moc output for Q_OBJECT has to be included below
// it; without that the test slots would not be known to Qt.
KESTROVE_TEST(CustomerScreensTest)
#include "customer_screens_test.moc"
