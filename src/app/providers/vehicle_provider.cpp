#include "providers/vehicle_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/vehicle_service.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace {

void logLine(const char *label, const QString &text) {
    qCDebug(lcVehicles).noquote().nospace() << label + text;
}

QString localId(const char *prefix) {
    // Strictly increasing, so that two records made in the same millisecond differ.
    static qint64 last = 0;
    last = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    return QString::fromLatin1(prefix) + QString::number(last);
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

std::string utf8(const QString &text) {
    return JsonReader::toUtf8(text);
}

// A failed call, kept past its handler: the holder's error text and the text for the form.
struct WriteFailure {
    QString text;
    QString message;
    static WriteFailure of(const std::exception &error) {
        return {failureDescription(error), failureText(error)};
    }
};

} // namespace

QList<FuelTypeModel> VehicleProvider::defaultFuelTypes() {
    return {{QStringLiteral("1"), QStringLiteral("Petrol")},
            {QStringLiteral("2"), QStringLiteral("Diesel")},
            {QStringLiteral("3"), QStringLiteral("CNG")},
            {QStringLiteral("4"), QStringLiteral("Electric")},
            {QStringLiteral("5"), QStringLiteral("Hybrid")}};
}

VehicleProvider::VehicleProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(VehicleService::instance()) {
    m_fuelTypes.records = defaultFuelTypes();
    syncFuelTypes();
    // Every vehicle picker finds the lists loading already.
    fetchVehicles(true);
    fetchMetadata();
    fetchMasterData(true);
}

VehicleProvider::~VehicleProvider() = default;

WriteOutcome VehicleProvider::fail(const QString &text, const QString &message) {
    m_error = text;
    notifyListeners();
    return WriteOutcome{false, message};
}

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
    QPointer<VehicleProvider> self(this);
    const auto load = m_vehicles.beginLoad(!silent);
    if (!silent) {
        m_error.reset();
        notifyListeners();
    }
    std::optional<QList<VehicleModel>> answer;
    QString failure;
    // The first page shows while the rest arrive. A named callback: a lambda temporary inside the
    // co_await expression would be destroyed twice by this compiler.
    auto shown = std::make_shared<bool>(false);
    std::function<void(const QList<VehicleModel> &, bool)> showPages =
        [self, load, shown](const QList<VehicleModel> &soFar, bool more) {
            // Only the first page: the rest arrive together at the end.
            if (!more || *shown || !self)
                return;
            *shown = true;
            if (self->m_vehicles.showPartial(load, soFar))
                self->notifyListeners();
        };
    try {
        answer = co_await m_service.getVehicles(showPages);
    } catch (const std::exception &error) {
        failure = failureDescription(error);
    }
    if (!self)
        co_return;
    if (!answer) {
        logLine("VehicleProvider.fetchVehicles error: ", failure);
        if (m_vehicles.isNewest(load))
            m_error = failure;
    }
    m_vehicles.finishLoad(load, std::move(answer));
    notifyListeners();
}

QCoro::Task<> VehicleProvider::fetchMetadata() {
    QPointer<VehicleProvider> self(this);
    const auto brands = m_brands.beginLoad(false);
    const auto types = m_types.beginLoad(false);
    const auto models = m_models.beginLoad(false);
    const auto colors = m_colors.beginLoad(false);
    const auto fuel = m_fuelTypes.beginLoad(false);
    std::optional<VehicleMetadataModel> bundle;
    try {
        bundle = co_await m_service.getMetadata();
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
        m_brands.finishLoad(brands, nonEmpty(bundle->vehicleBrands));
        m_types.finishLoad(types, nonEmpty(bundle->vehicleTypes));
        m_models.finishLoad(models, nonEmpty(bundle->vehicleModels));
        m_colors.finishLoad(colors, nonEmpty(bundle->colors));
        // The bundle's fuel types replace the held ones, even when there are none.
        m_fuelTypes.finishLoad(fuel, bundle->fuelTypes);
        m_metadata = std::move(*bundle);
        syncFuelTypes();
    }
    notifyListeners();
}

