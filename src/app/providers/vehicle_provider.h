#pragma once

#include "core/utils/json.h"
#include "models/vehicle_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class VehicleService;

// The vehicle area's state: the vehicles every vehicle picker reads, the four catalogues (types,
// brands, models, colours), the metadata bundle with the fuel types, and every vehicle and
// catalogue write. Made on first lookup, it starts the vehicle list, the metadata and the four
// catalogues loading at once. Each list is a `RecordStore`; the metadata and the four catalogues
// loaded together are this holder's own rules over the stores' lists.
//
// Writes answer the truth: a failed call (the server's refusal, an unreadable answer, a file that
// cannot be read) answers false, sets `error` to the failure's text and changes no list; a 2xx
// answer without a record keeps a local one ("VEH-", "VT-", "VB-", "VM-", "VC-", "FT-" and the
// epoch milliseconds). Deletes take the entry out at once and put only it back at its old index
// when the server does not confirm (`success` true). Records made on this client are updated and
// deleted locally, never sent. Every list keeps the newest load: an answer arriving after a newer
// load or a write changed the list is dropped.
class VehicleProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit VehicleProvider(QObject *parent = nullptr);
    ~VehicleProvider() override;

    const QList<VehicleModel> &vehicles() const { return m_vehicles.records(); }
    const VehicleMetadataModel &metadata() const { return m_metadata; }
    const QList<VehicleBrand> &brands() const { return m_brands.records(); }
    const QList<VehicleTypeModel> &types() const { return m_types.records(); }
    const QList<VehicleModelItem> &models() const { return m_models.records(); }
    const QList<VehicleColor> &colors() const { return m_colors.records(); }
    const QList<FuelTypeModel> &fuelTypes() const { return m_fuelTypes.records(); }
    bool isLoading() const { return m_vehicles.loading(); }
    const std::optional<QString> &error() const { return m_error; }
    const RecordStore<VehicleModel> &vehicleStore() const { return m_vehicles; }
    RecordStore<VehicleModel> &vehicleStore() { return m_vehicles; }
    // The four catalogues' stores, for the list pages bound to them.
    const RecordStore<VehicleTypeModel> &typeStore() const { return m_types; }
    RecordStore<VehicleTypeModel> &typeStore() { return m_types; }
    const RecordStore<VehicleBrand> &brandStore() const { return m_brands; }
    RecordStore<VehicleBrand> &brandStore() { return m_brands; }
    const RecordStore<VehicleModelItem> &modelStore() const { return m_models; }
    RecordStore<VehicleModelItem> &modelStore() { return m_models; }
    const RecordStore<VehicleColor> &colorStore() const { return m_colors; }
    RecordStore<VehicleColor> &colorStore() { return m_colors; }
    // The newest load's failure of the four catalogues, which load together.
    const std::optional<QString> &catalogueLoadFailure() const { return m_catalogueLoadFailure; }

    // Replaces the vehicles with the server's list (all pages; the first shown at once). A
    // failure keeps the list and sets `error`. `silent` leaves the loading flag and `error` alone.
    QCoro::Task<> fetchVehicles(bool silent = false);
    // The metadata bundle: its fuel types replace the held ones; its non-empty catalogues replace
    // the held ones. A failure only logs.
    QCoro::Task<> fetchMetadata();
    // The four catalogues together: applied only when all four arrive, each only when not empty.
    QCoro::Task<> fetchMasterData(bool silent = false);
    // None on failure (logged) or for a record made on this client.
    QCoro::Task<std::optional<VehicleDetailDataModel>> getVehicleDetail(QString vehicleId);

    // A vehicle write with the body its form built; `shown` (`changed`) is the record kept when
    // the server answers without one. A vehicle made on this client is changed here only.
    QCoro::Task<WriteOutcome> addVehicle(Json body, FileEntries files, VehicleModel shown);
    QCoro::Task<WriteOutcome> updateVehicle(QString vehicleId, Json body, FileEntries files,
                                            VehicleModel changed);
    QCoro::Task<WriteOutcome> deleteVehicle(QString vehicleId);

    QCoro::Task<WriteOutcome> addType(QString name);
    QCoro::Task<WriteOutcome> updateType(QString typeId, QString name);
    QCoro::Task<WriteOutcome> deleteType(QString typeId);
    QCoro::Task<WriteOutcome> addBrand(QString typeId, QString name);
    QCoro::Task<WriteOutcome> updateBrand(QString brandId, QString typeId, QString name);
    QCoro::Task<WriteOutcome> deleteBrand(QString brandId);
    QCoro::Task<WriteOutcome> addModel(QString brandId, QString modelName);
    QCoro::Task<WriteOutcome> updateModel(QString modelId, QString brandId, QString modelName);
    QCoro::Task<WriteOutcome> deleteModel(QString modelId);
    QCoro::Task<WriteOutcome> addColor(QString name, QString colorCode);
    QCoro::Task<WriteOutcome> updateColor(QString colorId, QString name, QString colorCode);
    QCoro::Task<WriteOutcome> deleteColor(QString colorId);
    QCoro::Task<WriteOutcome> addFuelType(QString name);

    // The whole-number ids a vehicle's body carries: its type, brand and fuel names matched
    // ignoring case in the held catalogues, its customer and its branch. None, with `refusal`
    // set, when one cannot be matched: a vehicle is never saved under a guessed id.
    struct ChoiceIds {
        qint64 type = 0;
        qint64 brand = 0;
        qint64 fuel = 0;
        qint64 customer = 0;
        qint64 branch = 0;
    };
    std::optional<ChoiceIds> choiceIds(const VehicleModel &vehicle, QString *refusal) const;

    // The built-in fuel types a fresh holder offers.
    static QList<FuelTypeModel> defaultFuelTypes();

private:
    // How a write not done is settled: a delete logged, "Failed to delete" where the server said
    // nothing, the failure's description kept as `error`.
    WriteTexts catalogueWrites();
    RecordStore<VehicleModel>::Rules vehicleRules();
    RecordStore<FuelTypeModel>::Rules fuelTypeRules();

    void syncFuelTypes() { m_metadata.fuelTypes = m_fuelTypes.records(); }
    QString typeName(const QString &typeId) const;
    QString brandName(const QString &brandId) const;

    RecordStore<VehicleModel> m_vehicles;
    RecordStore<VehicleBrand> m_brands;
    RecordStore<VehicleTypeModel> m_types;
    RecordStore<VehicleModelItem> m_models;
    RecordStore<VehicleColor> m_colors;
    RecordStore<FuelTypeModel> m_fuelTypes;
    VehicleMetadataModel m_metadata;
    std::optional<QString> m_error;
    std::optional<QString> m_catalogueLoadFailure;
};
