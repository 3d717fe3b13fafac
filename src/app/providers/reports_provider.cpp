/*
 * Runs the report loads as coroutines that write their answers into the provider's members. A load
 * takes a number from begin, asks the service with the filters held at that moment, and after the
 * wait checks that the provider still exists and that no newer load of the same report has begun.
 * The setters change a filter first and then start the load that reads it. Rows are stored before
 * setLoading is called, as its notification is what announces them.
 */
#include "providers/reports_provider.h"

#include "core/utils/log_categories.h"
#include "services/api/record_news.h"
#include "services/api/reports_service.h"

#include <QDebug>
#include <QPointer>
#include <exception>

std::pair<QString, QString> ReportsProvider::monthOf(const QDate &today) {
    // Stepping a month on and a day back needs no table of month lengths: a leap year's February
    // goes from 02-01 to 03-01 to 02-29.
    const QDate first(today.year(), today.month(), 1);
    const QString format = QStringLiteral("yyyy-MM-dd");
    return {first.toString(format), first.addMonths(1).addDays(-1).toString(format)};
}

ReportsProvider::ReportsProvider(QObject *parent)
    : ChangeNotifier(parent) {
    // The range has to be set before the first fetch, which reads it as soon as it is called.
    std::tie(m_startDate, m_endDate) = monthOf(QDate::currentDate());
    // The services report shows what was received on each job card's invoice.
    RecordNews::follow(this, {RecordNews::Records::Payments}, [this] { fetchServiceReport(); });
    fetchAllReports();
    loadMetadata();
}

void ReportsProvider::setLoading(bool loading) {
    // A count, since loads overlap: going from 2 to 1 keeps isLoading() true. Listeners are told
    // even then, because the finished load has rows to announce. A call with true needs exactly
    // one with false.
    m_running += loading ? 1 : -1;
    notifyListeners();
}

quint64 ReportsProvider::begin(Report report) {
    setLoading(true);
    // The first load of a report gets 1. When a second gets 2 before the first has ended, isLatest
    // turns down the answer to 1.
    return ++m_requests[index(report)];
}

void ReportsProvider::applyDateFilter(QString start, QString end) {
    m_startDate = std::move(start);
    m_endDate = std::move(end);
    notifyListeners();
    fetchAllReports();
}

QCoro::Task<> ReportsProvider::fetchAllReports() {
    QPointer<ReportsProvider> self(this);
    // Its own count on top of the five: with nothing else running, m_running can reach 6, and it
    // returns to 0 only after the last load has ended.
    setLoading(true);
    // Started in this order, all running at once.
    QCoro::Task<> service = fetchServiceReport();
    QCoro::Task<> sales = fetchSalesReport();
    QCoro::Task<> stock = fetchProductReport();
    QCoro::Task<> usage = fetchProductUsesReport();
    QCoro::Task<> employees = fetchServiceByEmployeeReport();
    co_await std::move(service);
    co_await std::move(sales);
    co_await std::move(stock);
    co_await std::move(usage);
    co_await std::move(employees);
    if (self)
        setLoading(false);
}

// The fetches share one shape: the request's number, the call with the held filters, the answer
// kept only by the latest request, the flag off in every case.
QCoro::Task<> ReportsProvider::fetchServiceReport() {
    // Turns null if the provider is destroyed during the wait, after which no member may be
    // touched.
    QPointer<ReportsProvider> self(this);
    const quint64 request = begin(Report::Service);
    QCoro::Task<std::optional<QList<ServiceReportItem>>> call =
        ReportsService::instance().getServiceReport(m_startDate, m_endDate);
    std::optional<QList<ServiceReportItem>> rows = co_await std::move(call);
    if (!self)
        co_return;
    // A superseded answer is dropped whole, its failure included, so it cannot overwrite the newer
    // load's rows or mark.
    if (isLatest(Report::Service, request)) {
        m_failed[index(Report::Service)] = !rows;
        m_serviceReport = rows.value_or(QList<ServiceReportItem>());
    }
    // Stands outside the check above because a superseded load was counted by begin too.
    setLoading(false);
}

QCoro::Task<> ReportsProvider::fetchSalesReport() {
    QPointer<ReportsProvider> self(this);
    const quint64 request = begin(Report::Sales);
    QCoro::Task<std::optional<QList<SalesReportItem>>> call =
        ReportsService::instance().getSalesReport(m_startDate, m_endDate);
    const std::optional<QList<SalesReportItem>> rows = co_await std::move(call);
    if (!self)
        co_return;
    // What is kept of the answer is whether it came, for failed(Report::Sales).
    if (isLatest(Report::Sales, request))
        m_failed[index(Report::Sales)] = !rows;
    setLoading(false);
}

