/*
 * Maps JSON to a vehicle, its detail reply and the catalogue entries, and writes the records back.
 * Each record with a fields() table is read and written through that one table, and its fromJson
 * then settles by hand what a table row cannot express. The detail reader does not parse a vehicle
 * itself: it merges the payload's top-level values into the nested vehicle object and passes the
 * result to VehicleModel::fromJson, so the merged keys must be ones that reader accepts. The
 * metadata reader runs each catalogue's own fromJson over its list. The tables are function-local
 * statics, built on first use and shared by reference afterwards.
 */
#include "models/vehicle_model.h"

#include "core/utils/json_reader.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using FieldTable::Write;
using JsonReader::toUtf8;

namespace {

// A list item's text form: null shows as "null".
QString itemText(const Json &value) {
    return value.is_null() ? QStringLiteral("null") : JsonReader::text(value);
}

// A list's item texts joined by ", ", or the value's own text form.
QString joinedText(const Json &value) {
    if (!value.is_array())
        return JsonReader::text(value);
    // A list such as ["a", null, "b"] comes out as "a, null, b", and an empty list as an empty
    // text.
    QStringList items;
    for (const Json &item : value)
        items.append(itemText(item));
    return items.join(QStringLiteral(", "));
}

using FieldTable::readRecord;
using FieldTable::writeRecord;

// Only the first character is checked, so a second call changes nothing: "FF0000" becomes
// "#FF0000", and "#FF0000" stays as it is.
QString withHash(const QString &code) {
    return code.startsWith(QLatin1Char('#')) ? code : QLatin1Char('#') + code;
}

} // namespace

// ---- VehicleModel -------------------------------------------------------------------------------
// Rows in the order the record is written. The owner's name, the odometer, the description lists
// and the notes are read by hand below the table.

const FieldTable::Table<VehicleModel> &VehicleModel::fields() {
    using V = VehicleModel;
    // A row names the member, the keys it is read from in order of preference, and the key it is
    // written under. A row with an empty key list only takes part in writing, so fromJson must
    // fill that member itself.
    static const FieldTable::Table<V> table{
        {&V::id, {"id"}, "id", Write::Always},
        {&V::customerId, {"customer_id", "customerId"}, "customer_id", Write::Always},
        {&V::customerName, {}, "customer_name", Write::Always},
        {&V::vehicleType, {"vehicle_type", "vehicleType"}, "vehicle_type", Write::Always},
        {&V::brand, {"vehicle_brand", "brand"}, "vehicle_brand", Write::Always},
        {&V::model, {"modelname", "model_name", "modelName"}, "modelname", Write::Always},
        {&V::numberPlate, {"number_plate", "numberPlate"}, "number_plate", Write::Always},
        {&V::chassisNo, {"chassisno", "chassis_no", "chassisNo"}, "chassisno", Write::Always},
        {&V::engineNo, {"engineno", "engine_no", "engineNo"}, "engineno", Write::Always},
        {&V::fuelType, {"fuel_type", "fuelType"}, "fuel_type", Write::Always},
        {&V::color, {"color"}, "color", Write::Always},
        {&V::modelYear, {"modelyear", "year"}, "modelyear", Write::Always},
        {&V::odometerReading, {}, "odometerreading", Write::Always},
        {&V::price, {"price"}, "price"},
        {&V::dom, {"dom"}, "dom"},
        {&V::branchId, {"branch_id", "branchId"}, "branch_id"},
        {&V::branchName, {"branch_name", "branchName"}, "branch_name"},
        {&V::imageUrl, {"image_url", "imageUrl"}, "image_url"},
        {&V::lastServiceDate, {"last_service_date"}, "last_service_date"},
        {&V::upcomingServiceDate, {"upcoming_service_date"}, "upcoming_service_date"},
        {&V::gearbox, {"gearbox"}, "gearbox"},
        {&V::gearboxNo, {"gearboxno"}, "gearboxno"},
        {&V::engineSize, {"enginesize"}, "enginesize"},
        {&V::keyNo, {"key_no", "keyno"}, "key_no"},
        {&V::numberOfGears, {"no_gears", "nogears", "gearno"}, "no_gears"},
        // The descriptions and the note go as the lists the server reads.
        {.member = {},
         .writeKey = "description",
         .sentValue =
             [](const V &v) {
                 // A single text is wrapped in a list, so "oil leak" goes out as ["oil leak"]. A
                 // description that is set but empty still goes out, as [""], whereas an empty
                 // note gives no value.
                 return v.description ? std::optional<Json>(Json::array({toUtf8(*v.description)}))
                                      : std::nullopt;
             }},
        {.member = {},
         .writeKey = "description[]",
         .sentValue = [](const V &v) -> std::optional<Json> {
             // An unset list and an empty one are treated alike. The lambda spells out its return
             // type because its two returns, nullopt and a Json, have different types and could
             // not be deduced.
             if (!v.descriptions || v.descriptions->isEmpty())
                 return std::nullopt;
             Json list = Json::array();
             for (const QString &item : *v.descriptions)
                 list.push_back(toUtf8(item));
             return list;
         }},
        {.member = {},
         .writeKey = "notes[]",
         .sentValue =
             [](const V &v) {
                 // The note is one text by now, so notes read as ["a", "b"] were joined to "a, b"
                 // and go out as the single item ["a, b"].
                 return v.notes && !v.notes->isEmpty()
                            ? std::optional<Json>(Json::array({toUtf8(*v.notes)}))
                            : std::nullopt;
             }},
        {&V::engine, {"engine"}, "engine"},
    };
    return table;
}

