/*
 * Turns the server's JSON for workshop services into plain values and builds the bodies sent back.
 * One field table drives both directions for a service; its reader then works out by hand the
 * members that depend on several keys, and its writer adds the custom field answers last. The
 * detail reply is first folded into a single object and then given to that same reader, so a list
 * row and a detail reply follow the same rules. Readers put defaults in place of odd values,
 * except the metadata reader, which throws when a list has the wrong type.
 */
#include "models/service_model.h"

#include "core/utils/json_reader.h"

#include <QDate>
#include <cmath>
#include <stdexcept>

using FieldTable::Write;
using JsonReader::toUtf8;

namespace {

// A real number under `key`; none when there is none or it is not one.
std::optional<double> serviceRealAt(const Json &json, std::string_view key) {
    // A null value is passed over like a missing key, so both give none and the callers'
    // `value_or` supplies the default.
    const Json *value = JsonReader::find(json, {key});
    return value ? JsonReader::tryParseReal(*value) : std::nullopt;
}

// An object decoded from a JSON text; none when the text is not JSON.
Json decoded(const Json &text) {
    // With exceptions switched off, bad text yields a discarded value that is neither an object
    // nor an array. Callers must therefore test the type before using the result.
    return Json::parse(JsonReader::toUtf8(JsonReader::text(text)), nullptr, false);
}

// An id written as a whole number when its text is one, else as the text; none while unset.
std::optional<Json> sentId(const std::optional<QString> &id) {
    // A plain QString member such as `customerId` converts to an optional that is set, so even an
    // empty one passes this test and goes out as text. Only members that are themselves optional,
    // such as `branchId`, can give none.
    if (!id)
        return std::nullopt;
    bool ok = false;
    // "42" becomes the number 42, while "A42" and digits beyond the 64-bit range fail to convert
    // and stay text.
    const qint64 number = id->toLongLong(&ok);
    return ok ? Json(number) : Json(toUtf8(*id));
}

// Gives a copy of the object under the key, so the caller may keep it after the source is gone; a
// missing, null or wrong-typed value gives none.
std::optional<Json> serviceObjectAt(const Json &json, const char *key) {
    const Json *value = JsonReader::find(json, {key});
    return value && value->is_object() ? std::optional<Json>(*value) : std::nullopt;
}

// The list under the key; a missing or wrong-typed value gives an empty list.
const Json &serviceListAt(const Json &json, const char *key) {
    // Static because the function returns a reference, which must outlive the call. In the other
    // case the reference points into `json`, so the caller has to keep that alive while looping.
    static const Json empty = Json::array();
    const Json *value = JsonReader::find(json, {key});
    return value && value->is_array() ? *value : empty;
}

} // namespace

// ---- DamageMarker -------------------------------------------------------------------------------

DamageMarker DamageMarker::fromJson(const Json &json, int fallbackNumber) {
    DamageMarker m;
    m.x = serviceRealAt(json, "x").value_or(0);
    m.y = serviceRealAt(json, "y").value_or(0);
    const Json *number = JsonReader::find(json, {"number"});
    const std::optional<qint64> parsed = number ? JsonReader::tryParseInt(*number) : std::nullopt;
    m.number = parsed ? int(*parsed) : fallbackNumber;
    // Runs after `number` is settled, since that is the stand-by for a missing point. The third
    // entry of a list, with neither key, gets number 3 and point 3.
    const Json *point = JsonReader::find(json, {"point"});
    m.point = point ? *point : Json(m.number);
    m.color = JsonReader::readText(json, {"color"}, QStringLiteral("red"));
    return m;
}

Json DamageMarker::toJson() const {
    // Scales by 100, rounds to a whole number and scales back: 12.3456 becomes 1234.56, then 1235,
    // then 12.35.
    auto rounded = [](double value) { return std::round(value * 100.0) / 100.0; };
    return Json{{"x", rounded(x)},
                {"y", rounded(y)},
                {"number", number},
                {"point", point},
                {"color", toUtf8(color)}};
}

