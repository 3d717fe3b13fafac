// The vehicle detail screen through its real widgets against the fake server: the header, the
// three tabs, the basic details with "-" only for absent values, colour names from the holder's
// metadata, the history table and the error page.

#include "core/app_theme.h"
#include "providers/vehicle_provider.h"
#include "screens/vehicles/vehicle_detail_screen.h"
#include "support/test_registry.h"
#include "ui/record_table_view.h"
#include "vehicle_screen_fixtures.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace VehicleFixtures;

namespace {

// Ids 1 and 2 have names of their own, so a vehicle's colour "1" can be shown as "Red".
const Json kCatalogueColours = Json::parse(R"([{"id": 1, "color": "Red", "color_code": "#FF0000"},
                    {"id": 2, "color": "Blue", "color_code": "#0000FF"}])");

// The detail screen of vehicle 7 over that reply, once it has stopped loading.
TestWindow *openDetail(TestApp &app, const ScriptedResponse &reply,
                       const Json &metadataColours = Json::array(), QSize size = QSize(1280, 800)) {
    // The replies are set before the window is shown, because showing it builds the screen whose
    // loading they have to answer.
    scriptHolder(app, Json{{"data", Json::array()}}, metadataColours);
    app.server().on("GET", "/vehicles/7", reply);
    // Only the id is filled in, so a brand, date or odometer text read by a test can't have come
    // from this model; it has to come from the reply.
    VehicleModel vehicle;
    vehicle.id = QStringLiteral("7");
    TestWindow &screen = app.show(
        [vehicle](QWidget *parent) -> QWidget * {
            return new VehicleDetailScreen(vehicle, parent);
        },
        size);
    auto *page = qobject_cast<VehicleDetailScreen *>(screen.page());
    // Null stands for two failures, a page of another class or a load that doesn't end within the
    // wait. Callers therefore check the pointer with QVERIFY before they use it.
    if (!page || !TestWait::until([&] { return !page->isLoading(); }))
        return nullptr;
    // The holder's metadata load may end after the detail: let it finish.
    static_cast<void>(TestWait::until([&] { return app.server().requests().size() >= 7; }));
    // The outcome of the last wait is dropped on purpose: too few requests don't fail here, and
    // the test's own checks decide.
    return &screen;
}

// Wraps the record under "data" for the usual good reply. A test that needs another status, or a
// body without "data", calls the other overload with its own response.
TestWindow *openDetail(TestApp &app, const Json &data, const Json &metadataColours = Json::array(),
                       QSize size = QSize(1280, 800)) {
    return openDetail(app, ScriptedResponse::json(Json{{"data", data}}), metadataColours, size);
}

// Parsed afresh on each call, so a test may replace a part such as "services" without touching
// another test's data. The gearbox is present but empty, the key number is absent, and the branch
// comes as an id without a name: each drives a different expected text.
Json fullVehicle() {
    return Json::parse(R"({"vehicle": {"id": 7, "vehicle_brand": "Honda", "modelname": "City",
        "number_plate": "KA01AB1234", "vehicle_type": "Car", "fuel_type": "Diesel",
        "chassisno": "CHS1", "engineno": "ENG1", "modelyear": "2019", "dom": "2019-03-01",
        "odometerreading": 45210, "customer_name": "Asha Rao", "branch_id": 3,
        "gearbox": "", "price": "850000"},
        "images": [], "colors": [], "descriptions": ["Scratch on the left door", "New tyres"],
        "services": []})");
}

// Joining the captions lets one comparison check their number, order and wording. Without the tab
// widget the text "<no tabs>" makes that comparison fail readably instead of dereferencing null.
QString tabTexts(TestWindow &screen) {
    auto *tabs = screen.find<QTabWidget>("vehicleDetailTabs");
    if (!tabs)
        return QStringLiteral("<no tabs>");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts.join(QLatin1Char('|'));
}

// False means only that the tab widget wasn't found. The index isn't checked against the tab
// count, so callers go on to check something that the chosen tab shows.
bool showTab(TestWindow &screen, int index) {
    auto *tabs = screen.find<QTabWidget>("vehicleDetailTabs");
    if (!tabs)
        return false;
    tabs->setCurrentIndex(index);
    return true;
}

} // namespace

