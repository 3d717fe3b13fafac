#pragma once

#include "core/utils/json.h"
#include "models/service_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The service area's REST collection "/services": the list with all its pages, one service's
// detail, the metadata, the create (JSON, or multipart with each picture under "image[]"), the
// update (PUT, or a multipart POST with `_method` "PUT"), the delete (done exactly when `success`
// is true) and the job card opened for a booked service ("/services/add-jobcard"). Multipart texts
// carry lists and objects as their JSON text. It catches nothing: an ApiException, an unreadable
// answer (std::runtime_error) or a file that cannot be read reaches the caller, and nothing is sent
// when a file fails. Ids go into paths as one percent-encoded segment; an empty id or a local
// "SRV-" id is never sent.
class ServiceService {
public:
    static ServiceService &instance();

    static const RestCollection &services();
    static bool isServerId(const QString &id);

    // How every write travels: JSON without pictures, else multipart with lists and objects as
    // JSON texts, null as "null", reals with their point (1500.0).
    static WriteForm writeForm();
    // The pictures of a write, each under "image[]".
    static FileEntries imageFiles(const QStringList &paths);
    // A delete is done exactly when the answer's `success` is true.
    static constexpr DeleteRule deleteRule = &DeleteRules::successTrue;

    // GET "/services" with `per_page` 50 and the following pages; `onPage` sees the services so
    // far.
    QCoro::Task<QList<ServiceModel>>
    getServices(std::function<void(const QList<ServiceModel> &soFar, bool more)> onPage = {});
    // GET "/services/metadata"; none when the answer has no `data`.
    QCoro::Task<std::optional<ServiceMetadataModel>> getMetadata();
    // GET "/services/<id>"; none when the answer has no `data` or the id is not a server id.
    QCoro::Task<std::optional<ServiceDetailDataModel>> getServiceDetail(QString id);

    // POST "/services": the answer's record and its `data` as sent (none and null when the answer
    // has no `data`; a `data` that is not an object throws std::runtime_error).
    struct Created {
        std::optional<ServiceModel> service;
        Json data; // the record as the server wrote it (null without one)
        QString message;
    };
    QCoro::Task<Created> createService(Json body, QStringList imagePaths = {});
    // PUT "/services/<id>" (multipart POST with pictures); the answer's record, none without one.
    // Throws std::invalid_argument for an id that is not a server id.
    QCoro::Task<WriteAnswer<ServiceModel>> updateService(QString id, Json body,
                                                         QStringList imagePaths = {});
    // DELETE "/services/<id>"; nothing is sent for an id that is not a server id.
    QCoro::Task<DeleteAnswer> deleteService(QString id);
    // POST "/services/add-jobcard"; true exactly when the answer's `success` is true.
    QCoro::Task<bool> addJobcard(Json body);
    // The same request, answered as the server answered it.
    QCoro::Task<Json> addJobcardAnswer(Json body);

    // The job card body of a booked service: its ids as text, `in_date` the request's date (the
    // record's when the request gave none), `out_date` the request's "out_date".
    static Json jobCardBody(const ServiceModel &created, const Json &requestBody);

private:
    ServiceService() = default;
    ServiceService(const ServiceService &) = delete;
    ServiceService &operator=(const ServiceService &) = delete;
};
