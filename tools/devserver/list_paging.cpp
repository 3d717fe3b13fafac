/*
 * Cuts a stored list down to the slice a request asks for and wraps it in its paging fields. The
 * query decides whether paging applies: an empty result from pageOfList tells the caller to answer
 * with wholeList instead. Both fetch their rows through rowAt, which turns a position in the
 * answer into an index of the stored list, so order and view work alike in both.
 */
#include "list_paging.h"

#include <QUrlQuery>

#include <algorithm>

namespace {
constexpr qint64 kDefaultPerPage = 15;
constexpr qint64 kMaxPerPage = 1000;

// The whole number a query parameter holds, or nothing for an absent or odd one.
std::optional<qint64> numberOf(const QUrlQuery &query, const QString &name) {
    if (!query.hasQueryItem(name))
        return std::nullopt;
    bool ok = false;
    const qint64 value = query.queryItemValue(name).trimmed().toLongLong(&ok);
    // A failed conversion also yields 0, so `ok` is what keeps odd text (default used) apart from
    // a sent 0 (clamped to 1).
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The row at `position` of the list in `order`, through `view`.
Json rowAt(const QList<Json> &records, qint64 position, ListOrder order, const RowView &view) {
    const Json &record =
        records.at(order == ListOrder::NewestFirst ? records.size() - 1 - position : position);
    return view ? view(record) : record;
}
} // namespace

std::optional<Json> pageOfList(const QList<Json> &records, const QUrlQuery &query, ListOrder order,
                               const RowView &view) {
    const QString perPageKey = QStringLiteral("per_page");
    const QString pageKey = QStringLiteral("page");
    if (!query.hasQueryItem(perPageKey) && !query.hasQueryItem(pageKey))
        return std::nullopt;

    const qint64 perPage =
        std::clamp(numberOf(query, perPageKey).value_or(kDefaultPerPage), qint64(1), kMaxPerPage);
    const qint64 page = std::max(numberOf(query, pageKey).value_or(1), qint64(1));
    const qint64 total = records.size();
    // Rounds up: 31 records at 15 a page give (31 + 14) / 15 = 3 pages. An empty list still has
    // page 1.
    const qint64 lastPage = std::max(qint64(1), (total + perPage - 1) / perPage);

    Json list = Json::array();
    // Compared before multiplying, so a huge page number cannot overflow.
    if (page <= lastPage) {
        const qint64 first = (page - 1) * perPage;
        for (qint64 i = first; i < std::min(total, first + perPage); ++i)
            list.push_back(rowAt(records, i, order, view));
    }
    Json answer = Json::object();
    answer["data"] = std::move(list);
    answer["current_page"] = page;
    answer["last_page"] = lastPage;
    answer["per_page"] = perPage;
    answer["total"] = total;
    return answer;
}

Json wholeList(const QList<Json> &records, ListOrder order, const RowView &view) {
    Json list = Json::array();
    for (qint64 i = 0; i < records.size(); ++i)
        list.push_back(rowAt(records, i, order, view));
    return list;
}
