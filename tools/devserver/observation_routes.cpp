/*
 * Answers the requests on observation checkpoints, which live in one store collection. handle
 * picks the operation from the verb and the number of path segments, and each operation reads or
 * writes the store directly and wraps its result with observationAnswer. Categories have no
 * collection of their own: their list is worked out from a fixed set and the stored checkpoints
 * whenever it is needed, and a category's id is its place in that list.
 */
#include "observation_routes.h"

#include "record_store.h"

namespace ObservationRoutes {

namespace {

const QString kObservations = QStringLiteral("/observation");
const QString kVehicleModels = QStringLiteral("/vehicles/models");

// The order matters: a category's id is its position here plus one, and checkpoints store that id.
// A name inserted in the middle would shift the ids after it, while stored checkpoints keep the
// old ones.
const QStringList &usualCategories() {
    static const QStringList names{QStringLiteral("Engine"), QStringLiteral("Brakes"),
                                   QStringLiteral("Body & Paint"), QStringLiteral("Electrical"),
                                   QStringLiteral("Tyres & Wheels")};
    return names;
}

// Lets the routes take a value as text whichever way it was sent: a missing or null key gives an
// empty string, and a value that is not a string gives its JSON form, so 3 and "3" both read as 3.
QString observationText(const Json &object, const char *key) {
    if (!object.is_object() || !object.contains(key) || object.at(key).is_null())
        return {};
    const Json &value = object.at(key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

Answer observationAnswer(int status, bool done, const char *message, Json data = nullptr) {
    Json body = Json::object();
    body["status"] = done;
    body["message"] = message;
    // The `data` key is left out when there is nothing to carry; an empty array or object is not
    // null and is still sent.
    if (!data.is_null())
        body["data"] = std::move(data);
    return {status, std::move(body)};
}

// The categories shown: the usual ones, then those the checkpoints use, each once.
QStringList categoryNames(const RecordStore &store) {
    QStringList names = usualCategories();
    for (const Json &point : store.list(kObservations)) {
        const QString name = observationText(point, "category_name");
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

// Counts from 1 in the order of categoryNames: Engine is 1, Tyres & Wheels is 5, and the first
// category found only in the checkpoints is 6.
qint64 categoryId(const RecordStore &store, const QString &name) {
    return categoryNames(store).indexOf(name) + 1;
}

Json checkpoint(const RecordStore &store, const QString &category, const QString &name,
                qint64 vehicleId) {
    Json point = Json::object();
    point["checkpoint_name"] = name.toStdString();
    point["category_name"] = category.toStdString();
    point["checkpoint_category_id"] = categoryId(store, category);
    point["vehicle_id"] = vehicleId;
    point["created_at"] = "2026-01-05T09:00:00Z";
    return point;
}

// Works on its own copy, so the stored record keeps its id as it is. An id that is not a whole
// number stays in the answer unchanged.
Json withNumericId(Json point) {
    bool ok = false;
    const qint64 id = RecordStore::idText(point).toLongLong(&ok);
    if (ok)
        point["id"] = id;
    return point;
}

Answer list(const RecordStore &store) {
    Json points = Json::array();
    for (const Json &point : store.list(kObservations))
        points.push_back(withNumericId(point));
    Json data = Json::object();
    data["observation_library"] = std::move(points);
    return observationAnswer(200, true, "Observation library", std::move(data));
}

Answer metadata(const RecordStore &store) {
    Json models = Json::array();
    for (const Json &model : store.list(kVehicleModels)) {
        Json item = Json::object();
        item["id"] = withNumericId(model).at("id");
        item["model_name"] = observationText(model, "model_name").toStdString();
        models.push_back(std::move(item));
    }
    Json categories = Json::array();
    const QStringList names = categoryNames(store);
    // Numbered by the same rule as categoryId, so the ids offered here match those stored with the
    // checkpoints.
    for (int index = 0; index < names.size(); ++index)
        categories.push_back(
            Json{{"id", index + 1}, {"category_name", names.at(index).toStdString()}});
    Json data = Json::object();
    data["vehicle_models"] = std::move(models);
    data["checkout_categories"] = std::move(categories);
    return observationAnswer(200, true, "Observation metadata", std::move(data));
}

// A JSON list, or the list a form sent as text.
Json listOf(const Json &value) {
    if (value.is_array())
        return value;
    if (value.is_string()) {
        // Parsing with exceptions turned off gives a discarded value for malformed text; that is
        // not an array, so bad text ends as an empty list instead of an exception.
        const Json parsed = Json::parse(value.get<std::string>(), nullptr, false);
        if (parsed.is_array())
            return parsed;
    }
    return Json::array();
}

Answer create(RecordStore &store, const Json &fields) {
    const QString category = observationText(fields, "checkpoint_name").trimmed();
    const Json names = listOf(
        fields.is_object() && fields.contains("checkpoint") ? fields.at("checkpoint") : Json());
    Json vehicles =
        listOf(fields.is_object() && fields.contains("veh_name") ? fields.at("veh_name") : Json());
    if (category.isEmpty() || names.empty())
        return observationAnswer(422, false, "A category and at least one checkpoint are needed");
    // With no model chosen, one pass with vehicle 0 makes the checkpoints apply to every vehicle;
    // without it the loop below would create nothing.
    if (vehicles.empty())
        vehicles.push_back(0);
    int made = 0;
    for (const Json &vehicle : vehicles) {
        // The value is wrapped in an object so that observationText can read it whether it came as
        // a number or as text. Text that is no number becomes 0.
        const qint64 vehicleId = observationText(Json{{"v", vehicle}}, "v").toLongLong();
        for (const Json &name : names) {
            const QString text = observationText(Json{{"n", name}}, "n").trimmed();
            // Blank names are skipped, not refused: two models with three names, one of them
            // blank, make four checkpoints. The request fails only when nothing at all was made.
            if (text.isEmpty())
                continue;
            store.create(kObservations, checkpoint(store, category, text, vehicleId));
            ++made;
        }
    }
    if (made == 0)
        return observationAnswer(422, false, "The checkpoints are empty");
    return observationAnswer(200, true, "Observation checkpoints added");
}

Answer rename(RecordStore &store, const QString &id, const Json &fields) {
    const QString name = observationText(fields, "checkpoint_name").trimmed();
    // Looked up before the name is checked, so an unknown id answers 404 even when the name is
    // blank too.
    if (!store.find(kObservations, id))
        return observationAnswer(404, false, "Checkpoint not found");
    if (name.isEmpty())
        return observationAnswer(422, false, "The checkpoint name is required");
    Json change = Json::object();
    change["checkpoint_name"] = name.toStdString();
    store.update(kObservations, id, change);
    return observationAnswer(200, true, "Checkpoint updated");
}

Answer remove(RecordStore &store, const QString &id) {
    if (!store.remove(kObservations, id))
        return observationAnswer(404, false, "Checkpoint not found");
    return observationAnswer(200, true, "Checkpoint deleted");
}

} // namespace

bool owns(const QStringList &segments) {
    return !segments.isEmpty() && segments.constFirst() == QLatin1String("observation");
}

Answer handle(RecordStore &store, const QByteArray &verb, const QStringList &rawSegments,
              const Json &fields) {
    // Done ahead of the dispatch, so the operations can count on the collection being there, even
    // when nothing was seeded.
    store.ensureCollection(kObservations);
    QStringList segments = rawSegments;
    // Empty segments come from doubled or trailing slashes. The routes below are told apart by the
    // number of segments, so "/observation/" has to count as one.
    segments.removeAll(QString());
    const QString second = segments.size() > 1 ? segments.at(1) : QString();
    if (segments.size() == 2 && second == QLatin1String("list") && verb == "GET")
        return list(store);
    if (segments.size() == 2 && second == QLatin1String("metadata") && verb == "GET")
        return metadata(store);
    if (segments.size() == 1 && verb == "POST")
        return create(store, fields);
    if (segments.size() == 2 && verb == "PUT")
        return rename(store, second, fields);
    if (segments.size() == 2 && verb == "DELETE")
        return remove(store, second);
    return observationAnswer(404, false, "Not found");
}

void seed(RecordStore &store) {
    store.ensureCollection(kObservations);
    // Existing checkpoints, from whatever source, stop the seeding, so a second call adds nothing.
    if (!store.list(kObservations).isEmpty())
        return;
    const struct {
        const char *category;
        const char *name;
        qint64 vehicle;
    } seeds[] = {
        {"Engine", "Engine oil level and colour", 0},
        {"Engine", "Coolant level", 0},
        {"Engine", "Drive belt wear", 0},
        {"Brakes", "Brake pad thickness", 0},
        {"Brakes", "Brake fluid level", 0},
        {"Electrical", "Headlamps and indicators", 0},
        {"Electrical", "Battery terminals", 0},
        {"Tyres & Wheels", "Tyre tread depth", 1},
        {"Tyres & Wheels", "Wheel alignment", 1},
        {"Body & Paint", "Scratches and dents", 1},
        {"Engine", "Spark plugs", 3},
    };
    // Built by the same function as a posted checkpoint, so the seeds get their category ids by
    // the same rule. Their categories are all among the usual ones, which gives ids from 1 to 5.
    for (const auto &seeded : seeds)
        store.create(kObservations, checkpoint(store, QString::fromLatin1(seeded.category),
                                               QString::fromLatin1(seeded.name), seeded.vehicle));
}

} // namespace ObservationRoutes
