// The vehicle list through its real widgets against the fake server: the search, the rows' tiles
// and texts, the count and empty text, the delete confirmation and its truthful outcomes, the
// edit flow behind its modal spinner and the reload after a panel closes.

#include "core/app_theme.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "screens/vehicles/vehicle_row_delegate.h"
#include "support/list_delete_checks.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/record_list_view.h"
#include "vehicle_screen_fixtures.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace VehicleFixtures;
using Part = RecordRowDelegate::Part;

namespace {

int vehicleLoads(TestApp &app) {
    return int(app.server().requestsTo("GET", "/vehicles").size());
}

} // namespace

class VehicleListScreenTest : public QObject {
    Q_OBJECT
private slots:
    void searchFiltersOnTheClient_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        const QStringList all{"1", "2", "3", "4"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("blanks only") << "   " << all;
        QTest::newRow("capitals") << "HONDA" << QStringList{"1"};
        QTest::newRow("blanks around") << "  honda city " << QStringList{"1"};
        QTest::newRow("model into plate") << "city (ka01" << QStringList{"1"};
        QTest::newRow("plate") << "mh12" << QStringList{"2"};
        QTest::newRow("customer") << "Nair" << QStringList{"3"};
        QTest::newRow("chassis part") << "chs99" << QStringList{"1"};
        QTest::newRow("engine part") << "tve" << QStringList{"4"};
        QTest::newRow("fuel is not searched") << "electric" << QStringList{};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void searchFiltersOnTheClient() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        TestWindow *screen = openList(app, fleet(), 4);
        QVERIFY(screen);
        app.server().clearRequests();
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        QCOMPARE(shownIds(*screen), ids);
        QCOMPARE(cardSubtitle(*screen), QStringLiteral("Showing %1 vehicles").arg(ids.size()));
        QCOMPARE(screen->find("centredText") != nullptr, ids.isEmpty());
        // Nothing goes to the server while searching.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    void rowsShowTileTitlePlateOwnerAndFuel() {
        TestApp app;
        TestWindow *screen = openList(app, fleet(), 4);
        QVERIFY(screen);
        RecordListView *view = screen->listView();
        QCOMPARE(ListRows::texts(view, &VehicleRowView::title),
                 (QStringList{"Honda City", "Bajaj Pulsar", "Ather 450X", "TVS Jupiter"}));
        QCOMPARE(ListRows::texts(view, &VehicleRowView::plate),
                 (QStringList{"KA01AB1234", "MH12XY9", "DL3C0001", "TN09Z1"}));
        QCOMPARE(ListRows::text(view, "3", &VehicleRowView::owner), "Owner: Chitra Nair");
        QCOMPARE(ListRows::text(view, "3", &VehicleRowView::fuel), "Fuel: Electric");
        // Bike and scooter in any capitals give the two-wheeler tile; a longer type does not.
        QCOMPARE(ListRows::texts(view, &VehicleRowView::twoWheeler),
                 (QStringList{"false", "true", "false", "true"}));
        for (Part part : {Part::View, Part::Edit, Part::Delete})
            QVERIFY(ListRows::offers(view, "1", part));
        QCOMPARE(cardSubtitle(*screen), "Showing 4 vehicles");
        QCOMPARE(screen->cardTitle(), "Registered Garage Vehicles");
    }

    void oneRowKeepsThePluralAndNoneShowsTheEmptyText() {
        TestApp app;
        Json one = fleet();
        one["data"] = Json::array({one["data"][0]});
        TestWindow *screen = openList(app, one, 1);
        QVERIFY(screen);
        QCOMPARE(cardSubtitle(*screen), "Showing 1 vehicles");

        TestApp empty;
        screen = openList(empty, Json{{"data", Json::array()}}, 0);
        QVERIFY(screen);
        QCOMPARE(cardSubtitle(*screen), "Showing 0 vehicles");
        QCOMPARE(screen->textOf("centredText"), "No vehicles found matching your criteria");
        QVERIFY(screen->find("emptyIcon"));
        // Opening asked for nothing beyond the holder's own start-up load.
        QCOMPARE(vehicleLoads(empty), 1);
    }

    void pullToRefreshReloadsEvenWhenEmpty() {
        TestApp app;
        TestWindow *screen = openList(app, Json{{"data", Json::array()}}, 0);
        QVERIFY(screen);
        app.server().clearRequests();
        // The start-up answer would repeat: the reload gets the fleet instead.
        app.server().clearScript();
        app.server().onJson("GET", "/vehicles", fleet());
        auto *page = qobject_cast<VehicleListScreen *>(screen->page());
        QVERIFY(page);
        runTask(page->reload());
        QCOMPARE(vehicleLoads(app), 1);
        QTRY_COMPARE(rowCount(*screen), 4);
    }

