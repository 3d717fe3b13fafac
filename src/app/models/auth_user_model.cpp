/*
 * Reads an authentication answer into typed parts and writes the user, role and permissions back
 * to JSON. AuthResponse::fromJson takes the outer object, settles success and message first, then
 * hands the objects under "data" to the readers of the single parts. Those readers return a
 * default value when given something that is no object. Flags inside the parts go through the
 * lenient isTrue, while the outer success flag must be a real boolean.
 */
#include "models/auth_user_model.h"

#include "core/utils/json_reader.h"

namespace {

// Ids as the auth answers give them: a whole number in a JSON number or in text.
std::optional<qint64> readWholeNumber(const Json &object, std::string_view key) {
    return JsonReader::readParsedInt(object, {key});
}

// The auth flags: true, 1, "1" and "true" only (stricter than JsonReader::toFlag).
bool isTrue(const Json &value) {
    if (value.is_boolean())
        return value.get<bool>();
    // Compared as a double, so 1 and 1.0 both count, while 2 does not.
    if (value.is_number())
        return value.get<double>() == 1.0;
    if (value.is_string()) {
        // The match is exact: "True" or " 1" is false.
        const std::string &text = value.get_ref<const std::string &>();
        return text == "1" || text == "true";
    }
    // Null, arrays and objects grant nothing.
    return false;
}

// Narrower than isTrue: a 1 or "true" under the key does not count here, and neither does a
// missing key.
bool isBooleanTrue(const Json &object, const char *key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

AuthUser AuthUser::fromJson(const Json &json) {
    AuthUser user;
    if (!json.is_object())
        return user;
    // A user without an id gets 0, whereas branchId below stays empty, so that having no branch
    // differs from branch 0.
    user.id = readWholeNumber(json, "id").value_or(0);
    user.name = JsonReader::readText(json, {"name"});
    user.email = JsonReader::readText(json, {"email"});
    user.mobileNo = JsonReader::readOptionalText(json, {"mobile_no"});
    // Kept as raw JSON, so that toJson gives it back in the type it came in, be it text or number.
    if (const Json *gender = JsonReader::findPresent(json, {"gender"}))
        user.gender = *gender;
    user.address = JsonReader::readOptionalText(json, {"address"});
    user.image = JsonReader::readOptionalText(json, {"image"});
    user.branchId = readWholeNumber(json, "branch_id");
    user.createdAt = JsonReader::readOptionalText(json, {"created_at"});
    return user;
}

Json AuthUser::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = JsonReader::toUtf8(name);
    json["email"] = JsonReader::toUtf8(email);
    json["mobile_no"] = JsonReader::nullable(mobileNo);
    // The key is written even without a gender, then as null.
    json["gender"] = gender.value_or(Json());
    json["address"] = JsonReader::nullable(address);
    json["image"] = JsonReader::nullable(image);
    json["branch_id"] = JsonReader::nullable(branchId);
    json["created_at"] = JsonReader::nullable(createdAt);
    return json;
}

UserRole UserRole::fromJson(const Json &json) {
    UserRole role;
    if (!json.is_object())
        return role;
    role.roleId = readWholeNumber(json, "role_id").value_or(0);
    role.roleSlug = JsonReader::readText(json, {"role_slug"});
    role.roleName = JsonReader::readText(json, {"role_name"});
    if (const Json *admin = JsonReader::findPresent(json, {"is_admin"}))
        role.isAdmin = isTrue(*admin);
    return role;
}

Json UserRole::toJson() const {
    Json json = Json::object();
    json["role_id"] = roleId;
    json["role_slug"] = JsonReader::toUtf8(roleSlug);
    json["role_name"] = JsonReader::toUtf8(roleName);
    json["is_admin"] = isAdmin;
    return json;
}

UserPermissions UserPermissions::fromJson(const Json &json) {
    UserPermissions permissions;
    if (!json.is_object())
        return permissions;
    // A refused permission is kept as an entry too: {"a": 1, "b": 0} gives two entries, and for
    // "b" contains() is true while value() is false.
    for (auto it = json.begin(); it != json.end(); ++it)
        permissions.entries.append({JsonReader::fromUtf8(it.key()), isTrue(it.value())});
    return permissions;
}

Json UserPermissions::toJson() const {
    Json json = Json::object();
    // Should a key stand in the entries twice, the later one wins here, whereas value() returns
    // the first.
    for (const auto &[key, allowed] : entries)
        json[JsonReader::toUtf8(key)] = allowed;
    return json;
}

bool UserPermissions::contains(const QString &key) const {
    for (const auto &entry : entries) {
        if (entry.first == key)
            return true;
    }
    return false;
}

// An unknown key reads as not allowed; only contains() tells it from a refused one.
bool UserPermissions::value(const QString &key) const {
    for (const auto &entry : entries) {
        if (entry.first == key)
            return entry.second;
    }
    return false;
}

AuthResponse AuthResponse::fromJson(const Json &json) {
    AuthResponse response;
    if (!json.is_object()) {
        response.message = QStringLiteral("Error");
        return response;
    }
    // Either key is enough: "status" false with "success" true is a success.
    response.success = isBooleanTrue(json, "status") || isBooleanTrue(json, "success");
    if (const Json *message = JsonReader::find(json, {"message"})) {
        response.message = JsonReader::text(*message);
        response.hasServerMessage = true;
    } else {
        // Relies on success being settled above. hasServerMessage is not set here, which marks the
        // text as made on this side.
        response.message = response.success ? QStringLiteral("Success") : QStringLiteral("Error");
    }
    // Without a data object the answer still carries its success and message, as a refusal may.
    const auto data = json.find("data");
    if (data == json.end() || !data->is_object())
        return response;
    response.token = JsonReader::readOptionalText(*data, {"token"});
    // Points into `json` without copying. A value of another type counts as missing: "permissions"
    // sent as [] leaves response.permissions untouched.
    const auto objectUnder = [&](const char *key) -> const Json * {
        const auto it = data->find(key);
        return it != data->end() && it->is_object() ? &*it : nullptr;
    };
    if (const Json *user = objectUnder("user"))
        response.user = AuthUser::fromJson(*user);
    if (const Json *role = objectUnder("role"))
        response.role = UserRole::fromJson(*role);
    if (const Json *permissions = objectUnder("permissions"))
        response.permissions = UserPermissions::fromJson(*permissions);
    return response;
}
