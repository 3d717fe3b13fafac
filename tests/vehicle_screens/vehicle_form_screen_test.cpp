// The vehicle form through its real widgets against the fake server: what it offers (distinct
// names, dropped choices, colour ids, hints), its checks on SUBMIT, the request a save sends (JSON,
// or multipart with the picture), the odometer texts it accepts, a failed save that keeps
// everything, the fuel dialog, the catalogue panels, and its three ways in (the list's add panel,
// "/vehicle-add" and the set-up wizard's vehicle step).

#include "composition/app_routes.h"
#include "composition/app_shell.h"
#include "core/app_theme.h"
#include "platform/plugin_registry.h"
#include "plugins/qt_file_picker.h"
#include "providers/vehicle_provider.h"
#include "records/common/record_ui.h"
#include "records/forms/record_form_save.h"
#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "screens/vehicles/vehicle_model_form_screen.h"
#include "screens/vehicles/vehicle_type_form_screen.h"
#include "support/dialog_input.h"
#include "support/fake_plugins.h"
#include "support/test_registry.h"
#include "ui/app_date_picker.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/side_panel.h"
#include "vehicle_screen_fixtures.h"
#include "widgets/setup_wizard_widget.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace VehicleFixtures;

namespace {

// Catalogues with repeated names and colours the form must not offer.
const Json kBrands = Json::parse(R"({"data": [{"id": 1, "vehicle_brand": "Honda"},
    {"id": 2, "vehicle_brand": "Bajaj"}, {"id": 3, "vehicle_brand": "Honda"}]})");

// Scripts each list the form offers and must run before the form is opened. Later checks rely on
// these ids: Bike, Bajaj and Diesel are 2, Asha Rao is 7, Nashik is 4 and Ocean Blue is 5. The
// brands are a parameter so that a test can leave that one list empty.
void scriptForm(TestApp &app, const Json &brands = kBrands) {
    app.signIn();
    FakeRestServer &server = app.server();
    server.onJson("GET", "/vehicles", Json{{"data", Json::array()}});
    // "Petrol" comes twice, with ids 1 and 3, and the form must offer it once.
    server.onJson("GET", "/vehicles/metadata", Json::parse(R"({"data": {"fuel_types": [
        {"id": 1, "fuel_type": "Petrol"}, {"id": 2, "fuel_type": "Diesel"},
        {"id": 3, "fuel_type": "Petrol"}]}})"));
    server.onJson("GET", "/vehicles/types/list", Json::parse(R"({"data": [
        {"id": 1, "vehicle_type": "Car"}, {"id": 2, "vehicle_type": "Bike"},
        {"id": 3, "vehicle_type": "Car"}]})"));
    server.onJson("GET", "/vehicles/brands/list", brands);
    // Each model names its brand by id, City under 1 and Pulsar under 2, which is why Bajaj and
    // Pulsar are chosen together below.
    server.onJson("GET", "/vehicles/models/list", Json::parse(R"({"data": [
        {"id": 1, "brand_id": 1, "model_name": "City"},
        {"id": 2, "brand_id": 2, "model_name": "Pulsar"}]})"));
    // Only ids 1 and 5 may be offered. The others are unusable in one way each: the name "0", an
    // empty name, and an empty id.
    server.onJson("GET", "/vehicles/colors/list", Json::parse(R"({"data": [
        {"id": 1, "color": "Pearl White", "color_code": "#F5F5F0"},
        {"id": 2, "color": "0", "color_code": "#000000"},
        {"id": 3, "color": "", "color_code": "#111111"},
        {"id": "", "color": "Nameless Id", "color_code": "#222222"},
        {"id": 5, "color": "Ocean Blue", "color_code": "#1E5AA8"}]})"));
    // The form's label joins these fields, as in "Asha Rao (9800000001)", while the choice is kept
    // as the id.
    server.onJson("GET", "/users/customers", Json::parse(R"({"data": [
        {"id": 7, "firstname": "Asha", "lastname": "Rao", "mobile_no": "9800000001"},
        {"id": 8, "firstname": "Bala", "lastname": "Iyer", "mobile_no": "9800000002"}]})"));
    server.onJson("GET", "/branch/list", Json::parse(R"({"status": true, "data": [
        {"id": 1, "branch_name": "Pune Main"}, {"id": 4, "branch_name": "Nashik"}]})"));
}

// What the test learns about the panel. The flag is separate from the value because a panel closed
// with its icon ends with an empty value, which alone would look like one still open.
struct PanelResult {
    bool closed = false;
    std::any value;
};

// A coroutine that outlives the call, so the vehicle and the result come by value. The shared
// pointer keeps the result alive until the panel has closed, even if the test has let go of its
// own copy.
QCoro::Task<> openPanel(QWidget *host, std::optional<VehicleModel> vehicle,
                        std::shared_ptr<PanelResult> out) {
    const std::function<QWidget *(QWidget *)> builder = [vehicle](QWidget *parent) -> QWidget * {
        // The lambda holds its own copy of the vehicle. With no vehicle the form adds, and with
        // one it edits.
        return new VehicleFormScreen(vehicle, parent);
    };
    // Waits here until the panel closes. The value is stored before the flag is set, so a test
    // that sees "closed" can read the value at once.
    out->value = co_await showSidePanel(host, builder, RecordUi::panelOptions());
    out->closed = true;
}

// Both parts are needed: a dismissed panel is closed too, but its value doesn't say that a record
// was saved.
bool closedWithTrue(const PanelResult &result) {
    return result.closed && RecordFormSave::wasSaved(result.value);
}

// Most callers use the result without a null check, so the name must match an input that the form
// has.
AppDropdown *dropdown(TestWindow &screen, const char *name) {
    return screen.find<AppDropdown>(QString::fromLatin1(name));
}
AppTextField *field(TestWindow &screen, const char *name) {
    return screen.find<AppTextField>(QString::fromLatin1(name));
}

// The wording the user sees, in list order; values() below gives what the form keeps for the same
// entries.
QStringList texts(AppDropdown *input) {
    QStringList shown;
    for (const DropdownItem &item : input->items())
        shown << item.text;
    return shown;
}
// For type, brand, fuel and model the value is the name itself. For colour, customer and branch it
// is an id, so the two lists differ.
QStringList values(AppDropdown *input) {
    QStringList shown;
    for (const DropdownItem &item : input->items())
        shown << item.value;
    return shown;
}

