#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class RecordStore;

// Paths of the documents that other parts of the server write into.
inline const QString kProfileDocument = QStringLiteral("/setting/profile");
inline const QString kGeneralSettingsDocument = QStringLiteral("/setting/general_setting");

// Documents: paths that answer one JSON object instead of a list ("/setting/profile"). Like
// collections they exist because the seeds name them; a write merges its fields into the object.
class DocumentStore {
public:
    // The document a request path names: its own path, or the same with a trailing "list" or
    // "store" (as for collections) or "update". Empty when the path names no document.
    QString pathOf(const QStringList &segments) const;

    bool contains(const QString &path) const { return m_documents.contains(path); }
    std::optional<Json> get(const QString &path) const;

    // Makes the document exist with these fields, or merges them into the one already there.
    void seed(const QString &path, const Json &object);

    // Merges the fields a client sent and returns the document. Forms send everything as text,
    // so a whole number in text form stays a number where the document holds a number. Password
    // fields are never kept: the document is answered to every GET.
    Json merge(const QString &path, const Json &fields);

    // Bumped by every seed and merge.
    quint64 revision() const { return m_revision; }

private:
    QHash<QString, Json> m_documents;
    quint64 m_revision = 0;
};

// What GET answers for a document: the stored object with the lists that come from collections
// filled in; "/users/metadata" lists the branches of "/branch" unless it holds its own list.
Json documentView(const DocumentStore &documents, const RecordStore &records, const QString &path);

// The garage's identity as invoices and job cards carry it (`system_name`, `logo_url`,
// `address`, `email`, `phone_number`, and `tax_id` when the settings hold one): the general
// settings, never the signed-in user's own profile.
Json garageDetails(const DocumentStore &documents);

// The answer to a write of a document: its message and whether the document goes with it.
struct DocumentWriteReply {
    const char *message;
    bool withData;
};

DocumentWriteReply documentWriteReply(const QString &path);
