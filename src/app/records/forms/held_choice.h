#pragma once

#include "ui/dropdown_item.h"

#include <QList>
#include <QString>
#include <optional>

// A choice of a form opened on a record, as the record holds it: its value (an id as text) and
// the name the record gives it. While the choice's list is missing or failed to load, the choice
// still shows by that name; a choice the user never touched goes back as the record held it, so a
// list that could not be loaded never wipes what the record holds.
struct HeldChoice {
    std::optional<QString> value;
    QString name;
    bool touched = false;

    // `items`, or, while they are missing (none) or `failed` and the choice is untouched, the held
    // value alone under its name.
    QList<DropdownItem> shownItems(const QList<DropdownItem> &items, bool failed) const;
    // What goes to the server: the record's value while untouched (when it held one), else the
    // value the field shows.
    std::optional<QString> sent(const std::optional<QString> &shown) const;
};