// Each test makes its own TestApp, so scripted replies and recorded requests don't carry over. A
// slot ending in _data supplies the rows for the test of the same name, which Qt Test then runs
// once per row.
class VehicleDetailScreenTest : public QObject {
    Q_OBJECT
private slots:
    void showsHeaderTabsAndBasicDetails() {
        TestApp app;
        TestWindow *screen = openDetail(app, fullVehicle());
        QVERIFY(screen);
        // One request exactly: opening the screen must not ask for the same record twice.
        QCOMPARE(app.server().requestsTo("GET", "/vehicles/7").size(), 1);
        QCOMPARE(tabTexts(*screen), "BASIC DETAILS|DESCRIPTION|MAINTENANCE HISTORY");
        // The title is put together from two fields of the reply, "Honda" from the brand and
        // "City" from the model name.
        QCOMPARE(screen->textOf("vehicleHeaderTitle"), "Honda City");
        QCOMPARE(screen->textOf("vehicleHeaderType"), "Car");
        QCOMPARE(screen->textOf("vehicleHeaderDate"), "2019-03-01");
        // The header adds the unit and the details row doesn't: 45210 reads "45210 km" here and
        // "45210" below.
        QCOMPARE(screen->textOf("vehicleHeaderOdometer"), "45210 km");
        QCOMPARE(screen->textOf("info_Vehicle_Name"), "Honda City");
        QCOMPARE(screen->textOf("info_Date_of_Manufacturing"), "2019-03-01");
        QCOMPARE(screen->textOf("info_Fuel_type"), "Diesel");
        QCOMPARE(screen->textOf("info_Odometer_Reading"), "45210");
        QCOMPARE(screen->textOf("info_Customer_Name"), "Asha Rao");
        // "-" only for an absent value; a present empty one shows empty.
        QCOMPARE(screen->textOf("info_Gearbox"), "");
        QCOMPARE(screen->textOf("info_Key_No"), "-");
        // The reply gives branch_id 3 and no branch name, so the id itself is shown.
        QCOMPARE(screen->textOf("info_Branch"), "3");
        QCOMPARE(screen->textOf("info_Price"), "850000");
        // An empty colour list counts as absent and gives "-", unlike the empty gearbox text
        // above.
        QCOMPARE(screen->textOf("info_Color"), "-");

        QVERIFY(showTab(*screen, 1));
        // The reply's two descriptions give two cards. The check is retried because the tab's
        // content may appear only after the switch.
        QTRY_COMPARE(screen->findAll("descriptionCard").size(), 2);
        QVERIFY(showTab(*screen, 2));
        QTRY_COMPARE(screen->textOf("historyEmpty"), "No maintenance history available.");
    }

    // Neither row has a "dom". With a model year of "2015" both places show that year; with
    // nothing at all they differ, "N/A" in the header and "-" in the details.
    void dateOfManufactureFallsBack_data() {
        QTest::addColumn<Json>("vehicle");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("topRow");
        QTest::newRow("model year") << Json{{"id", 7}, {"modelyear", "2015"}} << "2015"
                                    << "2015";
        QTest::newRow("neither") << Json{{"id", 7}} << "N/A"
                                 << "-";
    }
    void dateOfManufactureFallsBack() {
        QFETCH(Json, vehicle);
        QFETCH(QString, header);
        QFETCH(QString, topRow);
        TestApp app;
        TestWindow *screen = openDetail(app, Json{{"vehicle", vehicle}});
        QVERIFY(screen);
        QCOMPARE(screen->textOf("vehicleHeaderDate"), header);
        QCOMPARE(screen->textOf("info_Date_of_Manufacturing"), topRow);
        QVERIFY(showTab(*screen, 1));
        // This reply has no "descriptions" key at all, and the screen treats that like an empty
        // list.
        QTRY_COMPARE(screen->textOf("descriptionsEmpty"), "No descriptions available.");
    }

