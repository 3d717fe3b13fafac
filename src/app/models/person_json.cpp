/*
 * Converts custom-field answers between a list of {"id", "answer"} objects and a map from field id
 * to answer, and reads real numbers out of loosely typed values. Lists are folded into the map in
 * one place, mergeCustomFieldList, which changes the object it is given.
 */
#include "models/person_json.h"

#include <cmath>

namespace PersonJson {

std::optional<double> parseReal(const Json &value) {
    bool ok = false;
    const double number = JsonReader::text(value).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

Json parseCustomFieldList(const Json &list) {
    Json answers = Json::object();
    mergeCustomFieldList(answers, list);
    return answers;
}

void mergeCustomFieldList(Json &answers, const Json &list) {
    if (!list.is_array())
        return;
    if (!answers.is_object())
        answers = Json::object();
    for (const Json &element : list) {
        if (!element.is_object())
            continue;
        const auto id = element.find("id");
        const QString key = id == element.end() ? QString() : JsonReader::text(*id);
        const auto answer = element.find("answer");
        // Ids 4, 7, 4 with answers A, B, C end as 4: C, 7: B. Elements without an id share one
        // entry, and a missing answer is stored as null.
        answers[JsonReader::toUtf8(key)] = answer == element.end() ? Json() : *answer;
    }
}

std::optional<Json> readCustomFields(const Json &object) {
    if (!object.is_object())
        return std::nullopt;
    const auto list = object.find("customField");
    // An empty list still counts as an answer set: it gives an empty object, and `customFields` is
    // not consulted.
    if (list != object.end() && list->is_array())
        return parseCustomFieldList(*list);
    // Anything but an object here is unreadable and counts as no answers.
    if (const Json *map = JsonReader::find(object, {"customFields"}); map && map->is_object())
        return *map;
    return std::nullopt;
}

Json writeCustomFields(const Json &answers) {
    Json list = Json::array();
    if (!answers.is_object())
        return list;
    for (const auto &[id, answer] : answers.items())
        list.push_back(Json{{"id", id}, {"answer", answer}});
    return list;
}

} // namespace PersonJson
