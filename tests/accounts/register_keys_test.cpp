// An accounts register's table is one Tab stop: arrows move inside it, Tab goes on past it.

#include "account_lists_fixtures.h"
#include "support/key_presses.h"
#include "support/test_registry.h"
#include "ui/record_table_view.h"

using namespace AccountListFixtures;

// Focus travels one chain here: from the search field by Tab to the table, inside it by arrows,
// out by Tab and back by Shift+Tab. Each press acts on the focus that the one before it left, so
// the order of the steps matters.
class RegisterKeysTest : public QObject {
    Q_OBJECT
private slots:
    void theTaxRatesTableTakesOneTab() {
        TestApp app;
        scriptLists(app);
        // A hidden table counts 0 rows, so one that is built but not yet shown cannot pass for the
        // 4 rows asked for.
        const auto tableRows = [](TestWindow &screen) {
            auto *view = screen.find<RecordTableView>(QString());
            return view && view->isVisible() ? view->model()->rowCount() : 0;
        };
        auto screen = openPage(QStringLiteral("/tax-list"), tableRows, 4);
        QVERIFY(screen);
        auto *view = screen->find<RecordTableView>(QString());
        auto *search = screen->find<AppTextField>(QStringLiteral("searchField"));
        QVERIFY(search);
        search->setFocus(Qt::TabFocusReason);
        QVERIFY(KeyPresses::tabTo(view, 60));
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})
            KeyPresses::press(key);
        QVERIFY(view->hasFocus());
        QVERIFY(view->currentIndex().row() >= 1);
        KeyPresses::press(Qt::Key_Tab);
        QVERIFY(!KeyPresses::focusIn(view));
        KeyPresses::press(Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(view->hasFocus());
    }
};

KESTROVE_TEST(RegisterKeysTest)

#include "register_keys_test.moc"