// Accepts an array or a text that holds one, and numbers the entries as it goes. Any other kind of
// value, an object included, gives an empty list.
QList<DamageMarker> DamageMarker::listFrom(const Json &raw) {
    QList<DamageMarker> markers;
    if (raw.is_array()) {
        int place = 0;
        for (const Json &entry : raw) {
            // Counted before the entry is examined, so a skipped entry still uses up its place. In
            // a list of object, number, object without `number` keys, the markers get 1 and 3.
            ++place;
            if (entry.is_object()) {
                markers.append(fromJson(entry, place));
            } else if (entry.is_string()) {
                const Json object = decoded(entry);
                if (object.is_object())
                    markers.append(fromJson(object, place));
            }
        }
    } else if (raw.is_string() && !raw.get_ref<const std::string &>().empty()) {
        // Inside a list that was itself a text only objects are taken; a text entry is not decoded
        // a second time, unlike in the branch above.
        const Json list = decoded(raw);
        if (list.is_array()) {
            int place = 0;
            for (const Json &entry : list) {
                ++place;
                if (entry.is_object())
                    markers.append(fromJson(entry, place));
            }
        }
    }
    return markers;
}

// ---- ServiceModel -------------------------------------------------------------------------------
// Rows in the order the body is written; a member written under two keys has a second row with no
// read keys. The names, type, status, markers and custom fields are read by hand below.

const FieldTable::Table<ServiceModel> &ServiceModel::fields() {
    using S = ServiceModel;
    // Built on the first call and shared by all later ones. Rows with an empty member have nothing
    // to read into and take their value from `sentValue` alone. Where one value goes out under two
    // keys, as with `customer_id` and `Customername`, both rows must keep using the same source or
    // the body contradicts itself.
    static const FieldTable::Table<S> table{
        {&S::id, {"id"}, "id", Write::Always},
        {&S::jobNo, {"job_no", "jobNo"}, "job_no", Write::Always},
        {&S::jobNo, {}, "jobno", Write::Always},
        {.member = &S::customerId,
         .readKeys = {"customer_id", "customerId"},
         .writeKey = "customer_id",
         .sentValue = [](const S &s) { return sentId(s.customerId); }},
        {.member = {},
         .writeKey = "Customername",
         .sentValue = [](const S &s) { return sentId(s.customerId); }},
        {.member = &S::vehicleId,
         .readKeys = {"vehicle_id", "vehicleId"},
         .writeKey = "vehicle_id",
         .sentValue = [](const S &s) { return sentId(s.vehicleId); }},
        {.member = {},
         .writeKey = "vehicalname",
         .sentValue = [](const S &s) { return sentId(s.vehicleId); }},
        {&S::serviceDate, {"service_date", "serviceDate"}, "service_date", Write::Always},
        {&S::serviceDate, {}, "date", Write::Always},
        {&S::repairCategory,
         {"service_category", "repairCategory"},
         "service_category",
         Write::Always},
        {&S::repairCategory, {}, "repair_cat", Write::Always},
        {.member = {},
         .writeKey = "service_type",
         .sentValue = [](const S &s) -> std::optional<Json> {
             // The member holds the display word, so "Repeat" goes out as "repeat"; `fromJson`
             // turns it back into the display word.
             return toUtf8(s.serviceType.toLower());
         }},
        {.member = &S::assignedToId,
         .readKeys = {"assign_to_id", "assign_to", "assignedToId"},
         .writeKey = "assign_to",
         .sentValue = [](const S &s) { return sentId(s.assignedToId); }},
        {.member = {},
         .writeKey = "AssigneTo",
         .sentValue = [](const S &s) { return sentId(s.assignedToId); }},
        {&S::assignedToName, {"assignee_name", "assignedToName"}, nullptr},
        {&S::estimatedCost, {"charge", "estimatedCost"}, "charge", Write::Always},
        {&S::estimatedCost, {}, "service_charge", Write::Always},
        {&S::numberPlate, {"number_plate", "numberPlate"}, nullptr},
        {.member = &S::branchId,
         .readKeys = {"branch_id", "branchId"},
         .writeKey = "branch_id",
         .sentValue = [](const S &s) { return sentId(s.branchId); }},
        {.member = {},
         .writeKey = "branch",
         .sentValue = [](const S &s) { return sentId(s.branchId); }},
        {&S::branchName, {"branch_name", "branchName"}, nullptr},
        {&S::title, {"title"}, "title"},
        {&S::nextDate, {"next_date", "upcoming_service_date"}, nullptr},
        {&S::details, {"details", "detail"}, "detail"},
        {&S::details, {}, "details"},
        {&S::kms, {"kms_run", "kms"}, "kms_run"},
        {&S::kms, {}, "kms"},
        {&S::carDiagramUrl, {"car_diagram_url", "car_image_url"}, nullptr},
        {&S::carImageUrl, {"car_image_url", "car_diagram_url"}, nullptr},
        {.member = {},
         .writeKey = "markers",
         .sentValue = [](const S &s) -> std::optional<Json> {
             // Without markers the result is none rather than an empty list.
             if (s.markers.isEmpty())
                 return std::nullopt;
             // Each marker is written as an object, a form that `listFrom` reads back.
             Json list = Json::array();
             for (const DamageMarker &marker : s.markers)
                 list.push_back(marker.toJson());
             return list;
         }},
    };
    return table;
}

