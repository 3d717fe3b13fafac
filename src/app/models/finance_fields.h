#pragma once

#include "core/utils/json_reader.h"

#include <QString>
#include <optional>

// Reading rules the finance records share.
namespace FinanceFields {

// The first of `keys` inside the object under `outer`; none when `outer` is absent. Consulted,
// `outer` must hold an object: anything else fails the record's read.
inline std::optional<QString> nestedText(const Json &json, std::string_view outer,
                                         JsonReader::Keys keys) {
    const Json *nested = JsonReader::strictObject(json, outer);
    if (!nested)
        return std::nullopt;
    return JsonReader::readOptionalText(*nested, keys);
}

} // namespace FinanceFields
