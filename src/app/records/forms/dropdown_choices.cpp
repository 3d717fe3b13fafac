/*
 * Turns server lists into dropdown choices and shows them. `fromJson` builds a list without
 * repeated ids, `keep` can then add a chosen value the list lacks, and `show` puts the list and
 * then the value on the dropdown.
 */
#include "records/forms/dropdown_choices.h"

#include "ui/app_dropdown.h"

#include <QSet>
#include <algorithm>

QList<DropdownItem> DropdownChoices::fromJson(const QList<Json> &items,
                                              const std::function<QString(const Json &)> &labelOf) {
    QList<DropdownItem> choices;
    QSet<QString> taken;
    for (const Json &item : items) {
        const QString id = JsonReader::readText(item, {"id"});
        // The first map with an id wins: ids 1, 2, 1 give two choices, and the label of the second
        // 1 is not read.
        if (id.isEmpty() || taken.contains(id))
            continue;
        taken.insert(id);
        choices.append(DropdownItem{id, labelOf(item)});
    }
    return choices;
}

QList<DropdownItem> DropdownChoices::fromJson(const QList<Json> &items, JsonReader::Keys keys) {
    return fromJson(items, [keys](const Json &item) { return JsonReader::readText(item, keys); });
}

bool DropdownChoices::contains(const QList<DropdownItem> &items, const QString &value) {
    return std::any_of(items.cbegin(), items.cend(),
                       [&value](const DropdownItem &item) { return item.value == value; });
}

void DropdownChoices::keep(QList<DropdownItem> &items, const QString &value, const QString &text) {
    if (!value.isEmpty() && !text.isEmpty() && !contains(items, value))
        items.append(DropdownItem{value, text});
}

void DropdownChoices::show(AppDropdown *dropdown, const QList<DropdownItem> &items,
                           std::optional<QString> value) {
    if (dropdown->items() != items)
        dropdown->setItems(items);
    // The value is set even when the items were left alone, because it can change by itself.
    dropdown->setValue(std::move(value));
}
