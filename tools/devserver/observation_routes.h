#pragma once

#include <QByteArray>
#include <QStringList>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class RecordStore;

// The observation library of the development server, kept in "/observation":
// - "GET /observation/list": `data`.`observation_library`, every checkpoint with `id`,
//   `checkpoint_name`, `category_name`, `checkpoint_category_id` and `vehicle_id` (0: every
//   vehicle);
// - "GET /observation/metadata": `vehicle_models` (from "/vehicles/models": `id`, `model_name`) and
//   `checkout_categories` (`id`, `category_name`: the usual ones and those in use);
// - "POST /observation": `veh_name` (model ids), `checkpoint_name` (the category) and `checkpoint`
//   (names) make one checkpoint per model and name;
// - "PUT /observation/<id>" renames one (`checkpoint_name`), "DELETE /observation/<id>" removes it.
// Every answer carries `status`; an unknown id answers 404 with `status` false.
namespace ObservationRoutes {

struct Answer {
    int status = 200;
    Json body;
};

bool owns(const QStringList &segments);
Answer handle(RecordStore &store, const QByteArray &verb, const QStringList &segments,
              const Json &fields);
// A few checkpoints, when "/observation" holds none yet.
void seed(RecordStore &store);

} // namespace ObservationRoutes
