/*
 * Turns the JSON rows of the sales, service, employee and product reports into typed rows. Each
 * `fromJson` starts from a default row and overwrites its members; where a default should survive,
 * the member's own value is passed as the fallback. Names may stand in the row or in a nested
 * object, and the two helpers at the top settle which is used. The figures are taken as the server
 * sends them, apart from the quantity sum over usage entries.
 */
#include "models/report_rows.h"

#include "core/utils/json_reader.h"

namespace {

using JsonReader::Keys;

// The object reportNested under `key`; null when it is absent or of another kind.
const Json &reportNested(const Json &row, const char *key) {
    // Static, so the reference returned for a missing object stays valid after the call. Callers
    // can then read keys from the result without a null check; in the other case it refers into
    // `row` and lives only as long as that.
    static const Json none;
    const Json *value = JsonReader::find(row, {key});
    return value && value->is_object() ? *value : none;
}

// The first non-null of the row's own key and the reportNested object's key, as text.
QString reportTextOf(const Json &row, Keys keys, const char *object, const char *key,
                     const QString &fallback = QString()) {
    // Presence decides, not content: an empty text in the row's own key is returned as it is, and
    // neither the nested object nor the fallback is tried.
    if (const Json *own = JsonReader::find(row, keys))
        return JsonReader::text(*own);
    return JsonReader::readText(reportNested(row, object), {key}, fallback);
}

} // namespace

ServiceReportItem ServiceReportItem::fromJson(const Json &json) {
    ServiceReportItem row;
    row.jobNo = JsonReader::readText(json, {"job_no"});
    row.serviceType = JsonReader::readText(json, {"service_type"}, row.serviceType);
    row.date = JsonReader::readText(json, {"date", "service_date"});
    // The member is both the fallback and the target, so the default from the class remains when
    // neither place has a name.
    row.customerName = reportTextOf(json, {"customer_name"}, "customer", "name", row.customerName);
    row.vehicleName =
        reportTextOf(json, {"vehicle_name"}, "vehicle", "model_name", row.vehicleName);
    row.assignedTo = reportTextOf(json, {"assign_to", "technician_name"}, "assigned_employee",
                                  "name", row.assignedTo);
    row.paidAmount = JsonReader::readDouble(json, {"paid_amount", "amount"});
    return row;
}

SalesReportItem SalesReportItem::fromJson(const Json &json) {
    SalesReportItem row;
    row.id = JsonReader::readInt(json, {"id"});
    row.billNo = JsonReader::readText(json, {"bill_no"});
    row.date = JsonReader::readText(json, {"date"});
    row.customerName = reportTextOf(json, {"customer_name"}, "customer", "name");
    row.customerEmail = reportTextOf(json, {"customer_email"}, "customer", "email");
    row.customerMobile = reportTextOf(json, {"customer_mobile"}, "customer", "mobile");
    row.salesmanName = reportTextOf(json, {"salesman_name"}, "salesman", "name");
    row.vehicleName = reportTextOf(json, {"vehicle_name"}, "vehicle", "model_name");
    // Unlike the vehicle name, the plate is looked up only in the nested vehicle.
    row.numberPlate = JsonReader::readText(reportNested(json, "vehicle"), {"number_plate"});
    // The keys are in order of preference: a `total_price` is used before `amount`, and
    // `paid_amount` comes last.
    row.total = JsonReader::readDouble(json, {"total_price", "amount", "paid_amount"});
    return row;
}

EmployeeServiceReportItem EmployeeServiceReportItem::fromJson(const Json &json) {
    EmployeeServiceReportItem row;
    row.jobNo = JsonReader::readText(json, {"job_no"});
    row.serviceType = JsonReader::readText(json, {"service_type"});
    row.serviceDate = JsonReader::readText(json, {"service_date"});
    // The name is read from the nested employee alone; a row without one keeps the default.
    row.employeeName =
        JsonReader::readText(reportNested(json, "employee"), {"name"}, row.employeeName);
    const Json &customer = reportNested(json, "customer");
    row.customerName = JsonReader::readText(customer, {"name"});
    row.customerMobile = JsonReader::readText(customer, {"mobile"});
    const Json &vehicle = reportNested(json, "vehicle");
    row.vehicleModel = JsonReader::readText(vehicle, {"model_name"});
    row.numberPlate = JsonReader::readText(vehicle, {"number_plate"});
    row.amount = JsonReader::readDouble(json, {"amount"});
    return row;
}

EmployeePerformanceItem EmployeePerformanceItem::fromJson(const Json &json) {
    EmployeePerformanceItem row;
    row.employeeName = JsonReader::readText(json, {"employee_name"}, row.employeeName);
    row.jobsHandled = JsonReader::readInt(json, {"services_count", "jobs_handled"});
    row.totalRevenue = JsonReader::readDouble(json, {"total_earned", "total_revenue", "revenue"});
    return row;
}

ProductUsageReportItem ProductUsageReportItem::fromJson(const Json &json) {
    ProductUsageReportItem row;
    row.productName = JsonReader::readText(json, {"product_name"});
    row.productNo = JsonReader::readText(json, {"product_no"});
    const Json &summary = reportNested(json, "summary");
    // Looks in the row first and in `summary` second. The test is for presence, so an own figure
    // of 0 beats a summary figure of 12. Both captures are references, which is fine because the
    // lambda is used only within this call.
    const auto figure = [&](const char *key) {
        const Json *own = JsonReader::find(json, {key});
        return own ? JsonReader::_toDouble(*own) : JsonReader::readDouble(summary, {key});
    };
    row.totalQuantityUsed = figure("total_quantity_used");
    row.totalValueUsed = figure("total_value_used");
    row.serviceUsages = JsonReader::objectList(json, {"service_usages"});
    row.partSalesUsages = JsonReader::objectList(json, {"part_sales_usages"});
    return row;
}

// Adds up fractions as well: quantities 2 and 1.5 give 3.5. An empty list gives 0.
double ProductUsageReportItem::quantityOf(const QList<Json> &reportUsages) {
    double sum = 0;
    for (const Json &usage : reportUsages)
        sum += JsonReader::readDouble(usage, {"quantity"});
    return sum;
}

ProductStockReportItem ProductStockReportItem::fromJson(const Json &json) {
    ProductStockReportItem row;
    row.productName = JsonReader::readText(json, {"product_name"});
    row.productNo = JsonReader::readText(json, {"product_no"});
    row.manufacturer = JsonReader::readText(json, {"manufacturer"}, row.manufacturer);
    row.unitPrice = JsonReader::readDouble(json, {"unit_price"});
    // For this and the next three figures the `_qty` key is preferred and the second name is the
    // alternative.
    row.totalPurchased = JsonReader::readDouble(json, {"total_purchased_qty", "total_purchased"});
    row.usedInServices = JsonReader::readDouble(json, {"used_in_services_qty", "used_in_services"});
    row.usedInPartSales = JsonReader::readDouble(json, {"used_in_part_sales_qty", "used_in_sales"});
    // Read as sent, not worked out as purchased minus used, so it need not agree with the three
    // figures above.
    row.currentStock = JsonReader::readDouble(json, {"current_stock_qty", "current_stock"});
    return row;
}
