// The observation screens as a user meets them: the library's grouped rows, renaming and deleting
// checkpoints and whole categories, the add dialog and the form page with their checks, saves
// and failures, and answers that arrive after a screen has closed.

#include "providers/observation_provider.h"
#include "screens/observations/add_observation_dialog.h"
#include "screens/observations/observation_checkpoint_fields.h"
#include "screens/observations/observation_form_screen.h"
#include "screens/observations/observation_library_model.h"
#include "screens/observations/observation_library_screen.h"
#include "screens/observations/observation_library_view.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace TestInput;

namespace {

// Points 1 and 2 share one category under vehicle 0, and point 3 stands alone under vehicle 7.
// That gives the category delete test two requests to make and a neighbour that must survive. The
// ids reappear in request paths such as /observation/2, so changing one here means changing the
// scripted answers of the tests too.
const Json kLibraryPoints = Json::parse(R"({"status": true, "data": [
    {"id": 1, "category_name": "Engine", "vehicle_id": 0, "checkpoint_name": "Oil level",
     "checkpoint_category_id": 3},
    {"id": 2, "category_name": "Engine", "vehicle_id": 0, "checkpoint_name": "Belt",
     "checkpoint_category_id": 3},
    {"id": 3, "category_name": "Body", "vehicle_id": 7, "checkpoint_name": "Dents",
     "checkpoint_category_id": 4}]})");

// Id 7 is listed twice on purpose. The tests expect a single "Swift" among the vehicle choices and
// as the group heading, so the first entry for an id has to win and "Other" must not appear.
const Json kLibraryMetadata = Json::parse(R"({"status": true, "data": {
    "vehicle_models": [{"id": 7, "model_name": "Swift"}, {"id": 7, "model_name": "Other"}],
    "checkout_categories": [{"category_name": "Engine"}, {"category_name": "Body"}]}})");

// The answers have to be in place before a screen is shown, because the library sends both reads
// as it opens. A test that needs a different metadata answer replaces it after this call.
void serveLibrary(TestApp &app, const Json &points = kLibraryPoints) {
    app.signIn();
    app.server().onJson("GET", "/observation/list", points);
    app.server().onJson("GET", "/observation/metadata", kLibraryMetadata);
}

// Waits for metadata to be held, not merely for its request to end. A test in which metadata fails
// must therefore show the screen itself, or this wait would run to its timeout. The result of the
// wait is dropped, so the page is returned either way and a failed load shows up in the test's own
// comparisons.
ObservationLibraryScreen *openLibrary(TestApp &app) {
    TestWindow &window =
        app.show([](QWidget *parent) { return new ObservationLibraryScreen(parent); });
    auto *page = qobject_cast<ObservationLibraryScreen *>(window.page());
    // Both opening loads answered: the metadata held and the list no longer loading.
    ObservationProvider &library = window.root().read<ObservationProvider>();
    (void)TestWait::until(
        [&library] { return library.metadata().has_value() && !library.isLoadingPoints(); });
    return page;
}

// The rows the library paints: headings by name, checkpoints as "number name".
QStringList libraryRows(ObservationLibraryScreen *page) {
    QStringList shown;
    // The model can hold rows while its view is hidden, for instance behind the empty message.
    // Returning nothing here makes the helper report what a user would see.
    if (!page->view()->isVisible())
        return shown;
    for (int row = 0; row < page->rows()->rowCount(); ++row) {
        const auto *line = page->rows()->rowAt(row);
        switch (line->kind) {
        case ObservationLibraryModel::Kind::Group:
            // The brackets keep a model heading apart from a category or checkpoint with the same
            // text, so an expected list states the kind of a row as well as its name.
            shown.append(QStringLiteral("[") + line->text + QStringLiteral("]"));
            break;
        case ObservationLibraryModel::Kind::Category:
            shown.append(QStringLiteral("<") + line->text + QStringLiteral(">"));
            break;
        case ObservationLibraryModel::Kind::Point:
            // The number is the one the row itself carries. It starts again in each section, which
            // is why "Dents" is expected as "1 Dents" although it is the third point served.
            shown.append(QString::number(line->number) + QLatin1Char(' ') + line->name());
            break;
        // Rows of other kinds are left out, so list sizes count headings and checkpoints: two
        // groups, two categories and three points make the 7 that several tests compare with.
        default:
            break;
        }
    }
    return shown;
}

