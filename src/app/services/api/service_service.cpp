/*
 * Reads services, their details and metadata, and sends service and job-card writes. Creating and
 * updating share one write form and one way of attaching images, so both requests are shaped
 * alike. Nothing is caught here: an exception from a request or from reading its answer goes to
 * the awaiting caller. A job-card body is built from a created service and its request body, then
 * posted through the API client directly.
 */
#include "services/api/service_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"

#include <QDebug>

namespace {

// At least one digit must follow the dash: "SRV-7" is a local id, "SRV-" is not.
const QString kServiceLocalIds = QStringLiteral("SRV-[0-9]+");

// Multipart texts: lists and objects as JSON, null as "null", numbers in decimal (reals with
// their point).
QString serviceTextForm(const Json &value) {
    return value.is_null() ? QStringLiteral("null") : JsonReader::text(value);
}

} // namespace

ServiceService &ServiceService::instance() {
    static ServiceService service;
    return service;
}

const RestCollection &ServiceService::services() {
    static const RestCollection collection(QStringLiteral("/services"), kServiceLocalIds);
    return collection;
}

bool ServiceService::isServerId(const QString &id) {
    return services().isServerId(id);
}

// The one place that sets how service writes are encoded; createService and updateService both
// call it, so a change here affects both.
WriteForm ServiceService::writeForm() {
    WriteForm form;
    form.jsonWithoutFiles = true;
    form.flattenArrays = false;
    form.textForm = &serviceTextForm;
    return form;
}

// Every path is added under the same field name, in the order given: two images make two `image[]`
// entries, and an empty list makes none.
FileEntries ServiceService::imageFiles(const QStringList &paths) {
    FileEntries files;
    for (const QString &path : paths)
        files.append({QStringLiteral("image[]"), path});
    return files;
}

QCoro::Task<QList<ServiceModel>>
ServiceService::getServices(std::function<void(const QList<ServiceModel> &, bool)> onPage) {
    RestCollection::RecordSink<ServiceModel> sink = std::move(onPage);
    // When a later page fails, the await throws and the pages already handed to the sink are not
    // taken back.
    QList<ServiceModel> read =
        co_await services().records<ServiceModel>(Json::object(), std::move(sink));
    // Only the count: the answer holds customers' names and plates.
    qCDebug(lcWorkshop).noquote()
        << QStringLiteral("SERVICE API RESPONSE: %1 services").arg(read.size());
    co_return read;
}

QCoro::Task<std::optional<ServiceMetadataModel>> ServiceService::getMetadata() {
    // Read off the UI thread: the metadata holds every customer, vehicle and employee.
    AnswerBody body = co_await services().getBodyAt(QStringLiteral("/metadata"));
    QCoro::Task<std::optional<ServiceMetadataModel>> read =
        OffThread::readAnswer(std::move(body), &RestCollection::dataRecord<ServiceMetadataModel>);
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<ServiceDetailDataModel>> ServiceService::getServiceDetail(QString id) {
    const std::optional<Json> data = co_await services().detail(std::move(id));
    // No record is passed on as no value, which differs from a failure: that leaves through the
    // await as an exception.
    if (!data)
        co_return std::nullopt;
    co_return ServiceDetailDataModel::fromJson(*data);
}

QCoro::Task<ServiceService::Created> ServiceService::createService(Json body,
                                                                   QStringList imagePaths) {
    FileEntries files = imageFiles(imagePaths);
    // Kept as a local of the coroutine, so it stays alive while the request that uses it is
    // suspended.
    const WriteForm form = writeForm();
    const Json answer = co_await services().add(std::move(body), std::move(files), form);
    Created created;
    created.message = JsonReader::readText(answer, {"message"});
    // The message is read first and kept even without a record. `service` and `data` are set
    // together or not at all: the model for use, and the raw object it was read from.
    if (const std::optional<Json> data = RestCollection::recordOf(answer, true)) {
        created.service = ServiceModel::fromJson(*data);
        created.data = *data;
    }
    co_return created;
}

QCoro::Task<WriteAnswer<ServiceModel>> ServiceService::updateService(QString id, Json body,
                                                                     QStringList imagePaths) {
    FileEntries files = imageFiles(imagePaths);
    const WriteForm form = writeForm();
    // Everything passed by value is moved into the request, so `id`, `body` and `files` must not
    // be used after this statement.
    const Json answer =
        co_await services().update(std::move(id), std::move(body), std::move(files), form);
    co_return acceptedWriteAnswer<ServiceModel>(answer);
}

QCoro::Task<DeleteAnswer> ServiceService::deleteService(QString id) {
    // Hands back the collection's own task; `deleteRule` decides which answers count as a
    // confirmed deletion.
    return services().remove(std::move(id), deleteRule);
}

QCoro::Task<bool> ServiceService::addJobcard(Json body) {
    const Json answer = co_await addJobcardAnswer(std::move(body));
    // False is a verdict on an answer that did arrive; a request that throws never reaches this
    // line.
    co_return DeleteRules::successTrue(answer);
}

QCoro::Task<Json> ServiceService::addJobcardAnswer(Json body) {
    // Posted beside the collection rather than through its `add`, so neither the write form nor
    // images apply to a job card.
    const QString path = services().path() + QStringLiteral("/add-jobcard");
    co_return co_await ApiClient::instance().post(path, std::move(body));
}

Json ServiceService::jobCardBody(const ServiceModel &created, const Json &requestBody) {
    // Only builds the body and sends nothing; posting it is a separate call to addJobcard or
    // addJobcardAnswer.
    return ServiceJobCard::of(created, requestBody).toJson();
}
