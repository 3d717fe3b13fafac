#pragma once

#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class RecordStore;

// Vehicle sales: "/vehicle-sales" is an ordinary collection of the program's flat sale records;
// this adds its metadata and seeds.
namespace VehicleSalesRoutes {

// "GET /vehicle-sales/metadata": the next bill number and the customers, employees, vehicles,
// branches and payment methods to choose from. Nothing for other paths.
std::optional<Json> metadata(const RecordStore &store, const QStringList &segments);

// A few sales to the seeded customers, when "/vehicle-sales" holds none yet.
void seed(RecordStore &store);

} // namespace VehicleSalesRoutes
