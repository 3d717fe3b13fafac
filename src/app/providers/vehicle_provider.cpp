#include "providers/vehicle_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/record_news.h"
#include "services/api/vehicle_service.h"

#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

void logLine(const char *label, const QString &text) {
    qCDebug(lcVehicles).noquote().nospace() << label + text;
}

std::optional<qint64> wholeNumber(const QString &text) {
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The id of the first entry whose name equals `name` ignoring case, when it is a whole number.
template <typename Record>
std::optional<qint64> idByName(const QList<Record> &entries, QString Record::*nameOf,
                               const QString &name) {
    const QString wanted = name.toLower();
    for (const Record &entry : entries) {
        if ((entry.*nameOf).toLower() == wanted)
            return wholeNumber(entry.id);
    }
    return std::nullopt;
}

} // namespace

QList<FuelTypeModel> VehicleProvider::defaultFuelTypes() {
    return {{QStringLiteral("1"), QStringLiteral("Petrol")},
            {QStringLiteral("2"), QStringLiteral("Diesel")},
            {QStringLiteral("3"), QStringLiteral("CNG")},
            {QStringLiteral("4"), QStringLiteral("Electric")},
            {QStringLiteral("5"), QStringLiteral("Hybrid")}};
}

namespace {

// The vehicle server's answers, on the store's confirmed preset: adds and updates confirmed (an
// update of an entry not held sends nothing), deletes optimistic and confirmed by `success` true,
// local ids "<prefix>" and epoch milliseconds. `list`: the service's call for the whole list
// (none: loaded otherwise).
template <typename Record>
typename RecordStore<Record>::Rules
vehicleAreaRules(const RestCollection &collection, const char *localPrefix, WriteTexts writes,
                 QCoro::Task<QList<Record>> (VehicleService::*list)() = nullptr) {
    auto rules = RecordStore<Record>::Rules::confirmed(collection, std::move(writes));
    if (list)
        rules.list = [list](typename RecordStore<Record>::PageSink) {
            return (VehicleService::instance().*list)();
        };
    rules.form = VehicleService::writeForm();
    rules.readAnswer = &VehicleService::writeAnswer<Record>;
    rules.deleteRule = VehicleService::deleteRule;
    rules.removeMode = WriteMode::Optimistic;
    rules.updateNeedsHeld = true;
    rules.newLocalId = RecordStore<Record>::Rules::stampedIds(localPrefix);
    // A catalogue entry is sent under keys of the catalogue's own: an add whose outcome is
    // unknown is looked for by the entry its body names.
    if constexpr (requires { Record::sentFields(); })
        rules.sentRecord = [](const Json &body) {
            return Record::fromJson(FieldTable::sentBack(Record::sentFields(), body).toJson());
        };
    return rules;
}

} // namespace

WriteTexts VehicleProvider::catalogueWrites() {
    // A write not done keeps its failure's description as `error`.
    WriteTexts writes =
        WriteTexts::logging(&lcVehicles, nullptr, nullptr, "VehicleProvider delete error: ")
            .keptIn(&m_error, true);
    writes.removeFailed = QStringLiteral("Failed to delete");
    return writes;
}

RecordStore<VehicleModel>::Rules VehicleProvider::vehicleRules() {
    WriteTexts writes = catalogueWrites();
    writes.add = "VehicleProvider.addVehicle error: ";
    writes.update = "VehicleProvider.updateVehicle error: ";
    writes.removeFailed = QStringLiteral("Failed to delete vehicle");
    auto rules = vehicleAreaRules<VehicleModel>(VehicleService::vehicles(), "VEH-", writes);
    // Every page, the first shown at once.
    rules.list = [](RecordStore<VehicleModel>::PageSink onPage) {
        return VehicleService::instance().getVehicles(std::move(onPage));
    };
    // A vehicle not held is updated on the server all the same.
    rules.updateNeedsHeld = false;
    // The body names the vehicle's catalogue entries by id and some values under keys of its
    // own: an add whose outcome is unknown is looked for by the values the list shows as sent.
    rules.sentRecord = [](const Json &body) {
        VehicleModel sent;
        sent.customerName.clear();
        sent.vehicleType.clear();
        sent.brand.clear();
        sent.fuelType.clear();
        sent.color.clear();
        const auto text = [&body](const char *key) { return JsonReader::readText(body, {key}); };
        sent.customerId = text("customer");
        sent.model = text("modelname");
        sent.numberPlate = text("number_plate");
        sent.chassisNo = text("chasicno");
        sent.engineNo = text("engineno");
        sent.modelYear = text("modelyear");
        if (const Json *odometer = JsonReader::find(body, {"odometerreading"}))
            sent.odometerReading = VehicleModel::cleanOdometer(*odometer);
        return sent;
    };
    rules.loadFailed = [this](const QString &failure, bool newest) {
        logLine("VehicleProvider.fetchVehicles error: ", failure);
        if (newest)
            m_error = failure;
    };
    return rules;
}