// Keeps digits and full stops and parses what is left, so "12,345.9 km" becomes "12345.9" and then
// 12345. A minus sign is dropped with the other characters, so the result is never negative.
qint64 VehicleModel::cleanOdometer(const Json &value) {
    QString digits;
    for (const QChar c : JsonReader::text(value)) {
        // The explicit range admits only the ASCII digits; QChar::isDigit would also accept the
        // digits of other scripts.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            digits.append(c);
    }
    bool ok = false;
    // Fails on an empty text, when the value held no digits, and on one with several full stops
    // such as "1.2.3"; both then read as 0.
    const double number = digits.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    // Beyond the whole-number range the reading is held at its largest value.
    if (number >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    // As a double, the largest qint64 rounds up to 2^63, which no longer fits in one. The test
    // above therefore uses >= and not >, so that this cast only sees values in range.
    return qint64(std::trunc(number));
}

// Lets the table fill what it can, then reads the customer's name, the odometer, the descriptions
// and the notes, whose rows have no read keys or no member.
VehicleModel VehicleModel::fromJson(const Json &json) {
    VehicleModel v = readRecord<VehicleModel>(json);

    // Trimming removes the joining space when one of the two parts is missing, and leaves an empty
    // text when both are, which then counts as no name.
    QString nested;
    if (const Json *customer = JsonReader::find(json, {"customer"});
        customer && customer->is_object())
        nested = (JsonReader::readText(*customer, {"name"}) + QLatin1Char(' ') +
                  JsonReader::readText(*customer, {"lastname"}))
                     .trimmed();
    // A top-level name wins over the nested customer object even when it is empty. With neither
    // source the member keeps its default, "Owner".
    if (const Json *name = JsonReader::find(json, {"customer_name", "customerName"}))
        v.customerName = JsonReader::text(*name);
    else if (!nested.isEmpty())
        v.customerName = nested;
    // Reached with an empty name only when the top-level key was present but empty, since an empty
    // nested name is never assigned.
    if (v.customerName.isEmpty())
        v.customerName = QStringLiteral("Customer");

    // The first spelling present decides, even if it does not read as a number: {"odometer":
    // "n/a", "km": 500} gives 0, not 500.
    const Json *odometer =
        JsonReader::find(json, {"odometerreading", "odometerKm", "odometer_reading", "odometer",
                                "km_reading", "odo", "km"});
    v.odometerReading = odometer ? cleanOdometer(*odometer) : 0;

    // Both a plain text and a list are accepted here and for the notes. An absent key leaves the
    // optional unset, while an empty list sets it to an empty text.
    if (const Json *description = JsonReader::find(json, {"description"}))
        v.description = joinedText(*description);
    if (const Json *notes = JsonReader::find(json, {"notes"}))
        v.notes = joinedText(*notes);
    // A value that is not a list is ignored here and does not throw. An empty list sets the
    // optional to an empty list, which the table's "descriptions" row later treats as nothing to
    // send.
    if (const Json *list = JsonReader::find(json, {"descriptions"}); list && list->is_array()) {
        QStringList items;
        for (const Json &item : *list)
            items.append(itemText(item));
        v.descriptions = items;
    }
    return v;
}

// Writes under each row's write key, whichever spelling was read: a value read from "gearno" goes
// out as "no_gears".
Json VehicleModel::toJson() const {
    return writeRecord(*this);
}

// Every other member is carried over, including the optionals that are unset.
VehicleModel VehicleModel::copyWith(const QString &newId) const {
    VehicleModel copy = *this;
    copy.id = newId;
    return copy;
}

// The three texts are filled in by one arg call, so a "%1" that happens to occur inside a brand or
// model is not replaced again, as it would be with chained calls.
QString VehicleModel::displayName() const {
    return QStringLiteral("%1 %2 (%3)").arg(brand, model, numberPlate);
}

QString VehicleModel::vehicleName() const {
    return brand + QLatin1Char(' ') + model;
}

// ---- VehicleDetailDataModel ---------------------------------------------------------------------

namespace {

// The list under the key; empty when absent or null; throws when it is something else.
const Json &listAt(const Json &json, const char *key) {
    // Static because the function returns a reference: a local empty list would be gone by the
    // time the caller used it. In the other case the reference points into the given json, which
    // must outlive it.
    static const Json empty = Json::array();
    const Json *value = JsonReader::find(json, {key});
    if (!value)
        return empty;
    if (!value->is_array())
        throw std::runtime_error(std::string("The detail's ") + key + " is not a list");
    return *value;
}

// Each item's text (an object's first key that is present, else empty), empty texts dropped.
QStringList textsOf(const Json &list, JsonReader::Keys objectKeys) {
    QStringList texts;
    for (const Json &item : list) {
        // Plain items and objects may be mixed: with the key "image_url", [{"image_url": "a"},
        // "b", {}] gives "a" and "b".
        const QString text =
            item.is_object() ? JsonReader::readText(item, objectKeys) : JsonReader::text(item);
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// Turns the texts back into JSON so that they can be merged and read again by
// VehicleModel::fromJson.
Json jsonList(const QStringList &texts) {
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(toUtf8(text));
    return list;
}

} // namespace

VehicleDetailDataModel VehicleDetailDataModel::fromJson(const Json &json) {
    VehicleDetailDataModel d;
    const Json *vehicle = JsonReader::find(json, {"vehicle"});
    // A copy, so the merging below leaves the caller's json untouched. Without a vehicle object
    // the merge starts empty, and the vehicle is built from the top-level values and the defaults.
    Json merged = vehicle && vehicle->is_object() ? *vehicle : Json::object();

    d.images = textsOf(listAt(json, "images"), {"image_url", "image"});
    d.colors = textsOf(listAt(json, "colors"), {"color"});
    d.descriptions = textsOf(listAt(json, "descriptions"), {"vehicle_description"});
    const QStringList notes = textsOf(listAt(json, "notes"), {"notes", "note"});
    // A reference into json or to the static empty list, both of which last until the loop at the
    // end.
    const Json &services = listAt(json, "services");

    // Top-level values replace the nested vehicle's own: a top-level "Diesel" wins over a nested
    // "Petrol". Each key is the first spelling its reader looks for, so it also beats a nested
    // variant such as "fuelType". A null counts as absent and replaces nothing.
    for (const char *key :
         {"vehicle_type", "vehicle_brand", "fuel_type", "customer_name", "branch_name"}) {
        if (const Json *value = JsonReader::find(json, {key}))
            merged[key] = *value;
    }
    // The first colour listed becomes the vehicle's colour; with no usable entry the nested
    // vehicle's own value stands. The first picture is handled the same way below.
    if (!d.colors.isEmpty())
        merged["color"] = toUtf8(d.colors.constFirst());
    if (!d.descriptions.isEmpty())
        merged["descriptions"] = jsonList(d.descriptions);
    if (!d.images.isEmpty())
        merged["image_url"] = toUtf8(d.images.constFirst());
    // The reader joins this list into one text, so ["a", "b"] ends up as the note "a, b".
    if (!notes.isEmpty())
        merged["notes"] = jsonList(notes);
    // Must come after all the merging, since later changes to merged would not reach the vehicle.
    d.vehicle = VehicleModel::fromJson(merged);

    // An odd row becomes an empty object instead of being skipped, so the rows keep their number
    // and positions.
    for (const Json &service : services)
        d.services.append(service.is_object() ? service : Json::object());
    return d;
}

// ---- Catalogues ---------------------------------------------------------------------------------

const FieldTable::Table<VehicleTypeModel> &VehicleTypeModel::fields() {
    using T = VehicleTypeModel;
    // The name is written under two keys. Its second row has no read keys, so reading is left to
    // the first.
    static const FieldTable::Table<T> table{
        {&T::id, {"id"}, "id", Write::Always},
        {&T::name, {"vehicle_type", "name"}, "vehicle_type", Write::Always},
        {&T::name, {}, "name", Write::Always},
    };
    return table;
}

const FieldTable::Table<VehicleTypeModel> &VehicleTypeModel::sentFields() {
    // The spelling of this key differs from the "vehicle_type" of fields() and is what the request
    // body carries, so the two tables cannot be swapped.
    static const FieldTable::Table<VehicleTypeModel> table{
        {&VehicleTypeModel::name, {}, "vehicaltype", Write::Always},
    };
    return table;
}

VehicleTypeModel VehicleTypeModel::fromJson(const Json &json) {
    return readRecord<VehicleTypeModel>(json);
}

Json VehicleTypeModel::toJson() const {
    return writeRecord(*this);
}

const FieldTable::Table<VehicleBrand> &VehicleBrand::fields() {
    using B = VehicleBrand;
    // The type id is also read from "vehicaltypes", the key under which sentFields() writes it.
    static const FieldTable::Table<B> table{
        {&B::id, {"id"}, "id", Write::Always},
        {&B::name, {"vehicle_brand", "name"}, "vehicle_brand", Write::Always},
        {&B::name, {}, "name", Write::Always},
        {&B::vehicleType, {"vehicle_type", "vehicleType"}, "vehicle_type", Write::Always},
        {&B::vehicleTypeId, {"vehicle_type_id", "vehicaltypes"}, "vehicle_type_id", Write::Always},
    };
    return table;
}

const FieldTable::Table<VehicleBrand> &VehicleBrand::sentFields() {
    // The type is sent by its id alone; the vehicleType name is not part of this body.
    static const FieldTable::Table<VehicleBrand> table{
        {&VehicleBrand::vehicleTypeId, {}, "vehicaltypes", Write::Always},
        {&VehicleBrand::name, {}, "vehicalbrand", Write::Always},
    };
    return table;
}

VehicleBrand VehicleBrand::fromJson(const Json &json) {
    return readRecord<VehicleBrand>(json);
}

Json VehicleBrand::toJson() const {
    return writeRecord(*this);
}

const FieldTable::Table<VehicleModelItem> &VehicleModelItem::fields() {
    using M = VehicleModelItem;
    static const FieldTable::Table<M> table{
        {&M::id, {"id"}, "id", Write::Always},
        {&M::brandId, {"brand_id"}, "brand_id", Write::Always},
        {&M::brandName, {"brand_name", "vehicle_brand", "brandName"}, "brand_name", Write::Always},
        {&M::modelName, {"model_name", "modelName"}, "model_name", Write::Always},
    };
    return table;
}

const FieldTable::Table<VehicleModelItem> &VehicleModelItem::sentFields() {
    // Only the brand's id is sent, not brandName, so brandId has to be filled before an add or
    // update.
    static const FieldTable::Table<VehicleModelItem> table{
        {&VehicleModelItem::brandId, {}, "brand_id", Write::Always},
        {&VehicleModelItem::modelName, {}, "model_name", Write::Always},
    };
    return table;
}

VehicleModelItem VehicleModelItem::fromJson(const Json &json) {
    return readRecord<VehicleModelItem>(json);
}

Json VehicleModelItem::toJson() const {
    return writeRecord(*this);
}

const FieldTable::Table<VehicleColor> &VehicleColor::fields() {
    using C = VehicleColor;
    // The code is also read from "c_name", its key in the request body, and is written under both
    // "color_code" and "hexCode".
    static const FieldTable::Table<C> table{
        {&C::id, {"id"}, "id", Write::Always},
        {&C::name, {"color", "name"}, "color", Write::Always},
        {&C::name, {}, "name", Write::Always},
        {&C::hexCode, {"color_code", "c_name", "hexCode"}, "color_code", Write::Always},
        {&C::hexCode, {}, "hexCode", Write::Always},
    };
    return table;
}

const FieldTable::Table<VehicleColor> &VehicleColor::sentFields() {
    // Despite its key, "c_name" carries the colour code here, while the name goes under "color".
    static const FieldTable::Table<VehicleColor> table{
        {&VehicleColor::name, {}, "color", Write::Always},
        {&VehicleColor::hexCode, {}, "c_name", Write::Always},
    };
    return table;
}

VehicleColor VehicleColor::fromJson(const Json &json) {
    VehicleColor color = readRecord<VehicleColor>(json);
    // Done after the table read, which copies the code as it came. A default of "#FFFFFF" passes
    // through unchanged.
    color.hexCode = withHash(color.hexCode);
    return color;
}

Json VehicleColor::toJson() const {
    return writeRecord(*this);
}

const FieldTable::Table<FuelTypeModel> &FuelTypeModel::fields() {
    using F = FuelTypeModel;
    static const FieldTable::Table<F> table{
        {&F::id, {"id"}, "id", Write::Always},
        {&F::name, {"fuel_type", "name"}, "fuel_type", Write::Always},
    };
    return table;
}

const FieldTable::Table<FuelTypeModel> &FuelTypeModel::sentFields() {
    static const FieldTable::Table<FuelTypeModel> table{
        {&FuelTypeModel::name, {}, "fuel_type", Write::Always},
    };
    return table;
}

FuelTypeModel FuelTypeModel::fromJson(const Json &json) {
    return readRecord<FuelTypeModel>(json);
}

Json FuelTypeModel::toJson() const {
    return writeRecord(*this);
}

// ---- VehicleMetadataModel -----------------------------------------------------------------------

namespace {

// The objects of the list under the key, read as records; absent or null gives none.
template <typename Record> QList<Record> strictList(const Json &json, const char *key) {
    // Works for any type with a static fromJson. One bad item throws and discards the records
    // already read, so a caller gets the whole list, in its order, or none of it.
    QList<Record> records;
    const Json *list = JsonReader::find(json, {key});
    if (!list)
        return records;
    if (!list->is_array())
        throw std::runtime_error(std::string("The metadata's ") + key + " is not a list");
    for (const Json &item : *list) {
        if (!item.is_object())
            throw std::runtime_error(std::string("The metadata's ") + key +
                                     " holds an item that is not an object");
        records.append(Record::fromJson(item));
    }
    return records;
}

// Checked like the kept lists, then dropped.
struct Unkept {
    // Gives strictList the fromJson it calls, so a list can go through the same checks without a
    // real record type.
    static Unkept fromJson(const Json &) { return {}; }
};

} // namespace

VehicleMetadataModel VehicleMetadataModel::fromJson(const Json &json) {
    VehicleMetadataModel m;
    m.vehicleTypes = strictList<VehicleTypeModel>(json, "vehicle_types");
    m.vehicleBrands = strictList<VehicleBrand>(json, "vehicle_brands");
    m.vehicleModels = strictList<VehicleModelItem>(json, "vehicle_models");
    m.fuelTypes = strictList<FuelTypeModel>(json, "fuel_types");
    m.colors = strictList<VehicleColor>(json, "colors");
    // Called only for the exception it may throw; the returned lists are dropped. A malformed
    // "customers" or "branches" thus fails the whole metadata read, even though no member holds
    // them.
    strictList<Unkept>(json, "customers");
    strictList<Unkept>(json, "branches");
    return m;
}
