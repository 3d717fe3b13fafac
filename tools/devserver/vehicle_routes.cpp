/*
 * Answers requests under "/vehicles" by reading and writing JSON records in a shared RecordStore,
 * and builds the sample records for the same collections. A request enters through handle(), which
 * settles the path and checks that the id exists before it passes control on, so the methods
 * behind it can read the record without asking again. Writes turn the request's keys into the
 * stored keys and look up names for the ids they carry. The seeds at the end are tables that
 * addVehicleSeeds() expands into a JSON object keyed by collection path; they meet the routes only
 * through those paths and key names.
 */
#include "vehicle_routes.h"

#include "record_store.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The URL path doubles as the collection's key in the store. addVehicleSeeds() writes the same
// path as a literal, so a change here has to be made there too.
const QString kVehiclePath = QStringLiteral("/vehicles");
// Earlier services of the seeded vehicles, in the rows of the detail's history.
const QString kHistory = QStringLiteral("/vehicles/service-history");

// Gives ids and values one text form, so that they compare equal whether they were sent or stored
// as JSON numbers or strings: 3 and "3" both become 3 as text. Null becomes an empty string, and
// other types give their JSON text, such as true.
QString plainText(const Json &value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

VehicleRoutes::Answer deleted() {
    return {200, Json{{"status", true}, {"success", true}, {"message", "Deleted successfully"}}};
}

// A list field sent as JSON (K: [...]) or as flattened form fields (K[0], K[1], ...).
std::optional<QStringList> listField(const Json &fields, const std::string &key) {
    // A present key wins over the flattened form. An array gives its items, a single value gives a
    // list of one, and null gives an empty list, which is not the same as no list: storedVehicle()
    // clears the descriptions for an empty list but leaves them out when nothing was sent.
    if (fields.contains(key)) {
        const Json &value = fields.at(key);
        QStringList items;
        if (value.is_array()) {
            for (const Json &item : value)
                items.append(plainText(item));
        } else if (!value.is_null()) {
            items.append(plainText(value));
        }
        return items;
    }
    QStringList items;
    // Counts up from 0 and ends at the first index not present, so K[0], K[1], K[3] gives two
    // items.
    for (int index = 0;; ++index) {
        const std::string name = key + "[" + std::to_string(index) + "]";
        if (!fields.contains(name))
            break;
        items.append(plainText(fields.at(name)));
    }
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

// Starts from an explicit array so that an empty list is stored as [] and not as null.
Json jsonList(const QStringList &items) {
    Json list = Json::array();
    for (const QString &item : items)
        list.push_back(utf8(item));
    return list;
}

// The catalogue collections and how each stores a write.
struct Catalogue {
    // The URL segment after "/vehicles/", compared exactly and with case.
    const char *kind;
    QString collection;
};

// The one table behind routing and collection setup: the constructor creates what is listed here
// and handle() sends these kinds to catalogue(). A kind added here also needs its own branch in
// catalogue(), whose last branch stores whatever is left as a fuel type.
const QList<Catalogue> &catalogues() {
    static const QList<Catalogue> list{{"types", QStringLiteral("/vehicles/types")},
                                       {"brands", QStringLiteral("/vehicles/brands")},
                                       {"models", QStringLiteral("/vehicles/models")},
                                       {"colors", QStringLiteral("/vehicles/colors")},
                                       {"fuel-types", QStringLiteral("/vehicles/fuel-types")}};
    return list;
}

// An empty result means that the segment is no catalogue; handle() relies on this to go on and
// treat the segment as a vehicle id.
QString collectionOf(const QString &kind) {
    for (const Catalogue &catalogue : catalogues()) {
        if (kind == QLatin1String(catalogue.kind))
            return catalogue.collection;
    }
    return {};
}

// How many entries of `collection` name `id` under `key`.
int usesOf(const RecordStore &store, const QString &collection, const char *key,
           const QString &id) {
    // Walks the whole collection on each call. Ids are compared as text, so a reference stored as
    // a number still counts, and a record without the key is passed over.
    int uses = 0;
    for (const Json &record : store.list(collection)) {
        if (record.contains(key) && plainText(record.at(key)) == id)
            ++uses;
    }
    return uses;
}

// Keeps the store's order, and gives [] for a collection without records.
Json listOf(const RecordStore &store, const QString &collection) {
    Json list = Json::array();
    for (const Json &record : store.list(collection))
        list.push_back(record);
    return list;
}

} // namespace

// Keeps a reference to the store, which must therefore outlive this object. The vehicle collection
// and the five catalogues are set up here, before the first request.
VehicleRoutes::VehicleRoutes(RecordStore &store)
    : m_store(store) {
    m_store.ensureCollection(kVehiclePath);
    for (const Catalogue &catalogue : catalogues())
        m_store.ensureCollection(catalogue.collection);
}

// Looks at the first segment only, and is the precondition of handle(), which reads the second
// segment once it has ruled out a path of one.
bool VehicleRoutes::owns(const QStringList &segments) {
    return !segments.isEmpty() && segments.constFirst() == QLatin1String("vehicles");
}

// Turns an id into the name kept beside it. An unknown id or a record without the key gives an
// empty string, so callers store an empty name and do not fail.
QString VehicleRoutes::nameIn(const QString &collection, const QString &id, const char *key) const {
    const std::optional<Json> record = m_store.find(collection, id);
    return record && record->contains(key) ? plainText(record->at(key)) : QString();
}

VehicleRoutes::Answer VehicleRoutes::handle(const QByteArray &verb, const QStringList &rawSegments,
                                            const QUrlQuery &query, const Json &fields) {
    QStringList segments = rawSegments;
    // Empty segments come from doubled or trailing slashes; dropping them makes "/vehicles/" the
    // same as "/vehicles", which the size checks below depend on.
    segments.removeAll(QString());
    if (segments.size() == 1) {
        if (verb == "GET")
            return vehicleList(query);
        if (verb == "POST")
            return writeVehicle(std::nullopt, fields);
        return notAllowed();
    }
    const QString second = segments.at(1);
    // The fixed words are tested before the id, because "/vehicles/metadata" and "/vehicles/types"
    // have the same shape as "/vehicles/7". A vehicle whose id was one of these words could not be
    // reached.
    if (segments.size() == 2 && second == QLatin1String("metadata"))
        return verb == "GET" ? metadata() : notAllowed();
    if (!collectionOf(second).isEmpty())
        return catalogue(verb, second, segments.mid(2), fields);
    if (segments.size() != 2)
        return notFound();
    // This check is what lets vehicleDetail() and writeVehicle() dereference the result of find().
    // A missing vehicle answers not found whatever the verb.
    if (!m_store.find(kVehiclePath, second))
        return notFound();
    if (verb == "GET")
        return vehicleDetail(second);
    // POST on an existing id is a change, just as PUT and PATCH are; only POST on the bare
    // "/vehicles" creates.
    if (verb == "PUT" || verb == "PATCH" || verb == "POST")
        return writeVehicle(second, fields);
    if (verb == "DELETE") {
        m_store.remove(kVehiclePath, second);
        return deleted();
    }
    return notAllowed();
}

VehicleRoutes::Answer VehicleRoutes::vehicleList(const QUrlQuery &query) const {
    const QList<Json> all = m_store.list(kVehiclePath);
    // A missing or unreadable number reads as 0, and a negative one is raised to 0; either way the
    // size falls back to 50. Sizes above 500 are cut to 500.
    const int perPage =
        std::clamp(query.queryItemValue(QStringLiteral("per_page")).toInt(), 0, 500);
    const int size = perPage > 0 ? perPage : 50;
    const int total = int(all.size());
    // Rounds up, and holds at 1 for an empty store so that the clamp of the page below has a valid
    // range. A page past the end gives the last page. With 12 vehicles and per_page 5 there are
    // (12 + 4) / 5 = 3 pages; page 3 covers i = 10 and 11, which are the store's entries 1 and 0.
    const int lastPage = std::max(1, (total + size - 1) / size);
    const int page = std::clamp(query.queryItemValue(QStringLiteral("page")).toInt(), 1, lastPage);
    Json items = Json::array();
    // Newest first, as the server lists them.
    for (int i = (page - 1) * size; i < std::min(total, page * size); ++i)
        items.push_back(all.at(total - 1 - i));
    Json data = Json::object();
    data["current_page"] = page;
    data["last_page"] = lastPage;
    data["per_page"] = size;
    data["total"] = total;
    data["data"] = items;
    return ok("Success", &data);
}

// The id must exist, as handle() has checked. The full record goes under "vehicle", some of its
// keys are repeated at the top level, and its single values are wrapped into lists of small
// objects.
VehicleRoutes::Answer VehicleRoutes::vehicleDetail(const QString &id) const {
    const Json vehicle = *m_store.find(kVehiclePath, id);
    Json data = Json::object();
    data["vehicle"] = vehicle;
    for (const char *key :
         {"vehicle_type", "vehicle_brand", "fuel_type", "customer_name", "branch_name"}) {
        if (vehicle.contains(key))
            data[key] = vehicle.at(key);
    }
    // A record holds one image address, so the list has one row or none; an empty address counts
    // as none.
    Json images = Json::array();
    if (vehicle.contains("image_url") && !plainText(vehicle.at("image_url")).isEmpty())
        images.push_back(Json{{"image_url", vehicle.at("image_url")}});
    data["images"] = images;
    data["colors"] = Json::array();
    if (vehicle.contains("color"))
        data["colors"].push_back(Json{{"color", vehicle.at("color")}});
    Json descriptions = Json::array();
    if (vehicle.contains("descriptions") && vehicle.at("descriptions").is_array()) {
        for (const Json &text : vehicle.at("descriptions"))
            descriptions.push_back(Json{{"vehicle_description", text}});
    }
    data["descriptions"] = descriptions;
    // The service history: the vehicle's services booked here (newest first), then its earlier
    // history, each row with the keys the detail's table reads.
    Json services = Json::array();
    // Prepending while walking the store's order turns it round, which puts the latest booking
    // first.
    QList<Json> booked;
    for (const Json &service : m_store.list(QStringLiteral("/services"))) {
        if (service.contains("vehicle_id") && plainText(service.at("vehicle_id")) == id)
            booked.prepend(service);
    }
    // Works on a copy of each service, so the keys filled in here reach the answer but not the
    // stored record. A title or done_status the service already has is kept.
    for (Json service : booked) {
        if (!service.contains("title") && service.contains("service_category"))
            service["title"] = service.at("service_category");
        if (!service.contains("done_status")) {
            const QString status =
                service.contains("status") ? plainText(service.at("status")).toLower() : QString();
            // Only "completed", in any case, counts as done. "Pending", an empty status and no
            // status at all give 0.
            service["done_status"] = status == QLatin1String("completed") ? 1 : 0;
        }
        services.push_back(service);
    }
    for (const Json &row : m_store.list(kHistory)) {
        if (row.contains("vehicle_id") && plainText(row.at("vehicle_id")) == id)
            services.push_back(row);
    }
    data["services"] = services;
    return ok("Success", &data);
}

// Gathers the choices for a vehicle form in one answer. Customers and branches come from
// collections outside the vehicle area, and each list is whole, without paging.
VehicleRoutes::Answer VehicleRoutes::metadata() const {
    Json data = Json::object();
    data["vehicle_types"] = listOf(m_store, QStringLiteral("/vehicles/types"));
    data["vehicle_brands"] = listOf(m_store, QStringLiteral("/vehicles/brands"));
    data["vehicle_models"] = listOf(m_store, QStringLiteral("/vehicles/models"));
    data["fuel_types"] = listOf(m_store, QStringLiteral("/vehicles/fuel-types"));
    data["colors"] = listOf(m_store, QStringLiteral("/vehicles/colors"));
    data["customers"] = listOf(m_store, QStringLiteral("/users/customers"));
    data["branches"] = listOf(m_store, QStringLiteral("/branch"));
    return ok("Success", &data);
}

// The program sends ids and its own key spellings; the lists read names and other keys.
Json VehicleRoutes::storedVehicle(const Json &fields, const Json &current) const {
    // Builds only the keys the request speaks about, so the result is a set of changes and not a
    // full vehicle. A key that was not sent is left out instead of being stored empty.
    Json out = Json::object();
    // Missing, null and the literal text "null" all count as not sent. An empty string does count
    // as a value, so it can clear a field.
    auto text = [&fields](const char *key) -> std::optional<QString> {
        if (!fields.contains(key) || fields.at(key).is_null())
            return std::nullopt;
        const QString value = plainText(fields.at(key));
        return value == QLatin1String("null") ? std::optional<QString>() : value;
    };
    // Stores the id together with the name it has at this moment, because the lists show the name
    // without a lookup. With the seeded types, "4" gives vehicle_type "SUV" and vehicle_type_id
    // "4".
    if (const auto typeId = text("vehical_id")) {
        out["vehicle_type"] =
            utf8(nameIn(QStringLiteral("/vehicles/types"), *typeId, "vehicle_type"));
        out["vehicle_type_id"] = utf8(*typeId);
    }
    if (const auto brandId = text("vehicabrand")) {
        out["vehicle_brand"] =
            utf8(nameIn(QStringLiteral("/vehicles/brands"), *brandId, "vehicle_brand"));
        out["vehicle_brand_id"] = utf8(*brandId);
    }
    if (const auto fuelId = text("fueltype"))
        out["fuel_type"] =
            utf8(nameIn(QStringLiteral("/vehicles/fuel-types"), *fuelId, "fuel_type"));
    // Trimming removes the joining space when one of the two names is missing, and leaves an empty
    // name for an unknown customer.
    if (const auto customer = text("customer")) {
        out["customer_id"] = utf8(*customer);
        out["customer_name"] = utf8(
            (nameIn(QStringLiteral("/users/customers"), *customer, "firstname") + QLatin1Char(' ') +
             nameIn(QStringLiteral("/users/customers"), *customer, "lastname"))
                .trimmed());
    }
    if (const auto branch = text("branch")) {
        out["branch_id"] = utf8(*branch);
        out["branch_name"] = utf8(nameIn(QStringLiteral("/branch"), *branch, "branch_name"));
    }
    // Pairs of request key and stored key. Some differ, such as "keyno" stored as "key_no" and
    // "gearno" as "no_gears", so the left side must follow the sender and the right side the
    // readers. Values are stored as text, even when sent as numbers.
    const std::pair<const char *, const char *> renamed[] = {{"modelname", "modelname"},
                                                             {"number_plate", "number_plate"},
                                                             {"chasicno", "chassisno"},
                                                             {"engineno", "engineno"},
                                                             {"modelyear", "modelyear"},
                                                             {"price", "price"},
                                                             {"dom", "dom"},
                                                             {"gearbox", "gearbox"},
                                                             {"gearboxno", "gearboxno"},
                                                             {"enginesize", "enginesize"},
                                                             {"keyno", "key_no"},
                                                             {"gearno", "no_gears"},
                                                             {"engine", "engine"}};
    for (const auto &[from, to] : renamed) {
        if (const auto value = text(from))
            out[to] = utf8(*value);
    }
    // Kept as a number, as in the seeds, unlike the text fields above; text that is no whole
    // number becomes 0.
    if (const auto odometer = text("odometerreading"))
        out["odometerreading"] = odometer->toLongLong();
    // Of several colours only the first is kept, since a record has a single "color". An empty
    // list leaves the key out.
    if (const auto colors = listField(fields, "color"); colors && !colors->isEmpty())
        out["color"] = utf8(colors->constFirst());
    // The same texts are kept twice: as a list for the detail's rows and joined for places that
    // show one line. "Dent" and "Scratch" give the joined text "Dent, Scratch".
    if (const auto descriptions = listField(fields, "description")) {
        out["descriptions"] = jsonList(*descriptions);
        out["description"] = utf8(descriptions->join(QStringLiteral(", ")));
    }
    if (const auto notes = listField(fields, "notes"))
        out["notes"] = utf8(notes->join(QStringLiteral(", ")));
    if (fields.contains("image[]"))
        out["image_url"] = fields.at("image[]");
    // Kept beside a change only: a write that changes nothing stays empty, and is refused.
    if (!current.is_null() && !out.empty() && !out.contains("customer_name") &&
        current.contains("customer_name"))
        out["customer_name"] = current.at("customer_name");
    return out;
}

// Without an id it creates, and passes a null current record so that storedVehicle() has no
// customer name to carry over. With an id the vehicle must exist, which handle() has made sure of.
VehicleRoutes::Answer VehicleRoutes::writeVehicle(const std::optional<QString> &id,
                                                  const Json &fields) {
    if (!id) {
        const Json record = m_store.create(kVehiclePath, storedVehicle(fields, Json()));
        return ok("Vehicle created successfully", &record, 201);
    }
    const Json current = *m_store.find(kVehiclePath, *id);
    const Json record = *m_store.update(kVehiclePath, *id, storedVehicle(fields, current));
    return ok("Vehicle updated successfully", &record);
}

// Serves all five catalogues. `rest` is what follows the kind: nothing, "list" or an id.
VehicleRoutes::Answer VehicleRoutes::catalogue(const QByteArray &verb, const QString &kind,
                                               const QStringList &rest, const Json &fields) {
    const QString collection = collectionOf(kind);
    // Tested before the id lookup, so "list" is never taken for an id.
    if (rest.size() == 1 && rest.constFirst() == QLatin1String("list")) {
        if (verb != "GET")
            return notAllowed();
        const Json list = listOf(m_store, collection);
        return ok("Success", &list);
    }
    if (rest.size() > 1)
        return notFound();
    const std::optional<QString> id = rest.isEmpty() ? std::nullopt : std::optional(rest.first());
    // One check covers reading, changing and deleting, so the code below may dereference find()
    // whenever an id is given.
    if (id && !m_store.find(collection, *id))
        return notFound();
    if (verb == "GET") {
        // A GET without an id is refused because the whole collection is read under "/list".
        if (!id)
            return notAllowed();
        const Json record = *m_store.find(collection, *id);
        return ok("Success", &record);
    }
    if (verb == "DELETE") {
        if (!id)
            return notAllowed();
        // Like the real server, a type still named by brands and a brand still named by models
        // stay.
        const int brands =
            kind == QLatin1String("types")
                ? usesOf(m_store, QStringLiteral("/vehicles/brands"), "vehicle_type_id", *id)
                : 0;
        const int models =
            kind == QLatin1String("brands")
                ? usesOf(m_store, QStringLiteral("/vehicles/models"), "brand_id", *id)
                : 0;
        // At most one count is above zero, since each is taken for one kind only; models, colours
        // and fuel types leave both at 0 and are deleted directly. With the seeds, deleting type
        // "1" finds brands "1" and "2" and answers 422 with "used by 2 brands".
        if (brands > 0 || models > 0) {
            const std::string text =
                brands > 0 ? "This vehicle type is used by " + std::to_string(brands) + " brands"
                           : "This brand is used by " + std::to_string(models) + " models";
            return {422, Json{{"status", false}, {"message", text}}};
        }
        m_store.remove(collection, *id);
        return deleted();
    }
    if (verb != "POST" && verb != "PUT" && verb != "PATCH")
        return notAllowed();

    // Unlike the helper in storedVehicle(), a field that was not sent becomes empty text here, so
    // a write sets every key of its kind.
    auto text = [&fields](const char *key) {
        return fields.contains(key) ? plainText(fields.at(key)) : QString();
    };
    Json stored = Json::object();
    if (kind == QLatin1String("types")) {
        stored["vehicle_type"] = utf8(text("vehicaltype"));
    } else if (kind == QLatin1String("brands")) {
        // The type's name is looked up and stored beside its id. The id is also what the delete
        // check above counts, so it has to stay in the record.
        const QString typeId = text("vehicaltypes");
        stored["vehicle_brand"] = utf8(text("vehicalbrand"));
        stored["vehicle_type"] =
            utf8(nameIn(QStringLiteral("/vehicles/types"), typeId, "vehicle_type"));
        stored["vehicle_type_id"] = utf8(typeId);
    } else if (kind == QLatin1String("models")) {
        const QString brandId = text("brand_id");
        stored["brand_id"] = utf8(brandId);
        stored["brand_name"] =
            utf8(nameIn(QStringLiteral("/vehicles/brands"), brandId, "vehicle_brand"));
        stored["model_name"] = utf8(text("model_name"));
    } else if (kind == QLatin1String("colors")) {
        stored["color"] = utf8(text("color"));
        QString code = text("c_name");
        // Codes are stored with a leading "#", whether or not it was sent: "1E5AA8" and "#1E5AA8"
        // both end as "#1E5AA8".
        if (!code.startsWith(QLatin1Char('#')))
            code.prepend(QLatin1Char('#'));
        stored["color_code"] = utf8(code);
    } else {
        // handle() lets only the five known kinds through, so what remains here is "fuel-types".
        stored["fuel_type"] = utf8(text("fuel_type"));
    }
    if (!id) {
        const Json record = m_store.create(collection, stored);
        return ok("Created successfully", &record, 201);
    }
    const Json record = *m_store.update(collection, *id, stored);
    return ok("Updated successfully", &record);
}

// ---- Seeds --------------------------------------------------------------------------------------

namespace {
// Each key is a collection path and each value its records. Ids are strings, and the references
// must agree by hand: a brand repeats its type's id and name, a model its brand's. The text is
// parsed when the seeds are added, and malformed JSON throws there.
const char *const kVehicleSeeds = R"json(
{
  "/vehicles/types": [
    {"id": "1", "vehicle_type": "Car"}, {"id": "2", "vehicle_type": "Bike"},
    {"id": "3", "vehicle_type": "Scooter"}, {"id": "4", "vehicle_type": "SUV"}
  ],
  "/vehicles/brands": [
    {"id": "1", "vehicle_brand": "Maruti Suzuki", "vehicle_type": "Car", "vehicle_type_id": "1"},
    {"id": "2", "vehicle_brand": "Hyundai", "vehicle_type": "Car", "vehicle_type_id": "1"},
    {"id": "3", "vehicle_brand": "Tata", "vehicle_type": "SUV", "vehicle_type_id": "4"},
    {"id": "4", "vehicle_brand": "Royal Enfield", "vehicle_type": "Bike", "vehicle_type_id": "2"},
    {"id": "5", "vehicle_brand": "Honda", "vehicle_type": "Scooter", "vehicle_type_id": "3"},
    {"id": "6", "vehicle_brand": "Mahindra", "vehicle_type": "SUV", "vehicle_type_id": "4"}
  ],
  "/vehicles/models": [
    {"id": "1", "brand_id": "1", "brand_name": "Maruti Suzuki", "model_name": "Swift"},
    {"id": "2", "brand_id": "1", "brand_name": "Maruti Suzuki", "model_name": "Baleno"},
    {"id": "3", "brand_id": "2", "brand_name": "Hyundai", "model_name": "i20"},
    {"id": "4", "brand_id": "2", "brand_name": "Hyundai", "model_name": "Creta"},
    {"id": "5", "brand_id": "3", "brand_name": "Tata", "model_name": "Nexon"},
    {"id": "6", "brand_id": "4", "brand_name": "Royal Enfield", "model_name": "Classic 350"},
    {"id": "7", "brand_id": "5", "brand_name": "Honda", "model_name": "Activa 6G"},
    {"id": "8", "brand_id": "6", "brand_name": "Mahindra", "model_name": "XUV700"}
  ],
  "/vehicles/colors": [
    {"id": "1", "color": "Pearl White", "color_code": "#F5F5F0"},
    {"id": "2", "color": "Midnight Black", "color_code": "#1B1B1B"},
    {"id": "3", "color": "Fiery Red", "color_code": "#C62828"},
    {"id": "4", "color": "Silky Silver", "color_code": "#B0B3B8"},
    {"id": "5", "color": "Ocean Blue", "color_code": "#1E5AA8"}
  ],
  "/vehicles/fuel-types": [
    {"id": "1", "fuel_type": "Petrol"}, {"id": "2", "fuel_type": "Diesel"},
    {"id": "3", "fuel_type": "CNG"}, {"id": "4", "fuel_type": "Electric"},
    {"id": "5", "fuel_type": "Hybrid"}
  ]
}
)json";

// The rows below fill this by position, and nearly all fields are plain text, so two swapped
// values would still compile. Keep the order of fields and rows in step.
struct SeedVehicle {
    const char *customerId;
    const char *customerName;
    // Also decides the history: "Bike" and "Scooter" draw on the two-wheeler visits, all else on
    // the car visits.
    const char *type;
    const char *brand;
    const char *model;
    const char *plate;
    const char *fuel;
    // The colour's name, spelled exactly as in the colour catalogue, because colorIdOf() looks it
    // up to store the id.
    const char *color;
    const char *year;
    int odometer;
    const char *branchId;
    const char *branchName;
};

// The first three are the vehicles the seeded job cards, services, quotations and invoices name
// by id.
const SeedVehicle kSeedVehicles[] = {
    {"1", "Aarav Sharma", "Car", "Maruti Suzuki", "Swift", "MH12AB1234", "Petrol", "Pearl White",
     "2019", 48210, "1", "Pune Main"},
    {"3", "Rohan Mehta", "SUV", "Hyundai", "Creta", "KA01CD5678", "Diesel", "Silky Silver", "2021",
     28730, "2", "Bengaluru East"},
    {"3", "Rohan Mehta", "Bike", "Royal Enfield", "Classic 350", "KA01EF9012", "Petrol",
     "Midnight Black", "2020", 15400, "2", "Bengaluru East"},
    {"1", "Aarav Sharma", "Bike", "Royal Enfield", "Classic 350", "MH12CD5678", "Petrol",
     "Midnight Black", "2021", 15320, "1", "Pune Main"},
    {"2", "Priya Nair", "Car", "Hyundai", "i20", "MH01EF2345", "Petrol", "Fiery Red", "2020", 32750,
     "1", "Pune Main"},
    {"2", "Priya Nair", "Scooter", "Honda", "Activa 6G", "MH01GH6789", "Petrol", "Silky Silver",
     "2022", 8900, "1", "Pune Main"},
    {"3", "Rohan Mehta", "SUV", "Tata", "Nexon", "KA03IJ3456", "Diesel", "Ocean Blue", "2021",
     41200, "2", "Bengaluru East"},
    {"3", "Rohan Mehta", "SUV", "Mahindra", "XUV700", "KA03KL7890", "Diesel", "Midnight Black",
     "2023", 12050, "2", "Bengaluru East"},
    {"1", "Aarav Sharma", "Car", "Maruti Suzuki", "Baleno", "MH14MN4567", "CNG", "Silky Silver",
     "2018", 76340, "1", "Pune Main"},
    {"2", "Priya Nair", "SUV", "Hyundai", "Creta", "MH02OP8901", "Diesel", "Pearl White", "2022",
     22480, "1", "Pune Main"},
    {"1", "Aarav Sharma", "Scooter", "Honda", "Activa 6G", "MH12UV9753", "Petrol", "Ocean Blue",
     "2021", 11890, "1", "Pune Main"},
    {"2", "Priya Nair", "Car", "Maruti Suzuki", "Swift", "MH04WX8642", "Hybrid", "Fiery Red",
     "2024", 3150, "1", "Pune Main"},
};

// Earlier work a garage typically does, one entry a visit: title, service type, charge.
struct HistoryVisit {
    const char *title;
    const char *type;
    int charge;
};
// historyOf() steps through this list in order and wraps round at its end, so entries can be added
// without touching the code, though that shifts which visits a vehicle gets.
const HistoryVisit kCarVisits[] = {
    {"Periodic maintenance service", "paid", 5450},
    {"Brake pads and disc skimming", "paid", 3820},
    {"AC gas top-up and cabin filter", "paid", 2150},
    {"Free service (warranty)", "free", 0},
    {"Wheel alignment and balancing", "paid", 1200},
    {"Clutch plate replacement", "paid", 8900},
};
const HistoryVisit kTwoWheelerVisits[] = {
    {"General service and oil change", "paid", 1450},
    {"Chain clean, lube and adjust", "paid", 350},
    {"Free service (warranty)", "free", 0},
    {"Brake shoe replacement", "paid", 780},
    {"Battery replacement", "paid", 2100},
};

// Two to four past visits a vehicle, about four months apart before its last service; the latest
// one still open for every third vehicle.
Json historyOf(const SeedVehicle &v, int vehicleId, int &nextId) {
    const QString type = QString::fromLatin1(v.type).toLower();
    const bool twoWheeler = type == QLatin1String("bike") || type == QLatin1String("scooter");
    // Vehicle 1 gets 2 + 1 = 3 visits, the last on 2024-02-15 and the others on 2023-10-15 and
    // 2023-06-15. The month stays within 1 to 9.
    const int visits = 2 + vehicleId % 3;
    const QDate last(2024, 1 + vehicleId % 9, 15);
    Json rows = Json::array();
    for (int i = 0; i < visits; ++i) {
        // Starting at the vehicle's id makes neighbouring vehicles begin with different work.
        // Vehicle 3, a bike, takes entries 3 and 4 of five.
        const HistoryVisit &visit =
            twoWheeler ? kTwoWheelerVisits[(vehicleId + i) % std::size(kTwoWheelerVisits)]
                       : kCarVisits[(vehicleId + i) % std::size(kCarVisits)];
        const bool open = i == 0 && vehicleId % 3 == 0;
        // Pads the job number to four digits, so 7 gives "JC-H0007". The minimum keeps the
        // unsigned subtraction from wrapping once the number has more than four digits.
        const std::string number = std::to_string(nextId);
        rows.push_back(Json{
            {"id", number},
            {"vehicle_id", std::to_string(vehicleId)},
            {"job_no", "JC-H" + std::string(4 - std::min<size_t>(4, number.size()), '0') + number},
            {"service_type", visit.type},
            {"service_date", last.addMonths(-4 * i).toString(Qt::ISODate).toStdString()},
            {"title", visit.title},
            {"charge", visit.charge},
            {"done_status", open ? 0 : 1}});
        // The counter belongs to the caller and runs on across vehicles, which keeps row ids and
        // job numbers unique: vehicle 1 takes 1 to 3, vehicle 2 takes 4 to 7.
        ++nextId;
    }
    return rows;
}

// The program stores a vehicle's paint colour by the colour's id (the detail resolves the name).
std::string colorIdOf(const Json &catalogues, const char *name) {
    // The name must match exactly: "Fiery Red" gives "3". A name not in the catalogue is returned
    // unchanged.
    for (const Json &color : catalogues.at("/vehicles/colors"))
        if (color.at("color") == name)
            return color.at("id").get<std::string>();
    return name;
}

} // namespace

