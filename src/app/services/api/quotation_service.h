#pragma once

#include "core/utils/json.h"
#include "models/quotation_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The quotation area's REST calls: the list (`per_page` 50 and the following pages), one
// quotation, create, update and delete, the form's metadata, and a quotation's status details and
// status. Lists, ids and failures follow InvoiceService: entries that are not objects are left
// out, empty ids and ids made on this client ("QUO-" and digits) are never sent, and every
// ApiException or unreadable answer reaches the caller.
class QuotationService {
public:
    static QuotationService &instance();

    static const RestCollection &quotations();

    QCoro::Task<QList<QuotationModel>>
    getQuotations(RestCollection::RecordSink<QuotationModel> onPage = {});
    QCoro::Task<std::optional<QuotationModel>> getQuotationDetail(QString id);
    // Any 2xx answer confirms; the record in `data` when there is one.
    QCoro::Task<WriteAnswer<QuotationModel>> createQuotation(Json body);
    QCoro::Task<WriteAnswer<QuotationModel>> updateQuotation(QString id, Json body);
    // Done when the answer is not an object or its `status` or `success` is the JSON value true.
    QCoro::Task<DeleteAnswer> deleteQuotation(QString id);
    QCoro::Task<std::optional<QuotationMetadataModel>> getMetadata();
    // The answer's `data` object; throws std::runtime_error "Failed to load status details"
    // without one.
    QCoro::Task<Json> getQuotationStatusDetails(QString id);
    // POST "/quotations/{id}/status-save" with {`status`: code}: done when the answer is not an
    // object or its `status` is the JSON value true (`success` is not looked at).
    QCoro::Task<bool> updateQuotationStatus(QString id, qint64 status);

private:
    QuotationService() = default;
    QuotationService(const QuotationService &) = delete;
    QuotationService &operator=(const QuotationService &) = delete;
};
