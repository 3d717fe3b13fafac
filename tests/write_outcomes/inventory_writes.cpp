// The writes of the inventory: products (sent with a picture), suppliers, purchases and their
// payments, stock levels, the product catalogues' entries and part sales.

#include "providers/inventory_provider.h"
#include "providers/sales_provider.h"
#include "purchase_screens/purchase_screen_fixtures.h"
#include "screens/inventory/manage_stock_form_screen.h"
#include "support/test_app.h"
#include "support/test_input.h"
#include "support/test_json.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "write_outcomes/write_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

using namespace WriteTable;

// Turns a plain `fetch...` method into the callable that `held` takes, so that one helper serves
// InventoryProvider and SalesProvider alike. Only the method pointer is captured; the holder comes
// in at each call and has to outlive the task returned.
template <class Holder>
std::function<QCoro::Task<>(Holder &)> inventoryLoad(QCoro::Task<> (Holder::*load)()) {
    return [load](Holder &holder) { return (holder.*load)(); };
}

// A product's picture, as the product form sends it.
FileEntries productPicture() {
    // Static, so the folder and its picture last until the program ends: a local QTemporaryDir
    // would delete both on return, while the path handed out is still to be read by the upload,
    // and once more by a retry.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brake-pad.jpg"));
    // The file is written on the first call alone; later rows and repeated presses get the same
    // path and the same three bytes.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("JPG");
    }
    return {{QStringLiteral("image"), path}};
}

// The product metadata, its catalogue under `key` holding `entries` (a catalogue entry's list).
std::function<Json(const Json &)> catalogueListing(const char *key) {
    // `key` is captured as a bare pointer, so it has to be a string that lives as long as the
    // listing, as the literals of the catalogue table below do.
    return [key](const Json &entries) {
        Json data = Json::object();
        data["product_types"] = Json::array();
        data["units"] = Json::array();
        data["colors"] = Json::array();
        data["suppliers"] = Json::array();
        // Set after the four empty lists, as it replaces one of them; the other order would wipe
        // the entries. With the key "colors" and one stored colour, the answer holds that colour
        // and three empty lists.
        data[key] = entries;
        Json answer = Json::object();
        answer["status"] = true;
        answer["data"] = data;
        return answer;
    };
}

// `fetchMetadata` takes an argument, so its pointer does not fit `inventoryLoad`; this wrapper
// gives it the shape `held` expects.
QCoro::Task<> inventoryMetadataLoad(InventoryProvider &holder) {
    return holder.fetchMetadata(true);
}

// The body of a sale of 2 parts at 450, so 900 in all, the total the stored sale is listed with.
// The bill number is filled in afterwards, which lets the create and the update share the rest.
Json inventoryPartSaleBody(const char *bill) {
    Json body = json(R"j({"bill_no": "", "date": "2026-12-11", "cus_name": 7, "salesmanname": 3,
        "branch": 1, "create_invoice": false, "products": [
        {"product_id": 4, "Manufacturer_id": 6, "qty": 2, "price": 450.0, "total_price": 900.0,
         "warranty": "30"}]})j");
    body["bill_no"] = bill;
    return body;
}

// The window of the stock entry row running now, for its check.
std::weak_ptr<TestWindow> &stockEntryWindow() {
    // Weak, so this static does not keep a window open past its row: the row's Press owns the
    // window, and once that is gone `lock()` gives null. It exists because a check is handed only
    // the app, not the window.
    static std::weak_ptr<TestWindow> shown;
    return shown;
}

