// The product form through its real widgets against the fake server: the selling price as inputs
// change, the field map on the wire (order, taxes, note, picture, edits), the catalogue matching
// and branch default, the starting values of an edit and the failure texts.

#include "core/app_theme.h"
#include "inventory_screen_fixtures.h"
#include "records/common/elided_label.h"
#include "screens/inventory/product_form_screen.h"
#include "support/fake_plugins.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace InventoryFixtures;

namespace {

// The inventory scripts, with the supplier list holding the suppliers the catalogue names: the
// form offers the supplier list's suppliers, which the catalogue's only stand in for.
void scriptProductInventory(TestApp &app) {
    // The general scripts must come first: the replacement below takes the place of the supplier
    // reply they register. Its ids 11 and 12 match the suppliers in the metadata, so both sources
    // lead to the same supplier_id on the wire.
    scriptInventory(app);
    app.server().replaceJson("GET", "/inventory/suppliers",
                             json(R"({"status": true, "data": {"suppliers": [
                                 {"id": 11, "company_name": "Castrol Ltd", "name": "Castrol India"},
                                 {"id": 12, "company_name": "Bosch"}]}})"));
}

// The form, once the tax rates, the catalogues and the branches are in.
TestWindow *openProductForm(TestApp &app, std::optional<ProductModel> product = std::nullopt,
                            const std::optional<Json> &taxRates = std::nullopt) {
    // Opens the form for a new product, or for an edit when one is given, and returns null if the
    // lists do not arrive in time.
    scriptProductInventory(app);
    // The rates have to be exchanged before the form is shown, because it may ask for them at
    // once.
    if (taxRates)
        app.server().replaceJson("GET", "/tax-rates", *taxRates);
    TestWindow &screen = app.show(
        [product](QWidget *parent) -> QWidget * { return new ProductFormScreen(product, parent); });
    // Readiness means the tax box t1, two branches and two units. A test that passes its own rates
    // must therefore include one with the id t1, or this wait runs out.
    const bool ready = TestWait::until([&] {
        auto *branch = screen.find<AppDropdown>("field_branch");
        auto *unit = screen.find<AppDropdown>("field_unit");
        return screen.find("taxBox_t1") && branch && branch->items().size() == 2 && unit &&
               unit->items().size() == 2;
    });
    return ready ? &screen : nullptr;
}

// An unknown name gives null, and the callers use the result without a check, so the name must
// match the form's object name exactly.
AppTextField *fieldOf(TestWindow &screen, const char *name) {
    return screen.find<AppTextField>(QString::fromLatin1(name));
}

// This clicks, so it toggles: a second call for the same tax unticks it, which
// untickingATaxTakesItOut relies on.
void tick(TestWindow &screen, const QString &taxId) {
    screen.find<QCheckBox>(QStringLiteral("taxBox_") + taxId)->click();
}

// A stored product whose values can be told from defaults: an old purchase date, a picture, a
// note, and a tax "gone" that no scripted rate has. Its selling price of 180 is also not what the
// form would work out from the other values.
ProductModel editedProduct() {
    return ProductModel::fromJson(json(R"({"id": 1, "product_no": "PR001",
        "name": "Engine Oil", "product_type": "Castrol", "unit": "Litre",
        "manufacturer_name": "Castrol India", "price": 150, "selling_price": 180,
        "discount": 5, "margin": 20, "product_date": "2024-03-09",
        "image": "uploads/products/1.png", "tax_id": ["t1", "gone"],
        "notes": [{"notes": "Keep upright", "entity_type": "App\\Product"}]})"));
}

// Submits and gives the request that reached `path`.
std::optional<RecordedRequest> submit(TestApp &app, TestWindow &screen, const QString &path) {
    // Older requests are cleared first, so the one returned was caused by this save. New products
    // and edits both arrive as POST; an edit's path ends in the product id. The result is empty if
    // the button cannot be clicked or nothing arrives, for instance when a required field stops
    // the save. It says nothing about whether the answer has been handled, so callers wait for the
    // message themselves.
    app.server().clearRequests();
    if (!TestInput::click(screen.window(), QStringLiteral("saveButton")))
        return std::nullopt;
    if (!TestWait::until([&] { return !app.server().requestsTo("POST", path).isEmpty(); }))
        return std::nullopt;
    return app.server().requestsTo("POST", path).constFirst();
}

} // namespace

