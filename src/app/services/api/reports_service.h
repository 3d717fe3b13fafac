#pragma once

#include "models/report_metadata_model.h"
#include "models/report_rows.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class ApiClient;

// The server's report endpoints: one GET each, sent to a whole address (the API base and the
// path), its query entries in a fixed order and only those with a value. An answer counts only
// when its `status` is exactly true; any other gives the empty report. A failed request, or an
// answer whose rows are not objects, is logged and gives none, so that the page can say the report
// failed rather than show it as empty. Answers are decoded and read off the UI thread.
class ReportsService {
public:
    static ReportsService &instance();

    // The services-by-employee report and its summary.
    struct EmployeeReport {
        QList<EmployeeServiceReportItem> services;
        QList<EmployeePerformanceItem> performance;
        // Only after a successful answer: the summary's figures (the services read, and 0.0, when
        // it has none).
        std::optional<qint64> totalServices;
        std::optional<double> totalRevenue;
    };

    QCoro::Task<std::optional<QList<ServiceReportItem>>>
    getServiceReport(QString startDate, QString endDate, QString serviceType = QString());
    QCoro::Task<std::optional<QList<SalesReportItem>>> getSalesReport(QString startDate,
                                                                      QString endDate);
    QCoro::Task<std::optional<ReportMetadataModel>> getMetadata();
    QCoro::Task<std::optional<EmployeeReport>>
    getServiceByEmployeeReport(std::optional<QString> employeeId, QString startDate,
                               QString endDate);
    QCoro::Task<std::optional<QList<ProductUsageReportItem>>>
    getProductUsesReport(QString startDate, QString endDate, std::optional<QString> manufacturerId,
                         std::optional<QString> productId);
    QCoro::Task<std::optional<QList<ProductStockReportItem>>>
    getProductReport(std::optional<QString> manufacturerId, std::optional<QString> productId);

private:
    ReportsService();

    ApiClient &m_api;
};
