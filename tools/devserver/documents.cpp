/*
 * Keeps JSON objects by canonical path and answers reads of them, with lists drawn from record
 * collections added at read time. A request path is resolved by pathOf(), and its result is the
 * key the other methods expect; an empty result means no document. seed() and merge() both write
 * field by field into the same map and bump the revision, but merge() filters and converts what a
 * client sends.
 */
#include "documents.h"

#include "record_store.h"

namespace {

// The value to store for a field sent by a client, given what the document holds there.
Json storedValue(const Json &current, const Json &sent) {
    // With 5 stored, "12" becomes 12, while "12.5" or an empty text fails the conversion and is
    // stored as text.
    if (current.is_number_integer() && sent.is_string()) {
        bool ok = false;
        const qint64 number =
            QString::fromStdString(sent.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return sent;
}
} // namespace

QString DocumentStore::pathOf(const QStringList &segments) const {
    const QString path = RecordStore::canonicalPath(segments);
    if (m_documents.contains(path))
        return path;
    // The size test keeps a bare "update" from being cut down to an empty path.
    if (segments.size() > 1 && segments.constLast() == QLatin1String("update")) {
        const QString parent = RecordStore::canonicalPath(segments.mid(0, segments.size() - 1));
        if (m_documents.contains(parent))
            return parent;
    }
    return {};
}

std::optional<Json> DocumentStore::get(const QString &path) const {
    const auto it = m_documents.constFind(path);
    if (it == m_documents.constEnd())
        return std::nullopt;
    return *it;
}

void DocumentStore::seed(const QString &path, const Json &object) {
    ++m_revision;
    // operator[] creates a null entry for a new path, which is turned into an object before the
    // fields go in.
    Json &document = m_documents[path];
    if (!document.is_object())
        document = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it)
        document[it.key()] = it.value();
}

Json DocumentStore::merge(const QString &path, const Json &fields) {
    ++m_revision;
    Json &document = m_documents[path];
    if (!document.is_object())
        document = Json::object();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "id" || RecordStore::isSecretField(it.key()))
            continue;
        // Looked up before the write, because the type held now decides how the new value is
        // stored.
        const auto current = document.find(it.key());
        document[it.key()] =
            current == document.end() ? it.value() : storedValue(*current, it.value());
    }
    return document;
}

Json documentView(const DocumentStore &documents, const RecordStore &records, const QString &path) {
    Json view = documents.get(path).value_or(Json::object());
    // Built on the copy get() returned, so nothing is stored and a branch added later shows up in
    // the next answer.
    if (path == QLatin1String("/users/metadata") && !view.contains("branches")) {
        Json branches = Json::array();
        for (const Json &record : records.list(QStringLiteral("/branch"))) {
            const QString id = RecordStore::idText(record);
            bool numeric = false;
            const qint64 number = id.toLongLong(&numeric);
            Json branch = Json::object();
            branch["id"] = numeric ? Json(number) : Json(id.toStdString());
            branch["branch_name"] = record.value("branch_name", Json());
            branches.push_back(branch);
        }
        view["branches"] = branches;
    }
    return view;
}

Json garageDetails(const DocumentStore &documents) {
    const Json settings = documents.get(kGeneralSettingsDocument).value_or(Json::object());
    Json garage = Json::object();
    // These keys are present even when unset, as null, whereas tax_id is left out altogether.
    for (const char *key : {"system_name", "logo_url", "address", "email", "phone_number"})
        garage[key] = settings.contains(key) ? settings.at(key) : Json();
    if (settings.contains("tax_id"))
        garage["tax_id"] = settings.at("tax_id");
    return garage;
}

DocumentWriteReply documentWriteReply(const QString &path) {
    if (path == kProfileDocument)
        return {"Profile updated successfully", true};
    if (path == kGeneralSettingsDocument)
        return {"Settings updated successfully", false};
    return {"Updated successfully", true};
}
