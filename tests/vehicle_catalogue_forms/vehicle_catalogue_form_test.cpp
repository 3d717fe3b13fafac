// The vehicle catalogue forms (types, brands, models, paint colours) in the side panel the
// catalogue lists open: their titles and headings, the request a save sends, the outcomes the
// user sees, the dropdowns' fallback items and preselection, and the brand form's type id.

#include "catalogue_form_fixtures.h"
#include "support/test_registry.h"

#include <QLabel>
#include <QToolButton>

using namespace CatalogueFixtures;

// Makes the enum known to Qt's meta-type system, through which the data tables store and fetch
// their Kind columns. The macro has to stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(CatalogueFixtures::Kind)

namespace {

// Types the name as the user would and presses "SUBMIT".
bool submitName(OpenForm &open, const QString &name) {
    // The form pointer is null when openForm gave up waiting, so the test then fails on a false
    // result instead of reaching through a null pointer.
    AppTextField *field = open.form ? open.form->nameField() : nullptr;
    if (!field || !TestInput::retype(field, name))
        return false;
    // True means only that the name went in and the button was pressed. The save runs on
    // afterwards, so callers wait for its request or message, and a blank name also gives true
    // although nothing is sent.
    return TestInput::click(open.form, QStringLiteral("saveButton"));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows that its
// namesake runs through, each with a fresh TestApp. The tests share one order: script the holder's
// loads and the answer to any expected write, then open the form, act, and wait for the outcome.
// The scripting has to come first because openForm returns only after the start-up requests have
// gone out.
class VehicleCatalogueFormTest : public QObject {
    Q_OBJECT
private slots:
    // One row per kind and mode. The test types "Van" in each, so the bodies differ only in their
    // keys and in the id or colour code sent along. The keys are compared exactly as spelled here,
    // "vehicaltype" included, so tidying the spelling breaks the comparison.
    void kindsShareTheFrameAndSave_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("nameLabel");
        QTest::addColumn<QString>("shownName");
        // A bare string literal is stored as a QString in a data row, so the rows wrap the method
        // in QByteArray to match this column's type.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("success");
        const QString type = QStringLiteral("Vehicle Type saved successfully");
        const QString brand = QStringLiteral("Vehicle Brand saved successfully");
        const QString model = QStringLiteral("Vehicle Model saved successfully");
        const QString color = QStringLiteral("Color saved successfully");
        QTest::newRow("type, add") << Kind::Type << false << "Add Vehicle Type"
                                   << "VEHICLE TYPE DETAILS"
                                   << "Vehicle Type Name *"
                                   << "" << QByteArray("POST") << "/vehicles/types"
                                   << Json{{"vehicaltype", "Van"}} << type;
        QTest::newRow("type, edit") << Kind::Type << true << "Edit Vehicle Type"
                                    << "VEHICLE TYPE DETAILS"
                                    << "Vehicle Type Name *"
                                    << "Truck" << QByteArray("PUT") << "/vehicles/types/3"
                                    << Json{{"vehicaltype", "Van"}} << type;
        // No type is chosen here. The form takes the first of the two types, "Car", and sends its
        // id 1 as the string "1".
        QTest::newRow("brand, add: the first type")
            << Kind::Brand << false << "Add Vehicle Brand"
            << "VEHICLE BRAND DETAILS"
            << "Brand Name *"
            << "" << QByteArray("POST") << "/vehicles/brands"
            << Json{{"vehicaltypes", "1"}, {"vehicalbrand", "Van"}} << brand;
        // The stored brand names its type as "Car" rather than by id. The "1" in the body is the
        // id the type catalogue gives that name.
        QTest::newRow("brand, edit")
            << Kind::Brand << true << "Edit Vehicle Brand"
            << "VEHICLE BRAND DETAILS"
            << "Brand Name *"
            << "Hero" << QByteArray("PUT") << "/vehicles/brands/4"
            << Json{{"vehicaltypes", "1"}, {"vehicalbrand", "Van"}} << brand;
        QTest::newRow("model, add: the first brand")
            << Kind::Model << false << "Add Vehicle Model"
            << "VEHICLE MODEL DETAILS"
            << "Model Name *"
            << "" << QByteArray("POST") << "/vehicles/models"
            << Json{{"brand_id", "4"}, {"model_name", "Van"}} << model;
        QTest::newRow("model, edit") << Kind::Model << true << "Edit Vehicle Model"
                                     << "VEHICLE MODEL DETAILS"
                                     << "Model Name *"
                                     << "City" << QByteArray("PUT") << "/vehicles/models/8"
                                     << Json{{"brand_id", "4"}, {"model_name", "Van"}} << model;
        // No colour is picked in this row, so the code sent is the one a new colour starts with.
        QTest::newRow("colour, add: black")
            << Kind::Color << false << "Add Paint Color"
            << "VEHICLE COLOR DETAILS"
            << "Color Name *"
            << "" << QByteArray("POST") << "/vehicles/colors"
            << Json{{"color", "Van"}, {"c_name", "#000000"}} << color;
        // Only the name is retyped. The code "#FF0000" comes from the edited record and must go
        // back unchanged.
        QTest::newRow("colour, edit: its code as stored")
            << Kind::Color << true << "Edit Vehicle Color"
            << "VEHICLE COLOR DETAILS"
            << "Color Name *"
            << "Red" << QByteArray("PUT") << "/vehicles/colors/2"
            << Json{{"color", "Van"}, {"c_name", "#FF0000"}} << color;
    }
    // Follows one successful save from the opened form to the closed panel: what the form shows
    // first, then the single request, then the result and the success message.
    void kindsShareTheFrameAndSave() {
        QFETCH(Kind, kind);
        QFETCH(bool, editing);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, nameLabel);
        QFETCH(QString, shownName);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Json, body);
        QFETCH(QString, success);
        TestApp app;
        scriptHolder(app);
        // The answer carries no record, only a true status, and that is enough for the form to
        // count the save as done.
        app.server().onJson(method, path, Json{{"status", true}});
        OpenForm open = openForm(app, builderOf(kind, editing));
        QVERIFY(open.form);
        TestWindow &screen = *open.screen;

