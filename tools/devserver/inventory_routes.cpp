/*
 * Answers the requests for products, suppliers, purchases, purchase payments and stock, keeping
 * their records in the shared record store. handle() picks the branch by path; records() lists,
 * creates, reads, updates and deletes three kinds alike, and has stored() turn the sent fields
 * into the record to keep. A purchase also moves product stock, and that step comes before its
 * record is written so that a refusal changes nothing. Payments add to the purchase's paid amount,
 * from which its payment state follows. Names of linked records are copied in when a record is
 * written, so lists can show them without a lookup.
 */
#include "inventory_routes.h"

#include "list_paging.h"
#include "money_json.h"
#include "people_details.h"
#include "record_store.h"
#include "stock_moves.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace {

// Store collections, not request paths: payments are asked for under a purchase's own path but
// kept together in "/purchases/payments", told apart by their purchase_id.
const QString kProducts = QStringLiteral("/inventory/products");
const QString kSuppliers = QStringLiteral("/inventory/suppliers");
const QString kPurchases = QStringLiteral("/inventory/purchases");
const QString kInventoryPayments = QStringLiteral("/purchases/payments");
const QString kManufacturers = QStringLiteral("/manufacturers");
const QString kUnits = QStringLiteral("/units");
const QString kColors = QStringLiteral("/vehicles/colors");

// An absent key and a record that is not an object both read as empty text, so callers can test
// for emptiness without checking the shape first.
QString textAt(const Json &record, const char *key) {
    return record.is_object() && record.contains(key) ? textOf(record.at(key)) : QString();
}

// Text such as " 12.5 " is read as 12.5; a missing key or text that is no number gives 0.
double numberAt(const Json &record, const char *key) {
    if (!record.is_object() || !record.contains(key))
        return 0.0;
    const Json &value = record.at(key);
    if (value.is_number())
        return value.get<double>();
    return textOf(value).trimmed().toDouble();
}

// Whole numbers stay whole on the wire (12, not 12.0).
Json numberJson(double number) {
    // The range is tested before the cast because converting a double outside qint64 is undefined;
    // below 1e15 a double still holds whole numbers exactly. 12.0 becomes 12, and 12.5 stays as it
    // is.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return Json(static_cast<qint64>(number));
    return Json(number);
}

// The first of the keys the request holds (multipart fields arrive as texts).
std::optional<Json> sent(const Json &fields, std::initializer_list<const char *> keys) {
    // Order decides: the first key present wins even when its value is empty or null, and later
    // names are then not looked at.
    for (const char *key : keys) {
        if (fields.is_object() && fields.contains(key))
            return fields.at(key);
    }
    return std::nullopt;
}

// A list field sent as JSON (K: [...]) or as numbered form fields (K[0], K[1], ...).
QStringList inventoryListField(const Json &fields, const std::string &key) {
    QStringList items;
    if (fields.contains(key) && fields.at(key).is_array()) {
        for (const Json &item : fields.at(key))
            items.append(textOf(item));
        return items;
    }
    // Counting stops at the first gap, so K[0] and K[2] without K[1] give one item. A field that
    // is missing altogether gives an empty list.
    for (int index = 0;; ++index) {
        const std::string name = key + "[" + std::to_string(index) + "]";
        if (!fields.contains(name))
            break;
        items.append(textOf(fields.at(name)));
    }
    return items;
}

// One note as the program sends it (a JSON list, or "notes[0][note_text]" form fields), stored
// as the server lists notes, tagged with the record's entity type.
std::optional<Json> notesOf(const Json &fields, const char *entityType) {
    QString note;
    // A filled JSON list is tried first, then the numbered form field, then plain text; of a list,
    // the first note is used. Blank text yields nothing, so callers keep the notes already stored,
    // while a real note replaces them with a list of one.
    if (fields.contains("notes") && fields.at("notes").is_array() && !fields.at("notes").empty())
        note = textAt(fields.at("notes").at(0), "note_text");
    else if (fields.contains("notes[0][note_text]"))
        note = textOf(fields.at("notes[0][note_text]"));
    else if (fields.contains("notes"))
        note = textOf(fields.at("notes"));
    if (note.trimmed().isEmpty())
        return std::nullopt;
    return Json::array({Json{{"notes", utf8(note.trimmed())}, {"entity_type", entityType}}});
}

// A purchase's payment state as the server writes it: 0 unpaid, 1 partially paid, 2 paid.
int paymentState(double total, double paid) {
    // Nothing paid is tested first, so a purchase with a total of 0 counts as unpaid. Comparing
    // whole paise keeps rounding in the doubles from deciding: 8000 of 20800 gives 1, 20800 of
    // 20800 gives 2.
    if (Money::paise(paid) <= 0)
        return 0;
    return Money::paise(paid) >= Money::paise(total) ? 2 : 1;
}

// An amount of the record or request in paise, from the decimal it was written as.
Money::Paise paiseAt(const Json &record, const char *key) {
    if (!record.is_object() || !record.contains(key))
        return 0;
    return MoneyJson::paise(record.at(key));
}

