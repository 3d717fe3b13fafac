#pragma once

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class RecordStore;

// What the invoice detail shows of the records an invoice names, under the keys it reads.
namespace InvoiceDetails {

// The vehicle: `id`, `model_name` (brand and model), `modelname`, `number_plate`,
// `vehicle_type`, `color` (the paint's name, also when the vehicle holds its id) and
// `chassis_no`.
Json vehicle(const RecordStore &store, const Json &vehicle);

// The job card the invoice bills, as it is held, with what the service table reads:
// `jobcard_number`, `vehicle_name`, `number_plate`, `in_date`, `out_date`, `assigned_to` (a
// name), `repair_category` (the job card's category, else its booked service's), `service_type`
// and `details`.
Json serviceDetails(const RecordStore &store, const Json &jobCard);

} // namespace InvoiceDetails
