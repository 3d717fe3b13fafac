// The custom-field definitions through the real list page, side panel and form page against the
// fake server: the table, bad entries and failed loads, the bodies sent (kept form name, type and
// options; the id in path and body), what the panel and the page do after a save, the delete
// question with its outcome, and the customer form that shows no custom-field section.

#include "admin_fixtures.h"
#include "main.h"
#include "models/user_model.h"
#include "providers/custom_field_provider.h"
#include "screens/admin/custom_field_form.h"
#include "screens/users/customer_screens.h"
#include "support/test_registry.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>

using namespace AdminFixtures;

namespace {

// Scripted answers and request counts share this one path, so they cannot drift apart.
const QString kFieldList = QStringLiteral("/custom-fields/list");

// The middle entry is a string, not an object, so three entries make two rows. Definition 7 has
// options and no `required`; definition 8 has no type and no options. The key `always_visable` is
// spelled as the server spells it and must stay so.
Json definitions() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 7, "form_name": "Customer", "label": "Preferred Bay", "type": "dropdown",
         "always_visable": "yes", "options": ["Bay 1", "Bay 2"]},
        "not an entry",
        {"id": 8, "form_name": "Invoice Footer", "label": "Fleet No", "required": "no"}]})");
}

// `rows` is the number of entries expected to survive parsing, not the number sent. The result is
// null when the table does not reach it in time.
std::unique_ptr<TestWindow> openList(TestApp &app, const Json &answer, int rows) {
    app.signIn();
    app.server().onJson("GET", kFieldList, answer);
    return openRoute(QStringLiteral("/custom-fields"), [&](TestWindow &screen) {
        return tableRows(screen, "customFieldTable").size() == rows;
    });
}

// Cells are painted and are not widgets of their own, so the click goes to the viewport, at the
// centre of the cell's rectangle. visualRect gives that rectangle in the viewport's coordinates.
void clickCell(TestWindow &screen, int row, int column) {
    auto *table = screen.find<QAbstractItemView>("customFieldTable");
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

bool chooseFromRowMenu(TestWindow &screen, int row, const QString &entry) {
    clickCell(screen, row, 4);
    if (!TestWait::until([&] { return popupMenuEntry(screen.window(), entry) != nullptr; }))
        return false;
    QTest::mouseClick(popupMenuEntry(screen.window(), entry), Qt::LeftButton);
    return true;
}

} // namespace

