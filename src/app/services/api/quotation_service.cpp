/*
 * Carries the quotation requests: whole records through one shared RestCollection, and the status
 * steps through ApiClient on a path built under one quotation. Answers become models, except the
 * status details, which stay JSON. Nothing is caught here, so failures reach the caller, and no
 * quotation is held between calls. Unlike the invoice calls, these writes tell RecordNews nothing.
 */
#include "services/api/quotation_service.h"

#include "records/api/api_client.h"
#include "records/store/field_table.h"

#include <stdexcept>

namespace {

// A path under a server record ("/quotations/7/status-save"); a non-server id throws before
// anything is sent.
QString quotationSubPath(const QString &id, const char *sub) {
    // Thrown inside the calling coroutine, so the caller sees it on awaiting the task, not on
    // making the call.
    if (!QuotationService::quotations().isServerId(id))
        throw std::invalid_argument("Not a server record");
    return QuotationService::quotations().recordPath(id) + QLatin1String(sub);
}

} // namespace

QuotationService &QuotationService::instance() {
    static QuotationService service;
    return service;
}

const RestCollection &QuotationService::quotations() {
    // Ids matching the pattern were made on this client; a bare "QUO-" matches as well, because
    // `*` allows no digits. Lists ask for 50 entries a page.
    static const RestCollection collection(
        QStringLiteral("/quotations"), QStringLiteral("QUO-[0-9]*"), 50,
        RestCollection::defaultMaxPages, FirstPage::PerPage, ListItems::SkipStrays);
    return collection;
}

// An entry that is not an object is left out (the collection logs it) and the rest listed; an
// answer without a list is an empty one.
QCoro::Task<QList<QuotationModel>>
QuotationService::getQuotations(RestCollection::RecordSink<QuotationModel> onPage) {
    QList<QuotationModel> read =
        co_await quotations().records<QuotationModel>(Json::object(), std::move(onPage));
    co_return read;
}

QCoro::Task<std::optional<QuotationModel>> QuotationService::getQuotationDetail(QString id) {
    // The id is moved into the call and must not be used after it.
    const std::optional<Json> data = co_await quotations().detail(std::move(id));
    if (!data)
        co_return std::nullopt;
    co_return QuotationModel::fromJson(*data);
}

QCoro::Task<WriteAnswer<QuotationModel>> QuotationService::createQuotation(Json body) {
    QCoro::Task<Json> call = quotations().add(std::move(body), FileEntries(), WriteForm());
    const Json answer = co_await std::move(call);
    // An accepted answer without a record still counts as written, so callers must check for the
    // record before using it.
    co_return acceptedWriteAnswer<QuotationModel>(answer);
}

QCoro::Task<WriteAnswer<QuotationModel>> QuotationService::updateQuotation(QString id, Json body) {
    QCoro::Task<Json> call =
        quotations().update(std::move(id), std::move(body), FileEntries(), WriteForm());
    const Json answer = co_await std::move(call);
    co_return acceptedWriteAnswer<QuotationModel>(answer);
}

QCoro::Task<DeleteAnswer> QuotationService::deleteQuotation(QString id) {
    // The rule decides from the answer whether the delete is confirmed; the collection's task is
    // returned as it is.
    return quotations().remove(std::move(id), &DeleteRules::successOrStatusTrue);
}

QCoro::Task<std::optional<QuotationMetadataModel>> QuotationService::getMetadata() {
    const Json answer = co_await quotations().getAt(QStringLiteral("/metadata"));
    // Without a record the caller gets none rather than a metadata model with nothing in it.
    const std::optional<Json> data = RestCollection::recordOf(answer, true);
    if (!data)
        co_return std::nullopt;
    co_return QuotationMetadataModel::fromJson(*data);
}

QCoro::Task<Json> QuotationService::getQuotationStatusDetails(QString id) {
    const QString path = quotationSubPath(id, "/status-details");
    const Json answer = co_await ApiClient::instance().get(path);
    const std::optional<Json> data = RestCollection::recordOf(answer, true);
    // Missing data is an error here, unlike in getMetadata: the return type is plain Json, which
    // has no separate way to say none.
    if (!data)
        throw std::runtime_error("Failed to load status details");
    co_return *data;
}

namespace {

struct ChosenStatus {
    qint64 status = 0;
};

// Holds the one key of the status request, so updateQuotationStatus does not spell it out itself.
const FieldTable::Table<ChosenStatus> &chosenStatusFields() {
    static const FieldTable::Table<ChosenStatus> table{
        {&ChosenStatus::status, {}, "status", FieldTable::Write::Always},
    };
    return table;
}

} // namespace

QCoro::Task<bool> QuotationService::updateQuotationStatus(QString id, qint64 status) {
    const QString path = quotationSubPath(id, "/status-save");
    // Written from a temporary ChosenStatus, so a status of 3 goes out under `status`.
    std::optional<Json> body(FieldTable::written(ChosenStatus{status}, chosenStatusFields()));
    const Json answer = co_await ApiClient::instance().post(path, std::move(body));
    // The `status` tested here is the answer's flag, not the value just sent: {"status":true}
    // gives true, while an answer echoing {"status":3} gives false.
    co_return DeleteRules::statusTrue(answer);
}