// Paise on the wire: whole rupees stay whole (1200, not 1200.0).
Json moneyJson(Money::Paise paise) {
    return numberJson(Money::number(paise));
}

// One page of the records, newest first as the server lists them, under `key` of `data`.
Json pageUnder(const QList<Json> &oldestFirst, const QUrlQuery &query, const char *key) {
    Json data = Json::object();
    std::optional<Json> page = pageOfList(oldestFirst, query, ListOrder::NewestFirst);
    // Without a page the whole list goes under the key. With one, the rows move from "data" to the
    // key and the remaining paging fields are put beside them, so a client finds the rows under
    // the same name both ways.
    if (!page) {
        data[key] = wholeList(oldestFirst, ListOrder::NewestFirst);
        return data;
    }
    data[key] = page->at("data");
    for (const auto &[field, value] : page->items()) {
        if (field != "data")
            data[field] = value;
    }
    return data;
}

} // namespace

InventoryRoutes::InventoryRoutes(RecordStore &store, const DocumentStore &documents)
    : m_store(store)
    , m_documents(documents) {
    // These collections are set up before the first request is handled. Colors are left out; this
    // class reads them but does not write them.
    for (const QString &collection :
         {kProducts, kSuppliers, kPurchases, kInventoryPayments, kManufacturers, kUnits})
        m_store.ensureCollection(collection);
}

bool InventoryRoutes::owns(const QStringList &segments) {
    if (segments.isEmpty())
        return false;
    // handle() takes the first segment without testing for an empty list, so it should be called
    // for paths accepted here.
    const QString first = segments.constFirst();
    return first == QLatin1String("inventory") || first == QLatin1String("purchases");
}

QString InventoryRoutes::nameIn(const QString &collection, const QString &id,
                                const char *key) const {
    if (id.isEmpty())
        return {};
    // An unknown id gives the same empty text as no id, so the caller cannot tell the two apart by
    // the name.
    const std::optional<Json> record = m_store.find(collection, id);
    return record ? textAt(*record, key) : QString();
}

InventoryRoutes::Answer InventoryRoutes::handle(const QByteArray &verb,
                                                const QStringList &rawSegments,
                                                const QUrlQuery &query, const Json &fields) {
    QStringList segments = rawSegments;
    // Doubled or trailing slashes leave empty segments; dropping them keeps the positions used
    // below fixed: the area, the kind, then the rest.
    segments.removeAll(QString());
    // "purchases" as the first segment is the payments side; the purchases themselves come under
    // "inventory" and go to records().
    if (segments.constFirst() == QLatin1String("purchases"))
        return purchasePayments(verb, segments.mid(1), fields);
    if (segments.size() < 2)
        return notFound();
    const QString kind = segments.at(1);
    if (kind == QLatin1String("stock"))
        return stock(verb, segments.mid(2), query, fields);
    if (kind == QLatin1String("products") || kind == QLatin1String("suppliers") ||
        kind == QLatin1String("purchases"))
        return records(verb, kind, segments.mid(2), query, fields);
    return notFound();
}

InventoryRoutes::Answer InventoryRoutes::records(const QByteArray &verb, const QString &kind,
                                                 const QStringList &rest, const QUrlQuery &query,
                                                 const Json &fields) {
    const QString collection = QStringLiteral("/inventory/") + kind;
    if (rest.isEmpty()) {
        if (verb == "GET") {
            const Json data = pageUnder(m_store.list(collection), query, utf8(kind).c_str());
            return ok("Success", &data);
        }
        if (verb != "POST")
            return notAllowed();
        // The required fields are checked on create alone. An update starts from the stored
        // record, so it may send just what changes.
        if (kind == QLatin1String("purchases") && textAt(fields, "supplier_id").isEmpty())
            return refused(422, "The supplier field is required.");
        if (kind != QLatin1String("purchases") && textAt(fields, "name").trimmed().isEmpty() &&
            textAt(fields, "company_name").trimmed().isEmpty())
            return refused(422, "The name field is required.");
        // An empty object as the current record lets the same builder serve create and update.
        const Json record = stored(kind, fields, Json::object());
        // Stock is moved before the record is created, so a refusal returns with nothing stored.
        if (kind == QLatin1String("purchases")) {
            if (std::optional<Answer> refusal = purchaseStock(Json(), record))
                return *refusal;
        }
        const Json created = m_store.create(collection, record);
        return ok("Created successfully", &created, 201);
    }
    // This has to come before the id lookup, which would otherwise search for a product with the
    // id "metadata".
    if (rest.size() == 1 && rest.constFirst() == QLatin1String("metadata") &&
        kind == QLatin1String("products")) {
        if (verb != "GET")
            return notAllowed();
        const Json data = metadata();
        return ok("Success", &data);
    }
    if (rest.size() != 1)
        return notFound();
    const QString id = rest.constFirst();
    // This is the state before the change: purchaseStock() compares against it and stored() builds
    // on it. Because it is looked up before the verb is tested, an unknown id is answered as not
    // found whatever the verb.
    const std::optional<Json> current = m_store.find(collection, id);
    if (!current)
        return notFound();
    if (verb == "GET")
        return ok(nullptr, &*current);
    if (verb == "DELETE") {
        // Taking the units back may be refused, so it is tried while the purchase and its payments
        // are still there.
        if (kind == QLatin1String("purchases")) {
            if (std::optional<Answer> refusal = purchaseStock(*current, Json()))
                return *refusal;
        }
        m_store.remove(collection, id);
        if (kind == QLatin1String("purchases")) {
            // purchasePayments() reaches payments through an existing purchase, so those of a
            // deleted one are removed with it.
            for (const Json &payment : m_store.list(kInventoryPayments)) {
                if (textAt(payment, "purchase_id") == id)
                    m_store.remove(kInventoryPayments, RecordStore::idText(payment));
            }
        }
        return ok("Deleted successfully");
    }
    // PUT, PATCH and POST on an id are handled alike, as a merge: plain fields that are not sent
    // keep their stored values.
    if (verb != "PUT" && verb != "PATCH" && verb != "POST")
        return notAllowed();
    const Json changed = stored(kind, fields, *current);
    if (kind == QLatin1String("purchases")) {
        if (std::optional<Answer> refusal = purchaseStock(*current, changed))
            return *refusal;
    }
    const Json record = *m_store.update(collection, id, changed);
    return ok("Updated successfully", &record);
}