// A new stock entry over the stock entries: Brake Pad (at 10) booked in by 5 on the main branch,
// Save pressed.
std::function<Press(TestApp &)> stockEntryForm() {
    // Works in two stages. Calling it opens the window and fills the form; the Press it returns
    // only saves and reports. The test clears the recorded requests between the two, so what the
    // opening reads is not counted as part of the save.
    return [](TestApp &app) -> Press {
        PurchaseFixtures::scriptOpening(app);
        std::shared_ptr<TestWindow> window =
            PurchaseFixtures::openAt(QStringLiteral("/manage-stock"), [&](TestWindow &shown) {
                // The screen alone is not enough: the window counts as open once the products have
                // been asked for as well.
                return shown.find(QStringLiteral("manageStockScreen")) &&
                       !app.server()
                            .requestsTo("GET", QStringLiteral("/inventory/products"))
                            .isEmpty();
            });
        stockEntryWindow() = window;
        // Looked up afresh at each use, since the form goes away once a save succeeds and a kept
        // pointer would then dangle. Null means the form is closed.
        const auto form = [window] {
            return window ? window->window()->findChild<ManageStockFormScreen *>() : nullptr;
        };
        // The steps run in this order and stop at the first that fails, so nothing after the first
        // test touches a null window. Any failure yields a Press that reports an unsaved attempt
        // with a text of its own, which the test then shows.
        if (!window || !TestInput::click(window->window(), QStringLiteral("headerAdd")) ||
            !TestWait::until([&] {
                // The dropdowns are filled by answers that arrive later, so choosing has to wait
                // until the product list has items and the branch list has its two; before that
                // there would be nothing to choose.
                auto *product = window->find<AppDropdown>(QStringLiteral("itemProduct0"));
                auto *branch = window->find<AppDropdown>(QStringLiteral("adjustmentBranch"));
                return form() && product && !product->items().isEmpty() && branch &&
                       branch->items().size() == 2;
            }) ||
            !TestInput::choose(window->find<AppDropdown>(QStringLiteral("adjustmentBranch")),
                               QStringLiteral("Main Branch")) ||
            !TestInput::choose(window->find<AppDropdown>(QStringLiteral("itemProduct0")),
                               QStringLiteral("Brake Pad (PR4)")) ||
            !TestInput::retype(window->find<AppTextField>(QStringLiteral("itemQuantity0")),
                               QStringLiteral("5")))
            return [] { return Attempt{false, QStringLiteral("<no stock entry form>"), false}; };
        // Holding `window` by value keeps it alive between the first press and the retry, and
        // until the row's check has run.
        return [window, form] {
            // Taken before the click, so that the message left by an earlier press is not read as
            // the answer to this one. On the retry, the wait ends only when the text about the
            // unknown outcome has given way to another.
            const QString before = window->snackText();
            TestInput::click(window->window(), QStringLiteral("saveButton"));
            if (!TestWait::until([&] {
                    return window->snackText() != before && !window->snackText().isEmpty();
                }))
                return Attempt{false, QStringLiteral("<nothing said>"), false};
            // Saved, the form closes; else it shows the line again once the save has ended.
            const bool kept =
                TestWait::until([&] {
                    // The wait ends in either of two states, form closed or the quantity back at
                    // 5, and the `form()` after it tells which. A form still there with another
                    // quantity runs out the wait and counts as not kept.
                    auto *quantity = window->find<AppTextField>(QStringLiteral("itemQuantity0"));
                    return !form() || (quantity && quantity->text() == QLatin1String("5"));
                }) &&
                form();
            // Both signs are needed: a closed form with another message, or the success message
            // over an open form, is not a save.
            const bool saved =
                !form() &&
                window->snackText() == QLatin1String("Stock adjustments applied successfully");
            return Attempt{saved, window->snackText(), kept};
        };
    };
}

// Every stock level sent for Brake Pad is the one its entry makes (10 and 5), and the entry is
// recorded once.
QString stockLevelsSent(TestApp &app) {
    // Collects each mismatch instead of stopping at the first; an empty result means all is right,
    // which is what the test checks for.
    QStringList wrong;
    const std::shared_ptr<TestWindow> window = stockEntryWindow().lock();
    QStringList entries;
    if (window)
        for (const StockAdjustmentModel &entry :
             window->root().read<InventoryProvider>().stockAdjustments())
            entries << entry.productId + QLatin1Char('+') + QString::number(entry.quantity);
    // Product 4 with quantity 5 gives "4+5". Comparing the whole list catches an entry recorded
    // twice ("4+5, 4+5") as well as one not recorded; if the window is gone the list is empty and
    // the check fails too.
    if (entries != QStringList{QStringLiteral("4+5")})
        wrong << QStringLiteral("entries recorded: ") + entries.join(QStringLiteral(", "));
    for (const RecordedRequest &request :
         app.server().requestsTo("POST", QStringLiteral("/inventory/stock/manage"))) {
        const Json sent = request.json();
        // Covers the first send and the retry alike: both have to carry 10 + 5 = 15. A retry that
        // added 5 to the level already stored would send 20 and be reported. A key not sent reads
        // as null and so counts as wrong.
        if (sent.value("product_id", Json()) != Json(4) ||
            sent.value("quantity", Json()) != Json(15))
            wrong << QStringLiteral("level sent other than 15: ") +
                         QString::fromStdString(sent.dump());
    }
    return wrong.join(QStringLiteral("; "));
}

