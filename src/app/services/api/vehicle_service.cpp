#include "services/api/vehicle_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"

#include <QDebug>
#include <memory>
#include <stdexcept>

namespace {

const QString kLocalIds = QStringLiteral("(VEH|VT|VB|VM|VC|FT)-[0-9]+");

// Multipart texts: null as "null", numbers in decimal (reals with their point).
QString vehicleTextForm(const Json &value) {
    return value.is_null() ? QStringLiteral("null") : JsonReader::text(value);
}

WriteForm vehicleForm() {
    WriteForm form;
    form.jsonWithoutFiles = true;
    form.flattenArrays = true;
    form.octetStreamFiles = true;
    form.textForm = &vehicleTextForm;
    return form;
}

// A catalogue list: `data` absent or null gives none; otherwise a list of objects.
template <typename Record> QList<Record> catalogueList(const Json &answer) {
    QList<Record> records;
    const Json *data = JsonReader::find(answer, {"data"});
    if (!data)
        return records;
    if (!data->is_array())
        throw std::runtime_error("The catalogue answer's data is not a list");
    for (const Json &item : *data) {
        if (!item.is_object())
            throw std::runtime_error("The catalogue list holds an item that is not an object");
    }
    for (const Json &item : *data)
        records.append(Record::fromJson(item));
    return records;
}

template <typename Record> std::optional<Record> recordIn(const Json &answer) {
    const std::optional<Json> data = RestCollection::recordOf(answer, true);
    if (!data)
        return std::nullopt;
    return Record::fromJson(*data);
}

template <typename Record>
QCoro::Task<QList<Record>> getCatalogue(const RestCollection *collection) {
    const Json answer = co_await collection->getAt(QStringLiteral("/list"));
    co_return catalogueList<Record>(answer);
}

template <typename Record>
QCoro::Task<std::optional<Record>> createIn(const RestCollection *collection, Json body) {
    const Json answer = co_await collection->add(std::move(body), {}, vehicleForm());
    co_return recordIn<Record>(answer);
}

template <typename Record>
QCoro::Task<std::optional<Record>> updateIn(const RestCollection *collection, QString id,
                                            Json body) {
    const Json answer =
        co_await collection->update(std::move(id), std::move(body), {}, vehicleForm());
    co_return recordIn<Record>(answer);
}

QCoro::Task<bool> deleteIn(const RestCollection *collection, QString id) {
    const DeleteAnswer answer =
        co_await collection->remove(std::move(id), &DeleteRules::successTrue);
    co_return answer.confirmed;
}

std::string utf8(const QString &text) {
    return JsonReader::toUtf8(text);
}

} // namespace

VehicleService &VehicleService::instance() {
    static VehicleService service;
    return service;
}

const RestCollection &VehicleService::vehicles() {
    static const RestCollection collection(QStringLiteral("/vehicles"), kLocalIds);
    return collection;
}

const RestCollection &VehicleService::types() {
    static const RestCollection collection(QStringLiteral("/vehicles/types"), kLocalIds);
    return collection;
}

const RestCollection &VehicleService::brands() {
    static const RestCollection collection(QStringLiteral("/vehicles/brands"), kLocalIds);
    return collection;
}

const RestCollection &VehicleService::models() {
    static const RestCollection collection(QStringLiteral("/vehicles/models"), kLocalIds);
    return collection;
}

const RestCollection &VehicleService::colors() {
    static const RestCollection collection(QStringLiteral("/vehicles/colors"), kLocalIds);
    return collection;
}

const RestCollection &VehicleService::fuelTypes() {
    static const RestCollection collection(QStringLiteral("/vehicles/fuel-types"), kLocalIds);
    return collection;
}

bool VehicleService::isServerId(const QString &id) {
    return vehicles().isServerId(id);
}

// ---- Vehicles -----------------------------------------------------------------------------------

QCoro::Task<QList<VehicleModel>>
VehicleService::getVehicles(std::function<void(const QList<VehicleModel> &, bool)> onPage) {
    // Each page is read into records off the UI thread, as it arrives.
    RestCollection::RecordSink<VehicleModel> sink = std::move(onPage);
    QList<VehicleModel> read =
        co_await vehicles().records<VehicleModel>(Json::object(), std::move(sink));
    // Only the count: the answer holds owners' names, plates and chassis numbers.
    qCDebug(lcVehicles).noquote()
        << QStringLiteral("VEHICLE API RESPONSE: %1 vehicles").arg(read.size());
    co_return read;
}

QCoro::Task<std::optional<VehicleDetailDataModel>> VehicleService::getVehicleDetail(QString id) {
    const std::optional<Json> data = co_await vehicles().detail(std::move(id));
    if (!data)
        co_return std::nullopt;
    co_return VehicleDetailDataModel::fromJson(*data);
}

