#pragma once

// The tax-record screens' tests: the server's records and metadata, the overview opened through
// the application's routes, and reading and clicking the rows of its tax table.

#include "composition/app_routes.h"
#include "core/utils/json.h"
#include "records/common/elided_label.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/compliance/compliance_table_model.h"
#include "screens/compliance/rto_form_screen.h"
#include "support/fake_rest_server.h"
#include "support/popup_menu_input.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/record_table_view.h"

#include <QTest>
#include <memory>

namespace ComplianceFixtures {

// Four records: totals 2249.6, 1220.4 (worked out from its parts), 1000.5 and 2000.5, together
// 6471.0 while the rounded totals add up to 6472; two valid statuses, two expiring ones.
inline Json records() {
    return Json::parse(R"({"status": true, "data": [
        {"id": 11, "vehicle_id": 12, "vehicle": {"model_name": "Honda City",
         "number_plate": "MH 12 AB 1234"}, "customer": {"name": "Asha Rao"},
         "registration_tax": 1500, "number_plate_charge": 500, "muncipal_road_tax": 249.6,
         "total_tax": 2249.6, "status": "Valid", "branch_id": 1},
        {"id": 12, "vehicle_id": 14, "vehicle_name": "Bajaj Pulsar", "customer_name": "",
         "registration_tax": "800", "number_plate_charge": 300, "muncipal_road_tax": 120.4,
         "status": "Expiring Soon", "branch_id": 2},
        {"id": 13, "vehicle_id": 13, "vehicle": {"model_name": "Tata Nexon",
         "number_plate": "KA 01 ZZ 9"}, "customer": {"name": "Dev Menon"},
         "registration_tax": 1000, "number_plate_charge": 0, "muncipal_road_tax": 0.5,
         "status": "Expired", "branch_id": 1},
        {"id": 14, "vehicle_id": 15, "vehicle": {"model_name": "Maruti Swift",
         "number_plate": "DL 3C 77"}, "customer": {"name": "Chitra Nair"},
         "registration_tax": 2000.5, "number_plate_charge": 0, "muncipal_road_tax": 0,
         "status": "VALID", "branch_id": 1}]})");
}

inline Json metadata() {
    return Json::parse(R"({"status": true, "data": {
        "available_vehicles": [{"id": 12, "model_name": "Hyundai i20",
                                "number_plate": "MH 14 CD 5678"}],
        "all_vehicles": [{"id": 12, "model_name": "Hyundai i20", "number_plate": "MH 14 CD 5678"},
                         {"id": 13, "modelname": "Tata Nexon", "number_plate": "KA 01 ZZ 9"}],
        "branches": [{"id": 1, "branch_name": "Pune Main"}, {"id": 2, "name": "Mumbai West"}]}})");
}

// The page title the header shows.
inline QString headerTitle(TestWindow &screen) {
    auto *title = screen.find<ElidedLabel>(QStringLiteral("headerTitle"));
    return title ? title->text() : QStringLiteral("<none>");
}

inline ComplianceScreen *overview(TestWindow &screen) {
    return qobject_cast<ComplianceScreen *>(screen.page());
}

inline RecordTableView *table(TestWindow &screen) {
    ComplianceScreen *page = overview(screen);
    RecordTableView *view = page ? page->tableView() : nullptr;
    return view && view->isVisible() ? view : nullptr;
}

inline int rowCount(TestWindow &screen) {
    RecordTableView *view = table(screen);
    return view ? view->model()->rowCount() : 0;
}

// The shown rows' record ids, top to bottom.
inline QStringList shownIds(TestWindow &screen) {
    QStringList ids;
    if (RecordTableView *view = table(screen))
        for (int row = 0; row < view->model()->rowCount(); ++row)
            ids << view->model()->index(row, 0).data(RecordListModelBase::IdRole).toString();
    return ids;
}

// The row's cells as the table shows them, the vehicle's plate after its name.
inline QStringList cells(TestWindow &screen, int row) {
    QStringList texts;
    RecordTableView *view = table(screen);
    if (!view || row >= view->model()->rowCount())
        return {QStringLiteral("<no row>")};
    const QModelIndex first = view->model()->index(row, 0);
    const ComplianceModel *record = ComplianceTableModel::recordOf(first);
    texts << first.data().toString() << (record ? record->numberPlate : QStringLiteral("<none>"));
    for (int column = 1; column < ComplianceTableModel::ActionColumn; ++column)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// The four cards' values: records, valid, expiring, taxes.
inline QStringList cardValues(TestWindow &screen) {
    return {screen.textOf("totalRecordsValue"), screen.textOf("validCountValue"),
            screen.textOf("expiringSoonValue"), screen.textOf("statutoryTaxValue")};
}

// The overview through the application's routes, once it shows `rows` rows.
// (The TestApp must outlive the window.)
inline std::unique_ptr<TestWindow> openOverview(TestApp &app, const Json &answer, int rows,
                                                QSize size = QSize(1280, 800)) {
    app.signIn();
    app.server().onJson("GET", "/rto", answer);
    app.server().onJson("GET", "/rto/metadata", metadata());
    auto screen = std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute,
                                               QStringLiteral("/compliance"), size);
    if (!TestWait::until([&] {
            return rowCount(*screen) == rows && !app.server().requestsTo("GET", "/rto").isEmpty();
        }))
        return nullptr;
    QTest::qWait(20);
    return screen;
}

// Clicks the row's three-dot button; false when the row shows none.
inline bool clickMenuButton(TestWindow &screen, int row) {
    ComplianceScreen *page = overview(screen);
    RecordTableView *view = table(screen);
    if (!page || !view)
        return false;
    view->scrollTo(view->model()->index(row, ComplianceTableModel::ActionColumn));
    const QRect button = page->menuButtonRect(row);
    if (button.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    return true;
}

// Opens the row's menu and picks the entry ("edit", "delete").
inline bool chooseFromMenu(TestWindow &screen, int row, const QString &entry) {
    if (!clickMenuButton(screen, row))
        return false;
    if (!TestWait::until([&] { return popupMenuEntry(screen.window(), entry) != nullptr; }))
        return false;
    QTest::mouseClick(popupMenuEntry(screen.window(), entry), Qt::LeftButton);
    return true;
}

} // namespace ComplianceFixtures
