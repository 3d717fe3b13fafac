/*
 * Turns parsed JSON places into dropdown items, keeping their order.
 */
#include "records/forms/place_items.h"

#include "core/utils/json_reader.h"

QList<DropdownItem> placeItems(const QList<Json> &places) {
    QList<DropdownItem> items;
    for (const Json &place : places) {
        const Json *id = JsonReader::find(place, {"id"});
        // `find` may give null, so a missing id becomes no number, like an unparsable one.
        const std::optional<qint64> number = id ? JsonReader::tryParseInt(*id) : std::nullopt;
        if (number)
            items.append({QString::number(*number), JsonReader::readText(place, {"name"})});
    }
    return items;
}