    void deleteConfirmsThenTellsTheHoldersOutcome_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("green");
        const QStringList rest{"1", "3", "4"};
        const QStringList all{"1", "2", "3", "4"};
        QTest::newRow("confirmed")
            << Json{{"success", true}} << 200 << rest << "Vehicle deleted successfully" << true;
        QTest::newRow("not confirmed")
            << Json{{"status", true}} << 200 << all << "Failed to delete vehicle" << false;
        QTest::newRow("error reply") << Json{{"message", "Vehicle has open services"}} << 422 << all
                                     << "Vehicle has open services" << false;
    }
    void deleteConfirmsThenTellsTheHoldersOutcome() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, message);
        QFETCH(bool, green);
        TestApp app;
        TestWindow *screen = openList(app, fleet(), 4);
        QVERIFY(screen);
        ListDeleteChecks::confirmThenShowOutcome(
            app, *screen,
            {"/vehicles/2", "2", "Delete Vehicle",
             "Are you sure you want to delete Bajaj Pulsar (MH12XY9)? This cannot be undone.", "",
             QStringList{"1", "3", "4"}},
            reply, status, rowsAfter, message, green);
    }

    void cancellingTheDeleteSendsNothing() {
        TestApp app;
        TestWindow *screen = openList(app, fleet(), 4);
        QVERIFY(screen);
        ListDeleteChecks::cancelSendsNothing(app, *screen, "1", 4);
    }

    void editAsksForTheDetailBehindAModalSpinner_data() {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("formVehicle");
        QTest::newRow("detail") << true << "Honda City ZX (KA01AB1234)";
        QTest::newRow("failed detail: the row's vehicle") << false << "Honda City (KA01AB1234)";
    }
    void editAsksForTheDetailBehindAModalSpinner() {
        QFETCH(bool, answers);
        QFETCH(QString, formVehicle);
        TestApp app;
        TestWindow *screen = openList(app, fleet(), 4);
        QVERIFY(screen);
        app.server().clearRequests();
        ScriptedResponse detail =
            answers ? ScriptedResponse::json(Json::parse(R"({"data": {"vehicle": {"id": 1,
                "vehicle_brand": "Honda", "modelname": "City ZX", "number_plate": "KA01AB1234"}}})"))
                    : ScriptedResponse::json(Json{{"message", "down"}}, 500);
        detail.delayMs = 200;
        app.server().on("GET", "/vehicles/1", detail);

        QVERIFY(ListRows::click(screen->listView(), "1", Part::Edit));
        QTRY_VERIFY(screen->find("vehicleEditProgress"));
        QVERIFY(!screen->find("vehicleFormScreen"));
        QTRY_COMPARE(app.server().requestsTo("GET", "/vehicles/1").size(), 1);
        QVERIFY(screen->find("vehicleEditProgress"));
        QTRY_VERIFY(screen->find("vehicleFormScreen"));
        QVERIFY(!screen->find("vehicleEditProgress"));
        auto *form = screen->find<VehicleFormScreen>("vehicleFormScreen");
        QVERIFY(form && form->isEditing());
        QCOMPARE(screen->textOf("panelTitle"), "Edit Vehicle");
        QCOMPARE(form->builtVehicle().displayName(), formVehicle);
        QCOMPARE(screen->openOverlays(), 1);
        // The form takes clicks: its close icon closes it.
        QVERIFY(TestInput::click(screen->window(), "panelClose"));
        QTRY_COMPARE(screen->openOverlays(), 0);
    }

    void onlyAPanelClosedWithTrueReloads() {
        TestApp app;
        TestWindow *screen = openList(app, fleet(), 4);
        QVERIFY(screen);
        app.server().clearRequests();
        // Closed with its close icon: nothing.
        QVERIFY(TestInput::click(screen->window(), "addButton"));
        QTRY_VERIFY(screen->find("vehicleFormScreen"));
        QCOMPARE(screen->textOf("panelTitle"), "Add Vehicle");
        QVERIFY(TestInput::click(screen->window(), "panelClose"));
        QTRY_COMPARE(screen->openOverlays(), 0);
        QVERIFY(app.fence());
        QCOMPARE(vehicleLoads(app), 0);

        // Closed as a save does: the list reloads.
        QVERIFY(TestInput::click(screen->window(), "addButton"));
        QTRY_VERIFY(screen->find("vehicleFormScreen"));
        Navigator::popFrom(screen->find("vehicleFormScreen"), true);
        QTRY_COMPARE(vehicleLoads(app), 1);
    }

    void aRowClickOpensTheDetailPanel() {
        TestApp app;
        TestWindow *screen = openList(app, fleet(), 4);
        QVERIFY(screen);
        app.server().onJson("GET", "/vehicles/3",
                            Json::parse(R"({"data": {"vehicle": {"id": 3, "vehicle_brand": "Ather",
                                "modelname": "450X"}}})"));
        QVERIFY(ListRows::click(screen->listView(), "3", Part::Row));
        QTRY_VERIFY(screen->find("vehicleDetailTabs"));
        QCOMPARE(screen->textOf("vehicleHeaderTitle"), "Ather 450X");
        QVERIFY(screen->topPanel());
    }
};

KESTROVE_TEST(VehicleListScreenTest)
#include "vehicle_list_screen_test.moc"