// Gives the first row with this name and kind, or -1 when there is none. The index belongs to the
// model as it stands now; folding, deleting or reloading can shift the rows below the change, so
// look it up again afterwards.
int rowNamed(ObservationLibraryScreen *page, const QString &text,
             ObservationLibraryModel::Kind kind) {
    for (int row = 0; row < page->rows()->rowCount(); ++row) {
        const auto *line = page->rows()->rowAt(row);
        if (line->kind == kind && line->name() == text)
            return row;
    }
    return -1;
}

// The rectangle must be in viewport coordinates and inside the visible part, because this helper
// clicks its centre without scrolling to it first.
void clickAt(QWidget *viewport, const QRect &rect) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
}

bool chooseFromMenu(TestWindow &window, const QString &value) {
    QAbstractButton *entry = nullptr;
    // The assignment inside the condition both polls for the entry and keeps it for the click
    // below. On a timeout the function returns false, so a caller can fail at the line that opened
    // the menu.
    if (!TestWait::until([&] { return (entry = popupMenuEntry(window.window(), value)); }))
        return false;
    entry->click();
    return true;
}

// Looks through the whole window by object name. The rename and delete dialogs both use
// dialogConfirm, so one dialog must be closed before the button of the next is asked for. Gives
// null when the button never appears.
QPushButton *dialogButton(TestWindow &window, const QString &name) {
    QPushButton *button = nullptr;
    (void)TestWait::until([&] { return (button = window.find<QPushButton>(name)); });
    return button;
}

ObservationCheckpointFields *openDialog(TestWindow &window) {
    click(window.find<QToolButton>(QStringLiteral("headerAdd")));
    ObservationCheckpointFields *fields = nullptr;
    (void)TestWait::until([&] {
        // Both the dialog and its fields must exist before the wait ends. If either is still
        // missing at the timeout the caller gets null, hence the checks that follow most calls.
        auto *dialog = window.find<AddObservationDialog>(QStringLiteral("addObservationDialog"));
        return dialog && (fields = dialog->fields());
    });
    return fields;
}

AppDropdown *dropdown(ObservationCheckpointFields *fields, const char *name) {
    // The search covers the descendants of these fields and not the whole window, so a control of
    // the same name elsewhere cannot be picked up. A misspelt name gives null.
    return fields->findChild<AppDropdown *>(QLatin1String(name));
}
AppTextField *textField(ObservationCheckpointFields *fields, const char *name) {
    return fields->findChild<AppTextField *>(QLatin1String(name));
}

} // namespace

// The tests each build a TestApp of their own, so scripted answers, recorded requests and messages
// do not carry over from one to the next. A slot ending in _data supplies the rows for the slot of
// the same name, and Qt Test runs that slot once per row.
class ObservationScreensTest : public QObject {
    Q_OBJECT
private slots:
    void libraryGroupsByModelAndCategory() {
        TestApp app;
        serveLibrary(app);
        ObservationLibraryScreen *page = openLibrary(app);
        QTRY_COMPARE(libraryRows(page), (QStringList{"[General]", "<Engine>", "1 Oil level",
                                                     "2 Belt", "[Swift]", "<Body>", "1 Dents"}));
        // A folded heading hides its section; a second click opens it again.
        const int engine = rowNamed(page, "Engine", ObservationLibraryModel::Kind::Category);
        // The heading stands above the rows it folds, so its index stays valid through both
        // clicks. The rectangle is asked for again each time, because the layout may have changed
        // in between.
        clickAt(page->view()->viewport(), page->view()->foldRect(engine));
        QCOMPARE(libraryRows(page),
                 (QStringList{"[General]", "<Engine>", "[Swift]", "<Body>", "1 Dents"}));
        clickAt(page->view()->viewport(), page->view()->foldRect(engine));
        QCOMPARE(libraryRows(page).size(), 7);
    }

