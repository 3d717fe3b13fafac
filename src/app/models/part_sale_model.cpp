/*
 * Reads part sales, their lines and the choices for the sale form from JSON, and writes sales and
 * lines back. A field table handles the plain keys first; `fromJson` then fills what the table
 * leaves without read keys, because those values come nested or flat, or are worked out from
 * others. Writing goes through the same tables, with a sale writing each of its lines in turn.
 * Unreadable values fall back to defaults or to none.
 */
#include "models/part_sale_model.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"

#include <cmath>

namespace {

using FieldTable::Write;

const Json *partSaleObjectAt(const Json &json, const char *key) {
    const Json *value = JsonReader::find(json, {key});
    return value && value->is_object() ? value : nullptr;
}

// The whole part of a number or numeric text; none for anything else (or one out of range).
std::optional<qint64> partSaleWholeOf(const Json *value) {
    if (!value)
        return std::nullopt;
    const std::optional<double> number = JsonReader::tryParseReal(*value);
    // The bound must be tested before the cast, since converting a double outside the qint64 range
    // is undefined. Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (!number || std::abs(*number) >= 1e15)
        return std::nullopt;
    return qint64(std::trunc(*number));
}

// The value's text, none when it is absent, null or empty.
std::optional<QString> partSaleTextAt(const Json &json, JsonReader::Keys keys) {
    std::optional<QString> text = JsonReader::readOptionalText(json, keys);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

// The first of the keys holding a JSON string.
std::optional<QString> partSaleStringAt(const Json &json, JsonReader::Keys keys) {
    // Keys are looked up one at a time so that a value of another kind does not hide a later
    // string: `customer_name` 12 with `customer` "Walk-in" gives "Walk-in", where a single lookup
    // over both keys would stop at 12.
    for (std::string_view key : keys) {
        const Json *value = JsonReader::find(json, {key});
        if (value && value->is_string())
            return JsonReader::text(*value);
    }
    return std::nullopt;
}

} // namespace

// ---- Lines --------------------------------------------------------------------------------------

const FieldTable::Table<PartSaleItemModel> &PartSaleItemModel::fields() {
    using I = PartSaleItemModel;
    // Reading and writing differ here: the id comes from `id` but goes out as `tr_id`, and the
    // product name has no write key, so it is read only. `qty` and `totalPrice` have no read keys;
    // `fromJson` sets them.
    static const FieldTable::Table<I> table{
        {&I::id, {"id"}, "tr_id", Write::WhenNotEmpty},
        {&I::productId, {"product_id"}, "product_id", Write::Always},
        {&I::productName,
         {"product_name", "name", "part"},
         nullptr,
         Write::Always,
         {},
         false,
         true},
        {&I::qty, {}, "qty", Write::Always},
        {&I::price, {"price"}, "price", Write::Always},
        {&I::totalPrice, {}, "total_price", Write::Always},
        {&I::manufacturerId, {"manufacturer_id"}, "Manufacturer_id", Write::WhenPresent},
        {&I::warranty, {"warranty"}, "warranty", Write::WhenPresent},
    };
    return table;
}

PartSaleItemModel PartSaleItemModel::fromJson(const Json &json) {
    PartSaleItemModel line;
    FieldTable::read(line, fields(), json);
    // Only a missing or unreadable quantity becomes 1; a sent 0 stays 0. It is set before the
    // total, which may be computed from it.
    line.qty = partSaleWholeOf(JsonReader::find(json, {"quantity", "qty"})).value_or(1);
    std::optional<double> total;
    // A readable total is kept even when it disagrees with quantity times price. An unreadable
    // `total_price` does not lead on to `amount`; the total is then computed.
    if (const Json *value = JsonReader::find(json, {"total_price", "amount"}))
        total = JsonReader::tryParseReal(*value);
    // The fallback needs the price from the table and the quantity from above: 3 at 120 gives 360.
    line.totalPrice =
        total.value_or(MoneySums::rupees(MoneySums::lineAmount(double(line.qty), line.price)));
    return line;
}

Json PartSaleItemModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

// ---- Sales --------------------------------------------------------------------------------------

const FieldTable::Table<PartSaleModel> &PartSaleModel::fields() {
    using P = PartSaleModel;
    // Rows without read keys are the ones `fromJson` fills by hand. The invoice number and the
    // paid amount have no write key, so they are read but not sent. `status` is written as its
    // label, while reading derives it from `payment_status`.
    static const FieldTable::Table<P> table{
        {&P::id, {"id"}, "id", Write::Always},
        {&P::billNo, {"bill_no", "billNo"}, "bill_no", Write::Always, {}, false, true},
        {&P::date, {"date"}, "date", Write::Always, {}, false, true},
        {&P::customerId, {}, "customer_id", Write::WhenPresent},
        {&P::customerName, {}, "customer_name", Write::Always},
        {&P::customerMobile, {}, "customer_mobile", Write::WhenPresent},
        {&P::salesmanId, {}, "salesman_id", Write::WhenPresent},
        {&P::branchId, {}, "branch_id", Write::WhenPresent},
        {&P::itemCount, {}, "item_count", Write::Always},
        {.member = &P::totalAmount,
         .readKeys = {"total_amount", "amount", "total_price"},
         .writeKey = "total_amount",
         .write = Write::Always,
         .amountOnly = true},
        {&P::paymentMode, {"payment", "payment_type"}, "payment", Write::Always, {}, false, true},
        {&P::invoiceNumber, {"invoice_number"}, nullptr},
        {&P::paidAmount, {"paid_amount"}, nullptr},
        {&P::status, {}, "status", Write::Always},
        {.member = {},
         .writeKey = "items",
         .sentValue = [](const P &p) -> std::optional<Json> {
             // A sale without lines gives an empty array, not an absent value.
             Json lines = Json::array();
             for (const PartSaleItemModel &line : p.items)
                 lines.push_back(line.toJson());
             return lines;
         }},
    };
    return table;
}

// Compares the value's text, so the number 2, the string "2" and " PAID " all give "Paid". An
// absent or null status, and any unknown one such as "3", counts as "Completed".
QString PartSaleModel::statusOf(const Json *paymentStatus) {
    if (!paymentStatus || paymentStatus->is_null())
        return QStringLiteral("Completed");
    const QString text = JsonReader::text(*paymentStatus).trimmed();
    const auto is = [&text](const char *word) {
        return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    };
    if (is("2") || is("paid"))
        return QStringLiteral("Paid");
    if (is("1") || is("partially paid"))
        return QStringLiteral("Partially Paid");
    if (is("0") || is("unpaid"))
        return QStringLiteral("Unpaid");
    return QStringLiteral("Completed");
}

PartSaleModel PartSaleModel::fromJson(const Json &json) {
    PartSaleModel s;
    FieldTable::read(s, fields(), json);

    // The kind of `customer` picks one source for all the customer fields. With an object, the
    // flat keys are not consulted even for what it lacks: a nested customer without an id leaves
    // `customerId` empty although `customer_id` is present. Salesman and branch follow the same
    // rule.
    if (const Json *customer = partSaleObjectAt(json, "customer")) {
        s.customerId = partSaleTextAt(*customer, {"id"});
        s.customerName = JsonReader::readText(*customer, {"name"}, s.customerName);
        s.customerMobile = JsonReader::readOptionalText(*customer, {"mobile", "mobile_no"});
        s.customerEmail = JsonReader::readOptionalText(*customer, {"email"});
    } else {
        s.customerId = partSaleTextAt(json, {"customer_id"});
        // Here `customer` may itself be the name. Only strings are taken, so a number leaves the
        // default name in place.
        s.customerName =
            partSaleStringAt(json, {"customer_name", "customer"}).value_or(s.customerName);
        s.customerMobile = JsonReader::readOptionalText(json, {"mobile_no", "customer_mobile"});
    }
    if (const Json *salesman = partSaleObjectAt(json, "salesman")) {
        s.salesmanId = JsonReader::readOptionalText(*salesman, {"id"});
        s.salesmanName = JsonReader::readOptionalText(*salesman, {"name"});
    } else {
        // In the flat form the id is read from `salesmanname` and the name from `salesperson`.
        s.salesmanId = JsonReader::readOptionalText(json, {"salesmanname"});
        s.salesmanName = JsonReader::readOptionalText(json, {"salesperson"});
    }
    if (const Json *branch = partSaleObjectAt(json, "branch")) {
        s.branchId = JsonReader::readOptionalText(*branch, {"id"});
        s.branchName = JsonReader::readOptionalText(*branch, {"name", "branch_name"});
    } else {
        s.branchId = JsonReader::readOptionalText(json, {"branch_id"});
        s.branchName = JsonReader::readOptionalText(json, {"branch_name"});
    }

    if (const Json *items = JsonReader::find(json, {"items"}); items && items->is_array()) {
        for (const Json &item : *items)
            if (item.is_object())
                s.items.append(PartSaleItemModel::fromJson(item));
    }
    // Stands in when `item_count` is missing or unreadable. Only lines kept above are counted, and
    // a record without any counts as 1; a sent count of 0 is kept.
    const qint64 lines = s.items.isEmpty() ? 1 : s.items.size();
    s.itemCount = partSaleWholeOf(JsonReader::find(json, {"item_count"})).value_or(lines);

    s.hasInvoice = JsonReader::find(json, {"invoice_number"}) != nullptr;
    // The flag can only add an invoice: false does not undo one shown by `invoice_number`, and a
    // value that is not a JSON boolean, such as 1, is ignored.
    if (const Json *flag = JsonReader::find(json, {"has_invoice"}); flag && flag->is_boolean())
        s.hasInvoice = s.hasInvoice || flag->get<bool>();
    s.status = statusOf(JsonReader::find(json, {"payment_status"}));
    return s;
}

Json PartSaleModel::toJson() const {
    return FieldTable::writeRecord(*this);
}

// An argument left as none keeps the current value, so passing an empty string is the way to blank
// a text. A new total changes neither the lines nor the paid amount or status.
PartSaleModel PartSaleModel::copyWith(std::optional<QString> customerName,
                                      std::optional<QString> date,
                                      std::optional<QString> paymentMode,
                                      std::optional<double> totalAmount) const {
    PartSaleModel copy = *this;
    if (customerName)
        copy.customerName = std::move(*customerName);
    if (date)
        copy.date = std::move(*date);
    if (paymentMode)
        copy.paymentMode = std::move(*paymentMode);
    if (totalAmount)
        copy.totalAmount = *totalAmount;
    return copy;
}

// ---- Choices ------------------------------------------------------------------------------------

PartSaleMetadataModel PartSaleMetadataModel::fromJson(const Json &data) {
    PartSaleMetadataModel m;
    // Only a JSON string is accepted: `bill_no` 17 with `next_bill_no` "18" gives "18". Without a
    // string under either key the member keeps its default.
    m.nextBillNo = partSaleStringAt(data, {"bill_no", "next_bill_no"}).value_or(m.nextBillNo);
    m.customers = JsonReader::objectList(data, {"customers"});
    m.employees = JsonReader::objectList(data, {"employees"});
    m.products = JsonReader::objectList(data, {"products"});
    m.manufacturers = JsonReader::objectList(data, {"manufacturers"});
    m.branches = JsonReader::objectList(data, {"branches"});
    return m;
}
