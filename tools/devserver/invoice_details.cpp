/*
 * Builds the two objects an invoice detail needs out of held records, one for a vehicle and one
 * for a job card. Fields are read through detailsText, which tries several spellings of a key in
 * order, and an empty result mostly goes out as null through detailsValue. Ids found in the given
 * record are followed into the store to get names, and the record's own text is the fallback for
 * several of them. The store is read but not changed.
 */
#include "invoice_details.h"

#include "record_store.h"
#include "route_answers.h"

#include <initializer_list>

namespace {

const QString kDetailsVehicles = QStringLiteral("/vehicles");
const QString kDetailsColors = QStringLiteral("/vehicles/colors");
const QString kDetailsServices = QStringLiteral("/services");
const QString kDetailsEmployees = QStringLiteral("/users/employees");

// The text of the first of the keys that holds one.
QString detailsText(const Json &object, std::initializer_list<const char *> keys) {
    if (!object.is_object())
        return {};
    for (const char *key : keys) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null())
            continue;
        // Trimming comes before the test, so a key that holds just spaces falls through to the
        // next one: {"vehicle_brand": " ", "brand_name": "A"} gives "A".
        const QString text = textOf(*it).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// An empty text as null, so that the screen shows its own blank.
Json detailsValue(const QString &text) {
    return text.isEmpty() ? Json() : Json(utf8(text));
}

// The outer trim drops the joining space when brand or model is missing, and leaves an empty text
// when both are.
QString detailsModel(const Json &vehicle) {
    return (detailsText(vehicle, {"vehicle_brand", "brand_name"}) + QLatin1Char(' ') +
            detailsText(vehicle, {"modelname", "model_name"}))
        .trimmed();
}

} // namespace

namespace InvoiceDetails {

Json vehicle(const RecordStore &store, const Json &vehicle) {
    // The vehicle form stores the paint by its colour's id.
    QString color = detailsText(vehicle, {"color"});
    // The held text is tried as an id first. When no colour has that id, the text stays as it is,
    // so a colour held by name passes through.
    if (const std::optional<Json> paint = store.find(kDetailsColors, color))
        color = detailsText(*paint, {"color"});
    // The vehicle must be an object, because value() throws on other types.
    return Json{{"id", utf8(RecordStore::idText(vehicle))},
                {"model_name", utf8(detailsModel(vehicle))},
                {"modelname", utf8(detailsModel(vehicle))},
                {"number_plate", vehicle.value("number_plate", Json())},
                {"vehicle_type", detailsValue(detailsText(vehicle, {"vehicle_type"}))},
                {"color", detailsValue(color)},
                {"chassis_no", detailsValue(detailsText(vehicle, {"chassisno", "chassis_no"}))}};
}

Json serviceDetails(const RecordStore &store, const Json &jobCard) {
    // Starting from a copy keeps the job card's other keys; the assignments below replace or add
    // the ones the table reads.
    Json service = jobCard;
    const Json held = jobCard.value("jobcard_details", Json::object());
    std::optional<Json> booked = store.find(kDetailsServices, detailsText(jobCard, {"service_id"}));
    const QString jobNo = detailsText(jobCard, {"job_no"});
    if (!booked && !jobNo.isEmpty()) {
        // Reached when service_id leads to no record. The loop runs to the end, so among several
        // services with this job number the last one listed counts.
        for (const Json &record : store.list(kDetailsServices)) {
            if (detailsText(record, {"job_no"}) == jobNo)
                booked = record;
        }
    }
    const std::optional<Json> car =
        store.find(kDetailsVehicles, detailsText(jobCard, {"vehicle_id"}));
    QString assignee = detailsText(jobCard, {"assigned_to", "assignee_name"});
    // A name on the card wins; the employee record behind assign_to is read when there is none.
    if (assignee.isEmpty()) {
        if (const std::optional<Json> mechanic =
                store.find(kDetailsEmployees, detailsText(jobCard, {"assign_to"})))
            assignee = (detailsText(*mechanic, {"firstname"}) + QLatin1Char(' ') +
                        detailsText(*mechanic, {"lastname"}))
                           .trimmed();
    }
    QString category = detailsText(jobCard, {"service_category", "repair_category"});
    if (category.isEmpty() && booked)
        category = detailsText(*booked, {"service_category", "repair_category"});
    service["jobcard_number"] = detailsValue(jobNo);
    // Once the vehicle is found, its record decides alone: an empty model there gives null, not
    // the card's vehicle_name.
    service["vehicle_name"] =
        detailsValue(car ? detailsModel(*car) : detailsText(jobCard, {"vehicle_name"}));
    service["number_plate"] = detailsValue(car ? detailsText(*car, {"number_plate"})
                                               : detailsText(jobCard, {"number_plate"}));
    service["in_date"] = detailsValue(detailsText(held, {"in_date"}).isEmpty()
                                          ? detailsText(jobCard, {"service_date"})
                                          : detailsText(held, {"in_date"}));
    // Unlike in_date, this has no fallback, so a card without an out_date shows null.
    service["out_date"] = detailsValue(detailsText(held, {"out_date"}));
    service["assigned_to"] = detailsValue(assignee);
    service["repair_category"] = detailsValue(category);
    service["service_type"] = detailsValue(detailsText(jobCard, {"service_type"}));
    service["details"] = detailsValue(detailsText(jobCard, {"details", "title"}));
    return service;
}

} // namespace InvoiceDetails
