/*
 * Loads branch administrators, branches and the branch form's countries from server JSON, and
 * turns the first two back into JSON. The readers go key by key, since some defaults are built
 * from values read just before; the writers walk the static table that writtenFields returns. The
 * written keys are among those the readers accept, so a record can be written out and read back.
 * The metadata has a lenient and a strict reader over the same list helper, and no writer.
 */
#include "models/branch_model.h"

#include "core/utils/json_reader.h"
#include "models/person_json.h"

// ---- BranchAdminModel --------------------------------------------------------------------------

BranchAdminModel BranchAdminModel::fromJson(const Json &json) {
    using JsonReader::readOptionalText;
    using JsonReader::readParsedInt;
    using JsonReader::readText;

    BranchAdminModel b;
    b.id = readText(json, {"id"});
    // The second key here, as for the mobile, display name, landline and image below, is the one
    // toJson writes, so it has to stay in the list for a written record to be read back.
    b.firstName = readText(json, {"name", "firstname"});
    b.lastName = readText(json, {"lastname"});
    b.branchId = readText(json, {"branch_id"}, QStringLiteral("1"));
    // The key is read a second time because `branchId` alone cannot tell a "1" the server sent
    // from the default "1".
    b.branchGiven = readOptionalText(json, {"branch_id"}).has_value();
    // The fallback uses `branchId`, so that field must be read first: a record with branch 7 and
    // no name shows "Branch #7".
    b.branchName = readText(json, {"branch_name"}, QStringLiteral("Branch #") + b.branchId);
    b.email = readText(json, {"email"});
    b.mobile = readText(json, {"mobile_no", "mobile"});
    b.gender = readOptionalText(json, {"gender"});
    b.dob = readOptionalText(json, {"dob", "birth_date"});
    b.displayName = readOptionalText(json, {"display_name", "displayname"});
    b.landlineNo = readOptionalText(json, {"landline_no", "landlineno"});
    b.image = readOptionalText(json, {"image_url", "image"});
    b.address = readOptionalText(json, {"address"});
    b.countryId = readParsedInt(json, {"country_id"});
    b.stateId = readParsedInt(json, {"state_id"});
    b.cityId = readParsedInt(json, {"city_id"});
    b.status = readText(json, {"status"}, QStringLiteral("Active"));
    return b;
}

const FieldTable::Table<BranchAdminModel> &BranchAdminModel::writtenFields() {
    using A = BranchAdminModel;
    using FieldTable::Write;
    // Built on the first call and shared by later ones, which makes returning a reference valid.
    // The read keys stay empty because fromJson does not use this table. Entries without
    // Write::Always are the optional fields.
    static const FieldTable::Table<A> table{
        {&A::id, {}, "id", Write::Always},
        {&A::firstName, {}, "firstname", Write::Always},
        {&A::lastName, {}, "lastname", Write::Always},
        {&A::branchId, {}, "branch_id", Write::Always},
        {&A::branchName, {}, "branch_name", Write::Always},
        {&A::email, {}, "email", Write::Always},
        {&A::mobile, {}, "mobile", Write::Always},
        {&A::status, {}, "status", Write::Always},
        {&A::gender, {}, "gender"},
        {&A::dob, {}, "dob"},
        {&A::displayName, {}, "displayname"},
        {&A::landlineNo, {}, "landlineno"},
        {&A::image, {}, "image"},
        {&A::address, {}, "address"},
        {&A::countryId, {}, "country_id"},
        {&A::stateId, {}, "state_id"},
        {&A::cityId, {}, "city_id"},
    };
    return table;
}

Json BranchAdminModel::toJson() const {
    return FieldTable::written(*this, writtenFields());
}

