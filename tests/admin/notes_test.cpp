// The notes page through its real widgets against the fake server: reading the server's notes,
// the kind filter (whole kind, any case; "General" only under "All"), the selection it empties,
// adding with its truthful outcome and local id, single and bulk deletes with their outcomes, and
// a confirmed empty answer.

#include "admin_fixtures.h"
#include "main.h"
#include "providers/note_provider.h"
#include "screens/admin/note_row_delegate.h"
#include "screens/admin/notes_screen.h"
#include "support/list_rows.h"
#include "support/test_registry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace AdminFixtures;

namespace {

// Each entry leaves out something different: note 2 has its text under "title", note 3 has neither
// text nor kind, and the kind of note 4 reads App\Product once JSON has undone the escape. The
// bare 42 is no object and must be skipped without losing the rest, which is why the tests wait
// for 4 rows from 5 entries.
Json serverNotes() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 1, "notes": "Brake pads low", "description": "Front axle",
         "created_at": "2024-05-01T10:00:00Z", "created_by": "Ravi", "entity_type": "Vehicle"},
        {"id": 2, "title": "Call supplier", "entity_type": "supplier"},
        {"id": 3, "description": "No title here", "created_by": "Asha"},
        {"id": 4, "notes": "Odd kind", "entity_type": "App\\Product"},
        42]})");
}

// The answer is set before the route opens, so the page's first load gets it. `rows` counts the
// rows shown, not the entries sent, and callers check the pointer before using it.
std::unique_ptr<TestWindow> openNotes(TestApp &app, const Json &answer, int rows) {
    app.signIn();
    app.server().onJson("GET", "/notes", answer);
    return openRoute(QStringLiteral("/notes"), [&](TestWindow &screen) {
        return ListRows::count(ListRows::view(screen.window())) == rows;
    });
}

RecordListView *rowsOf(TestWindow &screen) {
    return ListRows::view(screen.window());
}

// The ids come in the order of the rows, so comparing them checks the sorting as well as which
// notes show.
QStringList shownIds(TestWindow &screen) {
    return ListRows::texts(rowsOf(screen), RecordListModelBase::IdRole);
}

} // namespace

