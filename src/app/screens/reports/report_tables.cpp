/*
 * Builds the table models behind the reports page. A model is given a list of cells, and that list
 * fixes the headings, the order of the columns and the order of the exported texts; the "#" column
 * is added by the model itself. Text cells read a member of the row through a member pointer,
 * while amounts and quantities pass through one of the two number forms at the top. The cell
 * functions run when a text is asked for, so nothing is formatted while a model is built.
 */
#include "screens/reports/report_tables.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"

#include <QLocale>
#include <cmath>

namespace ReportTables {

// Infinity and NaN come out as "0.0", so a cell is not filled with "inf" or "nan".
QString real(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    // The 'f' form writes no exponent, so a text without a point is a whole number: 12 gives "12"
    // and then "12.0", while 2.5 stays "2.5".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString twoDecimals(double value) {
    return MoneyText::figures(value, 2);
}

namespace {

// A text member as it is.
template <class Row> std::function<QString(const Row &)> as(QString Row::*member) {
    // The lambda holds the member pointer and no row, so it stays usable after a load replaces the
    // rows.
    return [member](const Row &row) { return row.*member; };
}

// Two lines on screen, "first - second" in an export.
template <class Row>
typename ReportTableModel<Row>::Cell twoLines(const QString &title, QString Row::*first,
                                              QString Row::*second) {
    // The initialisers follow the order of Cell's fields: title, text, exported. Colour and width
    // keep their defaults.
    return {
        title,
        [first, second](const Row &row) { return row.*first + QLatin1Char('\n') + row.*second; },
        [first, second](const Row &row) {
            return row.*first + QStringLiteral(" - ") + row.*second;
        }};
}

} // namespace

// The vehicle column skips the export text and the colour with empty braces to reach the width,
// fixed at 150 pixels.
ServiceModel *services(QObject *parent) {
    using Row = ServiceReportItem;
    return new ServiceModel(
        {
            {QStringLiteral("Job No."), as(&Row::jobNo)},
            {QStringLiteral("Customer Name"), as(&Row::customerName)},
            {QStringLiteral("Date"), as(&Row::date)},
            {QStringLiteral("Vehicle Name"), as(&Row::vehicleName), {}, {}, 150},
            {QStringLiteral("Service Type"), as(&Row::serviceType)},
            {QStringLiteral("Paid Amount (₹)"),
             [](const Row &row) { return twoDecimals(row.paidAmount); }},
            {QStringLiteral("Assign To"), as(&Row::assignedTo)},
        },
        parent);
}

// "Total Used" is worked out here from two fields: 3.5 in services and 2 in part sales show as
// "5.5".
StockModel *stock(QObject *parent) {
    using Row = ProductStockReportItem;
    return new StockModel(
        {
            {QStringLiteral("Product No."), as(&Row::productNo)},
            {QStringLiteral("Product Name"), as(&Row::productName)},
            {QStringLiteral("Manufacturer"), as(&Row::manufacturer)},
            {QStringLiteral("Total Purchased"),
             [](const Row &row) { return real(row.totalPurchased); }},
            {QStringLiteral("Total Used"),
             [](const Row &row) { return real(row.usedInServices + row.usedInPartSales); }},
            {QStringLiteral("Current Stock"),
             [](const Row &row) { return real(row.currentStock); },
             {},
             [](const Row &row) -> std::optional<QColor> {
                 // The limit itself counts as enough: 10 takes the success colour, 9.5 the error
                 // colour.
                 return row.currentStock >= lowStock ? AppTheme::successText : AppTheme::error;
             }},
            {QStringLiteral("Unit Price (₹)"),
             [](const Row &row) { return twoDecimals(row.unitPrice); }},
        },
        parent);
}

// The two quantity columns are totalled from the row's usage lists when the text is asked for.
UsageModel *usage(QObject *parent) {
    using Row = ProductUsageReportItem;
    return new UsageModel(
        {
            {QStringLiteral("Product No."), as(&Row::productNo)},
            {QStringLiteral("Product Name"), as(&Row::productName)},
            {QStringLiteral("Qty Used in Services"),
             [](const Row &row) { return real(Row::quantityOf(row.serviceUsages)); }},
            {QStringLiteral("Qty Used in Sales"),
             [](const Row &row) { return real(Row::quantityOf(row.partSalesUsages)); }},
            // The server's figure, not the two columns added up.
            {QStringLiteral("Total Qty Used"),
             [](const Row &row) { return real(row.totalQuantityUsed); }},
            {QStringLiteral("Total Value Used (₹)"),
             [](const Row &row) { return twoDecimals(row.totalValueUsed); }},
        },
        parent);
}

// Jobs are a count, so they skip real() and show 7 as "7", not "7.0".
PerformanceModel *performance(QObject *parent) {
    using Row = EmployeePerformanceItem;
    return new PerformanceModel(
        {
            {QStringLiteral("Employee Name"), as(&Row::employeeName)},
            {QStringLiteral("Jobs Handled"),
             [](const Row &row) { return QString::number(row.jobsHandled); }},
            {QStringLiteral("Total Revenue (₹)"),
             [](const Row &row) { return twoDecimals(row.totalRevenue); }},
        },
        parent);
}

// Customer and vehicle take two lines in a cell, and the export joins them with " - " to keep one
// line.
EmployeeServiceModel *employeeServices(QObject *parent) {
    using Row = EmployeeServiceReportItem;
    return new EmployeeServiceModel(
        {
            {QStringLiteral("Job No."), as(&Row::jobNo)},
            {QStringLiteral("Service Type"), as(&Row::serviceType)},
            {QStringLiteral("Date"), as(&Row::serviceDate)},
            {QStringLiteral("Employee"), as(&Row::employeeName)},
            twoLines<Row>(QStringLiteral("Customer"), &Row::customerName, &Row::customerMobile),
            twoLines<Row>(QStringLiteral("Vehicle"), &Row::vehicleModel, &Row::numberPlate),
            {QStringLiteral("Amount (₹)"), [](const Row &row) { return twoDecimals(row.amount); }},
        },
        parent);
}

} // namespace ReportTables