// What a purchase bought is in stock: a new one puts its units in, an edited one the difference,
// a deleted one (`after` null) takes them back, refused when they are no longer there.
std::optional<InventoryRoutes::Answer> InventoryRoutes::purchaseStock(const Json &before,
                                                                      const Json &after) {
    // A null purchase counts as one without lines, which lets create, edit and delete share the
    // same subtraction.
    const auto linesOf = [](const Json &purchase) {
        return StockMoves::quantitiesOf(
            purchase.is_object() ? purchase.value("items", Json::array()) : Json::array());
    };
    // After minus before: lowering a line from 20 to 15 gives -5, so 5 units must still be in
    // stock. Deleting the first seeded purchase takes 20 oil filters from 24 and 10 air filters
    // from 12, leaving 4 and 2.
    const StockMoves::Quantities moved = StockMoves::difference(linesOf(after), linesOf(before));
    if (const std::optional<QString> refusal = StockMoves::shortage(
            m_store, moved,
            QStringLiteral("Only %1 of %2 in stock: the purchase's %3 cannot be taken back.")))
        return refused(422, utf8(*refusal).c_str());
    // Reached once the whole set has passed the shortage test, so a purchase of several products
    // is not left half moved by a refusal.
    StockMoves::move(m_store, moved);
    return std::nullopt;
}

Json InventoryRoutes::stored(const QString &kind, const Json &fields, const Json &current) const {
    // Whatever is neither products nor suppliers is treated as a purchase; handle() admits no
    // fourth kind.
    if (kind == QLatin1String("products"))
        return storedProduct(fields, current);
    if (kind == QLatin1String("suppliers"))
        return storedSupplier(fields, current);
    return storedPurchase(fields, current);
}

// ---- Products -----------------------------------------------------------------------------------

Json InventoryRoutes::storedProduct(const Json &fields, const Json &current) const {
    // Starting from the current record keeps what was not sent. Each key list below starts with
    // the name under which the value is stored, followed by any other names accepted in requests.
    Json out = current;
    auto copyText = [&](const char *key, std::initializer_list<const char *> from) {
        if (const std::optional<Json> value = sent(fields, from))
            out[key] = utf8(textOf(*value).trimmed());
    };
    // Text that is not a number, an empty one included, is stored as 0.
    auto copyNumber = [&](const char *key, std::initializer_list<const char *> from) {
        if (const std::optional<Json> value = sent(fields, from))
            out[key] = numberJson(textOf(*value).trimmed().toDouble());
    };
    // An id and the display name it points to.
    auto copyId = [&](const char *key, std::initializer_list<const char *> from,
                      const QString &collection, const char *nameKey,
                      std::initializer_list<const char *> nameFields) {
        // Three cases: a field not sent changes nothing, an empty one sets the id and its names to
        // null, and an id without a record is kept with an empty name. With the seeded data, a
        // p_type of 2 stores product_type_id 2 and the name Castrol.
        const std::optional<Json> value = sent(fields, from);
        if (!value)
            return;
        const QString id = textOf(*value).trimmed();
        out[key] = id.isEmpty() ? Json() : numberJson(id.toDouble());
        // The name is a copy taken at this moment, so stock() can list it from the product alone.
        const QString name = nameIn(collection, id, nameKey);
        for (const char *field : nameFields)
            out[field] = id.isEmpty() ? Json() : Json(utf8(name));
    };
    copyText("name", {"name", "product_name"});
    copyText("product_no", {"product_no", "p_no"});
    copyText("warranty", {"warranty"});
    copyText("product_date", {"product_date", "purchase_date", "p_date"});
    copyText("branch_id", {"branch_id"});
    copyText("image", {"image"});
    copyNumber("price", {"price"});
    copyNumber("selling_price", {"selling_price", "sellingprice"});
    copyNumber("discount", {"discount", "Discount"});
    copyNumber("margin", {"margin", "markup_margin"});
    copyNumber("stock_quantity", {"stock_quantity", "quantity"});
    // A product's type is a record of the manufacturers collection, so one id fills both
    // product_type and manufacturer_name.
    copyId("product_type_id", {"product_type_id", "p_type"}, kManufacturers, "manufacturer_name",
           {"product_type", "manufacturer_name"});
    copyId("unit_id", {"unit_id", "unit"}, kUnits, "unit_measurement", {"unit_name"});
    copyId("supplier_id", {"supplier_id", "sup_id"}, kSuppliers, "company_name", {"supplier_name"});
    copyId("color_id", {"color_id", "color"}, kColors, "color", {"color_name"});
    const QStringList taxes = inventoryListField(fields, "Tax");
    const QStringList taxIds = taxes.isEmpty() ? inventoryListField(fields, "tax_id") : taxes;
    // An empty list sent on purpose clears the taxes, and a request that mentions neither field
    // leaves them. Numbered fields such as Tax[0] are not found by contains("Tax"), which is why
    // the parsed list is tested too.
    if (!taxIds.isEmpty() || fields.contains("Tax") || fields.contains("tax_id")) {
        Json list = Json::array();
        for (const QString &tax : taxIds)
            list.push_back(numberJson(tax.toDouble()));
        out["tax_id"] = list;
    }
    if (const std::optional<Json> notes = notesOf(fields, "App\\Product"))
        out["notes"] = *notes;
    // A new product without a quantity starts at 0; an existing count is left alone.
    if (!out.contains("stock_quantity"))
        out["stock_quantity"] = 0;
    return out;
}