void addVehicleSeeds(Json &seeds) {
    const Json catalogues = Json::parse(kVehicleSeeds);
    // Replaces whatever the seeds already held under these paths and leaves other paths alone.
    for (const auto &[path, records] : catalogues.items())
        seeds[path] = records;
    Json vehicles = Json::array();
    // Ids follow the table's order from 1, and other seeds name the first three vehicles by id, so
    // new vehicles belong at the table's end.
    int id = 1;
    for (const SeedVehicle &v : kSeedVehicles) {
        const std::string n = std::to_string(id);
        // The chassis and engine numbers are made from the plate and id: vehicle 1 gets
        // "MA3MH12AB1234C1" and "ENAB12341". The last service date uses the same month rule as
        // historyOf(), so it equals the date of the newest history row; the two must change
        // together.
        vehicles.push_back(
            Json{{"id", n},
                 {"customer_id", v.customerId},
                 {"customer_name", v.customerName},
                 {"vehicle_type", v.type},
                 {"vehicle_brand", v.brand},
                 {"modelname", v.model},
                 {"number_plate", v.plate},
                 {"chassisno", "MA3" + std::string(v.plate) + "C" + n},
                 {"engineno", "EN" + std::string(v.plate).substr(4) + n},
                 {"fuel_type", v.fuel},
                 {"color", colorIdOf(catalogues, v.color)},
                 {"modelyear", v.year},
                 {"odometerreading", v.odometer},
                 {"branch_id", v.branchId},
                 {"branch_name", v.branchName},
                 {"last_service_date", "2024-0" + std::to_string(1 + id % 9) + "-15"}});
        ++id;
    }
    seeds["/vehicles"] = vehicles;
    Json history = Json::array();
    // Counts again from 1 over the same table, so each history row points at the id the vehicle
    // got in the loop above.
    int vehicleId = 1;
    int historyId = 1;
    for (const SeedVehicle &v : kSeedVehicles) {
        for (const Json &row : historyOf(v, vehicleId, historyId))
            history.push_back(row);
        ++vehicleId;
    }
    seeds[kHistory.toStdString()] = history;
}
