// The purchase form through its real widgets against the fake server: the request on the wire
// (key order, total at full precision, items, a note only when typed), an edit sent by POST after
// the detail load, the supplier type-ahead, and the item lines' rules and number checks.

#include "purchase_screen_fixtures.h"
#include "records/forms/item_row_editor.h"
#include "screens/inventory/purchase_form_screen.h"
#include "support/test_registry.h"
#include "ui/type_ahead_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

using namespace PurchaseFixtures;

namespace {

// Searches the window's children afresh on each call, so a null answer means that no purchase form
// is there. The tests use that both ways: to wait for the form to open and to see that a save has
// closed it.
PurchaseFormScreen *formIn(TestWindow &window) {
    return window.window()->findChild<PurchaseFormScreen *>();
}

// The list, then the form of a new purchase with its choices loaded.
std::unique_ptr<TestWindow> openNewForm(TestApp &app) {
    // A null window from openPurchases ends the helper before anything is clicked. The null is
    // handed on, and the caller's QVERIFY(window) turns it into a failed test.
    auto window = openPurchases(app);
    if (!window || !TestInput::click(window->window(), QStringLiteral("headerAdd")))
        return nullptr;
    // The form can exist before its lists are answered, so finding it is not enough. Both
    // dropdowns must hold two entries, since the tests choose from them by label straight away.
    // The widgets are looked up on each round because an early round may find none, and the &&
    // order keeps a null pointer from being used.
    if (!TestWait::until([&] {
            auto *branch = window->find<AppDropdown>(QStringLiteral("purchaseBranch"));
            auto *maker = window->find<AppDropdown>(QStringLiteral("itemManufacturer0"));
            return formIn(*window) && branch && branch->items().size() == 2 && maker &&
                   maker->items().size() == 2;
        }))
        return nullptr;
    return window;
}

// Goes the way a user does: type a part of the name, wait for the suggestion, click it. It answers
// with a bool because QVERIFY returns without a value and so fits only void functions; the caller
// does the verifying.
bool pickSupplier(TestWindow &window, const QString &typed, const QString &name) {
    auto *supplier = window.find<TypeAheadField>(QStringLiteral("purchaseSupplier"));
    if (!supplier)
        return false;
    // Clearing first makes the typed text the whole search, so the helper also works a second time
    // on a field that still holds an earlier name.
    supplier->lineEdit()->clear();
    TestInput::typeInto(supplier->lineEdit(), typed);
    if (!TestWait::until([&] { return supplier->suggestionTexts().contains(name); }))
        return false;
    QListWidget *list = supplier->suggestionList();
    // The value(0) of an empty list is a null pointer, where first() would be an error, so a name
    // that is missing from the list ends in false and not in a crash.
    QListWidgetItem *item = list->findItems(name, Qt::MatchExactly).value(0);
    if (!item)
        return false;
    // The item's rectangle is in the viewport's coordinates and the viewport takes the mouse
    // events of a list, so the click goes there and not to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    // A choice must replace the typed part by the full name: "mal" becomes "Malabar Spares". A
    // click that missed the item would leave "mal" and give false.
    return supplier->text() == name;
}

// Null when the window has no such field. Most callers use the result at once, so the field has to
// be there by then; the wait for a second item line relies on the null instead.
AppTextField *text(TestWindow &window, const QString &name) {
    return window.find<AppTextField>(name);
}

bool fillLine(TestWindow &window, int line, const QString &maker, const QString &product) {
    const QString n = QString::number(line);
    return TestInput::choose(window.find<AppDropdown>(QStringLiteral("itemManufacturer") + n),
                             maker) &&
           TestInput::choose(window.find<AppDropdown>(QStringLiteral("itemProduct") + n), product);
}

// True means that the button was clicked, not that the form was accepted. Tests that expect a
// refusal verify this result too and then look at the field errors.
bool submit(TestWindow &window) {
    return TestInput::click(window.window(), QStringLiteral("saveButton"));
}

} // namespace

