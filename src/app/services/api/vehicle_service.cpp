/*
 * Reads vehicles and their catalogues from the server and builds what is sent when they are
 * written. Vehicles, types, brands, models, colours and fuel types each have a static collection,
 * and the getters turn their answers into records. Vehicle pages and the metadata are parsed off
 * the UI thread, while a catalogue list is checked and read where its answer arrives. The writes
 * are not sent here: the body functions and writeForm() only prepare them. Exceptions are not
 * caught, so they reach whoever awaits the task.
 */
#include "services/api/vehicle_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/off_thread.h"

#include <QDebug>
#include <memory>
#include <stdexcept>

namespace {

// Shared by the six collections below, so a local id of one kind, such as "VB-12", is recognised
// by the others too.
const QString kLocalIds = QStringLiteral("(VEH|VT|VB|VM|VC|FT)-[0-9]+");

// Multipart texts: null as "null", numbers in decimal (reals with their point).
QString vehicleTextForm(const Json &value) {
    return value.is_null() ? QStringLiteral("null") : JsonReader::text(value);
}

// A catalogue list: `data` absent or null gives none; otherwise a list of objects.
template <typename Record> QList<Record> catalogueList(const Json &answer) {
    QList<Record> records;
    const Json *data = JsonReader::find(answer, {"data"});
    // No `data` means an empty catalogue, but `data` that is present and not a list is an error,
    // so the caller can tell the two apart.
    if (!data)
        return records;
    if (!data->is_array())
        throw std::runtime_error("The catalogue answer's data is not a list");
    // The whole list is checked before the first record is read: [{}, 5] throws without a single
    // fromJson call, and a caller never gets part of a list.
    for (const Json &item : *data) {
        if (!item.is_object())
            throw std::runtime_error("The catalogue list holds an item that is not an object");
    }
    for (const Json &item : *data)
        records.append(Record::fromJson(item));
    return records;
}

// The collection comes as a pointer and is used across the wait, so it must outlive the task. The
// callers below pass the addresses of statics.
template <typename Record>
QCoro::Task<QList<Record>> getCatalogue(const RestCollection *collection) {
    const Json answer = co_await collection->getAt(QStringLiteral("/list"));
    co_return catalogueList<Record>(answer);
}

// A catalogue entry's add or update body, as its table writes it.
template <typename Entry> Json catalogueBody(const Entry &entry) {
    // The entry's own table decides which fields go out and under which keys, so a change to the
    // wire format belongs there and not in the body functions below.
    return FieldTable::written(entry, Entry::sentFields());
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

// Asks the vehicle collection, yet the answer also fits catalogue ids, because the collections
// share one local id pattern.
bool VehicleService::isServerId(const QString &id) {
    return vehicles().isServerId(id);
}

// ---- Vehicles -----------------------------------------------------------------------------------

QCoro::Task<QList<VehicleModel>>
VehicleService::getVehicles(std::function<void(const QList<VehicleModel> &, bool)> onPage) {
    // Each page is read into records off the UI thread, as it arrives.
    RestCollection::RecordSink<VehicleModel> sink = std::move(onPage);
    // The sink may be called while this coroutine is suspended, so whatever onPage captures must
    // stay valid until the task ends.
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
    // Read off the UI thread: the metadata holds every customer and catalogue.
    AnswerBody body = co_await vehicles().getBodyAt(QStringLiteral("/metadata"));
    // dataRecord is handed over as a plain function and the body by move, so the parsing shares
    // nothing with this coroutine's frame.
    QCoro::Task<std::optional<VehicleMetadataModel>> read =
        OffThread::readAnswer(std::move(body), &RestCollection::dataRecord<VehicleMetadataModel>);
    co_return co_await std::move(read);
}

// ---- Catalogues ---------------------------------------------------------------------------------

QCoro::Task<QList<VehicleTypeModel>> VehicleService::getTypes() {
    // Returns the helper's task without awaiting it; an exception from a malformed list appears
    // when the caller awaits. The other catalogue getters do the same.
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

// ---- Writes -------------------------------------------------------------------------------------

WriteForm VehicleService::writeForm() {
    // Files turn the body from JSON into multipart. With flattenArrays on, a list under K is then
    // split into K[0], K[1] and so on, and vehicleTextForm has no branch of its own for lists.
    WriteForm form;
    form.jsonWithoutFiles = true;
    form.flattenArrays = true;
    form.octetStreamFiles = true;
    form.textForm = &vehicleTextForm;
    return form;
}

Json VehicleService::typeBody(const QString &name) {
    // The values are matched by position and the first is left empty for an entry being written.
    // Two texts swapped here, or members reordered in the model, would still compile and send the
    // name in the wrong place.
    return catalogueBody(VehicleTypeModel{QString(), name});
}

Json VehicleService::brandBody(const QString &typeId, const QString &name) {
    // Fields are set by name here, so this body does not depend on the order of VehicleBrand's
    // members.
    VehicleBrand brand;
    brand.name = name;
    brand.vehicleTypeId = typeId;
    return catalogueBody(brand);
}

Json VehicleService::modelBody(const QString &brandId, const QString &modelName) {
    // Four positions, of which the first and third stay empty: brandId must be second and
    // modelName fourth.
    return catalogueBody(VehicleModelItem{QString(), brandId, QString(), modelName});
}

Json VehicleService::colorBody(const QString &name, const QString &colorCode) {
    // The code goes as the form gave it.
    return catalogueBody(VehicleColor{QString(), name, colorCode});
}

Json VehicleService::fuelTypeBody(const QString &name) {
    return catalogueBody(FuelTypeModel{QString(), name});
}