// The address of a single product answers one object, not a list, so the last record is taken:
// before the write the one at 10, afterwards the one at 15. With no records it answers an empty
// object.
Json productDetailOf(const Json &records) {
    Json answer = Json::object();
    answer["status"] = true;
    answer["data"] = records.empty() ? Json::object() : records.back();
    return answer;
}

// Each row gives, in order: name, method, path written to, path read back, the records held
// before, the record stored by the write, whether it is an update, and how to start it. `listed`,
// `checked` and `asksFirst` are set afterwards on the rows that need them.
QList<Write> inventoryWrites() {
    QList<Write> all;
    const Json products = json(R"j([{"id": 1, "product_no": "PR-1", "name": "Engine Oil",
                                      "price": 300, "selling_price": 350, "stock_quantity": 4}])j");
    // The form sends its numbers as text ("450") while the stored record has them as numbers
    // (450), so the look-up after an unknown outcome has to find the record across that
    // difference.
    const Json product = json(R"j({"product_no": "PR-77", "name": "Brake Pad",
                                   "purchase_date": "2026-12-10", "price": "450",
                                   "selling_price": "520", "stock_quantity": "10"})j");
    // Neither id 9 nor PR-77 is in the list held before, so the record can be found only once the
    // server has stored the write.
    Json storedProduct = json(R"j({"id": 9, "product_no": "PR-77", "name": "Brake Pad",
                                   "purchase_date": "2026-12-10", "price": 450,
                                   "selling_price": 520, "stock_quantity": 10})j");
    all.append(Write{"product", "POST", "/inventory/products", "/inventory/products", products,
                     storedProduct, false,
                     held<InventoryProvider>(inventoryLoad(&InventoryProvider::fetchProducts),
                                             [product](InventoryProvider &holder) {
                                                 // The captured copy matters: the lambda runs at each
                                                 // press, long after this function and its locals are
                                                 // gone.
                                                 return holder.addProduct(product,
                                                                          productPicture());
                                             })});
    Json changedProduct = json(R"j({"product_no": "PR-1", "name": "Engine Oil 5W-30",
                                    "purchase_date": "2026-12-01", "price": "320",
                                    "selling_price": "380", "stock_quantity": "4"})j");
    Json storedChange = json(R"j({"id": 1, "product_no": "PR-1", "name": "Engine Oil 5W-30",
                                  "price": 320, "selling_price": 380, "stock_quantity": 4})j");
    // Method POST, as for the create: the `true` is what marks this row as an update, so the test
    // expects it to be sent a second time after an unknown outcome.
    all.append(Write{"product", "POST", "/inventory/products/1", "/inventory/products", products,
                     storedChange, true,
                     held<InventoryProvider>(inventoryLoad(&InventoryProvider::fetchProducts),
                                             [changedProduct](InventoryProvider &holder) {
                                                 return holder.updateProduct(QStringLiteral("1"),
                                                                             changedProduct,
                                                                             productPicture());
                                             })});
    // A stock level is an update of the product: sent again, it sets the same level.
    all.append(Write{"stock level", "POST", "/inventory/stock/manage", "/inventory/products",
                     products, json(R"j({"id": 1, "product_no": "PR-1", "name": "Engine Oil",
                               "stock_quantity": 9})j"),
                     true,
                     held<InventoryProvider>(inventoryLoad(&InventoryProvider::fetchProducts),
                                             [](InventoryProvider &holder) {
                                                 // The level comes first and the product's id second:
                                                 // product 1 goes from 4 to 9. The path carries no
                                                 // id.
                                                 return holder.updateStock(9, QStringLiteral("1"));
                                             })});

    // A stock entry: its level sent again is the same level, never the quantity added twice.
    Write entry{"stock entry",
                "POST",
                "/inventory/stock/manage",
                "/inventory/products/4",
                json(R"j([{"id": 4, "product_no": "PR4", "name": "Brake Pad",
                           "stock_quantity": 10}])j"),
                json(R"j({"id": 4, "product_no": "PR4", "name": "Brake Pad",
                          "stock_quantity": 15})j"),
                true,
                stockEntryForm()};
    // The path read back is that of one product, so the usual list answer would have the wrong
    // shape.
    entry.listed = &productDetailOf;
    // Run after the last press, when both the first send and any retry are on record.
    entry.checked = &stockLevelsSent;
    all.append(entry);

    const Json suppliers = json(R"j([{"id": 1, "company_name": "Old Parts"}])j");
    all.append(Write{"supplier", "POST", "/inventory/suppliers/1", "/inventory/suppliers",
                     suppliers, json(R"j({"id": 1, "company_name": "Old Parts and Sons",
                               "email": "o@oldparts.in"})j"),
                     true,
                     held<InventoryProvider>(inventoryLoad(&InventoryProvider::fetchSuppliers),
                                             [](InventoryProvider &holder) {
                                                 return holder.updateSupplier(
                                                     QStringLiteral("1"), json(R"j({"company_name":
                                                               "Old Parts and Sons",
                                                               "email": "o@oldparts.in"})j"));
                                             })});

    const Json purchases = json(R"j([{"id": 1, "purchase_no": "PUR-1", "supplier_id": 2,
                                       "date": "2026-12-01", "total_amount": 900}])j");
    // 4 pieces at 300 make the total of 1200. As with products, ids go out as text and are stored
    // as numbers.
    const Json purchase = json(R"j({"purchase_no": "PUR-77", "supplier_id": "2",
        "branch_id": "1", "date": "2026-12-10", "mobile": "9800000001", "mobile_no": "9800000001",
        "email": "b@bosch.in", "billing_address": "MIDC, Pune", "total_amount": 1200,
        "items": [{"manufacturer_id": "6", "product_id": "4", "qty": 4, "price": 300}]})j");
    Json storedPurchase = json(R"j({"id": 8, "purchase_no": "PUR-77", "supplier_id": 2,
        "date": "2026-12-10", "total_amount": 1200, "paid_amount": 0})j");
    all.append(Write{"purchase", "POST", "/inventory/purchases", "/inventory/purchases", purchases,
                     storedPurchase, false,
                     held<InventoryProvider>(inventoryLoad(&InventoryProvider::fetchPurchases),
                                             [purchase](InventoryProvider &holder) {
                                                 return holder.addPurchase(purchase);
                                             })});
    // A copy, so the create row keeps its own values; the number becomes that of the purchase
    // already held, PUR-1, and the total changes.
    Json changedPurchase = purchase;
    changedPurchase["purchase_no"] = "PUR-1";
    changedPurchase["total_amount"] = "1500";
    all.append(Write{"purchase", "POST", "/inventory/purchases/1", "/inventory/purchases",
                     purchases, json(R"j({"id": 1, "purchase_no": "PUR-1", "supplier_id": 2,
                               "date": "2026-12-10", "total_amount": 1500})j"),
                     true,
                     held<InventoryProvider>(inventoryLoad(&InventoryProvider::fetchPurchases),
                                             [changedPurchase](InventoryProvider &holder) {
                                                 return holder.updatePurchase(QStringLiteral("1"),
                                                                              changedPurchase);
                                             })});
    // A payment answers no record, and its purchase's list shows only the sum paid: nothing
    // tells it apart from another of the same amount, so the user is asked first.
    Write payment{
        "purchase payment",
        "POST",
        "/purchases/1/pay",
        "/inventory/purchases",
        purchases,
        json(R"j({"id": 1, "purchase_no": "PUR-1", "supplier_id": 2,
                            "total_amount": 900, "paid_amount": 500})j"),
        false,
        held<InventoryProvider>(
            inventoryLoad(&InventoryProvider::fetchPurchases), [](InventoryProvider &holder) {
                return holder.payForPurchase(
                    QStringLiteral("1"), json(R"j({"amount": "500", "payment_date": "2026-12-11",
                                        "payment_mode": "Cash", "notes": ""})j"));
            })};
    // With this set, the test presses three times after an unknown outcome: the first sends, the
    // second only asks, the third sends again. So two requests are expected, though the row is not
    // an update.
    payment.asksFirst = true;
    all.append(payment);

    // The catalogues: read again, an entry is found by its name.
    struct Catalogue {
        const char *name;
        const char *path;
        // The field of the metadata answer that lists this catalogue; it need not resemble the
        // row's name, as manufacturers come under "product_types".
        const char *key;
        const char *entry;
        // A pointer to the adding method, so one loop can drive all three; each has to take just
        // the name.
        QCoro::Task<WriteOutcome> (InventoryProvider::*add)(QString);
        const char *added;
    };
    // In each row the last text has to equal the name inside the stored entry, whose field
    // differs: "color", "name" or "type". Were they to differ, the entry could not be found by its
    // name on the retry.
    const QList<Catalogue> catalogues{
        {"colour", "/vehicles/colors", "colors", R"j({"id": 5, "color": "Pearl White"})j",
         &InventoryProvider::addColor, "Pearl White"},
        {"unit", "/units", "units", R"j({"id": 5, "name": "Litre"})j", &InventoryProvider::addUnit,
         "Litre"},
        {"manufacturer", "/manufacturers", "product_types", R"j({"id": 5, "type": "Bosch"})j",
         &InventoryProvider::addManufacturer, "Bosch"},
    };
    for (const Catalogue &catalogue : catalogues) {
        // Copied out of the table, which is local to this function, because the lambda is called
        // after it has returned.
        auto add = catalogue.add;
        const QString added = QString::fromLatin1(catalogue.added);
        // The write goes to the catalogue's own path but is read back from the shared metadata.
        // The list starts empty, so after the write it holds exactly the one entry.
        Write entry{catalogue.name,
                    "POST",
                    QString::fromLatin1(catalogue.path),
                    QStringLiteral("/inventory/products/metadata"),
                    Json::array(),
                    json(catalogue.entry),
                    false,
                    held<InventoryProvider>(
                        &inventoryMetadataLoad,
                        [add, added](InventoryProvider &holder) { return (holder.*add)(added); })};
        entry.listed = catalogueListing(catalogue.key);
        all.append(entry);
    }

    const Json partSales = json(R"j([{"id": 1, "bill_no": "SP000001", "date": "2026-12-01",
                                      "customer_name": "Ravi", "total_amount": 300}])j");
    // A new sale (SP000010) and a change of the held one (SP000001).
    for (const bool update : {false, true}) {
        // A pointer to a literal, so the lambda below may capture it and use it after the loop has
        // ended.
        const char *bill = update ? "SP000001" : "SP000010";
        Json stored = json(R"j({"date": "2026-12-11", "customer_name": "Asha Rao",
                                "total_amount": 900})j");
        // The update keeps id 1 and so replaces the held sale; the create gets 10, an id not yet
        // in the list.
        stored["id"] = update ? 1 : 10;
        stored["bill_no"] = bill;
        all.append(Write{"part sale", update ? "PUT" : "POST",
                         update ? QStringLiteral("/sales-part/1") : QStringLiteral("/sales-part"),
                         "/sales-part", partSales, stored, update,
                         held<SalesProvider>(inventoryLoad(&SalesProvider::fetchPartSales),
                                             [update, bill](SalesProvider &holder) {
                                                 // Built anew at each press from the same bill
                                                 // number, so a retry sends the same body as the
                                                 // first attempt.
                                                 const Json body = inventoryPartSaleBody(bill);
                                                 return update ? holder.updatePartSale(
                                                                     QStringLiteral("1"), body)
                                                               : holder.addPartSale(body);
                                             })});
    }
    return all;
}

// Initialised as the program starts, which is what hands these writes to the table under
// "inventory"; the constant exists for that call, not for its value. A new write needs only a row
// in `inventoryWrites`.
const int inventoryContributed = contribute("inventory", &inventoryWrites);

} // namespace
