#pragma once

#include <QList>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class QUrlQuery;

// Paging of a collection's list, as a paging server answers it: a request that names `per_page`
// or `page` gets {"data": [the page's records], "current_page", "last_page", "per_page",
// "total"}; one that names neither gets nothing here and is answered the whole list.
// `per_page` is 15 when absent, and is kept within 1 to 1000; a `page` that is not a number or
// below 1 is page 1; a page past the last is an empty list with the same paging fields.
std::optional<Json> pageOfList(const QList<Json> &records, const QUrlQuery &query);
