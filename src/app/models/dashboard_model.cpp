/*
 * Converts the dashboard answer into plain structs for display. DashboardData::fromJson picks the
 * object to read, hands each section to that section's own reader and passes the lists through one
 * shared template. Missing or odd parts fall back to zeros, default texts or empty lists, so one
 * bad section does not cost the others. Nothing is kept between calls.
 */
#include "models/dashboard_model.h"

#include "core/utils/json_reader.h"

namespace {

// The lenient count under the first key holding a value; 0 without one.
qint64 dashboardCount(const Json &object, JsonReader::Keys keys) {
    const Json *value = JsonReader::find(object, keys);
    // The first key with a value decides, even when that value cannot be read: `vehicle_sell` of
    // null lets `total_sales` of 12 through, but `vehicle_sell` of "abc" gives 0.
    return value ? JsonReader::_toInt(*value) : 0;
}

// The entries of the list under the first key holding a value, each read by `read`; entries that
// are not objects are skipped, and a value that is not a list gives none.
template <typename Item> QList<Item> dashboardList(const Json &source, JsonReader::Keys keys) {
    QList<Item> items;
    const Json *list = JsonReader::find(source, keys);
    if (!list || !list->is_array())
        return items;
    // The size is an upper bound, since entries that are not objects are dropped below; it just
    // avoids regrowing the list.
    items.reserve(qsizetype(list->size()));
    for (const Json &entry : *list) {
        // Any item type used with this template needs a static fromJson that returns the item. The
        // check lets those readers assume they are given an object.
        if (entry.is_object())
            items.append(Item::fromJson(entry));
    }
    return items;
}

} // namespace

DashboardSummaryCards DashboardSummaryCards::fromJson(const Json &json) {
    DashboardSummaryCards cards;
    // Returning the fresh struct leaves each count at its initial 0.
    if (!json.is_object())
        return cards;
    cards.employees = dashboardCount(json, {"employees"});
    cards.customers = dashboardCount(json, {"customers"});
    cards.suppliers = dashboardCount(json, {"suppliers"});
    cards.products = dashboardCount(json, {"products"});
    cards.vehicleSell = dashboardCount(json, {"vehicle_sell", "total_sales"});
    cards.services = dashboardCount(json, {"services", "total_services"});
    cards.totalVehicles = dashboardCount(json, {"total_vehicles"});
    return cards;
}

DashboardServicesChart DashboardServicesChart::fromJson(const Json &json) {
    DashboardServicesChart chart;
    if (!json.is_object())
        return chart;
    chart.totalServices = dashboardCount(json, {"total_services"});
    chart.freeServices = dashboardCount(json, {"free_services"});
    chart.paidServices = dashboardCount(json, {"paid_services"});
    return chart;
}

QString DashboardServiceItem::jobText() const {
    // Without a job number, id 42 shows as "Job #42"; an entry whose id could not be read either
    // shows as "Job #0".
    return jobNo.isEmpty() ? QStringLiteral("Job #") + QString::number(id) : jobNo;
}

DashboardServiceItem DashboardServiceItem::fromJson(const Json &json) {
    DashboardServiceItem item;
    if (const Json *id = JsonReader::find(json, {"id"}))
        item.id = JsonReader::tryParseInt(*id).value_or(0);
    item.jobNo = JsonReader::readText(json, {"job_no"});
    // Passing the field as its own fallback keeps the default text in one place, the struct's
    // initialiser: a missing name leaves "Customer". The vehicle and the assigned person work the
    // same way.
    item.customerName = JsonReader::readText(json, {"customer_name"}, item.customerName);
    item.vehicleName = JsonReader::readText(json, {"vehicle_name"}, item.vehicleName);
    item.serviceDate = JsonReader::readText(json, {"service_date"});
    item.assignedTo = JsonReader::readText(json, {"assigned_to"}, item.assignedTo);
    return item;
}

DashboardCustomerItem DashboardCustomerItem::fromJson(const Json &json) {
    DashboardCustomerItem item;
    item.name = JsonReader::readText(json, {"name"});
    item.email = JsonReader::readText(json, {"email"});
    // These two are optional and get no fallback text, so the display can tell that the server
    // gave none.
    item.mobileNo = JsonReader::readOptionalText(json, {"mobile_no"});
    item.joinDate = JsonReader::readOptionalText(json, {"join_date"});
    return item;
}

DashboardHoliday DashboardHoliday::fromJson(const Json &json) {
    DashboardHoliday holiday;
    holiday.title = JsonReader::readText(json, {"title"});
    holiday.date = JsonReader::readText(json, {"date"});
    holiday.description = JsonReader::readOptionalText(json, {"description"});
    return holiday;
}

DashboardBusinessHour DashboardBusinessHour::fromJson(const Json &json) {
    DashboardBusinessHour hour;
    hour.day = JsonReader::readText(json, {"day"});
    hour.from = JsonReader::readText(json, {"from"});
    hour.to = JsonReader::readText(json, {"to"});
    return hour;
}

DashboardData DashboardData::fromJson(const Json &json) {
    const Json *data = JsonReader::find(json, {"data"});
    // Both branches are const Json objects, so this binds a reference without copying the answer;
    // it stays valid as long as `json` does. A `data` that is a list or null is passed over and
    // the outer object is read.
    const Json &source = data && data->is_object() ? *data : json;
    DashboardData dashboard;
    if (!source.is_object())
        return dashboard;
    // A section that is absent is not an error: its struct keeps the zeros it was created with.
    if (const Json *cards = JsonReader::find(source, {"summary_cards"}))
        dashboard.summaryCards = DashboardSummaryCards::fromJson(*cards);
    if (const Json *chart = JsonReader::find(source, {"services_chart"}))
        dashboard.servicesChart = DashboardServicesChart::fromJson(*chart);
    dashboard.upcomingServices = dashboardList<DashboardServiceItem>(source, {"upcoming_services"});
    dashboard.paidServices = dashboardList<DashboardServiceItem>(source, {"paid_services"});
    // The second key is an alternative name, not a supplement: an empty list under the first is a
    // value, so `recent_customers` is then not looked at.
    dashboard.recentCustomers = dashboardList<DashboardCustomerItem>(
        source, {"recently_joined_customers", "recent_customers"});
    dashboard.holidays = dashboardList<DashboardHoliday>(source, {"holidays"});
    dashboard.businessHours = dashboardList<DashboardBusinessHour>(source, {"business_hours"});
    return dashboard;
}
