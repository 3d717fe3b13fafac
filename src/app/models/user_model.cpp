#include "models/user_model.h"

#include "core/utils/json_reader.h"
#include "models/person_json.h"

using JsonReader::readOptionalText;
using JsonReader::readParsedInt;
using JsonReader::readText;

namespace {

QString joinedName(const QString &firstName, const QString &lastName) {
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

std::string utf8(const QString &text) {
    return JsonReader::toUtf8(text);
}

void putText(Json &out, const char *key, const std::optional<QString> &value) {
    if (value)
        out[key] = utf8(*value);
}

void putWhole(Json &out, const char *key, const std::optional<qint64> &value) {
    if (value)
        out[key] = *value;
}

void putAnswers(Json &out, const std::optional<Json> &answers) {
    if (answers)
        out["customField"] = PersonJson::writeCustomFields(*answers);
}

// The elements of the list under the first key holding a list, objects only.
QList<Json> objectList(const Json &payload, JsonReader::Keys keys) {
    QList<Json> result;
    if (!payload.is_object())
        return result;
    for (std::string_view key : keys) {
        const auto it = payload.find(std::string(key));
        if (it == payload.end() || !it->is_array())
            continue;
        for (const Json &element : *it) {
            if (element.is_object())
                result.append(element);
        }
        break;
    }
    return result;
}

// The object under the key, or an empty object when it is absent or not an object.
Json innerObject(const Json &payload, const char *key) {
    if (payload.is_object()) {
        const auto it = payload.find(key);
        if (it != payload.end() && it->is_object())
            return *it;
    }
    return Json::object();
}

std::optional<QString> textAtTopOrInside(const Json &payload, const Json &inner, const char *key) {
    if (std::optional<QString> top = readOptionalText(payload, {key}))
        return top;
    return readOptionalText(inner, {key});
}

} // namespace

// ---- CustomerModel -----------------------------------------------------------------------------

CustomerModel CustomerModel::fromJson(const Json &json) {
    CustomerModel c;
    c.id = readText(json, {"id"});
    c.firstName = readText(json, {"name", "firstname"});
    c.lastName = readText(json, {"lastname"});
    c.email = readText(json, {"email"});
    c.mobile = readText(json, {"mobile_no", "mobile"});
    c.address = readText(json, {"address"});
    c.country = readText(json, {"country_name", "country"}, QStringLiteral("India"));
    c.state = readText(json, {"state_name", "state"}, QStringLiteral("Maharashtra"));
    c.city = readText(json, {"city_name", "city"}, QStringLiteral("Pune"));
    c.image = readOptionalText(json, {"image_url", "image"});
    c.vehicleCount = readParsedInt(json, {"vehicles_count", "vehicleCount"}).value_or(0);
    c.createdAt = readText(json, {"created_at"}, QStringLiteral("Recent"));
    c.gender = readOptionalText(json, {"gender"});
    c.companyName = readOptionalText(json, {"company_name"});
    c.branchId = readParsedInt(json, {"branch_id"});
    c.dob = readOptionalText(json, {"dob", "birth_date"});
    c.customFields = PersonJson::readCustomFields(json);
    c.displayName = readOptionalText(json, {"displayname"});
    c.landlineNo = readOptionalText(json, {"landline_no", "landlineno"});
    c.taxNo = readOptionalText(json, {"tax_no", "tax_id"});
    c.countryId = readParsedInt(json, {"country_id"});
    c.stateId = readParsedInt(json, {"state_id"});
    c.cityId = readParsedInt(json, {"city_id"});
    return c;
}

Json CustomerModel::toJson() const {
    Json out = Json::object();
    out["id"] = utf8(id);
    out["firstname"] = utf8(firstName);
    out["lastname"] = utf8(lastName);
    out["email"] = utf8(email);
    out["mobile"] = utf8(mobile);
    out["address"] = utf8(address);
    out["country"] = utf8(country);
    out["state"] = utf8(state);
    out["city"] = utf8(city);
    putText(out, "image", image);
    putText(out, "gender", gender);
    putText(out, "company_name", companyName);
    putWhole(out, "branch", branchId);
    putText(out, "dob", dob);
    putText(out, "displayname", displayName);
    putText(out, "landlineno", landlineNo);
    putText(out, "tax_id", taxNo);
    putWhole(out, "country_id", countryId);
    putWhole(out, "state_id", stateId);
    putWhole(out, "city_id", cityId);
    putAnswers(out, customFields);
    return out;
}

QString CustomerModel::fullName() const {
    return joinedName(firstName, lastName);
}

Json CustomerModel::_parseCustomFieldsArray(const Json &list) {
    return PersonJson::parseCustomFieldList(list);
}

// ---- EmployeeModel -----------------------------------------------------------------------------

EmployeeModel EmployeeModel::fromJson(const Json &json) {
    EmployeeModel e;
    e.id = readText(json, {"id"});
    e.firstName = readText(json, {"name", "firstname"});
    e.lastName = readText(json, {"lastname"});
    e.email = readText(json, {"email"});
    e.mobile = readText(json, {"mobile_no", "mobile"});
    e.designation = readText(json, {"designation", "role"}, QStringLiteral("Technician"));
    e.joinDate = readText(json, {"join_date", "created_at"}, QStringLiteral("Recent"));
    e.leftDate = readOptionalText(json, {"left_date"});
    e.status = readText(json, {"status"}, QStringLiteral("Active"));
    e.image = readOptionalText(json, {"image_url", "image"});
    const Json *salary = JsonReader::find(json, {"salary"});
    e.salary = (salary ? PersonJson::parseReal(*salary) : std::nullopt).value_or(25000);
    e.assignedServicesCount =
        readParsedInt(json, {"assigned_services_count", "services_count"}).value_or(0);
    e.branchId = readParsedInt(json, {"branch_id"});
    e.address = readOptionalText(json, {"address"});
    e.gender = readOptionalText(json, {"gender"});
    e.dob = readOptionalText(json, {"dob", "birth_date"});
    e.displayName = readOptionalText(json, {"display_name", "displayname"});
    e.landlineNo = readOptionalText(json, {"landline_no", "landlineno"});
    e.countryId = readParsedInt(json, {"country_id"});
    e.stateId = readParsedInt(json, {"state_id"});
    e.cityId = readParsedInt(json, {"city_id"});
    e.customFields = PersonJson::readCustomFields(json);
    return e;
}

Json EmployeeModel::toJson() const {
    Json out = Json::object();
    out["id"] = utf8(id);
    out["firstname"] = utf8(firstName);
    out["lastname"] = utf8(lastName);
    out["email"] = utf8(email);
    out["mobile"] = utf8(mobile);
    out["role"] = utf8(designation);
    out["designation"] = utf8(designation);
    out["salary"] = salary;
    out["status"] = utf8(status);
    putText(out, "image", image);
    putWhole(out, "branch", branchId);
    putText(out, "gender", gender);
    if (!joinDate.isEmpty())
        out["join_date"] = utf8(joinDate);
    putText(out, "left_date", leftDate);
    putText(out, "dob", dob);
    putText(out, "displayname", displayName);
    putText(out, "landlineno", landlineNo);
    putText(out, "address", address);
    putWhole(out, "country_id", countryId);
    putWhole(out, "state_id", stateId);
    putWhole(out, "city_id", cityId);
    putAnswers(out, customFields);
    return out;
}

QString EmployeeModel::fullName() const {
    return joinedName(firstName, lastName);
}

// ---- StaffModel --------------------------------------------------------------------------------

StaffModel StaffModel::fromJson(const Json &json) {
    StaffModel s;
    s.id = readText(json, {"id"});
    s.firstName = readText(json, {"name", "firstname"});
    s.lastName = readText(json, {"lastname"});
    s.email = readText(json, {"email"});
    s.mobile = readText(json, {"mobile_no", "mobile"});
    s.role = readText(json, {"role", "designation"}, QStringLiteral("Support Staff"));
    s.branchName = readText(json, {"branch_name"}, QStringLiteral("Main Branch"));
    s.status = readText(json, {"status"}, QStringLiteral("Active"));
    s.image = readOptionalText(json, {"image_url", "image"});
    s.gender = readOptionalText(json, {"gender"});
    s.dob = readOptionalText(json, {"dob", "birth_date"});
    s.displayName = readOptionalText(json, {"display_name", "displayname"});
    s.landlineNo = readOptionalText(json, {"landline_no", "landlineno"});
    s.branchId = readParsedInt(json, {"branch_id"});
    s.countryId = readParsedInt(json, {"country_id"});
    s.stateId = readParsedInt(json, {"state_id"});
    s.cityId = readParsedInt(json, {"city_id"});
    s.address = readOptionalText(json, {"address"});
    s.customFields = PersonJson::readCustomFields(json);
    return s;
}

Json StaffModel::toJson() const {
    Json out = Json::object();
    out["id"] = utf8(id);
    out["firstname"] = utf8(firstName);
    out["lastname"] = utf8(lastName);
    out["email"] = utf8(email);
    out["mobile"] = utf8(mobile);
    out["role"] = utf8(role);
    out["designation"] = utf8(role);
    out["status"] = utf8(status);
    putText(out, "image", image);
    putWhole(out, "branch", branchId);
    putText(out, "gender", gender);
    putText(out, "dob", dob);
    putText(out, "displayname", displayName);
    putText(out, "landlineno", landlineNo);
    putText(out, "address", address);
    putWhole(out, "country_id", countryId);
    putWhole(out, "state_id", stateId);
    putWhole(out, "city_id", cityId);
    putAnswers(out, customFields);
    return out;
}

QString StaffModel::fullName() const {
    return joinedName(firstName, lastName);
}

// ---- AccountantModel ---------------------------------------------------------------------------

AccountantModel AccountantModel::fromJson(const Json &json) {
    AccountantModel a;
    a.id = readText(json, {"id"});
    a.firstName = readText(json, {"name", "firstname"});
    a.lastName = readText(json, {"lastname"});
    a.email = readText(json, {"email"});
    a.mobile = readText(json, {"mobile_no", "mobile"});
    a.gender = readOptionalText(json, {"gender"});
    a.address = readOptionalText(json, {"address"});
    a.status = readText(json, {"status"}, QStringLiteral("Active"));
    a.joinDate = readText(json, {"join_date", "created_at"}, QStringLiteral("Recent"));
    a.image = readOptionalText(json, {"image_url", "image"});
    a.branchName = readText(json, {"branch_name"}, QStringLiteral("Main Branch"));
    a.branchId = readParsedInt(json, {"branch_id"});
    a.dob = readOptionalText(json, {"dob", "birth_date"});
    a.displayName = readOptionalText(json, {"display_name", "displayname"});
    a.landlineNo = readOptionalText(json, {"landline_no", "landlineno"});
    a.countryId = readParsedInt(json, {"country_id"});
    a.stateId = readParsedInt(json, {"state_id"});
    a.cityId = readParsedInt(json, {"city_id"});
    return a;
}

Json AccountantModel::toJson() const {
    Json out = Json::object();
    out["id"] = utf8(id);
    out["firstname"] = utf8(firstName);
    out["lastname"] = utf8(lastName);
    out["email"] = utf8(email);
    out["mobile"] = utf8(mobile);
    out["status"] = utf8(status);
    putText(out, "image", image);
    putWhole(out, "branch", branchId);
    putText(out, "gender", gender);
    putText(out, "dob", dob);
    putText(out, "displayname", displayName);
    putText(out, "landlineno", landlineNo);
    putText(out, "address", address);
    putWhole(out, "country_id", countryId);
    putWhole(out, "state_id", stateId);
    putWhole(out, "city_id", cityId);
    return out;
}

QString AccountantModel::fullName() const {
    return joinedName(firstName, lastName);
}

// ---- Detail payloads ---------------------------------------------------------------------------

CustomerDetailDataModel CustomerDetailDataModel::fromJson(const Json &json) {
    CustomerDetailDataModel d;
    d.customer = CustomerModel::fromJson(innerObject(json, "customer"));
    d.countryName = readOptionalText(json, {"country_name"});
    d.stateName = readOptionalText(json, {"state_name"});
    d.cityName = readOptionalText(json, {"city_name"});
    d.branchName = readOptionalText(json, {"branch_name"});
    d.vehicles = objectList(json, {"vehicles"});
    d.jobCards = objectList(json, {"job_cards", "recent_services"});
    d.quotations = objectList(json, {"quotations"});
    d.invoices = objectList(json, {"invoices", "recent_invoices"});
    d.payments = objectList(json, {"payments"});
    return d;
}

EmployeeDetailDataModel EmployeeDetailDataModel::fromJson(const Json &json) {
    EmployeeDetailDataModel d;
    const Json inner = innerObject(json, "employee");
    d.employee = EmployeeModel::fromJson(inner);
    d.countryName = readOptionalText(inner, {"country_name"});
    d.stateName = readOptionalText(inner, {"state_name"});
    d.cityName = readOptionalText(inner, {"city_name"});
    d.freeServices = objectList(json, {"free_services"});
    d.paidServices = objectList(json, {"paid_services"});
    return d;
}

SupportStaffDetailDataModel SupportStaffDetailDataModel::fromJson(const Json &json) {
    SupportStaffDetailDataModel d;
    const Json inner = innerObject(json, "support_staff");
    d.supportStaff = StaffModel::fromJson(inner);
    d.countryName = textAtTopOrInside(json, inner, "country_name");
    d.stateName = textAtTopOrInside(json, inner, "state_name");
    d.cityName = textAtTopOrInside(json, inner, "city_name");
    return d;
}

AccountantDetailDataModel AccountantDetailDataModel::fromJson(const Json &json) {
    AccountantDetailDataModel d;
    const Json inner = innerObject(json, "accountant");
    d.accountant = AccountantModel::fromJson(inner);
    d.countryName = textAtTopOrInside(json, inner, "country_name");
    d.stateName = textAtTopOrInside(json, inner, "state_name");
    d.cityName = textAtTopOrInside(json, inner, "city_name");
    return d;
}

// ---- Metadata ----------------------------------------------------------------------------------

// Option ids are decided by the first non-null key: an id that is not a whole number gives 0.
static qint64 optionId(const Json &json, JsonReader::Keys keys) {
    const Json *value = JsonReader::find(json, keys);
    return value ? JsonReader::tryParseInt(*value).value_or(0) : 0;
}

MetadataCountryItem MetadataCountryItem::fromJson(const Json &json) {
    return {optionId(json, {"id"}), readText(json, {"name"})};
}

MetadataBranchItem MetadataBranchItem::fromJson(const Json &json) {
    return {optionId(json, {"id"}), readText(json, {"branch_name"})};
}

MetadataStateItem MetadataStateItem::fromJson(const Json &json) {
    return {optionId(json, {"id", "state_id"}), readText(json, {"name"})};
}

MetadataCityItem MetadataCityItem::fromJson(const Json &json) {
    return {optionId(json, {"id", "city_id"}), readText(json, {"name"})};
}

QList<Json> UserMetadataModel::_toList(const Json &value) {
    QList<Json> list;
    if (value.is_array() || value.is_object()) {
        for (const Json &element : value)
            list.append(element);
    }
    return list;
}

UserMetadataModel UserMetadataModel::fromJson(const Json &json) {
    const Json *data = JsonReader::find(json, {"data"});
    const Json &source = data && data->is_object() ? *data : json;
    auto listOf = [&source](JsonReader::Keys keys) {
        const Json *value = JsonReader::find(source, keys);
        return value ? _toList(*value) : QList<Json>();
    };

    // The states, cities and roles of this answer are not used: the forms take those from the
    // branch reference data. Elements that are not objects are skipped.
    UserMetadataModel model;
    for (const Json &country : listOf({"countries", "country"})) {
        if (country.is_object())
            model.countries.append(MetadataCountryItem::fromJson(country));
    }
    for (const Json &branch : listOf({"branches", "branch"})) {
        if (branch.is_object())
            model.branches.append(MetadataBranchItem::fromJson(branch));
    }
    return model;
}
