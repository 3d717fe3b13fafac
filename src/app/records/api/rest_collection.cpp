/*
 * Reads the paged lists and single records of a REST collection and sends its creates, updates and
 * deletes through the shared ApiClient. A list load goes page by page: readPages fetches a body,
 * readPage decodes, checks and converts it on a pool worker, and the taker gets the result before
 * the next page is asked for. Each page's items are handed to the next read, which is how a server
 * repeating itself is noticed. Writes go out as JSON or as a multipart form, depending on the
 * WriteForm and on whether there are files.
 */
#include "records/api/rest_collection.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "core/utils/shared_texts.h"
#include "records/api/api_client.h"

#include <QDebug>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <qcoro/qcorofuture.h>
#include <stdexcept>

namespace {

// Accepts only the JSON boolean true: 1, "true" and a missing key all give false.
bool collectionIsTrue(const Json &answer, const char *key) {
    if (!answer.is_object())
        return false;
    const auto it = answer.find(key);
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

const Json *objectAt(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    return value && value->is_object() ? value : nullptr;
}

// With flattenArrays, {"ids": [7, 9]} becomes the fields ids[0] and ids[1], and an empty array
// adds no field at all. Without it the whole array goes through textOf as one value.
MultipartFields textFields(const Json &fields, const WriteForm &form) {
    MultipartFields result;
    if (!fields.is_object())
        return result;
    auto textOf = [&form](const Json &value) {
        return form.textForm ? form.textForm(value) : JsonReader::text(value);
    };
    for (const auto &[key, value] : fields.items()) {
        const QString name = JsonReader::fromUtf8(key);
        if (form.flattenArrays && value.is_array()) {
            for (size_t index = 0; index < value.size(); ++index)
                result.append({name + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'),
                               textOf(value.at(index))});
        } else {
            result.append({name, textOf(value)});
        }
    }
    return result;
}

// Reads every file before anything is sent; an unreadable file fails the whole operation.
QList<MultipartFile> readFiles(const FileEntries &files, const WriteForm &form) {
    QList<MultipartFile> parts;
    for (const auto &[field, path] : files) {
        parts.append(MultipartFile::fromPath(field, path));
        if (form.octetStreamFiles)
            parts.last().contentType = QStringLiteral("application/octet-stream");
    }
    return parts;
}

// Null or any other non-object is sent as {} instead of as a bare value.
Json jsonBody(const Json &fields) {
    return fields.is_object() ? fields : Json::object();
}

} // namespace

namespace DeleteRules {

bool successTrue(const Json &answer) {
    return collectionIsTrue(answer, "success");
}

// Either flag is enough: `success` false with `status` true still counts as confirmed.
bool successOrStatusTrue(const Json &answer) {
    return collectionIsTrue(answer, "success") || collectionIsTrue(answer, "status");
}

// The list and record readers below use this test too, so a change here alters reads as well as
// deletes.
bool statusTrue(const Json &answer) {
    return collectionIsTrue(answer, "status");
}

} // namespace DeleteRules

// An empty pattern must stay a default QRegularExpression, because anchoring it would give a
// non-empty one and defeat the test in isLocalId. Anchoring makes the pattern cover the whole id:
// with `tmp\d+`, `tmp12` is local and `xtmp12` is not.
RestCollection::RestCollection(QString path, const QString &localIdPattern, int perPage,
                               int maxPages, FirstPage firstPage, ListItems items,
                               std::string listKey)
    : m_path(std::move(path))
    , m_localId(localIdPattern.isEmpty()
                    ? QRegularExpression()
                    : QRegularExpression(QRegularExpression::anchoredPattern(localIdPattern)))
    , m_perPage(perPage)
    , m_maxPages(maxPages)
    , m_firstPage(firstPage)
    , m_items(items)
    , m_listKey(std::move(listKey)) {}

// The emptiness test is needed because an empty regular expression matches every string, which
// would make every id local.
bool RestCollection::isLocalId(const QString &id) const {
    return !m_localId.pattern().isEmpty() && m_localId.match(id).hasMatch();
}

// Percent-encoding leaves dots alone, so `.` and `..` would survive recordPath and be folded by
// URL resolution: `/items/..` would address the parent of the collection.
bool RestCollection::isServerId(const QString &id) const {
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !isLocalId(id);
}

// Encoding keeps the id within one path segment: `a/b` becomes `a%2Fb`, and a `?` cannot start a
// query. The encoded bytes are ASCII, so fromLatin1 loses nothing.
QString RestCollection::recordPath(const QString &collectionPath, const QString &id) {
    return collectionPath + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString RestCollection::recordPath(const QString &id) const {
    return recordPath(m_path, id);
}

// ---- Reading ------------------------------------------------------------------------------------

namespace {

// The list of a list answer: `data`.`data` when `data` is an object, else `data` itself.
const Json *collectionListIn(const Json &answer) {
    const Json *data = JsonReader::find(answer, {"data"});
    if (data && data->is_object()) {
        const auto inner = data->find("data");
        if (inner != data->end() && inner->is_array())
            return &*inner;
    } else if (data && data->is_array()) {
        return data;
    }
    // A missing `data`, a scalar, and an object without an inner array all end here; a caller that
    // must tell them apart has to look at `data` again, as readPage does.
    return nullptr;
}

} // namespace

// Null means that no `data` was found, which readPage takes as an empty page, while a `data`
// without a usable list throws. The pointer returned reaches into `answer`, which must outlive it.
const Json *RestCollection::keyedListOf(const Json &answer, const std::string &listKey) {
    const Json *data = JsonReader::find(answer, {"data"});
    if (!data)
        return nullptr;
    if (data->is_array())
        return data;
    if (data->is_object()) {
        // The collection's own key wins over "data", and a key whose value is not an array is
        // passed over.
        for (const std::string &key : {listKey, std::string("data")}) {
            const auto list = data->find(key);
            if (list != data->end() && list->is_array())
                return &*list;
        }
    }
    throw std::runtime_error("The list answer holds no list");
}

namespace {

// The object elements of a list, the others counted in `skipped`.
QList<Json> objectsOf(const Json &list, qsizetype *skipped) {
    QList<Json> items;
    items.reserve(qsizetype(list.size()));
    for (const Json &element : list) {
        // The count is added to, not reset, so the caller must start it at zero.
        if (element.is_object())
            items.append(element);
        else if (skipped)
            ++*skipped;
    }
    return items;
}

} // namespace

std::optional<QList<Json>> RestCollection::objectItemsOf(const Json &answer, qsizetype *skipped) {
    const Json *list = collectionListIn(answer);
    // Zeroed before the early return, so the count is also valid when there is no list.
    if (skipped)
        *skipped = 0;
    if (!list)
        return std::nullopt;
    return objectsOf(*list, skipped);
}

// The flag is judged first, so an unconfirmed answer gives ListNotConfirmed even when it has no
// list either.
QList<Json> RestCollection::confirmedObjectItems(const Json &answer, qsizetype *skipped) {
    if (!DeleteRules::statusTrue(answer))
        throw ListNotConfirmed();
    std::optional<QList<Json>> items = objectItemsOf(answer, skipped);
    if (!items)
        throw std::runtime_error("The list answer holds no list");
    return std::move(*items);
}

// Does not throw: an unconfirmed answer, a missing `data` and a `data` that is not an object all
// give nullopt, and the caller cannot tell which it was.
std::optional<Json> RestCollection::confirmedData(const Json &answer) {
    const auto data = answer.is_object() ? answer.find("data") : answer.end();
    if (!DeleteRules::statusTrue(answer) || data == answer.end() || !data->is_object())
        return std::nullopt;
    return *data;
}

QList<Json> RestCollection::itemsOf(const Json &answer) {
    const Json *list = collectionListIn(answer);
    QList<Json> items;
    // No list counts as an empty one here, where confirmedObjectItems throws.
    if (!list)
        return items;
    // A list with a stray element is not trusted at all, so that a partial list never replaces a
    // whole one.
    for (const Json &element : *list) {
        if (!element.is_object())
            throw std::runtime_error("The list answer holds an element that is not an object");
    }
    // Filled only after the whole list has passed, so nothing is copied from a list that is
    // refused.
    items.reserve(qsizetype(list->size()));
    for (const Json &element : *list)
        items.append(element);
    return items;
}

// Tries `last_page`, then `next_page_url`, then `links.next`, and the first one found decides.
// Nullopt means the answer says nothing about paging, and readPage then goes by the page size.
std::optional<bool> RestCollection::morePages(const Json &answer, int page) {
    // Page numbers: the paginator object as `data`, or a `meta` object at the top or inside it.
    QList<const Json *> holders;
    const Json *data = objectAt(answer, "data");
    if (data)
        holders.append(data);
    if (const Json *meta = objectAt(answer, "meta"))
        holders.append(meta);
    if (data) {
        if (const Json *meta = objectAt(*data, "meta"))
            holders.append(meta);
    }
    // The top level comes last, so fields in `data` or `meta` win over those beside them.
    holders.append(&answer);
    for (const Json *holder : holders) {
        if (const Json *last = JsonReader::find(*holder, {"last_page"})) {
            const Json *current = JsonReader::find(*holder, {"current_page"});
            // Without `current_page` the page asked for stands in: page 2 with `last_page` 5 gives
            // 2 < 5, so more follow, while 5 of 5 ends the load.
            const qint64 at = current ? JsonReader::_toInt(*current) : page;
            return at < JsonReader::_toInt(*last);
        }
    }
    // A link to the next page: present and not null/empty means more.
    for (const Json *holder : holders) {
        if (const Json *next = JsonReader::findPresent(*holder, {"next_page_url"}))
            return !JsonReader::text(*next).isEmpty();
    }
    // `data` is null here when the answer's `data` is absent or not an object, such as a plain
    // list.
    for (const Json *holder : {&answer, data}) {
        if (!holder)
            continue;
        if (const Json *links = objectAt(*holder, "links")) {
            if (const Json *next = JsonReader::findPresent(*links, {"next"}))
                return !JsonReader::text(*next).isEmpty();
        }
    }
    return std::nullopt;
}

namespace {

// What decides whether another page is asked for.
struct PageRules {
    int page = 1;
    int perPage = 0; // 0: no page size was asked, only paging fields tell of more pages
    int maxPages = RestCollection::defaultMaxPages;
    ListItems items = ListItems::Objects;
    // Not owned: it points at the collection's m_listKey, so the collection must stay alive until
    // the worker is done.
    const std::string *listKey = nullptr; // the collection's, when it has one
};

// One answer as read on a worker.
struct PageRead {
    // The type is erased so that one paging loop serves every kind of record; only the taker
    // paired with the reader knows what to cast it to.
    std::shared_ptr<void> read; // the items made into what the caller keeps; none when repeated
    QList<Json> items;          // kept while more pages follow, to tell a page that repeats
    bool more = false;
    bool capped = false;   // more were said to follow, but maxPages were read
    qsizetype skipped = 0; // elements left out (not objects)
};

using PageReader = std::function<std::shared_ptr<void>(const QList<Json> &items)>;

// The checks that refuse a page by throwing all run before `reader`, so a refused page is never
// made into records.
PageRead readPage(const AnswerBody &body, const PageRules &rules, const QList<Json> &previous,
                  const PageReader &reader) {
    const Json answer = ApiClient::decodeAnswer(body);
    PageRead result;
    QList<Json> items;
    if (rules.listKey) {
        if (rules.items == ListItems::ConfirmedObjects && !DeleteRules::statusTrue(answer))
            throw ListNotConfirmed();
        if (const Json *list = RestCollection::keyedListOf(answer, *rules.listKey))
            items = objectsOf(*list, &result.skipped);
        // Only the Objects rule fails on a stray element; ConfirmedObjects and SkipStrays carry on
        // with the rest and report the count.
        if (rules.items == ListItems::Objects && result.skipped > 0)
            throw std::runtime_error("The list answer holds an element that is not an object");
    } else if (rules.items == ListItems::ConfirmedObjects) {
        items = RestCollection::confirmedObjectItems(answer, &result.skipped);
    } else if (rules.items == ListItems::SkipStrays) {
        // An object without a list is an empty page; a `data` that is neither is no list at all
        // and must not empty the rows held.
        if (std::optional<QList<Json>> read =
                RestCollection::objectItemsOf(answer, &result.skipped))
            items = std::move(*read);
        else if (const Json *data = JsonReader::find(answer, {"data"}); data && !data->is_object())
            throw std::runtime_error("The list answer holds no list");
    } else {
        items = RestCollection::itemsOf(answer);
    }
    // A page of nothing but strays is an error, since taking it as empty could clear the rows
    // held. A single object among them is enough to pass.
    if (rules.items == ListItems::SkipStrays && items.isEmpty() && result.skipped > 0)
        throw std::runtime_error("The list answer holds no records");
    // A server that ignores `page` answers the same page again: nothing more to read.
    if (rules.page > 1 && items == previous) {
        // The repeated page's strays were counted the first time. `read` stays null and `more`
        // false, which ends the load without adding records twice.
        result.skipped = 0;
        return result;
    }
    const std::optional<bool> paging = RestCollection::morePages(answer, rules.page);
    // The guess for answers without paging fields: with perPage 50, a page of 50 items asks for
    // another and one of 49 ends the load.
    const bool full = rules.perPage > 0 && items.size() >= rules.perPage;
    // An empty page ends the load even when the paging fields promise more; otherwise such a
    // server would be asked again until maxPages.
    result.more = paging.value_or(full) && !items.isEmpty();
    // With maxPages 3, page 3 is still read and delivered, but as the last one.
    if (result.more && rules.page >= rules.maxPages) {
        result.more = false;
        result.capped = true;
    }
    result.read = reader(items);
    // On the last page `items` is left to be freed here, on the worker, as no later page will be
    // compared with it.
    if (result.more)
        result.items = std::move(items);
    return result;
}

// readPage on a worker of the global pool. Whatever the worker decoded and does not hand back
// (the whole answer, the previous page) is freed there too. The records of every page of one load
// share the texts they repeat (`texts`, used by one page at a time).
QCoro::Task<PageRead> readPageOffThread(AnswerBody body, PageRules rules, QList<Json> previous,
                                        PageReader reader, std::shared_ptr<SharedTexts> texts) {
    // QPromise cannot be copied, so this coroutine and the worker's lambda share one through a
    // pointer.
    auto promise = std::make_shared<QPromise<PageRead>>();
    QFuture<PageRead> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, body = std::move(body), rules, previous = std::move(previous),
         reader = std::move(reader), texts = std::move(texts)]() mutable {
            // Moving the captures into locals ties their release to the end of this call, not to
            // the lifetime of the lambda object.
            const AnswerBody answer = std::move(body);
            const QList<Json> before = std::move(previous);
            try {
                // Must be in place before readPage, which makes the records. readPages awaits each
                // page before starting the next, so no two workers use `texts` at once.
                const SharedTexts::Scope sharing(*texts);
                promise->addResult(readPage(answer, rules, before, reader));
            } catch (...) {
                // An exception must not leave the pool's thread; stored in the promise, it is
                // rethrown by the co_await below.
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
    co_return co_await future;
}

} // namespace

// Pages are asked for strictly in turn, because only page n tells whether page n+1 exists. Members
// are used after each co_await, so the collection must outlive the task. When a fetch or a read
// throws, the load ends there, and the pages before it have already gone to `take`.
QCoro::Task<> RestCollection::readPages(Json query, PageReader read, PageTaker take,
                                        std::shared_ptr<qsizetype> skipped) const {
    // Setting a key on an array or a string would throw, so any other shape is replaced by an
    // empty object.
    if (!query.is_object())
        query = Json::object();
    const bool perPage = m_firstPage == FirstPage::PerPage;
    if (perPage)
        query["per_page"] = m_perPage;
    QList<Json> previous;
    auto texts = std::make_shared<SharedTexts>();
    for (int page = 1;; ++page) {
        Json pageQuery = query;
        if (page > 1)
            pageQuery["page"] = page;
        AnswerBody body = co_await ApiClient::instance().getBody(m_path, std::move(pageQuery));
        // Without a page size the rules carry 0, which turns off the full-page guess. An empty
        // list key becomes null and so selects the unkeyed branches of readPage.
        const PageRules rules{page, perPage ? m_perPage : 0, m_maxPages, m_items,
                              m_listKey.empty() ? nullptr : &m_listKey};
        // A fresh copy for each round, since it is moved to the worker and `read` is needed again
        // for the next page.
        PageReader reader = read;
        PageRead result = co_await readPageOffThread(std::move(body), rules, std::move(previous),
                                                     std::move(reader), texts);
        // A total over the whole load, raised before `take` so that the taker already sees this
        // page's share.
        if (skipped)
            *skipped += result.skipped;
        if (result.skipped > 0)
            qCDebug(lcApi).noquote() << QStringLiteral("%1: page %2 left out %3 elements that are "
                                                       "not objects")
                                            .arg(m_path)
                                            .arg(page)
                                            .arg(result.skipped);
        if (result.capped)
            qCDebug(lcApi).noquote()
                << QStringLiteral("%1: stopped after %2 pages").arg(m_path).arg(m_maxPages);
        // Called for a repeated page too, with a null pointer and `more` false, so the taker
        // learns in every completed load that it is over.
        take(std::move(result.read), result.more);
        if (!result.more)
            break;
        // Refills what was moved to the worker above; the next read compares its own items with
        // it.
        previous = std::move(result.items);
    }
}

// `onPage` gets everything read so far, not just the new page: pages of 50 and 20 items give it
// 50, then 70.
QCoro::Task<QList<Json>> RestCollection::list(Json query, PageSink onPage) const {
    auto all = std::make_shared<QList<Json>>();
    PageReader reader = [](const QList<Json> &items) -> std::shared_ptr<void> {
        return std::make_shared<QList<Json>>(items);
    };
    PageTaker taker = [all, onPage](std::shared_ptr<void> page, bool more) {
        // The cast is valid only because the reader above makes exactly this type; change the two
        // together.
        if (page)
            *all += *static_cast<QList<Json> *>(page.get());
        if (onPage)
            onPage(*all, more);
    };
    co_await readPages(std::move(query), std::move(reader), std::move(taker));
    co_return QList<Json>(std::move(*all));
}

QCoro::Task<std::optional<Json>> RestCollection::detail(QString id) const {
    if (!isServerId(id))
        co_return std::nullopt;
    const Json answer = co_await ApiClient::instance().get(recordPath(id));
    // Strict: a `data` of the wrong type throws, while a missing one gives nullopt, just like an
    // id that is not the server's.
    co_return recordOf(answer, true);
}

// `subPath` is appended as it stands, so it must bring its own leading slash and encoding.
QCoro::Task<Json> RestCollection::getAt(QString subPath, Json query) const {
    co_return co_await ApiClient::instance().get(m_path + subPath, std::move(query));
}

// Leaves the body undecoded, so that the caller can have a large answer decoded on a worker.
QCoro::Task<AnswerBody> RestCollection::getBodyAt(QString subPath, Json query) const {
    co_return co_await ApiClient::instance().getBody(m_path + subPath, std::move(query));
}

std::optional<Json> RestCollection::recordOf(const Json &answer, bool strict) {
    const Json *data = JsonReader::find(answer, {"data"});
    if (!data)
        return std::nullopt;
    if (!data->is_object()) {
        if (strict)
            throw std::runtime_error("The answer's data is not an object");
        return std::nullopt;
    }
    return *data;
}

// ---- Writing ------------------------------------------------------------------------------------

QCoro::Task<Json> RestCollection::add(Json fields, FileEntries files, WriteForm form) const {
    // Without jsonWithoutFiles even a write that has no files goes out as a multipart form.
    if (form.jsonWithoutFiles && files.isEmpty())
        co_return co_await ApiClient::instance().post(m_path, jsonBody(fields));
    QList<MultipartFile> parts = readFiles(files, form);
    co_return co_await ApiClient::instance().multipartRequest(m_path, textFields(fields, form),
                                                              std::move(parts));
}

QCoro::Task<Json> RestCollection::update(QString id, Json fields, FileEntries files,
                                         WriteForm form) const {
    // Throws where detail and remove return quietly, so an edit that was never sent cannot pass
    // for a saved one.
    if (!isServerId(id))
        throw std::invalid_argument("Not a server record");
    const QString address = recordPath(id);
    if (form.jsonWithoutFiles && files.isEmpty())
        co_return co_await ApiClient::instance().put(address, jsonBody(fields));
    QList<MultipartFile> parts = readFiles(files, form);
    MultipartFields text = textFields(fields, form);
    // Tells a server that supports method override to treat the form as a PUT; the JSON branch
    // above sends a real one.
    text.append({QStringLiteral("_method"), QStringLiteral("PUT")});
    co_return co_await ApiClient::instance().multipartRequest(address, std::move(text),
                                                              std::move(parts));
}

QCoro::Task<DeleteAnswer> RestCollection::remove(QString id, DeleteRule rule) const {
    DeleteAnswer result;
    if (!isServerId(id))
        co_return result;
    const Json answer = co_await ApiClient::instance().deleteRequest(recordPath(id));
    // Reached only when deleteRequest did not throw. `sent` with `confirmed` false thus means that
    // the server answered but the rule was not met, as with {"success": false} under successTrue.
    result.sent = true;
    result.confirmed = rule(answer);
    result.message = JsonReader::readText(answer, {"message"});
    co_return result;
}
