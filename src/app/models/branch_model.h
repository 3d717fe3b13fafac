#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// ---- BranchAdminModel --------------------------------------------------------------------------
// A branch administrator. Unlike the other person records its branch id is text.

class BranchAdminModel {
public:
    QString id;
    QString firstName;
    QString lastName;
    QString branchId = QStringLiteral("1");
    QString branchName = QStringLiteral("Branch #1");
    // Whether the server named a branch: without one, `branchId` holds the default "1", which a
    // form must not send back as if it had been chosen.
    bool branchGiven = false;
    QString email;
    QString mobile;
    std::optional<QString> gender;
    std::optional<QString> dob;
    std::optional<QString> displayName;
    std::optional<QString> landlineNo;
    std::optional<QString> image;
    std::optional<QString> address;
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;
    QString status = QStringLiteral("Active");

    static BranchAdminModel fromJson(const Json &json);
    Json toJson() const;
    // The keys `toJson` writes, in order (an absent optional value left out); the reader reads by
    // hand: its defaults depend on other keys.
    static const FieldTable::Table<BranchAdminModel> &writtenFields();
    QString fullName() const;
};

// ---- BranchModel --------------------------------------------------------------------------------
// One branch of the business, as the branch dropdowns show it (name) and send it (id).
class BranchModel {
public:
    BranchModel() = default;
    // A branch built on the client: "Active", 8 staff, 24 vehicles and the code made from the id.
    BranchModel(QString id, QString branchName, QString contactNumber, QString email,
                QString address, std::optional<qint64> countryId, std::optional<qint64> stateId,
                std::optional<qint64> cityId);

    // Never throws; a missing or odd value takes the field's default.
    static BranchModel fromJson(const Json &json);
    Json toJson() const;
    // The keys `toJson` writes, in order. The reader reads by hand: its defaults and fallbacks
    // depend on other keys.
    static const FieldTable::Table<BranchModel> &writtenFields();

    // The branch form's edit: the four texts are always taken, each id only when given.
    BranchModel copyWith(QString address, QString branchName, QString contactNumber, QString email,
                         std::optional<qint64> countryId = std::nullopt,
                         std::optional<qint64> stateId = std::nullopt,
                         std::optional<qint64> cityId = std::nullopt) const;

    // "BR-" and the id padded with "0" to three characters; a longer id is kept whole.
    static QString defaultBranchCode(const QString &id);

    bool operator==(const BranchModel &other) const = default;

    QString id;
    QString branchName;
    QString branchCode;
    QString contactNumber;
    QString email;
    QString address;
    qint64 totalStaff = 8;
    qint64 totalVehicles = 24;
    // The server sent no counts (or not both): the two above are only defaults, never shown.
    bool countsUnknown = false;
    QString status = QStringLiteral("Active");
    std::optional<qint64> countryId;
    std::optional<QString> countryName;
    std::optional<qint64> stateId;
    std::optional<QString> stateName;
    std::optional<qint64> cityId;
    std::optional<QString> cityName;
    std::optional<QString> branchImageUrl;
    std::optional<QString> createdAt;
};

// ---- BranchMetadataModel ------------------------------------------------------------------------
// The branch metadata: the countries of the branch form, kept as the server sends them.
class BranchMetadataModel {
public:
    // Never throws; a `countries` value of another form gives an empty list.
    static BranchMetadataModel fromJson(const Json &json);
    // None when `countries` or `custom_fields` is present but not a list of objects.
    static std::optional<BranchMetadataModel> tryFromJson(const Json &json);

    QList<Json> countries;
};