QString BranchAdminModel::fullName() const {
    // Trimming removes the joining space when one name is empty: "Ann" with no last name gives
    // "Ann", and two empty names give an empty text.
    return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

// ---- BranchModel and BranchMetadataModel --------------------------------------------------------

namespace {

// A list of JSON objects, or none when the value is present in another form.
std::optional<QList<Json>> objectList(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    QList<Json> items;
    // A missing key is not an error: it gives an empty list, which callers can tell apart from the
    // none returned for a malformed value.
    if (!value)
        return items;
    if (!value->is_array())
        return std::nullopt;
    for (const Json &item : *value) {
        // One element of another kind rejects the whole list, unlike BillingJson::objectsOf, which
        // skips it and keeps the rest. The strict metadata reader depends on this.
        if (!item.is_object())
            return std::nullopt;
        items.append(item);
    }
    return items;
}

} // namespace

BranchModel::BranchModel(QString id, QString branchName, QString contactNumber, QString email,
                         QString address, std::optional<qint64> countryId,
                         std::optional<qint64> stateId, std::optional<qint64> cityId)
    : id(std::move(id))
    , branchName(std::move(branchName))
    , contactNumber(std::move(contactNumber))
    , email(std::move(email))
    , address(std::move(address))
    , countryId(countryId)
    , stateId(stateId)
    , cityId(cityId) {
    // `this->id` is needed: plain `id` names the parameter, whose text has already been moved into
    // the field. The code is set here, after the initialisers, because it is derived from that
    // field.
    branchCode = defaultBranchCode(this->id);
}

QString BranchModel::defaultBranchCode(const QString &id) {
    return QStringLiteral("BR-") + id.rightJustified(3, QLatin1Char('0'));
}

BranchModel BranchModel::fromJson(const Json &json) {
    BranchModel branch;
    // A branch the server sent without an id keeps none: an id made up here would name another
    // branch, which an edit would then overwrite. It still shows the first branch's name and code.
    branch.id = JsonReader::readText(json, {"id"});
    const QString shownId = branch.id.isEmpty() ? QStringLiteral("1") : branch.id;
    // A branch stored as the form sends it holds its name under "branchname".
    branch.branchName = JsonReader::readText(json, {"branch_name", "branchname"},
                                             QStringLiteral("Branch #") + shownId);
    branch.branchCode = JsonReader::readText(json, {"branch_code"}, defaultBranchCode(shownId));
    branch.contactNumber = JsonReader::readText(json, {"contact_number", "contact_phone"});
    branch.email = JsonReader::readText(json, {"branch_email", "email"});
    branch.address = JsonReader::readText(json, {"branch_address", "address"});
    // Both counts are held as optionals until the flag below is set, since after the defaults are
    // filled in a real 8 or 24 would look the same as a missing one.
    const std::optional<qint64> staff = JsonReader::readParsedInt(json, {"total_staff"});
    const std::optional<qint64> vehicles = JsonReader::readParsedInt(json, {"total_vehicles"});
    branch.totalStaff = staff.value_or(8);
    branch.totalVehicles = vehicles.value_or(24);
    // One missing count is enough: 5 staff and no vehicle count gives 5 and 24 with the flag set.
    branch.countsUnknown = !staff || !vehicles;

    // Only the number 1 or the exact text "Active" mean active; a server record without either
    // is inactive.
    const Json *branchStatus = JsonReader::find(json, {"branch_status"});
    const Json *status = JsonReader::find(json, {"status"});
    // Either key is sufficient, so a `branch_status` of 0 beside a `status` of "Active" still
    // counts as active, while the text "1" or "active" does not. The kind is tested before each
    // value is taken because get and get_ref throw on a mismatched kind. The `status` test also
    // restores a record written by toJson, which has no `branch_status`.
    const bool active =
        (branchStatus && branchStatus->is_number() && branchStatus->get<double>() == 1.0) ||
        (status && status->is_string() && status->get_ref<const std::string &>() == "Active");
    branch.status = active ? QStringLiteral("Active") : QStringLiteral("Inactive");

    branch.countryId = JsonReader::readParsedInt(json, {"country_id"});
    branch.countryName = JsonReader::readOptionalText(json, {"country_name"});
    branch.stateId = JsonReader::readParsedInt(json, {"state_id"});
    branch.stateName = JsonReader::readOptionalText(json, {"state_name"});
    branch.cityId = JsonReader::readParsedInt(json, {"city_id"});
    branch.cityName = JsonReader::readOptionalText(json, {"city_name"});
    branch.branchImageUrl = JsonReader::readOptionalText(json, {"branch_image_url"});
    branch.createdAt = JsonReader::readOptionalText(json, {"created_at"});
    return branch;
}

const FieldTable::Table<BranchModel> &BranchModel::writtenFields() {
    using B = BranchModel;
    // Here the optional fields are marked Write::Always as well, unlike in the administrator's
    // table, so an absent country or image does not drop its key. The branch name goes out as
    // "branch_name", the first key fromJson tries.
    static const FieldTable::Table<B> table{
        {&B::id, {}, "id", FieldTable::Write::Always},
        {&B::branchName, {}, "branch_name", FieldTable::Write::Always},
        {&B::branchCode, {}, "branch_code", FieldTable::Write::Always},
        {&B::contactNumber, {}, "contact_number", FieldTable::Write::Always},
        {&B::email, {}, "branch_email", FieldTable::Write::Always},
        {&B::address, {}, "branch_address", FieldTable::Write::Always},
        {&B::totalStaff, {}, "total_staff", FieldTable::Write::Always},
        {&B::totalVehicles, {}, "total_vehicles", FieldTable::Write::Always},
        {&B::status, {}, "status", FieldTable::Write::Always},
        {&B::countryId, {}, "country_id", FieldTable::Write::Always},
        {&B::countryName, {}, "country_name", FieldTable::Write::Always},
        {&B::stateId, {}, "state_id", FieldTable::Write::Always},
        {&B::stateName, {}, "state_name", FieldTable::Write::Always},
        {&B::cityId, {}, "city_id", FieldTable::Write::Always},
        {&B::cityName, {}, "city_name", FieldTable::Write::Always},
        {&B::branchImageUrl, {}, "branch_image_url", FieldTable::Write::Always},
        {&B::createdAt, {}, "created_at", FieldTable::Write::Always},
    };
    return table;
}

Json BranchModel::toJson() const {
    return FieldTable::written(*this, writtenFields());
}

BranchModel BranchModel::copyWith(QString address, QString branchName, QString contactNumber,
                                  QString email, std::optional<qint64> countryId,
                                  std::optional<qint64> stateId,
                                  std::optional<qint64> cityId) const {
    // Starting from a full copy carries over what the form does not edit, such as the id, branch
    // code, counts, status and image. The code is not rebuilt.
    BranchModel copy = *this;
    copy.address = std::move(address);
    copy.branchName = std::move(branchName);
    copy.contactNumber = std::move(contactNumber);
    copy.email = std::move(email);
    // An absent id means "leave as it is", so this call can replace a country, state or city but
    // cannot clear one.
    if (countryId)
        copy.countryId = countryId;
    if (stateId)
        copy.stateId = stateId;
    if (cityId)
        copy.cityId = cityId;
    return copy;
}

BranchMetadataModel BranchMetadataModel::fromJson(const Json &json) {
    BranchMetadataModel metadata;
    // A malformed list and a missing one end up the same here; a caller that must tell them apart
    // uses tryFromJson.
    metadata.countries = objectList(json, "countries").value_or(QList<Json>());
    return metadata;
}

std::optional<BranchMetadataModel> BranchMetadataModel::tryFromJson(const Json &json) {
    const std::optional<QList<Json>> countries = objectList(json, "countries");
    // The custom fields are not kept, but a malformed list still spoils the answer.
    if (!countries || !objectList(json, "custom_fields"))
        return std::nullopt;
    BranchMetadataModel metadata;
    metadata.countries = *countries;
    return metadata;
}
