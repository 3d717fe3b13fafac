// The stock table with its item dialog and the stock sheet it prints and shares, and the stock
// entries: two lines of one product built on
// the levels the server has just before each change, one reference per save, an edit that applies
// only the difference, failures that keep only the lines not applied, and a delete that asks.

#include "core/app_theme.h"
#include "providers/inventory_provider.h"
#include "purchase_screen_fixtures.h"
#include "screens/inventory/manage_stock_form_screen.h"
#include "screens/inventory/purchase_form_screen.h"
#include "screens/inventory/stock_adjustment_card_delegate.h"
#include "screens/inventory/stock_table.h"
#include "support/pdf_text.h"
#include "support/test_registry.h"

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

using namespace PurchaseFixtures;

namespace {

// Used both to script the answers and to look up the sent requests, so the two cannot drift apart.
const QString managePath = QStringLiteral("/inventory/stock/manage");

// The answer for a single product, which a save reads for the level just before a change. The
// product number is built from the id, 4 giving "PR4", to agree with products().
Json productDetail(int id, const char *name, int stock) {
    return Json{{"status", true},
                {"data",
                 {{"id", id},
                  {"name", name},
                  {"product_no", "PR" + std::to_string(id)},
                  {"stock_quantity", stock}}}};
}

// Ready means that the page exists and has asked for the products. Their answer may still be on
// its way, which is why openNewEntry waits for the dropdown's items.
std::unique_ptr<TestWindow> openStockEntries(TestApp &app) {
    return openAt(QStringLiteral("/manage-stock"), [&](TestWindow &window) {
        return window.find(QStringLiteral("manageStockScreen")) &&
               !app.server().requestsTo("GET", QStringLiteral("/inventory/products")).isEmpty();
    });
}

// Gives null when no form is open. The tests use that as the sign that a save has ended well and
// closed the form.
ManageStockFormScreen *entryForm(TestWindow &window) {
    return window.window()->findChild<ManageStockFormScreen *>();
}

// The form of a new entry, with its branches and products loaded, the branch chosen.
bool openNewEntry(TestWindow &window) {
    // The steps are chained, so a failed one stops the rest and gives false. The sizes 3 and 2 are
    // those of products() and branches(); a test with other lists cannot use this helper
    // unchanged.
    return TestInput::click(window.window(), QStringLiteral("headerAdd")) && TestWait::until([&] {
               auto *product = window.find<AppDropdown>(QStringLiteral("itemProduct0"));
               auto *branch = window.find<AppDropdown>(QStringLiteral("adjustmentBranch"));
               return entryForm(window) && product && product->items().size() == 3 && branch &&
                      branch->items().size() == 2;
           }) &&
           TestInput::choose(window.find<AppDropdown>(QStringLiteral("adjustmentBranch")),
                             QStringLiteral("Main Branch"));
}

// Fills the line at a position counted from 0, so 1 means itemProduct1 and itemQuantity1. The line
// must already be in the form, and the product is the dropdown's label, such as "Brake Pad (PR4)".
bool line(TestWindow &window, int at, const QString &product, const QString &quantity) {
    const QString n = QString::number(at);
    return TestInput::choose(window.find<AppDropdown>(QStringLiteral("itemProduct") + n),
                             product) &&
           TestInput::retype(window.find<AppTextField>(QStringLiteral("itemQuantity") + n),
                             quantity);
}

// One text per request in the order they were sent, such as "4=17" for product 4 set to 17. The
// number is the whole new level, not the change, and requests the server refused are listed too.
QStringList sentLevels(TestApp &app) {
    QStringList levels;
    for (const RecordedRequest &request : app.server().requestsTo("POST", managePath))
        levels << QString::number(request.json()["product_id"].get<qint64>()) + QLatin1Char('=') +
                      QString::number(request.json()["quantity"].get<qint64>());
    return levels;
}

// The recorded entries in the holder's order, which puts the newest first. An entry of 8 pieces of
// product 4 under ADJ1 reads "ADJ1:4+8".
QStringList recorded(TestWindow &window) {
    QStringList entries;
    for (const StockAdjustmentModel &entry :
         window.root().read<InventoryProvider>().stockAdjustments())
        entries << entry.reference + QLatin1Char(':') + entry.productId + QLatin1Char('+') +
                       QString::number(entry.quantity);
    return entries;
}

// The stock list with the dialog of its second row (PR5) open.
std::unique_ptr<TestWindow> openStockDialog(TestApp &app) {
    // Signs in and scripts the answers itself, so the caller passes a fresh TestApp. Null means
    // that the page, the menu or the dialog did not come up in time.
    scriptOpening(app);
    auto window = openAt(QStringLiteral("/stock-list"), [](TestWindow &shown) {
        auto *table = shown.find<StockTable>(QStringLiteral("stockTable"));
        return table && table->model()->rowCount() == 2;
    });
    if (!window)
        return window;
    auto *table = window->find<StockTable>("stockTable");
    // The click goes to the viewport at a place the table works out, as menuButtonRect is in
    // viewport coordinates. Row 1 is the second row, PR5.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->menuButtonRect(1).center());
    QAbstractButton *view = nullptr;
    if (!TestWait::until([&] { return (view = popupMenuEntry(window->window(), "view")); }))
        return nullptr;
    QTest::mouseClick(view, Qt::LeftButton);
    // The dialog's code label is taken as the sign that the dialog is up, so callers can use its
    // buttons at once.
    if (!TestWait::until([&] { return window->find<QLabel>("stockDialogCode"); }))
        return nullptr;
    return window;
}

} // namespace

