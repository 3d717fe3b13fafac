#pragma once

#include "core/utils/json_reader.h"
#include "ui/dropdown_item.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class AppDropdown;

// The choices of the forms' dropdowns, from the server's metadata lists.
namespace DropdownChoices {

// One choice a map: its id as text and `labelOf` it; maps without an id, and a repeated id, give
// none.
QList<DropdownItem> fromJson(const QList<Json> &items,
                             const std::function<QString(const Json &)> &labelOf);
// The label from the first of `keys` the map holds.
QList<DropdownItem> fromJson(const QList<Json> &items, JsonReader::Keys keys);

bool contains(const QList<DropdownItem> &items, const QString &value);

// A chosen value the list lacks stays chosen, as `text` (nothing is added for an empty value or
// text).
void keep(QList<DropdownItem> &items, const QString &value, const QString &text);

// Shows `items` and `value`; the items are replaced only when they changed, so that an open menu
// is not disturbed.
void show(AppDropdown *dropdown, const QList<DropdownItem> &items, std::optional<QString> value);

} // namespace DropdownChoices
