#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class RecordStore;

// The registration-tax (RTO) records of "/rto", as the program's tax form writes them and its
// overview reads them.
//
// A write sends `v_id`, `rto_tax`, `num_plate_tax`, `mun_tax` and `branch`; the stored record
// keeps them under the keys the overview reads (`vehicle_id`, `registration_tax`,
// `number_plate_charge`, `muncipal_road_tax`, `branch_id`) with `total_tax`, the `vehicle`,
// `customer` and `branch` objects looked up in "/vehicles" and "/branch", `status` and
// `expiry_date` (a year after creation), and `created_at`.
namespace ComplianceRoutes {

// The fields to store for a write to "/rto" (`existing` is the record an update changes); other
// collections' fields come back unchanged.
Json shapeWrite(const RecordStore &store, const QString &collection, const Json &fields,
                const std::optional<Json> &existing);

// "GET /rto/metadata": `all_vehicles` and `available_vehicles` (those without a tax record) from
// "/vehicles", `branches` from "/branch". Nothing for other paths.
std::optional<Json> metadata(const RecordStore &store, const QStringList &segments);

// A few tax records of the seeded vehicles, when "/rto" holds none yet.
void seed(RecordStore &store);

} // namespace ComplianceRoutes
