/*
 * Reads the user's profile by hand and writes it through a table. One reader serves both entry
 * points: it fills in whatever it can and reports separately whether the value was acceptable,
 * which fromJson ignores and tryFromJson turns into none. Reading and writing share no key list,
 * so a new or renamed field has to be changed in readProfile and in writtenFields alike.
 */
#include "models/profile_model.h"

#include "core/utils/json_reader.h"

namespace {

// The verdict in `ok` starts from whether the value is an object and can only be lowered
// afterwards. Reading goes on after a failure, so the returned profile is usable even when the
// verdict is false.
ProfileModel readProfile(const Json &json, bool *ok) {
    *ok = json.is_object();
    ProfileModel profile;
    if (const Json *id = JsonReader::find(json, {"id"})) {
        // The id must be a JSON integer: 7 is taken, while "7" and 7.0 leave it at 0 and lower the
        // verdict. An absent id also leaves 0 but is no failure, so 0 alone does not tell the two
        // apart.
        if (id->is_number_integer())
            profile.id = JsonReader::_toInt(*id);
        else
            *ok = false;
    }
    profile.firstname = JsonReader::readText(json, {"firstname"});
    profile.lastname = JsonReader::readText(json, {"lastname"});
    profile.displayName = JsonReader::readText(json, {"display_name"});
    profile.email = JsonReader::readText(json, {"email"});
    profile.mobile = JsonReader::readOptionalText(json, {"mobile"});
    // This and the other whole numbers below never touch the verdict, so an odd value in one of
    // them cannot make tryFromJson refuse the profile.
    profile.gender = JsonReader::readParsedInt(json, {"gender"});
    profile.dob = JsonReader::readOptionalText(json, {"dob"});
    profile.role = JsonReader::readOptionalText(json, {"role"});
    profile.roleId = JsonReader::readParsedInt(json, {"role_id"});
    profile.branchId = JsonReader::readParsedInt(json, {"branch_id"});
    profile.address = JsonReader::readOptionalText(json, {"address"});
    profile.countryId = JsonReader::readParsedInt(json, {"country_id"});
    profile.countryName = JsonReader::readOptionalText(json, {"country_name"});
    profile.stateId = JsonReader::readParsedInt(json, {"state_id"});
    profile.stateName = JsonReader::readOptionalText(json, {"state_name"});
    profile.cityId = JsonReader::readParsedInt(json, {"city_id"});
    profile.cityName = JsonReader::readOptionalText(json, {"city_name"});
    profile.image = JsonReader::readOptionalText(json, {"image"});
    profile.imageUrl = JsonReader::readOptionalText(json, {"image_url"});
    profile.coverImage = JsonReader::readOptionalText(json, {"cover_image"});
    profile.coverImageUrl = JsonReader::readOptionalText(json, {"cover_image_url"});
    profile.dateFormat = JsonReader::readOptionalText(json, {"date_format"});
    return profile;
}

} // namespace

ProfileModel ProfileModel::fromJson(const Json &json) {
    bool ok = false;
    return readProfile(json, &ok);
}

// For {"id": "7"} this gives none where fromJson gives a profile with id 0; for an empty object
// both give a profile.
std::optional<ProfileModel> ProfileModel::tryFromJson(const Json &json) {
    bool ok = false;
    ProfileModel profile = readProfile(json, &ok);
    return ok ? std::optional<ProfileModel>(std::move(profile)) : std::nullopt;
}

const FieldTable::Table<ProfileModel> &ProfileModel::writtenFields() {
    using P = ProfileModel;
    // The rows have no read keys because the table serves writing only. Write::Always keeps a key
    // in the output when its optional is unset, and row order is output order.
    static const FieldTable::Table<P> table{
        {&P::id, {}, "id", FieldTable::Write::Always},
        {&P::firstname, {}, "firstname", FieldTable::Write::Always},
        {&P::lastname, {}, "lastname", FieldTable::Write::Always},
        {&P::displayName, {}, "display_name", FieldTable::Write::Always},
        {&P::email, {}, "email", FieldTable::Write::Always},
        {&P::mobile, {}, "mobile", FieldTable::Write::Always},
        {&P::gender, {}, "gender", FieldTable::Write::Always},
        {&P::dob, {}, "dob", FieldTable::Write::Always},
        {&P::role, {}, "role", FieldTable::Write::Always},
        {&P::roleId, {}, "role_id", FieldTable::Write::Always},
        {&P::branchId, {}, "branch_id", FieldTable::Write::Always},
        {&P::address, {}, "address", FieldTable::Write::Always},
        {&P::countryId, {}, "country_id", FieldTable::Write::Always},
        {&P::countryName, {}, "country_name", FieldTable::Write::Always},
        {&P::stateId, {}, "state_id", FieldTable::Write::Always},
        {&P::stateName, {}, "state_name", FieldTable::Write::Always},
        {&P::cityId, {}, "city_id", FieldTable::Write::Always},
        {&P::cityName, {}, "city_name", FieldTable::Write::Always},
        {&P::image, {}, "image", FieldTable::Write::Always},
        {&P::imageUrl, {}, "image_url", FieldTable::Write::Always},
        {&P::coverImage, {}, "cover_image", FieldTable::Write::Always},
        {&P::coverImageUrl, {}, "cover_image_url", FieldTable::Write::Always},
        {&P::dateFormat, {}, "date_format", FieldTable::Write::Always},
    };
    return table;
}

Json ProfileModel::toJson() const {
    return FieldTable::written(*this, writtenFields());
}