// Each test creates its own TestApp and form, so scripts, recorded requests and typed values do
// not pass from one test to the next.
class ProductFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    void sellingPriceFollowsItsInputs_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("taxes");
        QTest::addColumn<QString>("price");
        // The steps are margin, discount, then tax: 100 plus 10 % is 110.00, less 5 % is 104.50,
        // and 18 % of that is 18.81, giving 123.31.
        QTest::newRow("margin, discount, one tax") << "100"
                                                   << "10"
                                                   << "5" << QStringList{"t1"} << "123.31";
        // 10 % off 110 is 11, leaving 99.00. Taking the discount from the cost instead would give
        // 100.00, so this row tells the two apart.
        QTest::newRow("discount on the marked-up price") << "100"
                                                         << "10"
                                                         << "10" << QStringList{} << "99.00";
        // The rates are added before they are applied: 20.5 % of 200 is 41. Applying one on top of
        // the other would give 241.90.
        QTest::newRow("two taxes, no margin") << "200"
                                              << ""
                                              << "" << QStringList{"t1", "t2"} << "241.00";
        // A price that works out to nothing is written as 0.00, which differs from the empty field
        // of a price that was not worked out.
        QTest::newRow("discount 100") << "100"
                                      << "10"
                                      << "100" << QStringList{"t1"} << "0.00";
        // A negative margin is not cut off at 0; it lowers the price, here by 10.
        QTest::newRow("negative margin as typed") << "100"
                                                  << "-10"
                                                  << "" << QStringList{} << "90.00";
        // An unreadable margin counts as 0 and the price still follows the cost, whereas an
        // unreadable cost, as in the last row, leaves the price alone.
        QTest::newRow("margin not a number counts 0") << "80"
                                                      << "ten"
                                                      << "" << QStringList{} << "80.00";
        // In this row and the two after it the price field keeps its starting content, which is
        // empty for a new product.
        QTest::newRow("cost 0: unchanged") << "0"
                                           << "10"
                                           << "5" << QStringList{"t1"} << "";
        QTest::newRow("no cost: unchanged") << ""
                                            << "10"
                                            << "5" << QStringList{"t2"} << "";
        QTest::newRow("cost not a number: unchanged") << "abc"
                                                      << "10"
                                                      << "" << QStringList{"t1"} << "";
    }
    void sellingPriceFollowsItsInputs() {
        QFETCH(QString, cost);
        QFETCH(QString, margin);
        QFETCH(QString, discount);
        QFETCH(QStringList, taxes);
        QFETCH(QString, price);
        TestApp app;
        TestWindow *screen = openProductForm(app);
        QVERIFY(screen);
        // The empty start is checked because the "unchanged" rows expect an empty price at the
        // end.
        QCOMPARE(fieldOf(*screen, "field_selling_price")->text(), QString());
        // The cost is typed between the margin and the discount, so later inputs have to update a
        // price already there. In the first row it goes from 110.00 to 104.50 with the discount
        // and to 123.31 with the tick.
        QVERIFY(TestInput::type(fieldOf(*screen, "field_margin"), margin));
        QVERIFY(TestInput::type(fieldOf(*screen, "field_price"), cost));
        QVERIFY(TestInput::type(fieldOf(*screen, "field_discount"), discount));
        for (const QString &tax : taxes)
            tick(*screen, tax);
        // There is no wait here: the price has to be up to date as soon as the last input has been
        // handled.
        QCOMPARE(fieldOf(*screen, "field_selling_price")->text(), price);
    }

    // Each step is money to the paisa, a half paisa away from zero on the exact value: 5 % of
    // 84.50 is 4.225, so 88.73, where a binary double gives 88.72.
    void sellingPriceToThePaisa_data() {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("taxes");
        QTest::addColumn<QString>("price");
        QTest::newRow("84.50 at 5 %") << "84.50"
                                      << ""
                                      << "" << QStringList{"t1"} << "88.73";
        // 5 % of 100.10 is 5.005, exactly half a paisa, so it goes up to 5.01.
        QTest::newRow("100.10 at 5 %") << "100.10"
                                       << ""
                                       << "" << QStringList{"t1"} << "105.11";
        // 5 % of 4.50 is 0.225, which becomes 0.23.
        QTest::newRow("4.50 at 5 %") << "4.50"
                                     << ""
                                     << "" << QStringList{"t1"} << "4.73";
        // 5 % of 250.30 is 12.515, which becomes 12.52.
        QTest::newRow("250.30 at 5 %") << "250.30"
                                       << ""
                                       << "" << QStringList{"t1"} << "262.82";
        // 2.5 % + 2.5 % of 84.50 is 4.225 as one figure: rounded once.
        QTest::newRow("84.50 at 2.5 % + 2.5 %") << "84.50"
                                                << ""
                                                << "" << QStringList{"t2", "t3"} << "88.73";
        // 10 % margin on 4.05 is 0.405 (4.46); 10 % off 4.46 is 0.446 (4.01); 5 % of it 0.2005.
        QTest::newRow("margin and discount to the paisa") << "4.05"
                                                          << "10"
                                                          << "10" << QStringList{"t1"} << "4.21";
    }
    void sellingPriceToThePaisa() {
        QFETCH(QString, cost);
        QFETCH(QString, margin);
        QFETCH(QString, discount);
        QFETCH(QStringList, taxes);
        QFETCH(QString, price);
        TestApp app;
        // These rates replace the fixture's, where t1 is 18 %. The two halves t2 and t3 show that
        // the sum is rounded and not its parts: 2.5 % of 84.50 is 2.1125, and two amounts of 2.11
        // would give 88.72 in place of 88.73.
        TestWindow *screen = openProductForm(app, std::nullopt, json(R"({"data": [
                {"id": "t1", "taxname": "GST", "tax": 5},
                {"id": "t2", "taxname": "CGST", "tax": 2.5},
                {"id": "t3", "taxname": "SGST", "tax": 2.5}]})"));
        QVERIFY(screen);
        QVERIFY(TestInput::type(fieldOf(*screen, "field_margin"), margin));
        QVERIFY(TestInput::type(fieldOf(*screen, "field_discount"), discount));
        // Here the cost comes last of the typed fields, so margin and discount entered while there
        // was no cost must still be taken into account.
        QVERIFY(TestInput::type(fieldOf(*screen, "field_price"), cost));
        for (const QString &tax : taxes)
            tick(*screen, tax);
        QCOMPARE(fieldOf(*screen, "field_selling_price")->text(), price);
    }

    void untickingATaxTakesItOut() {
        TestApp app;
        TestWindow *screen = openProductForm(app);
        QVERIFY(screen);
        QVERIFY(TestInput::type(fieldOf(*screen, "field_price"), "100"));
        tick(*screen, "t1");
        QCOMPARE(fieldOf(*screen, "field_selling_price")->text(), "118.00");
        tick(*screen, "t1");
        // Back to exactly 100.00: the price is worked out again from the cost, so ticking and
        // unticking leaves no remainder.
        QCOMPARE(fieldOf(*screen, "field_selling_price")->text(), "100.00");
        // The label shows a rate without needless decimals: 2.5 keeps its fraction, while 18 has
        // none.
        QCOMPARE(screen->find<QCheckBox>("taxBox_t2")->text(), "Cess 2.5%");
        QCOMPARE(screen->find<QCheckBox>("taxBox_t1")->text(), "GST 18%");
    }

    // Checks the whole form body of a new product, including its order. Several values travel
    // under two names, for example product_no and p_no, and both must be present.
    void addingSendsEveryFieldInOrder() {
        TestApp app;
        TestWindow *screen = openProductForm(app);
        QVERIFY(screen);
        app.server().onJson("POST", "/inventory/products",
                            json(R"({"status": true, "data": {"id": 40, "name": "Spark Plug"}})"));
        // The number is made up by the form, so the test can check only its shape, PR and eight
        // digits, and then uses the actual value in the expected body.
        const QString number = fieldOf(*screen, "field_product_no")->text();
        QVERIFY(QRegularExpression(QStringLiteral("^PR\\d{8}$")).match(number).hasMatch());
        QCOMPARE(fieldOf(*screen, "field_purchase_date")->text(),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        // The blanks around the name, and those around the note below, must not reach the server.
        QVERIFY(TestInput::type(fieldOf(*screen, "field_name"), "  Spark Plug "));
        QVERIFY(TestInput::type(fieldOf(*screen, "field_price"), "50"));
        // The choices are made by their visible texts but sent as ids: Bosch is type 5, Pcs is
        // unit 6 and Castrol Ltd is supplier 11. The branch is not touched, so its id 2 in the
        // body is the form's default.
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("field_product_type"), "Bosch"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("field_unit"), "Pcs"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("field_supplier"), "Castrol Ltd"));
        // t2 is ticked before t1 although the rates list t1 first; the body must have Tax[0]=t2,
        // so the order of ticking is what counts.
        tick(*screen, "t2");
        tick(*screen, "t1");
        QVERIFY(TestInput::type(fieldOf(*screen, "field_notes"), "  Keep dry "));
        const std::optional<RecordedRequest> sent = submit(app, *screen, "/inventory/products");
        QVERIFY(sent);
        // 20.5 % of 50 is 10.25, so the field and both price parts of the body must say 60.25.
        const QString price = fieldOf(*screen, "field_selling_price")->text();
        QCOMPARE(price, "60.25");
        // A whole-list comparison, so an extra, missing or moved text field fails it. Fields left
        // blank, such as warranty and color, are still sent with an empty value, and the cost goes
        // out as typed, "50".
        QCOMPARE(partTexts(*sent),
                 (QStringList{"product_no=" + number,
                              "p_no=" + number,
                              "purchase_date=" + QDate::currentDate().toString("yyyy-MM-dd"),
                              "p_date=" + QDate::currentDate().toString("yyyy-MM-dd"),
                              "name=Spark Plug",
                              "branch_id=2",
                              "product_type_id=5",
                              "p_type=5",
                              "warranty=",
                              "unit_id=6",
                              "unit=6",
                              "supplier_id=11",
                              "sup_id=11",
                              "color_id=",
                              "color=",
                              "price=50",
                              "discount=",
                              "Discount=",
                              "markup_margin=",
                              "margin=",
                              "selling_price=60.25",
                              "sellingprice=60.25",
                              "Tax[0]=t2",
                              "Tax[1]=t1",
                              "notes[0][note_text]=Keep dry",
                              "notes[0][internal]=0",
                              "notes[0][shared]=0"}));
        QTRY_COMPARE(screen->snackText(), "Product created successfully");
        QCOMPARE(screen->snackColour(), AppTheme::success);
    }

    void editingStartsFromTheProductAndSendsOnlyWhatIsNew_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("image");
        QTest::newRow("stored picture: no file") << false << "<none>";
        QTest::newRow("picked picture: the file") << true << "file:new-oil.png";
    }
    void editingStartsFromTheProductAndSendsOnlyWhatIsNew() {
        QFETCH(bool, pick);
        QFETCH(QString, image);
        // The folder is deleted with this object, so it has to live until the form has sent the
        // picked file.
        QTemporaryDir dir;
        const QString picked = dir.filePath(QStringLiteral("new-oil.png"));
        {
            // The inner block closes the file at its end, so its content is on disk before the
            // form reads it.
            QFile file(picked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("png");
        }
        TestApp app;
        TestWindow *screen = openProductForm(app, editedProduct());
        QVERIFY(screen);
        app.server().onJson("POST", "/inventory/products/1", json(R"({"status": true})"));
        QCOMPARE(screen->textOf("panelTitle"), "Edit Product");
        QCOMPARE(fieldOf(*screen, "field_purchase_date")->text(), "2024-03-09");
        // A stored whole number is shown with one decimal, 150 as "150.0", unlike a calculated
        // price, which has two.
        QCOMPARE(fieldOf(*screen, "field_price")->text(), "150.0");
        // The stored price is kept on opening. Working it out would give 180 less 5 %, that is
        // 171, plus 18 %, so 201.78.
        QCOMPARE(fieldOf(*screen, "field_selling_price")->text(), "180.0");
        QCOMPARE(fieldOf(*screen, "field_margin")->text(), "20.0");
        // The stored notes stay on the server; the field starts empty.
        QCOMPARE(fieldOf(*screen, "field_notes")->text(), QString());
        QVERIFY(screen->find<QCheckBox>("taxBox_t1")->isChecked());
        QVERIFY(!screen->find<QCheckBox>("taxBox_t2")->isChecked());
        if (pick) {
            // The fake picker answers with the file just written, so no system dialog opens.
            app.plugins().filePicker->answers = {{picked}};
            QVERIFY(TestInput::click(screen->window(), "chooseFileButton"));
            // The name in the status line shows that the form has taken the file; saving earlier
            // could send the form without it.
            QTRY_COMPARE(screen->find<ElidedLabel>("fileStatus")->text(), "new-oil.png");
        }
        // An edit goes to the product's own path, with POST as for a new one.
        const std::optional<RecordedRequest> sent = submit(app, *screen, "/inventory/products/1");
        QVERIFY(sent);
        QCOMPARE(partValue(*sent, "purchase_date"), "2024-03-09");
        QCOMPARE(partValue(*sent, "Tax[0]"), "t1");
        // A stored tax no current rate has is kept.
        QCOMPARE(partValue(*sent, "Tax[1]"), "gone");
        // An empty note field leaves the note parts out altogether, so the stored note is not sent
        // a second time.
        QCOMPARE(partValue(*sent, "notes[0][note_text]"), "<none>");
        // A stored picture is only a path on the server, so there is no file to send unless the
        // user picks a new one.
        QCOMPARE(partValue(*sent, "image"), image);
        // The update's `_method` follows the other text fields.
        QStringList texts;
        // File parts are skipped, because only the position among the text fields is checked; a
        // picture may stand after them.
        for (const MultipartPart &part : sent->parts)
            if (part.fileName.isEmpty())
                texts.append(part.name);
        QCOMPARE(texts.constLast(), "_method");
        // The request itself is a POST, and this field tells the server that an update is meant.
        QCOMPARE(partValue(*sent, "_method"), "PUT");
        QTRY_COMPARE(screen->snackText(), "Product updated successfully");
    }

    void cataloguesAreMatchedByNameAndTheFirstBranchIsTaken_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("sent");
        // Blanks at the ends and capitals are ignored in the comparison: " LITRE" finds Litre, id
        // 3, and "BLACK" finds colour 8.
        QTest::newRow("names in other capitals and blanks")
            << R"({"id": 1, "product_type": " castrol ", "unit": " LITRE",
                  "manufacturer_name": "castrol india", "color_name": "BLACK"})"
            << QStringList{"branch_id=2", "product_type_id=4", "unit_id=3", "supplier_id=11",
                           "color_id=8"};
        // The unit "6" is no unit's name but the id of Pcs. Supplier 12 has no name of its own and
        // is found by the company Bosch. No colour is held, so color_id is sent empty.
        QTest::newRow("unit by id, supplier by company")
            << R"({"id": 1, "product_type": "Bosch", "unit": "6", "manufacturer_name": "Bosch"})"
            << QStringList{"branch_id=2", "product_type_id=5", "unit_id=6", "supplier_id=12",
                           "color_id="};
        // Where id and name disagree the id decides: type 4 is Castrol although the name says
        // Bosch, and supplier 12 is kept although Castrol India would be 11. The unit has only a
        // name and is matched by it.
        QTest::newRow("ids held win over names")
            << R"({"id": 1, "product_type": "Bosch", "product_type_id": 4, "unit": "Pcs",
                  "supplier_id": 12, "manufacturer_name": "Castrol India", "color_id": 8})"
            << QStringList{"branch_id=2", "product_type_id=4", "unit_id=6", "supplier_id=12",
                           "color_id=8"};
    }
    void cataloguesAreMatchedByNameAndTheFirstBranchIsTaken() {
        QFETCH(QString, product);
        QFETCH(QStringList, sent);
        TestApp app;
        // The rows hold only what is matched; name, number and cost are added here because the
        // form refuses to save without them.
        Json record = json(product.toUtf8().constData());
        record["name"] = "Part";
        record["product_no"] = "PR9";
        record["price"] = 10;
        // None of these products has a branch, so the expected branch_id=2 is the first branch of
        // the list.
        TestWindow *screen = openProductForm(app, ProductModel::fromJson(record));
        QVERIFY(screen);
        app.server().onJson("POST", "/inventory/products/1", json(R"({"status": true})"));
        const std::optional<RecordedRequest> request =
            submit(app, *screen, "/inventory/products/1");
        QVERIFY(request);
        for (const QString &field : sent) {
            const QString key = field.section(QLatin1Char('='), 0, 0);
            QCOMPARE(key + QLatin1Char('=') + partValue(*request, key), field);
        }
    }

    // An edited product's branch and catalogue choices, whatever their lists do: shown by the
    // names the product holds while a list failed (with its failure line), and sent unchanged.
    void anEditedProductKeepsItsChoices_data() {
        QTest::addColumn<bool>("cataloguesFail");
        QTest::addColumn<bool>("branchesFail");
        QTest::newRow("lists loaded") << false << false;
        QTest::newRow("catalogues fail") << true << false;
        QTest::newRow("catalogues and branches fail") << true << true;
    }
    void anEditedProductKeepsItsChoices() {
        QFETCH(bool, cataloguesFail);
        QFETCH(bool, branchesFail);
        TestApp app;
        // openProductForm cannot be used here: it waits for two units and two branches, which
        // never come when those lists fail.
        scriptProductInventory(app);
        const Json failed = json(R"({"message": "Bad gateway"})");
        // The supplier list fails together with the catalogues. With only one of the two failing,
        // the supplier field would still have something to offer.
        if (cataloguesFail) {
            app.server().replaceJson("GET", "/inventory/products/metadata", failed, 502);
            app.server().replaceJson("GET", "/inventory/suppliers", failed, 502);
        }
        if (branchesFail)
            app.server().replaceJson("GET", "/branch/list", failed, 502);
        app.server().onJson("POST", "/inventory/products/1", json(R"({"status": true})"));
        // The branch is the second one, 5, given as text, so falling back to the default branch 2
        // would be noticed. The names are held beside the ids and are all the form has to show
        // when a list fails.
        const ProductModel product = ProductModel::fromJson(json(R"({"id": 1,
            "product_no": "PR9", "name": "Part", "price": 10, "branch_id": "5",
            "branch_name": "City Branch", "product_type_id": 5, "product_type": "Bosch",
            "unit_id": 6, "unit_name": "Pcs", "supplier_id": 12, "supplier_name": "Bosch",
            "manufacturer_name": "Bosch", "color_id": 8, "color_name": "Black"})"));
        TestWindow &screen = app.show([product](QWidget *parent) -> QWidget * {
            return new ProductFormScreen(product, parent);
        });
        // findChild also finds hidden widgets, so a failure line can be looked up before it shows
        // and when it never does.
        const auto line = [&screen](const char *field) {
            return screen.window()->findChild<QWidget *>(QString::fromLatin1(field) +
                                                         "LoadFailure");
        };
        // The lines exist from the start and are only shown or hidden, which allows the later
        // checks to use them without testing for null.
        QVERIFY(line("field_branch") && line("field_product_type") && line("field_color"));
        QTRY_VERIFY(screen.find("taxBox_t1"));
        // The failures arrive in their own time, so one catalogue line and the branch line are
        // awaited first; the exact checks below then run without waiting.
        if (cataloguesFail)
            QTRY_VERIFY(line("field_unit")->isVisible());
        if (branchesFail)
            QTRY_VERIFY(line("field_branch")->isVisible());
        else
            QTRY_COMPARE(screen.find<AppDropdown>("field_branch")->items().size(), 2);
        // The four fields stand or fall together, since their two sources were made to fail
        // together.
        for (const char *field :
             {"field_product_type", "field_unit", "field_supplier", "field_color"})
            QCOMPARE(line(field)->isVisible(), cataloguesFail);
        QCOMPARE(line("field_branch")->isVisible(), branchesFail);
        const std::pair<const char *, const char *> shown[] = {
            {"field_branch", "City Branch"}, {"field_product_type", "Bosch"}, {"field_unit", "Pcs"},
            {"field_supplier", "Bosch"},     {"field_color", "Black"},
        };
        // The same texts are expected in all three runs, whether they come from a loaded list or
        // from the product itself.
        for (const auto &[field, text] : shown)
            QCOMPARE(
                screen.find<AppDropdown>(QString::fromLatin1(field))->comboBox()->currentText(),
                QString::fromUtf8(text));
        const std::optional<RecordedRequest> request = submit(app, screen, "/inventory/products/1");
        QVERIFY(request);
        // Ids must go out unchanged even when no list confirmed them, under both names where a
        // field has two. An empty value here would wipe the choice from the request just because a
        // list was down.
        for (const QString field :
             {"branch_id=5", "product_type_id=5", "p_type=5", "unit_id=6", "unit=6",
              "supplier_id=12", "sup_id=12", "color_id=8", "color=8"}) {
            const QString key = field.section(QLatin1Char('='), 0, 0);
            QCOMPARE(key + QLatin1Char('=') + partValue(*request, key), field);
        }
        QTRY_COMPARE(screen.snackText(), "Product updated successfully");
    }

    void retryLoadsFailedCataloguesAgain() {
        TestApp app;
        scriptProductInventory(app);
        app.server().replaceJson("GET", "/inventory/products/metadata",
                                 json(R"({"message": "Down"})"), 502);
        TestWindow &screen = app.show([](QWidget *parent) -> QWidget * {
            return new ProductFormScreen(std::nullopt, parent);
        });
        // The pointer is kept for the whole test, so the same line must first appear and, after
        // the retry, be hidden again.
        QWidget *line = screen.window()->findChild<QWidget *>("field_unitLoadFailure");
        QVERIFY(line);
        QTRY_VERIFY(line->isVisible());
        // A new product holds no unit name to show, so with the catalogue failed the dropdown has
        // no entries at all.
        QCOMPARE(screen.find<AppDropdown>("field_unit")->items().size(), 0);
        // The good reply must be in place before Retry is clicked, or the second load would fail
        // like the first.
        app.server().replaceJson("GET", "/inventory/products/metadata", metadata());
        QVERIFY(TestInput::click(screen.window(), "field_unitRetry"));
        QTRY_COMPARE(screen.find<AppDropdown>("field_unit")->items().size(), 2);
        // The line must be gone by the time the units are in.
        QVERIFY(!line->isVisible());
    }

    // The suppliers offered: the supplier list's; the catalogue's only while that list failed
    // or holds none.
    void theSupplierListComesFirst_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QStringList>("offered");
        // Malabar Spares is not among the catalogue's suppliers, so finding it alone shows both
        // that the list is used and that the two sources are not merged.
        QTest::newRow("list held") << 200 << R"([{"id": 7, "company_name": "Malabar Spares"}])"
                                   << QStringList{"Malabar Spares"};
        QTest::newRow("list failed") << 502 << "[]" << QStringList{"Castrol Ltd", "Bosch"};
        QTest::newRow("list empty") << 200 << "[]" << QStringList{"Castrol Ltd", "Bosch"};
    }
    void theSupplierListComesFirst() {
        QFETCH(int, status);
        QFETCH(QString, listed);
        QFETCH(QStringList, offered);
        TestApp app;
        // The plain inventory scripts are enough, because this test puts its own supplier reply in
        // below.
        scriptInventory(app);
        Json reply = json(R"({"status": true, "data": {}})");
        // The row's array is set into the usual envelope, so an empty list is a proper reply with
        // no suppliers and not a missing key.
        reply["data"]["suppliers"] = json(listed.toUtf8().constData());
        app.server().replaceJson("GET", "/inventory/suppliers", reply, status);
        TestWindow &screen = app.show([](QWidget *parent) -> QWidget * {
            return new ProductFormScreen(std::nullopt, parent);
        });
        // Reads the dropdown afresh at each call, as QTRY_COMPARE needs to see later changes. The
        // catalogue's suppliers appear by company, so 11 is Castrol Ltd and not Castrol India.
        const auto shown = [&screen] {
            QStringList texts;
            for (const DropdownItem &item : screen.find<AppDropdown>("field_supplier")->items())
                texts.append(item.text);
            return texts;
        };
        // The request has to be seen first; otherwise allAnswered could hold simply because the
        // list had not been asked for yet. Checking the offer too early could also catch a passing
        // state, before the list had its say.
        QTRY_VERIFY(!app.server().requestsTo("GET", "/inventory/suppliers").isEmpty());
        QVERIFY(app.allAnswered());
        QTRY_COMPARE(shown(), offered);
        // Even a failed supplier list shows no failure line here, because the catalogue's
        // suppliers take its place.
        QVERIFY(!screen.window()->findChild<QWidget *>("field_supplierLoadFailure")->isVisible());
    }

    void requiredFieldsStopTheSave() {
        TestApp app;
        TestWindow *screen = openProductForm(app);
        QVERIFY(screen);
        // The form fills in a number by itself, so it has to be emptied for the field to count as
        // missing.
        fieldOf(*screen, "field_product_no")->clear();
        app.server().clearRequests();
        QVERIFY(TestInput::click(screen->window(), "saveButton"));
        // After the fence a POST would have been recorded, which makes the count of zero at the
        // end meaningful.
        QVERIFY(app.fence());
        for (const char *name : {"field_product_no", "field_name", "field_price"})
            QCOMPARE(fieldOf(*screen, name)->errorText(), "Required");
        for (const char *name : {"field_product_type", "field_unit", "field_supplier"})
            QCOMPARE(screen->find<AppDropdown>(QString::fromLatin1(name))->errorText(), "Required");
        // The branch passes because the first one is already chosen, and the colour because it may
        // be left open.
        QCOMPARE(screen->find<AppDropdown>("field_branch")->errorText(), QString());
        QCOMPARE(screen->find<AppDropdown>("field_color")->errorText(), QString());
        QCOMPARE(app.server().requestsTo("POST", "/inventory/products").size(), 0);
    }

    void aFailedEditSaysWhyAndKeepsTheForm_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The reason shown is the server's own message, in contrast to the catalogue dialog's
        // fixed texts.
        QTest::newRow("server's message")
            << json(R"({"message": "Product number taken"})") << 422 << "Product number taken";
        // Status 200 alone does not mean success: "status": false in the body makes it a failure,
        // with its message shown in the same way.
        QTest::newRow("refused flag")
            << json(R"({"status": false, "message": "Locked"})") << 200 << "Locked";
    }
    void aFailedEditSaysWhyAndKeepsTheForm() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QString, message);
        TestApp app;
        TestWindow *screen = openProductForm(app, editedProduct());
        QVERIFY(screen);
        app.server().onJson("POST", "/inventory/products/1", reply, status);
        // The name is changed first, so that the check at the end can tell a kept input from a
        // form reset to the stored "Engine Oil".
        QVERIFY(TestInput::retype(fieldOf(*screen, "field_name"), "Engine Oil 4L"));
        // This proves only that the request arrived; the refusal is handled afterwards, hence the
        // wait for the message.
        QVERIFY(submit(app, *screen, "/inventory/products/1"));
        QTRY_COMPARE(screen->snackText(), message);
        QCOMPARE(screen->snackColour(), AppTheme::error);
        QVERIFY(screen->find("productFormScreen"));
        QCOMPARE(fieldOf(*screen, "field_name")->text(), "Engine Oil 4L");
        // With the input kept and the button usable again, the user can correct the value and save
        // once more.
        QVERIFY(screen->find("saveButton")->isEnabled());
    }
};

KESTROVE_TEST(ProductFormScreenTest)
#include "product_form_screen_test.moc"