RecordStore<FuelTypeModel>::Rules VehicleProvider::fuelTypeRules() {
    // Fuel types are listed only in the metadata: an add whose outcome is unknown is looked for
    // there before it goes again.
    auto rules =
        vehicleAreaRules<FuelTypeModel>(VehicleService::fuelTypes(), "FT-", catalogueWrites());
    rules.list = [](RecordStore<FuelTypeModel>::PageSink) -> QCoro::Task<QList<FuelTypeModel>> {
        std::optional<VehicleMetadataModel> bundle =
            co_await VehicleService::instance().getMetadata();
        if (!bundle)
            throw std::runtime_error("The vehicle metadata holds no fuel types");
        co_return std::move(bundle->fuelTypes);
    };
    rules.changed = [this] { syncFuelTypes(); };
    return rules;
}

VehicleProvider::VehicleProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_vehicles(this, RecordNews::telling(vehicleRules(), RecordNews::Records::Vehicles, this))
    , m_brands(this, vehicleAreaRules(VehicleService::brands(), "VB-", catalogueWrites(),
                                      &VehicleService::getBrands))
    , m_types(this, vehicleAreaRules(VehicleService::types(), "VT-", catalogueWrites(),
                                     &VehicleService::getTypes))
    , m_models(this, vehicleAreaRules(VehicleService::models(), "VM-", catalogueWrites(),
                                      &VehicleService::getModels))
    , m_colors(this, vehicleAreaRules(VehicleService::colors(), "VC-", catalogueWrites(),
                                      &VehicleService::getColors))
    , m_fuelTypes(this, fuelTypeRules()) {
    m_fuelTypes.state().records = defaultFuelTypes();
    syncFuelTypes();
    // Every vehicle picker finds the lists loading already.
    fetchVehicles(true);
    fetchMetadata();
    fetchMasterData(true);
}

VehicleProvider::~VehicleProvider() = default;

QString VehicleProvider::typeName(const QString &typeId) const {
    const VehicleTypeModel *type = m_types.find(typeId);
    return type ? type->name : QStringLiteral("Car");
}

QString VehicleProvider::brandName(const QString &brandId) const {
    const VehicleBrand *brand = m_brands.find(brandId);
    return brand ? brand->name : QStringLiteral("General");
}

// ---- Loads --------------------------------------------------------------------------------------

QCoro::Task<> VehicleProvider::fetchVehicles(bool silent) {
    if (!silent)
        m_error.reset();
    // A failure is logged and kept as `error` by the store's rule.
    const RecordStore<VehicleModel>::LoadOptions options{
        .showLoading = !silent, .notifyAtStart = !silent, .notifyAtEnd = true};
    co_await m_vehicles.load(options);
}

QCoro::Task<> VehicleProvider::fetchMetadata() {
    QPointer<VehicleProvider> self(this);
    // Silent loads of each list: they outdate older loads, and a write meanwhile outdates them.
    const auto brands = m_brands.state().beginLoad(false);
    const auto types = m_types.state().beginLoad(false);
    const auto models = m_models.state().beginLoad(false);
    const auto colors = m_colors.state().beginLoad(false);
    const auto fuel = m_fuelTypes.state().beginLoad(false);
    std::optional<VehicleMetadataModel> bundle;
    try {
        bundle = co_await VehicleService::instance().getMetadata();
    } catch (const std::exception &error) {
        if (self)
            logLine("VehicleProvider.fetchMetadata error: ", failureDescription(error));
    }
    if (!self)
        co_return;
    if (bundle) {
        auto nonEmpty = [](auto list) -> std::optional<decltype(list)> {
            if (list.isEmpty())
                return std::nullopt;
            return list;
        };
        m_brands.finishOwnLoad(brands, nonEmpty(bundle->vehicleBrands));
        m_types.finishOwnLoad(types, nonEmpty(bundle->vehicleTypes));
        m_models.finishOwnLoad(models, nonEmpty(bundle->vehicleModels));
        m_colors.finishOwnLoad(colors, nonEmpty(bundle->colors));
        // The bundle's fuel types replace the held ones, even when there are none.
        m_fuelTypes.finishOwnLoad(fuel, bundle->fuelTypes);
        m_metadata = std::move(*bundle);
        syncFuelTypes();
    }
    notifyListeners();
}

