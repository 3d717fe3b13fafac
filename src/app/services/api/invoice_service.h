#pragma once

#include "core/utils/json.h"
#include "models/invoice_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The invoice area's REST calls: the invoice list (`per_page` 50 and the following pages), one
// invoice, its create, update and delete, the form's metadata, the templates and the chosen one,
// payments and the payment history. The list is `data` itself or `data`.`data`; entries that are
// not objects are left out (counted in a debug line), an answer holding no list is an empty list.
// Ids go into paths as one percent-encoded segment; empty ids and ids made on this client
// ("INV-" and digits) are never sent. It catches nothing: an ApiException (a refusal included:
// the client raises a 2xx answer whose `status` is false) or an unreadable answer reaches the
// caller.
class InvoiceService {
public:
    static InvoiceService &instance();

    static const RestCollection &invoices();

    // Every page of the list. `onPage` sees the records so far as each page arrives.
    QCoro::Task<QList<InvoiceModel>>
    getInvoices(RestCollection::RecordSink<InvoiceModel> onPage = {});
    // The record in `data`; none when the answer has none or the id is no server id (nothing is
    // sent). A `data` that is not an object fails.
    QCoro::Task<std::optional<InvoiceModel>> getInvoiceDetail(QString id);
    // POST "/invoices" / PUT "/invoices/{id}" with the body as given: any 2xx answer confirms; the
    // record in `data` when there is one. An update of a non-server id throws
    // std::invalid_argument.
    QCoro::Task<WriteAnswer<InvoiceModel>> createInvoice(Json body);
    QCoro::Task<WriteAnswer<InvoiceModel>> updateInvoice(QString id, Json body);
    // Done when the answer is not an object or its `status` or `success` is the JSON value true.
    QCoro::Task<DeleteAnswer> deleteInvoice(QString id);
    // GET "/invoices/metadata": none without `data`.
    QCoro::Task<std::optional<InvoiceMetadataModel>> getMetadata();
    // GET "/invoices/templates": the `data` object, none without one.
    QCoro::Task<std::optional<Json>> getTemplates();
    // POST "/invoices/templates/update" with `invoice_template`: the whole answer.
    QCoro::Task<Json> updateSelectedTemplate(QString templateId);
    // POST "/invoices/{id}/pay" with the body as given: whether the server answered with a body.
    // Taken without one (no word at all) the payment is done; a bare value (`[]`, "ok") or a
    // `success` or `status` false is a refusal and throws.
    QCoro::Task<bool> recordPayment(QString id, Json body);
    // GET "/invoices/{id}/payment-history": the whole answer.
    QCoro::Task<Json> getPaymentHistory(QString id);

private:
    InvoiceService() = default;
    InvoiceService(const InvoiceService &) = delete;
    InvoiceService &operator=(const InvoiceService &) = delete;
};
