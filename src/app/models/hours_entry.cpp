#include "models/hours_entry.h"

#include "core/utils/json_reader.h"

QList<HoursEntry> HoursEntry::listOf(const Json &hours, const char *list,
                                     const std::array<const char *, 3> &keys) {
    QList<HoursEntry> entries;
    const Json *held = JsonReader::find(hours, {list});
    if (!held || !held->is_array())
        return entries; // a list of another kind shows nothing
    // Read in place: a year of holidays is thousands of objects not worth copying first.
    entries.reserve(qsizetype(held->size()));
    for (const Json &object : *held) {
        if (!object.is_object())
            continue;
        HoursEntry entry;
        if (const Json *id = JsonReader::find(object, {"id"})) {
            entry.id = JsonReader::text(*id);
            entry.wholeId = JsonReader::tryParseInt(*id);
        }
        entry.first = JsonReader::readText(object, {keys[0]});
        entry.second = JsonReader::readText(object, {keys[1]});
        entry.third = JsonReader::readText(object, {keys[2]});
        entries.append(std::move(entry));
    }
    return entries;
}

QList<HoursEntry> HoursEntry::businessHoursOf(const Json &hours) {
    return listOf(hours, "business_hours", {"day", "from", "to"});
}

QList<HoursEntry> HoursEntry::holidaysOf(const Json &hours) {
    return listOf(hours, "holidays", {"date", "title", "description"});
}
