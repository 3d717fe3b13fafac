/*
 * Reads inventory products and the option lists of the product forms from loosely shaped server
 * JSON, and writes products back. Static field tables do the regular part; ProductModel::fromJson
 * then fills in the values that depend on another member or on the kind of JSON value. Reading a
 * product falls back to defaults, while reading the option lists throws on a malformed entry, so
 * callers of ProductMetadataModel::fromJson must be ready for an exception. The catalogue items
 * that can be added have a second table for the body that is sent.
 */
#include "models/product_model.h"

#include "core/utils/json_reader.h"
#include "models/inventory_notes.h"

#include <cmath>
#include <stdexcept>

using FieldTable::readRecord;
using FieldTable::Write;

namespace {

// A real number under `key`; none when there is none or it is not one.
std::optional<double> productRealAt(const Json &json, std::string_view key) {
    // Absent and unreadable both come back as none, which lets fromJson use the same selling price
    // fallback for either case.
    const Json *value = JsonReader::find(json, {key});
    return value ? JsonReader::tryParseReal(*value) : std::nullopt;
}

// A number sent only while it is set.
std::optional<Json> sentReal(std::optional<double> number) {
    return number ? std::optional<Json>(*number) : std::nullopt;
}

} // namespace

// ---- ProductModel -------------------------------------------------------------------------------
// Rows in the order the record is written. The selling price's default, discount, margin, notes
// and taxes are read by hand below the table.

const FieldTable::Table<ProductModel> &ProductModel::fields() {
    using P = ProductModel;
    // A row without read keys is only written, one with a null or omitted write key is only read,
    // and one without a member gets its output from sentValue. Discount and margin take the last
    // form, so that an unset number leaves its key out of the record.
    static const FieldTable::Table<P> table{
        {&P::id, {"id"}, "id", Write::Always},
        {&P::productNo, {"product_no"}, "product_no", Write::Always},
        {&P::name, {"name"}, "name", Write::Always},
        {&P::category, {"product_type", "category"}, "category", Write::Always},
        {&P::unit, {"unit_name", "unit"}, "unit", Write::Always},
        {&P::manufacturer, {"manufacturer_name", "manufacturer"}, "manufacturer", Write::Always},
        {&P::purchasePrice, {"price"}, "price", Write::Always},
        {&P::salePrice, {}, "selling_price", Write::Always},
        // A stock that does not read gives way to the older key.
        {.member = &P::stockQuantity,
         .readKeys = {"stock_quantity", "no_of_stoke"},
         .writeKey = "stock_quantity",
         .write = Write::Always,
         .zeroFraction = true},
        {&P::warranty, {"warranty"}, nullptr},
        {&P::image, {"image"}, "image"},
        // Read so that an edited product keeps its branch and unit while their lists are away.
        {.member = &P::branchId, .readKeys = {"branch_id"}, .zeroFraction = true},
        {&P::branchName, {"branch_name"}, nullptr},
        {.member = &P::productTypeId, .readKeys = {"product_type_id"}, .zeroFraction = true},
        {.member = &P::unitId, .readKeys = {"unit_id"}, .zeroFraction = true},
        {.member = &P::supplierId, .readKeys = {"supplier_id"}, .zeroFraction = true},
        {&P::supplierName, {"supplier_name"}, nullptr},
        {.member = &P::colorId,
         .readKeys = {"color_id"},
         .writeKey = "color_id",
         .zeroFraction = true},
        {&P::colorName, {"color_name"}, nullptr},
        {&P::productDate, {"product_date"}, nullptr},
        {.member = {},
         .writeKey = "discount",
         .sentValue = [](const P &p) { return sentReal(p.discount); }},
        {.member = {},
         .writeKey = "margin",
         .sentValue = [](const P &p) { return sentReal(p.margin); }},
    };
    return table;
}

ProductModel ProductModel::fromJson(const Json &json) {
    ProductModel p = readRecord<ProductModel>(json);
    // The table must have been read first, since the fallback is the purchase price already in p.
    // With `price` 80 and no readable `selling_price` the result is 80; a `selling_price` of 0 is
    // a number and stays 0.
    p.salePrice = productRealAt(json, "selling_price").value_or(p.purchasePrice);
    p.discount = productRealAt(json, "discount");
    p.margin = productRealAt(json, "margin");
    if (const Json *notes = JsonReader::find(json, {"notes"})) {
        if (notes->is_array())
            p.notes = *notes;
        // The text is drawn from `notes` of whatever kind, while the raw value is kept only when
        // it is a list.
        p.notesText = InventoryNotes::extractNotesText(*notes, InventoryNotes::productEntity);
    }
    if (const Json *taxes = JsonReader::find(json, {"tax_id"}); taxes && taxes->is_array()) {
        // An empty `tax_id` list still sets taxIds, to an empty list, so it stays distinct from a
        // product whose taxes were not sent.
        QStringList ids;
        for (const Json &tax : *taxes)
            ids.append(JsonReader::text(tax));
        p.taxIds = ids;
    }
    return p;
}

Json ProductModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

// An unset argument keeps the current value, whereas a given empty text or a zero price replaces
// it. The stock has no such way out: a caller changing only the name must pass the present
// stockQuantity again.
ProductModel ProductModel::copyWith(qint64 newStockQuantity, const std::optional<QString> &newName,
                                    const std::optional<QString> &newCategory,
                                    const std::optional<QString> &newUnit,
                                    std::optional<double> newPurchasePrice,
                                    std::optional<double> newSalePrice) const {
    ProductModel copy = *this;
    copy.name = newName.value_or(name);
    copy.category = newCategory.value_or(category);
    copy.unit = newUnit.value_or(unit);
    copy.purchasePrice = newPurchasePrice.value_or(purchasePrice);
    copy.salePrice = newSalePrice.value_or(salePrice);
    copy.stockQuantity = newStockQuantity;
    // None of the five members cleared here is written by toJson, so a copy can be sent without
    // losing keys for them. The colour's id is kept and still goes out as `color_id`.
    copy.colorName.reset();
    copy.productDate.reset();
    copy.notes.reset();
    copy.notesText.reset();
    copy.taxIds.reset();
    return copy;
}