QCoro::Task<> VehicleProvider::fetchMasterData(bool silent) {
    QPointer<VehicleProvider> self(this);
    if (!silent)
        notifyListeners();
    const auto brandsLoad = m_brands.state().beginLoad(false);
    const auto typesLoad = m_types.state().beginLoad(false);
    const auto modelsLoad = m_models.state().beginLoad(false);
    const auto colorsLoad = m_colors.state().beginLoad(false);

    // All four run together; each is awaited so that none is left running unobserved.
    QCoro::Task<QList<VehicleBrand>> brandsCall = m_brands.rules().list({});
    QCoro::Task<QList<VehicleTypeModel>> typesCall = m_types.rules().list({});
    QCoro::Task<QList<VehicleModelItem>> modelsCall = m_models.rules().list({});
    QCoro::Task<QList<VehicleColor>> colorsCall = m_colors.rules().list({});
    std::optional<QList<VehicleBrand>> brands;
    std::optional<QList<VehicleTypeModel>> types;
    std::optional<QList<VehicleModelItem>> models;
    std::optional<QList<VehicleColor>> colors;
    QString failure;
    QString failureShown;
    const auto keepFirst = [&failure, &failureShown](const std::exception &error) {
        if (!failure.isEmpty())
            return;
        failure = failureDescription(error);
        failureShown = failureText(error);
    };
    try {
        brands = co_await std::move(brandsCall);
    } catch (const std::exception &error) {
        keepFirst(error);
    }
    try {
        types = co_await std::move(typesCall);
    } catch (const std::exception &error) {
        keepFirst(error);
    }
    try {
        models = co_await std::move(modelsCall);
    } catch (const std::exception &error) {
        keepFirst(error);
    }
    try {
        colors = co_await std::move(colorsCall);
    } catch (const std::exception &error) {
        keepFirst(error);
    }
    if (!self)
        co_return;

    // All or nothing; an empty catalogue keeps the held one.
    const bool all = brands && types && models && colors;
    if (!all)
        logLine("VehicleProvider.fetchMasterData error: ", failure);
    // Only the newest load says whether the catalogues could be loaded.
    if (m_types.state().isNewest(typesLoad))
        m_catalogueLoadFailure = all ? std::nullopt : std::optional<QString>(failureShown);
    auto kept = [all](auto &list) {
        using List = std::remove_reference_t<decltype(*list)>;
        return all && !list->isEmpty() ? std::optional<List>(std::move(*list)) : std::nullopt;
    };
    // Loaded, each catalogue is known: a write whose outcome is unknown may be looked for in it.
    const std::optional<QString> failed = all ? std::nullopt : std::optional<QString>(failureShown);
    m_brands.finishOwnLoad(brandsLoad, kept(brands), failed);
    m_types.finishOwnLoad(typesLoad, kept(types), failed);
    m_models.finishOwnLoad(modelsLoad, kept(models), failed);
    m_colors.finishOwnLoad(colorsLoad, kept(colors), failed);
    notifyListeners();
}

QCoro::Task<std::optional<VehicleDetailDataModel>>
VehicleProvider::getVehicleDetail(QString vehicleId) {
    std::optional<VehicleDetailDataModel> detail;
    try {
        detail = co_await VehicleService::instance().getVehicleDetail(std::move(vehicleId));
    } catch (const std::exception &error) {
        logLine("VehicleProvider.getVehicleDetail error: ", failureDescription(error));
    }
    co_return detail;
}

// ---- Vehicle writes -----------------------------------------------------------------------------

std::optional<VehicleProvider::ChoiceIds> VehicleProvider::choiceIds(const VehicleModel &v,
                                                                     QString *refusal) const {
    auto refuse = [refusal](const QString &text) {
        if (refusal)
            *refusal = text;
        return std::nullopt;
    };
    const std::optional<qint64> typeId =
        idByName(m_types.records(), &VehicleTypeModel::name, v.vehicleType);
    if (!typeId)
        return refuse(QStringLiteral("Vehicle type \"%1\" is not in the list of vehicle types.")
                          .arg(v.vehicleType));
    const std::optional<qint64> brandId =
        idByName(m_brands.records(), &VehicleBrand::name, v.brand);
    if (!brandId)
        return refuse(QStringLiteral("Brand \"%1\" is not in the list of brands.").arg(v.brand));
    const std::optional<qint64> fuelId =
        idByName(m_fuelTypes.records(), &FuelTypeModel::name, v.fuelType);
    if (!fuelId)
        return refuse(
            QStringLiteral("Fuel type \"%1\" is not in the list of fuel types.").arg(v.fuelType));
    const std::optional<qint64> customer = wholeNumber(v.customerId);
    if (!customer)
        return refuse(v.customerId.isEmpty()
                          ? QStringLiteral("Please select a customer.")
                          : QStringLiteral("Customer \"%1\" is not saved on the server yet.")
                                .arg(v.customerName));
    const std::optional<qint64> branch = v.branchId ? wholeNumber(*v.branchId) : std::nullopt;
    if (!branch)
        return refuse(v.branchId ? QStringLiteral("Branch \"%1\" is not a saved branch.")
                                       .arg(v.branchName.value_or(*v.branchId))
                                 : QStringLiteral("Please select a branch."));
    return ChoiceIds{*typeId, *brandId, *fuelId, *customer, *branch};
}

