// The vehicle register against the development backend, as a user goes through it: the set-up
// card's vehicle step opens the vehicle form; "List Vehicle" shows the seeded vehicles; a vehicle
// added through the form is found by search, viewed, edited and deleted; a seeded vehicle's detail
// shows its service history; a brand added from "List Vehicle Brand" shows in the list and is kept
// by the backend.

#include "e2e_form_input.h"
#include "records/api/api_client.h"
#include "records/lists/data_table_card.h"
#include "screens/vehicles/vehicle_brand_form_screen.h"
#include "screens/vehicles/vehicle_form_screen.h"
#include "screens/vehicles/vehicle_row_delegate.h"
#include "support/drawer_input.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/overlay_host.h"
#include "ui/record_list_view.h"
#include "ui/record_table_view.h"
#include "widgets/app_drawer.h"
#include "widgets/setup_wizard_widget.h"
#include "widgets/vehicle_catalogue_row_delegate.h"

#include <QLabel>
#include <QTabWidget>

using namespace ShellRootFixtures;
using namespace E2eForms;
using Part = RecordRowDelegate::Part;

namespace {

using TestInput::click;

// Takes a vehicle from the list through form, search, detail panel, edit and delete, reads a
// seeded vehicle's history, and adds a brand. Each test signs in anew, and list and fields are
// looked up through the window at each step because panels come and go. The form helpers answer
// with an empty string on success, so comparing with QString() prints their reason on failure. The
// check below holds back typing until all six dropdowns exist and have choices.
bool listsArrived(const AppWindow &window) {
    for (const char *name : {"field_vehicle_type", "field_brand", "field_model", "field_customer",
                             "field_branch", "field_color"}) {
        // Null while the form is still being built, empty while its choices are on their way;
        // either way the caller polls again.
        AppDropdown *input = dropdown(window, name);
        if (!input || input->items().isEmpty())
            return false;
    }
    return true;
}

} // namespace

class VehicleFormE2eTest : public QObject {
    Q_OBJECT
private slots:
    // One chain of steps: the list goes from 12 rows to 13, the search narrows it to one, and the
    // id read there serves to view, edit and delete. A step left out breaks those after it.
    void aVehicleGoesThroughTheRegister() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();

        // The set-up card's vehicle step opens the vehicle form in its own panel.
        QCOMPARE(setupStepOpens<VehicleFormScreen>(window, "vehicle", "Add Vehicle"), QString());