// Each test declares its TestApp before its window, so the window is destroyed first, while the
// server it talks to still exists. A slot whose name ends in _data supplies the rows for the test
// of the same name, which Qt Test runs once per row.
class StockScreensTest : public QObject {
    Q_OBJECT
private slots:
    void theStockTableShowsEveryRow() {
        TestApp app;
        scriptOpening(app);
        auto window = openAt(QStringLiteral("/stock-list"), [](TestWindow &shown) {
            auto *table = shown.find<StockTable>(QStringLiteral("stockTable"));
            return table && table->model()->rowCount() == 2;
        });
        QVERIFY(window);
        auto *table = window->find<StockTable>("stockTable");
        QStringList first;
        // The columns before ActionColumn hold text and are compared; the menu column is left out.
        for (int column = 0; column < StockTable::ActionColumn; ++column)
            first << table->model()->index(1, column).data().toString();
        // These are the cells of PR5. The used quantity is not among them and is checked in the
        // dialog further down.
        QCOMPARE(first, QStringList({"PR5", "Unknown", "Engine Oil", "24", "Litre"}));
        QVERIFY(!app.server().requestsTo("GET", "/inventory/products").isEmpty());
        // The row's menu has one entry, which shows the row in a dialog.
        const QRect button = table->menuButtonRect(1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
        QAbstractButton *view = nullptr;
        QVERIFY(TestWait::until([&] { return (view = popupMenuEntry(window->window(), "view")); }));
        QCOMPARE(menuValues(window->window()), QStringList({"view"}));
        QTest::mouseClick(view, Qt::LeftButton);
        QTRY_VERIFY(window->find<QLabel>("stockDialogCode"));
        QCOMPARE(window->textOf("stockDialogCode"), "Product Code : PR5");
        QCOMPARE(window->textOf("stockDialogSupplier"), "Supplier Name : ");
        QCOMPARE(window->textOf("stockDialogCurrent"), "24");
        QCOMPARE(window->textOf("stockDialogUsed"), "0");
        QVERIFY(TestInput::click(window->window(), QStringLiteral("stockDialogClose")));
        // The dialog must be gone before the next step, since the click on the header is meant for
        // the page beneath it.
        QTRY_COMPARE(window->openOverlays(), 0);
        // "Add Stock" opens the purchase form.
        QVERIFY(TestInput::click(window->window(), QStringLiteral("headerAdd")));
        QTRY_VERIFY(window->window()->findChild<PurchaseFormScreen *>());
    }

    // No heading is cut, however wide the page: the text columns give way first, and the menu
    // column stays in sight while the page has room for the headings.
    void everyStockHeadingShowsWhole_data() {
        // The widths are those of the page, not of the window: beside the docked drawer a window
        // of 1000 leaves 740 and one of 1366 leaves 1106, so the drawer takes 260 in both.
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<bool>("menuInSight");
        QTest::newRow("1000 window beside the docked drawer") << 740 << true;
        QTest::newRow("narrow window") << 999 << true;
        QTest::newRow("1366 window beside the docked drawer") << 1106 << true;
        QTest::newRow("too narrow for the headings") << 480 << false;
    }
    void everyStockHeadingShowsWhole() {
        QFETCH(int, pageWidth);
        QFETCH(bool, menuInSight);
        TestApp app;
        scriptOpening(app);
        auto window = openAt(
            QStringLiteral("/stock-list"),
            [](TestWindow &shown) {
                auto *table = shown.find<StockTable>(QStringLiteral("stockTable"));
                return table && table->model()->rowCount() == 2;
            },
            QSize(pageWidth, 700));
        QVERIFY(window);
        auto *table = window->find<StockTable>("stockTable");
        QHeaderView *header = table->horizontalHeader();
        // The size hint is the width the header asks for to show the heading whole, so a narrower
        // column would cut it.
        for (int column = 0; column < StockTable::ActionColumn; ++column)
            QVERIFY2(table->columnWidth(column) >= header->sectionSizeHint(column),
                     qPrintable(table->model()->headerData(column, Qt::Horizontal).toString()));
        const QRect menu = table->menuButtonRect(0);
        // The whole button has to lie inside the viewport, so one that is cut at the edge counts
        // as out of sight. At a width of 480 the test expects just that.
        QCOMPARE(table->viewport()->rect().contains(menu), menuInSight);
    }

    // The columns share the width by what their texts need: where the page has the room, no
    // supplier or product name is cut while a short column stands half empty.
    void namesShowWholeWhereThereIsRoom_data() {
        // At 740 the names cannot all fit, so that row checks how the shortage is shared out
        // instead of asking for whole names.
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<bool>("room");
        QTest::newRow("1000 window beside the docked drawer") << 740 << false;
        QTest::newRow("narrow window") << 999 << true;
        QTest::newRow("1366 window beside the docked drawer") << 1106 << true;
    }
    void namesShowWholeWhereThereIsRoom() {
        QFETCH(int, pageWidth);
        QFETCH(bool, room);
        TestApp app;
        scriptOpening(app);
        // The long names replace the scripted stock before the page opens. The raw string needs
        // its own delimiter "j", because the text "(Front)" is followed by a quote, and that pair
        // would end a plain raw string there.
        app.server().replaceJson("GET", "/inventory/stock", json(R"j({"data": {"stock": [
            {"stock_id": 504, "product_id": 4, "product_no": "PR4",
             "product_name": "Brake Pad Set (Front)", "supplier_name": "Karnataka Battery House Distributors",
             "current_stock": 10, "used_quantity": 3, "unit": "Pcs", "price": 280},
            {"stock_id": 505, "product_id": 5, "product_no": "PR5", "product_name": "Engine Oil",
             "supplier_name": "Malabar Spares", "current_stock": 24, "used_quantity": 0,
             "unit": "Litre", "price": 650}]}})j"));
        auto window = openAt(
            QStringLiteral("/stock-list"),
            [](TestWindow &shown) {
                auto *table = shown.find<StockTable>(QStringLiteral("stockTable"));
                return table && table->model()->rowCount() == 2;
            },
            QSize(pageWidth, 700));
        QVERIFY(window);
        auto *table = window->find<StockTable>("stockTable");
        // What the cell paints: its text inset by 12 and 8 pixels and the style's text margins.
        const int margins =
            20 +
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        const QFontMetrics metrics(table->font());
        QStringList cut;
        QStringList roomy; // wider than its heading and its texts need
        for (int column = 0; column < StockTable::ActionColumn; ++column) {
            // A column's need starts at the width of its heading and grows to the widest text of
            // its two rows with the margins added.
            int need = table->horizontalHeader()->sectionSizeHint(column);
            for (int row = 0; row < 2; ++row) {
                const QString text = table->model()->index(row, column).data().toString();
                need = qMax(need, metrics.horizontalAdvance(text) + margins);
                // Eliding gives the text back unchanged when it fits, so any difference means that
                // the cell cuts it.
                if (metrics.elidedText(text, Qt::ElideRight,
                                       table->columnWidth(column) - margins) != text)
                    cut << QStringLiteral("%1 (%2 in %3)")
                               .arg(text)
                               .arg(metrics.horizontalAdvance(text) + margins)
                               .arg(table->columnWidth(column));
            }
            // Two pixels of slack are allowed, so small rounding differences do not count as spare
            // room: with a need of 100, a column of 102 passes and one of 103 is roomy.
            if (table->columnWidth(column) > need + 2)
                roomy << table->model()->headerData(column, Qt::Horizontal).toString();
        }
        // With room, nothing may be cut. Without it, cut names are accepted, but the check that
        // follows still forbids a cut name beside a roomy column.
        if (room)
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
        // A name is cut only while no other column has room to spare.
        QVERIFY2(cut.isEmpty() || roomy.isEmpty(),
                 qPrintable(cut.join(QStringLiteral(", ")) + QStringLiteral(" while ") +
                            roomy.join(QStringLiteral(", ")) + QStringLiteral(" have room")));
        // Where there is room, the table takes no more than the page gives it.
        const int used = table->horizontalHeader()->length();
        // The header's length is the sum of its column widths. It may pass the viewport's width
        // when there is no room, as the table can then be wider than the page.
        QVERIFY2(!room || used <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(used).arg(table->viewport()->width())));
    }

    // The dialog's print and PDF icons hand the row's stock sheet to the printing plug-in: under
    // the product number, or as "<number>.pdf"; a failure shows in red, a cancel shows nothing, and
    // the dialog stays open either way.
    void theStockSheetIsPrintedOrShared_data() {
        // The first part of a failure's message depends on the button, while the part after the
        // colon is the error text scripted in the test.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("outcome"); // "done", "cancelled" or "failed"
        QTest::addColumn<QString>("message");
        QTest::newRow("printed") << "stockDialogPrint"
                                 << "done"
                                 << "";
        QTest::newRow("print cancelled") << "stockDialogPrint"
                                         << "cancelled"
                                         << "";
        QTest::newRow("print failed") << "stockDialogPrint"
                                      << "failed"
                                      << "Failed to send to the printer: printer offline";
        QTest::newRow("shared") << "stockDialogPdf"
                                << "done"
                                << "";
        QTest::newRow("share cancelled") << "stockDialogPdf"
                                         << "cancelled"
                                         << "";
        QTest::newRow("share failed") << "stockDialogPdf"
                                      << "failed"
                                      << "Failed to save the PDF: printer offline";
    }
    void theStockSheetIsPrintedOrShared() {
        QFETCH(QString, button);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        TestApp app;
        FakePrinting &printing = *app.plugins().printing;
        // Must be set before the button is clicked. The error text is passed for every outcome, so
        // the rows for "done" and "cancelled" also show that it does not reach the screen.
        printing.script(outcome, QStringLiteral("printer offline"));
        auto window = openStockDialog(app);
        QVERIFY(window);
        QVERIFY(TestInput::click(window->window(), button));
        // Jobs from both buttons are added up, so a click that both prints and shares would fail
        // here. The fake keeps the job even when the outcome is a cancel or a failure.
        QTRY_COMPARE(printing.printed.size() + printing.shared.size(), 1);
        const bool print = button == QLatin1String("stockDialogPrint");
        const FakePrinting::Job job =
            print ? printing.printed.constFirst() : printing.shared.constFirst();
        QCOMPARE(job.name, print ? QStringLiteral("PR5") : QStringLiteral("PR5.pdf"));
        // The bytes handed over are read back as a PDF, so the test checks the sheet's real text
        // and not just that something was sent.
        const QList<PdfText::Page> pages = PdfText::read(job.bytes);
        QCOMPARE(pages.size(), 1);
        const QStringList runs = pages.constFirst().runs;
        QCOMPARE(runs.mid(0, 3), (QStringList{"STOCK DETAILS", "Product Code:", "PR5"}));
        // The level and its unit have to be drawn as one piece of text, 24 and Litre giving "24
        // Litre".
        QVERIFY2(runs.contains(QStringLiteral("24 Litre")), qPrintable(runs.join('|')));
        // Every answer taken and a round trip after the print: a failure would show by then.
        QVERIFY(app.allAnswered());
        // An empty message would match at once, before a late failure could show, so the wait
        // above has to come first.
        QTRY_COMPARE(window->snackBarText(), message);
        if (!message.isEmpty())
            QCOMPARE(window->snackBarColour(), AppTheme::error);
        QVERIFY(window->find<QLabel>("stockDialogCode"));
    }

    // Two lines of one product: each level is the server's just before the change plus the line.
    void twoLinesOfOneProductBuildOnFreshLevels() {
        TestApp app;
        scriptOpening(app);
        // The two answers are given in the order they are scripted. The first line makes 12 + 5 =
        // 17 and the second 17 + 3 = 20. Building on the 10 of the product list would give 15, so
        // a stale level shows.
        app.server().onJson("GET", "/inventory/products/4", productDetail(4, "Brake Pad", 12));
        app.server().onJson("GET", "/inventory/products/4", productDetail(4, "Brake Pad", 17));
        app.server().onJson("POST", managePath, json(R"({"status": true})"));
        auto window = openStockEntries(app);
        QVERIFY(window);
        QVERIFY(openNewEntry(*window));
        // The form makes up the reference, and it is read now because the form is gone after the
        // save.
        const QString reference = window->find<AppTextField>("adjustmentReference")->text();
        QVERIFY(reference.startsWith("ADJ"));
        QVERIFY(line(*window, 0, "Brake Pad (PR4)", "5"));
        // The level held when the form opened shows; the save reads it again.
        QCOMPARE(window->textOf("itemStock0"), "10");
        TestInput::click(window->window(), QStringLiteral("addItemButton"));
        // The second line has to exist before it can be filled in.
        QTRY_VERIFY(window->find<AppDropdown>("itemProduct1"));
        QVERIFY(line(*window, 1, "Brake Pad (PR4)", "3"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        // The form closes when the save has ended, so the sent levels and the recorded entries are
        // complete from here on.
        QTRY_VERIFY(!entryForm(*window));
        QCOMPARE(sentLevels(app), QStringList({"4=17", "4=20"}));
        // The second line was recorded last and so stands first. Both entries carry the one
        // reference of this save.
        QCOMPARE(recorded(*window), QStringList({reference + ":4+3", reference + ":4+5"}));
        QTRY_COMPARE(window->snackText(), "Stock adjustments applied successfully");
        QTRY_COMPARE(ListRows::count(window->listView()), 2);
        // The expected date is read from the entry itself, so the test does not depend on the day
        // it runs.
        QCOMPARE(ListRows::text<StockAdjustmentRowView>(
                     window->listView(),
                     window->root().read<InventoryProvider>().stockAdjustments().first().id,
                     &StockAdjustmentRowView::subtitle),
                 reference + " • " +
                     window->root().read<InventoryProvider>().stockAdjustments().first().date);
    }

    // Nothing is sent while a line fails its check; a line the server refuses is named, stays
    // alone in the form and is not recorded.
    void onlyConfirmedLinesAreRecorded() {
        TestApp app;
        scriptOpening(app);
        app.server().onJson("GET", "/inventory/products/4", productDetail(4, "Brake Pad", 10));
        app.server().onJson("GET", "/inventory/products/5", productDetail(5, "Engine Oil", 24));
        // The answers to the writes are used in order: the first line's write succeeds and the
        // second one gets the 423.
        app.server().onJson("POST", managePath, json(R"({"status": true})"));
        app.server().on("POST", managePath,
                        ScriptedResponse::json(json(R"({"message": "Locked"})"), 423));
        auto window = openStockEntries(app);
        QVERIFY(window);
        QVERIFY(openNewEntry(*window));
        QVERIFY(line(*window, 0, "Brake Pad (PR4)", "2"));
        TestInput::click(window->window(), QStringLiteral("addItemButton"));
        QTRY_VERIFY(window->find<AppDropdown>("itemProduct1"));
        // A quantity of 0 breaks the rule of at least 1. The first line is valid, so this shows
        // that one bad line holds back the whole save.
        QVERIFY(line(*window, 1, "Engine Oil (PR5)", "0"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        QCOMPARE(errorOf(*window, "itemQuantity1"), "Enter a whole number of at least 1");
        // The check that nothing was sent comes after the fence, since one made at once could pass
        // before a request had arrived.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", managePath).isEmpty());
        QVERIFY(TestInput::retype(window->find<AppTextField>("itemQuantity1"), "4"));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        QTRY_COMPARE(window->snackText(), "Stock was not updated for: Engine Oil");
        // The levels are 10 + 2 = 12 and 24 + 4 = 28. The refused write is in this list, because
        // it was sent, but it must be missing from the recorded entries below.
        QCOMPARE(sentLevels(app), QStringList({"4=12", "5=28"}));
        // The form drops the recorded line once the save has ended, which may be a turn of the
        // event loop after the message.
        QTRY_COMPARE(recorded(*window).size(), 1);
        // Only the end is compared, as the reference in front of it is made up by the form.
        QVERIFY(recorded(*window).first().endsWith(":4+2"));
        QVERIFY(entryForm(*window));
        // With the first line dropped, the Engine Oil line moves from position 1 to 0, so the
        // second dropdown disappears.
        QTRY_VERIFY(!window->find<AppDropdown>("itemProduct1"));
        // The levels just written reload the products; the line shows its choice again after.
        QTRY_COMPARE(shown(window->find<AppDropdown>("itemProduct0")), "Engine Oil (PR5)");
    }

    // Saving an opened entry applies only the difference and replaces it; a changed product gets
    // the recorded quantity taken back.
    void anEditAppliesTheDifference_data() {
        // The held entry is 5 of product 4, at levels 10 and 24. Eight gives 10 + (8 - 5) = 13 and
        // two gives 10 + (2 - 5) = 7, while an unchanged five sends nothing. Another product gives
        // 24 + 3 = 27 for the new one, then 10 - 5 = 5 for the old one.
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QString>("entry");
        QTest::newRow("more of the same") << "Brake Pad (PR4)"
                                          << "8" << QStringList{"4=13"} << "4+8";
        QTest::newRow("fewer of the same") << "Brake Pad (PR4)"
                                           << "2" << QStringList{"4=7"} << "4+2";
        QTest::newRow("unchanged") << "Brake Pad (PR4)"
                                   << "5" << QStringList{} << "4+5";
        QTest::newRow("another product") << "Engine Oil (PR5)"
                                         << "3" << QStringList{"5=27", "4=5"} << "5+3";
    }
    void anEditAppliesTheDifference() {
        QFETCH(QString, product);
        QFETCH(QString, quantity);
        QFETCH(QStringList, levels);
        QFETCH(QString, entry);
        TestApp app;
        scriptOpening(app);
        app.server().onJson("GET", "/inventory/products/4", productDetail(4, "Brake Pad", 10));
        app.server().onJson("GET", "/inventory/products/5", productDetail(5, "Engine Oil", 24));
        app.server().onJson("POST", managePath, json(R"({"status": true})"));
        auto window = openStockEntries(app);
        QVERIFY(window);
        // The entry is put straight into the window's holder, so no level is sent for it and the
        // requests counted later all come from the edit.
        StockAdjustmentModel held;
        held.reference = QStringLiteral("ADJ1");
        held.productId = QStringLiteral("4");
        held.productName = QStringLiteral("Brake Pad");
        held.quantity = 5;
        held.date = QStringLiteral("2026-12-01");
        window->root().read<InventoryProvider>().addStockAdjustment(held);
        // The test sets no id, so it reads back the one the holder has for the entry; the row is
        // found by it.
        const QString id = window->root().read<InventoryProvider>().stockAdjustments().first().id;
        QTRY_COMPARE(ListRows::count(window->listView()), 1);
        QVERIFY(ListRows::click(window->listView(), id, RecordRowDelegate::Part::Edit));
        QTRY_VERIFY(entryForm(*window));
        QCOMPARE(window->textOf("panelTitle"), "Edit Stock Entry");
        // An edit is about a single entry, so the form offers no button for further lines.
        QVERIFY(!window->find<QToolButton>("addItemButton"));
        // The branch is chosen here because the held entry names none, and that has to wait until
        // the two branches have loaded.
        QTRY_COMPARE(window->find<AppDropdown>("adjustmentBranch")->items().size(), 2);
        QVERIFY(TestInput::choose(window->find<AppDropdown>("adjustmentBranch"), "Main Branch"));
        // The recorded product must show before the line is changed, or the form could still be
        // filling it in while the test types.
        QTRY_COMPARE(shown(window->find<AppDropdown>("itemProduct0")), "Brake Pad (PR4)");
        QVERIFY(line(*window, 0, product, quantity));
        QVERIFY(TestInput::click(window->window(), QStringLiteral("saveButton")));
        QTRY_VERIFY(!entryForm(*window));
        // The whole list is compared, so its order counts and an extra request fails the test. For
        // the unchanged row it must be empty.
        QCOMPARE(sentLevels(app), levels);
        // Exactly one entry under the old reference shows that the edit replaced the entry instead
        // of adding a second one.
        QCOMPARE(recorded(*window), QStringList({"ADJ1:" + entry}));
    }

    // Delete asks how many entries of the reference go, and removes them all; levels stay.
    void deleteAsksFirst() {
        TestApp app;
        scriptOpening(app);
        auto window = openStockEntries(app);
        QVERIFY(window);
        InventoryProvider &holder = window->root().read<InventoryProvider>();
        // Both entries share ADJ7 but differ in product, so removing the two of them shows that
        // the delete goes by reference and not by row.
        for (const char *product : {"4", "5"}) {
            StockAdjustmentModel held;
            held.reference = QStringLiteral("ADJ7");
            held.productId = QString::fromLatin1(product);
            holder.addStockAdjustment(held);
        }
        QTRY_COMPARE(ListRows::count(window->listView()), 2);
        const QString id = holder.stockAdjustments().first().id;
        QVERIFY(ListRows::click(window->listView(), id, RecordRowDelegate::Part::Delete));
        QTRY_COMPARE(window->textOf("dialogText"),
                     "This removes 2 entries of reference ADJ7 from the list. Stock levels stay "
                     "as they are.");
        QVERIFY(TestInput::click(window->window(), QStringLiteral("dialogCancel")));
        // Wait for the question to close, as the next click is meant for the list beneath it.
        QTRY_COMPARE(window->openOverlays(), 0);
        // Cancelling must leave both entries in place.
        QCOMPARE(holder.stockAdjustments().size(), 2);
        QVERIFY(ListRows::click(window->listView(), id, RecordRowDelegate::Part::Delete));
        // The question asked before is gone once only one is left.
        QTRY_COMPARE(window->window()
                         ->findChildren<QAbstractButton *>(QStringLiteral("dialogConfirm"))
                         .size(),
                     1);
        // This click needs the wait above, because the button of the cancelled question could
        // otherwise be the one that is found.
        QVERIFY(TestInput::click(window->window(), QStringLiteral("dialogConfirm")));
        QTRY_COMPARE(ListRows::count(window->listView()), 0);
        QVERIFY(holder.stockAdjustments().isEmpty());
        QVERIFY(app.fence());
        // No write may go out at all: removing the entries does not take their quantities back
        // from the stock.
        QVERIFY(app.server().requestsTo("POST", managePath).isEmpty());
        QCOMPARE(window->textOf("centredText"), "No stock adjustments recorded");
    }
};

KESTROVE_TEST(StockScreensTest)
#include "stock_screens_test.moc"
