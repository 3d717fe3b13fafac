/*
 * Reads purchases with their lines from JSON, writes them back, and works out line and purchase
 * totals. Field tables handle the plain members; each fromJson then adds what a row cannot
 * express, such as a quantity with its own fallback or a total that depends on the lines. Line
 * amounts are summed as integers and turned into rupees at the end. Unlike most odd values, an
 * unreadable purchase total makes the read fail.
 */
#include "models/purchase_model.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "models/inventory_notes.h"

using FieldTable::readRecord;
using FieldTable::Write;

// ---- PurchaseItem -------------------------------------------------------------------------------

const FieldTable::Table<PurchaseItem> &PurchaseItem::fields() {
    using I = PurchaseItem;
    static const FieldTable::Table<I> table{
        // A number when the id is a whole number.
        {.member = &I::productId,
         .readKeys = {"product_id"},
         .writeKey = "product_id",
         .sentValue = [](const I &item) -> std::optional<Json> {
             // An id of "12" or " 12 " goes out as the number 12, and "A-12" as unchanged text.
             // Text that is empty or too large for 64 bits also fails the parse and stays text.
             bool whole = false;
             const qint64 number = item.productId.trimmed().toLongLong(&whole);
             return whole ? Json(number) : Json(JsonReader::toUtf8(item.productId));
         }},
        {&I::name, {"name", "product_name"}, "name", Write::Always},
        {&I::qty, {}, "qty", Write::Always},
        {&I::price, {"price", "unit_price"}, "price", Write::Always},
        {&I::productNo, {"product_no"}, nullptr},
        {&I::productTypeId, {"product_type_id"}, nullptr},
        {&I::manufacturerName, {"manufacturer_name"}, nullptr},
        {.member = {},
         .writeKey = "total_amount",
         .sentValue = [](const I &item) -> std::optional<Json> {
             // The amount is worked out from quantity and price at writing time, by the same
             // lineAmount step that linesTotal uses, so a line agrees with its share of the sum.
             // No row reads a sent `total_amount` back into the line.
             return MoneySums::rupees(MoneySums::lineAmount(double(item.qty), item.price));
         }},
    };
    return table;
}

PurchaseItem PurchaseItem::fromJson(const Json &json) {
    // The table leaves the quantity alone, as its row has no read keys. With {"qty": "x",
    // "quantity": 5} the quantity becomes 1; with neither key the member keeps its initial value.
    PurchaseItem item = readRecord<PurchaseItem>(json);
    // The first key present decides: an unreadable `qty` does not fall back to `quantity`.
    if (const Json *qty = JsonReader::find(json, {"qty", "quantity"}))
        item.qty = JsonReader::tryParseWhole(*qty).value_or(1);
    return item;
}

Json PurchaseItem::toJson() const {
    return FieldTable::writeRecord(*this);
}

// ---- PurchaseModel ------------------------------------------------------------------------------
// Rows in the order the record is written; the lines go between `date` and `total_amount`. The
// total's default, the status, the lines and the notes are read by hand below the table.

const FieldTable::Table<PurchaseModel> &PurchaseModel::fields() {
    using P = PurchaseModel;
    static const FieldTable::Table<P> table{
        {&P::id, {"id"}, "id", Write::Always},
        {&P::purchaseNo, {"purchase_no"}, "purchase_no", Write::Always},
        {&P::supplierId, {"supplier_id"}, "supplier_id", Write::Always},
        {&P::supplierName, {"supplier_name"}, "supplier_name", Write::Always},
        {&P::date, {"date"}, "date", Write::Always},
        {.member = {},
         .writeKey = "items",
         .sentValue = [](const P &p) -> std::optional<Json> {
             // The value is always set, so a purchase without lines still writes `items`, as an
             // empty array.
             Json lines = Json::array();
             for (const PurchaseItem &item : p.items)
                 lines.push_back(item.toJson());
             return lines;
         }},
        {&P::totalAmount, {}, "total_amount", Write::Always},
        {.member = &P::paidAmount,
         .readKeys = {"paid_amount"},
         .writeKey = "paid_amount",
         .write = Write::Always,
         .amountOnly = true},
        {&P::paymentStatus, {}, "payment_status", Write::Always},
        {&P::mobile, {"mobile", "mobile_no"}, "mobile", Write::Always},
        {&P::email, {"email"}, "email", Write::Always},
        {&P::address, {"address", "billing_address"}, nullptr},
        {.member = &P::branchId, .readKeys = {"branch_id"}, .zeroFraction = true},
    };
    return table;
}

QString PurchaseModel::paymentStatusOf(const Json *status) {
    if (!status)
        return QStringLiteral("Unpaid");
    // A value with no whole reading becomes -1, which matches no case, so a word such as "Paid" is
    // kept as its own text. That also lets the words toJson writes be read back unchanged. An
    // unlisted number is kept too: 3 gives "3".
    switch (JsonReader::tryParseWhole(*status).value_or(-1)) {
    case 0:
        return QStringLiteral("Unpaid");
    case 1:
        return QStringLiteral("Partially Paid");
    case 2:
        return QStringLiteral("Paid");
    default:
        return JsonReader::text(*status);
    }
}

double PurchaseModel::linesTotal(const QList<PurchaseItem> &items) {
    // Adding in integers keeps rounding errors from building up; as doubles, 0.1 added three times
    // is already not exactly 0.3. An empty list gives 0.
    qint64 total = 0;
    for (const PurchaseItem &item : items)
        total += MoneySums::lineAmount(double(item.qty), item.price);
    return MoneySums::rupees(total);
}

PurchaseModel PurchaseModel::fromJson(const Json &json) {
    PurchaseModel p = readRecord<PurchaseModel>(json);
    // The lines have to be read before the total, whose fallback sums them: without
    // `total_amount`, two pieces at 150 and one at 50 give 350. Elements that are not objects are
    // skipped and so add nothing to that sum.
    if (const Json *lines = JsonReader::find(json, {"items"}); lines && lines->is_array()) {
        for (const Json &line : *lines) {
            if (line.is_object())
                p.items.append(PurchaseItem::fromJson(line));
        }
    }
    // A total that is sent must be a figure: one that cannot be read fails the read, never
    // stands in as the lines' sum.
    p.totalAmount =
        JsonReader::readStrictAmount(json, {"total_amount"}).value_or(linesTotal(p.items));
    // The status is taken from its own key alone and is not checked against the paid amount or the
    // total.
    p.paymentStatus = paymentStatusOf(JsonReader::find(json, {"payment_status"}));
    if (const Json *notes = JsonReader::find(json, {"notes"})) {
        if (notes->is_array())
            p.notes = *notes;
        p.notesText = InventoryNotes::extractNotesText(*notes, InventoryNotes::productEntity);
    }
    return p;
}

Json PurchaseModel::toJson() const {
    return FieldTable::writeRecord(*this);
}
