// "Select All" on a list under a search: it shows ticked only while every row shown is ticked,
// whatever rows the search hides.

#include "screens/users/customer_screens.h"
#include "support/fake_rest_server.h"
#include "support/key_presses.h"
#include "support/list_rows.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"

#include <QCheckBox>
#include <QTest>

// Each data row ticks the given ids by keyboard while both customers are shown, then types the
// search and compares the box with the expected state, so ticks made before the search have to
// carry through it.
class ListSelectAllTest : public QObject {
    Q_OBJECT
private slots:
    void selectAllFollowsTheRowsShown_data() {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("checked");
        QTest::newRow("the only row shown is not ticked") << QStringList{"A"} << "bala" << false;
        QTest::newRow("the only row shown is ticked") << QStringList{"B"} << "bala" << true;
        // A is ticked but hidden by "bala" here, so the box depends on B alone. The first data row
        // is the reverse case: A's tick is hidden and B, the only row shown, is not ticked.
        QTest::newRow("both ticked, one shown") << QStringList{"A", "B"} << "bala" << true;
        QTest::newRow("one of two, no search") << QStringList{"A"} << "" << false;
        QTest::newRow("both, no search") << QStringList{"A", "B"} << "" << true;
    }
    void selectAllFollowsTheRowsShown() {
        QFETCH(QStringList, ticked);
        QFETCH(QString, query);
        QFETCH(bool, checked);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/users/customers", Json::parse(R"({"status": true, "data": [
            {"id": "A", "firstname": "Asha", "lastname": "Rao", "mobile": "9876500001"},
            {"id": "B", "firstname": "Bala", "lastname": "Iyer", "mobile": "9123400002"}]})"));
        TestWindow &screen =
            app.show([](QWidget *parent) -> QWidget * { return new CustomerListScreen(parent); });
        QTRY_COMPARE(ListRows::count(screen.listView()), 2);
        RecordListView *rows = screen.listView();
        // Each row ticked by keys: the row with Down, Space.
        rows->setFocus(Qt::TabFocusReason);
        for (int row = 0; row < 2; ++row) {
            // The id comes from the current row, not from the loop counter, so the test does not
            // depend on the order the list gives its rows.
            const QString id = rows->currentIndex().data(RecordListModelBase::IdRole).toString();
            if (ticked.contains(id))
                KeyPresses::press(Qt::Key_Space);
            KeyPresses::press(Qt::Key_Down);
        }
        // A key press that missed its row would let the cases expecting false pass for the wrong
        // reason, so the ticks are checked before the search.
        for (const QString &id : ticked)
            QVERIFY(ListRows::isSelected(rows, id));
        QVERIFY(TestInput::type(screen.find<AppTextField>("searchField"), query));
        // The box is read only once the list has settled: one row for "bala", two for an empty
        // query.
        QTRY_COMPARE(ListRows::count(rows), query.isEmpty() ? 2 : 1);
        QCOMPARE(screen.find<QCheckBox>("selectAllCheckBox")->isChecked(), checked);
    }
};

KESTROVE_TEST(ListSelectAllTest)

#include "list_select_all_test.moc"
