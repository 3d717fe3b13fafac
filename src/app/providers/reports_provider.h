#pragma once

#include "models/report_metadata_model.h"
#include "models/report_rows.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// The data of the reports page: five server reports for one date range and the filters, and the
// metadata the filters choose from. Made on its first lookup, it loads every report and the
// metadata at once. The range starts as the current month.
//
// Every report list is replaced whole when its load ends. Of two overlapping loads of one report
// only the answer to the latest request is kept. A report whose load failed is empty and
// remembers the failure (`failed`) until its next load succeeds; an answer the server did not mark
// as a success is an empty report, not a failure. The loading flag stays on while any load runs.
class ReportsProvider : public ChangeNotifier {
    Q_OBJECT
public:
    enum class Report { Service, Sales, ProductStock, ProductUsage, EmployeeServices };

    // A change of the manufacturer and product filters: a member given replaces its filter (none
    // clears it); a member left out keeps it.
    struct ProductFilters {
        std::optional<std::optional<QString>> manufacturerId;
        std::optional<std::optional<QString>> productId;
    };

    explicit ReportsProvider(QObject *parent = nullptr);

    // The first and last day of `today`'s month, as "yyyy-MM-dd".
    static std::pair<QString, QString> monthOf(const QDate &today);

    bool isLoading() const { return m_running > 0; }
    QString startDate() const { return m_startDate; }
    QString endDate() const { return m_endDate; }
    QString serviceTypeFilter() const { return QStringLiteral("all"); }
    std::optional<QString> employeeId() const { return m_employeeId; }
    std::optional<QString> manufacturerId() const { return m_manufacturerId; }
    std::optional<QString> productId() const { return m_productId; }

    const QList<ServiceReportItem> &serviceReport() const { return m_serviceReport; }
    const QList<ProductStockReportItem> &productStockReport() const { return m_stockReport; }
    const QList<ProductUsageReportItem> &productUsageReport() const { return m_usageReport; }
    const QList<EmployeeServiceReportItem> &employeeServices() const { return m_services; }
    const QList<EmployeePerformanceItem> &employeePerformance() const { return m_performance; }
    const std::optional<ReportMetadataModel> &metadata() const { return m_metadata; }
    bool failed(Report report) const { return m_failed[index(report)]; }

    // Stores the range as given, notifies and reloads every report.
    void applyDateFilter(QString start, QString end);
    // The five loads at once, ended when all have ended.
    QCoro::Task<> fetchAllReports();
    QCoro::Task<> fetchServiceReport();
    // Asked with every reload of all reports; no list keeps its rows.
    QCoro::Task<> fetchSalesReport();
    QCoro::Task<> fetchProductReport();
    QCoro::Task<> fetchProductUsesReport();
    QCoro::Task<> fetchServiceByEmployeeReport();
    QCoro::Task<> loadMetadata();
    // Loads the metadata when none is held and none is on its way (a failed first load).
    void ensureMetadata();

    // The setters store the filter and reload their report; they do not notify by themselves.
    void updateEmployeeFilters(std::optional<QString> employeeId);
    void updateProductStockFilters(ProductFilters change);
    void updateProductUsageFilters(ProductFilters change);

private:
    static constexpr int reportCount = 5;
    static int index(Report report) { return int(report); }

    void setLoading(bool loading);
    void applyFilters(const ProductFilters &change);
    // Starts a load of `report`: the loading flag goes on; gives the request's number.
    quint64 begin(Report report);
    // Whether `request` is still the latest load of `report`.
    bool isLatest(Report report, quint64 request) const {
        return m_requests[index(report)] == request;
    }

    int m_running = 0;
    QString m_startDate;
    QString m_endDate;
    std::optional<QString> m_employeeId;
    std::optional<QString> m_manufacturerId;
    std::optional<QString> m_productId;
    QList<ServiceReportItem> m_serviceReport;
    QList<ProductStockReportItem> m_stockReport;
    QList<ProductUsageReportItem> m_usageReport;
    QList<EmployeeServiceReportItem> m_services;
    QList<EmployeePerformanceItem> m_performance;
    std::optional<ReportMetadataModel> m_metadata;
    bool m_metadataLoading = false;
    std::array<bool, reportCount> m_failed{};
    std::array<quint64, reportCount> m_requests{};
};
