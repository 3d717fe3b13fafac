#pragma once

#include "core/utils/json.h"
#include "models/vehicle_model.h"
#include "services/api/rest_collection.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// Every REST call of the vehicle area: the vehicle list (all its pages), one vehicle's detail,
// the metadata bundle, vehicle writes, and the lists and writes of the catalogues. It catches
// nothing: an ApiException, an unreadable answer (std::runtime_error) or a file that cannot be
// read reaches the caller, and nothing is sent when a file fails. Ids go into paths as one
// percent-encoded segment; ids no server record can have (empty, "." or "..", or the local forms
// "VEH-", "VT-", "VB-", "VM-", "VC-", "FT-" followed by digits) are never sent: the detail is
// none, a delete answers false, an update throws std::invalid_argument.
class VehicleService {
public:
    static VehicleService &instance();

    static const RestCollection &vehicles();
    static const RestCollection &types();
    static const RestCollection &brands();
    static const RestCollection &models();
    static const RestCollection &colors();
    static const RestCollection &fuelTypes();

    // True for an id the server may know.
    static bool isServerId(const QString &id);

    // GET "/vehicles" with `per_page` 50 and the following pages. `onPage` sees the vehicles so
    // far as each page arrives.
    QCoro::Task<QList<VehicleModel>>
    getVehicles(std::function<void(const QList<VehicleModel> &soFar, bool more)> onPage = {});
    QCoro::Task<std::optional<VehicleDetailDataModel>> getVehicleDetail(QString id);
    QCoro::Task<std::optional<VehicleMetadataModel>> getMetadata();

    // JSON without files; with files a multipart POST whose lists go as K[0], K[1], ...
    QCoro::Task<std::optional<VehicleModel>> createVehicle(Json body, FileEntries files = {});
    QCoro::Task<std::optional<VehicleModel>> updateVehicle(QString id, Json body,
                                                           FileEntries files = {});
    // True exactly when the answer's `success` is true.
    QCoro::Task<bool> deleteVehicle(QString id);

    QCoro::Task<QList<VehicleTypeModel>> getTypes();
    QCoro::Task<QList<VehicleBrand>> getBrands();
    QCoro::Task<QList<VehicleModelItem>> getModels();
    QCoro::Task<QList<VehicleColor>> getColors();

    QCoro::Task<std::optional<VehicleTypeModel>> createType(QString name);
    QCoro::Task<std::optional<VehicleTypeModel>> updateType(QString id, QString name);
    QCoro::Task<bool> deleteType(QString id);
    QCoro::Task<std::optional<VehicleBrand>> createBrand(QString name, QString typeId);
    QCoro::Task<std::optional<VehicleBrand>> updateBrand(QString id, QString name, QString typeId);
    QCoro::Task<bool> deleteBrand(QString id);
    QCoro::Task<std::optional<VehicleModelItem>> createModel(QString brandId, QString modelName);
    QCoro::Task<std::optional<VehicleModelItem>> updateModel(QString id, QString brandId,
                                                             QString modelName);
    QCoro::Task<bool> deleteModel(QString id);
    QCoro::Task<std::optional<VehicleColor>> createColor(QString name, QString colorCode);
    QCoro::Task<std::optional<VehicleColor>> updateColor(QString id, QString name,
                                                         QString colorCode);
    QCoro::Task<bool> deleteColor(QString id);
    QCoro::Task<std::optional<FuelTypeModel>> createFuelType(QString name);

private:
    VehicleService() = default;
    VehicleService(const VehicleService &) = delete;
    VehicleService &operator=(const VehicleService &) = delete;
};