Json InventoryRoutes::metadata() const {
    Json data = Json::object();
    Json types = Json::array();
    // Record ids may be text, as in the seeds, while products store these ids as numbers;
    // converting them here lets a form match the two. A record without a name is listed with an
    // empty one.
    for (const Json &record : m_store.list(kManufacturers))
        types.push_back(Json{{"id", numberJson(numberAt(record, "id"))},
                             {"type", record.value("manufacturer_name", Json(""))}});
    Json units = Json::array();
    for (const Json &record : m_store.list(kUnits))
        units.push_back(Json{{"id", numberJson(numberAt(record, "id"))},
                             {"name", record.value("unit_measurement", Json(""))}});
    Json colors = Json::array();
    for (const Json &record : m_store.list(kColors))
        colors.push_back(Json{{"id", numberJson(numberAt(record, "id"))},
                              {"color", record.value("color", Json(""))}});
    Json suppliers = Json::array();
    // Both the person's and the company's names are given; the company's is the one
    // storedProduct() copies as supplier_name.
    for (const Json &record : m_store.list(kSuppliers))
        suppliers.push_back(Json{{"id", numberJson(numberAt(record, "id"))},
                                 {"name", record.value("name", Json(""))},
                                 {"company_name", record.value("company_name", Json(""))}});
    data["product_types"] = types;
    data["units"] = units;
    data["colors"] = colors;
    data["suppliers"] = suppliers;
    return data;
}

// ---- Stock --------------------------------------------------------------------------------------

InventoryRoutes::Answer InventoryRoutes::stock(const QByteArray &verb, const QStringList &rest,
                                               const QUrlQuery &query, const Json &fields) {
    if (rest.isEmpty()) {
        if (verb != "GET")
            return notAllowed();
        // Stock has no records of its own here: the rows are worked out from the products on each
        // request.
        QList<Json> rows;
        for (const Json &product : m_store.list(kProducts)) {
            const QString id = RecordStore::idText(product);
            // Product 1 gets stock_id 501 and product 12 gets 512; the manage request below goes
            // by product_id, not by this number.
            Json row = Json::object();
            // The stock row has an id of its own, unlike the product's.
            row["stock_id"] = numberJson(500 + id.toDouble());
            row["product_id"] = numberJson(id.toDouble());
            row["product_no"] = product.value("product_no", Json(""));
            row["product_name"] = product.value("name", Json(""));
            row["product_type"] = product.value("product_type", Json(""));
            row["supplier_name"] = product.value("supplier_name", Json(""));
            row["current_stock"] = product.value("stock_quantity", Json(0));
            row["used_quantity"] = product.value("used_quantity", Json(0));
            row["unit"] = product.value("unit_name", Json("Pcs"));
            row["price"] = product.value("price", Json(0));
            rows.append(row);
        }
        const Json data = pageUnder(rows, query, "stock");
        return ok("Success", &data);
    }
    if (rest.size() != 1 || rest.constFirst() != QLatin1String("manage"))
        return notFound();
    if (verb != "POST")
        return notAllowed();
    const QString productId = textAt(fields, "product_id");
    bool whole = false;
    // toLongLong() refuses 12.5, words and the empty text of a missing field, so these are
    // answered with 422 like a negative number. The test comes before the product lookup, so a bad
    // quantity for an unknown product is also a 422.
    const qint64 quantity = textAt(fields, "quantity").trimmed().toLongLong(&whole);
    if (!whole || quantity < 0)
        return refused(422, "The quantity must be a whole number of at least 0.");
    if (!m_store.find(kProducts, productId))
        return notFound();
    // The quantity replaces the count and is not added to it: with 24 in stock, sending 10 leaves
    // 10.
    m_store.update(kProducts, productId, Json{{"stock_quantity", quantity}});
    return ok("Stock updated successfully");
}

