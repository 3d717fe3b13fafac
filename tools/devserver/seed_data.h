#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class RecordStore;

// The records every start begins with: {"<collection path>": [records...]}.
Json builtInSeeds();

// Reads a seed file of the same shape; on failure returns nothing and sets the error text.
std::optional<Json> readSeedFile(const QString &fileName, QString *error);

// Adds seed records to the store. A path may carry the "/api/v1" prefix or not; a record whose
// id the collection already holds is merged into it, so a seed file can change built-in records.
// Returns false (and sets the error text) when the seeds are not of the expected shape; nothing
// is added then.
bool applySeeds(RecordStore &store, const Json &seeds, QString *error);
