// The bar over a frame page: the shell's header where the composition handed its maker over, the
// page's title alone where none was (a page shown outside the shell).

#include "composition/state_holders.h"
#include "records/common/page_header.h"
#include "records/lists/app_scaffold.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "ui/provider_root.h"

#include <QLabel>
#include <QTest>

class PageHeaderTest : public QObject {
    Q_OBJECT
private slots:
    void aPageShowsTheShellsHeaderOrItsTitleAlone() {
        TestApp app;
        PageHeader::setMaker({});
        AppScaffold alone({.title = QStringLiteral("Stock Levels")});
        QCOMPARE(alone.header()->fields().title, QStringLiteral("Stock Levels"));
        auto *title = alone.header()->findChild<QLabel *>(QStringLiteral("headerTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Stock Levels"));
        QVERIFY(!alone.findChild<QWidget *>(QStringLiteral("userMenu")));

        ProviderRoot root;
        registerStateHolders(root);
        AppScaffold inShell({.title = QStringLiteral("Stock Levels")});
        QCOMPARE(inShell.header()->objectName(), QStringLiteral("appHeader"));
        QVERIFY(inShell.findChild<QWidget *>(QStringLiteral("userMenu")));
        QCOMPARE(inShell.header()->fields().title, QStringLiteral("Stock Levels"));
    }
};

KESTROVE_TEST(PageHeaderTest)
#include "page_header_test.moc"
