#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

using Json = nlohmann::ordered_json;

// A generic in-memory store: JSON records kept per collection path ("/users/customers"), in
// insertion order, each with a text id under "id". It knows nothing about the program's areas;
// what makes an area work here is only its path and its seed records.
class RecordStore {
public:
    // Where a request path points.
    struct Target {
        QString collection;         // canonical collection path, e.g. "/users/customers"
        std::optional<QString> id;  // set when the path names an existing record
        bool unknownRecord = false; // looks like "<collection>/<id>" but no such record
    };

    // Canonical form of a collection path given as decoded segments: empty segments dropped and
    // a trailing "list" or "store" folded into its parent, so "/branch/list" lists what POST
    // "/branch" created and "/gatepass/store" adds to what "/gatepass/list" shows.
    static QString canonicalPath(QStringList segments);

    // Splits a path (already without "/api/v1") into percent-decoded segments.
    static QStringList segmentsOf(const QString &encodedPath);

    Target resolve(const QStringList &segments) const;

    bool hasCollection(const QString &collection) const;
    QList<Json> list(const QString &collection) const;
    std::optional<Json> find(const QString &collection, const QString &id) const;

    // Thrown by a create or an update whose fields hold no value to keep (besides an id and the
    // fields never stored): a route that drops the keys it does not know may be left with none,
    // and such a write must not leave a record holding only its id. The server answers 422.
    struct NothingToStore : std::runtime_error {
        NothingToStore()
            : std::runtime_error("The request holds nothing to save.") {}
    };

    // Adds a record under a fresh id (placed first), or under its own id when it brings one that
    // the collection does not hold yet (seeds). Returns the stored record.
    Json create(const QString &collection, const Json &fields, bool keepOwnId = false);
    // Merges fields into the record; "id" never changes. Returns the merged record.
    std::optional<Json> update(const QString &collection, const QString &id, const Json &fields);
    bool remove(const QString &collection, const QString &id);

    // Appends records made elsewhere as they are, each under its own id (a new one when the
    // collection holds that id already or it has none): no field is copied or checked again.
    void adopt(const QString &collection, QList<Json> records);

    // Makes the collection exist (an empty list) without adding records.
    void ensureCollection(const QString &collection);

    // Bumped by every create, update and remove: what is worked out from the records can be
    // kept until it changes.
    quint64 revision() const { return m_revision; }

    static QString idText(const Json &record);
    // Fields never stored: any whose name says it holds a password.
    static bool isSecretField(const std::string &key);

private:
    struct Collection {
        QList<Json> records;
        qint64 nextId = 1;
        // Each id's index, made on the first look-up after a removal: a workshop's collections
        // hold tens of thousands of records, and every list row looks up its linked records.
        mutable QHash<QString, qsizetype> positions;
        mutable bool positionsKnown = false;
    };

    qsizetype indexOf(const Collection &collection, const QString &id) const;
    QString nextIdFor(Collection &collection) const;

    QHash<QString, Collection> m_collections;
    quint64 m_revision = 0;
};