QCoro::Task<> VehicleProvider::fetchMasterData(bool silent) {
    QPointer<VehicleProvider> self(this);
    if (!silent)
        notifyListeners();
    const auto brandsLoad = m_brands.beginLoad(false);
    const auto typesLoad = m_types.beginLoad(false);
    const auto modelsLoad = m_models.beginLoad(false);
    const auto colorsLoad = m_colors.beginLoad(false);

    // All four run together; each is awaited so that none is left running unobserved.
    QCoro::Task<QList<VehicleBrand>> brandsCall = m_service.getBrands();
    QCoro::Task<QList<VehicleTypeModel>> typesCall = m_service.getTypes();
    QCoro::Task<QList<VehicleModelItem>> modelsCall = m_service.getModels();
    QCoro::Task<QList<VehicleColor>> colorsCall = m_service.getColors();
    std::optional<QList<VehicleBrand>> brands;
    std::optional<QList<VehicleTypeModel>> types;
    std::optional<QList<VehicleModelItem>> models;
    std::optional<QList<VehicleColor>> colors;
    QString failure;
    try {
        brands = co_await std::move(brandsCall);
    } catch (const std::exception &error) {
        failure = failureDescription(error);
    }
    try {
        types = co_await std::move(typesCall);
    } catch (const std::exception &error) {
        failure = failure.isEmpty() ? failureDescription(error) : failure;
    }
    try {
        models = co_await std::move(modelsCall);
    } catch (const std::exception &error) {
        failure = failure.isEmpty() ? failureDescription(error) : failure;
    }
    try {
        colors = co_await std::move(colorsCall);
    } catch (const std::exception &error) {
        failure = failure.isEmpty() ? failureDescription(error) : failure;
    }
    if (!self)
        co_return;

    // All or nothing; an empty catalogue keeps the held one.
    const bool all = brands && types && models && colors;
    if (!all)
        logLine("VehicleProvider.fetchMasterData error: ", failure);
    auto kept = [all](auto &list) {
        using List = std::remove_reference_t<decltype(*list)>;
        return all && !list->isEmpty() ? std::optional<List>(std::move(*list)) : std::nullopt;
    };
    m_brands.finishLoad(brandsLoad, kept(brands));
    m_types.finishLoad(typesLoad, kept(types));
    m_models.finishLoad(modelsLoad, kept(models));
    m_colors.finishLoad(colorsLoad, kept(colors));
    notifyListeners();
}

QCoro::Task<std::optional<VehicleDetailDataModel>>
VehicleProvider::getVehicleDetail(QString vehicleId) {
    std::optional<VehicleDetailDataModel> detail;
    try {
        detail = co_await m_service.getVehicleDetail(std::move(vehicleId));
    } catch (const std::exception &error) {
        logLine("VehicleProvider.getVehicleDetail error: ", failureDescription(error));
    }
    co_return detail;
}

// ---- Vehicle writes -----------------------------------------------------------------------------