// ---- Suppliers ----------------------------------------------------------------------------------

Json InventoryRoutes::storedSupplier(const Json &fields, const Json &current) const {
    Json out = current;
    for (const char *key :
         {"company_name", "firstname", "lastname", "email", "landline_no", "address", "gender",
          "products_supplied", "image", "country_id", "state_id", "city_id"}) {
        if (fields.contains(key))
            out[key] = utf8(textOf(fields.at(key)).trimmed());
    }
    if (const std::optional<Json> mobile = sent(fields, {"mobile_no", "mobile"}))
        out["mobile_no"] = utf8(textOf(*mobile).trimmed());
    // Worked out anew from the merged record, so sending a new lastname alone still gives the full
    // name. The trim removes the joining space when one half is missing.
    out["name"] =
        utf8((textAt(out, "firstname") + QLatin1Char(' ') + textAt(out, "lastname")).trimmed());
    // Place names follow the ids just sent, not the names stored before.
    Json places = fields;
    // Ids that were not sent are taken from the record, so a change of city alone is still
    // resolved together with the stored country and state.
    for (const char *key : {"country_id", "state_id", "city_id"}) {
        if (!places.contains(key) && out.contains(key))
            places[key] = out.at(key);
    }
    putPlaces(out, places, m_store, m_documents);
    if (const std::optional<Json> notes = notesOf(fields, "App\\User"))
        out["notes"] = *notes;
    return out;
}

// ---- Purchases ----------------------------------------------------------------------------------

Json InventoryRoutes::storedPurchase(const Json &fields, const Json &current) const {
    Json out = current;
    // A null sent on purpose stays null instead of being turned into text.
    for (const char *key : {"purchase_no", "date", "mobile", "email"}) {
        if (fields.contains(key))
            out[key] = fields.at(key).is_null() ? Json() : Json(utf8(textOf(fields.at(key))));
    }
    if (fields.contains("branch_id"))
        out["branch_id"] = fields.at("branch_id");
    if (const std::optional<Json> address = sent(fields, {"billing_address", "address"}))
        out["address"] = utf8(textOf(*address));
    if (fields.contains("supplier_id")) {
        const QString supplierId = textOf(fields.at("supplier_id"));
        // The company name is copied beside the id; an id without a supplier leaves the name
        // empty.
        out["supplier_id"] = numberJson(supplierId.toDouble());
        out["supplier_name"] = utf8(nameIn(kSuppliers, supplierId, "company_name"));
    }
    // Sent lines replace the stored ones as a whole. The total is set inside this block too, so a
    // total_amount sent without items has no effect.
    if (fields.contains("items") && fields.at("items").is_array()) {
        Json lines = Json::array();
        Money::Paise sum = 0;
        for (const Json &item : fields.at("items")) {
            if (!item.is_object())
                continue;
            const QString productId = textAt(item, "product_id");
            const std::optional<Json> product = m_store.find(kProducts, productId);
            // Whole units, at least one: 2.7 becomes 2, and 0 or a missing quantity becomes 1.
            const double qty = std::max(1.0, std::trunc(numberAt(item, "qty")));
            const Money::Paise price = paiseAt(item, "price");
            Json line = Json::object();
            line["product_id"] = numberJson(productId.toDouble());
            // The line keeps its own copy of the product's name and number, blank when the product
            // is unknown.
            line["name"] = product ? product->value("name", Json("")) : Json("");
            line["product_no"] = product ? product->value("product_no", Json("")) : Json("");
            line["product_type_id"] = item.value("manufacturer_id", Json());
            line["manufacturer_name"] =
                utf8(nameIn(kManufacturers, textAt(item, "manufacturer_id"), "manufacturer_name"));
            line["qty"] = numberJson(qty);
            // Amounts are worked out in whole paise, so adding up the lines brings in no rounding
            // error: 20 at 180 is 3600, 10 at 320 is 3200, and the sum is 6800.
            const Money::Paise amount = Money::times(price, Money::Decimal{qint64(qty), 0});
            line["price"] = moneyJson(price);
            line["total_amount"] = moneyJson(amount);
            sum += amount;
            lines.push_back(line);
        }
        out["items"] = lines;
        // A total sent by the client takes precedence over the sum of the lines.
        out["total_amount"] =
            moneyJson(fields.contains("total_amount") ? paiseAt(fields, "total_amount") : sum);
    }
    if (const std::optional<Json> notes = notesOf(fields, "App\\Product"))
        out["notes"] = *notes;
    // The paid amount is not read from the request; in this class it changes through
    // purchasePayments().
    if (!out.contains("paid_amount"))
        out["paid_amount"] = 0;
    // Worked out on each save because the total may have changed: raising a fully paid 6800 to
    // 7000 turns state 2 into 1.
    out["payment_status"] =
        paymentState(numberAt(out, "total_amount"), numberAt(out, "paid_amount"));
    return out;
}

