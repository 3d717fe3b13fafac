#pragma once

// The ids of a list in its order: each record's `id`, or the text form of each JSON item's `id`
// (empty where it has none).

#include "core/utils/json.h"
#include "core/utils/json_reader.h"

#include <QList>
#include <QStringList>

template <typename Record> QStringList idsOf(const QList<Record> &records) {
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.id);
    return ids;
}

inline QStringList idsOf(const QList<Json> &items) {
    QStringList ids;
    for (const Json &item : items)
        ids.append(JsonReader::readText(item, {"id"}));
    return ids;
}

inline QStringList idsOf(const Json &list) {
    QStringList ids;
    for (const Json &item : list)
        ids.append(JsonReader::readText(item, {"id"}));
    return ids;
}
