/*
 * Turns the server's stock rows into records and back through one table per type that pairs each
 * member with its JSON keys. A stock row is read through its table and then gets its stock level
 * from a separate lookup, while writing goes through the table alone. The product-and-quantity
 * record is only written here, not read.
 */
#include "models/stock_item_model.h"

#include "core/utils/json_reader.h"

using FieldTable::readRecord;
using FieldTable::Write;

const FieldTable::Table<StockItemModel> &StockItemModel::fields() {
    using S = StockItemModel;
    static const FieldTable::Table<S> table{
        {&S::stockId, {"stock_id"}, "stock_id", Write::Always},
        {&S::productId, {"product_id"}, "product_id", Write::Always},
        {&S::productNo, {"product_no"}, "product_no", Write::Always},
        {&S::productName, {"product_name"}, "product_name", Write::Always},
        {&S::productType, {"product_type"}, "product_type", Write::Always},
        {&S::supplierName, {"supplier_name"}, "supplier_name", Write::Always},
        {&S::currentStock, {}, "current_stock", Write::Always},
        {.member = &S::usedQuantity,
         .readKeys = {"used_quantity"},
         .writeKey = "used_quantity",
         .write = Write::Always,
         .zeroFraction = true},
        {&S::unit, {"unit"}, "unit", Write::Always},
        {&S::price, {"price"}, "price", Write::Always},
    };
    return table;
}

StockItemModel StockItemModel::fromJson(const Json &json) {
    // The table's `currentStock` row has no read keys, so this leaves the stock level to the
    // lookup below: a row holding only `no_of_stoke` 7 ends at 7 and is written back as
    // `current_stock` 7.
    StockItemModel row = readRecord<StockItemModel>(json);
    // The first key present decides: an unreadable `current_stock` does not fall back.
    if (const Json *stock = JsonReader::find(json, {"current_stock", "no_of_stoke"}))
        row.currentStock = JsonReader::tryParseWhole(*stock).value_or(0);
    return row;
}

Json StockItemModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

const FieldTable::Table<StockLevel> &StockLevel::fields() {
    static const FieldTable::Table<StockLevel> table{
        {&StockLevel::productId, {}, "product_id", FieldTable::Write::Always},
        {&StockLevel::quantity, {}, "quantity", FieldTable::Write::Always},
    };
    return table;
}

Json StockLevel::toJson() const {
    return FieldTable::writeRecord(*this);
}
