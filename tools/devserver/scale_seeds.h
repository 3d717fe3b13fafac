#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class RecordStore;

// A workshop's volume on request: N records in each list's collection (customers, vehicles,
// services, job cards, gate passes, invoices, quotations, registration taxes, vehicle sales, part
// sales, suppliers, products, purchases, notes), made from the built-in seeds of that collection
// with their own numbers, names and dates spread over ten years, and linked to each other as a
// workshop's are (a vehicle's owner is a made customer, its service, job card, gate pass and
// invoice share its job number).
namespace ScaleSeeds {

// What the made records copy, taken from the store once its built-in seeds are in.
struct Templates {
    QHash<QString, QList<Json>> records;
    // The first id free in each collection: the made records take the ids from there on.
    QHash<QString, qint64> firstId;
};

struct Batch {
    QString collection;
    QList<Json> records;
};

// The count asked for by `flagValue` (when set), else by KESTROVE_DEV_SEED_COUNT, else 0; nothing
// (and the error text) for a value that is not a whole number from 0 to 1,000,000.
std::optional<int> countAsked(const std::optional<QString> &flagValue, QString *error);

Templates templatesOf(const RecordStore &store);

// Makes `count` records per collection. Reads only `templates`, so it runs on a worker while the
// server answers.
QList<Batch> make(const Templates &templates, int count);

// Adds the made records to the store, each under its own id (a collection that got a record of
// that id meanwhile gives the made one a new id).
void add(RecordStore &store, QList<Batch> batches);

} // namespace ScaleSeeds
