#pragma once

#include <QMap>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class RecordStore;

// The stock that records move, kept on the products (`stock_quantity`): a purchase puts its
// lines' units in, a part sale takes them out; an edited record moves the difference and a
// deleted one takes back what it moved. A move that would leave a product with less than none is
// refused before anything moves.
namespace StockMoves {

// Units per product id.
using Quantities = QMap<QString, qint64>;

// The units of a record's lines (`product_id`, `qty`), summed per product.
Quantities quantitiesOf(const Json &lines);

// What `after` holds more than `before`, per product (negative for less).
Quantities difference(const Quantities &after, const Quantities &before);

// Each unit with its sign turned.
Quantities negated(const Quantities &units);

// The refusal when a move (`units`, negative to take out) would leave a product the store holds
// with less than none: `text` with %1 the units in stock, %2 the product's name and %3 the
// units wanted. Products the store does not know are not counted.
std::optional<QString> shortage(const RecordStore &store, const Quantities &units,
                                const QString &text);

// Adds the units to the products' stock (negative takes them out).
void move(RecordStore &store, const Quantities &units);

// Adds the units to the products' `used_quantity`, never below none: what sales took.
void markUsed(RecordStore &store, const Quantities &units);

// The units every purchase bought, per product.
Quantities purchased(const RecordStore &store);

} // namespace StockMoves
