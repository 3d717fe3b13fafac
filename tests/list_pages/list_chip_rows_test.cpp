// The list frame's parts for lists that narrow by more than one choice and act on a row in ways of
// their own: several chip rows (a row shows when it passes each), a kind's own row buttons (shown
// per row, with their tooltips, hit-tested like View) and the detail dialog.

#include "core/utils/json.h"
#include "models/vehicle_model.h"
#include "screens/vehicles/vehicle_list_screen.h"
#include "screens/vehicles/vehicle_row_delegate.h"
#include "support/fake_rest_server.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const char *kVehicles = R"({"status": true, "data": [
    {"id": 1, "vehicle_brand": "Honda", "modelname": "City", "number_plate": "MH12AB1234",
     "customer_name": "Asha Rao", "fuel_type": "Petrol"},
    {"id": 2, "vehicle_brand": "Honda", "modelname": "Activa", "number_plate": "KA01CD5678",
     "customer_name": "Bala Iyer", "fuel_type": "Petrol", "vehicle_type": "two wheeler"},
    {"id": 3, "vehicle_brand": "Tata", "modelname": "Nexon", "number_plate": "MH14EF9012",
     "customer_name": "Chitra Desai", "fuel_type": "Diesel"}]})";

// Brand chips: all, Honda, Tata.
bool brandPasses(const VehicleRowView &row, int chip) {
    return row.title.startsWith(chip == 1 ? QStringLiteral("Honda") : QStringLiteral("Tata"));
}
// Plate chips: all, Maharashtra, Karnataka.
bool platePasses(const VehicleRowView &row, int chip) {
    return row.plate.startsWith(chip == 1 ? QStringLiteral("MH") : QStringLiteral("KA"));
}
bool inMaharashtra(const VehicleRowView &row) {
    return row.plate.startsWith(QStringLiteral("MH"));
}

// The vehicle list with two chip rows, a row button shown on Maharashtra plates only, and the
// detail in the lists' dialog; the ids the button was pressed on go to `pressed`.
RecordListKind chippedKind(std::shared_ptr<QStringList> pressed) {
    RecordListKind k = VehicleListScreen::listKind();
    k.chipsOnRows<VehicleRowView>({"All", "Honda", "Tata"}, QStringLiteral("brandChip"),
                                  &brandPasses);
    k.chipsOnRows<VehicleRowView>({"All", "Maharashtra", "Karnataka"}, QStringLiteral("plateChip"),
                                  &platePasses);
    RecordRowDelegate::RowButton button;
    button.icon = QStringLiteral("printer");
    button.tooltip = QStringLiteral("Print Vehicle");
    k.rowActionOnRows<VehicleRowView>(button, &inMaharashtra,
                                      [pressed](RecordListPage *, const std::any &record) {
                                          if (const auto *v = std::any_cast<VehicleModel>(&record))
                                              *pressed << v->id;
                                      });
    k.openDetail = [](QWidget *page, const std::any &) {
        RecordListKind::showDetailDialog(page, [](QWidget *parent) -> QWidget * {
            auto *label = new QLabel(QStringLiteral("Vehicle detail"), parent);
            label->setObjectName(QStringLiteral("shownDetail"));
            return label;
        });
    };
    return k;
}

TestWindow &open(TestApp &app, std::shared_ptr<QStringList> pressed) {
    app.signIn();
    app.server().onJson("GET", "/vehicles", Json::parse(kVehicles));
    TestWindow &screen = app.show([pressed](QWidget *parent) -> QWidget * {
        return new RecordListPage(chippedKind(pressed), parent);
    });
    if (!TestWait::until([&] { return ListRows::count(screen.listView()) == 3; }))
        qWarning("the vehicles did not show");
    return screen;
}

} // namespace

class ListChipRowsTest : public QObject {
    Q_OBJECT
private slots:
    void aRowShowsWhenItPassesEveryChipRow_data() {
        QTest::addColumn<int>("brand");
        QTest::addColumn<int>("plate");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all, all") << 0 << 0 << QStringList{"1", "2", "3"};
        QTest::newRow("Honda, all") << 1 << 0 << QStringList{"1", "2"};
        QTest::newRow("all, Maharashtra") << 0 << 1 << QStringList{"1", "3"};
        QTest::newRow("Honda, Maharashtra") << 1 << 1 << QStringList{"1"};
        QTest::newRow("Tata, Karnataka") << 2 << 2 << QStringList{};
    }
    void aRowShowsWhenItPassesEveryChipRow() {
        QFETCH(int, brand);
        QFETCH(int, plate);
        QFETCH(QStringList, shown);
        TestApp app;
        TestWindow &screen = open(app, std::make_shared<QStringList>());
        QCOMPARE(ListRows::count(screen.listView()), 3);
        TestInput::click(screen.find<QPushButton>(QStringLiteral("brandChip%1").arg(brand)));
        TestInput::click(screen.find<QPushButton>(QStringLiteral("plateChip%1").arg(plate)));
        auto *page = qobject_cast<RecordListPage *>(screen.page());
        QCOMPARE(page->chip(0), brand);
        QCOMPARE(page->chip(1), plate);
        QCOMPARE(screen.find<QPushButton>(QStringLiteral("brandChip%1").arg(brand))->isChecked(),
                 true);
        QTRY_COMPARE(ListRows::texts(screen.listView(), RecordListModelBase::IdRole), shown);
    }

    void aKindsOwnButtonShowsPerRowAndRunsOnItsRecord() {
        TestApp app;
        auto pressed = std::make_shared<QStringList>();
        TestWindow &screen = open(app, pressed);
        RecordListView *rows = screen.listView();
        QCOMPARE(ListRows::count(rows), 3);
        const RecordRowDelegate::Part own = RecordRowDelegate::ownPart(0);
        QVERIFY(ListRows::offers(rows, "1", own));
        QVERIFY(!ListRows::offers(rows, "2", own));
        QVERIFY(ListRows::offers(rows, "3", own));
        // It stands before View and does not overlap it.
        const QModelIndex first = ListRows::indexOf(rows, "1");
        QVERIFY(rows->partRect(first, own).right() <
                rows->partRect(first, ListRows::Part::View).left());
        QCOMPARE(rows->rowDelegate()->tooltipOf(own), QStringLiteral("Print Vehicle"));
        QVERIFY(ListRows::click(rows, "3", own));
        QCOMPARE(*pressed, QStringList{"3"});
        QCOMPARE(screen.openOverlays(), 0);
    }

    void theDetailOpensInTheListsDialog() {
        TestApp app;
        TestWindow &screen = open(app, std::make_shared<QStringList>());
        QVERIFY(ListRows::click(screen.listView(), "2", ListRows::Part::View));
        QTRY_VERIFY(screen.find(QStringLiteral("shownDetail")));
        QWidget *box = screen.find(QStringLiteral("detailDialogBox"));
        QVERIFY(box);
        QCOMPARE(box->maximumWidth(), 800);
        // As wide as it may be, even around a short detail: rows would fold into a narrow box.
        QTRY_COMPARE(box->width(), 800);
    }
};

KESTROVE_TEST(ListChipRowsTest)

#include "list_chip_rows_test.moc"