InventoryRoutes::Answer InventoryRoutes::purchasePayments(const QByteArray &verb,
                                                          const QStringList &rest,
                                                          const Json &fields) {
    // What is left of the path is the purchase's id and an action, "payments" or "pay".
    if (rest.size() != 2)
        return notFound();
    const QString id = rest.at(0);
    const std::optional<Json> purchase = m_store.find(kPurchases, id);
    if (!purchase)
        return notFound();
    if (rest.at(1) == QLatin1String("payments")) {
        if (verb != "GET")
            return notAllowed();
        Json payments = Json::array();
        for (const Json &payment : m_store.list(kInventoryPayments)) {
            if (textAt(payment, "purchase_id") == id)
                payments.push_back(payment);
        }
        Json summary = Json::object();
        for (const char *key : {"id", "purchase_no", "total_amount", "paid_amount"})
            summary[key] = purchase->value(key, Json());
        const Json data = Json{{"purchase", summary}, {"payments", payments}};
        return ok("Success", &data);
    }
    if (rest.at(1) != QLatin1String("pay"))
        return notFound();
    if (verb != "POST")
        return notAllowed();
    // A missing amount reads as 0 and is refused below together with negative ones.
    const Money::Paise amount = paiseAt(fields, "amount");
    const Money::Paise total = paiseAt(*purchase, "total_amount");
    const Money::Paise paid = paiseAt(*purchase, "paid_amount");
    if (!(amount > 0))
        return refused(422, "The amount must be greater than 0.");
    // Whole paise make the last payment exact: with 8000 of 20800 paid, 12800 is accepted and
    // 12800.01 is refused.
    if (paid + amount > total)
        return refused(422, "The amount is more than the due amount.");
    // The payment number follows from how many payments are stored: after the two seeded ones
    // comes PPAY-0003. Four digits are a minimum width, so larger counts are not cut.
    const int count = int(m_store.list(kInventoryPayments).size());
    Json payment = Json::object();
    payment["purchase_id"] = utf8(id);
    payment["payment_number"] =
        utf8(QStringLiteral("PPAY-%1").arg(count + 1, 4, 10, QLatin1Char('0')));
    payment["amount"] = moneyJson(amount);
    payment["payment_date"] = fields.contains("payment_date")
                                  ? fields.at("payment_date")
                                  : Json(utf8(QDate::currentDate().toString(Qt::ISODate)));
    payment["payment_mode"] = fields.value("payment_mode", Json("Cash"));
    payment["notes"] = fields.value("notes", Json(""));
    m_store.create(kInventoryPayments, payment);
    // The purchase keeps a running total beside the payment records, so both writes belong
    // together. The state is worked out from the new paid amount, not from the one read above.
    m_store.update(
        kPurchases, id,
        Json{{"paid_amount", moneyJson(paid + amount)},
             {"payment_status", paymentState(Money::number(total), Money::number(paid + amount))}});
    return ok("Payment recorded successfully");
}

// ---- Seeds --------------------------------------------------------------------------------------

