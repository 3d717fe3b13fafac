// The catalogue dialog the product form opens: its entries from the held catalogue, the trimmed
// add, the busy state, the failure texts, and a barrier click that does not close it.

#include "core/app_theme.h"
#include "inventory_screen_fixtures.h"
#include "screens/inventory/product_catalogue_dialog.h"
#include "screens/inventory/product_form_screen.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace InventoryFixtures;

namespace {

// The texts keep the order in which the labels are found, and the tests compare them with the
// order of the server's reply.
QStringList catalogueEntries(TestWindow &screen) {
    QStringList texts;
    for (QLabel *label : screen.findAll<QLabel>("catalogueEntry"))
        texts.append(label->text());
    return texts;
}

// The product form with its units dialog open.
TestWindow *openUnitsDialog(TestApp &app) {
    scriptInventory(app);
    TestWindow &screen = app.show(
        [](QWidget *parent) -> QWidget * { return new ProductFormScreen(std::nullopt, parent); });
    // The dialog is opened only after both units have reached the form's dropdown, so its entries
    // come from a loaded catalogue. The dropdown is looked up anew on each try and may still be
    // null.
    if (!TestWait::until([&] {
            auto *unit = screen.find<AppDropdown>("field_unit");
            return unit && unit->items().size() == 2;
        }))
        return nullptr;
    if (!TestInput::click(screen.window(), QStringLiteral("addUnitButton")) ||
        !TestWait::until([&] { return catalogueEntries(screen).size() == 2; }))
        return nullptr;
    // Requests made while opening are dropped, so a test's counts start with its own actions.
    app.server().clearRequests();
    return &screen;
}

} // namespace

class ProductCatalogueDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The manufacturers dialog lists the metadata's product_types, Castrol and Bosch, and not its
    // suppliers, although those carry a manufacturer-like name such as Castrol India.
    void eachCatalogueHasItsTitleAndEntries_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("manufacturers") << "addManufacturerButton"
                                       << "Manage Manufacturer Names"
                                       << "New Manufacturer" << QStringList{"Castrol", "Bosch"};
        QTest::newRow("units") << "addUnitButton"
                               << "Manage Units of Measurement"
                               << "New Unit" << QStringList{"Litre", "Pcs"};
        QTest::newRow("colours") << "addColorButton"
                                 << "Manage Colors"
                                 << "New Color Name" << QStringList{"Black"};
    }
    void eachCatalogueHasItsTitleAndEntries() {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, field);
        QFETCH(QStringList, entries);
        TestApp app;
        scriptInventory(app);
        TestWindow &screen = app.show([](QWidget *parent) -> QWidget * {
            return new ProductFormScreen(std::nullopt, parent);
        });
        // Units, types and colours arrive in one metadata reply, so two units in the dropdown mean
        // the other catalogues are in as well.
        QTRY_COMPARE(screen.find<AppDropdown>("field_unit")->items().size(), 2);
        QVERIFY(TestInput::click(screen.window(), button));
        // Waiting for the entries also waits for the dialog, which is why the title and the field
        // label can be compared directly afterwards.
        QTRY_COMPARE(catalogueEntries(screen), entries);
        QCOMPARE(screen.textOf("dialogTitle"), title);
        QCOMPARE(screen.find<AppTextField>("catalogueEntryField")->label(), field);
    }

    // Follows one add from typing to reload. The third entry is never put in by the POST's reply,
    // which carries only a status; it can only come from the metadata being read again.
    void addSendsTheTrimmedNameWhileBusyAndFollowsTheReload() {
        TestApp app;
        TestWindow *screen = openUnitsDialog(app);
        QVERIFY(screen);
        ScriptedResponse added = ScriptedResponse::json(json(R"({"status": true})"));
        // The delay keeps the POST unanswered long enough for the busy state to be seen; with an
        // immediate answer it could be over before the first look.
        added.delayMs = 200;
        app.server().on("POST", "/units", added);
        // Replaced before the click, so that the reload after the add already finds Gallon. The
        // dialog was filled from the earlier reply with two units.
        app.server().replace("GET", "/inventory/products/metadata",
                             ScriptedResponse::json(json(R"({"data": {"units": [
                                 {"id": 3, "name": "Litre"}, {"id": 6, "name": "Pcs"},
                                 {"id": 9, "name": "Gallon"}]}})")));
        QVERIFY(TestInput::type(screen->find<AppTextField>("catalogueEntryField"), "  Gallon  "));
        QVERIFY(TestInput::click(screen->window(), "catalogueAddButton"));
        auto *add = screen->find<BusyButton>("catalogueAddButton");
        QTRY_VERIFY(add->isBusy());
        // Deleting is blocked while the add is under way, so these buttons are read before the
        // wait for the new entry.
        for (QPushButton *remove : screen->findAll<QPushButton>("catalogueDeleteButton"))
            QVERIFY(!remove->isEnabled());
        QTRY_COMPARE(catalogueEntries(*screen), (QStringList{"Litre", "Pcs", "Gallon"}));
        QTRY_VERIFY(!add->isBusy());
        const QList<RecordedRequest> posts = app.server().requestsTo("POST", "/units");
        QCOMPARE(posts.size(), 1);
        // The name is written under "unit_measurement" although the metadata gives it back as
        // "name". The blanks typed around Gallon must be gone here.
        COMPARE_JSON(Json::parse(posts.first().body.toStdString()),
                     json(R"({"unit_measurement": "Gallon"})"));
        // A successful add empties the field for the next name; a failed one leaves the text, as
        // failuresSayWhichAndKeepTheList checks.
        QCOMPARE(screen->find<AppTextField>("catalogueEntryField")->text(), QString());
        // The form's dropdown follows the same catalogue.
        QCOMPARE(screen->find<AppDropdown>("field_unit")->items().size(), 3);
    }

    void aBlankNameSendsNothing() {
        TestApp app;
        TestWindow *screen = openUnitsDialog(app);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>("catalogueEntryField"), "   "));
        QVERIFY(TestInput::click(screen->window(), "catalogueAddButton"));
        // Counting zero requests proves something only once a POST set off by the click would have
        // had time to arrive, hence the fence first.
        QVERIFY(app.fence());
        // Nothing went to the catalogue (the form's own loads may still be arriving).
        QCOMPARE(app.server().requestsTo("POST", "/units").size(), 0);
    }

    // The expected texts are the dialog's own: the server's "Unit exists" and "In use" are not
    // shown, and 422 and 500 read the same for an add.
    void failuresSayWhichAndKeepTheList_data() {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("add refused") << true << 422 << "Failed to add";
        QTest::newRow("add failed") << true << 500 << "Failed to add";
        QTest::newRow("delete refused") << false << 422 << "Failed to delete";
    }
    void failuresSayWhichAndKeepTheList() {
        QFETCH(bool, adding);
        QFETCH(int, status);
        QFETCH(QString, message);
        TestApp app;
        TestWindow *screen = openUnitsDialog(app);
        QVERIFY(screen);
        // Both failures are scripted in each run, though only the one chosen by the adding flag is
        // used.
        app.server().onJson("POST", "/units", json(R"({"message": "Unit exists"})"), status);
        app.server().onJson("DELETE", "/units/3", json(R"({"message": "In use"})"), status);
        if (adding) {
            QVERIFY(TestInput::type(screen->find<AppTextField>("catalogueEntryField"), "Litre"));
            QVERIFY(TestInput::click(screen->window(), "catalogueAddButton"));
        } else {
            // The first delete button belongs to the first entry, Litre, whose id 3 is the one in
            // the scripted DELETE path. Reordering the units in the fixture would send the delete
            // elsewhere.
            screen->findAll<QPushButton>("catalogueDeleteButton").first()->click();
        }
        QTRY_COMPARE(screen->snackText(), message);
        QCOMPARE(screen->snackColour(), AppTheme::error);
        // The entry must neither vanish on a refused delete nor appear twice on a refused add.
        QCOMPARE(catalogueEntries(*screen), (QStringList{"Litre", "Pcs"}));
        if (adding)
            QCOMPARE(screen->find<AppTextField>("catalogueEntryField")->text(), "Litre");
        // The button has to leave its busy state after a failure too, or the user could not try
        // again.
        QTRY_VERIFY(!screen->find<BusyButton>("catalogueAddButton")->isBusy());
    }

    void onlyTheCloseButtonClosesIt() {
        TestApp app;
        TestWindow *screen = openUnitsDialog(app);
        QVERIFY(screen);
        QWidget *barrier = screen->find("overlayBarrier");
        QVERIFY(barrier);
        // The click is sent straight to the barrier widget, at a point near its top left corner.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        // A tap on the barrier is handled at once: a dismissal would have begun within it.
        QVERIFY(screen->find("productCatalogueDialog"));
        QVERIFY(TestInput::click(screen->window(), "dialogClose"));
        // Closing may take a moment, so the dialog's disappearance is awaited.
        QTRY_VERIFY(!screen->find("productCatalogueDialog"));
        // The form stays beneath it.
        QVERIFY(screen->find("productFormScreen"));
    }
};

KESTROVE_TEST(ProductCatalogueDialogTest)
#include "product_catalogue_dialog_test.moc"
