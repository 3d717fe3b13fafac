#pragma once

#include "core/utils/json_reader.h"

#include <QString>
#include <optional>

// Field rules shared by the person records (customers, employees, support staff, accountants and
// branch administrators), built on JsonReader.
namespace PersonJson {

// The value's text form read as a real number; none when it is not a finite one.
std::optional<double> parseReal(const Json &value);

// Custom-field answers as an object from field id to answer, in the order the ids first appeared:
// from the list under `customField`, else the object under `customFields`, else none.
std::optional<Json> readCustomFields(const Json &object);

// The answers of a `customField` list: one entry per object element (key: its `id` as text,
// value: its `answer`); a later element with the same id replaces the answer in place.
Json parseCustomFieldList(const Json &list);

// Adds the entries of `list` (a `customField` list) over `answers`, keeping their order.
void mergeCustomFieldList(Json &answers, const Json &list);

// The `customField` list written for the answers: {"id", "answer"} per entry, in order.
Json writeCustomFields(const Json &answers);

} // namespace PersonJson
