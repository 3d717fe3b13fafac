/*
 * Turns each report request into a GET and its answer into typed rows. A public method builds the
 * query and hands fetchReportAnswer a reader function; the helper awaits the body, has it read off
 * the UI thread and returns the result. Readers throw when the content is malformed, and the
 * helper turns that, like a failed request, into a log line and no value. Callers can therefore
 * tell a failure (no value) from an unconfirmed answer (an empty report).
 */
#include "services/api/reports_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"

#include <QDebug>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// The query entries in order, each only when it holds a non-empty text.
using ReportQueryEntries = std::initializer_list<std::pair<const char *, std::optional<QString>>>;

// A missing optional and an empty text are treated alike. With no employee, a start of
// "2024-01-01" and an empty end, the query holds `start_date` alone.
Json reportQuery(ReportQueryEntries entries) {
    Json query = Json::object();
    for (const auto &[key, value] : entries)
        if (value && !value->isEmpty())
            query[key] = JsonReader::toUtf8(*value);
    return query;
}

// The type check comes before `get<bool>()`, so a `status` of 1 or "true" counts as not succeeded
// instead of being converted.
bool reportSucceeded(const Json &reply) {
    const auto status = reply.find("status");
    return status != reply.end() && status->is_boolean() && status->get<bool>();
}

// The objects of a list, each read as a row; an item of another kind fails the whole report.
template <class Row> QList<Row> reportRowsOf(const Json &list) {
    QList<Row> rows;
    rows.reserve(qsizetype(list.size()));
    for (const Json &item : list) {
        // Throwing gives up the rows already read: a list of two objects and a number yields no
        // report at all, not a shorter one that would pass for complete.
        if (!item.is_object())
            throw std::runtime_error("a report row that is not an object");
        rows.append(Row::fromJson(item));
    }
    return rows;
}

// A list report: its rows when the answer reportSucceeded with a list under `data`, else none.
template <class Row> QList<Row> listReportOf(const Json &reply) {
    // A `data` of the wrong kind and a bad row end differently: {"status": true, "data": {}} gives
    // an empty list, while {"status": true, "data": [1]} throws in reportRowsOf.
    const auto data = reply.find("data");
    if (!reportSucceeded(reply) || data == reply.end() || !data->is_array())
        return {};
    return reportRowsOf<Row>(*data);
}

// Stricter than listReportOf: once the answer has succeeded, a `data`, `summary` or
// `employee_performance` of the wrong kind throws. An answer that did not succeed returns early
// with both totals unset, which sets it apart from a successful report with zero services.
ReportsService::EmployeeReport employeeReportOf(const Json &reply) {
    ReportsService::EmployeeReport report;
    if (!reportSucceeded(reply))
        return report;
    const Json *data = JsonReader::find(reply, {"data"});
    if (data && !data->is_array())
        throw std::runtime_error("the services are not a list");
    if (data)
        report.services = reportRowsOf<EmployeeServiceReportItem>(*data);
    const Json *summary = JsonReader::find(reply, {"summary"});
    if (summary && !summary->is_object())
        throw std::runtime_error("the summary is not an object");
    const Json none = Json::object();
    // `none` is a named object so that both branches are lvalues of the same type: `figures` then
    // refers to one of them without a copy, and the reads below need no check for a missing
    // summary.
    const Json &figures = summary ? *summary : none;
    if (const Json *performance = JsonReader::find(figures, {"employee_performance"})) {
        if (!performance->is_array())
            throw std::runtime_error("the employee performance is not a list");
        report.performance = reportRowsOf<EmployeePerformanceItem>(*performance);
    }
    // Has to come after `data` is read, because the fallback is the number of rows kept. Three
    // services and no summary give a total of 3 and a revenue of 0.0.
    report.totalServices = JsonReader::readInt(figures, {"total_services"}, report.services.size());
    report.totalRevenue = JsonReader::readDouble(figures, {"total_revenue"}, 0.0);
    return report;
}

// No value here means that the server answered without usable metadata; a failed request never
// gets as far as this reader.
std::optional<ReportMetadataModel> reportMetadataOf(const Json &reply) {
    const auto data = reply.find("data");
    if (!reportSucceeded(reply) || data == reply.end() || !data->is_object())
        return std::nullopt;
    return ReportMetadataModel::fromJson(*data);
}

void logReportFailure(const char *operation, const std::exception &error) {
    qCDebug(lcAccounts).noquote() << QLatin1String(operation) + QStringLiteral(" error: ") +
                                         QString::fromUtf8(error.what());
}

} // namespace

ReportsService &ReportsService::instance() {
    static ReportsService service;
    return service;
}

ReportsService::ReportsService()
    : m_api(ApiClient::instance()) {}