// The form in a panel over a blank page, once every list it offers has arrived.
struct FormWindow {
    // Opens the form and waits; a test checks ready before it touches an input. Waiting for the
    // lists is turned off where one of them is scripted to fail, since it would never fill and
    // ready would stay false.
    explicit FormWindow(TestApp &app, std::optional<VehicleModel> vehicle = std::nullopt,
                        bool waitForLists = true)
        : screen(app.show([](QWidget *parent) { return new QWidget(parent); })) {
        // The returned task isn't awaited. The coroutine runs up to its first suspension, goes on
        // from the event loop, and reports through result.
        openPanel(screen.page(), std::move(vehicle), result);
        ready = TestWait::until([this] { return form() != nullptr; });
        if (ready && waitForLists)
            ready = TestWait::until([this] {
                // The brand list isn't waited for, because a test may script it empty and this
                // condition would then never hold.
                return !dropdown(screen, "field_customer")->items().isEmpty() &&
                       !dropdown(screen, "field_branch")->items().isEmpty() &&
                       !dropdown(screen, "field_color")->items().isEmpty() &&
                       !dropdown(screen, "field_model")->items().isEmpty();
            });
    }
    // Looked up on each call and not stored, so it isn't left pointing at a form that has gone.
    VehicleFormScreen *form() const {
        return screen.find<VehicleFormScreen>(QStringLiteral("vehicleFormScreen"));
    }
    QString errorOf(const char *name) const {
        auto *input = screen.find<FormField>(QString::fromLatin1(name));
        return input ? input->errorText() : QStringLiteral("<none>");
    }

    TestWindow &screen;
    // Shared with the coroutine that waits for the panel. The default initialiser runs before the
    // constructor's body, so the pointer is set when openPanel copies it.
    std::shared_ptr<PanelResult> result = std::make_shared<PanelResult>();
    bool ready = false;
};

// Every required choice made and a plate typed.
bool fillRequired(TestWindow &screen, const QString &fuel = QStringLiteral("Diesel")) {
    // The chain stops at the first input that can't be filled and returns false. The plate is
    // typed in lower case so that the tests can see it upper-cased in the request. The fuel is a
    // parameter because one test chooses "Petrol" instead.
    return TestInput::type(field(screen, "field_number_plate"), QStringLiteral("ka01 ab 1234")) &&
           TestInput::choose(dropdown(screen, "field_vehicle_type"), QStringLiteral("Bike")) &&
           TestInput::choose(dropdown(screen, "field_brand"), QStringLiteral("Bajaj")) &&
           TestInput::choose(dropdown(screen, "field_fuel_type"), fuel) &&
           TestInput::choose(dropdown(screen, "field_model"), QStringLiteral("Pulsar")) &&
           TestInput::choose(dropdown(screen, "field_branch"), QStringLiteral("Nashik")) &&
           TestInput::choose(dropdown(screen, "field_customer"),
                             QStringLiteral("Asha Rao (9800000001)")) &&
           TestInput::choose(dropdown(screen, "field_color"), QStringLiteral("Ocean Blue"));
}

// The server's answer to a save, used for POST and PUT alike. Its id 41 is what the list test
// looks for afterwards.
Json created() {
    return Json::parse(R"({"status": true, "data": {"id": 41, "vehicle_brand": "Bajaj",
        "modelname": "Pulsar", "number_plate": "KA01 AB 1234"}})");
}

// A vehicle as the server holds it, every field set, and the body that saves it unchanged.
VehicleModel heldVehicle() {
    // Type, brand, model and fuel are held as names; customer, branch and colour are held as ids
    // in text form. The names must be among those in scriptForm, or the form would drop them.
    VehicleModel vehicle;
    vehicle.id = QStringLiteral("9");
    vehicle.customerId = QStringLiteral("7");
    vehicle.customerName = QStringLiteral("Asha Rao");
    vehicle.vehicleType = QStringLiteral("Bike");
    vehicle.brand = QStringLiteral("Bajaj");
    vehicle.model = QStringLiteral("Pulsar");
    vehicle.fuelType = QStringLiteral("Diesel");
    vehicle.color = QStringLiteral("5");
    vehicle.numberPlate = QStringLiteral("MH12XY9");
    vehicle.chassisNo = QStringLiteral("CH-123");
    vehicle.engineNo = QStringLiteral("EN-456");
    vehicle.modelYear = QStringLiteral("2019");
    vehicle.branchId = QStringLiteral("4");
    vehicle.branchName = QStringLiteral("Nashik");
    vehicle.odometerReading = 45000;
    vehicle.dom = QStringLiteral("2020-05-01");
    vehicle.price = QStringLiteral("150000.5");
    vehicle.descriptions = QStringList{"Dent", "Scratch"};
    vehicle.notes = QStringLiteral("Keep the left mirror");
    vehicle.gearbox = QStringLiteral("Manual");
    vehicle.gearboxNo = QStringLiteral("GB-1");
    vehicle.engineSize = QStringLiteral("150");
    vehicle.keyNo = QStringLiteral("K-9");
    vehicle.numberOfGears = QStringLiteral("5");
    vehicle.engine = QStringLiteral("Single cylinder");
    return vehicle;
}

// Shows how the held values are converted. Type, brand and fuel names become their list ids, each
// 2 here; customer "7" and branch "4" become numbers; the price text becomes 150000.5. Colour and
// notes are wrapped in arrays. The keys are spelled as the request spells them and must stay so.
Json heldVehicleBody() {
    return Json::parse(R"({"vehical_id": 2, "vehicabrand": 2, "modelname": "Pulsar",
            "number_plate": "MH12XY9", "customer": 7, "branch": 4, "chasicno": "CH-123",
            "engineno": "EN-456", "fueltype": 2, "modelyear": "2019", "odometerreading": 45000,
            "color": ["5"], "price": 150000.5, "dom": "2020-05-01",
            "description": ["Dent", "Scratch"], "notes": ["Keep the left mirror"],
            "gearbox": "Manual", "gearboxno": "GB-1", "enginesize": "150", "keyno": "K-9",
            "gearno": "5", "engine": "Single cylinder"})");
}

// Compared letter for letter with the text under the field, so a change of wording in the form
// needs the same change here.
const QString kOdometerMessage = QStringLiteral("Enter whole kilometres, e.g. 45000 or 45,000");

} // namespace

