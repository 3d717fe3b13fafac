// The product list and its detail panel through the real widgets against the fake server: the
// search, the rows' badges and prices, the delete outcomes, a failed load, and the detail's table
// and notes from the server's copy (or the list's copy when none comes).

#include "core/app_theme.h"
#include "inventory_screen_fixtures.h"
#include "screens/inventory/product_list_screen.h"
#include "screens/inventory/product_row_delegate.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/refreshable_scroll_area.h"

#include <QLabel>
#include <QTest>

using namespace InventoryFixtures;
using Part = RecordRowDelegate::Part;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending, so the two must be renamed together. The tests that
// open a page build their own TestApp, which ends with the function. Because the class has
// Q_OBJECT and lives in a .cpp file, the .moc include at the end must stay.
class ProductListScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The ids are compared as a list, so a row passes only if the right products remain and in
    // this order.
    void searchLooksInNameNumberAndManufacturer_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        const QStringList all{"1", "2", "3"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("blanks only") << "   " << all;
        QTest::newRow("oil: name, number and manufacturer") << "oil" << all;
        // Blanks around the query and its capitals must not matter: "  ENGINE " has to find
        // product 1 just as "engine" would.
        QTest::newRow("capitals and blanks") << "  ENGINE " << QStringList{"1"};
        QTest::newRow("number") << "bp-9" << QStringList{"3"};
        QTest::newRow("manufacturer") << "castrol" << QStringList{"1"};
        // Product 1 is sold by the litre (its row shows "Unit: Litre"), so a search that also
        // looked at units would return "1" here instead of nothing.
        QTest::newRow("unit is not searched") << "litre" << QStringList{};
    }
    void searchLooksInNameNumberAndManufacturer() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        TestWindow *screen = openList<ProductListScreen>(app, 3);
        QVERIFY(screen);
        // The rows are read straight after typing, without a wait, so the filter has to be applied
        // by the time type returns.
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        QCOMPARE(shownIds(*screen), ids);
        // The subtitle counts the rows left by the search, not the whole list: "bp-9" leaves one
        // and gives "Showing 1 items", with the same plural for one.
        QCOMPARE(screen->cardSubtitle(), QStringLiteral("Showing %1 items").arg(ids.size()));
        QCOMPARE(screen->cardTitle(), "Garage Spare Parts & Products");
        QCOMPARE(screen->textOf("centredText"),
                 ids.isEmpty() ? "No products found matching criteria." : "<none>");
    }

    void rowsShowBadgesCodeManufacturerAndPrice() {
        TestApp app;
        TestWindow *screen = openList<ProductListScreen>(app, 3);
        QVERIFY(screen);
        RecordListView *view = screen->listView();
        QCOMPARE(ListRows::texts(view, &ProductRowView::stock),
                 (QStringList{"Stock: 10", "Stock: 11", "Stock: 0"}));
        // 10 or less is red, above 10 green.
        QCOMPARE(ListRows::texts(view, &ProductRowView::lowStock),
                 (QStringList{"true", "false", "true"}));
        QCOMPARE(ListRows::texts(view, &ProductRowView::unit),
                 (QStringList{"Unit: Litre", "Unit: Pcs", "Unit: Set"}));
        QCOMPARE(ListRows::text(view, "1", &ProductRowView::code), "Code: PR001");
        QCOMPARE(ListRows::text(view, "1", &ProductRowView::maker),
                 "Manufacturer Name: Castrol India");
        // Rows show the selling price in whole rupees. Product 2 sells at 199.50, as the detail
        // test below shows from the list's copy, and appears here as ₹200; its other price, 150,
        // is not used.
        QCOMPARE(ListRows::texts(view, &ProductRowView::price),
                 (QStringList{"₹123", "₹200", "₹950"}));
        for (Part part : {Part::View, Part::Edit, Part::Delete})
            QVERIFY(ListRows::offers(view, "2", part));
    }

    void deleteKeepsARefusedRowAndSaysWhy_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("message"); // empty: no message at all
        QTest::newRow("confirmed")
            << json(R"({"status": true})") << 200 << QStringList{"1", "3"} << "";
        // The reply comes with HTTP 200, yet "status": false makes it a refusal: the body decides
        // too, and the row may go only after a confirmed delete.
        QTest::newRow("refused") << json(R"({"status": false, "message": "Used in purchases"})")
                                 << 200 << QStringList{"1", "2", "3"} << "Used in purchases";
        QTest::newRow("server error") << json(R"({"message": "Database is down"})") << 500
                                      << QStringList{"1", "2", "3"} << "Database is down";
    }
    void deleteKeepsARefusedRowAndSaysWhy() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, message);
        TestApp app;
        TestWindow *screen = openList<ProductListScreen>(app, 3);
        QVERIFY(screen);
        // The dialog must name the product from its row, here Air Filter for id 2, so the question
        // depends on the scripted list as well as on the page.
        const DeleteCase expected{"/inventory/products/2",
                                  "2",
                                  "Delete Product?",
                                  "Are you sure you want to delete Air Filter?",
                                  rowsAfter,
                                  message};
        // The helper returns a description of the first thing that differs, or an empty text when
        // the case holds; QVERIFY2 prints it for the failing row.
        const QString mismatch = deleteThroughDialog(app, *screen, expected, reply, status);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void aFailedLoadSaysSoRatherThanShowingAnEmptyList() {
        TestApp app;
        scriptInventory(app);
        // The failing reply must be in place before the page is shown, because the page asks for
        // its products on opening.
        app.server().replace("GET", "/inventory/products",
                             ScriptedResponse::json(json(R"({"message": "Server down"})"), 503));
        TestWindow &screen =
            app.show([](QWidget *parent) -> QWidget * { return new ProductListScreen(parent); });
        QTRY_VERIFY(screen.find("loadFailureBar"));
        QVERIFY(!screen.textOf("loadFailureText").isEmpty());
        // A failed load must not fall back to the empty list's message, which would tell the user
        // that there are no products.
        QCOMPARE(screen.textOf("centredText"), "<none>");
    }

    // Opening asks for the catalogues only when nothing holds them; pulling the list down reloads
    // them with the products.
    void openingAndPullingAskForTheCataloguesAsNeeded() {
        TestApp app;
        scriptInventory(app);
        TestWindow &screen =
            app.show([](QWidget *parent) -> QWidget * { return new ProductListScreen(parent); });
        // The counts run from the start of the test and are not reset between steps, which is why
        // the products are expected at 1, then 2, then 3.
        const auto asked = [&app](const char *path) {
            return app.server().requestsTo("GET", QString::fromLatin1(path)).size();
        };
        // The number of catalogue requests on opening is left open; the count taken below is the
        // baseline, and the later steps check only how far it moves.
        QTRY_VERIFY(asked("/inventory/products/metadata") >= 1);
        QTRY_COMPARE(asked("/inventory/products"), 1);
        QVERIFY(app.allAnswered());
        const auto catalogues = asked("/inventory/products/metadata");

        // A second page over the same holders: the catalogues are held, only the products come.
        auto *again = new ProductListScreen(screen.page());
        again->show();
        QTRY_COMPARE(asked("/inventory/products"), 2);
        QVERIFY(app.allAnswered());
        QCOMPARE(asked("/inventory/products/metadata"), catalogues);

        // The counts after this are compared at once, so the refresh must have finished by the
        // time runTask returns.
        runTask(again->scrollArea()->triggerRefresh());
        QCOMPARE(asked("/inventory/products"), 3);
        QCOMPARE(asked("/inventory/products/metadata"), catalogues + 1);
    }

    void detailShowsTheServersCopyOrTheListsWhenNoneComes_data() {
        // The values are productInfo_0 to productInfo_7 in order: date, manufacturer, price,
        // selling price, unit, one that is blank in both rows, name and warranty. The two copies
        // differ in manufacturer and selling price (99.50 against 199.50), which shows which one
        // was used.
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("server's copy")
            << true << QStringList{"2024-05-02", "Bosch GmbH", "150.00",     "99.50",
                                   "Pcs",        "",           "Air Filter", "6 months"}
            << QStringList{"Checked by Ravi", "", ""};
        QTest::newRow("no answer: the list's copy")
            << false << QStringList{"", "Bosch", "150.00", "199.50", "Pcs", "", "Air Filter", ""}
            << QStringList{};
    }
    void detailShowsTheServersCopyOrTheListsWhenNoneComes() {
        QFETCH(bool, answers);
        QFETCH(QStringList, values);
        QFETCH(QStringList, notes);
        TestApp app;
        TestWindow *screen = openList<ProductListScreen>(app, 3);
        QVERIFY(screen);
        // Scripted after the list is open but before the click, since View is what makes the
        // detail ask for this product.
        app.server().on(
            "GET", "/inventory/products/2",
            answers ? ScriptedResponse::json(json(R"({"data": {"id": 2, "product_no": "FOIL-22",
                "name": "Air Filter", "manufacturer_name": "Bosch GmbH", "unit": "Pcs",
                "price": 150, "selling_price": 99.5, "product_date": "2024-05-02",
                "warranty": "6 months", "notes": [{"description": "Checked by Ravi"},
                "plain text", {"entity_type": "App\\Product"}]}})"))
                    : ScriptedResponse::json(json(R"({"message": "gone"})"), 500));
        QVERIFY(ListRows::click(screen->listView(), "2", Part::View));
        // The other labels are read as soon as the first exists, so the table must not appear
        // before the server has answered or failed; one filled early from the list would show
        // "Bosch" in the first case.
        QTRY_VERIFY(screen->find("productInfo_0"));
        QStringList shown;
        for (int i = 0; i < 8; ++i)
            shown.append(screen->textOf(QStringLiteral("productInfo_%1").arg(i)));
        QCOMPARE(shown, values);
        QCOMPARE(screen->textOf("productDetailName"), "Air Filter");
        // Without a picture: the four-tile icon.
        QVERIFY(screen->find("productDetailIcon"));
        QStringList noteTexts;
        for (QLabel *note : screen->findAll<QLabel>("noteText"))
            noteTexts.append(note->text());
        QCOMPARE(noteTexts, notes);
        // The empty message depends on the number of notes, not on their texts: two blank notes
        // beside a filled one still count as notes.
        QCOMPARE(screen->find("notesEmpty") != nullptr, notes.isEmpty());
    }
};

KESTROVE_TEST(ProductListScreenTest)
#include "product_list_screen_test.moc"
