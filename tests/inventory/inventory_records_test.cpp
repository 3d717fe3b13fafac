// The inventory records read from every key form the server uses and written in its forms: key
// fallbacks, whole numbers, defaults, the notes flattening, the catalogue lists, payment status
// and a purchase's computed total, and the tax rate.

#include "models/inventory_notes.h"
#include "models/product_model.h"
#include "models/purchase_model.h"
#include "models/stock_item_model.h"
#include "models/supplier_model.h"
#include "models/tax_rate_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QTest>
#include <stdexcept>

using TestJson::j;

namespace {

// A product as the fields a reader sees, for one table of cases.
Json productView(const ProductModel &p) {
    // The view has key names of its own, such as stock for stockQuantity, so expected rows use
    // these and not the server's. An absent optional shows as null. has_notes stands apart from
    // notes_text because notes sent as plain text fill only the text. Tax ids are joined with
    // commas, so [1, 3] shows as "1,3" and a missing list as null, which differs from the "" of an
    // empty list.
    return Json{{"id", j(p.id)},
                {"name", j(p.name)},
                {"category", j(p.category)},
                {"unit", j(p.unit)},
                {"manufacturer", j(p.manufacturer)},
                {"price", p.purchasePrice},
                {"selling_price", p.salePrice},
                {"stock", p.stockQuantity},
                {"product_type_id", j(p.productTypeId)},
                {"supplier_id", j(p.supplierId)},
                {"color_id", j(p.colorId)},
                {"notes_text", j(p.notesText)},
                {"has_notes", p.notes.has_value()},
                {"tax_ids",
                 p.taxIds ? Json(JsonReader::toUtf8(p.taxIds->join(QLatin1Char(',')))) : Json()}};
}

} // namespace

// Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same name
// once for each row, and QFETCH finds a column by its name and type. Renaming one slot of a pair
// or one column therefore breaks the other. Each test builds its records from literal JSON and
// shares nothing, so the order of the slots doesn't matter.
class InventoryRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // A row names just the fields it is about under "expected". The view of the product holds more
    // keys than that, and those extra keys must not count as differences.
    void productReads_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // The price arrives as text and is still read as a number. The selling price then takes
        // over the number that was read, 120.5.
        QTest::newRow("no selling price: the purchase price")
            << json(R"({"price": "120.5"})") << json(R"({"price": 120.5, "selling_price": 120.5})");
        QTest::newRow("no price: 0 for both")
            << json(R"({})") << json(R"({"price": 0.0, "selling_price": 0.0})");
        // 12, 12.0 and "12.00" in this and the next two rows all give 12: a fraction of zero loses
        // nothing, so number and text forms alike count as whole.
        QTest::newRow("whole stock")
            << json(R"({"stock_quantity": 12})") << json(R"({"stock": 12})");
        QTest::newRow("stock written with a zero fraction")
            << json(R"({"stock_quantity": 12.0})") << json(R"({"stock": 12})");
        QTest::newRow("stock as text with a zero fraction")
            << json(R"({"stock_quantity": "12.00"})") << json(R"({"stock": 12})");
        // "12.5" is neither cut to 12 nor rounded to 13. It counts as unreadable, so no_of_stoke
        // is tried next and gives 4. Purchase lines and stock rows behave differently: there a bad
        // value under the first key ends the search.
        QTest::newRow("a real fraction falls back to the older key")
            << json(R"({"stock_quantity": "12.5", "no_of_stoke": 4})") << json(R"({"stock": 4})");
        QTest::newRow("a real fraction and nothing else: 0")
            << json(R"({"stock_quantity": 12.5})") << json(R"({"stock": 0})");
        QTest::newRow("older stock key")
            << json(R"({"no_of_stoke": "7"})") << json(R"({"stock": 7})");
        QTest::newRow("category falls back to category")
            << json(R"({"category": "Oil"})") << json(R"({"category": "Oil"})");
        // Being present decides, not being filled: the empty text under product_type keeps "Oil"
        // out. A null does count as absent, as the next row shows.
        QTest::newRow("product type wins, even empty")
            << json(R"({"product_type": "", "category": "Oil"})") << json(R"({"category": ""})");
        // The null product_type is passed over and there is no category key, so "Parts" is used. A
        // missing id becomes empty text, not null.
        QTest::newRow("defaults") << json(R"({"product_type": null})")
                                  << json(R"({"category": "Parts", "unit": "Pcs", "id": ""})");
        QTest::newRow("unit name then unit")
            << json(R"({"unit_name": "Litre", "unit": "3"})") << json(R"({"unit": "Litre"})");
        QTest::newRow("manufacturer name then manufacturer")
            << json(R"({"manufacturer": "Bosch"})") << json(R"({"manufacturer": "Bosch"})");
        // The product's own id is kept as text, while the three references are whole numbers,
        // whether they come as 7, "7" or 7.0.
        QTest::newRow("numbers as ids and texts")
            << json(R"({"id": 7, "product_type_id": 7, "supplier_id": "7", "color_id": 7.0})")
            << json(R"({"id": "7", "product_type_id": 7, "supplier_id": 7, "color_id": 7})");
        // Of the four entries the user's "B" and the empty note drop out, while the bare text "C"
        // is taken as a note without an owner. What is left is joined as "A, C". The doubled
        // backslash is JSON's escape for a single one, since a raw string leaves it untouched.
        QTest::newRow("notes list flattened for products")
            << json(R"({"notes": [{"entity_type": "App\\Product", "notes": "A"},
                                  {"entity_type": "App\\User", "notes": "B"},
                                  {"notes": ""}, "C"]})")
            << json(R"({"notes_text": "A, C", "has_notes": true})");
        QTest::newRow("notes as text") << json(R"({"notes": "Keep dry"})")
                                       << json(R"({"notes_text": "Keep dry", "has_notes": false})");
        QTest::newRow("tax ids as texts")
            << json(R"({"tax_id": [1, 3]})") << json(R"({"tax_ids": "1,3"})");
        // A bare 1 is not wrapped into a list of one, so the product holds no tax ids at all, and
        // the view shows null.
        QTest::newRow("a single tax id is no list")
            << json(R"({"tax_id": 1})") << json(R"({"tax_ids": null})");
        // A reply of the wrong shape does not throw here: the product comes back with its default
        // values.
        QTest::newRow("not an object")
            << json(R"([1, 2])") << json(R"({"name": "", "category": "Parts", "stock": 0})");
    }
    void productReads() {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        // The differences are gathered before the check and printed one to a line, so a failing
        // row shows each wrong field at once and not just the first.
        const QStringList differences =
            mismatches(productView(ProductModel::fromJson(input)), expected);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    void productWritesItsKeysInOrder() {
        // The warranty, supplier and notes given here are missing from the keys expected below:
        // toJson does not send back everything that fromJson reads. The nine keys that are
        // expected appear even where the input had no value for them, as with product_no and unit.
        ProductModel plain = ProductModel::fromJson(
            json(R"({"id": 4, "name": "Oil Filter", "price": 280, "stock_quantity": 15,
                     "warranty": "6 months", "supplier_id": 2, "notes": "x"})"));
        QCOMPARE(keysOf(plain.toJson()),
                 QStringList({"id", "product_no", "name", "category", "unit", "manufacturer",
                              "price", "selling_price", "stock_quantity"}));
        COMPARE_JSON(plain.toJson()["stock_quantity"], Json(15));
        // Image, colour, discount and margin follow the nine fixed keys because this product holds
        // them; the product above had none of them and wrote none. The discount came as the text
        // "5" and goes out as the number 5.0.
        ProductModel full = ProductModel::fromJson(
            json(R"({"id": 4, "image": "a.png", "color_id": 2, "discount": "5", "margin": 10.5})"));
        QCOMPARE(keysOf(full.toJson()),
                 QStringList({"id", "product_no", "name", "category", "unit", "manufacturer",
                              "price", "selling_price", "stock_quantity", "image", "color_id",
                              "discount", "margin"}));
        COMPARE_JSON(full.toJson()["discount"], Json(5.0));
    }

    void copyWithDropsWhatTheServerMustSayAgain() {
        const ProductModel held = ProductModel::fromJson(json(R"({"id": 4, "name": "Filter",
            "price": 10, "selling_price": 12, "color_id": 1, "color_name": "Red",
            "product_date": "2026-01-02", "notes": [{"notes": "n"}], "tax_id": [1],
            "discount": 2, "supplier_name": "Malabar"})"));
        // The first argument replaces the stock and the second the name. What is not passed, such
        // as the selling price of 12, is carried over from the held product.
        const ProductModel copy = held.copyWith(30, QStringLiteral("Air Filter"));
        QCOMPARE(copy.stockQuantity, 30);
        QCOMPARE(copy.name, QStringLiteral("Air Filter"));
        QCOMPARE(copy.salePrice, 12.0);
        QCOMPARE(copy.colorId, std::optional<qint64>(1));
        QCOMPARE(copy.discount, std::optional<double>(2.0));
        QCOMPARE(copy.supplierName, std::optional<QString>(QStringLiteral("Malabar")));
        // These five are cleared although the held product had a value for each, so the copy has
        // color_id 1 but no colour name. Code that shows a copy must cope with their absence until
        // the product is read again.
        QVERIFY(!copy.colorName && !copy.productDate && !copy.notes && !copy.notesText &&
                !copy.taxIds);
    }

    void notesFlattening_data() {
        QTest::addColumn<Json>("notes");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<Json>("expected");
        // Qt checks the type of a value streamed into a row against its column, so the entity
        // names are held as QString to match the "entity" column.
        const QString product = InventoryNotes::productEntity;
        const QString user = InventoryNotes::userEntity;
        QTest::newRow("own, other, empty, plain")
            << json(R"([{"entity_type": "App\\Product", "notes": "A"},
                        {"entity_type": "App\\User", "notes": "B"}, {"notes": ""}, "C"])")
            << product << Json("A, C");
        QTest::newRow("the user's view of the same")
            << json(R"([{"entity_type": "App\\Product", "notes": "A"},
                        {"entity_type": "App\\User", "notes": "B"}])")
            << user << Json("B");
        // The entity is compared with its case, so "app\product" is a stranger to "App\Product"
        // and its note is dropped.
        QTest::newRow("case counts")
            << json(R"([{"entity_type": "app\\product", "notes": "A"}])") << product << Json();
        // Numbers are turned into text both inside an entry and as a bare entry: 12 and 3 give
        // "12, 3".
        QTest::newRow("numbers as text")
            << json(R"([{"notes": 12}, 3])") << product << Json("12, 3");
        // When no note survives, the result is no value and not an empty text, so callers can tell
        // "no notes" by the optional alone. The empty list in the next row ends the same way.
        QTest::newRow("nothing left") << json(R"([{"notes": ""}, null])") << product << Json();
        QTest::newRow("empty list") << json(R"([])") << product << Json();
        // A single object is not taken as a list of one entry, even though it has a notes key.
        QTest::newRow("object") << json(R"({"notes": "A"})") << product << Json();
        QTest::newRow("number") << json(R"(5)") << product << Json();
        // Plain text has no entries to filter, so it comes back whole whichever entity is asked
        // for.
        QTest::newRow("text") << json(R"("Handle with care")") << user << Json("Handle with care");
    }
    void notesFlattening() {
        QFETCH(Json, notes);
        QFETCH(QString, entity);
        QFETCH(Json, expected);
        COMPARE_JSON(j(InventoryNotes::extractNotesText(notes, entity)), expected);
    }

    void toList_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<Json>("expected");
        QTest::newRow("list") << json(R"([1, {"a": 2}])") << json(R"([1, {"a": 2}])");
        // The values become the list and their keys are dropped. They stay in the order written, 3
        // before 1, so an object type that sorts its keys would break this row.
        QTest::newRow("object keyed by id")
            << json(R"({"3": {"id": 3}, "1": {"id": 1}})") << json(R"([{"id": 3}, {"id": 1}])");
        // Text and null give an empty array instead of an error, so one missing catalogue list
        // need not stop the others from being read.
        QTest::newRow("text") << Json("units") << json("[]");
        QTest::newRow("absent") << Json() << json("[]");
    }
    void toList() {
        QFETCH(Json, value);
        QFETCH(Json, expected);
        COMPARE_JSON(ProductMetadataModel::_toList(value), expected);
    }

    void metadataReadsEveryKeyForm() {
        // Each list under data has a different form here: a plain list, an object keyed by id
        // under the singular key unit, a text, and a list with an id written as 2.0.
        const ProductMetadataModel fromData = ProductMetadataModel::fromJson(json(R"({"data": {
            "product_types": [{"id": 1, "type": "Bosch"}],
            "unit": {"4": {"id": 4, "name": "Litre"}, "5": {"id": "5", "name": "Pcs"}},
            "colors": "none",
            "suppliers": [{"id": 2.0, "name": "Manoj", "company_name": "Malabar"}]}})"));
        QCOMPARE(fromData.productTypes.size(), 1);
        QCOMPARE(fromData.productTypes.constFirst().type, QStringLiteral("Bosch"));
        QCOMPARE(fromData.units.size(), 2);
        // The id came as the text "5" and is read as a number. Position 1 is the second entry of
        // the keyed object, so this also holds the order.
        QCOMPARE(fromData.units.at(1).id, 5);
        QCOMPARE(fromData.units.at(0).name, QStringLiteral("Litre"));
        QVERIFY(fromData.colors.isEmpty());
        QCOMPARE(fromData.suppliers.constFirst().id, 2);
        QCOMPARE(fromData.suppliers.constFirst().companyName, QStringLiteral("Malabar"));
        // Without an object under `data` the reply itself is read.
        const ProductMetadataModel plain = ProductMetadataModel::fromJson(
            json(R"({"data": [1], "color": [{"id": 9, "color": "Red"}]})"));
        // The data key holds a list here, so the top level is read, and there the singular color
        // stands in for colors.
        QCOMPARE(plain.colors.constFirst().color, QStringLiteral("Red"));
        QVERIFY(ProductMetadataModel::fromJson(Json("x")).units.isEmpty());
        // An entry that is not an object makes the whole read fail. This is stricter than the
        // lines of a purchase, where such an entry is left out.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ProductMetadataModel::fromJson(
                                                         json(R"({"suppliers": [{"id": 1}, 7]})")));
    }

    void supplierReads_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("country");
        // The blanks around the first name are trimmed, and the missing last name leaves no
        // trailing blank behind. With no country given, "India" is the default.
        QTest::newRow("first name alone")
            << json(R"({"firstname": " Manoj ", "company_name": "Malabar"})") << "Malabar"
            << "Manoj"
            << "India";
        // A contact person does not stand in for the company, which stays empty. The first and
        // last names in the last row of this table do.
        QTest::newRow("contact person only, no company")
            << json(R"({"contact_person": "Ravi"})") << ""
            << "Ravi"
            << "India";
        QTest::newRow("name as company and contact")
            << json(R"({"name": " Kochi Motors ", "country": "Oman"})") << "Kochi Motors"
            << "Kochi Motors"
            << "Oman";
        // With no company_name the joined names serve as both company and contact. country_name is
        // read before country, so "101" does not show up as the country.
        QTest::newRow("first and last names, country name")
            << json(R"({"firstname": "Manoj", "lastname": "Pillai", "country_name": "India",
                        "country": "101"})")
            << "Manoj Pillai"
            << "Manoj Pillai"
            << "India";
    }
    void supplierReads() {
        QFETCH(Json, input);
        QFETCH(QString, company);
        QFETCH(QString, contact);
        QFETCH(QString, country);
        const SupplierModel s = SupplierModel::fromJson(input);
        QCOMPARE(s.companyName, company);
        QCOMPARE(s.contactPerson, contact);
        QCOMPARE(s.country, country);
    }

    void supplierKeysAndNotes() {
        const SupplierModel s = SupplierModel::fromJson(json(R"({"id": 3, "mobile": "98470",
            "landline_no": "0484", "state_name": "Kerala", "city": "Kochi", "country_id": 101,
            "notes": [{"entity_type": "App\\User", "notes": "Net 30"},
                      {"entity_type": "App\\Product", "notes": "x"}]})"));
        QCOMPARE(s.mobile, QStringLiteral("98470"));
        QCOMPARE(s.landline, QStringLiteral("0484"));
        QCOMPARE(s.state, QStringLiteral("Kerala"));
        QCOMPARE(s.city, QStringLiteral("Kochi"));
        QCOMPARE(s.countryId, std::optional<QString>(QStringLiteral("101")));
        // Suppliers flatten their notes for the user entity, the reverse of products: "Net 30" is
        // kept and the product's "x" is dropped.
        QCOMPARE(s.notesText, std::optional<QString>(QStringLiteral("Net 30")));
        // Keys are written in one form whatever form was read: mobile goes out as mobile_no and
        // state_name as state. The country id and the notes are held but not written.
        QCOMPARE(keysOf(s.toJson()),
                 QStringList({"id", "company_name", "contact_person", "email", "mobile_no",
                              "landline_no", "address", "country", "state", "city"}));
        SupplierModel withImage = s;
        withImage.image = QStringLiteral("a.png");
        withImage.productsSupplied = QStringLiteral("Filters");
        // The first ten keys are the fixed ones checked above, so mid(10) leaves just the optional
        // keys, which appear once they are set.
        QCOMPARE(keysOf(withImage.toJson()).mid(10), QStringList({"image", "products_supplied"}));
        QCOMPARE(SupplierModel::fromJson(json(R"({"notes": "Call first"})")).notesText,
                 std::optional<QString>(QStringLiteral("Call first")));
    }

    void paymentStatus_data() {
        QTest::addColumn<Json>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << Json(0) << "Unpaid";
        QTest::newRow("1 as number") << Json(1) << "Partially Paid";
        // The code is mapped as a number or as text. Text that is not a code, such as "Paid" or
        // "partial" below, passes through unchanged.
        QTest::newRow("2 as text") << Json("2") << "Paid";
        QTest::newRow("written out") << Json("Paid") << "Paid";
        QTest::newRow("other text") << Json("partial") << "partial";
        QTest::newRow("absent") << Json() << "Unpaid";
    }
    void paymentStatus() {
        QFETCH(Json, status);
        QFETCH(QString, expected);
        Json input = Json::object();
        // For the row named "absent" the key is still there with null under it, so a null status
        // has to read like an unpaid one.
        input["payment_status"] = status;
        QCOMPARE(PurchaseModel::fromJson(input).paymentStatus, expected);
    }

    void purchaseTotal_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<double>("total");
        // 2 x 10.5 + 1 x 4 = 25. The second line uses the longer key names, so both spellings must
        // feed the sum.
        QTest::newRow("sum of the lines")
            << json(R"({"items": [{"qty": 2, "price": 10.5}, {"quantity": 1, "unit_price": 4}]})")
            << 25.0;
        // The line alone would give 21, so 30 can only come from total_amount.
        QTest::newRow("the server's total wins")
            << json(R"({"total_amount": 30, "items": [{"qty": 2, "price": 10.5}]})") << 30.0;
        QTest::newRow("no lines") << json(R"({})") << 0.0;
    }
    void purchaseTotal() {
        QFETCH(Json, input);
        QFETCH(double, total);
        QCOMPARE(PurchaseModel::fromJson(input).totalAmount, total);
    }

    void purchaseLines_data() {
        QTest::addColumn<Json>("line");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<QString>("name");
        // The column is qint64 and a bare 3 would be an int, which Qt rejects as the wrong type,
        // hence the casts.
        QTest::newRow("quantity when qty is absent")
            << json(R"({"quantity": 3, "product_name": "Filter"})") << qint64(3) << "Filter";
        QTest::newRow("qty written with a zero fraction")
            << json(R"({"qty": 2.0, "quantity": 5})") << qint64(2) << "";
        // Once qty is present it settles the matter: 2.5 is not whole, so the line gets the
        // default of 1 and not the 5 under quantity.
        QTest::newRow("a real fraction: 1, quantity not tried")
            << json(R"({"qty": 2.5, "quantity": 5})") << qint64(1) << "";
        QTest::newRow("name wins over product name")
            << json(R"({"name": "Oil", "product_name": "x"})") << qint64(1) << "Oil";
    }
    void purchaseLines() {
        QFETCH(Json, line);
        QFETCH(qint64, qty);
        QFETCH(QString, name);
        const PurchaseItem item = PurchaseItem::fromJson(line);
        QCOMPARE(item.qty, qty);
        QCOMPARE(item.name, name);
    }

    void oddPurchasesStillRead() {
        // Notes as text stay as the notes text; lines that are not a list give no lines; entries
        // that are not objects are left out.
        const PurchaseModel text =
            PurchaseModel::fromJson(json(R"({"id": 5, "notes": "Urgent", "items": "none"})"));
        QCOMPARE(text.notesText, std::optional<QString>(QStringLiteral("Urgent")));
        QVERIFY(!text.notes);
        QVERIFY(text.items.isEmpty());
        const PurchaseModel mixed =
            PurchaseModel::fromJson(json(R"({"items": [{"qty": 1, "price": 5}, 7, null]})"));
        // The 7 and the null are skipped, and the total is worked out from the one line that is
        // left.
        QCOMPARE(mixed.items.size(), 1);
        QCOMPARE(mixed.totalAmount, 5.0);
    }

    void purchaseWritesElevenKeys() {
        // The two lines differ in their product id: "15" is a number written as text, "P-15" is
        // not a number. The address and branch are given to show that they are not written back.
        const PurchaseModel p = PurchaseModel::fromJson(json(R"({"id": 9, "purchase_no": "P1",
            "supplier_id": 2, "date": "2026-12-01", "address": "Kochi", "branch_id": 1,
            "items": [{"product_id": "15", "name": "Oil", "qty": 2, "price": 10.5},
                      {"product_id": "P-15", "qty": 1, "price": 4}]})"));
        const Json out = p.toJson();
        QCOMPARE(keysOf(out),
                 QStringList({"id", "purchase_no", "supplier_id", "supplier_name", "date", "items",
                              "total_amount", "paid_amount", "payment_status", "mobile", "email"}));
        // A missing mobile is written as null and its key is kept, so the eleven keys do not
        // depend on what was read.
        COMPARE_JSON(out["mobile"], Json());
        // The text "15" goes out as the number 15, and the line's own total is worked out as 2 x
        // 10.5 = 21.
        COMPARE_JSON(out["items"][0],
                     json(R"({"product_id": 15, "name": "Oil", "qty": 2, "price": 10.5,
                              "total_amount": 21.0})"));
        COMPARE_JSON(out["items"][1]["product_id"], Json("P-15"));
        QCOMPARE(p.branchId, std::optional<qint64>(1));
    }

    void stockRows_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<qint64>("stock");
        QTest::newRow("older key when current is absent")
            << json(R"({"no_of_stoke": 8})") << qint64(8);
        QTest::newRow("zero fraction reads") << json(R"({"current_stock": "8.0"})") << qint64(8);
        // Unlike a product's stock, the older key is tried only when current_stock is absent. Here
        // 8.5 is present but not whole, so the result is 0 and not 3.
        QTest::newRow("a real fraction: 0, older key not tried")
            << json(R"({"current_stock": 8.5, "no_of_stoke": 3})") << qint64(0);
    }
    void stockRows() {
        QFETCH(Json, input);
        QFETCH(qint64, stock);
        QCOMPARE(StockItemModel::fromJson(input).currentStock, stock);
    }

    void stockRowWritesItsKeys() {
        const StockItemModel row = StockItemModel::fromJson(json(R"({"stock_id": 40,
            "product_id": 4, "product_name": "Oil", "current_stock": 3, "used_quantity": 1,
            "price": "12.5"})"));
        QCOMPARE(row.unit, QStringLiteral("Pcs"));
        QCOMPARE(row.stockId, QStringLiteral("40"));
        // The whole object is compared, so an extra key would fail too. Both ids go out as text,
        // missing texts as "" and the price as a number.
        COMPARE_JSON(row.toJson(), json(R"({"stock_id": "40", "product_id": "4",
            "product_no": "", "product_name": "Oil", "product_type": "", "supplier_name": "",
            "current_stock": 3, "used_quantity": 1, "unit": "Pcs", "price": 12.5})"));
    }

    void taxRates_data() {
        QTest::addColumn<Json>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("rate");
        QTest::newRow("text rate, number tax number")
            << json(R"({"id": 3, "name": "VAT", "tax": "12.5", "tax_number": 778})") << "VAT"
            << 12.5;
        // The text must be a number as a whole: "12,5" gives 0, neither 12 nor 12.5. The percent
        // sign in "18%" below has the same effect, while blanks at the ends are trimmed.
        QTest::newRow("comma is no decimal point")
            << json(R"({"taxname": "CGST", "tax": "12,5"})") << "CGST" << 0.0;
        QTest::newRow("blanks around") << json(R"({"rate": " 18 "})") << "GST" << 18.0;
        QTest::newRow("percent sign") << json(R"({"tax_rate": "18%"})") << "GST" << 0.0;
        QTest::newRow("later name key")
            << json(R"({"tax_name": "IGST", "percentage": 18.5})") << "IGST" << 18.5;
    }
    void taxRates() {
        QFETCH(Json, input);
        QFETCH(QString, name);
        QFETCH(double, rate);
        const TaxRateModel tax = TaxRateModel::fromJson(input);
        QCOMPARE(tax.name, name);
        QCOMPARE(tax.rate, rate);
    }

    void taxRateWrites() {
        const TaxRateModel plain = TaxRateModel::fromJson(json(R"({"id": 3, "tax": 18})"));
        // Without a tax number its key is left out and not written as null. The id is text even
        // when it came as a number.
        COMPARE_JSON(plain.toJson(), json(R"({"id": "3", "name": "GST", "rate": 18.0})"));
        const TaxRateModel numbered = TaxRateModel::fromJson(json(R"({"tax_number": 778})"));
        QCOMPARE(numbered.taxNumber, std::optional<QString>(QStringLiteral("778")));
        QCOMPARE(keysOf(numbered.toJson()), QStringList({"id", "name", "rate", "tax_number"}));
    }
};

KESTROVE_TEST(InventoryRecordsTest)
#include "inventory_records_test.moc"