namespace {

// One report: the GET of the whole address, the answer read by `read` off the UI thread; none
// (after the log line) when anything failed.
template <class Result>
QCoro::Task<std::optional<Result>> fetchReportAnswer(ApiClient &api, const char *operation,
                                                     QString address, Json query,
                                                     Result (*read)(const Json &)) {
    // The address and query are parameters by value because the callers return the task at once
    // and their locals are gone before the answer arrives. `api` and `operation` are not copied,
    // so they must outlive the request: the callers pass the client held by the service and string
    // literals.
    try {
        AnswerBody body = co_await api.getBody(std::move(address), std::move(query));
        // The body is moved into the reading task and must not be used afterwards. A throw from
        // the reader surfaces at the await below, still inside the `try`.
        QCoro::Task<Result> reading = OffThread::readAnswer(std::move(body), read);
        co_return co_await std::move(reading);
    } catch (const std::exception &error) {
        logReportFailure(operation, error);
    }
    // Reached only after a logged failure. Exceptions not derived from std::exception are not
    // caught and go on to whoever awaits the task.
    co_return std::nullopt;
}

} // namespace

// Not a coroutine itself: the query is built before the call returns, and the helper's task is
// passed on as it is. The reader given at the end fixes the result type.
QCoro::Task<std::optional<QList<ServiceReportItem>>>
ReportsService::getServiceReport(QString startDate, QString endDate, QString serviceType) {
    Json query = reportQuery(
        {{"service_type", serviceType}, {"start_date", startDate}, {"end_date", endDate}});
    return fetchReportAnswer(m_api, "ReportsService.getServiceReport",
                             m_api.apiBase() + QStringLiteral("/report/servicereport"),
                             std::move(query), &listReportOf<ServiceReportItem>);
}

QCoro::Task<std::optional<QList<SalesReportItem>>> ReportsService::getSalesReport(QString startDate,
                                                                                  QString endDate) {
    Json query = reportQuery({{"start_date", startDate}, {"end_date", endDate}});
    return fetchReportAnswer(m_api, "ReportsService.getSalesReport",
                             m_api.apiBase() + QStringLiteral("/report/sales"), std::move(query),
                             &listReportOf<SalesReportItem>);
}

// Two levels of optional meet here: the outer one is empty when the request or the reading failed,
// the inner one when the answer held no metadata object.
QCoro::Task<std::optional<ReportMetadataModel>> ReportsService::getMetadata() {
    QString address = m_api.apiBase() + QStringLiteral("/report/metadata");
    QCoro::Task<std::optional<std::optional<ReportMetadataModel>>> call = fetchReportAnswer(
        m_api, "ReportsService.getMetadata", std::move(address), Json::object(), &reportMetadataOf);
    std::optional<std::optional<ReportMetadataModel>> answer = co_await std::move(call);
    // Both kinds of absence become the same empty result, so a caller of this method cannot tell
    // them apart; only the failure leaves a log line.
    co_return answer ? *answer : std::nullopt;
}

// Uses its own reader, since this answer carries a performance list and totals beside the rows.
// Without an employee the `employee_id` entry is left out.
QCoro::Task<std::optional<ReportsService::EmployeeReport>>
ReportsService::getServiceByEmployeeReport(std::optional<QString> employeeId, QString startDate,
                                           QString endDate) {
    Json query = reportQuery(
        {{"employee_id", employeeId}, {"start_date", startDate}, {"end_date", endDate}});
    return fetchReportAnswer(m_api, "ReportsService.getServiceByEmployeeReport",
                             m_api.apiBase() + QStringLiteral("/report/servicebyemployee"),
                             std::move(query), &employeeReportOf);
}

// The two filters are independent: either, both or neither may be given, and the dates go along in
// each case when they are not empty.
QCoro::Task<std::optional<QList<ProductUsageReportItem>>>
ReportsService::getProductUsesReport(QString startDate, QString endDate,
                                     std::optional<QString> manufacturerId,
                                     std::optional<QString> productId) {
    Json query = reportQuery({{"product_id", productId},
                              {"manufacturer_id", manufacturerId},
                              {"start_date", startDate},
                              {"end_date", endDate}});
    return fetchReportAnswer(m_api, "ReportsService.getProductUsesReport",
                             m_api.apiBase() + QStringLiteral("/report/productuses"),
                             std::move(query), &listReportOf<ProductUsageReportItem>);
}

// Takes no dates, so with neither filter the query is an empty object.
QCoro::Task<std::optional<QList<ProductStockReportItem>>>
ReportsService::getProductReport(std::optional<QString> manufacturerId,
                                 std::optional<QString> productId) {
    Json query = reportQuery({{"manufacturer_id", manufacturerId}, {"product_id", productId}});
    return fetchReportAnswer(m_api, "ReportsService.getProductReport",
                             m_api.apiBase() + QStringLiteral("/report/productreport"),
                             std::move(query), &listReportOf<ProductStockReportItem>);
}