// The class has no members: every test builds its own TestApp, so scripted answers and recorded
// requests never pass from one test to the next. The answers have to be scripted before the window
// opens, since the screens load their data while opening.
class PurchaseFormScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The whole request of a new purchase: keys in order, the total at full precision while the
    // line shows it rounded, the items, and the typed note; the form closes with a green message.
    void aNewPurchaseSendsItsRequestMap() {
        TestApp app;
        scriptOpening(app);
        app.server().onJson("POST", "/inventory/purchases",
                            json(R"({"status": true, "data": {"id": 77, "purchase_no": "P9"}})"),
                            201);
        auto window = openNewForm(app);
        QVERIFY(window);
        // The number offered for a new purchase is checked by its shape only, a "P" and eight more
        // characters, as the test has no fixed value to expect.
        QVERIFY(text(*window, "purchaseNo")->text().startsWith(QLatin1Char('P')));
        QCOMPARE(text(*window, "purchaseNo")->text().size(), 9);
        // The spaces are there on purpose: the request further down must carry "P9" without them.
        QVERIFY(TestInput::retype(text(*window, "purchaseNo"), QStringLiteral(" P9 ")));
        QVERIFY(TestInput::retype(text(*window, "purchaseDate"), QStringLiteral("2026-12-01")));
        QVERIFY(pickSupplier(*window, QStringLiteral("mal"), QStringLiteral("Malabar Spares")));
        // The supplier's contact details fill the fields.
        QCOMPARE(text(*window, "purchaseMobile")->text(), "9847011111");
        QCOMPARE(text(*window, "purchaseEmail")->text(), "sales@malabar.test");
        QCOMPARE(text(*window, "purchaseAddress")->text(), "MG Road, Kochi");
        QVERIFY(TestInput::choose(window->find<AppDropdown>("purchaseBranch"), "Kakkanad"));
        QVERIFY(fillLine(*window, 0, "Bosch", "Air Filter (PR6)"));
        QVERIFY(TestInput::retype(text(*window, "itemQuantity0"), QStringLiteral("3")));
        // The catalogue's price of 33.333 is no amount of whole paise: refused beside the line,
        // nothing sent, until the price is one.
        QCOMPARE(text(*window, "itemPrice0")->text(), "33.333");
        // The click itself succeeds although the form refuses to send.
        QVERIFY(submit(*window));
        QTRY_COMPARE(text(*window, "itemPrice0")->errorText(),
                     "Enter at most 2 decimals (whole paise)");
        // A request that must not happen cannot be waited for, so the fence stands between the
        // click and the look at the recorded requests.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/inventory/purchases").isEmpty());
        QVERIFY(TestInput::retype(text(*window, "itemPrice0"), QStringLiteral("33.33")));
        // No second submit comes before this check, so correcting the price must be enough to take
        // the message away.
        QCOMPARE(text(*window, "itemPrice0")->errorText(), QString());
        // The line's amount is quantity times price: 3 x 33.33 = 99.99.
        QCOMPARE(window->find<QLabel>("itemAmount0")->text(), "99.99");
        TestInput::click(window->window(), QStringLiteral("addItemButton"));
        // The new line may not be there when the click returns. Filling it before its fields exist
        // would work on null pointers.
        QVERIFY(TestWait::until([&] { return text(*window, "itemQuantity1") != nullptr; }));
        QVERIFY(fillLine(*window, 1, "Castrol", "Engine Oil (PR5)"));
        // Replaces the price that came with the product. The quantity of this line is left alone,
        // so its starting value of 1 is what the request must show.
        QVERIFY(TestInput::retype(text(*window, "itemPrice1"), QStringLiteral("600.5")));
        QVERIFY(TestInput::type(text(*window, "purchaseNotes"), QStringLiteral("  Rush order ")));
        QVERIFY(submit(*window));
        QTRY_COMPARE(app.server().requestsTo("POST", "/inventory/purchases").size(), 1);
        // Taking first() is allowed only because the comparison above has just proved that there
        // is one request; had it failed, the test would have returned there.
        const Json sent = app.server().requestsTo("POST", "/inventory/purchases").first().json();
        // Collects the keys in the order in which the parsed request yields them. The expected
        // list is not alphabetical ("purchase_no" comes before "branch_id"), so the Json type has
        // to keep the order of the text for this check to hold.
        QStringList keys;
        for (const auto &entry : sent.items())
            keys << QString::fromStdString(entry.key());
        QCOMPARE(keys, QStringList({"purchase_no", "supplier_id", "branch_id", "date", "mobile",
                                    "mobile_no", "email", "billing_address", "total_amount",
                                    "items", "notes"}));
        QCOMPARE(dumped(sent["purchase_no"]), dumped(Json("P9")));
        // The two ids differ in type on the wire: the supplier goes as the text "2", the branch as
        // the number 2. Comparing the dumped JSON keeps that difference visible.
        QCOMPARE(dumped(sent["supplier_id"]), dumped(Json("2")));
        QCOMPARE(dumped(sent["branch_id"]), dumped(Json(2)));
        QCOMPARE(dumped(sent["mobile_no"]), dumped(Json("9847011111")));
        // The sum over both lines: 3 x 33.33 + 1 x 600.5 = 99.99 + 600.5 = 700.49. QCOMPARE allows
        // doubles a tiny relative difference, so the last binary digits of the sum do not matter.
        QCOMPARE(sent["total_amount"].get<double>(), 700.49);
        // Within a line the ids are texts, while quantity and price are numbers.
        QCOMPARE(dumped(sent["items"]), dumped(json(R"([
            {"manufacturer_id": "1", "product_id": "6", "qty": 3, "price": 33.33},
            {"manufacturer_id": "2", "product_id": "5", "qty": 1, "price": 600.5}])")));
        // One typed note becomes a list of one entry that carries the trimmed text twice, under
        // "note_text" and under "notes".
        QCOMPARE(dumped(sent["notes"]),
                 dumped(json(R"([{"note_text": "Rush order", "notes": "Rush order",
                                          "internal": 0, "shared": 0}])")));
        // The whole request at once, which also covers the values without a check of their own
        // above: the date, the email, the address and the mobile number under its first key.
        COMPARE_JSON(sent, json(R"({"purchase_no":"P9","supplier_id":"2","branch_id":2,
            "date":"2026-12-01","mobile":"9847011111","mobile_no":"9847011111",
            "email":"sales@malabar.test","billing_address":"MG Road, Kochi",
            "total_amount":700.49,"items":[
            {"manufacturer_id":"1","product_id":"6","qty":3,"price":33.33},
            {"manufacturer_id":"2","product_id":"5","qty":1,"price":600.5}],
            "notes":[{"note_text":"Rush order","notes":"Rush order","internal":0,"shared":0}]})"));
        // The form goes only after the server's answer has come back, so both its absence and the
        // message are waited for.
        QTRY_VERIFY(!formIn(*window));
        QTRY_COMPARE(window->snackText(), "Purchase created successfully");
    }

    // Nothing chosen: the supplier and branch go as null, a blank line as it stands, the date as
    // typed, the other texts trimmed, and no notes.
    void aBodyWithNothingChosenSendsNulls() {
        TestApp app;
        scriptOpening(app);
        auto window = openNewForm(app);
        QVERIFY(window);
        QVERIFY(TestInput::retype(text(*window, "purchaseNo"), QStringLiteral(" P1 ")));
        // The leading space has to survive into the body, unlike those around the number and the
        // email, which are cut off.
        QVERIFY(TestInput::retype(text(*window, "purchaseDate"), QStringLiteral(" 2026-12-01")));
        QVERIFY(TestInput::type(text(*window, "purchaseEmail"), QStringLiteral(" a@b.test ")));
        // A note of nothing but spaces counts as no note, so the expected body has no "notes" key
        // at all, not even an empty list.
        QVERIFY(TestInput::type(text(*window, "purchaseNotes"), QStringLiteral("   ")));
        // Asks the form for its body directly, without the save button, because a save would stop
        // at the field checks with nothing chosen. The one item line is sent with its starting
        // values, a quantity of 1 and a price of 0, which makes a total of 0.
        COMPARE_JSON(formIn(*window)->body(), json(R"({"purchase_no":"P1","supplier_id":null,
            "branch_id":null,"date":" 2026-12-01","mobile":"","mobile_no":"","email":"a@b.test",
            "billing_address":"","total_amount":0.0,"items":[
            {"manufacturer_id":"","product_id":"","qty":1,"price":0.0}]})"));
    }

    // Typing after a choice forgets the supplier until one is chosen again.
    void typingAfterChoosingAsksForASupplier() {
        TestApp app;
        scriptOpening(app);
        auto window = openNewForm(app);
        QVERIFY(window);
        QVERIFY(pickSupplier(*window, QStringLiteral("Koc"), QStringLiteral("Kochi Motors")));
        auto *supplier = window->find<TypeAheadField>("purchaseSupplier");
        // The text changes after the choice, and that alone must undo the choice.
        TestInput::typeInto(supplier->lineEdit(), QStringLiteral("x"));
        QVERIFY(submit(*window));
        // Read with no wait after the click, so the field messages have to be there by the time
        // submit returns.
        QCOMPARE(errorOf(*window, "purchaseSupplier"), "Select Supplier");
        // This supplier's mobile number is not ten digits long.
        QCOMPARE(errorOf(*window, "purchaseMobile"), "Must be exactly 10 digits");
        QVERIFY(pickSupplier(*window, QStringLiteral("Koc"), QStringLiteral("Kochi Motors")));
        // The supplier's message must go, yet this submit still sends nothing: choosing the same
        // supplier brings back the same short mobile number, and the item line has no product.
        QVERIFY(submit(*window));
        QCOMPARE(errorOf(*window, "purchaseSupplier"), "");
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/inventory/purchases").isEmpty());
    }

    // Another manufacturer empties the product and its price; the quantity stays. A product sets
    // the price. The bin buttons work from two lines on.
    void theItemLinesFollowTheirChoices() {
        TestApp app;
        scriptOpening(app);
        auto window = openNewForm(app);
        QVERIFY(window);
        // This pointer serves only the checks before a maker is chosen. Later checks find the
        // dropdown by name again and so do not depend on the same widget living on.
        auto *product = window->find<AppDropdown>("itemProduct0");
        QVERIFY(!product->isEnabled());
        QCOMPARE(product->hint(), "Select Manufacturer First");
        // With a single line the bin is off, so a purchase cannot lose its last item line.
        QVERIFY(!window->find<QToolButton>("itemRemove0")->isEnabled());
        QVERIFY(fillLine(*window, 0, "Bosch", "Brake Pad (PR4)"));
        QCOMPARE(text(*window, "itemPrice0")->text(), "280");
        QVERIFY(TestInput::retype(text(*window, "itemQuantity0"), QStringLiteral("5")));
        // 5 x 280 = 1400, shown with two decimals, while the price field shows the catalogue's 280
        // without any.
        QCOMPARE(window->find<QLabel>("itemAmount0")->text(), "1400.00");
        QVERIFY(TestInput::choose(window->find<AppDropdown>("itemManufacturer0"), "Castrol"));
        QCOMPARE(window->find<AppDropdown>("itemProduct0")->hint(), "Select Product");
        QVERIFY(!window->find<AppDropdown>("itemProduct0")->value());
        // The products follow the maker: only Castrol's one product is left to choose from.
        QCOMPARE(window->find<AppDropdown>("itemProduct0")->items().size(), 1);
        QCOMPARE(text(*window, "itemPrice0")->text(), "0.00");
        QCOMPARE(text(*window, "itemQuantity0")->text(), "5");
        TestInput::click(window->window(), QStringLiteral("addItemButton"));
        QTRY_VERIFY(window->find<QToolButton>("itemRemove1"));
        QVERIFY(window->find<QToolButton>("itemRemove0")->isEnabled());
        QVERIFY(window->find<QToolButton>("itemRemove1")->isEnabled());
        // The first line goes; the second keeps its own values.
        QVERIFY(TestInput::retype(text(*window, "itemQuantity1"), QStringLiteral("8")));
        TestInput::click(window->window(), QStringLiteral("itemRemove0"));
        // The line that stays is renumbered from 1 to 0. Waiting for "itemRemove1" to go and for
        // "itemQuantity0" to be there keeps the next check from reading the form halfway through
        // the change.
        QTRY_VERIFY(!window->find<QToolButton>("itemRemove1") && text(*window, "itemQuantity0"));
        QCOMPARE(text(*window, "itemQuantity0")->text(), "8");
        QVERIFY(!window->find<QToolButton>("itemRemove0")->isEnabled());
    }

    // A quantity must be a whole number of at least 1 and a price a number of at least 0; a
    // failing field says so under itself and nothing is sent.
    void numbersAreChecked_data() {
        // Each row gives what is typed into the two fields and the message expected under each of
        // them. An empty message means that the value is accepted.
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantityError");
        QTest::addColumn<QString>("priceError");
        const QString badQuantity = QStringLiteral("Enter a whole number of at least 1");
        const QString badPrice = QStringLiteral("Enter a price of at least 0");
        QTest::newRow("nothing") << ""
                                 << "" << badQuantity << badPrice;
        // A lone point is something a user can type on the way to a number, but it is no number
        // yet and is refused like an empty price.
        QTest::newRow("zero quantity, a lone point") << "0"
                                                     << "." << badQuantity << badPrice;
        // "007" reads as the whole number 7 and a price of 0 is within the limit, so neither field
        // may complain.
        QTest::newRow("leading zeros, a free item") << "007"
                                                    << "0"
                                                    << ""
                                                    << "";
        QTest::newRow("a fraction of a rupee") << "2"
                                               << "0.5"
                                               << ""
                                               << "";
    }
    void numbersAreChecked() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, quantityError);
        QFETCH(QString, priceError);
        TestApp app;
        scriptOpening(app);
        auto window = openNewForm(app);
        QVERIFY(window);
        // A new line starts with a quantity and a price of its own. Both are emptied first, so
        // that the row's text is all the field holds.
        text(*window, "itemQuantity0")->clear();
        text(*window, "itemPrice0")->clear();
        // For an empty text || skips the typing and leaves the field as cleared.
        QVERIFY(quantity.isEmpty() || TestInput::type(text(*window, "itemQuantity0"), quantity));
        QVERIFY(price.isEmpty() || TestInput::type(text(*window, "itemPrice0"), price));
        QVERIFY(submit(*window));
        QCOMPARE(errorOf(*window, "itemQuantity0"), quantityError);
        QCOMPARE(errorOf(*window, "itemPrice0"), priceError);
        // No row chooses a product, so this error is there in every row. It is also what stops the
        // rows with good numbers, which is why the check for no request holds for all of them.
        QCOMPARE(errorOf(*window, "itemProduct0"), "Req");
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("POST", "/inventory/purchases").isEmpty());
    }

    // Edit loads the purchase first and sends by POST to its address; its earlier note is not
    // shown and not sent again; a refused save keeps the form open with the server's message.
    void anEditIsPostedAfterTheDetailLoad() {
        TestApp app;
        scriptOpening(app);
        app.server().onJson("GET", "/inventory/purchases/9", json(R"({"status": true, "data": {
            "id": 9, "purchase_no": "P100", "supplier_id": 2, "supplier_name": "Malabar Spares",
            "date": "2026-11-12", "mobile": "9847011111", "email": "sales@malabar.test",
            "address": "MG Road", "branch_id": 1, "total_amount": 1120,
            "notes": [{"notes": "Old note"}],
            "items": [{"product_id": 4, "product_type_id": 1, "name": "Brake Pad", "qty": 4,
                       "price": 280}]}})"));
        // Two answers are scripted for the same address, and their order matters: the first save
        // has to meet the refusal and the second the success.
        app.server().on("POST", "/inventory/purchases/9",
                        ScriptedResponse::json(json(R"({"message": "Closed period"})"), 422));
        app.server().onJson("POST", "/inventory/purchases/9",
                            json(R"({"status": true, "data": {"id": 9, "purchase_no": "P100"}})"));
        auto window = openPurchases(app);
        QVERIFY(window);
        QVERIFY(chooseFromMenu(*window, "9", "edit"));
        QTRY_VERIFY(formIn(*window));
        // Needs no wait, because the form opens only after this load. The count of 1 also shows
        // that the form did not ask for the detail a second time.
        QCOMPARE(app.server().requestsTo("GET", "/inventory/purchases/9").size(), 1);
        QCOMPARE(window->textOf("panelTitle"), "Edit Purchase");
        QCOMPARE(text(*window, "purchaseNotes")->text(), "");
        // The detail names the product plain "Brake Pad". The code in the expected text comes with
        // the product list, so this waits until that list has arrived and been matched to product
        // 4.
        QTRY_COMPARE(shown(window->find<AppDropdown>("itemProduct0")), "Brake Pad (PR4)");
        QTRY_COMPARE(shown(window->find<AppDropdown>("purchaseBranch")), "Main Branch");
        // The line's maker comes with the metadata, which may land after the products.
        QTRY_COMPARE(window->find<AppDropdown>("itemManufacturer0")->items().size(), 2);
        QVERIFY(submit(*window));
        QTRY_COMPARE(window->snackText(), "Closed period");
        QVERIFY(formIn(*window));
        // Saved again with nothing changed, which shows that the refusal left the form usable and
        // its values in place.
        QVERIFY(submit(*window));
        QTRY_COMPARE(app.server().requestsTo("POST", "/inventory/purchases/9").size(), 2);
        // Both attempts are recorded, so last() is the one that was accepted.
        const Json sent = app.server().requestsTo("POST", "/inventory/purchases/9").last().json();
        QVERIFY(!sent.contains("notes"));
        // The edit is a plain POST, so the body must not carry a field that names another method.
        QVERIFY(!sent.contains("_method"));
        // The detail's "product_type_id" of 1 goes back as the "manufacturer_id", and both ids
        // turn from numbers into texts.
        QCOMPARE(dumped(sent["items"]),
                 dumped(json(R"([{"manufacturer_id": "1", "product_id": "4", "qty": 4,
                                          "price": 280.0}])")));
        QTRY_VERIFY(!formIn(*window));
        QTRY_COMPARE(window->snackText(), "Purchase updated successfully");
    }

    // The branches fail to load (502): the edited purchase keeps its branch, shown by its id,
    // the branch field says so with "Retry", and an unchanged save sends the branch it held.
    void anEditedPurchaseKeepsItsBranchWhenTheBranchesFail() {
        TestApp app;
        scriptOpening(app);
        // Has to follow scriptOpening, whose answer for the branches it replaces.
        app.server().replaceJson("GET", "/branch/list", json(R"({"message": "Bad gateway"})"), 502);
        app.server().onJson("POST", "/inventory/purchases/9",
                            json(R"({"status": true, "data": {"id": 9, "purchase_no": "P100"}})"));
        // The purchase is built here and handed straight to the form, so no list is opened and no
        // detail request needs an answer.
        const PurchaseModel purchase = PurchaseModel::fromJson(json(R"({"id": 9,
            "purchase_no": "P100", "supplier_id": 2, "supplier_name": "Malabar Spares",
            "date": "2026-11-12", "mobile": "9847011111", "email": "sales@malabar.test",
            "address": "MG Road", "branch_id": 5, "total_amount": 1120,
            "items": [{"product_id": 4, "product_type_id": 1, "qty": 4, "price": 280}]})"));
        // The lambda captures the purchase by value and so does not depend on the local one. The
        // form is given the parent, which then owns and deletes it as Qt parents do.
        TestWindow &window = app.show([purchase](QWidget *parent) -> QWidget * {
            return new PurchaseFormScreen(purchase, parent);
        });
        // The search by name finds hidden widgets too, so the line is expected to exist from the
        // start; only its becoming visible has to be waited for.
        QWidget *line = window.window()->findChild<QWidget *>("purchaseBranchLoadFailure");
        QVERIFY(line);
        QTRY_VERIFY(line->isVisible());
        // With no branch list there is no name to show, so the text is made from the id: 5 gives
        // "Branch #5".
        QCOMPARE(shown(window.find<AppDropdown>("purchaseBranch")), "Branch #5");
        QTRY_COMPARE(shown(window.find<AppDropdown>("itemProduct0")), "Brake Pad (PR4)");
        QVERIFY(submit(window));
        QTRY_COMPARE(app.server().requestsTo("POST", "/inventory/purchases/9").size(), 1);
        const Json sent = app.server().requestsTo("POST", "/inventory/purchases/9").last().json();
        // The id must come back as the number 5. A form that took the branch only from the loaded
        // list would have nothing to send here.
        QCOMPARE(dumped(sent["branch_id"]), dumped(Json(5)));
        QTRY_COMPARE(window.snackText(), "Purchase updated successfully");
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
KESTROVE_TEST(PurchaseFormScreenTest)
#include "purchase_form_screen_test.moc"
