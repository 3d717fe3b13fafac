#pragma once

// The records frame: every record area is built from the same pieces, described per record type
// only by its differences.
// - records/store/field_table.h: a record's plain fields listed once (member, keys read in order,
//   key written, keys merged from a sent form); it drives fromJson, toJson and merging.
// - records/api/rest_collection.h (this file): the REST calls of one collection: the list with
//   all its pages (as JSON, or as records read off the UI thread: `records<T>`), one record's
//   detail, add and update as JSON or multipart, delete with the
//   call's confirmation rule. Ids travel as one percent-encoded path segment; ids no server
//   record can have (empty, "." or "..", the collection's local ids) are never sent.
// - records/store/list_state.h: one list a holder keeps: loading flag, latest load wins, writes
//   outdate older loads, optimistic removals rolled back at their old places.
// - records/store/record_store.h: RecordStore<T>, a list with its loads and its optimistic or
//   confirmed writes; a holder is a set of stores plus its records' own rules.
// - records/store/write_outcome.h: the one outcome of every holder's write ({ok, message,
//   description}) and the texts of failures (failureText, failureDescription).
// - records/lists/record_list_page.h, records/forms/record_form_rows.h,
//   records/detail/record_detail_panel.h: the list page, the form rows bound to record members and
//   the typed detail panel.
// A failed load throws (ApiException, or std::runtime_error for an unreadable answer); an empty
// list is a load that succeeded.

#include "core/utils/json.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Files of a form: pairs of multipart field name and local path.
using FileEntries = QList<QPair<QString, QString>>;

// How a write's fields travel.
struct WriteForm {
    // JSON when no file is given (else always multipart).
    bool jsonWithoutFiles = true;
    // A JSON array under K becomes the fields K[0], K[1], ... (else one field K).
    bool flattenArrays = true;
    // Every file part typed application/octet-stream (else by its content).
    bool octetStreamFiles = false;
    // The multipart text of one value.
    QString (*textForm)(const Json &value) = nullptr;
};

// Whether the answer to a delete confirms it.
using DeleteRule = bool (*)(const Json &answer);

namespace DeleteRules {
// `success` is the JSON value true.
bool successTrue(const Json &answer);
// `success` or `status` is the JSON value true.
bool successOrStatusTrue(const Json &answer);
// `status` is the JSON value true.
bool statusTrue(const Json &answer);
} // namespace DeleteRules

// What the server said to a delete.
struct DeleteAnswer {
    bool sent = false;      // the request went out (the id was a server id)
    bool confirmed = false; // the answer passed the call's rule
    QString message;        // the answer's `message`, when it had one
};

// How a collection's list asks for its first page.
enum class FirstPage {
    // With `per_page` beside the caller's query; more pages while the answer's paging says so or,
    // without paging fields, while a page comes back full.
    PerPage,
    // With the caller's query alone (none at all for a plain list: GET of the collection), as a
    // collection that never paged was asked; more pages only while the answer's paging fields say
    // so.
    AsIs,
};

// Which elements of a list answer are items.
enum class ListItems {
    // Every element, and each must be an object: a stray element fails the load.
    Objects,
    // Only an answer whose `status` is true holds items (else `ListNotConfirmed`); elements that
    // are not objects are left out and counted.
    ConfirmedObjects,
    // Elements that are not objects are left out, counted and logged; the rest are items. A list
    // of nothing but such elements (or, without a list key, a `data` that is neither a list nor
    // an object) is no list of records: the load fails and the rows held stay.
    SkipStrays,
};

// A list answer whose `status` is not true, where the collection asks for one.
struct ListNotConfirmed : std::runtime_error {
    ListNotConfirmed()
        : std::runtime_error("The list answer is not confirmed") {}
};

struct AnswerBody;

class RestCollection {
public:
    // `localIdPattern`: the whole-id pattern of ids this client makes for the collection's records
    // (e.g. "(VEH)-[0-9]+"); such ids are never sent.
    // `listKey`: the key under which a `data` object holds the list (e.g. "products"; `data`.`data`
    // is taken as well). With it, a list answer must hold its list there or be the list itself
    // under `data`: any other `data` fails the load, and an answer without `data` is an empty
    // list. Without it, see itemsOf.
    explicit RestCollection(QString path, const QString &localIdPattern = QString(),
                            int perPage = 50, int maxPages = defaultMaxPages,
                            FirstPage firstPage = FirstPage::PerPage,
                            ListItems items = ListItems::Objects, std::string listKey = {});

    const QString &path() const { return m_path; }
    int perPage() const { return m_perPage; }
    FirstPage firstPage() const { return m_firstPage; }
    ListItems listItems() const { return m_items; }
    const std::string &listKey() const { return m_listKey; }

    bool isLocalId(const QString &id) const;
    // Not empty, not "." or "..", not a local id.
    bool isServerId(const QString &id) const;
    // The collection path, "/" and the id as one percent-encoded segment.
    QString recordPath(const QString &id) const;
    static QString recordPath(const QString &collectionPath, const QString &id);

    // Called with the items a list load has so far and whether more pages follow.
    using PageSink = std::function<void(const QList<Json> &soFar, bool more)>;

    // Every item of the list (objects only: a page holding anything else fails the load), asked
    // as `firstPage` says and then with `page` 2, 3, ... while there are more (see FirstPage).
    // `maxPages` bounds a runaway server. Each answer is decoded off the UI thread.
    QCoro::Task<QList<Json>> list(Json query = Json::object(), PageSink onPage = {}) const;

    // Called with the records a list load has so far and whether more pages follow.
    template <typename Record>
    using RecordSink = std::function<void(const QList<Record> &soFar, bool more)>;