// Builds the map that `toJson` later spreads over the body. Entries that are not objects are
// skipped, an entry without an answer keeps its id with null, and of two entries with the same id
// the later one wins.
Json ServiceModel::customFieldsOf(const Json &list) {
    Json map = Json::object();
    if (!list.is_array())
        return map;
    for (const Json &entry : list) {
        if (!entry.is_object())
            continue;
        const Json *answer = JsonReader::find(entry, {"answer"});
        map[toUtf8(JsonReader::readText(entry, {"id"}))] = answer ? *answer : Json();
    }
    return map;
}

// Compares a trimmed lower-case copy but returns unknown types from the original text, so " FREE "
// gives "Free" and " Warranty " gives "Warranty" with its capital kept.
QString ServiceModel::typeWords(const QString &wire) {
    const QString type = wire.trimmed().toLower();
    if (type == QLatin1String("free"))
        return QStringLiteral("Free");
    if (type == QLatin1String("repeat"))
        return QStringLiteral("Repeat");
    if (type == QLatin1String("paid"))
        return QStringLiteral("Paid");
    return wire.trimmed();
}

// The joining space is added unconditionally; trimming the result removes it again when either
// part is empty.
QString ServiceModel::customerFullName(const Json &customer) {
    return (JsonReader::readText(customer, {"name"}) + QLatin1Char(' ') +
            JsonReader::readText(customer, {"lastname"}))
        .trimmed();
}