    // An empty library says so; a failed reload keeps what was shown.
    void emptyAndFailedLoads() {
        TestApp app;
        // An empty list with a true status is a successful load, which is a different case from
        // the failing one tested further down.
        serveLibrary(app, json(R"({"status": true, "data": []})"));
        ObservationLibraryScreen *page = openLibrary(app);
        TestWindow &window = *app.window();
        QTRY_VERIFY(window.find<QWidget>(QStringLiteral("emptyLibrary")));
        QCOMPARE(window.textOf(QStringLiteral("centredText")), QStringLiteral("No Data Found"));
        app.server().replace("GET", "/observation/list", ScriptedResponse::json(kLibraryPoints));
        // The next comparison does not retry, so it depends on runTask returning after the reload
        // has finished and the rows have been rebuilt.
        runTask(ObservationLibraryScreen::reloadLibrary(page));
        QCOMPARE(libraryRows(page).size(), 7);
        QVERIFY(!window.find<QWidget>(QStringLiteral("emptyLibrary")));
        app.server().replace("GET", "/observation/list",
                             ScriptedResponse::json(json(R"({"message": "down"})"), 500));
        runTask(ObservationLibraryScreen::reloadLibrary(page));
        // Without retry again: the 500 answer has been dealt with by now, and the seven rows of
        // the earlier load must still be painted.
        QCOMPARE(libraryRows(page).size(), 7);
    }

