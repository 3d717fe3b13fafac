/*
 * Keeps JSON records in lists, one per canonical path, and finds them by text id through a hash of
 * positions built on demand. A request path goes through segmentsOf and resolve, which yield the
 * collection and perhaps the id that find, update and remove take. Look-ups by id go through
 * indexOf, so each change to a list must either keep the position hash in step or mark it unknown.
 * Writes that change records also raise m_revision, by which kept results are known to be stale.
 */
#include "record_store.h"

#include "request_body.h"

#include <QUrl>

#include <algorithm>

namespace {
// Empty text is not a number, so a missing id never reaches the number conversions.
bool isDigits(const QString &text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// Refuses fields that keep nothing: a create needs a value, an update at least one field (a
// route may clear a field it owns).
void requireSomethingToStore(const Json &fields, bool valueNeeded) {
    // Anything but an object is refused, as is {"id": 5, "password": "x"}, since neither key
    // counts. With valueNeeded false one other key is enough, whatever its value.
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() != "id" && !RecordStore::isSecretField(it.key()) &&
                (!valueNeeded || holdsValue(it.value())))
                return;
        }
    }
    throw RecordStore::NothingToStore();
}
} // namespace

QString RecordStore::canonicalPath(QStringList segments) {
    segments.removeAll(QString());
    // The size check keeps a lone "/list" as a collection of its own. One trailing word is folded,
    // so "/a/list/store" becomes "/a/list".
    if (segments.size() > 1 && (segments.constLast() == QLatin1String("list") ||
                                segments.constLast() == QLatin1String("store")))
        segments.removeLast();
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

QStringList RecordStore::segmentsOf(const QString &encodedPath) {
    QStringList segments;
    // Splitting comes before decoding, so an encoded slash (%2F) inside an id stays in its
    // segment.
    for (const QString &piece : encodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(piece.toUtf8()));
    return segments;
}

// An existing record wins over a collection of the same path. The parent is made canonical too, so
// "/branch/list/3" finds record 3 of "/branch". A single segment is always a collection.
RecordStore::Target RecordStore::resolve(const QStringList &rawSegments) const {
    QStringList segments = rawSegments;
    segments.removeAll(QString());
    Target target;
    if (segments.size() >= 2) {
        const QString last = segments.constLast();
        const QString parent = canonicalPath(segments.mid(0, segments.size() - 1));
        const auto it = m_collections.constFind(parent);
        if (it != m_collections.constEnd() && indexOf(*it, last) >= 0) {
            target.collection = parent;
            target.id = last;
            return target;
        }
        target.collection = canonicalPath(segments);
        // A number under a known collection is a record address, not a new collection; other
        // names there ("/vehicles/metadata") stay collections of their own.
        if (it != m_collections.constEnd() && !m_collections.contains(target.collection) &&
            isDigits(last)) {
            target.collection = parent;
            target.id = last;
            target.unknownRecord = true;
        }
        return target;
    }
    target.collection = canonicalPath(segments);
    return target;
}

bool RecordStore::hasCollection(const QString &collection) const {
    return m_collections.contains(collection);
}

QList<Json> RecordStore::list(const QString &collection) const {
    // An unknown collection gives an empty list and is not created by the look-up.
    return m_collections.value(collection).records;
}

std::optional<Json> RecordStore::find(const QString &collection, const QString &id) const {
    const auto it = m_collections.constFind(collection);
    if (it == m_collections.constEnd())
        return std::nullopt;
    const qsizetype index = indexOf(*it, id);
    if (index < 0)
        return std::nullopt;
    return it->records.at(index);
}

bool RecordStore::isSecretField(const std::string &key) {
    // Passwords sent with people records are accepted but never kept, so never listed back.
    return QString::fromStdString(key).contains(QLatin1String("password"), Qt::CaseInsensitive);
}

Json RecordStore::create(const QString &collection, const Json &fields, bool keepOwnId) {
    // Checked before the collection is touched, so a refused create does not leave a new empty
    // collection behind.
    requireSomethingToStore(fields, true);
    Collection &target = m_collections[collection];
    QString id;
    if (keepOwnId && fields.is_object() && fields.contains("id") && !fields.at("id").is_null()) {
        id = idText(fields);
        // An id already taken is dropped for a fresh one, so a create never overwrites a record.
        if (indexOf(target, id) >= 0)
            id.clear();
    }
    if (id.isEmpty())
        id = nextIdFor(target);
    else if (isDigits(id))
        target.nextId = std::max(target.nextId, id.toLongLong() + 1);

    Json record = Json::object();
    record["id"] = id.toStdString();
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key() != "id" && !isSecretField(it.key()))
                record[it.key()] = it.value();
        }
    }
    if (target.positionsKnown)
        target.positions.insert(id, target.records.size());
    target.records.append(record);
    ++m_revision;
    return record;
}

