#include "models/invoice_item.h"

#include "core/utils/json_reader.h"
#include "core/utils/money_sums.h"
#include "models/billing_json.h"

#include <cmath>

using FieldTable::Write;

const FieldTable::Table<InvoiceItem> &InvoiceItem::fields() {
    using I = InvoiceItem;
    static const FieldTable::Table<I> table{
        {&I::description,
         {"description", "product_name", "name", "comment"},
         "description",
         Write::Always},
        {&I::quantity, {}, "qty", Write::Always},
        {&I::rate, {"rate", "price", "unit_price"}, "rate", Write::Always},
        {&I::amount, {}, "amount", Write::Always},
        {&I::productId, {"product_id"}, "product_id"},
        {&I::category, {"category"}, "category"},
        {&I::comment, {"comment"}, "comment"},
        {.member = &I::chargeable,
         .readKeys = {"chargeable"},
         .writeKey = "chargeable",
         .zeroFraction = true},
        {.member = &I::itemType, .readKeys = {"type"}, .writeKey = "type", .zeroFraction = true},
    };
    return table;
}

InvoiceItem InvoiceItem::fromJson(const Json &json) {
    InvoiceItem item;
    item.description = QStringLiteral("Service Item");
    FieldTable::read(item, fields(), json);

    qint64 quantity = 1;
    if (const std::optional<double> sent = BillingJson::amountAt(json, {"qty", "quantity"});
        sent && std::fabs(*sent) < 1e15)
        quantity = qint64(std::trunc(*sent));
    item.amount =
        BillingJson::amountAt(json, {"amount", "total_price"})
            .value_or(MoneySums::rupees(MoneySums::lineAmount(double(quantity), item.rate)));
    item.quantity = quantity > 0 ? quantity : 1;
    return item;
}

Json InvoiceItem::toJson() const {
    return FieldTable::writeRecord(*this);
}

QList<InvoiceItem> InvoiceItem::linesAt(const Json &json, JsonReader::Keys keys) {
    QList<InvoiceItem> lines;
    for (const Json &line : BillingJson::objectsAt(json, keys, "lines"))
        lines.append(fromJson(line));
    return lines;
}

Json InvoiceItem::linesJson(const QList<InvoiceItem> &lines) {
    Json out = Json::array();
    for (const InvoiceItem &line : lines)
        out.push_back(line.toJson());
    return out;
}