// Each test scripts the server first, then opens the form, works its inputs through TestInput, and
// reads back the recorded requests, the errors under the fields and the snack. The order matters,
// because the form asks for its lists as soon as it opens.
class VehicleFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    void addingOpensEmptyAndOffersDistinctNames() {
        TestApp app;
        scriptForm(app);
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        QCOMPARE(screen.textOf("panelTitle"), "Add Vehicle");
        QVERIFY(screen.find<QRadioButton>("vehicleForService")->isChecked());
        // One description input is there from the start, before the user asks for more.
        QCOMPARE(screen.findAll<AppTextField>("descriptionField").size(), 1);
        QCOMPARE(screen.textOf("fileStatus"), "No file chosen");

        // Distinct names in first-seen order; nothing chosen, the hints show.
        const std::pair<const char *, QStringList> lists[] = {
            {"field_vehicle_type", {"Car", "Bike"}},
            {"field_brand", {"Honda", "Bajaj"}},
            {"field_fuel_type", {"Petrol", "Diesel"}},
            {"field_model", {"City", "Pulsar"}}};
        const QStringList hints{"Select Vehicle Type", "Select Vehicle Brand", "Select Fuel Type",
                                "Select Model Name"};
        int i = 0;
        for (const auto &[name, names] : lists) {
            AppDropdown *input = dropdown(screen, name);
            QCOMPARE(texts(input), names);
            // Values equal texts here: the form keeps the chosen name, and the request later
            // carries the id that belongs to it.
            QCOMPARE(values(input), names);
            // An empty optional means that nothing is chosen, which is not the same as a chosen
            // empty text.
            QCOMPARE(input->value(), std::optional<QString>());
            // The index moves on once per list, so the hints must stand in the same order as the
            // lists above.
            QCOMPARE(input->hint(), hints.at(i++));
        }
        // Colours: named ones with an id, chosen by id.
        QCOMPARE(texts(dropdown(screen, "field_color")),
                 (QStringList{"Pearl White", "Ocean Blue"}));
        QCOMPARE(values(dropdown(screen, "field_color")), (QStringList{"1", "5"}));
        QCOMPARE(dropdown(screen, "field_color")->value(), std::optional<QString>());
        QCOMPARE(texts(dropdown(screen, "field_customer")),
                 (QStringList{"Asha Rao (9800000001)", "Bala Iyer (9800000002)"}));
        QCOMPARE(values(dropdown(screen, "field_branch")), (QStringList{"1", "4"}));

