#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <optional>

// The signed-in user's own profile, as the profile page edits it.
class ProfileModel {
public:
    // Never throws; an `id` that is not a JSON whole number gives 0.
    static ProfileModel fromJson(const Json &json);
    // None when the value is not an object or its `id` is present but not a JSON whole number.
    static std::optional<ProfileModel> tryFromJson(const Json &json);
    // All 23 keys, absent values as null.
    Json toJson() const;
    // The keys `toJson` writes, in order. The reader reads by hand: its defaults and fallbacks
    // depend on other keys.
    static const FieldTable::Table<ProfileModel> &writtenFields();

    bool operator==(const ProfileModel &other) const = default;

    qint64 id = 0;
    QString firstname;
    QString lastname;
    QString displayName;
    QString email;
    std::optional<QString> mobile;
    std::optional<qint64> gender; // 0 male, 1 female
    std::optional<QString> dob;
    std::optional<QString> role;
    std::optional<qint64> roleId;
    std::optional<qint64> branchId;
    std::optional<QString> address;
    std::optional<qint64> countryId;
    std::optional<QString> countryName;
    std::optional<qint64> stateId;
    std::optional<QString> stateName;
    std::optional<qint64> cityId;
    std::optional<QString> cityName;
    std::optional<QString> image;
    std::optional<QString> imageUrl;
    std::optional<QString> coverImage;
    std::optional<QString> coverImageUrl;
    std::optional<QString> dateFormat;
};
