#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One inspection checkpoint of the observation library, as the server lists it; never sent back
// whole (a rename sends its name and category, `renameJson`). A vehicle model id of 0 stands for
// every vehicle ("General"). The reader never fails: a missing or unreadable number gives 0.
class ObservationPointModel {
public:
    qint64 id = 0;
    qint64 categoryId = 0;
    QString categoryName = QStringLiteral("General");
    qint64 vehicleModelId = 0;
    QString checkpointName;

    static ObservationPointModel fromJson(const Json &json);
    // What a rename sends: `checkpoint_name`, and the category id as both `o_type_id` and
    // `checkpoint_category_id` (the server reads either).
    Json renameJson() const;
};

// Checkpoints added in one request: every name under one category, for the vehicle models given
// (0 for every vehicle).
struct NewCheckpoints {
    QList<qint64> vehicleModelIds; // `veh_name`
    QString categoryName;          // `checkpoint_name`
    QStringList checkpoints;       // `checkpoint`

    // The three keys, in that order.
    Json toJson() const;
};

// The choices the observation forms offer, read from the library's metadata (`vehicle_models`
// with `id` and `model_name`, `checkout_categories` with `category_name`).
namespace ObservationChoices {

// The group name of points that belong to no vehicle model (or to one the metadata lacks).
inline const QString generalGroup = QStringLiteral("General");

struct VehicleChoice {
    qint64 id = 0;
    QString label;
};

// "General" (0) first, then each listed model once by id (the first label wins); a model whose id
// is 0 or unreadable never shows, since "General" holds 0.
QList<VehicleChoice> vehicleModels(const std::optional<Json> &metadata);
// Each listed category name once, in list order (exact comparison).
QStringList categories(const std::optional<Json> &metadata);
// The name of the model with this id (compared as text), or "General".
QString modelName(const std::optional<Json> &metadata, qint64 vehicleModelId);

} // namespace ObservationChoices