std::optional<Json> VehicleProvider::vehicleBody(const VehicleModel &v, QString *refusal) const {
    auto refuse = [refusal](const QString &text) {
        if (refusal)
            *refusal = text;
        return std::nullopt;
    };
    const std::optional<qint64> typeId =
        idByName(m_types.records, &VehicleTypeModel::name, v.vehicleType);
    if (!typeId)
        return refuse(QStringLiteral("Vehicle type \"%1\" is not in the list of vehicle types.")
                          .arg(v.vehicleType));
    const std::optional<qint64> brandId = idByName(m_brands.records, &VehicleBrand::name, v.brand);
    if (!brandId)
        return refuse(QStringLiteral("Brand \"%1\" is not in the list of brands.").arg(v.brand));
    const std::optional<qint64> fuelId =
        idByName(m_fuelTypes.records, &FuelTypeModel::name, v.fuelType);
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

    Json body = Json::object();
    body["vehical_id"] = *typeId;
    body["vehicabrand"] = *brandId;
    body["modelname"] = utf8(v.model);
    body["number_plate"] = utf8(v.numberPlate);
    body["customer"] = *customer;
    body["branch"] = *branch;
    body["chasicno"] = utf8(v.chassisNo);
    body["engineno"] = utf8(v.engineNo);
    body["fueltype"] = *fuelId;
    body["modelyear"] = JsonReader::nullable(v.modelYear);
    body["odometerreading"] = v.odometerReading;
    body["color"] = Json::array({utf8(v.color)});
    body["price"] = JsonReader::_toDouble(Json(utf8(v.price.value_or(QStringLiteral("0")))));
    body["dom"] = JsonReader::nullable(v.dom);
    if (v.descriptions && !v.descriptions->isEmpty()) {
        Json list = Json::array();
        for (const QString &text : *v.descriptions)
            list.push_back(utf8(text));
        body["description"] = list;
    }
    if (v.notes && !v.notes->isEmpty())
        body["notes"] = Json::array({utf8(*v.notes)});
    const std::pair<const char *, const std::optional<QString> *> extras[] = {
        {"gearbox", &v.gearbox}, {"gearboxno", &v.gearboxNo},  {"enginesize", &v.engineSize},
        {"keyno", &v.keyNo},     {"gearno", &v.numberOfGears}, {"engine", &v.engine}};
    for (const auto &[key, value] : extras) {
        if (*value && !(*value)->isEmpty())
            body[key] = utf8(**value);
    }
    return body;
}

QCoro::Task<WriteOutcome> VehicleProvider::addVehicle(VehicleModel vehicle, FileEntries files) {
    QPointer<VehicleProvider> self(this);
    m_error.reset();
    notifyListeners();
    QString refusal;
    std::optional<Json> body = vehicleBody(vehicle, &refusal);
    if (!body)
        co_return fail(refusal, refusal);

    std::optional<VehicleModel> created;
    std::optional<WriteFailure> failure;
    try {
        created = co_await m_service.createVehicle(std::move(*body), std::move(files));
    } catch (const std::exception &error) {
        failure = WriteFailure::of(error);
    }
    if (failure) {
        if (!self)
            co_return WriteOutcome{false, failure->message};
        logLine("VehicleProvider.addVehicle error: ", failure->text);
        co_return fail(failure->text, failure->message);
    }
    if (!self)
        co_return WriteOutcome{true, {}};
    if (!created)
        created = vehicle.copyWith(vehicle.id.isEmpty() ? localId("VEH-") : vehicle.id);
    m_vehicles.prepend(std::move(*created));
    notifyListeners();
    co_return WriteOutcome{true, {}};
}