QCoro::Task<std::optional<VehicleMetadataModel>> VehicleService::getMetadata() {
    const Json answer = co_await vehicles().getAt(QStringLiteral("/metadata"));
    const std::optional<Json> data = RestCollection::recordOf(answer, true);
    if (!data)
        co_return std::nullopt;
    co_return VehicleMetadataModel::fromJson(*data);
}

QCoro::Task<std::optional<VehicleModel>> VehicleService::createVehicle(Json body,
                                                                       FileEntries files) {
    const Json answer = co_await vehicles().add(std::move(body), std::move(files), vehicleForm());
    co_return recordIn<VehicleModel>(answer);
}

QCoro::Task<std::optional<VehicleModel>> VehicleService::updateVehicle(QString id, Json body,
                                                                       FileEntries files) {
    const Json answer =
        co_await vehicles().update(std::move(id), std::move(body), std::move(files), vehicleForm());
    co_return recordIn<VehicleModel>(answer);
}

QCoro::Task<bool> VehicleService::deleteVehicle(QString id) {
    return deleteIn(&vehicles(), std::move(id));
}

// ---- Catalogues ---------------------------------------------------------------------------------

QCoro::Task<QList<VehicleTypeModel>> VehicleService::getTypes() {
    return getCatalogue<VehicleTypeModel>(&types());
}

QCoro::Task<QList<VehicleBrand>> VehicleService::getBrands() {
    return getCatalogue<VehicleBrand>(&brands());
}

QCoro::Task<QList<VehicleModelItem>> VehicleService::getModels() {
    return getCatalogue<VehicleModelItem>(&models());
}

QCoro::Task<QList<VehicleColor>> VehicleService::getColors() {
    return getCatalogue<VehicleColor>(&colors());
}

QCoro::Task<std::optional<VehicleTypeModel>> VehicleService::createType(QString name) {
    return createIn<VehicleTypeModel>(&types(), Json{{"vehicaltype", utf8(name)}});
}

QCoro::Task<std::optional<VehicleTypeModel>> VehicleService::updateType(QString id, QString name) {
    return updateIn<VehicleTypeModel>(&types(), std::move(id), Json{{"vehicaltype", utf8(name)}});
}

QCoro::Task<bool> VehicleService::deleteType(QString id) {
    return deleteIn(&types(), std::move(id));
}

QCoro::Task<std::optional<VehicleBrand>> VehicleService::createBrand(QString name, QString typeId) {
    return createIn<VehicleBrand>(
        &brands(), Json{{"vehicaltypes", utf8(typeId)}, {"vehicalbrand", utf8(name)}});
}

QCoro::Task<std::optional<VehicleBrand>> VehicleService::updateBrand(QString id, QString name,
                                                                     QString typeId) {
    return updateIn<VehicleBrand>(
        &brands(), std::move(id),
        Json{{"vehicaltypes", utf8(typeId)}, {"vehicalbrand", utf8(name)}});
}

QCoro::Task<bool> VehicleService::deleteBrand(QString id) {
    return deleteIn(&brands(), std::move(id));
}

QCoro::Task<std::optional<VehicleModelItem>> VehicleService::createModel(QString brandId,
                                                                         QString modelName) {
    return createIn<VehicleModelItem>(
        &models(), Json{{"brand_id", utf8(brandId)}, {"model_name", utf8(modelName)}});
}

QCoro::Task<std::optional<VehicleModelItem>>
VehicleService::updateModel(QString id, QString brandId, QString modelName) {
    return updateIn<VehicleModelItem>(
        &models(), std::move(id),
        Json{{"brand_id", utf8(brandId)}, {"model_name", utf8(modelName)}});
}

QCoro::Task<bool> VehicleService::deleteModel(QString id) {
    return deleteIn(&models(), std::move(id));
}

QCoro::Task<std::optional<VehicleColor>> VehicleService::createColor(QString name,
                                                                     QString colorCode) {
    return createIn<VehicleColor>(&colors(),
                                  Json{{"color", utf8(name)}, {"c_name", utf8(colorCode)}});
}

QCoro::Task<std::optional<VehicleColor>> VehicleService::updateColor(QString id, QString name,
                                                                     QString colorCode) {
    return updateIn<VehicleColor>(&colors(), std::move(id),
                                  Json{{"color", utf8(name)}, {"c_name", utf8(colorCode)}});
}

QCoro::Task<bool> VehicleService::deleteColor(QString id) {
    return deleteIn(&colors(), std::move(id));
}

QCoro::Task<std::optional<FuelTypeModel>> VehicleService::createFuelType(QString name) {
    return createIn<FuelTypeModel>(&fuelTypes(), Json{{"fuel_type", utf8(name)}});
}