        auto *dom = screen.find<AppDatePicker>("field_dom");
        QCOMPARE(dom->displayFormat(), "MM/dd/yyyy");
        // The date can lie between 1 January 1900 and today; a later day can't be picked.
        QCOMPARE(dom->firstDate(), QDate(1900, 1, 1));
        QCOMPARE(dom->lastDate(), QDate::currentDate());
        QCOMPARE(dom->text(), QString());
    }

    void submittingEmptyShowsRequiredAndSendsNothing() {
        TestApp app;
        scriptForm(app);
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        // Nothing is checked while typing.
        QVERIFY(TestInput::type(field(screen, "field_odometer"), "abc"));
        QCOMPARE(window.errorOf("field_odometer"), QString());
        // Cleared again because "abc" would give this field an error of its own, while the check
        // below expects an empty odometer to pass.
        field(screen, "field_odometer")->clear();

        // Forgets the requests made while the form was loading.
        app.server().clearRequests();
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        for (const char *name :
             {"field_number_plate", "field_vehicle_type", "field_brand", "field_fuel_type",
              "field_model", "field_branch", "field_customer", "field_color"})
            QCOMPARE(window.errorOf(name), QStringLiteral("Required"));
        // Odometer and engine are optional, so leaving them empty gives no message.
        QCOMPARE(window.errorOf("field_odometer"), QString());
        QCOMPARE(window.errorOf("field_engine"), QString());
        // A count of zero proves something only once requests already under way have had time to
        // arrive, so the fence comes first.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("POST", "/vehicles").size(), 0);
        QVERIFY(!window.result->closed);
    }

    // Each row gives the typed text and the number the request must carry. Grouping marks between
    // digits are dropped, blanks at the ends are trimmed, and anything else that isn't a digit is
    // refused.
    void odometerTexts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("sent"); // -1: refused under the field, nothing sent
        QTest::newRow("digits") << "45000" << qint64(45000);
        QTest::newRow("thousands comma") << "45,000" << qint64(45000);
        // Groups need not have three digits: "1,20,500" becomes 120500.
        QTest::newRow("lakh grouping") << "1,20,500" << qint64(120500);
        QTest::newRow("blank grouping") << "45 000" << qint64(45000);
        QTest::newRow("blanks around") << "  812 " << qint64(812);
        // An empty odometer is allowed and is sent as 0.
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("decimal point") << "45.5" << qint64(-1);
        QTest::newRow("unit") << "45000 km" << qint64(-1);
        QTest::newRow("minus") << "-50" << qint64(-1);
        // A comma counts as grouping only with digits on both sides, so a leading one is refused,
        // as is a doubled one.
        QTest::newRow("leading comma") << ",450" << qint64(-1);
        QTest::newRow("double comma") << "45,,000" << qint64(-1);
        // Twenty digits don't fit in a signed 64-bit number, whose largest value has nineteen. The
        // text is refused, not cut down or wrapped round.
        QTest::newRow("beyond range") << "99999999999999999999" << qint64(-1);
    }
    void odometerTexts() {
        QFETCH(QString, typed);
        QFETCH(qint64, sent);
        TestApp app;
        scriptForm(app);
        app.server().onJson("POST", "/vehicles", created());
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        // Every required input is filled, so the odometer is the only thing left that can stop the
        // save.
        QVERIFY(fillRequired(screen));
        QVERIFY(TestInput::type(field(screen, "field_odometer"), typed));
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        // A refused text must show its message and keep the request from going out; both are
        // checked before the row ends.
        if (sent < 0) {
            QCOMPARE(window.errorOf("field_odometer"), kOdometerMessage);
            QVERIFY(app.fence());
            QCOMPARE(app.server().requestsTo("POST", "/vehicles").size(), 0);
            return;
        }
        QTRY_COMPARE(app.server().requestsTo("POST", "/vehicles").size(), 1);
        const Json body = app.server().requestsTo("POST", "/vehicles").first().json();
        QCOMPARE(body.at("odometerreading").get<qint64>(), sent);
    }

    void aSaveSendsTheChoicesAsJsonAndCloses() {
        TestApp app;
        scriptForm(app);
        app.server().onJson("POST", "/vehicles", created());
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        QVERIFY(fillRequired(screen));
        // Typing adds to what the field already holds, so the plate is now "ka01 ab 1234" and two
        // blanks. The request must carry it trimmed and upper-cased, as "KA01 AB 1234".
        QVERIFY(TestInput::type(field(screen, "field_number_plate"), "  "));
        QVERIFY(TestInput::type(field(screen, "field_chassisno"), " CH-77 "));
        // The number of gears stays text in the body, "5" and not 5.
        QVERIFY(TestInput::type(field(screen, "field_gearno"), "5"));
        QVERIFY(TestInput::type(screen.findAll<AppTextField>("descriptionField").first(),
                                "Scratch on left door"));
        QVERIFY(TestInput::type(field(screen, "field_notes"), " Keys at desk "));
        QVERIFY(TestInput::click(screen.window(), "saveButton"));

        QTRY_COMPARE(app.server().requestsTo("POST", "/vehicles").size(), 1);
        const RecordedRequest request = app.server().requestsTo("POST", "/vehicles").first();
        // No parts means the body went out as plain JSON, the form used when no picture is chosen.
        QVERIFY(request.parts.isEmpty());
        // Inputs left blank fall into two groups. The engine number, model year and date go out as
        // empty texts and the odometer and price as 0, while gearbox, gearbox number, engine size,
        // key number and engine are left out altogether.
        const Json expected = Json::parse(R"({"vehical_id": 2, "vehicabrand": 2,
            "modelname": "Pulsar", "number_plate": "KA01 AB 1234", "customer": 7, "branch": 4,
            "chasicno": "CH-77", "engineno": "", "fueltype": 2, "modelyear": "",
            "odometerreading": 0, "color": ["5"], "price": 0.0, "dom": "",
            "description": ["Scratch on left door"], "notes": ["Keys at desk"], "gearno": "5"})");
        COMPARE_JSON(request.json(), expected);

        // The snack is read only after the panel has closed, since the message belongs to a
        // finished save.
        QTRY_VERIFY(window.result->closed);
        QVERIFY(closedWithTrue(*window.result));
        QCOMPARE(screen.snackText(), "Vehicle added successfully");
        QCOMPARE(screen.snackColour(), AppTheme::success);
    }

    void aPictureTravelsAsMultipart() {
        // The folder is deleted when this object goes out of scope, so it has to live until the
        // picture has been sent.
        QTemporaryDir folder;
        const QString first = folder.filePath("front.png");
        const QString second = folder.filePath("side.png");
        // Each QFile closes at the end of its turn, which writes the bytes out before the form can
        // read them.
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x89PNG fake picture");
        }
        TestApp app;
        scriptForm(app);
        app.server().onJson("POST", "/vehicles", created());
        // Given in the order of the clicks: the first picture, an empty answer standing for a
        // cancelled dialog, then the second picture.
        app.plugins().filePicker->answers = {{first}, {}, {second}};
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        QVERIFY(TestInput::click(screen.window(), "chooseFileButton"));
        QTRY_COMPARE(screen.textOf("fileStatus"), "1 files chosen");
        // Cancelled: nothing changes; a second picture replaces the first.
        QVERIFY(TestInput::click(screen.window(), "chooseFileButton"));
        // A cancelled choice changes nothing on screen, so there is no text to wait for; the
        // number of picker calls shows that the click was handled.
        QTRY_COMPARE(app.plugins().filePicker->calls.size(), 2);
        QVERIFY(TestInput::click(screen.window(), "chooseFileButton"));
        QTRY_COMPARE(app.plugins().filePicker->calls.size(), 3);
        QCOMPARE(screen.textOf("fileStatus"), "1 files chosen");
        QCOMPARE(app.plugins().filePicker->calls.first().kind, FilePicker::Kind::Image);
        // One picture at a time is asked for, which fits the rule that a new one takes the place
        // of the old.
        QVERIFY(!app.plugins().filePicker->calls.first().allowMultiple);

        QVERIFY(fillRequired(screen));
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/vehicles").size(), 1);
        const RecordedRequest request = app.server().requestsTo("POST", "/vehicles").first();
        QStringList files;
        QString plate;
        // Only a file part has a file name, and that tells it from the ordinary fields sent beside
        // it.
        for (const MultipartPart &part : request.parts) {
            if (!part.fileName.isEmpty())
                files << part.name + QLatin1Char('=') + part.fileName;
            if (part.name == QLatin1String("number_plate"))
                plate = part.text();
        }
        // One file and no more: front.png, chosen first, must be gone.
        QCOMPARE(files, QStringList{"image[]=side.png"});
        // The plate is upper-cased in the multipart form just as in the JSON one.
        QCOMPARE(plate, "KA01 AB 1234");
        QTRY_VERIFY(closedWithTrue(*window.result));
    }

    // With the real picker and Qt's own dialog, answered from the event loop as a user answers
    // it, the chosen picture reaches the form and the request.
    void aPictureChosenInTheRealDialogReachesTheRequest() {
        QTemporaryDir folder;
        const QString picture = folder.filePath("front.png");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG fake picture");
        // Closed by hand because the object lives to the end of the test; the bytes could
        // otherwise still sit in its buffer when the form reads the file.
        file.close();
        TestApp app;
        // Makes QFileDialog draw itself with Qt widgets, so that the name input can be found by
        // its object name. A system dialog would have no such child.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // Registered after TestApp has been made and before the form opens, so the real picker is
        // the one the button reaches.
        PluginRegistry::instance().registerFilePicker(std::make_unique<QtFilePicker>());
        scriptForm(app);
        app.server().onJson("POST", "/vehicles", created());
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        // Set up before the click, because the click opens the dialog and nothing after it may run
        // until the dialog has been answered.
        DialogInput::answerWhenShown<QFileDialog>([picture](QFileDialog *dialog) {
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(picture);
            // QFileDialog declares accept() protected, while QDialog has it public. Calling
            // through the base class is allowed and still runs the file dialog's own version.
            static_cast<QDialog *>(dialog)->accept();
        });
        QVERIFY(TestInput::click(screen.window(), "chooseFileButton"));
        QTRY_COMPARE(screen.textOf("fileStatus"), "1 files chosen");
        QVERIFY(fillRequired(screen));
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("POST", "/vehicles").size(), 1);
        QStringList files;
        // The list is held while its first request's parts are read.
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/vehicles");
        for (const MultipartPart &part : sent.first().parts)
            if (!part.fileName.isEmpty())
                files << part.name + QLatin1Char('=') + part.fileName;
        QCOMPARE(files, QStringList{"image[]=front.png"});
    }

    // The second row has a status of 200 with "status": false in its body: the form must read the
    // body too, and not take a good HTTP status as a saved record.
    void aFailedSaveKeepsEverything_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("server refusal")
            << 422 << Json{{"message", "Number plate already registered"}}
            << "Number plate already registered";
        QTest::newRow("status false")
            << 200 << Json{{"status", false}, {"message", "Not saved"}} << "Not saved";
    }
    void aFailedSaveKeepsEverything() {
        QFETCH(int, status);
        QFETCH(Json, reply);
        QFETCH(QString, message);
        TestApp app;
        scriptForm(app);
        ScriptedResponse answer = ScriptedResponse::json(reply, status);
        // The delay keeps the save running long enough for the busy state below to be seen.
        answer.delayMs = 150;
        app.server().on("POST", "/vehicles", answer);
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        QVERIFY(fillRequired(screen));
        QVERIFY(TestInput::type(field(screen, "field_engineno"), "ENG-1"));
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        // Busy while the save runs: the button cannot be pressed twice.
        auto *save = screen.find<BusyButton>("saveButton");
        QTRY_VERIFY(save->isBusy());
        QTRY_VERIFY(!screen.snackText().isEmpty());
        QCOMPARE(screen.snackText(), message);
        QCOMPARE(screen.snackColour(), AppTheme::error);
        // The button is free again after the failure, so the user can correct the form and press
        // it once more.
        QVERIFY(!save->isBusy());
        QVERIFY(!window.result->closed);
        // The field keeps the text as typed, in lower case; only the request upper-cases it.
        QCOMPARE(field(screen, "field_number_plate")->text(), "ka01 ab 1234");
        QCOMPARE(field(screen, "field_engineno")->text(), "ENG-1");
        QCOMPARE(dropdown(screen, "field_brand")->value(), std::optional<QString>("Bajaj"));
        QCOMPARE(dropdown(screen, "field_color")->value(), std::optional<QString>("5"));
        // One press gave one request, and the failure didn't set off a second try.
        QCOMPARE(app.server().requestsTo("POST", "/vehicles").size(), 1);
    }

    // A held vehicle saved without a change sends its own values, every field of them.
    void savedUnchangedSendsTheVehiclesOwnValues() {
        TestApp app;
        scriptForm(app);
        app.server().onJson("PUT", "/vehicles/9", created());
        // The vehicle has an id, so the form opens for editing and the save goes as PUT to
        // /vehicles/9.
        FormWindow window(app, heldVehicle());
        QVERIFY(window.ready);
        QVERIFY(TestInput::click(window.screen.window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("PUT", "/vehicles/9").size(), 1);
        COMPARE_JSON(app.server().requestsTo("PUT", "/vehicles/9").first().json(),
                     heldVehicleBody());
    }

    // An edited vehicle whose customer or branch list fails keeps its owner and branch: each
    // shows by the name the vehicle gives it, the failed list says so under its field with a
    // retry, and a save sends the vehicle's own values.
    void aFailedListKeepsTheVehiclesChoice_data() {
        // Each row names the list's address, the input that depends on it, and the text the input
        // must still show.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("customers") << "/users/customers"
                                   << "field_customer"
                                   << "Asha Rao";
        QTest::newRow("branches") << "/branch/list"
                                  << "field_branch"
                                  << "Nashik";
    }
    void aFailedListKeepsTheVehiclesChoice() {
        QFETCH(QString, failing);
        // This local hides the helper function of the same name, so the test reaches its inputs
        // through dropdown() and find().
        QFETCH(QString, field);
        QFETCH(QString, shown);
        TestApp app;
        scriptForm(app);
        // Takes the place of the good reply that scriptForm has just set, so it has to come after
        // it.
        app.server().replaceJson("GET", failing, Json{{"message", "Bad gateway"}}, 502);
        app.server().onJson("PUT", "/vehicles/9", created());
        // Without the usual wait for the lists, because the failing one would never fill.
        FormWindow window(app, heldVehicle(), false);
        QVERIFY(window.ready);
        QWidget *line = nullptr;
        QTRY_VERIFY((line = window.screen.find(field + QStringLiteral("LoadFailure"))) &&
                    line->isVisible());
        // The other lists must have arrived before the save, which needs them to turn the
        // vehicle's names into ids.
        QTRY_VERIFY(!dropdown(window.screen, "field_model")->items().isEmpty());
        auto *choice = dropdown(window.screen, field.toLatin1().constData());
        // The customer shows as "Asha Rao" without the phone number, because the text comes from
        // the vehicle and not from the list that failed.
        QCOMPARE(choice->selectedItem() ? choice->selectedItem()->text : QString(), shown);

        // Retry asks for the list again.
        const qsizetype asked = app.server().requestsTo("GET", failing).size();
        QVERIFY(TestInput::click(window.screen.window(), field + QStringLiteral("Retry")));
        QTRY_COMPARE(app.server().requestsTo("GET", failing).size(), asked + 1);

        // The retry met the same 502, so the save still runs without that list, and customer 7 and
        // branch 4 must go out all the same.
        QVERIFY(TestInput::click(window.screen.window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("PUT", "/vehicles/9").size(), 1);
        COMPARE_JSON(app.server().requestsTo("PUT", "/vehicles/9").first().json(),
                     heldVehicleBody());
    }

    void editingPrefillsAndDropsWhatTheListsLack() {
        TestApp app;
        scriptForm(app);
        app.server().onJson("PUT", "/vehicles/9", created());
        VehicleModel vehicle;
        vehicle.id = QStringLiteral("9");
        vehicle.customerId = QStringLiteral("8");
        vehicle.vehicleType = QStringLiteral("Bike");
        vehicle.brand = QStringLiteral("Tata"); // not in the brand list
        vehicle.model = QStringLiteral("Pulsar");
        vehicle.fuelType = QStringLiteral("Petrol");
        vehicle.color = QStringLiteral("Red"); // a name, not a colour id
        vehicle.numberPlate = QStringLiteral("MH12XY9");
        vehicle.branchId = QStringLiteral("1");
        vehicle.odometerReading = 45000;
        vehicle.dom = QStringLiteral("2020-05-01");
        vehicle.price = QStringLiteral("1500.0");
        vehicle.descriptions = QStringList{"Dent", "Scratch", "Worn seat"};
        FormWindow window(app, vehicle);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        QCOMPARE(screen.textOf("panelTitle"), "Edit Vehicle");
        QCOMPARE(field(screen, "field_number_plate")->text(), "MH12XY9");
        // The stored number is shown as plain digits, without grouping.
        QCOMPARE(field(screen, "field_odometer")->text(), "45000");
        // The stored date appears as it was stored, not in the picker's own MM/dd/yyyy format.
        QCOMPARE(screen.find<AppDatePicker>("field_dom")->text(), "2020-05-01");
        QCOMPARE(dropdown(screen, "field_vehicle_type")->value(), std::optional<QString>("Bike"));
        // The brand list has arrived and lacks "Tata", so the choice is dropped instead of being
        // shown as if it could be saved.
        QCOMPARE(dropdown(screen, "field_brand")->value(), std::optional<QString>());
        QCOMPARE(dropdown(screen, "field_customer")->value(), std::optional<QString>("8"));
        QCOMPARE(dropdown(screen, "field_branch")->value(), std::optional<QString>("1"));
        // Colours are matched by id, so the name "Red" finds nothing and the input stays empty.
        QCOMPARE(dropdown(screen, "field_color")->value(), std::optional<QString>());
        const QList<AppTextField *> rows = screen.findAll<AppTextField>("descriptionField");
        QCOMPARE(rows.size(), 3);

        // The first try has to stop at the two dropped choices, while the inputs filled from the
        // vehicle pass.
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        QCOMPARE(window.errorOf("field_brand"), QStringLiteral("Required"));
        QCOMPARE(window.errorOf("field_color"), QStringLiteral("Required"));
        QCOMPARE(window.errorOf("field_vehicle_type"), QString());
        QCOMPARE(window.errorOf("field_number_plate"), QString());

        QVERIFY(TestInput::choose(dropdown(screen, "field_brand"), "Honda"));
        QVERIFY(TestInput::choose(dropdown(screen, "field_color"), "Pearl White"));
        // Empties the middle one of three descriptions. The request must then hold "Dent" and
        // "Worn seat", with no empty text between them.
        rows.at(1)->clear();
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        QTRY_COMPARE(app.server().requestsTo("PUT", "/vehicles/9").size(), 1);
        const Json body = app.server().requestsTo("PUT", "/vehicles/9").first().json();
        COMPARE_JSON(body.at("description"), Json::parse(R"(["Dent", "Worn seat"])"));
        COMPARE_JSON(body.at("dom"), Json("2020-05-01"));
        // The stored text "1500.0" is sent as a number.
        COMPARE_JSON(body.at("price"), Json(1500.0));
        // Two brands are called Honda, with ids 1 and 3. The name stands for the first of them, so
        // 1 is sent.
        COMPARE_JSON(body.at("vehicabrand"), Json(1));
        COMPARE_JSON(body.at("color"), Json::parse(R"(["1"])"));
        QTRY_VERIFY(closedWithTrue(*window.result));
        QCOMPARE(screen.snackText(), "Vehicle updated successfully");
    }

    // While a list is still empty the stored name stays chosen and goes to the holder, which
    // refuses a name it cannot match: the refusal shows like any failed save.
    void aStoredNameIsKeptWhileItsListIsEmpty() {
        TestApp app;
        // An empty brand list, where the test above has one that lacks the name. With nothing to
        // compare against, the form can't tell that "Tata" is unknown.
        scriptForm(app, Json{{"data", Json::array()}});
        VehicleModel vehicle;
        vehicle.id = QStringLiteral("9");
        vehicle.customerId = QStringLiteral("7");
        vehicle.vehicleType = QStringLiteral("Car");
        vehicle.brand = QStringLiteral("Tata");
        vehicle.model = QStringLiteral("City");
        vehicle.fuelType = QStringLiteral("Petrol");
        vehicle.color = QStringLiteral("1");
        vehicle.numberPlate = QStringLiteral("MH12XY9");
        vehicle.branchId = QStringLiteral("1");
        FormWindow window(app, vehicle);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        QVERIFY(dropdown(screen, "field_brand")->items().isEmpty());
        // The vehicle the form would save still carries the stored name, although the list has no
        // entry to show for it.
        QCOMPARE(window.form()->builtVehicle().brand, "Tata");
        app.server().clearRequests();
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        // The field counts as filled, so the form's own check lets the save through.
        QCOMPARE(window.errorOf("field_brand"), QString());
        QTRY_VERIFY(!screen.snackText().isEmpty());
        QCOMPARE(screen.snackText(), "Brand \"Tata\" is not in the list of brands.");
        QCOMPARE(screen.snackColour(), AppTheme::error);
        QVERIFY(!window.result->closed);
        // The refusal comes before any request is made; the fence makes the zero count below mean
        // that.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("PUT", "/vehicles/9").size(), 0);
    }

    void closingDuringASaveShowsNothing() {
        TestApp app;
        scriptForm(app);
        ScriptedResponse answer = ScriptedResponse::json(created());
        // Leaves time to close the panel while the answer is still on its way.
        answer.delayMs = 300;
        app.server().on("POST", "/vehicles", answer);
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        QVERIFY(fillRequired(screen));
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        // Waits until the request has reached the server, so the panel really closes in the middle
        // of a save.
        QTRY_COMPARE(app.server().requestsTo("POST", "/vehicles").size(), 1);
        QVERIFY(TestInput::click(screen.window(), "panelClose"));
        QTRY_VERIFY(window.result->closed);
        // Closing by the icon gives no result, so the opener isn't told that anything was saved.
        QVERIFY(!window.result->value.has_value());
        // The late answer must have been delivered before the snack is checked; otherwise an empty
        // snack would prove nothing.
        QVERIFY(app.allAnswered());
        QCOMPARE(screen.snackText(), QString());
    }

    // The first two rows must send nothing, one because it is cancelled and one because a name of
    // blanks is no name. The last two send "LPG" and differ only in the server's answer.
    void theFuelDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("reply"); // 0: no request expected
        QTest::addColumn<QString>("snack");
        QTest::newRow("cancel") << "LPG"
                                << "dialogCancel" << 0 << "";
        QTest::newRow("blanks only") << "   "
                                     << "dialogConfirm" << 0 << "";
        QTest::newRow("added") << " LPG "
                               << "dialogConfirm" << 200 << "Fuel Type added";
        QTest::newRow("refused") << "LPG"
                                 << "dialogConfirm" << 422 << "Fuel type exists";
    }
    void theFuelDialog() {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(int, reply);
        QFETCH(QString, snack);
        TestApp app;
        scriptForm(app);
        // A row that expects no request still gets a good reply, so a wrongly sent one would be
        // answered normally and caught by the request count.
        app.server().onJson("POST", "/vehicles/fuel-types",
                            reply == 200 ? Json::parse(R"({"data": {"id": 9, "fuel_type": "LPG"}})")
                                         : Json{{"message", "Fuel type exists"}},
                            reply == 0 ? 200 : reply);
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        // Chosen before the dialog opens, to show afterwards that adding a fuel doesn't change the
        // choice.
        QVERIFY(TestInput::choose(dropdown(screen, "field_fuel_type"), "Diesel"));
        QVERIFY(TestInput::click(screen.window(), "addFuelButton"));
        QTRY_VERIFY(screen.find("fuelTypeDialog"));
        QCOMPARE(screen.textOf("dialogTitle"), "Add Fuel Type");
        auto *name = screen.find<AppTextField>("fuelNameField");
        QCOMPARE(name->label(), "Fuel Name");
        QCOMPARE(screen.find<QPushButton>("dialogCancel")->text(), "Cancel");
        QCOMPARE(screen.find<QPushButton>("dialogConfirm")->text(), "Add");
        QVERIFY(TestInput::type(name, typed));
        QVERIFY(TestInput::click(screen.window(), button));
        // The dialog closes whichever button is pressed, and also when the server then refuses the
        // name.
        QTRY_VERIFY(!screen.find("fuelTypeDialog"));
        if (reply == 0) {
            QVERIFY(app.fence());
            QCOMPARE(app.server().requestsTo("POST", "/vehicles/fuel-types").size(), 0);
            QCOMPARE(screen.snackText(), QString());
            return;
        }
        QTRY_VERIFY(!screen.snackText().isEmpty());
        QCOMPARE(screen.snackText(), snack);
        QCOMPARE(screen.snackColour(), reply == 200 ? AppTheme::success : AppTheme::error);
        const Json body = app.server().requestsTo("POST", "/vehicles/fuel-types").first().json();
        // Typed as " LPG " in one row, the name is sent without its blanks.
        COMPARE_JSON(body.at("fuel_type"), Json("LPG"));
        // The new fuel leads the list; the choice stays.
        AppDropdown *fuel = dropdown(screen, "field_fuel_type");
        // After a refusal nothing is added, so the list still starts with "Petrol".
        QCOMPARE(texts(fuel).first(), reply == 200 ? "LPG" : "Petrol");
        QCOMPARE(fuel->value(), std::optional<QString>("Diesel"));
    }

    // The expected form is given by its class name, because the test finds it by the name in its
    // Qt meta-object.
    void addRemoveOpensTheCatalogueForm_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("formClass");
        QTest::newRow("type") << "addTypeButton"
                              << "VehicleTypeFormScreen";
        QTest::newRow("brand") << "addBrandButton"
                               << "VehicleBrandFormScreen";
        QTest::newRow("model") << "addModelButton"
                               << "VehicleModelFormScreen";
    }
    void addRemoveOpensTheCatalogueForm() {
        QFETCH(QString, button);
        QFETCH(QString, formClass);
        TestApp app;
        scriptForm(app);
        FormWindow window(app);
        QVERIFY(window.ready);
        TestWindow &screen = window.screen;
        app.server().onJson("POST", "/vehicles/brands",
                            Json::parse(R"({"data": {"id": 9, "vehicle_brand": "Zeta"}})"));
        QVERIFY(TestInput::choose(dropdown(screen, "field_brand"), "Bajaj"));
        QVERIFY(TestInput::click(screen.window(), button));
        // The catalogue form opens in a second panel on top, and the vehicle form stays open
        // beneath it.
        QTRY_COMPARE(screen.panels().size(), 2);
        QWidget *panel = screen.topPanel();
        QWidget *form = nullptr;
        // Compares exact class names, so a class derived from the expected form wouldn't count.
        for (QWidget *child : panel->findChildren<QWidget *>())
            if (QString::fromLatin1(child->metaObject()->className()) == formClass)
                form = child;
        QVERIFY(form);
        // Retried until the panel has reached its full width.
        QTRY_COMPARE(panel->width(), 500);

        // A new brand from the holder leads the list; the choice is unchanged.
        auto *holder = &screen.root().read<VehicleProvider>();
        QVERIFY(runTask(holder->addBrand(QStringLiteral("1"), QStringLiteral("Zeta"))).ok);
        OverlayHost::close(form);
        QTRY_COMPARE(screen.panels().size(), 1);
        QCOMPARE(texts(dropdown(screen, "field_brand")).first(), "Zeta");
        QCOMPARE(dropdown(screen, "field_brand")->value(), std::optional<QString>("Bajaj"));
        // Closing the upper panel must not close the vehicle form with it.
        QVERIFY(!window.result->closed);
    }

    void theListAddsThroughTheFormAndHoldsTheServersRecord() {
        TestApp app;
        TestWindow *list = openList(app, fleet(), 4);
        QVERIFY(list);
        // Drops the replies the list was opened with, so that those scripted next are the only
        // ones the form meets.
        app.server().clearScript();
        scriptForm(app);
        app.server().onJson("POST", "/vehicles", created());
        // From here on the counts cover the save alone, which lets the check below show that the
        // list wasn't fetched again.
        app.server().clearRequests();
        QVERIFY(TestInput::click(list->window(), "addButton"));
        QTRY_VERIFY(list->find<VehicleFormScreen>("vehicleFormScreen"));
        // This form wasn't opened through FormWindow, so the test waits for the lists itself.
        QTRY_VERIFY(!dropdown(*list, "field_customer")->items().isEmpty() &&
                    !dropdown(*list, "field_color")->items().isEmpty() &&
                    !dropdown(*list, "field_branch")->items().isEmpty());
        // The fuel types are the holder's start-up metadata.
        QVERIFY(fillRequired(*list, QStringLiteral("Petrol")));
        QVERIFY(TestInput::click(list->window(), "saveButton"));
        QTRY_COMPARE(list->openOverlays(), 0);
        // The server's record is in the list: nothing is loaded again.
        QTRY_VERIFY(shownIds(*list).contains(QStringLiteral("41")));
        QVERIFY(app.allAnswered());
        QCOMPARE(app.server().requestsTo("GET", "/vehicles").size(), 0);
        QCOMPARE(app.server().requestsTo("POST", "/vehicles").size(), 1);
        QCOMPARE(list->snackText(), "Vehicle added successfully");
    }

    void theRouteOpensTheFormForAddingOrEditing() {
        TestApp app;
        scriptForm(app);
        // The window starts on the list page, so closing the form has a page to go back to.
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/vehicle-list"),
                          QSize(1280, 800));
        screen.navigator()->pushNamed(QStringLiteral("/vehicle-add"));
        QTRY_VERIFY(qobject_cast<VehicleFormScreen *>(screen.page()));
        // A route opened without an argument means adding.
        QVERIFY(!qobject_cast<VehicleFormScreen *>(screen.page())->isEditing());
        QCOMPARE(screen.textOf("panelTitle"), "Add Vehicle");
        QVERIFY(TestInput::click(screen.window(), "panelClose"));
        QTRY_VERIFY(qobject_cast<VehicleListScreen *>(screen.page()));

        VehicleModel vehicle;
        vehicle.id = QStringLiteral("2");
        vehicle.numberPlate = QStringLiteral("MH12XY9");
        // The vehicle travels as the route's argument, wrapped in std::any, and its presence turns
        // the same route into an edit.
        screen.navigator()->pushNamed(QStringLiteral("/vehicle-add"), std::any(vehicle));
        QTRY_VERIFY(qobject_cast<VehicleFormScreen *>(screen.page()));
        QVERIFY(qobject_cast<VehicleFormScreen *>(screen.page())->isEditing());
        QCOMPARE(screen.textOf("panelTitle"), "Edit Vehicle");
        QCOMPARE(field(screen, "field_number_plate")->text(), "MH12XY9");
    }

    // The two columns are rows: each left input's box stands level with the one beside it, at
    // the sizes of the window (less the drawer); in a narrow page each right input goes under its
    // left one.
    void theColumnsStandLevel_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("stacked");
        // The usable page is smaller than the window: 1366 by 768 leaves 1106 by 704 here, and
        // 1000 by 700 leaves 740 by 636 in the next row.
        QTest::newRow("1366x768") << QSize(1366 - 260, 768 - 64) << false;
        QTest::newRow("1000x700") << QSize(1000 - 260, 700 - 64) << false;
        QTest::newRow("narrow") << QSize(560, 700) << true;
    }
    void theColumnsStandLevel() {
        QFETCH(QSize, size);
        QFETCH(bool, stacked);
        TestApp app;
        scriptForm(app);
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/vehicle-add"), size);
        QTRY_VERIFY(qobject_cast<VehicleFormScreen *>(screen.page()));
        // A list that arrives late could still change the layout, so the positions are read only
        // after the customers are in.
        QTRY_VERIFY(!dropdown(screen, "field_customer")->items().isEmpty());
        QWidget *card = screen.find<QWidget>("recordFormCard");
        QVERIFY(card);
        // Where the user types or chooses: the box drawn around the text.
        const auto inputBox = [&](const char *name) -> QRect {
            QWidget *input = screen.find<QWidget>(QString::fromLatin1(name));
            // If the input isn't found, both tests here are false and the null goes on to the
            // check below, so nothing is dereferenced.
            if (auto *choice = qobject_cast<AppDropdown *>(input))
                input = choice->comboBox();
            else if (auto *text = input ? input->findChild<QLineEdit *>() : nullptr)
                input = text;
            // An empty rectangle reports an input that isn't found or isn't visible; the caller's
            // isEmpty() check then fails with the field's name.
            if (!input || !input->isVisible())
                return {};
            // Each box is measured from the card's corner, so boxes inside different parents can
            // be compared.
            return QRect(input->mapTo(card, QPoint(0, 0)), input->size());
        };
        // Left and right input of each row, from top to bottom. The order counts, because each row
        // is checked to start below the one before it.
        const std::pair<const char *, const char *> rows[] = {
            {"field_vehicle_type", "field_customer"}, {"field_brand", "field_gearno"},
            {"field_fuel_type", "field_modelyear"},   {"field_model", "field_dom"},
            {"field_branch", "field_gearboxno"},      {"field_gearbox", "field_enginesize"},
            {"field_engineno", "field_engine"},       {"field_keyno", "field_odometer"}};
        // Starts at -1 so that a first row at the very top, position 0, still counts as below it.
        int lastBottom = -1;
        for (const auto &[leftName, rightName] : rows) {
            const QRect left = inputBox(leftName);
            const QRect right = inputBox(rightName);
            QVERIFY2(!left.isEmpty() && !right.isEmpty(), leftName);
            if (stacked) {
                QCOMPARE(right.left(), left.left());
                QVERIFY2(right.top() > left.bottom(), rightName);
            } else {
                // right() of a QRect is its last pixel, so a greater left edge means that the
                // boxes don't touch the same pixels.
                QVERIFY2(right.left() > left.right(), rightName);
                QCOMPARE(right.top(), left.top());
            }
            // Rows in order, none over another.
            QVERIFY2(left.top() > lastBottom, leftName);
            // The lower of the two edges counts. When stacked, that is the right input's, so the
            // next row must clear it as well.
            lastBottom = std::max(left.bottom(), right.bottom());
        }
    }

    void theSetUpWizardsVehicleStepOpensTheForm() {
        TestApp app;
        scriptForm(app);
        // One step that isn't completed is enough, and its key "vehicle" is the one used to find
        // the entry to click.
        app.server().onJson("GET", "/setup-wizard", Json::parse(R"({"status": true, "data": {
            "progress_percentage": 20, "can_add_sample_data": false, "steps": [
              {"step_key": "vehicle", "title": "Add Vehicle", "is_completed": false}]}})"));
        TestWindow &screen = app.show([](QWidget *parent) -> QWidget * {
            auto *page = new QWidget(parent);
            auto *column = new QVBoxLayout(page);
            column->addWidget(new SetupWizardWidget(AppShell::setupSteps(), page));
            // The stretch takes the spare height, so the card keeps its natural size at the top of
            // the page.
            column->addStretch(1);
            return page;
        });
        SetupWizardWidget *card = screen.find<SetupWizardWidget>("setupWizardWidget");
        QVERIFY(card);
        // The entry exists only once the checklist has arrived, so the click has to wait for it.
        QTRY_VERIFY(card->stepNode("vehicle"));
        TestInput::click(card->stepNode("vehicle"));
        QTRY_VERIFY(screen.find<VehicleFormScreen>("vehicleFormScreen"));
        QVERIFY(!screen.find<VehicleFormScreen>("vehicleFormScreen")->isEditing());
        QCOMPARE(screen.textOf("panelTitle"), "Add Vehicle");
        QVERIFY(screen.topPanel());
        // Closed with its close icon: the checklist is asked for again.
        const int loads = int(app.server().requestsTo("GET", "/setup-wizard").size());
        QVERIFY(TestInput::click(screen.window(), "panelClose"));
        QTRY_COMPARE(screen.openOverlays(), 0);
        QTRY_COMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), loads + 1);
    }
};

KESTROVE_TEST(VehicleFormScreenTest)
#include "vehicle_form_screen_test.moc"
