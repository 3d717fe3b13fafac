#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The vehicle records: a customer's vehicle, its detail payload, and the five catalogues it names
// by name (types, brands, models, paint colours, fuel types). Plain values, never changed after
// they are made; a change builds a new record. Readers take each value's text form (null counts as
// absent; the first present key wins, even when empty) and never fail on odd values; the list
// readers that must see objects say so.

class VehicleModel {
public:
    QString id;
    QString customerId;
    QString customerName = QStringLiteral("Owner");
    QString vehicleType = QStringLiteral("Car");
    QString brand = QStringLiteral("Maruti Suzuki");
    QString model;
    QString numberPlate;
    QString chassisNo;
    QString engineNo;
    QString fuelType = QStringLiteral("Petrol");
    QString color = QStringLiteral("White");
    std::optional<QString> modelYear;
    qint64 odometerReading = 0;
    std::optional<QString> price;
    std::optional<QString> dom;
    std::optional<QString> branchId;
    std::optional<QString> branchName;
    std::optional<QString> imageUrl;
    std::optional<QString> lastServiceDate;
    std::optional<QString> upcomingServiceDate;
    std::optional<QString> gearbox;
    std::optional<QString> gearboxNo;
    std::optional<QString> engineSize;
    std::optional<QString> keyNo;
    std::optional<QString> numberOfGears;
    std::optional<QString> description;
    std::optional<QString> engine;
    std::optional<QStringList> descriptions;
    std::optional<QString> notes;

    static const FieldTable::Table<VehicleModel> &fields();
    // Anything but an object gives the defaults.
    static VehicleModel fromJson(const Json &json);
    Json toJson() const;
    VehicleModel copyWith(const QString &newId) const;

    // "Brand Model (PLATE)"
    QString displayName() const;
    // "Brand Model"
    QString vehicleName() const;

    // The odometer as the reader takes it: the text form with everything but digits and full
    // stops dropped, read as a real number and cut to whole kilometres (0 when it does not read).
    static qint64 cleanOdometer(const Json &value);
};

// One vehicle's detail reply (`data`): the vehicle with the payload's names, pictures, colours,
// descriptions and notes merged in, and its service history rows.
class VehicleDetailDataModel {
public:
    VehicleModel vehicle;
    QStringList images;
    QStringList colors;
    QStringList descriptions;
    QList<Json> services;

    // Throws std::runtime_error when `images`, `colors`, `descriptions`, `services` or `notes`
    // holds something that is not a list.
    static VehicleDetailDataModel fromJson(const Json &json);
};

class VehicleTypeModel {
public:
    QString id;
    QString name;

    static const FieldTable::Table<VehicleTypeModel> &fields();
    // The body an add or an update of the entry sends, under the catalogue's own keys.
    static const FieldTable::Table<VehicleTypeModel> &sentFields();
    static VehicleTypeModel fromJson(const Json &json);
    Json toJson() const;
};

class VehicleBrand {
public:
    QString id;
    QString name;
    QString vehicleType = QStringLiteral("Car");
    std::optional<QString> vehicleTypeId;

    static const FieldTable::Table<VehicleBrand> &fields();
    // The body an add or an update of the entry sends, under the catalogue's own keys.
    static const FieldTable::Table<VehicleBrand> &sentFields();
    static VehicleBrand fromJson(const Json &json);
    Json toJson() const;
};

class VehicleModelItem {
public:
    QString id;
    QString brandId;
    QString brandName;
    QString modelName;

    static const FieldTable::Table<VehicleModelItem> &fields();
    // The body an add or an update of the entry sends, under the catalogue's own keys.
    static const FieldTable::Table<VehicleModelItem> &sentFields();
    static VehicleModelItem fromJson(const Json &json);
    Json toJson() const;
};

class VehicleColor {
public:
    QString id;
    QString name;
    QString hexCode = QStringLiteral("#FFFFFF"); // always begins with "#" when read

    static const FieldTable::Table<VehicleColor> &fields();
    // The body an add or an update of the entry sends, under the catalogue's own keys.
    static const FieldTable::Table<VehicleColor> &sentFields();
    static VehicleColor fromJson(const Json &json);
    Json toJson() const;
};

class FuelTypeModel {
public:
    QString id;
    QString name;

    static const FieldTable::Table<FuelTypeModel> &fields();
    // The body an add or an update of the entry sends, under the catalogue's own keys.
    static const FieldTable::Table<FuelTypeModel> &sentFields();
    static FuelTypeModel fromJson(const Json &json);
    Json toJson() const;
};

// The five catalogues of GET "/vehicles/metadata".
class VehicleMetadataModel {
public:
    QList<VehicleTypeModel> vehicleTypes;
    QList<VehicleBrand> vehicleBrands;
    QList<VehicleModelItem> vehicleModels;
    QList<FuelTypeModel> fuelTypes;
    QList<VehicleColor> colors;

    // Reads the reply's `data` object. Throws std::runtime_error when one of its lists is not a
    // list or holds an item that is not an object (also `customers` and `branches`, not kept).
    static VehicleMetadataModel fromJson(const Json &json);
};