// ---- Catalogue items ----------------------------------------------------------------------------

const FieldTable::Table<MetadataTypeItem> &MetadataTypeItem::fields() {
    using T = MetadataTypeItem;
    static const FieldTable::Table<T> table{
        {.member = &T::id, .readKeys = {"id"}, .zeroFraction = true},
        {&T::type, {"type"}, nullptr},
    };
    return table;
}

// The text is read from `type` but sent as `manufacturer_name`, so one table cannot serve both
// directions. The id is not part of the sent body.
const FieldTable::Table<MetadataTypeItem> &MetadataTypeItem::sentFields() {
    static const FieldTable::Table<MetadataTypeItem> table{
        {&MetadataTypeItem::type, {}, "manufacturer_name", Write::Always},
    };
    return table;
}

MetadataTypeItem MetadataTypeItem::fromJson(const Json &json) {
    return readRecord<MetadataTypeItem>(json);
}

const FieldTable::Table<MetadataUnitItem> &MetadataUnitItem::fields() {
    using T = MetadataUnitItem;
    static const FieldTable::Table<T> table{
        {.member = &T::id, .readKeys = {"id"}, .zeroFraction = true},
        {&T::name, {"name"}, nullptr},
    };
    return table;
}

// The key differs by direction here too: read from `name`, sent as `unit_measurement`.
const FieldTable::Table<MetadataUnitItem> &MetadataUnitItem::sentFields() {
    static const FieldTable::Table<MetadataUnitItem> table{
        {&MetadataUnitItem::name, {}, "unit_measurement", Write::Always},
    };
    return table;
}

MetadataUnitItem MetadataUnitItem::fromJson(const Json &json) {
    return readRecord<MetadataUnitItem>(json);
}

const FieldTable::Table<MetadataColorItem> &MetadataColorItem::fields() {
    using T = MetadataColorItem;
    static const FieldTable::Table<T> table{
        {.member = &T::id, .readKeys = {"id"}, .zeroFraction = true},
        {&T::color, {"color"}, nullptr},
    };
    return table;
}

// Both directions use `color`; the sent body differs only in leaving out the id.
const FieldTable::Table<MetadataColorItem> &MetadataColorItem::sentFields() {
    static const FieldTable::Table<MetadataColorItem> table{
        {&MetadataColorItem::color, {}, "color", Write::Always},
    };
    return table;
}

MetadataColorItem MetadataColorItem::fromJson(const Json &json) {
    return readRecord<MetadataColorItem>(json);
}

const FieldTable::Table<MetadataSupplierItem> &MetadataSupplierItem::fields() {
    using T = MetadataSupplierItem;
    static const FieldTable::Table<T> table{
        {.member = &T::id, .readKeys = {"id"}, .zeroFraction = true},
        {&T::name, {"name"}, nullptr},
        {&T::companyName, {"company_name"}, nullptr},
    };
    return table;
}

MetadataSupplierItem MetadataSupplierItem::fromJson(const Json &json) {
    return readRecord<MetadataSupplierItem>(json);
}

// ---- ProductMetadataModel -----------------------------------------------------------------------

Json ProductMetadataModel::_toList(const Json &value) {
    if (value.is_array())
        return value;
    Json list = Json::array();
    // An object such as {"3": X, "5": Y} becomes [X, Y]. Its keys are dropped, so an entry's id
    // has to be inside the entry itself.
    if (value.is_object()) {
        for (const auto &entry : value.items())
            list.push_back(entry.value());
    }
    return list;
}

namespace {

template <typename Item>
QList<Item> catalogueOf(const Json &source, std::string_view key, std::string_view otherKey) {
    // The first key present decides, even when its value is no use: `units` holding a number gives
    // an empty list although `unit` may hold entries. With neither key, a null goes into _toList
    // and comes out as an empty list.
    const Json *value = JsonReader::find(source, {key, otherKey});
    const Json entries = ProductMetadataModel::_toList(value ? *value : Json());
    QList<Item> items;
    items.reserve(qsizetype(entries.size()));
    for (const Json &entry : entries) {
        // Skipping the entry instead would hand the caller a shortened catalogue that looks
        // complete.
        if (!entry.is_object())
            throw std::runtime_error("A product catalogue entry is not an object");
        items.append(Item::fromJson(entry));
    }
    return items;
}

} // namespace

ProductMetadataModel ProductMetadataModel::fromJson(const Json &reply) {
    const Json *data = JsonReader::find(reply, {"data"});
    // Both choices are existing objects, so this reference points into reply and nothing is
    // copied. A `data` of another kind is passed over and the lists are looked for at the top
    // level.
    const Json &source = data && data->is_object() ? *data : reply;
    // The lists fill a local value, so a throw from any of them leaves the caller with no
    // half-read result.
    ProductMetadataModel metadata;
    metadata.productTypes = catalogueOf<MetadataTypeItem>(source, "product_types", "product_type");
    metadata.units = catalogueOf<MetadataUnitItem>(source, "units", "unit");
    metadata.colors = catalogueOf<MetadataColorItem>(source, "colors", "color");
    metadata.suppliers = catalogueOf<MetadataSupplierItem>(source, "suppliers", "supplier");
    return metadata;
}
