// The reports by keys: a table is one Tab stop (arrows move inside it, Tab goes on), the filters
// made once the choices arrive stand in the Tab chain where they show, above their table, and
// Ctrl+PageUp and Ctrl+PageDown turn the tabs from inside a table.

#include "reports_fixtures.h"
#include "support/key_presses.h"
#include "support/test_registry.h"
#include "ui/record_table_view.h"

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
};

KESTROVE_TEST(ReportKeysTest)

#include "report_keys_test.moc"
