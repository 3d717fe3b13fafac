// The add-ons page (its grid's columns at the widths where they change, the launch of an add-on's
// page only when the launcher can open it) and the import and export page, whose buttons are all
// disabled and send nothing.

#include "admin_fixtures.h"
#include "main.h"
#include "screens/admin/addons_screen.h"
#include "screens/admin/data_import_export_screen.h"
#include "support/test_registry.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <set>

using namespace AdminFixtures;

namespace {

// Signs in before opening, because the page is reached as a signed-in user. A pointer that is not
// null means four cards were found, so callers may take the first card without a further check;
// null means they did not come in time.
std::unique_ptr<TestWindow> openAddons(TestApp &app, QSize size = QSize(1280, 800)) {
    app.signIn();
    return openRoute(
        QStringLiteral("/addons"),
        [](TestWindow &screen) { return screen.findAll("addonCard").size() == 4; }, size);
}

// The cards in the grid's first row.
int cardsInFirstRow(TestWindow &screen) {
    std::set<int> lefts;
    const QList<QWidget *> cards = screen.findAll("addonCard");
    const int top = cards.first()->y();
    for (QWidget *card : cards)
        if (card->y() == top)
            lefts.insert(card->x());
    return int(lefts.size());
}

} // namespace

// Each test that opens a page builds its own TestApp, so no scripted answer or request count
// passes from one to the next. The app is declared before the window and therefore outlives it.
class AddonsAndDataTest : public QObject {
    Q_OBJECT
private slots:
    // The rows come in pairs on both sides of a change: 599 and 600, 799 and 800, 1199 and 1200.
    // Moving a limit by a single pixel fails one row of its pair.
    void theGridHasItsColumnsForItsWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("599") << 599 << 1;
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("799") << 799 << 2;
        QTest::newRow("800") << 800 << 3;
        QTest::newRow("1199") << 1199 << 3;
        QTest::newRow("1200") << 1200 << 4;
    }
    void theGridHasItsColumnsForItsWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        TestApp app;
        auto screen = openAddons(app, QSize(1400, 800));
        QVERIFY(screen);
        auto *scroll = screen->find<QScrollArea>("addonsScroll");
        // The window is sized until the grid has exactly the width asked for.
        for (int tries = 0; tries < 4 && scroll->viewport()->width() != width; ++tries) {
            // The window is corrected by the viewport's error. With a viewport of 1380 in a window
            // of 1400 and 599 asked for, the new window width is 1400 + 599 - 1380 = 619.
            const int before = scroll->viewport()->width();
            screen->window()->resize(screen->window()->width() + width - before, 800);
            // Without this wait the next turn could read the old width and apply the same
            // correction twice.
            QVERIFY(TestWait::until([&] { return scroll->viewport()->width() != before; }));
        }
        // The loop also ends after four tries without a match, so the width is proved before the
        // columns are judged by it.
        QCOMPARE(scroll->viewport()->width(), width);
        // The cards may be placed a little after the viewport has its width, hence the retry. The
        // next check asks the page's own rule for the same number, so the rule and the layout must
        // agree.
        QTRY_COMPARE(cardsInFirstRow(*screen), columns);
        QCOMPARE(AddonsScreen::columnsFor(width), columns);
    }

    void getItNowOpensThePageOnlyWhenTheLauncherCan_data() {
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<int>("launched");
        QTest::newRow("can open") << true << 1;
        QTest::newRow("cannot open") << false << 0;
    }
    void getItNowOpensThePageOnlyWhenTheLauncherCan() {
        QFETCH(bool, canOpen);
        QFETCH(int, launched);
        TestApp app;
        app.plugins().urlLauncher->answer = canOpen;
        auto screen = openAddons(app);
        QVERIFY(screen);
        // The page's own loads have ended: what counts is what the click sends.
        QVERIFY(app.allAnswered());
        const qsizetype sent = app.server().requests().size();
        QWidget *first = screen->findAll("addonCard").first();
        QCOMPARE(first->findChild<QLabel *>("addonTitle")->text(),
                 AddonsScreen::catalogue().first().title);
        QTest::mouseClick(first->findChild<QPushButton *>("addonLink"), Qt::LeftButton);
        // A round trip later: the launcher's answer and anything it leads to have come.
        QVERIFY(app.allAnswered());
        // Both outcomes are held to a number: one launch when the launcher can open the page, none
        // when it cannot. Only the first case has an entry to compare, so first() stays behind the
        // condition below.
        QCOMPARE(app.plugins().urlLauncher->launched.size(), launched);
        if (launched)
            QCOMPARE(app.plugins().urlLauncher->launched.first(),
                     AddonsScreen::catalogue().first().page);
        // An unchanged count shows that the click sent nothing to the server in either case.
        QCOMPARE(app.server().requests().size(), sent);
    }

    void theCatalogueIsFourPagesOnOneHttpsHost() {
        const QList<AddonEntry> &entries = AddonsScreen::catalogue();
        QCOMPARE(entries.size(), 4);
        for (const AddonEntry &entry : entries) {
            QCOMPARE(entry.page.scheme(), "https");
            // The host is compared with that of the first entry, so the test demands one shared
            // host without naming it.
            QCOMPARE(entry.page.host(), entries.first().page.host());
            QVERIFY(!entry.title.isEmpty());
        }
    }

    void importAndExportOfferNothingYetAndSendNothing() {
        TestApp app;
        app.signIn();
        auto screen = openRoute(QStringLiteral("/data-import-export"), [](TestWindow &shown) {
            return shown.find("dataImportExportScreen") != nullptr;
        });
        QVERIFY(screen);
        QCOMPARE(headerTitle(*screen), "CSV Import & Export");
        QStringList titles;
        for (QWidget *tile : screen->findAll("importTile") + screen->findAll("exportTile"))
            titles << tile->property("tileTitle").toString();
        // The import tiles were collected before the export tiles, so this list fixes the order
        // within each group as well as the titles.
        QCOMPARE(titles,
                 (QStringList{"Import Customers CSV", "Import Vehicles CSV",
                              "Import Products & Spare Parts CSV", "Export Customers Directory",
                              "Export Vehicles Database", "Export Job Cards & Service History",
                              "Export Full Financial Invoices & Tax Ledger"}));
        const QList<QPushButton *> buttons = screen->findAll<QPushButton>("templateButton") +
                                             screen->findAll<QPushButton>("selectCsvButton") +
                                             screen->findAll<QPushButton>("exportButton");
        // The count is checked before the loop; with an empty list the loop would pass without
        // having looked at a single button.
        QCOMPARE(buttons.size(), 10);
        // The page's own loads are let to finish first: what counts is what the clicks send.
        QVERIFY(app.allAnswered());
        const qsizetype sent = app.server().requests().size();
        for (QPushButton *button : buttons) {
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), "Not available yet");
            // Qt gives a disabled button no click, so the snack bar must stay empty and the
            // request count must stay at its value from before the loop.
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(screen->findAll<QPushButton>("templateButton").first()->text(),
                 "Download sample_customers.csv");
        QVERIFY(app.fence());
        QVERIFY(screen->snackBarText().isEmpty());
        QCOMPARE(app.server().requests().size(), sent);
        // No count is invented.
        for (QLabel *label : screen->window()->findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QLatin1String("Contacts")), qPrintable(label->text()));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// the class is complete.
KESTROVE_TEST(AddonsAndDataTest)
#include "addons_and_data_test.moc"