    void coloursAreNamedFromTheCatalogue_data() {
        QTest::addColumn<Json>("catalogue");
        QTest::addColumn<Json>("colours");
        QTest::addColumn<QString>("shown");
        // One entry of each kind: an id the catalogue knows, a name it knows, and a name it lacks.
        // Only the id is translated, and without a catalogue it stays "1"; the order is kept
        // throughout.
        const Json given = Json::array({"1", "Blue", "Teal"});
        QTest::newRow("ids and names") << kCatalogueColours << given << "Red, Blue, Teal";
        QTest::newRow("no catalogue") << Json::array() << given << "1, Blue, Teal";
        QTest::newRow("none") << kCatalogueColours << Json::array() << "-";
    }
    void coloursAreNamedFromTheCatalogue() {
        QFETCH(Json, catalogue);
        QFETCH(Json, colours);
        QFETCH(QString, shown);
        TestApp app;
        scriptHolder(app, Json{{"data", Json::array()}}, catalogue);
        app.server().onJson("GET", "/vehicles/7",
                            Json{{"data", {{"vehicle", {{"id", 7}}}, {"colors", colours}}}});
        // The holder's metadata is in before the screen opens.
        VehicleModel vehicle;
        vehicle.id = QStringLiteral("7");
        TestWindow &screen =
            app.show([](QWidget *parent) -> QWidget * { return new QWidget(parent); });
        VehicleProvider &vehicles = screen.root().read<VehicleProvider>();
        // In the row without a catalogue this can hold before any reply has come, since 0 equals
        // 0. The request count on the next line is what makes that row wait.
        QTRY_COMPARE(vehicles.metadata().colors.size(), catalogue.size());
        QTRY_VERIFY(app.server().requests().size() >= 6);
        auto *detail = new VehicleDetailScreen(vehicle, screen.page());
        // A child widget added to a parent already on screen stays hidden until it is shown
        // explicitly.
        detail->show();
        QTRY_VERIFY(!detail->isLoading());
        QCOMPARE(screen.textOf("info_Color"), shown);
    }