QCoro::Task<> ReportsProvider::fetchProductReport() {
    QPointer<ReportsProvider> self(this);
    const quint64 request = begin(Report::ProductStock);
    QCoro::Task<std::optional<QList<ProductStockReportItem>>> call =
        ReportsService::instance().getProductReport(m_manufacturerId, m_productId);
    std::optional<QList<ProductStockReportItem>> rows = co_await std::move(call);
    if (!self)
        co_return;
    if (isLatest(Report::ProductStock, request)) {
        m_failed[index(Report::ProductStock)] = !rows;
        m_stockReport = rows.value_or(QList<ProductStockReportItem>());
    }
    setLoading(false);
}

QCoro::Task<> ReportsProvider::fetchProductUsesReport() {
    QPointer<ReportsProvider> self(this);
    const quint64 request = begin(Report::ProductUsage);
    QCoro::Task<std::optional<QList<ProductUsageReportItem>>> call =
        ReportsService::instance().getProductUsesReport(m_startDate, m_endDate, m_manufacturerId,
                                                        m_productId);
    std::optional<QList<ProductUsageReportItem>> rows = co_await std::move(call);
    if (!self)
        co_return;
    if (isLatest(Report::ProductUsage, request)) {
        m_failed[index(Report::ProductUsage)] = !rows;
        m_usageReport = rows.value_or(QList<ProductUsageReportItem>());
    }
    setLoading(false);
}

QCoro::Task<> ReportsProvider::fetchServiceByEmployeeReport() {
    QPointer<ReportsProvider> self(this);
    const quint64 request = begin(Report::EmployeeServices);
    QCoro::Task<std::optional<ReportsService::EmployeeReport>> call =
        ReportsService::instance().getServiceByEmployeeReport(m_employeeId, m_startDate, m_endDate);
    std::optional<ReportsService::EmployeeReport> report = co_await std::move(call);
    if (!self)
        co_return;
    if (isLatest(Report::EmployeeServices, request)) {
        m_failed[index(Report::EmployeeServices)] = !report;
        // The totals are not kept: the page shows the per-employee lines.
        m_services = report ? std::move(report->services) : QList<EmployeeServiceReportItem>();
        m_performance = report ? std::move(report->performance) : QList<EmployeePerformanceItem>();
    }
    setLoading(false);
}

QCoro::Task<> ReportsProvider::loadMetadata() {
    QPointer<ReportsProvider> self(this);
    // Set before the request goes out, so that ensureMetadata starts no second one during the
    // wait. The count behind isLoading() is left alone.
    m_metadataLoading = true;
    try {
        QCoro::Task<std::optional<ReportMetadataModel>> call =
            ReportsService::instance().getMetadata();
        std::optional<ReportMetadataModel> metadata = co_await std::move(call);
        if (!self)
            co_return;
        m_metadataLoading = false;
        if (metadata) {
            m_metadata = std::move(metadata);
            notifyListeners();
        }
    } catch (const std::exception &error) {
        // The exception may arrive after the provider is gone, so the check is needed here as
        // well.
        if (!self)
            co_return;
        m_metadataLoading = false;
        qCDebug(lcAccounts).noquote() << QStringLiteral("ReportsProvider.loadMetadata error: ") +
                                             QString::fromUtf8(error.what());
    }
}

void ReportsProvider::ensureMetadata() {
    if (!m_metadata && !m_metadataLoading)
        loadMetadata();
}

void ReportsProvider::updateEmployeeFilters(std::optional<QString> employeeId) {
    m_employeeId = std::move(employeeId);
    fetchServiceByEmployeeReport();
}

// With "7" held, an empty outer optional keeps it, a filled outer with an empty inner clears it,
// and an inner "9" replaces it.
void ReportsProvider::applyFilters(const ProductFilters &change) {
    if (change.manufacturerId)
        m_manufacturerId = *change.manufacturerId;
    if (change.productId)
        m_productId = *change.productId;
}

void ReportsProvider::updateProductStockFilters(ProductFilters change) {
    // The same two filters serve the usage report, which takes the change at its next load.
    applyFilters(change);
    fetchProductReport();
}

void ReportsProvider::updateProductUsageFilters(ProductFilters change) {
    applyFilters(change);
    fetchProductUsesReport();
}
