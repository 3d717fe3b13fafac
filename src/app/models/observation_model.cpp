/*
 * Turns observation-library JSON into checkpoints and form choices, and builds the request bodies
 * for renaming and adding checkpoints. Reading goes by hand through `JsonReader`, while each
 * request body is written from its own field table. The choice functions take the metadata on
 * every call and keep nothing between calls; missing or misshapen metadata leaves them with the
 * general group or an empty list.
 */
#include "models/observation_model.h"

#include "core/utils/json_reader.h"
#include "records/store/field_table.h"

#include <algorithm>

namespace {

qint64 observationWhole(const Json &json, JsonReader::Keys keys) {
    const Json *value = JsonReader::find(json, keys);
    return value ? JsonReader::_toInt(*value) : 0;
}

// Gives null for absent metadata, a non-object, a missing key or a value that is not an array, so
// callers test one pointer. The result points into `metadata` and is valid only while that stays
// alive and unchanged.
const Json *observationList(const std::optional<Json> &metadata, const char *key) {
    if (!metadata || !metadata->is_object())
        return nullptr;
    const auto it = metadata->find(key);
    return it != metadata->end() && it->is_array() ? &*it : nullptr;
}

// The read keys are empty because this table only writes. Each `categoryId` row yields its own
// key, so category 4 goes out twice.
const FieldTable::Table<ObservationPointModel> &renamedFields() {
    using FieldTable::Write;
    using P = ObservationPointModel;
    static const FieldTable::Table<ObservationPointModel> table{
        {&P::checkpointName, {}, "checkpoint_name", Write::Always},
        {&P::categoryId, {}, "o_type_id", Write::Always},
        {&P::categoryId, {}, "checkpoint_category_id", Write::Always},
    };
    return table;
}

// Mind the keys: `checkpoint_name` carries the category, and the checkpoint names themselves go
// under `checkpoint`.
const FieldTable::Table<NewCheckpoints> &newCheckpointFields() {
    using FieldTable::Write;
    static const FieldTable::Table<NewCheckpoints> table{
        {&NewCheckpoints::vehicleModelIds, {}, "veh_name", Write::Always},
        {&NewCheckpoints::categoryName, {}, "checkpoint_name", Write::Always},
        {&NewCheckpoints::checkpoints, {}, "checkpoint", Write::Always},
    };
    return table;
}

} // namespace

Json ObservationPointModel::renameJson() const {
    Json json = Json::object();
    FieldTable::write(*this, renamedFields(), json);
    return json;
}

Json NewCheckpoints::toJson() const {
    Json json = Json::object();
    FieldTable::write(*this, newCheckpointFields(), json);
    return json;
}

ObservationPointModel ObservationPointModel::fromJson(const Json &json) {
    ObservationPointModel point;
    if (!json.is_object())
        return point;
    point.id = observationWhole(json, {"id"});
    // The first key present decides; when its value is unreadable the id becomes 0 and the later
    // keys are not tried.
    point.categoryId = observationWhole(json, {"checkpoint_category_id", "category_id", "o_type"});
    point.categoryName = JsonReader::readText(json, {"category_name", "category_type", "type"},
                                              QStringLiteral("General"));
    point.vehicleModelId = observationWhole(json, {"vehicle_id"});
    point.checkpointName =
        JsonReader::readText(json, {"checkpoint_name", "observation_point", "o_point"});
    return point;
}

namespace ObservationChoices {

QList<VehicleChoice> vehicleModels(const std::optional<Json> &metadata) {
    QList<VehicleChoice> choices{{0, generalGroup}};
    const Json *models = observationList(metadata, "vehicle_models");
    if (!models)
        return choices;
    for (const Json &model : *models) {
        if (!model.is_object())
            continue;
        const auto id = model.find("id");
        // A missing or unreadable id becomes 0, which the seeded general entry already holds, so
        // the duplicate check drops that model. Ids 5, "x", 5 give the choices 0 and 5.
        const qint64 value = id == model.end() ? 0 : JsonReader::tryParseInt(*id).value_or(0);
        const bool seen = std::any_of(choices.cbegin(), choices.cend(),
                                      [value](const VehicleChoice &c) { return c.id == value; });
        if (!seen)
            choices.append({value, JsonReader::readText(model, {"model_name"})});
    }
    return choices;
}

QStringList categories(const std::optional<Json> &metadata) {
    QStringList names;
    const Json *listed = observationList(metadata, "checkout_categories");
    if (!listed)
        return names;
    for (const Json &category : *listed) {
        if (!category.is_object() || !JsonReader::find(category, {"category_name"}))
            continue;
        const QString name = JsonReader::readText(category, {"category_name"});
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QString modelName(const std::optional<Json> &metadata, qint64 vehicleModelId) {
    const Json *models = observationList(metadata, "vehicle_models");
    if (vehicleModelId == 0 || !models)
        return generalGroup;
    const QString wanted = QString::number(vehicleModelId);
    for (const Json &model : *models) {
        if (!model.is_object())
            continue;
        // Comparing text lets an id sent as 7 or as "7" match model 7. The first match ends the
        // search, even when it has no name.
        const auto id = model.find("id");
        if (id == model.end() || JsonReader::text(*id) != wanted)
            continue;
        return JsonReader::find(model, {"model_name"}) ? JsonReader::readText(model, {"model_name"})
                                                       : generalGroup;
    }
    return generalGroup;
}

} // namespace ObservationChoices
