#pragma once

#include "core/utils/json.h"
#include "ui/dropdown_item.h"

#include <QList>

// The dropdown items of the server's places ({id, name}: countries, states, cities): one per place
// whose id is a whole number; the others cannot be chosen.
QList<DropdownItem> placeItems(const QList<Json> &places);