    // The list as `list` asks and reads it, each page decoded and made into records
    // (Record::fromJson, which must touch no shared state) on a worker thread; the sink and the
    // caller get the records back on the calling thread. Failures are those of `list`. With
    // `skipped`, the number of elements left out (ListItems::ConfirmedObjects) is added there.
    template <typename Record>
    QCoro::Task<QList<Record>> records(Json query = Json::object(), RecordSink<Record> onPage = {},
                                       std::shared_ptr<qsizetype> skipped = {}) const {
        auto read = std::make_shared<QList<Record>>();
        PageReader reader = [](const QList<Json> &items) -> std::shared_ptr<void> {
            return std::make_shared<QList<Record>>(records<Record>(items));
        };
        PageTaker taker = [read, onPage](std::shared_ptr<void> page, bool more) {
            if (page) {
                QList<Record> &pageRecords = *static_cast<QList<Record> *>(page.get());
                if (read->isEmpty())
                    read->swap(pageRecords);
                else
                    read->append(std::move(pageRecords));
            }
            if (onPage)
                onPage(*read, more);
        };
        co_await readPages(std::move(query), std::move(reader), std::move(taker),
                           std::move(skipped));
        co_return QList<Record>(std::move(*read));
    }

    template <typename Record> static QList<Record> records(const QList<Json> &items) {
        QList<Record> result;
        result.reserve(items.size());
        for (const Json &item : items)
            result.append(Record::fromJson(item));
        return result;
    }

    // The answer's `data` object; none when `data` is absent or null, or when the id is not a
    // server id (nothing is sent). A `data` that is not an object fails.
    QCoro::Task<std::optional<Json>> detail(QString id) const;
    // GET of a path under the collection (e.g. "/metadata"), the whole answer.
    QCoro::Task<Json> getAt(QString subPath, Json query = Json()) const;
    // The same GET with the body not yet decoded, for a caller that decodes and reads it off the
    // UI thread (OffThread::readAnswer).
    QCoro::Task<AnswerBody> getBodyAt(QString subPath, Json query = Json()) const;
    // The record of an answer's `data`, read by Record::fromJson; none when `data` is absent or
    // null. A `data` that is not an object fails. For a metadata answer read off the UI thread.
    template <typename Record> static std::optional<Record> dataRecord(const Json &answer) {
        const std::optional<Json> data = recordOf(answer, true);
        if (!data)
            return std::nullopt;
        return Record::fromJson(*data);
    }

    // POST to the collection; the whole answer.
    QCoro::Task<Json> add(Json fields, FileEntries files, WriteForm form) const;
    // PUT to the record (or, as multipart, a POST with `_method` "PUT" after the fields); the
    // whole answer. The caller checks isServerId first: a non-server id throws.
    QCoro::Task<Json> update(QString id, Json fields, FileEntries files, WriteForm form) const;
    // DELETE of the record; nothing is sent for an id that is not a server id.
    QCoro::Task<DeleteAnswer> remove(QString id, DeleteRule rule) const;

    // The record in an answer's `data`: none when absent or null; a `data` that is not an object
    // fails when `strict`, else counts as none.
    static std::optional<Json> recordOf(const Json &answer, bool strict);
    // The items of one list answer: `data`.`data` when `data` is an object, else `data` itself;
    // none for anything else. Throws when an item is not an object.
    static QList<Json> itemsOf(const Json &answer);
    // The items of one list answer, found as itemsOf finds them, less the elements that are not
    // objects (their number goes to `skipped`); none when the answer holds no list.
    static std::optional<QList<Json>> objectItemsOf(const Json &answer,
                                                    qsizetype *skipped = nullptr);
    // The list of a list answer under `data` or `data`.`listKey` (else `data`.`data`); none
    // without `data`. Throws when `data` holds no list there.
    static const Json *keyedListOf(const Json &answer, const std::string &listKey);
    // The object items of a list answer whose `status` is true, less the stray elements (counted
    // in `skipped`). Throws when the answer is not confirmed or holds no list.
    static QList<Json> confirmedObjectItems(const Json &answer, qsizetype *skipped);
    // The `data` object of an answer whose `status` is true; none otherwise.
    static std::optional<Json> confirmedData(const Json &answer);
    // The record of a confirmed answer's `data` (confirmedData), read by Record::fromJson; none
    // otherwise. For a metadata answer read off the UI thread.
    template <typename Record> static std::optional<Record> confirmedRecord(const Json &answer) {
        const std::optional<Json> data = confirmedData(answer);
        if (!data)
            return std::nullopt;
        return Record::fromJson(*data);
    }
    // Whether the answer's paging says more pages follow page `page`; none without paging fields.
    static std::optional<bool> morePages(const Json &answer, int page);

    // 4,000 pages of 50 (200,000 records): beyond ten years of a busy workshop's records in any
    // list, short of a server that never says "last".
    static constexpr int defaultMaxPages = 4000;
    int maxPages() const { return m_maxPages; }

private:
    // Makes a page's items into what the caller keeps; runs on a worker thread.
    using PageReader = std::function<std::shared_ptr<void>(const QList<Json> &items)>;
    // Takes a page's read items (none for a page that repeated the one before) on the calling
    // thread.
    using PageTaker = std::function<void(std::shared_ptr<void> page, bool more)>;
    // The page loop of `list` and `records`.
    QCoro::Task<> readPages(Json query, PageReader read, PageTaker take,
                            std::shared_ptr<qsizetype> skipped = {}) const;

    QString m_path;
    QRegularExpression m_localId;
    int m_perPage;
    int m_maxPages;
    FirstPage m_firstPage;
    ListItems m_items;
    std::string m_listKey;
};
