#include "models/profile_model.h"

#include "core/utils/json_reader.h"

namespace {

ProfileModel readProfile(const Json &json, bool *ok) {
    *ok = json.is_object();
    ProfileModel profile;
    if (const Json *id = JsonReader::find(json, {"id"})) {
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

std::optional<ProfileModel> ProfileModel::tryFromJson(const Json &json) {
    bool ok = false;
    ProfileModel profile = readProfile(json, &ok);
    return ok ? std::optional<ProfileModel>(std::move(profile)) : std::nullopt;
}

Json ProfileModel::toJson() const {
    using JsonReader::toUtf8;
    Json json = Json::object();
    json["id"] = id;
    json["firstname"] = toUtf8(firstname);
    json["lastname"] = toUtf8(lastname);
    json["display_name"] = toUtf8(displayName);
    json["email"] = toUtf8(email);
    json["mobile"] = JsonReader::nullable(mobile);
    json["gender"] = JsonReader::nullable(gender);
    json["dob"] = JsonReader::nullable(dob);
    json["role"] = JsonReader::nullable(role);
    json["role_id"] = JsonReader::nullable(roleId);
    json["branch_id"] = JsonReader::nullable(branchId);
    json["address"] = JsonReader::nullable(address);
    json["country_id"] = JsonReader::nullable(countryId);
    json["country_name"] = JsonReader::nullable(countryName);
    json["state_id"] = JsonReader::nullable(stateId);
    json["state_name"] = JsonReader::nullable(stateName);
    json["city_id"] = JsonReader::nullable(cityId);
    json["city_name"] = JsonReader::nullable(cityName);
    json["image"] = JsonReader::nullable(image);
    json["image_url"] = JsonReader::nullable(imageUrl);
    json["cover_image"] = JsonReader::nullable(coverImage);
    json["cover_image_url"] = JsonReader::nullable(coverImageUrl);
    json["date_format"] = JsonReader::nullable(dateFormat);
    return json;
}
