/*
 * Turns a decoded list answer into its object entries, refusing an unconfirmed one by exception,
 * so that an empty result stands for a confirmed answer.
 */
#include "records/api/flagged_list.h"

#include "records/api/rest_collection.h"

#include <stdexcept>

QList<Json> FlaggedList::objects(const Json &answer, const char *flag, qsizetype *skipped) {
    if (skipped)
        *skipped = 0;
    // A non-object answer takes its own end() and so fails the next check like a missing flag.
    const auto confirmed = answer.is_object() ? answer.find(flag) : answer.end();
    if (confirmed == answer.end() || !confirmed->is_boolean() || !confirmed->get<bool>())
        throw ListNotConfirmed();
    const auto data = answer.find("data");
    QList<Json> items;
    if (data == answer.end() || data->is_null())
        return items;
    if (!data->is_array())
        throw std::runtime_error("The list answer's data is not a list");
    for (const Json &entry : *data) {
        if (entry.is_object())
            items.append(entry);
        else if (skipped)
            ++*skipped;
    }
    return items;
}
