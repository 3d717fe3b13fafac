#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QString>

// The rows of the server's reports. The server works every report out; the client only reads the
// rows, which have no identity beyond their place in the report. Reading never fails: a value of
// the wrong kind (a nested `customer` that is a text included) takes the field's default. A key
// listed after another is read only when the earlier one is absent or null.

// One service of the service report.
struct ServiceReportItem {
    QString jobNo;
    QString serviceType = QStringLiteral("Paid Service");
    QString date;
    QString customerName = QStringLiteral("Walk-in Customer");
    QString vehicleName = QStringLiteral("Vehicle");
    QString assignedTo = QStringLiteral("Unassigned");
    double paidAmount = 0;

    static ServiceReportItem fromJson(const Json &json);
};

// One bill of the sales report (loaded with the others; no table shows it).
struct SalesReportItem {
    qint64 id = 0;
    QString billNo;
    QString date;
    QString customerName;
    QString customerEmail;
    QString customerMobile;
    QString salesmanName;
    QString vehicleName;
    QString numberPlate;
    double total = 0;

    static SalesReportItem fromJson(const Json &json);
};

// One service done, as the services-by-employee report lists it.
struct EmployeeServiceReportItem {
    QString jobNo;
    QString serviceType;
    QString serviceDate;
    QString employeeName = QStringLiteral("Unassigned");
    QString customerName;
    QString customerMobile;
    QString vehicleModel;
    QString numberPlate;
    double amount = 0;

    static EmployeeServiceReportItem fromJson(const Json &json);
};

// One employee's line of that report's summary.
struct EmployeePerformanceItem {
    QString employeeName = QStringLiteral("Technician");
    qint64 jobsHandled = 0;
    double totalRevenue = 0;

    static EmployeePerformanceItem fromJson(const Json &json);
};

// How much of one product services and part sales used; the usage objects are kept as they came.
struct ProductUsageReportItem {
    QString productName;
    QString productNo;
    double totalQuantityUsed = 0;
    double totalValueUsed = 0;
    QList<Json> serviceUsages;
    QList<Json> partSalesUsages;

    static ProductUsageReportItem fromJson(const Json &json);
    // The `quantity` values of the usages added up (leniently: an unreadable one counts 0).
    static double quantityOf(const QList<Json> &usages);
};

// The stock position of one product.
struct ProductStockReportItem {
    QString productName;
    QString productNo;
    QString manufacturer = QStringLiteral("OEM Standard");
    double unitPrice = 0;
    double totalPurchased = 0;
    double usedInServices = 0;
    double usedInPartSales = 0;
    double currentStock = 0;

    static ProductStockReportItem fromJson(const Json &json);
};