QCoro::Task<WriteOutcome> VehicleProvider::addVehicle(Json body, FileEntries files,
                                                      VehicleModel shown) {
    m_error.reset();
    notifyListeners();
    return m_vehicles.add(std::move(body), std::move(files), std::move(shown));
}

QCoro::Task<WriteOutcome> VehicleProvider::updateVehicle(QString vehicleId, Json body,
                                                         FileEntries files, VehicleModel changed) {
    m_error.reset();
    notifyListeners();
    // Without the server's record the given vehicle goes in under the id it was saved as.
    changed.id = vehicleId;
    return m_vehicles.update(std::move(vehicleId), std::move(body), std::move(files),
                             std::move(changed));
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteVehicle(QString vehicleId) {
    return m_vehicles.remove(std::move(vehicleId));
}

// ---- Catalogue writes ---------------------------------------------------------------------------
// Each kind names its store, its body and the entry a 2xx answer without a record keeps (its local
// id is made by the store).

QCoro::Task<WriteOutcome> VehicleProvider::addType(QString name) {
    return m_types.add(VehicleService::typeBody(name), {}, VehicleTypeModel{QString(), name});
}

QCoro::Task<WriteOutcome> VehicleProvider::updateType(QString typeId, QString name) {
    return m_types.update(typeId, VehicleService::typeBody(name), {},
                          VehicleTypeModel{typeId, name});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteType(QString typeId) {
    return m_types.remove(std::move(typeId));
}

QCoro::Task<WriteOutcome> VehicleProvider::addBrand(QString typeId, QString name) {
    return m_brands.add(VehicleService::brandBody(typeId, name), {},
                        VehicleBrand{QString(), name, typeName(typeId), typeId});
}

QCoro::Task<WriteOutcome> VehicleProvider::updateBrand(QString brandId, QString typeId,
                                                       QString name) {
    return m_brands.update(brandId, VehicleService::brandBody(typeId, name), {},
                           VehicleBrand{brandId, name, typeName(typeId), typeId});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteBrand(QString brandId) {
    return m_brands.remove(std::move(brandId));
}

QCoro::Task<WriteOutcome> VehicleProvider::addModel(QString brandId, QString modelName) {
    return m_models.add(VehicleService::modelBody(brandId, modelName), {},
                        VehicleModelItem{QString(), brandId, brandName(brandId), modelName});
}

QCoro::Task<WriteOutcome> VehicleProvider::updateModel(QString modelId, QString brandId,
                                                       QString modelName) {
    return m_models.update(modelId, VehicleService::modelBody(brandId, modelName), {},
                           VehicleModelItem{modelId, brandId, brandName(brandId), modelName});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteModel(QString modelId) {
    return m_models.remove(std::move(modelId));
}

QCoro::Task<WriteOutcome> VehicleProvider::addColor(QString name, QString colorCode) {
    // A colour kept without the server's record shows its code with a "#".
    const QString code =
        colorCode.startsWith(QLatin1Char('#')) ? colorCode : QLatin1Char('#') + colorCode;
    return m_colors.add(VehicleService::colorBody(name, colorCode), {},
                        VehicleColor{QString(), name, code});
}

QCoro::Task<WriteOutcome> VehicleProvider::updateColor(QString colorId, QString name,
                                                       QString colorCode) {
    return m_colors.update(colorId, VehicleService::colorBody(name, colorCode), {},
                           VehicleColor{colorId, name, colorCode});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteColor(QString colorId) {
    return m_colors.remove(std::move(colorId));
}

QCoro::Task<WriteOutcome> VehicleProvider::addFuelType(QString name) {
    return m_fuelTypes.add(VehicleService::fuelTypeBody(name), {}, FuelTypeModel{QString(), name});
}