        // "List Vehicle": the seeded vehicles.
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/vehicle-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 12);

        // Added through the form.
        click(window.visible(QStringLiteral("addButton")));
        QTRY_VERIFY(window.visible<VehicleFormScreen>());
        // The form shows before its choices arrive, and nothing can be picked from an empty
        // dropdown.
        QTRY_VERIFY(listsArrived(window));
        // The plate is typed in lower case on purpose; the edit form further down must show it in
        // capitals.
        QCOMPARE(fill(window, {{"field_number_plate", "mh 14 zz 4242"},
                               {"field_vehicle_type", "Car"},
                               {"field_brand", "Hyundai"},
                               {"field_fuel_type", "Diesel"},
                               {"field_model", "i20"},
                               {"field_branch", "Pune Main"}}),
                 QString());
        // Matched by the beginning of the entry, so whatever else the entry shows after the
        // customer's name does not matter.
        QVERIFY(chooseStarting(dropdown(window, "field_customer"), "Priya Nair"));
        QCOMPARE(fill(window, {{"field_color", "Ocean Blue"},
                               {"field_odometer", "12,500"},
                               {"field_chassisno", "MA3E2E4242"}}),
                 QString());
        QCOMPARE(save<VehicleFormScreen>(session, "Vehicle added successfully"), QString());
        QTRY_COMPARE(ListRows::count(rows(window)), 13);

        // Found by search.
        QVERIFY(TestInput::type(window.visible<AppTextField>(QStringLiteral("searchField")),
                                "zz 4242"));
        // The search is typed in lower case and still has to find MH 14 ZZ 4242. With one row
        // left, the first id is surely that of the new vehicle.
        QTRY_COMPARE(ListRows::count(rows(window)), 1);
        const QString id = ListRows::texts(rows(window), RecordListModelBase::IdRole).first();
        // The title joins the brand and model chosen separately in the form.
        QCOMPARE(ListRows::text(rows(window), id, &VehicleRowView::title), "Hyundai i20");
        QCOMPARE(ListRows::text(rows(window), id, &VehicleRowView::owner), "Owner: Priya Nair");

        // Viewed.
        QVERIFY(ListRows::click(rows(window), id, Part::View));
        QTRY_VERIFY(window.visible<QTabWidget>(QStringLiteral("vehicleDetailTabs")));
        QTRY_COMPARE(window.visible<QLabel>(QStringLiteral("vehicleHeaderTitle"))->text(),
                     "Hyundai i20");
        OverlayHost::of(window.window())->closeAll();
        // The panel has to be gone before the next press on a row of the list.
        QTRY_VERIFY(!window.visible(QStringLiteral("vehicleDetailTabs")));

        // Edited: the form opens with what was saved.
        QVERIFY(ListRows::click(rows(window), id, Part::Edit));
        // Being visible is not enough, as a form for adding would be too; isEditing() tells them
        // apart. The first half of the condition keeps the second from calling through null.
        QTRY_VERIFY(window.visible<VehicleFormScreen>() &&
                    window.visible<VehicleFormScreen>()->isEditing());
        QTRY_VERIFY(listsArrived(window));
        // What was typed comes back in its stored form: "mh 14 zz 4242" as "MH 14 ZZ 4242", and
        // "12,500" as "12500".
        QCOMPARE(field(window, "field_number_plate")->text(), "MH 14 ZZ 4242");
        QCOMPARE(field(window, "field_odometer")->text(), "12500");
        QCOMPARE(dropdown(window, "field_color")->selectedItem()->text, "Ocean Blue");
        // The brand's value is its name, held in an optional, so the expected value is given the
        // same type. The colour above is compared by the text shown.
        QCOMPARE(dropdown(window, "field_brand")->value(), std::optional<QString>("Hyundai"));
        // The odometer already holds 12500, so it is retyped to replace that; the engine was left
        // out when the vehicle was added and is simply typed in.
        QVERIFY(TestInput::retype(field(window, "field_odometer"), "13,000"));
        QVERIFY(TestInput::type(field(window, "field_engine"), "1.2 Kappa"));
        QCOMPARE(save<VehicleFormScreen>(session, "Vehicle updated successfully"), QString());
        // The id in the path shows that the save updated this very vehicle instead of adding
        // another.
        QTRY_COMPARE(
            session.backend().logged(QStringLiteral("PUT /api/v1/vehicles/%1 -> 200").arg(id)), 1);

        // Opened again, it shows the change.
        QVERIFY(ListRows::click(rows(window), id, Part::Edit));
        QTRY_VERIFY(window.visible<VehicleFormScreen>());
        // Polled, because the form can be visible before the vehicle's values are in its fields.
        QTRY_COMPARE(field(window, "field_odometer")->text(), "13000");
        QCOMPARE(field(window, "field_engine")->text(), "1.2 Kappa");
        // Closed without saving, so the update counted above stays the last change before the
        // delete.
        click(window.visible(QStringLiteral("panelClose")));
        QTRY_VERIFY(!window.visible<VehicleFormScreen>());

        // Deleted.
        QVERIFY(ListRows::click(rows(window), id, Part::Delete));
        QTRY_VERIFY(window.visible(QStringLiteral("dialogConfirm")));
        QVERIFY(TestInput::click(window.window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Vehicle deleted successfully"));
        // The search text is still in place, so zero rows means that no vehicle matches it any
        // more, not that the register is empty. Clearing it must bring back the 12 seeded ones.
        QTRY_COMPARE(ListRows::count(rows(window)), 0);
        window.visible<AppTextField>(QStringLiteral("searchField"))->clear();
        QTRY_COMPARE(ListRows::count(rows(window)), 12);
    }

    // A seeded vehicle's detail panel shows its service history; its form, its colour.
    void aSeededVehicleShowsItsServiceHistory() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        QVERIFY(
            DrawerInput::tapEntry(window.visible<AppDrawer>(), QStringLiteral("/vehicle-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 12);
        // Whichever vehicle stands first will do; the checks below do not depend on its name.
        const QString id = ListRows::texts(rows(window), RecordListModelBase::IdRole).first();
        QVERIFY(ListRows::click(rows(window), id, Part::View));
        QTabWidget *tabs = nullptr;
        QTRY_VERIFY((tabs = window.visible<QTabWidget>(QStringLiteral("vehicleDetailTabs"))));
        // The tab is found by its label, so its position may change. If no label matched, the
        // current tab would stay and the wait for the history table would fail.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).contains(QStringLiteral("History"), Qt::CaseInsensitive))
                tabs->setCurrentIndex(i);
        QTRY_VERIFY(window.visible<RecordTableView>(QStringLiteral("historyTable")));
        QAbstractItemModel *model =
            window.visible<RecordTableView>(QStringLiteral("historyTable"))->model();
        QVERIFY(model->rowCount() >= 2);
        // Only the presence of text in columns 0 and 3 is asked for, so the seeded entries may
        // change their wording.
        QVERIFY(!model->index(0, 0).data().toString().isEmpty());
        QVERIFY(!model->index(0, 3).data().toString().isEmpty());

        // Its form shows the stored paint colour by name (the seed holds the colour's id).
        OverlayHost::of(window.window())->closeAll();
        QVERIFY(ListRows::click(rows(window), id, Part::Edit));
        QTRY_VERIFY(window.visible<VehicleFormScreen>());
        QTRY_VERIFY(listsArrived(window));
        // Checked before the text is read, since selectedItem() is null when no colour is
        // selected.
        QVERIFY(dropdown(window, "field_color")->selectedItem());
        QVERIFY(!dropdown(window, "field_color")->selectedItem()->text.isEmpty());
    }
    // "List Vehicle Brand" from the drawer's vehicle group: a brand added through its form shows
    // in the list, and the backend holds it under the type chosen.
    void aBrandIsAddedFromItsList() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 768)), qPrintable(session.error()));
        AppWindow &window = session.window();
        QVERIFY(DrawerInput::tapEntry(window.visible<AppDrawer>(),
                                      QStringLiteral("/vehicle-brand-list")));
        QTRY_COMPARE(ListRows::count(rows(window)), 6);
        // The number in brackets follows the row count, so it has to read 7 once the brand is
        // added.
        QCOMPARE(window.visible<DataTableCard>()->subtitle(),
                 "Manage supported car and bike manufacturing brands (6)");

        QVERIFY(TestInput::click(window.window(), QStringLiteral("headerAdd")));
        QTRY_VERIFY(window.visible<VehicleBrandFormScreen>());
        QCOMPARE(window.visible<QLabel>(QStringLiteral("panelTitle"))->text(), "Add Vehicle Brand");
        // The types are loaded after the panel opens, and "Bike" cannot be chosen before they are
        // in.
        QTRY_VERIFY(!dropdown(window, "catalogueChoice")->items().isEmpty());
        QVERIFY(TestInput::choose(dropdown(window, "catalogueChoice"), "Bike"));
        // The blanks around the name must not survive: the list and the backend are both searched
        // for plain "Kawasaki".
        QVERIFY(TestInput::type(field(window, "catalogueName"), "  Kawasaki "));
        QCOMPARE(save<VehicleBrandFormScreen>(session, "Vehicle Brand saved successfully"),
                 QString());

        // In the list, with its type.
        QTRY_COMPARE(ListRows::count(rows(window)), 7);
        // Titles and subtitles are read in the same row order, so the index found in one picks the
        // same brand in the other. No fixed place in the list is assumed.
        const QStringList titles = ListRows::texts(rows(window), &VehicleCatalogueRowView::title);
        const qsizetype at = titles.indexOf(QStringLiteral("Kawasaki"));
        // Has to come before at(at) below, because indexOf() gives -1 for a missing title. The
        // message lists the titles that were there.
        QVERIFY2(at >= 0, qPrintable(titles.join(", ")));
        QCOMPARE(ListRows::texts(rows(window), &VehicleCatalogueRowView::subtitle).at(at),
                 "Category: Bike");
        QTRY_COMPARE(window.visible<DataTableCard>()->subtitle(),
                     "Manage supported car and bike manufacturing brands (7)");

        // Sent once, and kept by the backend.
        QCOMPARE(session.backend().logged(QStringLiteral("POST /api/v1/vehicles/brands -> 201")),
                 1);
        // Asked of the backend directly, so a brand that was merely put into the list on screen
        // would not pass.
        const Json stored =
            runTask(ApiClient::instance().get(QStringLiteral("/vehicles/brands/list")));
        QStringList held;
        // Name and type are joined per record, so "Kawasaki / Bike" matches only if one and the
        // same brand holds both. A missing key reads as an empty string.
        for (const Json &brand : stored.at("data"))
            held << QString::fromStdString(brand.value("vehicle_brand", std::string())) + " / " +
                        QString::fromStdString(brand.value("vehicle_type", std::string()));
        QVERIFY2(held.contains(QStringLiteral("Kawasaki / Bike")), qPrintable(held.join(", ")));
    }
};

KESTROVE_TEST(VehicleFormE2eTest)
#include "vehicle_form_e2e_test.moc"
