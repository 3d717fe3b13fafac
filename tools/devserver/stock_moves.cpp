/*
 * Does the arithmetic of stock changes on maps from product id to a signed number of units.
 * quantitiesOf() reads a document's lines into such a map, and difference() and negated() turn
 * maps into the change to apply. Below zero means units leave the stock: shortage() tests such a
 * change without writing, and move() then applies it. Product records are read afresh from the
 * store in each call.
 */
#include "stock_moves.h"

#include "record_store.h"
#include "route_answers.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kStockProducts = QStringLiteral("/inventory/products");
const QString kStockPurchases = QStringLiteral("/inventory/purchases");

// A whole count, sent as a number or as text; 0 for anything else.
qint64 stockCount(const Json &object, const char *key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return 0;
    double number = 0;
    if (it->is_number()) {
        number = it->get<double>();
    } else {
        bool ok = false;
        number = textOf(*it).trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    }
    // Fractions are cut towards zero, so "2.9" counts as 2 and -2.9 as -2. The bound keeps the
    // cast within qint64 and the double exact to the unit.
    return std::isfinite(number) && std::fabs(number) < 1e15 ? qint64(std::trunc(number)) : 0;
}

} // namespace

namespace StockMoves {

Quantities quantitiesOf(const Json &lines) {
    Quantities units;
    if (!lines.is_array())
        return units;
    for (const Json &line : lines) {
        if (!line.is_object() || !line.contains("product_id"))
            continue;
        const QString product = textOf(line.at("product_id")).trimmed();
        // Lines for the same product add up: quantities 2 and "3" give 5 units.
        if (!product.isEmpty())
            units[product] += stockCount(line, "qty");
    }
    return units;
}

// Starting from `after` and subtracting covers products found on one side only. Before {A: 5, B:
// 2} and after {A: 3, C: 1} give {A: -2, B: -2, C: 1}.
Quantities difference(const Quantities &after, const Quantities &before) {
    Quantities change = after;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        change[it.key()] -= it.value();
    return change;
}

Quantities negated(const Quantities &units) {
    Quantities turned;
    for (auto it = units.cbegin(); it != units.cend(); ++it)
        turned.insert(it.key(), -it.value());
    return turned;
}

// Reports the first product whose stock would fall below zero. `text` takes the units held, the
// name and the units wanted, in that order: 3 held and a change of -5 report 3 and 5, while -3
// passes. Products not in the store are skipped.
std::optional<QString> shortage(const RecordStore &store, const Quantities &units,
                                const QString &text) {
    for (auto it = units.cbegin(); it != units.cend(); ++it) {
        if (it.value() >= 0)
            continue;
        const std::optional<Json> product = store.find(kStockProducts, it.key());
        if (!product)
            continue;
        const qint64 held = stockCount(*product, "stock_quantity");
        if (held + it.value() < 0) {
            const auto name = product->find("name");
            return text.arg(held)
                .arg(name == product->end() ? QString() : textOf(*name))
                .arg(-it.value());
        }
    }
    return std::nullopt;
}

// Sets no lower limit, so shortage() has to be asked first with the same units. 24 in stock and a
// change of -5 leave 19.
void move(RecordStore &store, const Quantities &units) {
    for (auto it = units.cbegin(); it != units.cend(); ++it) {
        const std::optional<Json> product = store.find(kStockProducts, it.key());
        if (!product || it.value() == 0)
            continue;
        store.update(kStockProducts, it.key(),
                     Json{{"stock_quantity", stockCount(*product, "stock_quantity") + it.value()}});
    }
}

// Here positive units mean more used, the reverse of their effect on stock. The total stops at
// zero: 2 used and a change of -5 give 0.
void markUsed(RecordStore &store, const Quantities &units) {
    for (auto it = units.cbegin(); it != units.cend(); ++it) {
        const std::optional<Json> product = store.find(kStockProducts, it.key());
        if (!product || it.value() == 0)
            continue;
        store.update(
            kStockProducts, it.key(),
            Json{{"used_quantity",
                  std::max<qint64>(0, stockCount(*product, "used_quantity") + it.value())}});
    }
}

// Sums the lines of all purchases per product. A purchase without "items" adds nothing.
Quantities purchased(const RecordStore &store) {
    Quantities bought;
    for (const Json &purchase : store.list(kStockPurchases)) {
        const Quantities lines = quantitiesOf(purchase.value("items", Json::array()));
        for (auto it = lines.cbegin(); it != lines.cend(); ++it)
            bought[it.key()] += it.value();
    }
    return bought;
}

} // namespace StockMoves
