#pragma once

#include "core/utils/json_reader.h"

#include <QString>
#include <optional>

// Reading rules the finance records share.
namespace FinanceFields {

// The first of `keys` inside the object under `outer`; none when `outer` holds no object.
inline std::optional<QString> nestedText(const Json &json, std::string_view outer,
                                         JsonReader::Keys keys) {
    const Json *nested = JsonReader::find(json, {outer});
    if (!nested || !nested->is_object())
        return std::nullopt;
    return JsonReader::readOptionalText(*nested, keys);
}

// The objects of a list value, in order; anything else gives none.
inline QList<Json> objectsOf(const Json *value) {
    QList<Json> objects;
    if (!value || !value->is_array())
        return objects;
    for (const Json &element : *value)
        if (element.is_object())
            objects.append(element);
    return objects;
}

} // namespace FinanceFields