class NotesTest : public QObject {
    Q_OBJECT
private slots:
    void rowsShowEachNoteAsTheServerDescribesIt_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("cells");
        // The timestamp is cut down to its day: "2024-05-01T10:00:00Z" shows as "2024-05-01".
        QTest::newRow("full note")
            << "1" << QStringList{"Vehicle", "Ravi", "2024-05-01", "Brake pads low"};
        // A missing author shows as "Super Admin" and a missing date as "Today". The kind stays in
        // lower case, just as the server sent it.
        QTest::newRow("title key, no date")
            << "2" << QStringList{"supplier", "Super Admin", "Today", "Call supplier"};
        // The description does not step in for a missing text; the row falls back to its id,
        // giving "Note #3".
        QTest::newRow("no kind, no title")
            << "3" << QStringList{"General", "Asha", "Today", "Note #3"};
    }
    void rowsShowEachNoteAsTheServerDescribesIt() {
        QFETCH(QString, id);
        QFETCH(QStringList, cells);
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        // The row is looked up by id and comes back as an optional, so it has to be checked before
        // its fields are read.
        const std::optional<NoteRowView> row = ListRows::row<NoteRowView>(rowsOf(*screen), id);
        QVERIFY(row);
        // The outer parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QStringList{row->kind, row->addedBy, row->createdOn, row->text}), cells);
        QCOMPARE(headerTitle(*screen), "Notes");
        QCOMPARE(screen->cardTitle(), "Notes List");
    }

    void theFilterShowsOneWholeKindInAnyCase_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ids");
        // "All" is the one choice here that brings up note 3, which has no kind of its own.
        QTest::newRow("All") << "All" << QStringList{"1", "2", "3", "4"};
        QTest::newRow("Vehicle") << "Vehicle" << QStringList{"1"};
        // The choice is spelled "Supplier" and the note's kind "supplier", so the comparison must
        // ignore case.
        QTest::newRow("lower-case kind") << "Supplier" << QStringList{"2"};
        // The kind is compared as a whole. A match on part of the text would wrongly let "Product"
        // find App\Product.
        QTest::newRow("Product is not App\\Product") << "Product" << QStringList{};
    }
    void theFilterShowsOneWholeKindInAnyCase() {
        QFETCH(QString, filter);
        QFETCH(QStringList, ids);
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("noteFilterField"), filter));
        QTRY_COMPARE(shownIds(*screen), ids);
        // A filter that matches nothing has to show the empty message, although the provider still
        // holds four notes.
        if (ids.isEmpty())
            QCOMPARE(screen->textOf("centredText"), "No Data Found");
    }

    // Note 3 is ticked and then hidden by the filter. Were it to stay selected, a bulk delete
    // could remove a note the user no longer sees.
    void changingTheFilterEmptiesTheSelectionAndSelectAllTakesOnlyWhatShows() {
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        QVERIFY(ListRows::click(rowsOf(*screen), "3", ListRows::Part::CheckBox));
        QTRY_VERIFY(ListRows::isSelected(rowsOf(*screen), "3"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("noteFilterField"), "Vehicle"));
        QTRY_COMPARE(shownIds(*screen), QStringList{"1"});
        auto *page = qobject_cast<NotesScreen *>(screen->page());
        // Read from the page itself, since a hidden row can't show whether it is still selected.
        QVERIFY(page->selection().isEmpty());
        screen->find<QCheckBox>("selectAllCheckBox")->click();
        // Four notes are loaded but one is shown, so select-all must give just "1".
        QTRY_COMPARE(page->selection(), QStringList{"1"});
    }

    // Under the rows: "Select All" until every shown note is selected, then "Deselect All";
    // "Delete Selected (N)" only while notes are selected.
    void theButtonsUnderTheRowsFollowTheSelection_data() {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("selectAllPresses");
        QTest::addColumn<QString>("selectText");
        QTest::addColumn<QString>("deleteText"); // empty: not shown
        QTest::newRow("none") << QStringList{} << 0 << "Select All"
                              << "";
        QTest::newRow("one ticked") << QStringList{"2"} << 0 << "Select All"
                                    << "Delete Selected (1)";
        // Ticking the last row by hand has to turn the button's text just as pressing it would.
        QTest::newRow("every row ticked") << QStringList{"1", "2", "3", "4"} << 0 << "Deselect All"
                                          << "Delete Selected (4)";
        // One note is already ticked, so the press must add the other three and not clear the one:
        // 1 becomes 4.
        QTest::newRow("Select All") << QStringList{"2"} << 1 << "Deselect All"
                                    << "Delete Selected (4)";
        // The first press selects all four notes, the second finds everything selected and clears
        // it, which also hides the delete button again.
        QTest::newRow("Select All, then Deselect All") << QStringList{} << 2 << "Select All"
                                                       << "";
    }
    void theButtonsUnderTheRowsFollowTheSelection() {
        QFETCH(QStringList, ticked);
        QFETCH(int, selectAllPresses);
        QFETCH(QString, selectText);
        QFETCH(QString, deleteText);
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        // The ticks come before the presses, because what a press does depends on what is selected
        // at that moment.
        for (const QString &id : ticked)
            QVERIFY(ListRows::click(rowsOf(*screen), id, ListRows::Part::CheckBox));
        for (int i = 0; i < selectAllPresses; ++i)
            QVERIFY(TestInput::click(screen->window(), "selectAllButton"));
        // `findChild` also returns hidden widgets, which the cases with an empty `deleteText`
        // need: there the delete button must exist but not be visible.
        auto *selectAll = screen->window()->findChild<QPushButton *>("selectAllButton");
        auto *remove = screen->window()->findChild<QPushButton *>("deleteSelectedButton");
        QVERIFY(selectAll && remove);
        // Waiting for this text lets the selection settle, so the checks below can compare
        // directly.
        QTRY_COMPARE(selectAll->text(), selectText);
        QVERIFY(selectAll->isVisible());
        QCOMPARE(remove->isVisible(), !deleteText.isEmpty());
        if (!deleteText.isEmpty())
            QCOMPARE(remove->text(), deleteText);
        // The bar over the list is not shown beside them.
        QVERIFY(!screen->find<QWidget>("selectionBar") ||
                !screen->find<QWidget>("selectionBar")->isVisible());
    }

    void addingShowsTheServersNoteAndSaysSo() {
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        // The answer is in place before the dialog opens. It gives the note id 9, which is the id
        // the list must end up with.
        app.server().onJson("POST", "/notes",
                            Json::parse(R"({"status": true, "data": {"id": 9, "notes": "Oil",
                                            "entity_type": "Invoice"}})"));
        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(screen->find("noteAddDialog"));
        QCOMPARE(screen->find<AppDropdown>("noteKindField")->value(), QString("Vehicle"));
        // Blanks alone keep the dialog open and send nothing.
        QVERIFY(TestInput::type(screen->find<AppTextField>("noteTextField"), "   "));
        QVERIFY(TestInput::click(screen->window(), "saveNoteButton"));
        // No request may be left without an answer at this point; that the blanks were not sent at
        // all is settled by the check of the first POST further down.
        QVERIFY(app.allAnswered());
        QVERIFY(screen->find("noteAddDialog"));
        QVERIFY(TestInput::retype(screen->find<AppTextField>("noteTextField"), " Oil "));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("noteKindField"), "Invoice"));
        QVERIFY(TestInput::click(screen->window(), "saveNoteButton"));
        // The new note stands at the top, under the server's id 9 in place of the local one it was
        // added with.
        QTRY_COMPARE(shownIds(*screen), (QStringList{"9", "1", "2", "3", "4"}));
        // This is the first POST of the test, so the attempt with blanks sent none. " Oil "
        // arrives trimmed, and the description that was never filled in goes out as an empty
        // string, not left out.
        COMPARE_JSON(app.server().requestsTo("POST", "/notes").first().json(),
                     Json::parse(R"({"notes": "Oil", "description": "",
                                     "entity_type": "Invoice"})"));
        QCOMPARE(screen->snackBarText(), "Note \"Oil\" saved successfully");
        // The colour is checked with the text, so a success message in the colour of an error
        // would not pass.
        QCOMPARE(screen->snackBarColour(), AppTheme::success);
    }

    // An answer that gives back only the note's text keeps the description as it was typed.
    void aShortAnswerKeepsTheDescriptionTyped() {
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        app.server().onJson("POST", "/notes",
                            Json::parse(R"({"status": true, "data": {"id": 9, "notes": "Oil"}})"));
        NoteProvider &notes = screen->root().read<NoteProvider>();
        // Goes straight to the provider to pass a description. The arguments are description, kind
        // and text, in that order, so swapping two of them still compiles.
        QVERIFY(runTask(notes.addNote("Drained and refilled", "Vehicle", "Oil")).ok);
        QTRY_COMPARE(shownIds(*screen), (QStringList{"9", "1", "2", "3", "4"}));
        QCOMPARE(notes.notes().first().title, QString("Oil"));
        QCOMPARE(notes.notes().first().description, QString("Drained and refilled"));
        // The short answer lacks the kind as well, so this too must survive from what was added.
        QCOMPARE(notes.notes().first().kindText(), QString("Vehicle"));
    }

    void aRefusedAddTakesTheNoteOutAndSaysSo_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // The refusal arrives with HTTP 200, so the flag in the body has to decide, and the
        // server's own words win over the page's text.
        QTest::newRow("refused") << Json{{"status", false}, {"message", "Too long"}} << 200
                                 << "Too long";
        // No word of the server's: the page's own text.
        QTest::newRow("server error") << Json::object() << 500 << "Failed to save note";
        QTest::newRow("refused without a word")
            << Json{{"status", false}} << 200 << "Failed to save note";
        // Even a 201 counts as a failure when the body says "success": false; either flag can
        // refuse an add.
        QTest::newRow("success false") << Json{{"success", false}} << 201 << "Failed to save note";
    }
    void aRefusedAddTakesTheNoteOutAndSaysSo() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        app.server().onJson("POST", "/notes", answer, status);
        NoteProvider &notes = screen->root().read<NoteProvider>();
        // Runs the add to its end, so the ids below are read after the refusal has been handled.
        const WriteOutcome outcome = runTask(notes.addNote("d", "Vehicle", "Tyres"));
        QVERIFY(!outcome.ok);
        if (!shown.isEmpty())
            QCOMPARE(outcome.message, shown);
        // A new note is listed before the server has answered, so a refusal has to take it out
        // again and leave the four others in their order.
        QCOMPARE(shownIds(*screen), (QStringList{"1", "2", "3", "4"}));
    }

    // Two adds made in the same millisecond never share a local id.
    void localIdsNeverRepeat() {
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        app.server().onJson("POST", "/notes", Json{{"status", true}});
        NoteProvider &notes = screen->root().read<NoteProvider>();
        // Neither add is waited for. Both must put their note into the list before they first wait
        // for the server, or the two reads below would find server notes instead.
        notes.addNote("", "Vehicle", "First");
        notes.addNote("", "Vehicle", "Second");
        // Both show at once, before any answer.
        const QStringList ids{notes.notes().at(0).id, notes.notes().at(1).id};
        QVERIFY(ids.at(0) != ids.at(1));
        for (const QString &id : ids)
            QVERIFY2(QRegularExpression(QStringLiteral("^NT-[0-9]{13,}$")).match(id).hasMatch(),
                     qPrintable(id));
    }

    void deletingOneAsksThenTellsTheTruth_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("shown");
        QTest::newRow("confirmed")
            << Json{{"status", true}} << QStringList{"1", "3", "4"} << "Note deleted";
        // A refused delete must leave note 2 in its old place, between 1 and 3, not put it back at
        // the end.
        QTest::newRow("refused") << Json{{"status", false}} << QStringList{"1", "2", "3", "4"}
                                 << "Failed to delete note";
    }
    void deletingOneAsksThenTellsTheTruth() {
        QFETCH(Json, answer);
        QFETCH(QStringList, ids);
        QFETCH(QString, shown);
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        app.server().onJson("DELETE", "/notes/2", answer);
        // The click on the row only brings up the question; the DELETE belongs to the confirm
        // button below.
        QVERIFY(ListRows::click(rowsOf(*screen), "2", ListRows::Part::Delete));
        QTRY_VERIFY(screen->find("dialogConfirm"));
        QCOMPARE(screen->textOf("dialogTitle"), "Are You Sure?");
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        // The message is awaited before the ids are compared. In the refused case the list looks
        // the same before and after, so an earlier look would prove nothing.
        QTRY_COMPARE(screen->snackBarText(), shown);
        QCOMPARE(shownIds(*screen), ids);
    }

    void aBulkDeleteReportsHowManyFailed() {
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        // Each selected note gets a DELETE of its own, which is what lets one succeed while the
        // other is refused.
        app.server().onJson("DELETE", "/notes/1", Json{{"status", true}});
        app.server().onJson("DELETE", "/notes/3", Json{{"status", false}});
        for (const char *id : {"1", "3"})
            QVERIFY(ListRows::click(rowsOf(*screen), id, ListRows::Part::CheckBox));
        QCOMPARE(screen->find<QPushButton>("deleteSelectedButton")->text(), "Delete Selected (2)");
        QVERIFY(TestInput::click(screen->window(), "deleteSelectedButton"));
        QTRY_VERIFY(screen->find("dialogConfirm"));
        // The question names the number of selected notes, 2 here, before anything is sent.
        QCOMPARE(screen->textOf("dialogText"),
                 "Are you sure you want to delete 2 notes? You will not be able to recover this "
                 "data afterwards!");
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        // One refusal out of two requests gives "1 of 2": the total counts what was asked for, not
        // what was deleted.
        QTRY_COMPARE(screen->snackBarText(), "1 of 2 notes could not be deleted");
        // Note 1 goes because its own delete succeeded, and note 3 stays. One refusal neither
        // undoes nor stops the others.
        QCOMPARE(shownIds(*screen), (QStringList{"2", "3", "4"}));
    }

    void aConfirmedEmptyAnswerEmptiesTheListAndAFailureKeepsIt_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rows");
        // An empty array under a true status is a real answer, so the four old notes must go.
        QTest::newRow("confirmed empty")
            << Json{{"status", true}, {"data", Json::array()}} << 200 << 0;
        // A failed load says nothing about the notes, so the four already loaded stay on screen.
        QTest::newRow("failed") << Json::object() << 500 << 4;
    }
    void aConfirmedEmptyAnswerEmptiesTheListAndAFailureKeepsIt() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(int, rows);
        TestApp app;
        auto screen = openNotes(app, serverNotes(), 4);
        QVERIFY(screen);
        // The first load has already used the old answer, so this one is what the fetch below
        // receives.
        app.server().replaceJson("GET", "/notes", answer, status);
        // The fetch is run to its end before counting; otherwise the failed case would find its 4
        // rows before the failure had even arrived.
        runTask(screen->root().read<NoteProvider>().fetchNotes());
        QTRY_COMPARE(ListRows::count(rowsOf(*screen)), rows);
    }
};

KESTROVE_TEST(NotesTest)
#include "notes_test.moc"