// The same definitions are edited in two places, the side panel over the list and a page of its
// own. Their button texts and success messages differ, so each is tested with its own wording.
class CustomFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void theTableShowsEachDefinitionAndSkipsBadEntries() {
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Custom Fields");
        QCOMPARE(screen->cardTitle(), "Custom Fields List");
        // Definition 7 has no `required`, yet its fourth column says Yes, following its "yes" in
        // `always_visable`. Definition 8 has no type and is shown as Text.
        QCOMPARE(tableRows(*screen, "customFieldTable"),
                 (QStringList{"Customer|Preferred Bay|dropdown|Yes|\u22EE",
                              "Invoice Footer|Fleet No|Text|No|\u22EE"}));
    }

    // The columns share the width by what their texts need: long labels show whole beside the
    // short type and required columns, at 1000 and 1366 wide.
    void labelsShowWholeWhereThereIsRoom_data() {
        // The rows for a docked drawer leave 260 pixels to it: 1000 - 260 = 740 and 1366 - 260 =
        // 1106. The row of 999 gives the page the whole window.
        QTest::addColumn<int>("pageWidth");
        QTest::newRow("1000 window beside the docked drawer") << 740;
        QTest::newRow("narrow window") << 999;
        QTest::newRow("1366 window beside the docked drawer") << 1106;
    }
    void labelsShowWholeWhereThereIsRoom() {
        QFETCH(int, pageWidth);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", kFieldList, Json::parse(R"({"status": true, "data": [
            {"id": 7, "form_name": "Customer", "label": "Preferred Service Centre",
             "type": "dropdown", "options": ["Kochi", "Pune"]},
            {"id": 8, "form_name": "Vehicle", "label": "Next Service Due Date", "type": "date"}]})"));
        // The route is opened directly because openList takes no window size, and the width is
        // what this test varies.
        auto screen = openRoute(
            QStringLiteral("/custom-fields"),
            [](TestWindow &shown) { return tableRows(shown, "customFieldTable").size() == 2; },
            QSize(pageWidth, 700));
        QVERIFY(screen);
        auto *table = screen->find<QTableView>("customFieldTable");
        // What a cell paints: its text inset by 12 pixels each side and the style's margins; the
        // form name in bold.
        const int margins =
            24 +
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        // The texts that do not fit are collected instead of failing at the first, so a failure
        // names all of them.
        QStringList cut;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column) {
                // The first four columns hold texts; the menu column is left out. The font is made
                // per cell because bold letters are usually wider, and measuring the form name in
                // the plain font could pass a name that is cut.
                QFont font = table->font();
                font.setBold(column == 0);
                const QString text = table->model()->index(row, column).data().toString();
                // elidedText returns the text unchanged when it fits, so any difference means that
                // the cell would show dots.
                if (QFontMetrics(font).elidedText(text, Qt::ElideRight,
                                                  table->columnWidth(column) - margins) != text)
                    cut << text;
            }
        QCOMPARE(cut, QStringList());
        // The columns together must fit the viewport. Otherwise the texts could be whole only
        // because the table has to be scrolled sideways.
        QVERIFY(table->horizontalHeader()->length() <= table->viewport()->width());
    }

    void aFailedReloadKeepsTheRowsAndSaysSo() {
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        // `data` is an object here where a list is expected. Although `status` is true, the answer
        // counts as a failed load: the bar shows and the two earlier rows stay.
        app.server().replaceJson("GET", kFieldList, Json{{"status", true}, {"data", {{"id", 1}}}});
        screen->root().read<CustomFieldProvider>().fetchCustomFields();
        QTRY_VERIFY(screen->find("loadFailureBar"));
        QCOMPARE(tableRows(*screen, "customFieldTable").size(), 2);
    }

    void aConfirmedAnswerWithoutDataEmptiesTheList() {
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        // Here `data` is missing altogether, which is read as a confirmed empty list. The old rows
        // therefore go, unlike after an answer with the wrong shape.
        app.server().replaceJson("GET", kFieldList, Json{{"status", true}});
        screen->root().read<CustomFieldProvider>().fetchCustomFields();
        QTRY_COMPARE(screen->textOf("centredText"), "No Data Found");
    }

    void addingSendsAnEmptyIdAndTheTrimmedLabelThenReloads() {
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        app.server().onJson("POST", "/custom-fields", Json{{"status", true}});
        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(screen->find("customFieldForm"));
        QCOMPARE(screen->textOf("panelTitle"), "Add Custom Field");
        QCOMPARE(screen->find<QPushButton>("saveButton")->text(), "SUBMIT");
        QVERIFY(TestInput::type(screen->find<AppTextField>("labelField"), "  Tyre Size "));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("formNameField"), "Vehicle"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("typeField"), "Date"));
        // Opening the page has already loaded the list, so the reload is measured against this
        // count and not against zero.
        const int loadsBefore = requestCount(app, "GET", kFieldList);
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(requestCount(app, "POST", "/custom-fields"), 1);
        // A new definition carries an empty `id`. The label loses its outer spaces, both yes/no
        // values are "no" because nobody touched them, and a Date has no option keys.
        COMPARE_JSON(app.server().requestsTo("POST", "/custom-fields").first().json(),
                     Json::parse(R"({"id": "", "form_name": "Vehicle", "label": "Tyre Size",
                                     "type": "Date", "always_visable": "no",
                                     "required": "no"})"));
        QTRY_VERIFY(screen->panels().isEmpty());
        QCOMPARE(screen->snackBarText(), "Field added successfully");
        // Compared without a retry: the reload has to be under way by the time the panel has
        // closed and the message shows.
        QVERIFY(requestCount(app, "GET", kFieldList) > loadsBefore);
    }

    void aBlankLabelIsRefusedAndNothingIsSent() {
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(screen->find("customFieldForm"));
        QVERIFY(TestInput::type(screen->find<AppTextField>("labelField"), "   "));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->find<AppTextField>("labelField")->errorText(),
                     QStringLiteral("Label is required"));
        // Read once the error shows, so the check has run and has stopped the save.
        QCOMPARE(requestCount(app, "POST", "/custom-fields"), 0);
    }

    // A definition's own form name, type and options survive an edit that leaves them alone.
    void editingKeepsValuesOutsideTheChoices_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        // The body keeps "dropdown" as the server wrote it and sends the options twice, as
        // `options` and as `c_label`. The id becomes text, and `required` is "yes" although the
        // entry had only `always_visable`.
        QTest::newRow("server dropdown with options")
            << 0 << "/custom-fields/7"
            << Json::parse(R"({"id": "7", "form_name": "Customer", "label": "Preferred Bay",
                               "type": "dropdown", "always_visable": "yes", "required": "yes",
                               "options": ["Bay 1", "Bay 2"], "c_label": ["Bay 1", "Bay 2"]})");
        // "Invoice Footer" has to survive although it is not one of the form's choices. The
        // missing type goes out as "Text", the same word the table shows, and no option keys are
        // added.
        QTest::newRow("unknown form, no type")
            << 1 << "/custom-fields/8"
            << Json::parse(R"({"id": "8", "form_name": "Invoice Footer", "label": "Fleet No",
                               "type": "Text", "always_visable": "no", "required": "no"})");
    }
    void editingKeepsValuesOutsideTheChoices() {
        QFETCH(int, row);
        QFETCH(QString, path);
        QFETCH(Json, body);
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        app.server().onJson("PUT", path, Json{{"status", true}});
        clickCell(*screen, row, 0); // the form name opens the edit panel
        QTRY_VERIFY(screen->find("customFieldForm"));
        QCOMPARE(screen->textOf("panelTitle"), "Edit Custom Field");
        QCOMPARE(screen->find<QPushButton>("saveButton")->text(), "UPDATE");
        // The drop-down must show the very type that will be sent. Had it fallen back to one of
        // its own choices, an untouched save would change the definition.
        QCOMPARE(screen->find<AppDropdown>("typeField")->comboBox()->currentText(),
                 QString::fromStdString(body["type"].get<std::string>()));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(requestCount(app, "PUT", path), 1);
        COMPARE_JSON(app.server().requestsTo("PUT", path).first().json(), body);
        QTRY_COMPARE(screen->snackBarText(), "Field updated successfully");
    }

    // One answer is a refusal with a message under status 200, the other a bare 500. The panel
    // gives the same fixed text for both, so the server's "Label already used" is not shown.
    void aRefusedSaveKeepsThePanelOpenAndFilled_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("refused with a message")
            << Json{{"status", false}, {"message", "Label already used"}} << 200;
        QTest::newRow("server error without message") << Json::object() << 500;
    }
    void aRefusedSaveKeepsThePanelOpenAndFilled() {
        QFETCH(Json, answer);
        QFETCH(int, status);
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        app.server().onJson("PUT", "/custom-fields/8", answer, status);
        // This opens the panel through the row's menu; the test above opens it by a click on the
        // form name.
        QVERIFY(chooseFromRowMenu(*screen, 1, "edit"));
        QTRY_VERIFY(screen->find("customFieldForm"));
        // The typed character is added to the existing label: "Fleet No" and "2" give "Fleet No2".
        // Finding that text after the failure proves that the edit was neither lost nor reset.
        QVERIFY(TestInput::type(screen->find<AppTextField>("labelField"), "2"));
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(requestCount(app, "PUT", "/custom-fields/8"), 1);
        QTRY_COMPARE(screen->snackBarText(), "Failed to save field");
        QCOMPARE(screen->snackBarColour(), AppTheme::error);
        QCOMPARE(screen->panels().size(), 1);
        QCOMPARE(screen->find<AppTextField>("labelField")->text(), "Fleet No2");
    }

    void deletingAsksThenTellsTheTruth_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("shown");
        // The scripted list still has both definitions, so the missing row is the result of the
        // confirmed delete and not of a fresh load. After a refusal both rows must still be there.
        QTest::newRow("confirmed")
            << Json{{"status", true}} << QStringList{"Invoice Footer|Fleet No|Text|No|\u22EE"}
            << "Field deleted";
        QTest::newRow("refused") << Json{{"status", false}}
                                 << QStringList{"Customer|Preferred Bay|dropdown|Yes|\u22EE",
                                                "Invoice Footer|Fleet No|Text|No|\u22EE"}
                                 << "Failed to delete field";
    }
    void deletingAsksThenTellsTheTruth() {
        QFETCH(Json, answer);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, shown);
        TestApp app;
        auto screen = openList(app, definitions(), 2);
        QVERIFY(screen);
        app.server().onJson("DELETE", "/custom-fields/7", answer);
        QVERIFY(chooseFromRowMenu(*screen, 0, "delete"));
        QTRY_VERIFY(screen->find("dialogConfirm"));
        QCOMPARE(screen->textOf("dialogTitle"), "Are You Sure?");
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        QTRY_COMPARE(screen->snackBarText(), shown);
        // The table is compared at once, so the rows must already be right when the message
        // appears.
        QCOMPARE(tableRows(*screen, "customFieldTable"), rowsAfter);
        QCOMPARE(requestCount(app, "DELETE", "/custom-fields/7"), 1);
    }

    void theEditPageKeepsItsTypeAndStaysOpenAfterAFailure() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", kFieldList, definitions());
        app.server().onJson("PUT", "/custom-fields/8", Json{{"status", false}}, 422);
        const CustomFieldModel field("8", "Customer", "Fleet No", "Text", true, {});
        // The page is built directly from a definition, without a route. Copying `field` into the
        // lambda lets the page be made without relying on the local variable.
        auto screen = std::make_unique<TestWindow>(
            [field](QWidget *parent) { return new CustomFieldFormScreen(field, parent); });
        QTRY_VERIFY(screen->find("customFieldForm"));
        QCOMPARE(headerTitle(*screen), "Edit Custom Field");
        // The page keeps "SUBMIT" even for an edit, whereas the panel says "UPDATE".
        QCOMPARE(screen->find<QPushButton>("saveButton")->text(), "SUBMIT");
        QVERIFY(screen->find<QRadioButton>("requiredYes")->isChecked());
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackBarText(), "Failed to save field");
        // "Text" has to go out as it came in; an empty form starts with "Textbox", so a fallback
        // to that would show here.
        COMPARE_JSON(app.server().requestsTo("PUT", "/custom-fields/8").first().json()["type"],
                     Json("Text"));
        QVERIFY(screen->find("customFieldForm"));
        // The second save uses the same open form with a better answer, which shows that a failure
        // leaves the form able to save again.
        app.server().replaceJson("PUT", "/custom-fields/8", Json{{"status", true}});
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        QTRY_COMPARE(screen->snackBarText(), "Field updated");
    }

    void theAddRouteOpensAnEmptyPage() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", kFieldList, definitions());
        auto screen = openRoute(QStringLiteral("/custom-field-add"), [](TestWindow &shown) {
            return shown.find("customFieldForm") != nullptr;
        });
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "Add Custom Field");
        QCOMPARE(screen->textOf("sectionTitle"), "Add New Custom Field");
        // An empty form starts with these two choices, so a save without touching them would still
        // have a form name and a type.
        QCOMPARE(screen->find<AppDropdown>("formNameField")->value(), QString("Customer"));
        QCOMPARE(screen->find<AppDropdown>("typeField")->value(), QString("Textbox"));
    }

    // The customer form takes its definitions from the light settings, not from this list.
    void theCustomerFormShowsNoCustomFieldSection() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", kFieldList, definitions());
        // A bare widget serves as the first page, so the customer form is the only thing that
        // could show the section.
        TestWindow screen([](QWidget *parent) { return new QWidget(parent); });
        CustomFieldProvider &fields = screen.root().read<CustomFieldProvider>();
        // The definitions must have arrived before the form opens. Otherwise the section could be
        // missing merely because there was nothing to show.
        QTRY_COMPARE(fields.customFields().size(), 2);
        screen.navigator()->pushPage(new CustomerFormScreen(std::nullopt));
        QTRY_VERIFY(screen.window()->findChild<CustomerFormScreen *>());
        // Something absent can only be judged once the form's requests are answered; checked
        // earlier, the test would miss a section that appears late.
        QVERIFY(app.allAnswered());
        QVERIFY(!screen.find("customFieldsForm"));
    }
};

// As the class with Q_OBJECT is defined in this .cpp file, its moc output is included after it.
KESTROVE_TEST(CustomFieldsTest)
#include "custom_fields_test.moc"