    void renameSendsTheTrimmedName_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << json(R"({"status": true})") << "Updated successfully";
        // A refusal arrives as an ordinary answer whose status is false, so the screen has to read
        // the body to notice it.
        QTest::newRow("refused") << json(R"({"status": false})") << "Update failed";
    }
    void renameSendsTheTrimmedName() {
        QFETCH(Json, answer);
        TestApp app;
        serveLibrary(app);
        ObservationLibraryScreen *page = openLibrary(app);
        TestWindow &window = *app.window();
        app.server().onJson("PUT", "/observation/2", answer);
        const int belt = rowNamed(page, "Belt", ObservationLibraryModel::Kind::Point);
        QVERIFY(belt >= 0);
        clickAt(page->view()->viewport(), page->view()->menuRect(belt));
        QVERIFY(chooseFromMenu(window, QStringLiteral("edit")));
        AppTextField *name = nullptr;
        QVERIFY(TestWait::until([&] {
            return (name = window.find<AppTextField>(QStringLiteral("checkpointNameField")));
        }));
        // The dialog must start from the current name, so that a small correction does not mean
        // typing it all again.
        QCOMPARE(name->text(), QStringLiteral("Belt"));
        // Only blanks: Save does nothing and the dialog stays.
        retype(name, QStringLiteral("   "));
        click(dialogButton(window, QStringLiteral("dialogConfirm")));
        QVERIFY(app.allAnswered());
        QVERIFY(window.find<QWidget>(QStringLiteral("renameCheckpointDialog")));
        retype(name, QStringLiteral("  Timing belt "));
        click(dialogButton(window, QStringLiteral("dialogConfirm")));
        // The count of one also covers the blank Save above, since a request sent by that click
        // would make it two.
        QTRY_COMPARE(app.server().requestsTo("PUT", "/observation/2").size(), 1);
        // Both o_type_id and checkpoint_category_id carry the category id of the point, which is 3
        // for "Belt". The outer blanks of the typed name are gone, while the one between its words
        // stays.
        COMPARE_JSON(app.server().requestsTo("PUT", "/observation/2").constFirst().json(),
                     json(R"({"checkpoint_name": "Timing belt", "o_type_id": 3,
                              "checkpoint_category_id": 3})"));
        // The expected text is picked by the tag of the data row. Renaming the "saved" row, or
        // adding another successful one, means changing this condition as well.
        QTRY_COMPARE(window.snackText(), QTest::currentDataTag() == QByteArray("saved")
                                             ? QStringLiteral("Updated successfully")
                                             : QStringLiteral("Update failed"));
    }

    void deletingACategoryGoesOnPastAFailure() {
        TestApp app;
        serveLibrary(app);
        ObservationLibraryScreen *page = openLibrary(app);
        TestWindow &window = *app.window();
        // The refusal is given to the first point of the category, so a loop that stopped at the
        // first failure would never send the second request, and the count for point 2 below would
        // be zero.
        app.server().onJson("DELETE", "/observation/1", json(R"({"status": false})"));
        app.server().onJson("DELETE", "/observation/2", json(R"({"status": true})"));
        const int engine = rowNamed(page, "Engine", ObservationLibraryModel::Kind::Category);
        clickAt(page->view()->viewport(), page->view()->deleteRect(engine));
        click(dialogButton(window, QStringLiteral("dialogConfirm")));
        // One message sums up the whole category, although one of its two points was deleted
        // successfully.
        QTRY_COMPARE(window.snackText(),
                     QStringLiteral("Failed to delete some points in category"));
        QCOMPARE(app.server().requestsTo("DELETE", "/observation/1").size(), 1);
        QCOMPARE(app.server().requestsTo("DELETE", "/observation/2").size(), 1);
        // Only the other model's "Body" is untouched, and the failed point stays.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("DELETE", "/observation/3").isEmpty());
        // "Belt" has left the list while "Oil level" keeps its number 1. The category heading
        // remains because a point is still under it.
        QCOMPARE(libraryRows(page), (QStringList{"[General]", "<Engine>", "1 Oil level", "[Swift]",
                                                 "<Body>", "1 Dents"}));
    }

    void deletingTheLastPointEmptiesTheLibrary() {
        TestApp app;
        // This point has neither a category nor a vehicle, so the test also covers a row built
        // from a record with those keys absent.
        serveLibrary(app,
                     json(R"({"status": true, "data": [{"id": 5, "checkpoint_name": "Horn"}]})"));
        ObservationLibraryScreen *page = openLibrary(app);
        TestWindow &window = *app.window();
        app.server().onJson("DELETE", "/observation/5", json(R"({"status": true})"));
        const int horn = rowNamed(page, "Horn", ObservationLibraryModel::Kind::Point);
        // Cancelling changes nothing.
        clickAt(page->view()->viewport(), page->view()->menuRect(horn));
        QVERIFY(chooseFromMenu(window, QStringLiteral("delete")));
        click(dialogButton(window, QStringLiteral("dialogCancel")));
        // A request that must not happen cannot be waited for. The fence comes first so that the
        // empty request list below is not read too early.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("DELETE", "/observation/5").isEmpty());
        // The index found before cancelling can be used again, because a cancelled delete leaves
        // the rows as they were.
        clickAt(page->view()->viewport(), page->view()->menuRect(horn));
        QVERIFY(chooseFromMenu(window, QStringLiteral("delete")));
        click(dialogButton(window, QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(window.snackText(), QStringLiteral("Observation point deleted"));
        // There is no retry here, so the empty message must already be up when the success message
        // is seen.
        QVERIFY(window.find<QWidget>(QStringLiteral("emptyLibrary")));
    }

    void dialogOffersTheMetadataChoices() {
        TestApp app;
        serveLibrary(app);
        openLibrary(app);
        ObservationCheckpointFields *fields = openDialog(*app.window());
        QVERIFY(fields);
        QStringList vehicles;
        for (const DropdownItem &item : dropdown(fields, "vehicleField")->items())
            vehicles.append(item.text);
        // "General" is not in the metadata: the fields put it first themselves. The two entries
        // with id 7 collapse into "Swift".
        QCOMPARE(vehicles, (QStringList{"General", "Swift"}));
        QStringList categories;
        for (const DropdownItem &item : dropdown(fields, "categoryField")->items())
            categories.append(item.text);
        QCOMPARE(categories, (QStringList{"Engine", "Body", "+ Add New Category"}));
    }

    // The dialog opened before the library's choices came: they fill it when they come, keeping
    // what was chosen meanwhile.
    void dialogTakesChoicesThatComeLate() {
        TestApp app;
        serveLibrary(app);
        // Overrides the good metadata answer that serveLibrary has just set, so it has to come
        // after that call and before the screen is shown.
        app.server().replaceJson("GET", "/observation/metadata", json(R"({"message": "Busy"})"),
                                 503);
        // Shown directly and not through openLibrary, which would wait for metadata that this
        // answer never delivers.
        TestWindow &window =
            app.show([](QWidget *parent) { return new ObservationLibraryScreen(parent); });
        QTRY_COMPARE(app.server().requestsTo("GET", "/observation/metadata").size(), 1);
        ObservationCheckpointFields *fields = openDialog(window);
        QVERIFY(fields);
        ObservationProvider &library = window.root().read<ObservationProvider>();
        QVERIFY(!library.metadata());
        // The one item is the entry for adding a category, which needs no metadata. With the two
        // served categories the count becomes 3 further down.
        QCOMPARE(dropdown(fields, "categoryField")->items().size(), 1);
        QVERIFY(choose(dropdown(fields, "vehicleField"), QStringLiteral("General")));
        // The library reads its choices again, and this time they come.
        app.server().replaceJson("GET", "/observation/metadata", kLibraryMetadata);
        // The call is not awaited here; the retrying comparison below notices when its answer has
        // reached the open dialog. The new answer must be set before this call, or it would meet
        // the 503 again.
        library.fetchMetadata();
        QTRY_COMPARE(dropdown(fields, "categoryField")->items().size(), 3);
        QStringList categories;
        for (const DropdownItem &item : dropdown(fields, "categoryField")->items())
            categories.append(item.text);
        QCOMPARE(categories, (QStringList{"Engine", "Body", "+ Add New Category"}));
        // The value is the vehicle id as text, "0" for General. Refilling the items must not reset
        // it.
        QCOMPARE(dropdown(fields, "vehicleField")->value().value_or(QString()),
                 QStringLiteral("0"));
    }

    void dialogChecksBeforeSending() {
        TestApp app;
        serveLibrary(app);
        openLibrary(app);
        TestWindow &window = *app.window();
        ObservationCheckpointFields *fields = openDialog(window);
        click(window.find<QPushButton>(QStringLiteral("submitButton")));
        // Compared straight after the click, so the field checks have to run within it and mark
        // both fields in one go, not just the first that is missing.
        QCOMPARE(dropdown(fields, "vehicleField")->errorText(), QStringLiteral("Required"));
        QCOMPARE(dropdown(fields, "categoryField")->errorText(), QStringLiteral("Required"));
        QVERIFY(choose(dropdown(fields, "vehicleField"), QStringLiteral("General")));
        QVERIFY(choose(dropdown(fields, "categoryField"), QStringLiteral("Engine")));
        // A blank checkpoint is never added; nothing listed means nothing is sent.
        type(textField(fields, "checkpointField"), QStringLiteral("   "));
        click(window.find<QPushButton>(QStringLiteral("submitButton")));
        QTRY_COMPARE(window.snackText(), QStringLiteral("Add at least one checkpoint"));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/observation").isEmpty());
        // The same text twice stays listed once; the second copy stays in the field.
        retype(textField(fields, "checkpointField"), QStringLiteral("Oil"));
        click(fields->findChild<QToolButton *>(QStringLiteral("addCheckpoint")));
        type(textField(fields, "checkpointField"), QStringLiteral("Oil"));
        click(fields->findChild<QToolButton *>(QStringLiteral("addCheckpoint")));
        // The comparison is with a list of one, so a second "Oil" would fail it just as a missing
        // first one would.
        QCOMPARE(fields->checkpoints(), QStringList{"Oil"});
        QCOMPARE(textField(fields, "checkpointField")->text(), QStringLiteral("Oil"));
    }

    void dialogSavesAndClosesOrKeepsItsInput_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << json(R"({"status": true})") << true;
        // The server's own "No" is not what the user reads: the test expects the dialog's fixed
        // text "Error saving observations".
        QTest::newRow("refused") << json(R"({"status": false, "message": "No"})") << false;
    }
    void dialogSavesAndClosesOrKeepsItsInput() {
        QFETCH(Json, answer);
        QFETCH(bool, saved);
        TestApp app;
        serveLibrary(app);
        openLibrary(app);
        TestWindow &window = *app.window();
        ScriptedResponse slow = ScriptedResponse::json(answer);
        // The delay holds the answer back long enough for the test to see the busy button and
        // click it a second time. With an instant answer those steps could come too late.
        slow.delayMs = 150;
        app.server().on("POST", "/observation", slow);
        ObservationCheckpointFields *fields = openDialog(window);
        QVERIFY(choose(dropdown(fields, "vehicleField"), QStringLiteral("Swift")));
        QVERIFY(choose(dropdown(fields, "categoryField"), QStringLiteral("+ Add New Category")));
        // Choosing the last entry switches the fields to a typed category, and from then on the
        // name is taken from newCategoryField.
        QVERIFY(fields->newCategoryMode());
        type(textField(fields, "newCategoryField"), QStringLiteral("  Tyres "));
        type(textField(fields, "checkpointField"), QStringLiteral("Pressure"));
        // Return in the checkpoint field adds the text to the list, as the add button does. The
        // key goes to the inner input, which is the widget that handles typing.
        QTest::keyClick(textField(fields, "checkpointField")->input(), Qt::Key_Return);
        // Typed and not yet added: SUBMIT adds it too.
        type(textField(fields, "checkpointField"), QStringLiteral("Tread"));
        // This pointer is used again after the save only in the refused case. When the save
        // succeeds the dialog goes away and the button with it.
        auto *submit = window.find<BusyButton>(QStringLiteral("submitButton"));
        click(submit);
        QVERIFY(submit->isBusy());
        click(submit);
        QTRY_COMPARE(app.server().requestsTo("POST", "/observation").size(), 1);
        // The vehicle is sent as a list of numeric ids, so "Swift" becomes [7]. The category
        // travels as checkpoint_name and the listed checkpoints as checkpoint, in the order they
        // were added.
        COMPARE_JSON(app.server().requestsTo("POST", "/observation").constFirst().json(),
                     json(R"({"veh_name": [7], "checkpoint_name": "Tyres",
                              "checkpoint": ["Pressure", "Tread"]})"));
        if (saved) {
            QTRY_COMPARE(window.snackText(), QStringLiteral("Observation added successfully"));
            QTRY_VERIFY(!window.find<QWidget>(QStringLiteral("addObservationDialog")));
        } else {
            QTRY_COMPARE(window.snackText(), QStringLiteral("Error saving observations"));
            QVERIFY(window.find<QWidget>(QStringLiteral("addObservationDialog")));
            QVERIFY(!submit->isBusy());
            // "Tread" was still in the field when SUBMIT was clicked. It is now in the list, so
            // trying again sends the same two checkpoints.
            QCOMPARE(fields->checkpoints(), (QStringList{"Pressure", "Tread"}));
            QCOMPARE(fields->categoryName(), QStringLiteral("Tyres"));
        }
        QVERIFY(app.allAnswered());
        // Counted once more after the answers are in, because a request from the second click
        // could arrive later than the first check.
        QCOMPARE(app.server().requestsTo("POST", "/observation").size(), 1);
    }

    // The dialog closed while its save runs: no message, no second effect.
    void lateAnswerToAClosedDialogShowsNothing() {
        TestApp app;
        serveLibrary(app);
        openLibrary(app);
        TestWindow &window = *app.window();
        ScriptedResponse slow = ScriptedResponse::json(json(R"({"status": true})"));
        // The answer has to come after the dialog has closed, so the delay must outlast the click
        // on the close button.
        slow.delayMs = 200;
        app.server().on("POST", "/observation", slow);
        ObservationCheckpointFields *fields = openDialog(window);
        QVERIFY(choose(dropdown(fields, "vehicleField"), QStringLiteral("General")));
        QVERIFY(choose(dropdown(fields, "categoryField"), QStringLiteral("Body")));
        type(textField(fields, "checkpointField"), QStringLiteral("Mirrors"));
        click(window.find<QPushButton>(QStringLiteral("submitButton")));
        click(window.find<QToolButton>(QStringLiteral("dialogClose")));
        QTRY_VERIFY(!window.find<QWidget>(QStringLiteral("addObservationDialog")));
        // Closing does not take the save back: the request still reaches the server once, and just
        // its outcome goes unreported.
        QTRY_COMPARE(app.server().requestsTo("POST", "/observation").size(), 1);
        QVERIFY(app.allAnswered());
        // An empty text means that no message was shown, neither for success nor for failure.
        QCOMPARE(window.snackText(), QString());
    }

    void formPageSavesWithItsOwnRules_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << json(R"({"status": true})")
                               << "Observation Library Checkpoints added successfully";
        QTest::newRow("refused") << json(R"({"status": false})") << "Error saving observations";
    }
    void formPageSavesWithItsOwnRules() {
        QFETCH(Json, answer);
        QFETCH(QString, message);
        TestApp app;
        serveLibrary(app);
        app.server().onJson("POST", "/observation", answer);
        TestWindow &window =
            app.show([](QWidget *parent) { return new ObservationFormScreen(parent); });
        auto *page = qobject_cast<ObservationFormScreen *>(window.page());
        ObservationCheckpointFields *fields = page->fields();
        // The choices follow the metadata that arrives after the page opened.
        QTRY_COMPARE(dropdown(fields, "vehicleField")->items().size(), 2);
        QVERIFY(choose(dropdown(fields, "vehicleField"), QStringLiteral("General")));
        QVERIFY(choose(dropdown(fields, "categoryField"), QStringLiteral("+ Add New Category")));
        // A typed category of blanks passes the field's check and is caught on saving.
        type(textField(fields, "newCategoryField"), QStringLiteral("   "));
        type(textField(fields, "checkpointField"), QStringLiteral("Lights"));
        click(page->submitButton());
        QTRY_COMPARE(window.snackText(), QStringLiteral("Please select or enter a category name"));
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/observation").isEmpty());
        // A repeated checkpoint empties the field on this page.
        type(textField(fields, "checkpointField"), QStringLiteral("Lights"));
        // The failed save above has already moved "Lights" from the field into the list, so adding
        // it now is a repeat. The dialog keeps such a text in its field, whereas this page clears
        // it.
        click(fields->findChild<QToolButton *>(QStringLiteral("addCheckpoint")));
        QCOMPARE(textField(fields, "checkpointField")->text(), QString());
        retype(textField(fields, "newCategoryField"), QStringLiteral("Electrics"));
        click(page->submitButton());
        QTRY_COMPARE(app.server().requestsTo("POST", "/observation").size(), 1);
        // General is sent as vehicle 0 inside a list. The list holds "Lights" once, although it
        // was typed twice.
        COMPARE_JSON(app.server().requestsTo("POST", "/observation").constFirst().json(),
                     json(R"({"veh_name": [0], "checkpoint_name": "Electrics",
                              "checkpoint": ["Lights"]})"));
        QTRY_COMPARE(window.snackText(), message);
        // Checked for both data rows: this page keeps its checkpoints after a successful save as
        // well as after a refused one.
        QCOMPARE(fields->checkpoints(), QStringList{"Lights"});
    }
};

// Q_OBJECT sits in a class defined in this source file, so the moc output has to be included
// below, after the full class definition.
KESTROVE_TEST(ObservationScreensTest)
#include "observation_screens_test.moc"
