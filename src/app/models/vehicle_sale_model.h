#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// The bill of sale of one new or pre-owned car or bike. Reading never fails: an amount given as
// numeric text is read as the number, any other odd value takes the field's default, and a text
// key holding another JSON kind counts as absent.
class VehicleSaleModel {
public:
    QString id;
    QString billNumber;
    QString customerId;
    QString customerName = QStringLiteral("Customer");
    QString customerMobile;
    QString vehicleName = QStringLiteral("Vehicle");
    QString vehicleType = QStringLiteral("Car");
    QString vehicleRegNo;
    QString salesperson = QStringLiteral("Sales Executive");
    QString saleDate = QStringLiteral("Today");
    double price = 0;
    double discount = 0;
    double downPayment = 0;
    double remainingAmount = 0;
    qint64 freeCoupons = 3;
    QString paymentType = QStringLiteral("Cash");
    QString status = QStringLiteral("Completed");
    std::optional<QString> vehicleId;
    std::optional<QString> branchId;
    std::optional<QString> branchName;
    std::optional<QString> colorId;
    std::optional<QString> chassisno;

    static const FieldTable::Table<VehicleSaleModel> &fields();
    static VehicleSaleModel fromJson(const Json &json);
    // The flat form: `id` to `status` always, the optional ids only when set.
    Json toJson() const;

    // Price less discount less down payment, never below 0.
    static double balanceOf(double price, double discount, double downPayment);

    bool operator==(const VehicleSaleModel &other) const = default;
};

// The choices the server offers for a vehicle sale; items that are not objects are left out.
class VehicleSaleMetadataModel {
public:
    QString nextBillNo = QStringLiteral("VS000001");
    QList<Json> customers;
    QList<Json> employees;
    QList<Json> vehicles;
    QList<Json> brands;
    QList<Json> colors;
    QList<Json> branches;
    QList<Json> paymentMethods;

    static VehicleSaleMetadataModel fromJson(const Json &data);
};
