/*
 * Sends the billing requests through one shared RestCollection and turns the JSON answers into
 * models. Whole-record calls go through that collection, while payment steps build a path under
 * one invoice and go straight to ApiClient. A written create or update that names a job card, and
 * a confirmed delete, also tell RecordNews, and only after the answer is back. No invoice is kept
 * between calls; the shared state is the collection and a field table, both built on first use.
 */
#include "services/api/invoice_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "records/store/field_table.h"
#include "services/api/record_news.h"

#include <QDebug>
#include <stdexcept>

namespace {

// A path under a server record ("/invoices/7/pay"); a non-server id throws before anything is
// sent.
QString recordSubPath(const QString &id, const char *sub) {
    // The callers are coroutines, so this throw is held in their task and surfaces where that task
    // is awaited.
    if (!InvoiceService::invoices().isServerId(id))
        throw std::invalid_argument("Not a server record");
    return InvoiceService::invoices().recordPath(id) + QLatin1String(sub);
}

// Whether a create or update body bills a job card: the server marks the job card then.
bool invoiceBillsJobCard(const Json &body) {
    // Either key is enough, but only a non-empty string counts: "Job_card": "12" gives true, while
    // 12 as a number, null or "" moves on to the next key.
    for (const char *key : {"Job_card", "invoice_for"}) {
        const auto it = body.find(key);
        if (it != body.end() && it->is_string() && !it->get<std::string>().empty())
            return true;
    }
    return false;
}

} // namespace

InvoiceService &InvoiceService::instance() {
    static InvoiceService service;
    return service;
}

const RestCollection &InvoiceService::invoices() {
    // The pattern marks ids made on this client, and its `*` also matches a bare "INV-" without
    // digits. The page size asked for is 50.
    static const RestCollection collection(
        QStringLiteral("/invoices"), QStringLiteral("INV-[0-9]*"), 50,
        RestCollection::defaultMaxPages, FirstPage::PerPage, ListItems::SkipStrays);
    return collection;
}

// An entry that is not an object is left out (the collection logs it) and the rest listed; an
// answer without a list is an empty one.
QCoro::Task<QList<InvoiceModel>>
InvoiceService::getInvoices(RestCollection::RecordSink<InvoiceModel> onPage) {
    QList<InvoiceModel> read =
        co_await invoices().records<InvoiceModel>(Json::object(), std::move(onPage));
    qCDebug(lcBilling).noquote()
        << QStringLiteral("InvoiceService.getInvoices: %1 invoices").arg(read.size());
    co_return read;
}

QCoro::Task<std::optional<InvoiceModel>> InvoiceService::getInvoiceDetail(QString id) {
    // The id only: a detail carries the customer's contact details.
    qCDebug(lcBilling).noquote() << QStringLiteral("InvoiceService.getInvoiceDetail: ") + id;
    // The id is moved away here, so the log line has to come before this call.
    const std::optional<Json> data = co_await invoices().detail(std::move(id));
    if (!data)
        co_return std::nullopt;
    co_return InvoiceModel::fromJson(*data);
}

QCoro::Task<WriteAnswer<InvoiceModel>> InvoiceService::createInvoice(Json body) {
    // Read before the body is moved into the request; checked afterwards, the keys could already
    // be gone and the job cards would not be told.
    const bool billsJobCard = invoiceBillsJobCard(body);
    QCoro::Task<Json> call = invoices().add(std::move(body), FileEntries(), WriteForm());
    const Json answer = co_await std::move(call);
    WriteAnswer<InvoiceModel> written = acceptedWriteAnswer<InvoiceModel>(answer);
    // The news waits for the accepted answer, so listeners that read the job cards again do not do
    // so before the server has marked them.
    if (written && billsJobCard)
        RecordNews::tell(RecordNews::Records::JobCards);
    co_return written;
}

QCoro::Task<WriteAnswer<InvoiceModel>> InvoiceService::updateInvoice(QString id, Json body) {
    // Judges the body alone: an update that leaves out both keys tells nothing, even when the
    // invoice already belongs to a job card.
    const bool billsJobCard = invoiceBillsJobCard(body);
    QCoro::Task<Json> call =
        invoices().update(std::move(id), std::move(body), FileEntries(), WriteForm());
    const Json answer = co_await std::move(call);
    WriteAnswer<InvoiceModel> written = acceptedWriteAnswer<InvoiceModel>(answer);
    if (written && billsJobCard)
        RecordNews::tell(RecordNews::Records::JobCards);
    co_return written;
}

QCoro::Task<DeleteAnswer> InvoiceService::deleteInvoice(QString id) {
    QCoro::Task<DeleteAnswer> call =
        invoices().remove(std::move(id), &DeleteRules::successOrStatusTrue);
    // Only the id is known here, so a confirmed delete tells the job cards whether or not the
    // invoice came from one.
    const DeleteAnswer answer = co_await std::move(call);
    // The server frees the deleted invoice's job card: the queue offers to bill it again.
    if (answer.confirmed)
        RecordNews::tell(RecordNews::Records::JobCards);
    co_return answer;
}

QCoro::Task<std::optional<InvoiceMetadataModel>> InvoiceService::getMetadata() {
    const Json answer = co_await invoices().getAt(QStringLiteral("/metadata"));
    const std::optional<Json> data = RestCollection::recordOf(answer, true);
    if (!data)
        co_return std::nullopt;
    co_return InvoiceMetadataModel::fromJson(*data);
}

QCoro::Task<std::optional<Json>> InvoiceService::getTemplates() {
    const Json answer = co_await invoices().getAt(QStringLiteral("/templates"));
    co_return RestCollection::recordOf(answer, true);
}

namespace {

struct ChosenTemplate {
    QString id;
};

// Names the body's single key in one place; updateSelectedTemplate writes its request through this
// table.
const FieldTable::Table<ChosenTemplate> &chosenTemplateFields() {
    static const FieldTable::Table<ChosenTemplate> table{
        {&ChosenTemplate::id, {}, "invoice_template", FieldTable::Write::Always},
    };
    return table;
}

} // namespace

QCoro::Task<Json> InvoiceService::updateSelectedTemplate(QString templateId) {
    Json body = FieldTable::written(ChosenTemplate{templateId}, chosenTemplateFields());
    const QString path = invoices().path() + QStringLiteral("/templates/update");
    std::optional<Json> sent(std::move(body));
    co_return co_await ApiClient::instance().post(path, std::move(sent));
}

QCoro::Task<bool> InvoiceService::recordPayment(QString id, Json body) {
    // Built first, so a bad id ends the call before the payment body is handed on.
    const QString path = recordSubPath(id, "/pay");
    // The raw body is fetched instead of decoded JSON, because an empty answer must be told apart
    // from one with content.
    AnswerBody answer = co_await ApiClient::instance().postBody(path, std::move(body));
    answer.objectOnly = true;
    // Taken before the answer is moved into the decoder. A body of blanks or line breaks gives
    // false, {"status":true} gives true.
    const bool answered = !answer.body.trimmed().isEmpty();
    // The decoded value is dropped; the await is there for its exception, which keeps a refused
    // payment from being returned as recorded.
    co_await ApiClient::decodedOffThread(std::move(answer));
    co_return answered;
}

QCoro::Task<Json> InvoiceService::getPaymentHistory(QString id) {
    const QString path = recordSubPath(id, "/payment-history");
    co_return co_await ApiClient::instance().get(path);
}