ServiceModel ServiceModel::fromJson(const Json &json) {
    // Must come first: it fills the members the table can read, and the vehicle name below needs
    // `numberPlate` from it.
    ServiceModel s = FieldTable::readRecord<ServiceModel>(json);

    // A flat name key that is not null settles the matter even when its text is empty; the nested
    // customer is consulted only when neither flat key has a value. An empty outcome from either
    // route ends as "Customer".
    if (const Json *name = JsonReader::find(json, {"customer_name", "customerName"})) {
        s.customerName = JsonReader::text(*name);
    } else if (const std::optional<Json> customer = serviceObjectAt(json, "customer")) {
        s.customerName = customerFullName(*customer);
    }
    if (s.customerName.isEmpty())
        s.customerName = QStringLiteral("Customer");

    s.vehicleName = JsonReader::readText(json, {"modelname", "model_name", "vehicleName"},
                                         QStringLiteral("Vehicle"));
    // Makes a display text such as "Hatchback (AB12)". The table has no row for `vehicleName`, so
    // the joined text does not go back to the server.
    if (s.numberPlate && !s.numberPlate->isEmpty())
        s.vehicleName += QStringLiteral(" (") + *s.numberPlate + QLatin1Char(')');

    const QString type =
        JsonReader::readText(json, {"service_type", "serviceType"}, QStringLiteral("paid"))
            .toLower();
    // Stricter than `typeWords` alone: any type other than free or repeat becomes "Paid", which
    // keeps the member to the three words its declaration lists.
    s.serviceType = type == QLatin1String("free") || type == QLatin1String("repeat")
                        ? typeWords(type)
                        : QStringLiteral("Paid");

    // The key `done_status` decides, even when it holds null.
    if (const Json *done = JsonReader::findPresent(json, {"done_status"})) {
        // The number 1, the text "1" and true mean completed; 0, null, "true" and everything else
        // mean in progress. Each type test stands before its `get`, because fetching the wrong
        // type would throw.
        const bool completed = (done->is_number() && done->get<double>() == 1.0) ||
                               (done->is_string() && done->get_ref<const std::string &>() == "1") ||
                               (done->is_boolean() && done->get<bool>());
        s.status = completed ? QStringLiteral("Completed") : QStringLiteral("In Progress");
    } else {
        s.status = JsonReader::readText(json, {"status"}, QStringLiteral("Open"));
    }

    // Markers beside the other keys win over those in a nested `service` object. The pointer
    // refers into `json` and is used before the method returns.
    const Json *markers = JsonReader::find(json, {"markers"});
    if (!markers) {
        if (const Json *service = JsonReader::find(json, {"service"});
            service && service->is_object())
            markers = JsonReader::find(*service, {"markers"});
    }
    if (markers)
        s.markers = DamageMarker::listFrom(*markers);

    // The list form wins. If `customField` is missing or is not a list, the ready-made map under
    // `customFields` is tried, and if that is no object either, the member stays unset.
    if (const Json *list = JsonReader::find(json, {"customField"}); list && list->is_array())
        s.customFields = customFieldsOf(*list);
    else if (const std::optional<Json> map = serviceObjectAt(json, "customFields"))
        s.customFields = *map;
    return s;
}

Json ServiceModel::toJson() const {
    // The table's rows are written first so that the answers added afterwards take precedence over
    // a row with the same key.
    Json out = FieldTable::writeRecord(*this);
    // The custom fields' answers go under the fields' ids, which no table can name.
    if (customFields && customFields->is_object()) {
        // The object test above matters here: `items()` also walks an array, and would then put
        // its positions "0", "1" and so on into the body as keys.
        for (const auto &[key, value] : customFields->items())
            out[key] = value;
    }
    return out;
}

ServiceModel ServiceModel::copyWith(const QString &newId) const {
    // Everything but the id is carried over, the job number and markers included; the source
    // record is untouched.
    ServiceModel copy = *this;
    copy.id = newId;
    return copy;
}

// ---- ServiceDetailDataModel ---------------------------------------------------------------------

