/*
 * Reads registration-tax records and the choices for their form, and writes the records back. The
 * table fills the members that map straight to one key; `fromJson` then works out the total,
 * names, issue date and branch, which may come from nested objects. The total depends on the three
 * taxes, so the table read has to come first.
 */
#include "models/report_model.h"

#include "core/utils/json_reader.h"

namespace {

using FieldTable::Write;

// The result points into `json`, so it must not outlive it.
const Json *reportObjectAt(const Json &json, const char *key) {
    const Json *value = JsonReader::find(json, {key});
    return value && value->is_object() ? value : nullptr;
}

} // namespace

const FieldTable::Table<ComplianceModel> &ComplianceModel::fields() {
    using C = ComplianceModel;
    // Rows with an empty key list are written here but read by hand in `fromJson`.
    static const FieldTable::Table<C> table{
        {&C::id, {"id"}, "id", Write::Always},
        {&C::vehicleId, {"vehicle_id"}, "vehicle_id", Write::Always},
        {&C::vehicleName, {}, "vehicle_name", Write::Always},
        {&C::numberPlate, {}, "number_plate", Write::Always},
        {&C::customerName, {}, "customer_name", Write::Always},
        {&C::complianceType, {"compliance_type"}, "compliance_type", Write::Always},
        {&C::issueDate, {}, "issue_date", Write::Always},
        {&C::expiryDate, {"expiry_date"}, "expiry_date", Write::Always},
        {&C::status, {"status"}, "status", Write::Always},
        {&C::cost, {}, "cost", Write::Always},
        {&C::registrationTax, {"registration_tax"}, "registration_tax", Write::Always},
        {&C::numberPlateCharge, {"number_plate_charge"}, "number_plate_charge", Write::Always},
        {&C::municipalRoadTax, {"muncipal_road_tax"}, "muncipal_road_tax", Write::Always},
        {&C::totalTax, {}, "total_tax", Write::Always},
        {&C::branchId, {}, "branch_id", Write::Always},
        {&C::branchName, {}, "branch_name", Write::Always},
        {&C::createdAt, {"created_at"}, "created_at", Write::Always},
    };
    return table;
}

ComplianceModel ComplianceModel::fromJson(const Json &json) {
    ComplianceModel c;
    FieldTable::read(c, fields(), json);
    const Json *vehicle = reportObjectAt(json, "vehicle");
    const Json *customer = reportObjectAt(json, "customer");
    const Json *branch = reportObjectAt(json, "branch");

    // A total the server gives wins; without one it is the sum of the parts.
    const double total = JsonReader::readDouble(json, {"total_tax"});
    // Zero or less counts as not given: taxes of 100, 20 and 30 with a total of 0 give 150, while
    // a sent total of 140 stays 140.
    c.totalTax = total > 0 ? total : c.registrationTax + c.numberPlateCharge + c.municipalRoadTax;
    // The cost mirrors the total; a `cost` key in the JSON is not read.
    c.cost = c.totalTax;

    // Once a vehicle object is present, only it is asked for the name, and a `vehicle_name` beside
    // it is ignored. Plate and customer name follow the same pattern.
    c.vehicleName = vehicle ? JsonReader::readText(*vehicle, {"model_name", "vehicle_name"})
                            : JsonReader::readText(json, {"vehicle_name"});
    // With `vehicle_id` 7 and no name this gives "Vehicle #7".
    if (c.vehicleName.isEmpty())
        c.vehicleName = QStringLiteral("Vehicle #") + JsonReader::readText(json, {"vehicle_id"});
    c.numberPlate = JsonReader::readText(vehicle ? *vehicle : json, {"number_plate"});
    c.customerName = customer ? JsonReader::readText(*customer, {"name"})
                              : JsonReader::readText(json, {"customer_name"});

    // Keeps the part before the first "T", or the whole text when there is none. Without
    // `created_at` the default date remains.
    if (c.createdAt)
        c.issueDate = c.createdAt->section(QLatin1Char('T'), 0, 0);

    // The record's own id wins over the nested branch's. With neither, the id becomes 0, so it is
    // set after every read.
    if (const Json *branchId = JsonReader::find(json, {"branch_id"}))
        c.branchId = JsonReader::_toInt(*branchId);
    else if (const Json *ownId = branch ? JsonReader::find(*branch, {"id"}) : nullptr)
        c.branchId = JsonReader::_toInt(*ownId);
    else
        c.branchId = 0;
    // Without a branch object the name stays unset, even though the id is 0 or came from the
    // record.
    if (branch)
        c.branchName = JsonReader::readText(*branch, {"name"});
    return c;
}

Json ComplianceModel::toJson() const {
    Json out = Json::object();
    FieldTable::write(*this, fields(), out);
    return out;
}

ComplianceModel ComplianceModel::copyWith(double registrationTax, double numberPlateCharge,
                                          double municipalRoadTax, double totalTax, double cost,
                                          std::optional<qint64> branchId) const {
    ComplianceModel copy = *this;
    copy.registrationTax = registrationTax;
    copy.numberPlateCharge = numberPlateCharge;
    copy.municipalRoadTax = municipalRoadTax;
    copy.totalTax = totalTax;
    copy.cost = cost;
    // None means "keep", so this method can't clear a branch.
    if (branchId)
        copy.branchId = branchId;
    return copy;
}

RtoMetadataModel RtoMetadataModel::fromJson(const Json &data) {
    RtoMetadataModel metadata;
    metadata.availableVehicles = JsonReader::objectList(data, {"available_vehicles"});
    metadata.allVehicles = JsonReader::objectList(data, {"all_vehicles"});
    metadata.branches = JsonReader::objectList(data, {"branches"});
    return metadata;
}
