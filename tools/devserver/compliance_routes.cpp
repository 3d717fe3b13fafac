/*
 * Shapes the road tax records kept under "/rto" before they are stored, and builds the choices a
 * form offers for them. shapeWrite renames the sent keys to the stored ones, totals the taxes, and
 * copies in the names of the vehicle, customer and branch the record points to. metadata reads the
 * same collections to list the vehicles, those without a tax record, and the branches. seed sends
 * its samples through shapeWrite, so they have the shape of a sent record. No state is held here;
 * everything lives in the RecordStore passed in.
 */
#include "compliance_routes.h"

#include "money_json.h"
#include "record_store.h"

#include <QDate>
#include <QDateTime>

namespace ComplianceRoutes {

namespace {

const QString kRto = QStringLiteral("/rto");

// A missing or null key gives an empty text, and a value that is not a string gives its JSON text.
// An id sent as 2 or as "2" therefore reads the same, which the lookups and comparisons below rely
// on.
QString textOf(const Json &object, const char *key) {
    if (!object.is_object() || !object.contains(key) || object.at(key).is_null())
        return {};
    const Json &value = object.at(key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// Numeric text such as " 1200 " counts as a number; a missing key or text that does not parse
// gives 0.
double numberOf(const Json &object, const char *key) {
    if (!object.is_object() || !object.contains(key))
        return 0;
    const Json &value = object.at(key);
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = textOf(object, key).trimmed().toDouble(&ok);
    return ok ? number : 0;
}

// An id as the forms send it: a whole number when it reads as one.
Json idValue(const QString &id) {
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    return ok ? Json(number) : Json(id.toStdString());
}

// The trim matters when a vehicle has a brand but no model, which would otherwise end in a blank.
QString vehicleModel(const Json &vehicle) {
    QString model = textOf(vehicle, "modelname");
    if (model.isEmpty())
        model = textOf(vehicle, "model_name");
    const QString brand = textOf(vehicle, "vehicle_brand");
    return brand.isEmpty() ? model : (brand + QLatin1Char(' ') + model).trimmed();
}

// Both ends of the 30 days count: an expiry today or 30 days ahead is "Expiring Soon", 31 days
// ahead is "Valid", and yesterday is "Expired".
QString statusFor(const QDate &expiry) {
    const QDate today = QDate::currentDate();
    if (expiry < today)
        return QStringLiteral("Expired");
    if (today.daysTo(expiry) <= 30)
        return QStringLiteral("Expiring Soon");
    return QStringLiteral("Valid");
}

// Moves a sent key to the stored one.
void move(Json &fields, const char *sent, const char *stored, bool asNumber) {
    // An absent key must leave the stored one unset, or a partial update would overwrite the held
    // value with 0 or an empty text.
    if (!fields.contains(sent))
        return;
    if (asNumber)
        fields[stored] = numberOf(fields, sent);
    else
        fields[stored] = textOf(fields, sent).toStdString();
    fields.erase(sent);
}

} // namespace

// Returns the sent fields plus the derived ones, not the whole merged record. Other collections
// pass through unchanged; no existing record means a creation.
Json shapeWrite(const RecordStore &store, const QString &collection, const Json &sent,
                const std::optional<Json> &existing) {
    if (collection != kRto || !sent.is_object())
        return sent;
    Json fields = sent;
    move(fields, "v_id", "vehicle_id", false);
    move(fields, "rto_tax", "registration_tax", true);
    move(fields, "num_plate_tax", "number_plate_charge", true);
    move(fields, "mun_tax", "muncipal_road_tax", true);
    // This must run before the branch lookup below, which reuses the key "branch" for an object
    // with id and name.
    move(fields, "branch", "branch_id", false);

    // What the record holds once the write is done.
    Json merged = existing.value_or(Json::object());
    for (auto it = fields.begin(); it != fields.end(); ++it)
        merged[it.key()] = it.value();

    // The total comes from the merged record, so an update of one tax still counts the other two.
    // With 85000, 1200 and 15000 held, sending num_plate_tax 1500 gives 101500. It replaces any
    // total_tax sent.
    Money::Paise totalTax = 0;
    for (const char *key : {"registration_tax", "number_plate_charge", "muncipal_road_tax"})
        totalTax += merged.contains(key) ? MoneyJson::paise(merged.at(key)) : 0;
    fields["total_tax"] = MoneyJson::number(totalTax);

    const QString vehicleId = textOf(merged, "vehicle_id");
    // The customer is taken from the vehicle's record. An unknown vehicle adds neither object, and
    // the write still goes through.
    if (const std::optional<Json> vehicle = store.find(QStringLiteral("/vehicles"), vehicleId)) {
        fields["vehicle"] = Json{{"id", idValue(vehicleId)},
                                 {"model_name", vehicleModel(*vehicle).toStdString()},
                                 {"number_plate", textOf(*vehicle, "number_plate").toStdString()}};
        fields["customer"] = Json{{"id", idValue(textOf(*vehicle, "customer_id"))},
                                  {"name", textOf(*vehicle, "customer_name").toStdString()}};
    }
    const QString branchId = textOf(merged, "branch_id");
    if (const std::optional<Json> branch = store.find(QStringLiteral("/branch"), branchId))
        fields["branch"] =
            Json{{"id", idValue(branchId)}, {"name", textOf(*branch, "branch_name").toStdString()}};

    // Defaults are for a new record and fill just the keys not sent; an update does not work out
    // the expiry or status again.
    if (!existing) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (!fields.contains("created_at"))
            fields["created_at"] = now.toString(Qt::ISODate).toStdString();
        const QDate created =
            QDateTime::fromString(textOf(fields, "created_at"), Qt::ISODate).date();
        // A created_at that does not parse falls back to today. From 29 February, addYears gives
        // 28 February of the next year.
        const QDate expiry = (created.isValid() ? created : now.date()).addYears(1);
        if (!fields.contains("expiry_date"))
            fields["expiry_date"] = expiry.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        // Reads expiry_date back from the fields, so it must follow the step that fills it; a sent
        // expiry decides the status too.
        if (!fields.contains("status"))
            fields["status"] = statusFor(QDate::fromString(textOf(fields, "expiry_date"),
                                                           QStringLiteral("yyyy-MM-dd")))
                                   .toStdString();
    }
    return fields;
}

// An empty optional means the path is not "rto/metadata".
std::optional<Json> metadata(const RecordStore &store, const QStringList &segments) {
    if (segments != QStringList{QStringLiteral("rto"), QStringLiteral("metadata")})
        return std::nullopt;
    // Ids are compared as text, the form shapeWrite stores vehicle_id in.
    QStringList taxed;
    for (const Json &record : store.list(kRto))
        taxed.append(textOf(record, "vehicle_id"));

    Json all = Json::array();
    Json available = Json::array();
    for (const Json &vehicle : store.list(QStringLiteral("/vehicles"))) {
        const QString id = RecordStore::idText(vehicle);
        const std::string model = vehicleModel(vehicle).toStdString();
        const Json item{{"id", idValue(id)},
                        {"modelname", model},
                        {"model_name", model},
                        {"number_plate", textOf(vehicle, "number_plate").toStdString()}};
        all.push_back(item);
        if (!taxed.contains(id))
            available.push_back(item);
    }
    Json branches = Json::array();
    for (const Json &branch : store.list(QStringLiteral("/branch"))) {
        const std::string name = textOf(branch, "branch_name").toStdString();
        branches.push_back(Json{
            {"id", idValue(RecordStore::idText(branch))}, {"branch_name", name}, {"name", name}});
    }
    return Json{{"available_vehicles", available}, {"all_vehicles", all}, {"branches", branches}};
}

// A single held record is enough to skip seeding, so repeated calls add no duplicates.
void seed(RecordStore &store) {
    if (!store.list(kRto).isEmpty())
        return;
    store.ensureCollection(kRto);
    const QDate today = QDate::currentDate();
    auto dayText = [](const QDate &date) {
        return date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    };
    struct SeedTax {
        const char *vehicle;
        const char *branch;
        double rto, plate, road;
        int daysAgo;   // creation
        int validDays; // expiry after creation
    };
    // One valid, one expiring within the month, one expired.
    const SeedTax seeds[] = {
        {"1", "1", 85000, 1200, 15000, 120, 365},
        {"2", "2", 142000, 1500, 22500, 350, 365},
        {"3", "2", 9800, 600, 2400, 800, 365},
    };
    for (const SeedTax &tax : seeds) {
        const QDate created = today.addDays(-tax.daysAgo);
        // Days left are validDays less daysAgo: 245, 15 and -435, which give the three statuses in
        // turn.
        const QDate expiry = created.addDays(tax.validDays);
        Json body{{"v_id", tax.vehicle},
                  {"rto_tax", tax.rto},
                  {"num_plate_tax", tax.plate},
                  {"mun_tax", tax.road},
                  {"branch", tax.branch},
                  {"created_at",
                   QDateTime(created, QTime(10, 30), Qt::UTC).toString(Qt::ISODate).toStdString()},
                  {"expiry_date", dayText(expiry)},
                  {"status", statusFor(expiry).toStdString()}};
        // Vehicles and branches should be in the store by now, as their names are looked up and
        // copied during this call.
        store.create(kRto, shapeWrite(store, kRto, body, std::nullopt));
    }
}

} // namespace ComplianceRoutes
