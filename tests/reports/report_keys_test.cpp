// The reports by keys: a table is one Tab stop (arrows move inside it, Tab goes on), the filters
// made once the choices arrive stand in the Tab chain where they show, above their table, and
// Ctrl+PageUp and Ctrl+PageDown turn the tabs from inside a table; a report is read by keys alone.

#include "reports_fixtures.h"
#include "support/key_presses.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/record_table_view.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>

using namespace ReportsFixtures;

class ReportKeysTest : public QObject {
    Q_OBJECT
private slots:
    void tablesAreOneStopAndTheFiltersComeFirst_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("stops"); // the named parts Tab reaches, in order
        QTest::newRow("stock") << "PRODUCT STOCK"
                               << QStringList{"stockManufacturer", "stockProduct", "stockTable"};
        QTest::newRow("usage") << "PRODUCT USAGE"
                               << QStringList{"usageManufacturer", "usageProduct", "usageTable"};
        QTest::newRow("employees")
            << "EMP. SERVICES"
            << QStringList{"employeeFilter", "performanceTable", "employeeServicesTable"};
    }
    void tablesAreOneStopAndTheFiltersComeFirst() {
        QFETCH(QString, tab);
        QFETCH(QStringList, stops);
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QVERIFY(showTab(*screen, tab));
        QTabWidget *tabs = reportsPage(*screen)->tabs();
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        QStringList walked;
        const auto partWithFocus = [&]() -> QString {
            for (const QString &name : stops)
                if (KeyPresses::focusIn(widget<QWidget>(*screen, name)))
                    return name;
            return {};
        };
        for (int tab = 0; tab < 30 && walked.size() < stops.size(); ++tab) {
            KeyPresses::press(Qt::Key_Tab);
            const QString part = partWithFocus();
            if (!part.isEmpty() && !walked.contains(part))
                walked << part;
            // A table takes one Tab: the next one leaves it.
            if (part.endsWith(QLatin1String("Table"))) {
                auto *view = widget<RecordTableView>(*screen, part);
                KeyPresses::press(Qt::Key_Down);
                QVERIFY(view->hasFocus());
                QVERIFY(view->currentIndex().isValid());
                KeyPresses::press(Qt::Key_Tab);
                QVERIFY2(!view->hasFocus(), qPrintable(part + " kept the focus"));
                KeyPresses::press(Qt::Key_Tab, Qt::ShiftModifier);
                QVERIFY(view->hasFocus());
            }
        }
        QCOMPARE(walked, stops);
    }

    // From inside a table, Ctrl+PageDown and Ctrl+PageUp turn the tabs, round at the ends.
    void ctrlPageKeysTurnTheTabs() {
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QTabWidget *tabs = reportsPage(*screen)->tabs();
        QCOMPARE(tabs->currentIndex(), 0);
        auto *services = widget<RecordTableView>(*screen, "servicesTable");
        services->setFocus(Qt::TabFocusReason);
        const QList<std::pair<Qt::Key, int>> turns{
            {Qt::Key_PageDown, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_PageUp, 3}, {Qt::Key_PageDown, 0}};
        for (const auto &[key, index] : turns) {
            KeyPresses::press(key, Qt::ControlModifier);
            QCOMPARE(tabs->currentIndex(), index);
        }
    }

    // A stock report by keys alone: the tab turned to from the tab bar, a manufacturer chosen
    // from its closed list, the narrowed table read row by row.
    void aStockReportByKeysAlone() {
        TestApp app;
        scriptReports(app.server());
        auto screen = openReports(app);
        QVERIFY(screen);
        QTabWidget *tabs = reportsPage(*screen)->tabs();
        tabs->tabBar()->setFocus(Qt::TabFocusReason);
        for (int turn = 0; turn < tabs->count() &&
                           tabs->tabText(tabs->currentIndex()) != QLatin1String("PRODUCT STOCK");
             ++turn)
            KeyPresses::press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), "PRODUCT STOCK");
        app.server().clearRequests();
        auto *manufacturer = widget<AppDropdown>(*screen, "stockManufacturer");
        QVERIFY(KeyPresses::tabTo(manufacturer));
        const int from = manufacturer->comboBox()->currentIndex();
        const int castrol = manufacturer->comboBox()->findText(QStringLiteral("Castrol"));
        QVERIFY(castrol > from);
        KeyPresses::press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        for (int down = from; down < castrol; ++down)
            KeyPresses::press(Qt::Key_Down);
        KeyPresses::press(Qt::Key_Return);
        QTRY_COMPARE(manufacturer->value(), QString("2"));
        QTRY_COMPARE(app.server().requestsTo("GET", "/report/productreport").size(), 1);
        QCOMPARE(app.server().requestsTo("GET", "/report/productreport").at(0).rawQuery,
                 "manufacturer_id=2");
        auto *stock = widget<RecordTableView>(*screen, "stockTable");
        QVERIFY(KeyPresses::tabTo(stock));
        KeyPresses::press(Qt::Key_Down);
        QVERIFY(stock->currentIndex().isValid());
    }
};

KESTROVE_TEST(ReportKeysTest)

#include "report_keys_test.moc"
