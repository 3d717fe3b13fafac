/*
 * Supplies the choices and next bill number for a vehicle sale form, and fills an empty store with
 * sample sales. metadata() only reads the store and answers one path; seed() writes the samples
 * with dates counted back from today. Both work on the same sales collection, so seeded sales
 * count towards the next bill number.
 */
#include "vehicle_sales_routes.h"

#include "record_store.h"

#include <QDate>
#include <QString>

namespace VehicleSalesRoutes {

namespace {

const QString kSales = QStringLiteral("/vehicle-sales");

Json arrayOf(const QList<Json> &records) {
    Json list = Json::array();
    for (const Json &record : records)
        list.push_back(record);
    return list;
}

// The amounts agree in each sale: price less discount and down payment leaves the remaining
// amount, as in 1145000 - 25000 - 300000 = 820000. The sale date is missing here because seed()
// adds it.
const char *const kSeedSales = R"json([
  {"bill_number": "VSL-2025-0141", "customer_id": "1", "customer_name": "Aarav Sharma",
   "customer_mobile": "9876500001", "vehicle_name": "Tata Nexon XZ+", "vehicle_type": "SUV",
   "vehicle_reg_no": "MH12QR4410", "salesperson": "Vikram Patil", "price": 1145000.0,
   "discount": 25000.0, "down_payment": 300000.0, "remaining_amount": 820000.0,
   "free_coupons": 3, "payment_type": "Bank Loan / HDFC", "status": "Completed",
   "branch_id": "1", "branch_name": "Pune Main"},
  {"bill_number": "VSL-2025-0158", "customer_id": "2", "customer_name": "Priya Nair",
   "customer_mobile": "9876500002", "vehicle_name": "Honda Activa 6G", "vehicle_type": "Scooter",
   "vehicle_reg_no": "MH12ST0932", "salesperson": "Sales Executive", "price": 82500.0,
   "discount": 1500.0, "down_payment": 81000.0, "remaining_amount": 0.0, "free_coupons": 5,
   "payment_type": "UPI", "status": "Completed", "branch_id": "1", "branch_name": "Pune Main"},
  {"bill_number": "VSL-2025-0163", "customer_id": "3", "customer_name": "Rohan Mehta",
   "customer_mobile": "9876500003", "vehicle_name": "Maruti Swift VXi (pre-owned)",
   "vehicle_type": "Hatchback", "vehicle_reg_no": "KA01MN7781", "salesperson": "Sneha Kulkarni",
   "price": 465000.75, "discount": 10000.0, "down_payment": 100000.0,
   "remaining_amount": 355000.75, "free_coupons": 2, "payment_type": "Cheque",
   "status": "Pending", "branch_id": "2", "branch_name": "Bengaluru East"}
])json";

} // namespace

// Any other path gives no value, which tells the caller that the request is not answered here.
std::optional<Json> metadata(const RecordStore &store, const QStringList &segments) {
    if (segments != QStringList{QStringLiteral("vehicle-sales"), QStringLiteral("metadata")})
        return std::nullopt;
    // The number of stored sales plus one, padded to six digits: three sales give "VS000004".
    const QString nextBill =
        QStringLiteral("VS%1").arg(store.list(kSales).size() + 1, 6, 10, QLatin1Char('0'));
    Json methods = Json::array();
    int id = 0;
    // Ids run from 1 in this order, so a method added in front would renumber the rest.
    for (const char *name : {"Cash", "UPI", "Cheque", "Bank Loan / HDFC"})
        methods.push_back(Json{{"id", ++id}, {"name", name}});
    return Json{{"bill_no", nextBill.toStdString()},
                {"customers", arrayOf(store.list(QStringLiteral("/users/customers")))},
                {"employees", arrayOf(store.list(QStringLiteral("/users/employees")))},
                {"vehicles", arrayOf(store.list(QStringLiteral("/vehicles")))},
                {"brands", Json::array()},
                {"colors", Json::array()},
                {"branches", arrayOf(store.list(QStringLiteral("/branch")))},
                {"payment_methods", methods}};
}

// Does nothing once a sale exists, so a second call neither doubles the samples nor moves their
// dates.
void seed(RecordStore &store) {
    if (!store.list(kSales).isEmpty())
        return;
    store.ensureCollection(kSales);
    const QDate today = QDate::currentDate();
    // Steps down by 25 for each sale, so the three are dated 60, 35 and 10 days ago, oldest first.
    int daysAgo = 60;
    for (Json sale : Json::parse(kSeedSales)) {
        sale["sale_date"] =
            today.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        daysAgo -= 25;
        store.create(kSales, sale);
    }
}

} // namespace VehicleSalesRoutes
