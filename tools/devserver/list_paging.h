#pragma once

#include <QList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

using Json = nlohmann::ordered_json;

class QUrlQuery;

// How a list answer shows each stored record (names of linked records filled in); none: as stored.
// Applied only to the rows an answer holds, so that a page of a large collection costs its page.
using RowView = std::function<Json(const Json &record)>;

// The order a list answer gives: as stored (oldest first), or newest first.
enum class ListOrder { AsStored, NewestFirst };

// Paging of a collection's list, as a paging server answers it: a request that names `per_page`
// or `page` gets {"data": [the page's records], "current_page", "last_page", "per_page",
// "total"}; one that names neither gets nothing here and is answered the whole list.
// `per_page` is 15 when absent, and is kept within 1 to 1000; a `page` that is not a number or
// below 1 is page 1; a page past the last is an empty list with the same paging fields.
std::optional<Json> pageOfList(const QList<Json> &records, const QUrlQuery &query,
                               ListOrder order = ListOrder::AsStored, const RowView &view = {});

// The whole list as one array, in `order`, each row through `view`.
Json wholeList(const QList<Json> &records, ListOrder order = ListOrder::AsStored,
               const RowView &view = {});