ServiceDetailDataModel ServiceDetailDataModel::fromJson(const Json &json) {
    ServiceDetailDataModel d;
    // Falls back to an empty object, so a reply without a service can still be merged and read,
    // leaving the defaults where nothing else fills in.
    const Json service = serviceObjectAt(json, "service").value_or(Json::object());

    const Json *rawMarkers = JsonReader::find(json, {"markers"});
    if (!rawMarkers)
        rawMarkers = JsonReader::find(service, {"markers"});
    // Parsed before the merge because the code below asks whether any marker was readable, not
    // merely whether the key was there.
    const QList<DamageMarker> markers =
        rawMarkers ? DamageMarker::listFrom(*rawMarkers) : QList<DamageMarker>();

    // Beside the service, the two picture keys stand in for each other; inside the service, each
    // is looked up under its own name only. Both pointers refer into `json` or `service`, which
    // stay unchanged until they are used near the end.
    const Json *diagram = JsonReader::find(json, {"car_diagram_url", "car_image_url"});
    if (!diagram)
        diagram = JsonReader::find(service, {"car_diagram_url"});
    const Json *picture = JsonReader::find(json, {"car_image_url", "car_diagram_url"});
    if (!picture)
        picture = JsonReader::find(service, {"car_image_url"});

    // A copy, so that `service` keeps what the server sent and the pointers taken from it stay
    // valid. The customer goes in whole under its key, where `ServiceModel::fromJson` looks for a
    // name.
    Json merged = service;
    d.customer = serviceObjectAt(json, "customer");
    d.vehicle = serviceObjectAt(json, "vehicle");
    if (d.customer)
        merged["customer"] = *d.customer;
    if (d.vehicle) {
        for (const auto &[key, value] : d.vehicle->items()) {
            if (key == "id")
                continue;
            // A key counts as lacking when it is absent or null. If the service has a null
            // `number_plate` and the vehicle has "AB12", the merged record gets "AB12"; a plate
            // already on the service stays.
            const auto held = merged.find(key);
            if (held == merged.end() || held->is_null())
                merged[key] = value;
        }
    }
    // The names beside the service replace those inside it, unlike the vehicle's keys, which only
    // fill gaps.
    if (const Json *assignee = JsonReader::find(json, {"assignee_name"})) {
        merged["assignee_name"] = *assignee;
        d.assigneeName = JsonReader::text(*assignee);
    }
    if (const Json *branch = JsonReader::find(json, {"branch_name"}))
        merged["branch_name"] = *branch;
    // A list with at least one marker proves that `rawMarkers` is set, so it can be dereferenced.
    // A `markers` key that the service already has is left alone.
    if (!markers.isEmpty() && !service.contains("markers"))
        merged["markers"] = *rawMarkers;
    // Has to follow every merge step above, since the reader sees only what `merged` holds by now.
    d.service = ServiceModel::fromJson(merged);

    // An image may be an object or a bare address, and `image_url` is preferred to `image`.
    // Entries that yield no address are dropped, so positions in `images` need not match the
    // reply.
    for (const Json &entry : serviceListAt(json, "images")) {
        const QString address = entry.is_object()
                                    ? JsonReader::readText(entry, {"image_url", "image"})
                                    : JsonReader::text(entry);
        if (!address.isEmpty())
            d.images.append(address);
    }
    // A bare text is wrapped as an object with the key `notes`, so the held list contains objects
    // only.
    for (const Json &entry : serviceListAt(json, "notes"))
        d.notes.append(entry.is_object() ? entry
                                         : Json{{"notes", toUtf8(JsonReader::text(entry))}});
    d.garageInfo = serviceObjectAt(json, "garage_info");
    d.general = serviceObjectAt(json, "general");
    d.washbay = serviceObjectAt(json, "washbay");
    if (const std::optional<Json> more = serviceObjectAt(json, "more_info"))
        d.moreInfo = *more;
    // `moreInfo` starts as an empty object, so the key can be set even without a `more_info`
    // section. The order gives the precedence: the service's `car_detail` replaces the section's,
    // and the reply's own replaces both.
    if (const Json *detail = JsonReader::find(service, {"car_detail"}))
        d.moreInfo["car_detail"] = *detail;
    if (const Json *detail = JsonReader::find(json, {"car_detail"}))
        d.moreInfo["car_detail"] = *detail;
    // An entry that is not an object becomes an empty one instead of being dropped, which keeps
    // the count and the positions.
    for (const Json &entry : serviceListAt(json, "service_pros"))
        d.servicePros.append(entry.is_object() ? entry : Json::object());
    // Read from the service as sent, not from `merged`, so a vehicle key of the same name cannot
    // supply the charge.
    d.motCharge = serviceRealAt(service, "mot_charge").value_or(0);
    // An empty `markers` list beside the service hides the service's own in the first lookup; this
    // brings back the ones read from the merged record.
    d.markers = markers.isEmpty() ? d.service.markers : markers;
    if (diagram)
        d.carDiagramUrl = JsonReader::text(*diagram);
    if (picture)
        d.carImageUrl = JsonReader::text(*picture);
    return d;
}

// ---- ServiceMetadataModel -----------------------------------------------------------------------

namespace {

// The entries of a metadata list. With `kept`, each entry keeps only those keys: the forms read a
// few fields of each customer and vehicle, and a workshop's whole register of them, kept whole,
// would cost hundreds of megabytes.
QList<Json> metadataList(const Json &json, const char *key,
                         std::optional<JsonReader::Keys> kept = std::nullopt) {
    QList<Json> entries;
    const Json *list = JsonReader::find(json, {key});
    if (!list)
        return entries;
    // A missing or null list has already returned empty, so only a value of another type gets
    // here. The key is named in the message to show which list was wrong.
    if (!list->is_array())
        throw std::runtime_error(std::string("The service metadata's ") + key + " is not a list");
    entries.reserve(qsizetype(list->size()));
    for (const Json &entry : *list) {
        if (!entry.is_object())
            entries.append(Json::object());
        else
            entries.append(kept ? JsonReader::keptKeys(entry, *kept) : entry);
    }
    return entries;
}

} // namespace