QCoro::Task<WriteOutcome> VehicleProvider::updateVehicle(QString vehicleId, VehicleModel vehicle,
                                                         FileEntries files) {
    QPointer<VehicleProvider> self(this);
    m_error.reset();
    notifyListeners();
    // Never saved on the server: the change is made here only.
    if (!VehicleService::isServerId(vehicleId)) {
        m_vehicles.replace(vehicleId, vehicle.copyWith(vehicleId));
        notifyListeners();
        co_return WriteOutcome{true, {}};
    }
    QString refusal;
    std::optional<Json> body = vehicleBody(vehicle, &refusal);
    if (!body)
        co_return fail(refusal, refusal);

    std::optional<VehicleModel> saved;
    std::optional<WriteFailure> failure;
    try {
        saved = co_await m_service.updateVehicle(vehicleId, std::move(*body), std::move(files));
    } catch (const std::exception &error) {
        failure = WriteFailure::of(error);
    }
    if (failure) {
        if (!self)
            co_return WriteOutcome{false, failure->message};
        logLine("VehicleProvider.updateVehicle error: ", failure->text);
        co_return fail(failure->text, failure->message);
    }
    if (!self)
        co_return WriteOutcome{true, {}};
    // Without the server's record the given vehicle goes in under the id it was saved as.
    m_vehicles.replace(vehicleId, saved ? std::move(*saved) : vehicle.copyWith(vehicleId));
    notifyListeners();
    co_return WriteOutcome{true, {}};
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteVehicle(QString vehicleId) {
    return deleteEntry<VehicleModel>(&VehicleProvider::m_vehicles, vehicleId, [this, vehicleId]() {
        return m_service.deleteVehicle(vehicleId);
    });
}

// ---- Catalogue writes ---------------------------------------------------------------------------
// One pattern for the four catalogues and the fuel types; each kind only says which list, which
// call, and which local entry a 2xx answer without a record keeps.

template <typename Record>
QCoro::Task<WriteOutcome> VehicleProvider::addEntry(ListState<Record> VehicleProvider::*list,
                                                    Call<Record> call,
                                                    std::function<Record()> local) {
    QPointer<VehicleProvider> self(this);
    std::optional<Record> created;
    std::optional<WriteFailure> failure;
    try {
        created = co_await call();
    } catch (const std::exception &error) {
        failure = WriteFailure::of(error);
    }
    if (failure)
        co_return self ? fail(failure->text, failure->message)
                       : WriteOutcome{false, failure->message};
    if (!self)
        co_return WriteOutcome{true, {}};
    (this->*list).prepend(created ? std::move(*created) : local());
    syncFuelTypes();
    notifyListeners();
    co_return WriteOutcome{true, {}};
}

template <typename Record>
QCoro::Task<WriteOutcome> VehicleProvider::updateEntry(ListState<Record> VehicleProvider::*list,
                                                       QString id, Call<Record> call,
                                                       Record given) {
    // Nothing to update: no request.
    if (!(this->*list).find(id))
        co_return WriteOutcome{false, {}};
    QPointer<VehicleProvider> self(this);
    std::optional<Record> saved;
    // An entry made on this client is changed here only.
    if (VehicleService::isServerId(id)) {
        std::optional<WriteFailure> failure;
        try {
            saved = co_await call();
        } catch (const std::exception &error) {
            failure = WriteFailure::of(error);
        }
        if (failure)
            co_return self ? fail(failure->text, failure->message)
                           : WriteOutcome{false, failure->message};
        if (!self)
            co_return WriteOutcome{true, {}};
    }
    (this->*list).replace(id, saved ? std::move(*saved) : std::move(given));
    notifyListeners();
    co_return WriteOutcome{true, {}};
}

template <typename Record>
QCoro::Task<WriteOutcome> VehicleProvider::deleteEntry(ListState<Record> VehicleProvider::*list,
                                                       QString id,
                                                       std::function<QCoro::Task<bool>()> call) {
    QPointer<VehicleProvider> self(this);
    const typename ListState<Record>::Removed removed = (this->*list).take(id);
    notifyListeners();
    // Never saved on the server: removing it here is the whole delete.
    if (!VehicleService::isServerId(id))
        co_return WriteOutcome{true, {}};
    QString failure;
    QString message;
    bool confirmed = false;
    try {
        confirmed = co_await call();
    } catch (const std::exception &error) {
        failure = failureDescription(error);
        message = failureText(error);
    }
    if (confirmed)
        co_return WriteOutcome{true, {}};
    if (failure.isEmpty())
        failure = message = QStringLiteral("The server did not confirm the delete.");
    if (!self)
        co_return WriteOutcome{false, message};
    logLine("VehicleProvider delete error: ", failure);
    (this->*list).restore(removed);
    co_return fail(failure, message);
}

QCoro::Task<WriteOutcome> VehicleProvider::addType(QString name) {
    return addEntry<VehicleTypeModel>(
        &VehicleProvider::m_types, [this, name] { return m_service.createType(name); },
        [name] {
            return VehicleTypeModel{localId("VT-"), name};
        });
}

QCoro::Task<WriteOutcome> VehicleProvider::updateType(QString typeId, QString name) {
    return updateEntry<VehicleTypeModel>(
        &VehicleProvider::m_types, typeId,
        [this, typeId, name] { return m_service.updateType(typeId, name); },
        VehicleTypeModel{typeId, name});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteType(QString typeId) {
    return deleteEntry<VehicleTypeModel>(&VehicleProvider::m_types, typeId,
                                         [this, typeId] { return m_service.deleteType(typeId); });
}

QCoro::Task<WriteOutcome> VehicleProvider::addBrand(QString typeId, QString name) {
    return addEntry<VehicleBrand>(
        &VehicleProvider::m_brands,
        [this, name, typeId] { return m_service.createBrand(name, typeId); },
        [this, typeId, name] {
            return VehicleBrand{localId("VB-"), name, typeName(typeId), typeId};
        });
}

QCoro::Task<WriteOutcome> VehicleProvider::updateBrand(QString brandId, QString typeId,
                                                       QString name) {
    return updateEntry<VehicleBrand>(
        &VehicleProvider::m_brands, brandId,
        [this, brandId, name, typeId] { return m_service.updateBrand(brandId, name, typeId); },
        VehicleBrand{brandId, name, typeName(typeId), typeId});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteBrand(QString brandId) {
    return deleteEntry<VehicleBrand>(&VehicleProvider::m_brands, brandId,
                                     [this, brandId] { return m_service.deleteBrand(brandId); });
}

QCoro::Task<WriteOutcome> VehicleProvider::addModel(QString brandId, QString modelName) {
    return addEntry<VehicleModelItem>(
        &VehicleProvider::m_models,
        [this, brandId, modelName] { return m_service.createModel(brandId, modelName); },
        [this, brandId, modelName] {
            return VehicleModelItem{localId("VM-"), brandId, brandName(brandId), modelName};
        });
}

QCoro::Task<WriteOutcome> VehicleProvider::updateModel(QString modelId, QString brandId,
                                                       QString modelName) {
    return updateEntry<VehicleModelItem>(
        &VehicleProvider::m_models, modelId,
        [this, modelId, brandId, modelName] {
            return m_service.updateModel(modelId, brandId, modelName);
        },
        VehicleModelItem{modelId, brandId, brandName(brandId), modelName});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteModel(QString modelId) {
    return deleteEntry<VehicleModelItem>(&VehicleProvider::m_models, modelId, [this, modelId] {
        return m_service.deleteModel(modelId);
    });
}

QCoro::Task<WriteOutcome> VehicleProvider::addColor(QString name, QString colorCode) {
    return addEntry<VehicleColor>(
        &VehicleProvider::m_colors,
        [this, name, colorCode] { return m_service.createColor(name, colorCode); },
        [name, colorCode] {
            const QString code =
                colorCode.startsWith(QLatin1Char('#')) ? colorCode : QLatin1Char('#') + colorCode;
            return VehicleColor{localId("VC-"), name, code};
        });
}

QCoro::Task<WriteOutcome> VehicleProvider::updateColor(QString colorId, QString name,
                                                       QString colorCode) {
    return updateEntry<VehicleColor>(
        &VehicleProvider::m_colors, colorId,
        [this, colorId, name, colorCode] {
            return m_service.updateColor(colorId, name, colorCode);
        },
        VehicleColor{colorId, name, colorCode});
}

QCoro::Task<WriteOutcome> VehicleProvider::deleteColor(QString colorId) {
    return deleteEntry<VehicleColor>(&VehicleProvider::m_colors, colorId,
                                     [this, colorId] { return m_service.deleteColor(colorId); });
}

QCoro::Task<WriteOutcome> VehicleProvider::addFuelType(QString name) {
    return addEntry<FuelTypeModel>(
        &VehicleProvider::m_fuelTypes, [this, name] { return m_service.createFuelType(name); },
        [name] {
            return FuelTypeModel{localId("FT-"), name};
        });
}
