/*
 * Converts the people records (customers, employees, support staff, accountants) between JSON and
 * plain values, and reads the detail payloads and picker options around them. Each record has one
 * static table that drives both reading and writing; custom-field answers lie outside the tables
 * and are added by hand after each table pass, except for accountants, who have none. A detail
 * payload takes out its inner person object, reads it with that record's own fromJson and then
 * collects the place names and related lists. The metadata part turns lists of countries and
 * branches into id and name pairs.
 */
#include "models/user_model.h"

#include "core/utils/json_reader.h"
#include "models/person_json.h"

using JsonReader::readOptionalText;
using JsonReader::readText;

namespace {

// The trim removes the joining blank when either name is empty, so a first name alone comes out
// without a trailing blank and two empty names give an empty text.
QString joinedName(const QString &firstName, const QString &lastName) {
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

// Runs after writeRecord, because the answers have no row in the tables. A record without answers
// gets no `customField` key at all, which differs from one whose answers are an empty object.
void putAnswers(Json &out, const std::optional<Json> &answers) {
    if (answers)
        out["customField"] = PersonJson::writeCustomFields(*answers);
}

// The object under the key, or an empty object when it is absent or not an object.
Json innerObject(const Json &payload, const char *key) {
    // The result is a copy, so callers can keep it apart from the payload. Falling back to an
    // empty object lets the record readers run as usual and give a record of defaults when the
    // person is missing.
    if (payload.is_object()) {
        const auto it = payload.find(key);
        if (it != payload.end() && it->is_object())
            return *it;
    }
    return Json::object();
}

// The inner object is asked only when the top gives no value; a value found at the top wins even
// if the two differ.
std::optional<QString> textAtTopOrInside(const Json &payload, const Json &inner, const char *key) {
    if (std::optional<QString> top = readOptionalText(payload, {key}))
        return top;
    return readOptionalText(inner, {key});
}

} // namespace

// ---- Field tables ------------------------------------------------------------------------------
// Rows in the order the records are written. Columns: member, keys read (in order), key written,
// when written, keys merged from a sent form, and whether a record made on this client takes it.

using FieldTable::Write;

const FieldTable::Table<CustomerModel> &CustomerModel::fields() {
    using C = CustomerModel;
    // The place names are read twice from the same keys: `country`, `state` and `city` fall back
    // to their defaults, while the `held` members stay unset, which is how a caller tells a real
    // "India" from the default one. The `held` rows, `vehicleCount` and `createdAt` name no key to
    // write, so they are left out of toJson. The branch comes in as `branch_id` but goes out, and
    // is merged from a form, as `branch`. Give a new field its keys here, or neither reading nor
    // writing will see it.
    static const FieldTable::Table<C> table{
        {&C::id, {"id"}, "id", Write::Always},
        {&C::firstName, {"name", "firstname"}, "firstname", Write::Always, {"firstname"}, true},
        {&C::lastName, {"lastname"}, "lastname", Write::Always, {"lastname"}, true},
        {&C::email, {"email"}, "email", Write::Always, {"email"}, true},
        {&C::mobile, {"mobile_no", "mobile"}, "mobile", Write::Always, {"mobile"}, true},
        {&C::address, {"address"}, "address", Write::Always, {"address"}, true},
        {&C::country, {"country_name", "country"}, "country", Write::Always, {"country"}, true},
        {&C::state, {"state_name", "state"}, "state", Write::Always, {"state"}, true},
        {&C::city, {"city_name", "city"}, "city", Write::Always, {"city"}, true},
        {&C::image, {"image_url", "image"}, "image"},
        {&C::vehicleCount, {"vehicles_count", "vehicleCount"}},
        {&C::createdAt, {"created_at"}},
        {&C::gender, {"gender"}, "gender", Write::WhenPresent, {"gender"}, true},
        {&C::companyName, {"company_name"}, "company_name", Write::WhenPresent, {"company_name"}},
        {&C::branchId, {"branch_id"}, "branch", Write::WhenPresent, {"branch"}, true},
        {&C::dob, {"dob", "birth_date"}, "dob", Write::WhenPresent, {"dob"}, true},
        {&C::displayName, {"displayname"}, "displayname", Write::WhenPresent, {"displayname"}},
        {&C::landlineNo,
         {"landline_no", "landlineno"},
         "landlineno",
         Write::WhenPresent,
         {"landlineno"}},
        {&C::taxNo, {"tax_no", "tax_id"}, "tax_id", Write::WhenPresent, {"tax_id"}},
        {&C::countryId, {"country_id"}, "country_id", Write::WhenPresent, {"country_id"}},
        {&C::stateId, {"state_id"}, "state_id", Write::WhenPresent, {"state_id"}},
        {&C::cityId, {"city_id"}, "city_id", Write::WhenPresent, {"city_id"}},
        {&C::heldCountry, {"country_name", "country"}},
        {&C::heldState, {"state_name", "state"}},
        {&C::heldCity, {"city_name", "city"}},
    };
    return table;
}

const FieldTable::Table<EmployeeModel> &EmployeeModel::fields() {
    using E = EmployeeModel;
    // `designation` has two rows so that its one value goes out under both `role` and
    // `designation`. Only the first row reads and merges; the second has no read keys, so it
    // cannot overwrite what the first one found. A payload with just `role` "Painter" is therefore
    // written with "Painter" under both keys. `joinDate` falls back to `created_at` when
    // `join_date` is absent, and what was read that way is written as `join_date`. The service
    // count is read but not written.
    static const FieldTable::Table<E> table{
        {&E::id, {"id"}, "id", Write::Always},
        {&E::firstName, {"name", "firstname"}, "firstname", Write::Always, {"firstname"}, true},
        {&E::lastName, {"lastname"}, "lastname", Write::Always, {"lastname"}, true},
        {&E::email, {"email"}, "email", Write::Always, {"email"}, true},
        {&E::mobile, {"mobile_no", "mobile"}, "mobile", Write::Always, {"mobile"}, true},
        {&E::designation,
         {"designation", "role"},
         "role",
         Write::Always,
         {"designation", "role"},
         true},
        {&E::designation, {}, "designation", Write::Always},
        {&E::salary, {"salary"}, "salary", Write::Always, {"salary"}, true},
        {&E::status, {"status"}, "status", Write::Always, {"status"}},
        {&E::image, {"image_url", "image"}, "image"},
        {&E::branchId, {"branch_id"}, "branch", Write::WhenPresent, {"branch"}},
        {&E::gender, {"gender"}, "gender", Write::WhenPresent, {"gender"}},
        {&E::joinDate,
         {"join_date", "created_at"},
         "join_date",
         Write::WhenNotEmpty,
         {"join_date"}},
        {&E::leftDate, {"left_date"}, "left_date", Write::WhenPresent, {"left_date"}},
        {&E::dob, {"dob", "birth_date"}, "dob", Write::WhenPresent, {"dob"}},
        {&E::displayName,
         {"display_name", "displayname"},
         "displayname",
         Write::WhenPresent,
         {"displayname"}},
        {&E::landlineNo,
         {"landline_no", "landlineno"},
         "landlineno",
         Write::WhenPresent,
         {"landlineno"}},
        {&E::address, {"address"}, "address", Write::WhenPresent, {"address"}},
        {&E::countryId, {"country_id"}, "country_id", Write::WhenPresent, {"country_id"}},
        {&E::stateId, {"state_id"}, "state_id", Write::WhenPresent, {"state_id"}},
        {&E::cityId, {"city_id"}, "city_id", Write::WhenPresent, {"city_id"}},
        {&E::assignedServicesCount, {"assigned_services_count", "services_count"}},
    };
    return table;
}

const FieldTable::Table<StaffModel> &StaffModel::fields() {
    using S = StaffModel;
    // As with the employee's designation, `role` is written under two keys and read by the first
    // row alone, but here `role` is looked up before `designation`, the other way round from the
    // employee table. A sent form is searched for `staff_type` before `role`. `branchName` is read
    // and merged but has no written key, so a record rebuilt from its own toJson shows "Main
    // Branch" again.
    static const FieldTable::Table<S> table{
        {&S::id, {"id"}, "id", Write::Always},
        {&S::firstName, {"name", "firstname"}, "firstname", Write::Always, {"firstname"}, true},
        {&S::lastName, {"lastname"}, "lastname", Write::Always, {"lastname"}, true},
        {&S::email, {"email"}, "email", Write::Always, {"email"}, true},
        {&S::mobile, {"mobile_no", "mobile"}, "mobile", Write::Always, {"mobile"}, true},
        {&S::role, {"role", "designation"}, "role", Write::Always, {"staff_type", "role"}, true},
        {&S::role, {}, "designation", Write::Always},
        {&S::status, {"status"}, "status", Write::Always, {"status"}},
        {&S::image, {"image_url", "image"}, "image"},
        {&S::branchId, {"branch_id"}, "branch", Write::WhenPresent, {"branch"}, true},
        {&S::gender, {"gender"}, "gender", Write::WhenPresent, {"gender"}, true},
        {&S::dob, {"dob", "birth_date"}, "dob", Write::WhenPresent, {"dob"}, true},
        {&S::displayName,
         {"display_name", "displayname"},
         "displayname",
         Write::WhenPresent,
         {"displayname"},
         true},
        {&S::landlineNo,
         {"landline_no", "landlineno"},
         "landlineno",
         Write::WhenPresent,
         {"landlineno"},
         true},
        {&S::address, {"address"}, "address", Write::WhenPresent, {"address"}, true},
        {&S::countryId, {"country_id"}, "country_id", Write::WhenPresent, {"country_id"}, true},
        {&S::stateId, {"state_id"}, "state_id", Write::WhenPresent, {"state_id"}, true},
        {&S::cityId, {"city_id"}, "city_id", Write::WhenPresent, {"city_id"}, true},
        {&S::branchName, {"branch_name"}, nullptr, Write::WhenPresent, {"branch_name"}, true},
    };
    return table;
}

const FieldTable::Table<AccountantModel> &AccountantModel::fields() {
    using A = AccountantModel;
    // There is no role or designation row, since an accountant holds neither. `joinDate` and
    // `branchName` can be read and merged but are not written, so the output of toJson cannot
    // restore them: reading it back gives the defaults "Recent" and "Main Branch".
    static const FieldTable::Table<A> table{
        {&A::id, {"id"}, "id", Write::Always},
        {&A::firstName, {"name", "firstname"}, "firstname", Write::Always, {"firstname"}, true},
        {&A::lastName, {"lastname"}, "lastname", Write::Always, {"lastname"}, true},
        {&A::email, {"email"}, "email", Write::Always, {"email"}, true},
        {&A::mobile, {"mobile_no", "mobile"}, "mobile", Write::Always, {"mobile"}, true},
        {&A::status, {"status"}, "status", Write::Always, {"status"}},
        {&A::image, {"image_url", "image"}, "image"},
        {&A::branchId, {"branch_id"}, "branch", Write::WhenPresent, {"branch"}, true},
        {&A::gender, {"gender"}, "gender", Write::WhenPresent, {"gender"}, true},
        {&A::dob, {"dob", "birth_date"}, "dob", Write::WhenPresent, {"dob"}, true},
        {&A::displayName,
         {"display_name", "displayname"},
         "displayname",
         Write::WhenPresent,
         {"displayname"},
         true},
        {&A::landlineNo,
         {"landline_no", "landlineno"},
         "landlineno",
         Write::WhenPresent,
         {"landlineno"},
         true},
        {&A::address, {"address"}, "address", Write::WhenPresent, {"address"}, true},
        {&A::countryId, {"country_id"}, "country_id", Write::WhenPresent, {"country_id"}, true},
        {&A::stateId, {"state_id"}, "state_id", Write::WhenPresent, {"state_id"}, true},
        {&A::cityId, {"city_id"}, "city_id", Write::WhenPresent, {"city_id"}, true},
        {&A::joinDate, {"join_date", "created_at"}, nullptr, Write::WhenPresent, {"join_date"}},
        {&A::branchName, {"branch_name"}, nullptr, Write::WhenPresent, {"branch_name"}, true},
    };
    return table;
}

// ---- Reading and writing -----------------------------------------------------------------------

using FieldTable::readRecord;
using FieldTable::writeRecord;

CustomerModel CustomerModel::fromJson(const Json &json) {
    CustomerModel c = readRecord<CustomerModel>(json);
    // The answers are read from the whole record, not from a single key's value, and must come
    // after readRecord, which makes the record they are stored in.
    c.customFields = PersonJson::readCustomFields(json);
    return c;
}

Json CustomerModel::toJson() const {
    // Mirrors fromJson: table fields first, then the answers. A field kept outside the table has
    // to be added in both places, or it is lost when a record is written and read again.
    Json out = writeRecord(*this);
    putAnswers(out, customFields);
    return out;
}

QString CustomerModel::fullName() const {
    return joinedName(firstName, lastName);
}

Json CustomerModel::_parseCustomFieldsArray(const Json &list) {
    // Takes the bare list, whereas the fromJson methods hand the whole record to
    // PersonJson::readCustomFields.
    return PersonJson::parseCustomFieldList(list);
}

EmployeeModel EmployeeModel::fromJson(const Json &json) {
    // The same two passes as for a customer: the table, then the answers.
    EmployeeModel e = readRecord<EmployeeModel>(json);
    e.customFields = PersonJson::readCustomFields(json);
    return e;
}

Json EmployeeModel::toJson() const {
    Json out = writeRecord(*this);
    putAnswers(out, customFields);
    return out;
}

QString EmployeeModel::fullName() const {
    return joinedName(firstName, lastName);
}

StaffModel StaffModel::fromJson(const Json &json) {
    // The support staff's answers also sit outside the table and need this second step.
    StaffModel s = readRecord<StaffModel>(json);
    s.customFields = PersonJson::readCustomFields(json);
    return s;
}

Json StaffModel::toJson() const {
    Json out = writeRecord(*this);
    putAnswers(out, customFields);
    return out;
}

QString StaffModel::fullName() const {
    return joinedName(firstName, lastName);
}

AccountantModel AccountantModel::fromJson(const Json &json) {
    // The table is the whole record here. A `customField` in the input has no member to go to, so
    // it is dropped and does not appear in toJson.
    return readRecord<AccountantModel>(json);
}

Json AccountantModel::toJson() const {
    return writeRecord(*this);
}

QString AccountantModel::fullName() const {
    return joinedName(firstName, lastName);
}

// ---- Detail payloads ---------------------------------------------------------------------------

CustomerDetailDataModel CustomerDetailDataModel::fromJson(const Json &json) {
    CustomerDetailDataModel d;
    // Without a `customer` object this is a record of defaults, so its `country` says "India"
    // although `countryName` below may be unset.
    d.customer = CustomerModel::fromJson(innerObject(json, "customer"));
    // For a customer the place and branch names are taken from the top of the payload only; names
    // inside the `customer` object reach the record's own members but not these.
    d.countryName = readOptionalText(json, {"country_name"});
    d.stateName = readOptionalText(json, {"state_name"});
    d.cityName = readOptionalText(json, {"city_name"});
    d.branchName = readOptionalText(json, {"branch_name"});
    d.vehicles = JsonReader::objectList(json, {"vehicles"});
    // The second key is another name for the same list, used when the first is absent; the two
    // lists are not joined. Invoices work the same way.
    d.jobCards = JsonReader::objectList(json, {"job_cards", "recent_services"});
    d.quotations = JsonReader::objectList(json, {"quotations"});
    d.invoices = JsonReader::objectList(json, {"invoices", "recent_invoices"});
    d.payments = JsonReader::objectList(json, {"payments"});
    return d;
}

EmployeeDetailDataModel EmployeeDetailDataModel::fromJson(const Json &json) {
    EmployeeDetailDataModel d;
    const Json inner = innerObject(json, "employee");
    d.employee = EmployeeModel::fromJson(inner);
    // Unlike the customer's, these names come from the inner object, while the service lists below
    // lie beside it at the top of the payload.
    d.countryName = readOptionalText(inner, {"country_name"});
    d.stateName = readOptionalText(inner, {"state_name"});
    d.cityName = readOptionalText(inner, {"city_name"});
    d.freeServices = JsonReader::objectList(json, {"free_services"});
    d.paidServices = JsonReader::objectList(json, {"paid_services"});
    return d;
}

SupportStaffDetailDataModel SupportStaffDetailDataModel::fromJson(const Json &json) {
    SupportStaffDetailDataModel d;
    const Json inner = innerObject(json, "support_staff");
    d.supportStaff = StaffModel::fromJson(inner);
    // Both places are searched here, so the inner object is kept in a local and used for the
    // record as well as for the names. With "Goa" at the top and "Kerala" inside, the state name
    // is "Goa".
    d.countryName = textAtTopOrInside(json, inner, "country_name");
    d.stateName = textAtTopOrInside(json, inner, "state_name");
    d.cityName = textAtTopOrInside(json, inner, "city_name");
    return d;
}

AccountantDetailDataModel AccountantDetailDataModel::fromJson(const Json &json) {
    AccountantDetailDataModel d;
    const Json inner = innerObject(json, "accountant");
    d.accountant = AccountantModel::fromJson(inner);
    // Same search order as for support staff: the top of the payload, then the `accountant`
    // object.
    d.countryName = textAtTopOrInside(json, inner, "country_name");
    d.stateName = textAtTopOrInside(json, inner, "state_name");
    d.cityName = textAtTopOrInside(json, inner, "city_name");
    return d;
}

// ---- Metadata ----------------------------------------------------------------------------------

static qint64 optionId(const Json &json, JsonReader::Keys keys) {
    // The key that is found settles the matter, even if its value is unusable: `id` "x" beside
    // `state_id` 5 gives 0, not 5. A missing id also gives 0, so 0 cannot be told apart from "no
    // id".
    const Json *value = JsonReader::find(json, keys);
    return value ? JsonReader::tryParseInt(*value).value_or(0) : 0;
}

MetadataOption MetadataOption::country(const Json &json) {
    // The braces fill the members in the order they are declared, so `id` must stay before `name`
    // in the class; the same holds for the three readers below.
    return {optionId(json, {"id"}), readText(json, {"name"})};
}

MetadataOption MetadataOption::branch(const Json &json) {
    // A branch keeps its name under its own key; a plain `name` is not looked at.
    return {optionId(json, {"id"}), readText(json, {"branch_name"})};
}

MetadataOption MetadataOption::state(const Json &json) {
    // `state_id` counts only when `id` is not found, so an object carrying both is known by its
    // `id`.
    return {optionId(json, {"id", "state_id"}), readText(json, {"name"})};
}

MetadataOption MetadataOption::city(const Json &json) {
    return {optionId(json, {"id", "city_id"}), readText(json, {"name"})};
}

QList<Json> UserMetadataModel::_toList(const Json &value) {
    QList<Json> list;
    // Looping over an object visits its values, so a list sent as {"1": {...}, "2": {...}} gives
    // two elements and its keys are lost. Text, numbers and null give an empty list.
    if (value.is_array() || value.is_object()) {
        for (const Json &element : value)
            list.append(element);
    }
    return list;
}

UserMetadataModel UserMetadataModel::fromJson(const Json &json) {
    const Json *data = JsonReader::find(json, {"data"});
    // `source` refers into `json` without copying it. If `data` is absent or not an object, the
    // lists are looked for in `json` itself, which covers a caller that has already unwrapped the
    // answer.
    const Json &source = data && data->is_object() ? *data : json;
    // The first key found supplies the list; the singular key is tried only when the plural one is
    // not found. If neither is there the list is empty, so the loops below simply do nothing.
    auto listOf = [&source](JsonReader::Keys keys) {
        const Json *value = JsonReader::find(source, keys);
        return value ? _toList(*value) : QList<Json>();
    };

    // The states, cities and roles of this answer are not used: the forms take those from the
    // branch reference data. Elements that are not objects are skipped.
    UserMetadataModel model;
    // An object under either key is taken as a map of countries, not as one country: its values
    // are the candidates, and plain texts or numbers among them are skipped.
    for (const Json &country : listOf({"countries", "country"})) {
        if (country.is_object())
            model.countries.append(MetadataOption::country(country));
    }
    for (const Json &branch : listOf({"branches", "branch"})) {
        // Being an object is the only condition: a branch without a readable id is still offered,
        // with id 0. Order and duplicates stay as they were sent.
        if (branch.is_object())
            model.branches.append(MetadataOption::branch(branch));
    }
    return model;
}