void RecordStore::adopt(const QString &collection, QList<Json> records) {
    Collection &target = m_collections[collection];
    target.records.reserve(target.records.size() + records.size());
    for (Json &record : records) {
        // Taken before the record is moved from; looking each id up in turn also catches
        // duplicates within the added list itself.
        QString id = idText(record);
        if (id.isEmpty() || indexOf(target, id) >= 0) {
            id = nextIdFor(target);
            record["id"] = id.toStdString();
        } else if (isDigits(id)) {
            target.nextId = std::max(target.nextId, id.toLongLong() + 1);
        }
        if (target.positionsKnown)
            target.positions.insert(id, target.records.size());
        target.records.append(std::move(record));
    }
    ++m_revision;
}

std::optional<Json> RecordStore::update(const QString &collection, const QString &id,
                                        const Json &fields) {
    // Throws before the look-up, so an update with nothing to keep is refused even when the record
    // does not exist.
    requireSomethingToStore(fields, false);
    auto it = m_collections.find(collection);
    if (it == m_collections.end())
        return std::nullopt;
    const qsizetype index = indexOf(*it, id);
    if (index < 0)
        return std::nullopt;
    Json &record = it->records[index];
    if (fields.is_object()) {
        // Top-level fields are replaced whole, nested objects included, and fields not sent stay.
        // As neither id nor place changes, the position hash remains valid.
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            if (field.key() != "id" && !isSecretField(field.key()))
                record[field.key()] = field.value();
        }
    }
    ++m_revision;
    return record;
}

bool RecordStore::remove(const QString &collection, const QString &id) {
    auto it = m_collections.find(collection);
    if (it == m_collections.end())
        return false;
    const qsizetype index = indexOf(*it, id);
    if (index < 0)
        return false;
    it->records.removeAt(index);
    // Later records move down by one, so the whole hash is dropped and the next look-up rebuilds
    // it. nextId stays, so the counter does not go back to removed numbers.
    it->positionsKnown = false;
    it->positions.clear();
    ++m_revision;
    return true;
}

void RecordStore::ensureCollection(const QString &collection) {
    // The subscript inserts an empty collection if there is none and leaves an existing one as it
    // is.
    m_collections[collection];
}

// Number 7 and text "7" both give "7", so they name the same record. A missing or null id gives
// empty text.
QString RecordStore::idText(const Json &record) {
    if (!record.is_object() || !record.contains("id"))
        return {};
    const Json &id = record.at("id");
    if (id.is_string())
        return QString::fromStdString(id.get<std::string>());
    if (id.is_null())
        return {};
    return QString::fromStdString(id.dump());
}

// Returns -1 when no record has the id. The rebuild runs backwards because insert replaces: with
// "5" at 0 and 2, index 0 is written last and wins. The hash is mutable, so even a const look-up
// may write it.
qsizetype RecordStore::indexOf(const Collection &collection, const QString &id) const {
    if (!collection.positionsKnown) {
        collection.positions.clear();
        collection.positions.reserve(collection.records.size());
        // The first record with an id is the one it names.
        for (qsizetype i = collection.records.size() - 1; i >= 0; --i)
            collection.positions.insert(idText(collection.records.at(i)), i);
        collection.positionsKnown = true;
    }
    return collection.positions.value(id, -1);
}

QString RecordStore::nextIdFor(Collection &collection) const {
    // Ids stay whole numbers in text form: several areas put them back into paths as numbers.
    QString id;
    do {
        // The counter moves on even when the number is taken: with nextId 3 and "3" held, the
        // result is "4" and nextId ends at 5.
        id = QString::number(collection.nextId++);
    } while (indexOf(collection, id) >= 0);
    return id;
}