namespace {

// These records bypass the builders above, so copied names, line totals, paid amounts and payment
// states have to be kept in agreement by hand. The seeded purchases do not move stock either: the
// product quantities stand as written. In a raw string the doubled backslash reaches the JSON
// parser, which reads it as one, giving the same entity types that notesOf() stores.
const char *const kSeeds = R"json(
{
  "/manufacturers": [
    {"id": "1", "manufacturer_name": "Bosch"}, {"id": "2", "manufacturer_name": "Castrol"},
    {"id": "3", "manufacturer_name": "Minda"}, {"id": "4", "manufacturer_name": "Exide"},
    {"id": "5", "manufacturer_name": "MRF"}
  ],
  "/units": [
    {"id": "1", "unit_measurement": "Pcs"}, {"id": "2", "unit_measurement": "Litre"},
    {"id": "3", "unit_measurement": "Set"}, {"id": "4", "unit_measurement": "Kg"}
  ],
  "/inventory/suppliers": [
    {"id": "1", "company_name": "Malabar Auto Spares", "firstname": "Manoj", "lastname": "Pillai",
     "name": "Manoj Pillai", "email": "sales@malabar-spares.test", "mobile_no": "9847011111",
     "landline_no": "0484 2371111", "address": "Banerji Road, Kochi", "country_name": "India",
     "state_name": "Kerala", "city_name": "Kochi", "products_supplied": "Filters, brake parts",
     "notes": [{"notes": "Delivers on Tuesdays", "entity_type": "App\\User"}]},
    {"id": "2", "company_name": "Deccan Lubricants", "firstname": "Sunita", "lastname": "Rao",
     "name": "Sunita Rao", "email": "orders@deccan-lube.test", "mobile_no": "9822022222",
     "address": "MIDC Bhosari, Pune", "country_name": "India", "state_name": "Maharashtra",
     "city_name": "Pune", "products_supplied": "Engine and gear oils"},
    {"id": "3", "company_name": "Karnataka Battery House", "firstname": "Imran",
     "lastname": "Khan", "name": "Imran Khan", "email": "imran@kbh.test",
     "mobile_no": "9845033333", "address": "Lalbagh Road, Bengaluru", "country_name": "India",
     "state_name": "Karnataka", "city_name": "Bengaluru", "products_supplied": "Batteries"},
    {"id": "4", "company_name": "Sai Tyres & Wheels", "firstname": "Ravi", "lastname": "Kumar",
     "name": "Ravi Kumar", "email": "ravi@saityres.test", "mobile_no": "9890044444",
     "address": "Station Road, Mumbai", "country_name": "India", "state_name": "Maharashtra",
     "city_name": "Mumbai", "products_supplied": "Tyres and tubes"}
  ],
  "/inventory/products": [
    {"id": "1", "product_no": "PR-1001", "name": "Oil Filter", "product_type_id": 1,
     "product_type": "Bosch", "manufacturer_name": "Bosch", "unit_id": 1, "unit_name": "Pcs",
     "supplier_id": 1, "supplier_name": "Malabar Auto Spares", "price": 180, "selling_price": 250,
     "stock_quantity": 24, "warranty": "3 months", "tax_id": [1], "product_date": "2026-11-02"},
    {"id": "2", "product_no": "PR-1002", "name": "Air Filter", "product_type_id": 1,
     "product_type": "Bosch", "manufacturer_name": "Bosch", "unit_id": 1, "unit_name": "Pcs",
     "supplier_id": 1, "supplier_name": "Malabar Auto Spares", "price": 320, "selling_price": 450,
     "stock_quantity": 12, "tax_id": [1], "product_date": "2026-11-02"},
    {"id": "3", "product_no": "PR-1003", "name": "Engine Oil 5W-30", "product_type_id": 2,
     "product_type": "Castrol", "manufacturer_name": "Castrol", "unit_id": 2,
     "unit_name": "Litre", "supplier_id": 2, "supplier_name": "Deccan Lubricants", "price": 520,
     "selling_price": 680, "stock_quantity": 40, "tax_id": [1], "product_date": "2026-11-05"},
    {"id": "4", "product_no": "PR-1004", "name": "Gear Oil 80W-90", "product_type_id": 2,
     "product_type": "Castrol", "manufacturer_name": "Castrol", "unit_id": 2,
     "unit_name": "Litre", "supplier_id": 2, "supplier_name": "Deccan Lubricants", "price": 410,
     "selling_price": 540, "stock_quantity": 18, "product_date": "2026-11-05"},
    {"id": "5", "product_no": "PR-1005", "name": "Brake Pad Set (Front)", "product_type_id": 1,
     "product_type": "Bosch", "manufacturer_name": "Bosch", "unit_id": 3, "unit_name": "Set",
     "supplier_id": 1, "supplier_name": "Malabar Auto Spares", "price": 950,
     "selling_price": 1350, "stock_quantity": 8, "warranty": "6 months", "tax_id": [2],
     "product_date": "2026-11-08"},
    {"id": "6", "product_no": "PR-1006", "name": "Headlamp Assembly", "product_type_id": 3,
     "product_type": "Minda", "manufacturer_name": "Minda", "unit_id": 1, "unit_name": "Pcs",
     "supplier_id": 1, "supplier_name": "Malabar Auto Spares", "price": 2400,
     "selling_price": 3100, "stock_quantity": 3, "warranty": "1 year", "color_id": 1,
     "color_name": "Pearl White", "tax_id": [2], "product_date": "2026-11-10"},
    {"id": "7", "product_no": "PR-1007", "name": "Battery 35Ah", "product_type_id": 4,
     "product_type": "Exide", "manufacturer_name": "Exide", "unit_id": 1, "unit_name": "Pcs",
     "supplier_id": 3, "supplier_name": "Karnataka Battery House", "price": 3900,
     "selling_price": 4800, "stock_quantity": 5, "warranty": "2 years", "tax_id": [2],
     "product_date": "2026-11-12"},
    {"id": "8", "product_no": "PR-1008", "name": "Battery 65Ah", "product_type_id": 4,
     "product_type": "Exide", "manufacturer_name": "Exide", "unit_id": 1, "unit_name": "Pcs",
     "supplier_id": 3, "supplier_name": "Karnataka Battery House", "price": 6200,
     "selling_price": 7500, "stock_quantity": 2, "warranty": "3 years", "tax_id": [2],
     "product_date": "2026-11-12"},
    {"id": "9", "product_no": "PR-1009", "name": "Tyre 185/65 R15", "product_type_id": 5,
     "product_type": "MRF", "manufacturer_name": "MRF", "unit_id": 1, "unit_name": "Pcs",
     "supplier_id": 4, "supplier_name": "Sai Tyres & Wheels", "price": 4100,
     "selling_price": 5200, "stock_quantity": 16, "warranty": "5 years", "tax_id": [2],
     "product_date": "2026-11-15"},
    {"id": "10", "product_no": "PR-1010", "name": "Tube 3.00-18", "product_type_id": 5,
     "product_type": "MRF", "manufacturer_name": "MRF", "unit_id": 1, "unit_name": "Pcs",
     "supplier_id": 4, "supplier_name": "Sai Tyres & Wheels", "price": 260, "selling_price": 340,
     "stock_quantity": 30, "tax_id": [2], "product_date": "2026-11-15"},
    {"id": "11", "product_no": "PR-1011", "name": "Coolant Concentrate", "product_type_id": 2,
     "product_type": "Castrol", "manufacturer_name": "Castrol", "unit_id": 2,
     "unit_name": "Litre", "supplier_id": 2, "supplier_name": "Deccan Lubricants", "price": 290,
     "selling_price": 390, "stock_quantity": 0, "tax_id": [1], "product_date": "2026-11-20"},
    {"id": "12", "product_no": "PR-1012", "name": "Wheel Balancing Weights", "product_type_id": 5,
     "product_type": "MRF", "manufacturer_name": "MRF", "unit_id": 4, "unit_name": "Kg",
     "supplier_id": 4, "supplier_name": "Sai Tyres & Wheels", "price": 450, "selling_price": 600,
     "stock_quantity": 6, "tax_id": [1], "product_date": "2026-11-20",
     "notes": [{"notes": "Keep in the dry store", "entity_type": "App\\Product"}]}
  ],
  "/inventory/purchases": [
    {"id": "1", "purchase_no": "P-2026-001", "supplier_id": 1,
     "supplier_name": "Malabar Auto Spares", "date": "2026-11-02", "branch_id": 1,
     "mobile": "9847011111", "email": "sales@malabar-spares.test",
     "address": "Banerji Road, Kochi",
     "items": [
       {"product_id": 1, "name": "Oil Filter", "product_no": "PR-1001", "product_type_id": 1,
        "manufacturer_name": "Bosch", "qty": 20, "price": 180, "total_amount": 3600},
       {"product_id": 2, "name": "Air Filter", "product_no": "PR-1002", "product_type_id": 1,
        "manufacturer_name": "Bosch", "qty": 10, "price": 320, "total_amount": 3200}],
     "total_amount": 6800, "paid_amount": 6800, "payment_status": 2},
    {"id": "2", "purchase_no": "P-2026-002", "supplier_id": 2,
     "supplier_name": "Deccan Lubricants", "date": "2026-11-05", "branch_id": 1,
     "mobile": "9822022222", "email": "orders@deccan-lube.test", "address": "MIDC Bhosari, Pune",
     "items": [
       {"product_id": 3, "name": "Engine Oil 5W-30", "product_no": "PR-1003",
        "product_type_id": 2, "manufacturer_name": "Castrol", "qty": 40, "price": 520,
        "total_amount": 20800}],
     "total_amount": 20800, "paid_amount": 8000, "payment_status": 1,
     "notes": [{"notes": "Balance due by month end", "entity_type": "App\\Product"}]},
    {"id": "3", "purchase_no": "P-2026-003", "supplier_id": 3,
     "supplier_name": "Karnataka Battery House", "date": "2026-11-12", "branch_id": 1,
     "mobile": "9845033333", "email": "imran@kbh.test", "address": "Lalbagh Road, Bengaluru",
     "items": [
       {"product_id": 7, "name": "Battery 35Ah", "product_no": "PR-1007", "product_type_id": 4,
        "manufacturer_name": "Exide", "qty": 4, "price": 3900, "total_amount": 15600},
       {"product_id": 8, "name": "Battery 65Ah", "product_no": "PR-1008", "product_type_id": 4,
        "manufacturer_name": "Exide", "qty": 2, "price": 6200, "total_amount": 12400}],
     "total_amount": 28000, "paid_amount": 0, "payment_status": 0}
  ],
  "/purchases/payments": [
    {"id": "1", "purchase_id": "1", "payment_number": "PPAY-0001", "amount": 6800,
     "payment_date": "2026-11-02", "payment_mode": "Bank Transfer", "notes": "Paid in full"},
    {"id": "2", "purchase_id": "2", "payment_number": "PPAY-0002", "amount": 8000,
     "payment_date": "2026-11-06", "payment_mode": "Online", "notes": ""}
  ]
}
)json";

} // namespace

void InventoryRoutes::seed(RecordStore &store) {
    // parse() throws when the text above is not valid JSON.
    const Json seeds = Json::parse(kSeeds);
    for (auto it = seeds.begin(); it != seeds.end(); ++it) {
        const QString collection = QString::fromStdString(it.key());
        // Tested per collection: one that already holds records is left as it is while empty ones
        // are still filled, so calling this again straight away adds nothing.
        if (!store.list(collection).isEmpty())
            continue;
        // Records go in by their order in the text, so the last one counts as the newest in the
        // lists.
        for (const Json &record : it.value())
            store.create(collection, record, true);
    }
}
