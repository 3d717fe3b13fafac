#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// A vehicle's registration-tax (RTO) record: the three taxes, their total, the branch that booked
// it, and the vehicle, owner, dates and status the server reports with it. The client never works
// out validity or expiry: `status` and the dates are what the server sent, else the defaults.
// Reading never fails: a value of the wrong kind (a `vehicle`, `customer` or `branch` that is not
// an object included) takes the field's default.
class ComplianceModel {
public:
    QString id;
    std::optional<QString> vehicleId;
    QString vehicleName;
    QString numberPlate;
    QString customerName;
    QString complianceType = QStringLiteral("Road Tax & Registration");
    QString issueDate = QStringLiteral("10 Feb 2026");
    QString expiryDate = QStringLiteral("15 Mar 2027");
    QString status = QStringLiteral("Valid");
    double cost = 0;
    double registrationTax = 0;
    double numberPlateCharge = 0;
    double municipalRoadTax = 0;
    double totalTax = 0;
    std::optional<qint64> branchId;
    std::optional<QString> branchName;
    std::optional<QString> createdAt;

    static const FieldTable::Table<ComplianceModel> &fields();
    static ComplianceModel fromJson(const Json &json);
    // Every field, absent ones as null; amounts as real numbers, the branch id as a whole number.
    Json toJson() const;

    // New amounts (total and cost as given) and branch (kept when none is given).
    ComplianceModel copyWith(double registrationTax, double numberPlateCharge,
                             double municipalRoadTax, double totalTax, double cost,
                             std::optional<qint64> branchId = std::nullopt) const;

    bool operator==(const ComplianceModel &other) const = default;
};

// What the registration-tax form offers: vehicles and branches, each item kept as it came. Items
// that are not objects, and lists that are not arrays, are left out.
class RtoMetadataModel {
public:
    QList<Json> availableVehicles;
    QList<Json> allVehicles;
    QList<Json> branches;

    static RtoMetadataModel fromJson(const Json &data);
};
