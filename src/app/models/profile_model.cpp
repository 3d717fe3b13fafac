#include "models/profile_model.h"

#include "core/utils/json_reader.h"

namespace {

// The text form of the value parsed as a whole number; none when absent or not a whole number.
std::optional<qint64> wholeNumber(const Json &object, const char *key) {
    const Json *value = JsonReader::find(object, {key});
    if (!value)
        return std::nullopt;
    bool ok = false;
    const qint64 number = JsonReader::text(*value).toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<QString> optionalText(const Json &object, const char *key) {
    return JsonReader::readOptionalText(object, {key});
}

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
    profile.mobile = optionalText(json, "mobile");
    profile.gender = wholeNumber(json, "gender");
    profile.dob = optionalText(json, "dob");
    profile.role = optionalText(json, "role");
    profile.roleId = wholeNumber(json, "role_id");
    profile.branchId = wholeNumber(json, "branch_id");
    profile.address = optionalText(json, "address");
    profile.countryId = wholeNumber(json, "country_id");
    profile.countryName = optionalText(json, "country_name");
    profile.stateId = wholeNumber(json, "state_id");
    profile.stateName = optionalText(json, "state_name");
    profile.cityId = wholeNumber(json, "city_id");
    profile.cityName = optionalText(json, "city_name");
    profile.image = optionalText(json, "image");
    profile.imageUrl = optionalText(json, "image_url");
    profile.coverImage = optionalText(json, "cover_image");
    profile.coverImageUrl = optionalText(json, "cover_image_url");
    profile.dateFormat = optionalText(json, "date_format");
    return profile;
}

Json number(const std::optional<qint64> &value) {
    return value ? Json(*value) : Json();
}

Json text(const std::optional<QString> &value) {
    return value ? Json(JsonReader::toUtf8(*value)) : Json();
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
    json["mobile"] = text(mobile);
    json["gender"] = number(gender);
    json["dob"] = text(dob);
    json["role"] = text(role);
    json["role_id"] = number(roleId);
    json["branch_id"] = number(branchId);
    json["address"] = text(address);
    json["country_id"] = number(countryId);
    json["country_name"] = text(countryName);
    json["state_id"] = number(stateId);
    json["state_name"] = text(stateName);
    json["city_id"] = number(cityId);
    json["city_name"] = text(cityName);
    json["image"] = text(image);
    json["image_url"] = text(imageUrl);
    json["cover_image"] = text(coverImage);
    json["cover_image_url"] = text(coverImageUrl);
    json["date_format"] = text(dateFormat);
    return json;
}
