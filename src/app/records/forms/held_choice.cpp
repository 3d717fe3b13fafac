/*
 * The two methods fall back to the held value only while it is non-empty and untouched; otherwise
 * they hand their argument back unchanged.
 */
#include "records/forms/held_choice.h"

QList<DropdownItem> HeldChoice::shownItems(const QList<DropdownItem> &items, bool failed) const {
    if (touched || (!items.isEmpty() && !failed) || !value || value->isEmpty() ||
        name.trimmed().isEmpty())
        return items;
    return {DropdownItem{*value, name.trimmed()}};
}

std::optional<QString> HeldChoice::sent(const std::optional<QString> &shown) const {
    if (!touched && value && !value->isEmpty())
        return value;
    return shown;
}