        QCOMPARE(screen.textOf("panelTitle"), title);
        QCOMPARE(screen.textOf("sectionTitle"), heading);
        QCOMPARE(open.form->nameField()->label(), nameLabel);
        QCOMPARE(open.form->nameField()->text(), shownName);
        QCOMPARE(open.form->saveButton()->text(), QStringLiteral("SUBMIT"));
        // The card is at most 800 pixels wide and centred.
        QWidget *card = screen.find(QStringLiteral("recordFormCard"));
        QVERIFY(card && card->width() <= 800);

        // Blanks around the name are not sent.
        QVERIFY(submitName(open, QStringLiteral("  Van  ")));
        // The request leaves some time after the click, so the count is polled. The helper skips
        // GET requests, which keeps the start-up loads out of it.
        QTRY_COMPARE(writes(app).size(), 1);
        const RecordedRequest request = writes(app).constFirst();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        COMPARE_JSON(request.json(), body);

        // Closing alone does not prove a save, since a dismissed panel closes too. The result is
        // stored before the closed flag is set, so it can be read as soon as this wait ends.
        QTRY_VERIFY(open.outcome->closed);
        QVERIFY(open.outcome->closedWithTrue());
        QTRY_COMPARE(screen.snackBarText(), success);
        QCOMPARE(screen.snackBarColour(), AppTheme::success);
    }

    void blankNameIsRequiredAndNothingIsSent_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("type") << Kind::Type;
        QTest::newRow("brand") << Kind::Brand;
        QTest::newRow("model") << Kind::Model;
        QTest::newRow("colour") << Kind::Color;
    }
    // Submits three blanks in an add form of each kind. The name counts as missing once trimmed,
    // so the form must show the error, stay open and not be left in its saving state.
    void blankNameIsRequiredAndNothingIsSent() {
        QFETCH(Kind, kind);
        TestApp app;
        scriptHolder(app);
        OpenForm open = openForm(app, builderOf(kind, false));
        QVERIFY(open.form);
        // The error must not be there before the first submit, otherwise the later check would
        // pass without the submit having done anything.
        QCOMPARE(open.form->nameField()->errorText(), QString());

        QVERIFY(submitName(open, QStringLiteral("   ")));
        QTRY_COMPARE(open.form->nameField()->errorText(), QStringLiteral("Required"));
        // A count of zero means little while a request could still be on its way, so the fence
        // comes before it.
        QVERIFY(app.fence());
        QCOMPARE(writes(app).size(), 0);
        QVERIFY(!open.outcome->closed);
        QVERIFY(!open.form->isSaving());
    }

    // An empty chosen column leaves the preselected item alone. Both fallback types send id "1",
    // so choosing "Bike" changes what is shown but not the body.
    void fallbackItemsAndPreselection_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::newRow("no types: Car first")
            << Kind::Brand << QStringList{"Car", "Bike"} << ""
            << "/vehicles/brands" << Json{{"vehicaltypes", "1"}, {"vehicalbrand", "Van"}};
        QTest::newRow("no types: Bike chosen, still id 1")
            << Kind::Brand << QStringList{"Car", "Bike"} << "Bike"
            << "/vehicles/brands" << Json{{"vehicaltypes", "1"}, {"vehicalbrand", "Van"}};
        QTest::newRow("no brands: Default Brand")
            << Kind::Model << QStringList{"Default Brand"} << ""
            << "/vehicles/models" << Json{{"brand_id", "1"}, {"model_name", "Van"}};
    }
    void fallbackItemsAndPreselection() {
        QFETCH(Kind, kind);
        QFETCH(QStringList, items);
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QFETCH(Json, body);
        TestApp app;
        // The four lists are answered, but empty. The fallback items therefore come from an empty
        // catalogue and not from a load that failed or is still running.
        scriptHolder(app, Json::array(), Json::array(), Json::array(), Json::array());
        app.server().onJson("POST", path, Json{{"status", true}});
        OpenForm open = openForm(app, builderOf(kind, false));
        QVERIFY(open.form);
        AppDropdown *dropdown = open.form->choiceField();
        QVERIFY(dropdown);
        QCOMPARE(itemTexts(dropdown), items);
        // The first item is selected and shown.
        QCOMPARE(dropdown->comboBox()->currentText(), items.constFirst());
        // Choosing happens after the preselection check, so the rows with a choice also prove that
        // the first item was selected beforehand.
        if (!chosen.isEmpty())
            QVERIFY(TestInput::choose(dropdown, chosen));

        QVERIFY(submitName(open, QStringLiteral("Van")));
        QTRY_COMPARE(writes(app).size(), 1);
        COMPARE_JSON(writes(app).constFirst().json(), body);
        QTRY_VERIFY(open.outcome->closedWithTrue());
    }

    // A form opened before the holder's catalogue came offers the fallback items; once the
    // catalogue arrives, the first item the form took gives way to the catalogue's first entry,
    // while a choice of the user stays.
    void lateCatalogueReplacesTheFirstItem_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typeId");
        QTest::newRow("first item taken by the form") << ""
                                                      << "Lorry"
                                                      << "5";
        // "Bike" is not in the late catalogue, so the dropdown shows nothing once the items
        // change. The user's choice still holds, and its fallback id "1" is sent rather than the 5
        // of "Lorry".
        QTest::newRow("chosen by the user") << "Bike"
                                            << ""
                                            << "1";
    }
    void lateCatalogueReplacesTheFirstItem() {
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        QFETCH(QString, typeId);
        TestApp app;
        ScriptedResponse late = ScriptedResponse::json(Json{
            {"data",
             Json::parse(
                 R"([{"id": 5, "vehicle_type": "Lorry"}, {"id": 6, "vehicle_type": "Scooter"}])")}});
        // The delay has to outlast opening the form, checking the fallback items and making the
        // choice. If the answer came sooner, the form would already list "Lorry" and "Scooter" and
        // the checks below would fail.
        late.delayMs = 400;
        // The late answer takes the place of the type list, so types() only fills its position in
        // the call. The other catalogues are answered at once but wait for this one, as the holder
        // applies the four together.
        scriptHolder(app, types(), brands(), models(), colors(), late);
        app.server().onJson("POST", "/vehicles/brands", Json{{"status", true}});
        OpenForm open = openForm(app, builderOf(Kind::Brand, false));
        QVERIFY(open.form);
        AppDropdown *dropdown = open.form->choiceField();
        // openForm counts requests asked, not answers received, so it returns while the type list
        // is still outstanding and the fallback items are showing.
        QCOMPARE(itemTexts(dropdown), (QStringList{"Car", "Bike"}));
        QCOMPARE(dropdown->comboBox()->currentText(), QStringLiteral("Car"));
        if (!chosen.isEmpty())
            QVERIFY(TestInput::choose(dropdown, chosen));

        // Waits for the late catalogue to replace the items. The shown text and the id sent mean
        // something only after that.
        QTRY_COMPARE(itemTexts(dropdown), (QStringList{"Lorry", "Scooter"}));
        QCOMPARE(dropdown->comboBox()->currentText(), shown);
        QVERIFY(submitName(open, QStringLiteral("Van")));
        QTRY_COMPARE(writes(app).size(), 1);
        COMPARE_JSON(writes(app).constFirst().json(),
                     (Json{{"vehicaltypes", typeId.toStdString()}, {"vehicalbrand", "Van"}}));
    }

    // The rows separate what the dropdown shows from the id that is sent. The text must match an
    // item exactly to be shown, while the id is looked up without regard to capitals: "SCOOTER"
    // shows nothing yet sends "6".
    void brandTypeIdIgnoresCapitals_data() {
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typeId");
        QTest::newRow("same name") << "Scooter"
                                   << ""
                                   << "Scooter"
                                   << "6";
        QTest::newRow("differs in capitals: kept, not shown") << "SCOOTER"
                                                              << ""
                                                              << ""
                                                              << "6";
        // With no matching type the id falls back to "1", which neither catalogue entry has (they
        // are 5 and 6), so this value cannot have come from a wrong match.
        QTest::newRow("no such type: id 1") << "Tractor"
                                            << ""
                                            << ""
                                            << "1";
        QTest::newRow("another chosen") << "Tractor"
                                        << "Lorry"
                                        << "Lorry"
                                        << "5";
        // An empty stored type is treated like a new brand: the first item is taken and shown, and
        // its id 5 is sent.
        QTest::newRow("no type: the first item") << ""
                                                 << ""
                                                 << "Lorry"
                                                 << "5";
    }
    void brandTypeIdIgnoresCapitals() {
        QFETCH(QString, storedType);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        QFETCH(QString, typeId);
        TestApp app;
        scriptHolder(app, Json::parse(R"([{"id": 5, "vehicle_type": "Lorry"},
                                          {"id": 6, "vehicle_type": "Scooter"}])"));
        app.server().onJson("PUT", "/vehicles/brands/4", Json{{"status", true}});
        VehicleBrand brand = editedBrand();
        brand.vehicleType = storedType;
        // builderOf opens only the fixed edited records, so a builder is written here for the
        // altered brand. It captures a copy, which keeps it independent of the local variable.
        OpenForm open = openForm(
            app, [brand](QWidget *parent) { return new VehicleBrandFormScreen(brand, parent); });
        QVERIFY(open.form);
        AppDropdown *dropdown = open.form->choiceField();
        QCOMPARE(itemTexts(dropdown), (QStringList{"Lorry", "Scooter"}));
        if (!chosen.isEmpty())
            QVERIFY(TestInput::choose(dropdown, chosen));
        QCOMPARE(dropdown->comboBox()->currentText(), shown);

        // The name is left as loaded, so the button is pressed directly and "Hero" is expected in
        // the body.
        QVERIFY(TestInput::click(open.form, QStringLiteral("saveButton")));
        QTRY_COMPARE(writes(app).size(), 1);
        COMPARE_JSON(writes(app).constFirst().json(),
                     (Json{{"vehicaltypes", typeId.toStdString()}, {"vehicalbrand", "Hero"}}));
    }

    // The record's brand id 77 is not in the catalogue, whose one brand is 4, "Hero". The record's
    // own brand name is also "Hero", yet the dropdown stays blank: the match goes by id, not by
    // name. Saving must send 77 back and not move the model to brand 4.
    void modelKeepsABrandNoItemCarries() {
        TestApp app;
        scriptHolder(app);
        app.server().onJson("PUT", "/vehicles/models/8", Json{{"status", true}});
        VehicleModelItem model = editedModel();
        model.brandId = QStringLiteral("77");
        OpenForm open = openForm(
            app, [model](QWidget *parent) { return new VehicleModelFormScreen(model, parent); });
        QVERIFY(open.form);
        QCOMPARE(itemTexts(open.form->choiceField()), QStringList{"Hero"});
        QCOMPARE(open.form->choiceField()->comboBox()->currentText(), QString());

        QVERIFY(TestInput::click(open.form, QStringLiteral("saveButton")));
        QTRY_COMPARE(writes(app).size(), 1);
        COMPARE_JSON(writes(app).constFirst().json(),
                     (Json{{"brand_id", "77"}, {"model_name", "City"}}));
    }

    void doublePressSavesOnce() {
        TestApp app;
        scriptHolder(app);
        ScriptedResponse slow = ScriptedResponse::json(Json{{"status", true}});
        // Keeps the first save unanswered while the second click lands. With an instant answer the
        // panel could close first and the test would prove nothing.
        slow.delayMs = 300;
        app.server().on("POST", "/vehicles/types", slow);
        OpenForm open = openForm(app, builderOf(Kind::Type, false));
        QVERIFY(open.form);
        QVERIFY(TestInput::type(open.form->nameField(), QStringLiteral("Van")));

        BusyButton *submit = open.form->saveButton();
        QVERIFY(TestInput::click(open.form, QStringLiteral("saveButton")));
        // Confirms that the first press has started a save, so the next click really falls within
        // it.
        QVERIFY(submit->isBusy());
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_VERIFY(open.outcome->closed);
        // The fence gives a second request the chance to show up before the count is taken.
        QVERIFY(app.fence());
        QCOMPARE(writes(app).size(), 1);
    }

    // The rows cover three shapes of error answer: a "message", an "error", and an "errors" object
    // with a list per field. In the last, the text inside the list, "Too long", is what the user
    // must see.
    void failedSaveKeepsEverything_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refused add: the server's message")
            << Kind::Type << false << 422
            << Json{{"message", "The vehicle type has already been taken."}}
            << "The vehicle type has already been taken.";
        QTest::newRow("failed edit: the server's message")
            << Kind::Color << true << 500 << Json{{"error", "Database is down"}}
            << "Database is down";
        QTest::newRow("brand refused")
            << Kind::Brand << false << 400
            << Json::parse(R"({"errors": {"vehicalbrand": ["Too long"]}})") << "Too long";
    }
    void failedSaveKeepsEverything() {
        QFETCH(Kind, kind);
        QFETCH(bool, editing);
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, shown);
        TestApp app;
        scriptHolder(app);
        // Scripts the failure on the paths of the three kinds used, so the loop need not work out
        // which one the row calls. An add posts to a collection path, while the one edit row puts
        // to colour 2.
        for (const char *path : {"/vehicles/types", "/vehicles/brands", "/vehicles/colors/2"})
            app.server().onJson(editing ? "PUT" : "POST", path, answer, status);
        OpenForm open = openForm(app, builderOf(kind, editing));
        QVERIFY(open.form);
        // With the fixture lists this is 2 types + 1 brand + 1 colour = 4. The same sum after the
        // failure shows that a refused record was not added to the holder.
        const int heldBefore = open.screen->root().read<VehicleProvider>().types().size() +
                               open.screen->root().read<VehicleProvider>().brands().size() +
                               open.screen->root().read<VehicleProvider>().colors().size();

        QVERIFY(submitName(open, QStringLiteral("Midnight")));
        QTRY_COMPARE(open.screen->snackBarText(), shown);
        QCOMPARE(open.screen->snackBarColour(), AppTheme::error);
        // The form stays, with what was entered, ready for another try.
        QVERIFY(!open.outcome->closed);
        // The pointer clears itself if the form is destroyed, so this proves the same form is
        // still there before its field and button are read.
        QVERIFY(open.form);
        QCOMPARE(open.form->nameField()->text(), QStringLiteral("Midnight"));
        QVERIFY(!open.form->saveButton()->isBusy());
        QVERIFY(open.form->saveButton()->isEnabled());
        const VehicleProvider &holder = open.screen->root().read<VehicleProvider>();
        QCOMPARE(holder.types().size() + holder.brands().size() + holder.colors().size(),
                 heldBefore);
    }

    // The holder has types 1 and 3, so an edit of type 99 fails before any request is made. With
    // no server answer to quote, the user gets the general failure message.
    void editOfARecordNoLongerHeldFails() {
        TestApp app;
        scriptHolder(app);
        VehicleTypeModel gone{QStringLiteral("99"), QStringLiteral("Gone")};
        OpenForm open = openForm(
            app, [gone](QWidget *parent) { return new VehicleTypeFormScreen(gone, parent); });
        QVERIFY(open.form);
        QVERIFY(TestInput::click(open.form, QStringLiteral("saveButton")));
        QTRY_COMPARE(open.screen->snackBarText(), QStringLiteral("Failed to save"));
        QCOMPARE(open.screen->snackBarColour(), AppTheme::error);
        QVERIFY(!open.outcome->closed);
        QCOMPARE(writes(app).size(), 0);
    }

    // The two rows are the two ways of dismissing the panel by mouse. Both must behave the same
    // while a save is running.
    void closingWhileSavingShowsNothing_data() {
        QTest::addColumn<bool>("byBarrier");
        QTest::newRow("close cross") << false;
        QTest::newRow("dimmed barrier") << true;
    }
    void closingWhileSavingShowsNothing() {
        QFETCH(bool, byBarrier);
        TestApp app;
        scriptHolder(app);
        // Unlike most answers here, this one includes the saved record, since the test checks that
        // it reaches the holder after the form has been dismissed.
        ScriptedResponse slow = ScriptedResponse::json(
            Json::parse(R"({"status": true, "data": {"id": 12, "vehicle_type": "Van"}})"));
        slow.delayMs = 300;
        app.server().on("POST", "/vehicles/types", slow);
        OpenForm open = openForm(app, builderOf(Kind::Type, false));
        QVERIFY(open.form);
        QVERIFY(submitName(open, QStringLiteral("Van")));
        // The save must still be running when the panel is dismissed. The delay above leaves time
        // for that, and this check confirms it.
        QVERIFY(open.form->saveButton()->isBusy());

        if (byBarrier) {
            QWidget *barrier = open.screen->find(QStringLiteral("overlayBarrier"));
            QVERIFY(barrier);
            QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(20, barrier->height() / 2));
        } else {
            QVERIFY(TestInput::click(open.form, QStringLiteral("panelClose")));
        }
        QTRY_VERIFY(open.outcome->closed);
        // A dismissed panel gives an empty result, even though the save it left behind goes on to
        // succeed.
        QVERIFY(!open.outcome->result.has_value());
        // The record still lands in the holder; no message follows.
        const VehicleProvider &holder = open.screen->root().read<VehicleProvider>();
        // The panel closes before the delayed answer arrives, so the count is polled until it goes
        // from 2 to 3. The new type is expected at the front of the list. The holder is read
        // through the screen's root because the form may be gone by now.
        QTRY_COMPARE(holder.types().size(), 3);
        QCOMPARE(holder.types().constFirst().name, QStringLiteral("Van"));
        // The absence of a message is checked last, after the record has landed and the fence has
        // passed, when a message from the save would have had its chance to appear.
        QVERIFY(app.fence());
        QCOMPARE(open.screen->snackBarText(), QString());
    }
};

KESTROVE_TEST(VehicleCatalogueFormTest)

#include "vehicle_catalogue_form_test.moc"