// Fills a local value and returns it at the end, so when a list throws, the caller receives no
// half-read metadata.
ServiceMetadataModel ServiceMetadataModel::fromJson(const Json &json) {
    ServiceMetadataModel m;
    m.nextJobNo = JsonReader::readText(json, {"next_job_no"}, QStringLiteral("J000001"));
    // The keys the service form reads of each (its choices, its preview and its booking).
    m.customers =
        metadataList(json, "customers",
                     JsonReader::Keys{"id", "name", "lastname", "address", "mobile_no", "email"});
    // A key not named in these sets is gone from the held entries; a form that needs another one
    // must have it added here.
    m.vehicles = metadataList(json, "vehicles",
                              JsonReader::Keys{"id", "customer_id", "modelname", "number_plate",
                                               "chassisno", "engineno"});
    m.technicians = metadataList(json, "technicians", JsonReader::Keys{"id", "name"});
    m.repairCategories = metadataList(json, "repair_categories");
    metadataList(json, "branches"); // checked like the others, not kept
    // The first of the three keys that holds an object wins; a key with a value of another type is
    // passed over and the next is tried.
    for (const char *key : {"garage_info", "garage_details", "garage"}) {
        if (const std::optional<Json> garage = serviceObjectAt(json, key)) {
            m.garageInfo = garage;
            break;
        }
    }
    return m;
}

ServiceMetadataModel ServiceMetadataModel::defaults() {
    ServiceMetadataModel m;
    // Only the year varies; the ending is always 0001, as no earlier job numbers are known here.
    m.nextJobNo = QStringLiteral("JOB-%1-0001").arg(QDate::currentDate().year());
    const char *names[] = {"General Servicing", "Oil Change & Chain Lube",
                           "Brake Overhaul & Suspension", "Electrical & AC Repair",
                           "Engine Diagnostics"};
    // Raised before each use, so the five categories get the ids 1 to 5 in the order of the names.
    int id = 0;
    for (const char *name : names)
        m.repairCategories.append(
            Json{{"id", ++id}, {"name", name}, {"repair_category_name", name}});
    return m;
}

ServiceJobCard ServiceJobCard::of(const ServiceModel &created, const Json &requestBody) {
    // The values follow the declaration order of the struct's members. Most are QStrings, so
    // reordering the members would still compile and would put texts under the wrong keys.
    ServiceJobCard card{created.jobNo,       created.id, created.customerId, created.vehicleId,
                        created.serviceDate, QString(),  created.kms};
    // Opened on the date the booking asked for: a record the server sent without its date, or
    // one found in the list, may not carry it.
    if (const Json *asked = JsonReader::find(requestBody, {"service_date"}))
        card.inDate = JsonReader::text(*asked);
    // The service record has no out date to fall back on, so the request is the only source.
    if (const Json *outDate = JsonReader::find(requestBody, {"out_date"}))
        card.outDate = JsonReader::text(*outDate);
    return card;
}

const FieldTable::Table<ServiceJobCard> &ServiceJobCard::fields() {
    using J = ServiceJobCard;
    // All rows have empty read keys because the card is only sent. The id members are given
    // directly, without `sentId`, so "42" stays text here although the service body sends the
    // number 42.
    static const FieldTable::Table<J> table{
        {&J::jobNo, {}, "job_no", Write::Always},
        {&J::serviceId, {}, "service_id", Write::Always},
        {&J::customerId, {}, "cust_id", Write::Always},
        {&J::vehicleId, {}, "vehi_id", Write::Always},
        {&J::inDate, {}, "in_date", Write::Always},
        {&J::outDate, {}, "out_date", Write::Always},
        {&J::kms, {}, "kms_run", Write::Always},
    };
    return table;
}

Json ServiceJobCard::toJson() const {
    return FieldTable::writeRecord(*this);
}
