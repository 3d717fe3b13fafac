#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class DocumentStore;
class RecordStore;

// What every start begins with: {"<collection path>": [records...], "<document path>": {...}}.
// The profile's e-mail is the login when that is an e-mail address.
Json builtInSeeds(const QString &login);

// Reads a seed file of the same shape; on failure returns nothing and sets the error text.
std::optional<Json> readSeedFile(const QString &fileName, QString *error);

// Adds seed records to the store and seed documents to the documents. A path may carry the
// "/api/v1" prefix or not; a record whose id the collection already holds, and a document that
// already exists, are merged into, so a seed file can change built-in seeds. Returns false (and
// sets the error text) when the seeds are not of the expected shape or give a collection's path
// to a document or the other way round; nothing is added then.
bool applySeeds(RecordStore &store, DocumentStore &documents, const Json &seeds, QString *error);
