#pragma once

#include "models/report_rows.h"
#include "screens/reports/report_table_model.h"

class QObject;

// The columns of the reports page's five tables, and the number forms their cells use.
namespace ReportTables {

using ServiceModel = ReportTableModel<ServiceReportItem>;
using StockModel = ReportTableModel<ProductStockReportItem>;
using UsageModel = ReportTableModel<ProductUsageReportItem>;
using PerformanceModel = ReportTableModel<EmployeePerformanceItem>;
using EmployeeServiceModel = ReportTableModel<EmployeeServiceReportItem>;

// The stock figure shown in green from here up, in red below.
constexpr double lowStock = 10;

ServiceModel *services(QObject *parent);
StockModel *stock(QObject *parent);
UsageModel *usage(QObject *parent);
PerformanceModel *performance(QObject *parent);
EmployeeServiceModel *employeeServices(QObject *parent);

// The shortest decimal text that reads back as the value, a whole value with one decimal: 12 as
// "12.0", 2.5 as "2.5".
QString real(double value);
// Two decimals, no grouping, no sign of currency: 1500.5 as "1500.50".
QString twoDecimals(double value);

} // namespace ReportTables