    // The six rows cover the forms a status can take: 1, "1" and true read as Done, while 0, false
    // and "yes" read as Pending. They also show a numeric job number, upper-cased service types
    // and "-" for absent cells.
    void historyTableShowsEveryRow() {
        TestApp app;
        Json data = fullVehicle();
        data["services"] = Json::parse(R"([
            {"job_no": "JC-1", "service_type": "general", "service_date": "2024-01-02",
             "title": "Oil change", "charge": 1200.5, "done_status": 1},
            {"job_no": 2, "service_type": "Repair", "done_status": "1"},
            {"done_status": true},
            {"job_no": "JC-4", "done_status": 0},
            {"job_no": "JC-5", "done_status": false},
            {"job_no": "JC-6", "done_status": "yes"}])");
        TestWindow *screen = openDetail(app, data);
        QVERIFY(screen);
        QVERIFY(showTab(*screen, 2));
        QTRY_VERIFY(screen->find<RecordTableView>("historyTable"));
        QAbstractItemModel *model = screen->find<RecordTableView>("historyTable")->model();
        QStringList headings;
        for (int c = 0; c < model->columnCount(); ++c)
            headings << model->headerData(c, Qt::Horizontal).toString();
        // The list stands in its own parentheses because the macro would otherwise take the commas
        // inside the braces as separators of its arguments.
        QCOMPARE(headings,
                 (QStringList{"Job No", "Service Type", "Date", "Title", "Charge", "Status"}));
        QCOMPARE(model->rowCount(), 6);
        auto row = [model](int r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            return cells;
        };
        QCOMPARE(row(0),
                 (QStringList{"JC-1", "GENERAL", "2024-01-02", "Oil change", "1200.5", "Done"}));
        QCOMPARE(row(1), (QStringList{"2", "REPAIR", "-", "-", "-", "Done"}));
        QCOMPARE(row(2), (QStringList{"-", "-", "-", "-", "-", "Done"}));
        QCOMPARE(row(3).last(), "Pending");
        QCOMPARE(row(4).last(), "Pending");
        QCOMPARE(row(5).last(), "Pending");
    }

    // In a panel's width the columns share the width and the status chip stands whole; only a
    // width too small for the short columns scrolls the table sideways.
    void historyTableFitsItsWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("panel of a wide window") << 650 << false;
        QTest::newRow("panel of a narrow window") << 560 << false;
        QTest::newRow("too narrow") << 300 << true;
    }

    void historyTableFitsItsWidth() {
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        TestApp app;
        Json data = fullVehicle();
        data["services"] = Json::parse(R"([
            {"job_no": "JC-H0001", "service_type": "general service", "service_date": "2024-01-02",
             "title": "Periodic maintenance with oil, filter and brake fluid change",
             "charge": "12450.00", "done_status": 1},
            {"job_no": "JC-H0002", "service_type": "repair", "service_date": "2024-03-18",
             "title": "Clutch plate replacement", "charge": "8800", "done_status": 0}])");
        TestWindow *screen = openDetail(app, data, Json::array(), QSize(width, 700));
        QVERIFY(screen);
        QVERIFY(showTab(*screen, 2));
        // The pointer is assigned inside the retried condition, so each try looks the table up
        // again. Visibility is part of it because the sizes checked below mean little before the
        // table is laid out.
        RecordTableView *table = nullptr;
        QTRY_VERIFY((table = screen->find<RecordTableView>("historyTable")) && table->isVisible());
        // A scroll bar maximum above 0 means the columns are wider than the viewport.
        QTRY_COMPARE(table->horizontalScrollBar()->maximum() > 0, scrolls);
        if (scrolls)
            return;
        QHeaderView *header = table->horizontalHeader();
        // Position of "Status" in the heading order, counted from 0 at "Job No".
        const int status = 5;
        // The chip (its text, 8 pixels each side, 8 pixels of margin each side) fits its cell,
        // which ends inside the table.
        QFont chipFont = table->font();
        chipFont.setPixelSize(AppTheme::chipTextPx);
        chipFont.setBold(true);
        // "Pending" is the longer of the two status texts, so a column that holds it also holds
        // "Done".
        const int chip = QFontMetrics(chipFont).horizontalAdvance(QStringLiteral("Pending")) + 32;
        QVERIFY2(header->sectionSize(status) >= chip,
                 qPrintable(QString::number(header->sectionSize(status))));
        // The position is counted from the viewport's left edge, so position plus size is the
        // column's right edge as the user sees it.
        QVERIFY(header->sectionViewportPosition(status) + header->sectionSize(status) <=
                table->viewport()->width());
        // The short texts whole; the long title shares what is left.
        const QFontMetrics metrics(table->font());
        QVERIFY(header->sectionSize(0) >= metrics.horizontalAdvance(QStringLiteral("JC-H0001")));
        QVERIFY(header->sectionSize(2) >= metrics.horizontalAdvance(QStringLiteral("2024-01-02")));
        // The title has to be narrower than its full text, which shows that this column is the one
        // giving way to the short ones.
        QVERIFY(header->sectionSize(3) <
                metrics.horizontalAdvance(QStringLiteral("Periodic maintenance with oil, filter "
                                                         "and brake fluid change")));
        // Giving way has a floor: the title keeps at least 48 pixels.
        QVERIFY(header->sectionSize(3) >= 48);
    }

    // Two ways to fail: an error status, and a status of 200 whose body has no "data". Both must
    // end on the same page.
    void failedLoadShowsTheErrorPage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("body");
        QTest::newRow("server error") << 500 << Json{{"message", "down"}};
        QTest::newRow("no data") << 200 << Json{{"status", true}};
    }
    void failedLoadShowsTheErrorPage() {
        QFETCH(int, status);
        QFETCH(Json, body);
        TestApp app;
        TestWindow *screen = openDetail(app, ScriptedResponse::json(body, status));
        // A failed load also ends the loading state, so the helper still returns the window here.
        QVERIFY(screen);
        QCOMPARE(screen->textOf("panelTitle"), "Error");
        QCOMPARE(screen->textOf("centredText"), "Failed to load vehicle details.");
        // The tabs must not exist at all beside the error.
        QVERIFY(!screen->find("vehicleDetailTabs"));
    }
};

KESTROVE_TEST(VehicleDetailScreenTest)
#include "vehicle_detail_screen_test.moc"
