/*
 * Builds made-up records, each function returning a JSON array of `count` objects shaped for one
 * kind of list. A loop index drives each record: it gives the ids and numbers and picks texts from
 * small constant tables by remainder, so names and states repeat in fixed cycles. Nothing is
 * random and no state changes between calls, so the same arguments give the same records again.
 * The administration benchmark needs that, as it calls adminRecords once for the answer it serves
 * and once for the bare view's rows. A count of zero gives an empty array.
 */
#include "bench_records.h"

#include <QStringList>

#include <string>

namespace BenchRecords {

// The first name changes with each index and the last name after every seven, so the 49 pairs
// repeat from index 49; the index at the end keeps the names distinct. Index 10 takes first[3] and
// last[1] and gives "Dev Iyer 10". The index must not be negative, because a negative remainder
// would read before the tables.
QString customerName(int i) {
    static const char *const first[] = {"Asha", "Bala", "Chitra", "Dev", "Esha", "Farhan", "Gita"};
    static const char *const last[] = {"Rao", "Iyer", "Nair", "Shah", "Das", "Khan", "Menon"};
    return QString::fromLatin1(first[i % 7]) + QLatin1Char(' ') +
           QString::fromLatin1(last[i / 7 % 7]) + QLatin1Char(' ') + QString::number(i);
}

// The id counts from 1 while the name, e-mail and mobile use the index from 0, so id "11" belongs
// to the customer whose name ends in 10.
Json customers(int count) {
    // Starts as an array and not as a plain Json, which would stay null for a count of zero and be
    // served as null instead of an empty list.
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // The split relies on customerName putting exactly two spaces in a name: part 0 is the
        // first name, and parts 1 and 2 are joined again as the last name, such as "Iyer 10". A
        // table entry with a space of its own would shift the parts and lose the number.
        const QStringList name = customerName(i).split(QLatin1Char(' '));
        list.push_back(
            Json{{"id", std::to_string(i + 1)},
                 {"firstname", name.at(0).toStdString()},
                 {"lastname", (name.at(1) + QLatin1Char(' ') + name.at(2)).toStdString()},
                 {"email", "customer" + std::to_string(i) + "@example.in"},
                 {"mobile", "98" + std::to_string(10000000 + i)},
                 {"address", std::to_string(i) + " MG Road, Kochi"},
                 {"vehicles_count", i % 4}});
    }
    return list;
}

// The vehicles in the shapes and sizes the development backend sends.
Json vehicles(int count) {
    // Brands and models are read with the same index, so their order must match: entry 3 pairs
    // Tata with Nexon. Adding a brand means adding its model at the same place and changing both
    // remainders.
    static const char *const brands[] = {"Maruti Suzuki", "Hyundai", "Honda", "Tata", "Bajaj"};
    static const char *const models[] = {"Swift", "Creta", "Activa", "Nexon", "Pulsar"};
    static const char *const fuels[] = {"Petrol", "Diesel", "CNG", "Electric"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // The customer id and the number in the customer's name come from the same expression and
        // must change together. They wrap after 300 vehicles, so indexes 0 and 300 both belong to
        // customer 1, which gives customers several vehicles in a long list.
        items.push_back(Json{{"id", i + 1},
                             {"customer_id", std::to_string(1 + i % 300)},
                             {"customer_name", "Customer " + std::to_string(1 + i % 300)},
                             {"vehicle_type", i % 3 ? "Car" : "Bike"},
                             {"vehicle_brand", brands[i % 5]},
                             {"modelname", models[i % 5]},
                             {"number_plate", "MH12AB" + n},
                             {"chassisno", "MA3CH" + n},
                             {"engineno", "EN" + n},
                             {"fuel_type", fuels[i % 4]},
                             {"color", "Pearl White"},
                             {"modelyear", "2019"},
                             {"odometerreading", "48,210 km"},
                             {"price", 550000.0},
                             {"branch_id", 1},
                             {"branch_name", "Pune Main"},
                             {"last_service_date", "2024-05-15"},
                             {"description", Json::array({"Dent on door", "New tyres"})}});
    }
    return items;
}

// Customer and status both follow the index modulo 4, so a given customer has the same status in
// every card. An invoice goes with even indexes, which are the "Open" and "Completed" cards; the
// service type runs on its own cycle of three, starting with "free".
Json jobCards(int count) {
    static const char *const customers[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    static const char *const states[] = {"Open", "In Progress", "Completed", "Gate Pass Issued"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        list.push_back(Json{{"id", i + 1},
                            {"job_no", "JC-" + n},
                            {"customer_name", customers[i % 4]},
                            {"number_plate", "MH12AB" + n},
                            {"vehicle_name", "Maruti Swift"},
                            {"service_type", i % 3 ? "paid" : "free"},
                            {"assignee_name", "Vikram Patil"},
                            {"service_date", "2026-03-01 10:00:00"},
                            {"status", states[i % 4]},
                            {"has_invoice", i % 2 == 0},
                            {"charge", 2500}});
    }
    return list;
}

// Pass n carries the job number, customer and number plate that jobCards gives its card n, so the
// two lists agree when they are built together. Changing the customers or the number formats in
// one means changing the other.
Json gatePasses(int count) {
    static const char *const customers[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // The doubled braces around a lone name, as for the security user, make an object with one
        // key. With single braces the pair would become an array of two strings.
        list.push_back(
            Json{{"id", i + 1},
                 {"gatepass_no", "GP-" + n},
                 {"job_no", "JC-" + n},
                 {"customer", {{"name", customers[i % 4]}, {"mobile_no", "98200" + n}}},
                 {"vehicle", {{"model", "Maruti Swift"}, {"number_plate", "MH12AB" + n}}},
                 {"created_at", "2026-03-01T10:00:00Z"},
                 {"out_date", "2026-03-01 18:00:00"},
                 {"security_user", {{"name", "Ramesh Jadhav"}}}});
    }
    return list;
}

// The products in the shapes and sizes the development backend sends.
Json products(int count) {
    static const char *const makers[] = {"Bosch", "Castrol", "Minda", "Exide", "MRF"};
    static const char *const units[] = {"Pcs", "Litre", "Set", "Kg"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // The price runs from 180 to 229 and the selling price from 250 to 319, so a product sells
        // for more than it costs at any index. The stock runs from 0 to 29, which leaves every
        // thirtieth product, the first one included, with none.
        items.push_back(Json{{"id", i + 1},
                             {"product_no", "PR-" + n},
                             {"name", std::string("Oil Filter ") + n},
                             {"product_type", makers[i % 5]},
                             {"manufacturer_name", makers[i % 5]},
                             {"unit_name", units[i % 4]},
                             {"price", 180 + i % 50},
                             {"selling_price", 250 + i % 70},
                             {"stock_quantity", i % 30},
                             {"supplier_name", "Malabar Auto Spares"},
                             {"product_date", "2026-11-02"},
                             {"tax_id", Json::array({1})}});
    }
    return items;
}

// `prefix` then `number`, appended: GCC 12 warns falsely (-Wrestrict) on the inlined
// `"P" + std::to_string(n)` in optimised builds.
std::string numbered(const char *prefix, int number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// Supplier id and name share the index modulo 4, so id 1 always goes with the first name in the
// table. The total and the second item's price both grow by 1 with each record.
Json purchases(int count) {
    static const char *const suppliers[] = {"Malabar Auto Spares", "Deccan Lubricants",
                                            "Karnataka Battery House", "Sai Tyres & Wheels"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(
            Json{{"id", i + 1},
                 {"purchase_no", numbered("P", 31000000 + i)},
                 {"supplier_id", i % 4 + 1},
                 {"supplier_name", suppliers[i % 4]},
                 {"date", "2026-11-02"},
                 {"mobile", numbered("98", 10000000 + i)},
                 {"total_amount", 1200.5 + i},
                 {"paid_amount", i % 3 ? 0 : 600},
                 {"payment_status", i % 3},
                 {"items",
                  Json::array(
                      {Json{{"product_id", 1}, {"name", "Oil Filter"}, {"qty", 4}, {"price", 180}},
                       Json{{"product_id", 3},
                            {"name", "Engine Oil 5W-30"},
                            {"qty", 1},
                            {"price", 520.5 + i}}})}});
    }
    return list;
}

Json partSales(int count) {
    static const char *const customers[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    static const char *const modes[] = {"Cash", "UPI", "Card"};
    static const char *const parts[] = {"Engine Oil 5W-30", "Battery 35Ah", "Oil Filter",
                                        "Brake Pad Set", "Coolant"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // The day is 10 plus a remainder of 18, so it stays between 10 and 27: two digits without
        // padding and valid in any month. The item's product id and name share the index modulo 5,
        // and the item ids are the odd numbers 1, 3, 5, so they don't repeat across sales.
        list.push_back(Json{{"id", i + 1},
                            {"bill_no", "SP" + std::to_string(100000 + i)},
                            {"date", "2026-12-" + std::to_string(10 + i % 18)},
                            {"customer", {{"id", i % 4 + 1}, {"name", customers[i % 4]}}},
                            {"total_amount", 250.5 + i % 900},
                            {"payment", modes[i % 3]},
                            {"payment_status", i % 3},
                            {"items", Json::array({Json{{"id", i * 2 + 1},
                                                        {"product_id", i % 5 + 1},
                                                        {"product_name", parts[i % 5]},
                                                        {"qty", 1 + i % 3},
                                                        {"price", 250.5}}})}});
    }
    return list;
}

Json vehicleSales(int count) {
    static const char *const vehicles[] = {"Tata Nexon XZ+", "Honda Activa 6G", "Maruti Swift VXi",
                                           "Royal Enfield Classic 350", "Hyundai Creta SX"};
    static const char *const buyers[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // The price has 97 steps, from 80000 to 1280048, and is kept in a variable because the
        // down payment is a quarter of it. Index 2 gives a price of 105001 and a down payment of
        // 26250.25.
        const double price = 80000 + (i % 97) * 12500.5;
        // The customer id wraps after 400 and the name after 4. As 400 is a multiple of 4, an id
        // keeps the same name each time it returns: indexes 4 and 404 both give id "5" and "Asha
        // Rao".
        list.push_back(Json{{"id", i + 1},
                            {"bill_number", "VSL-2026-" + std::to_string(1000 + i)},
                            {"customer_id", std::to_string(i % 400 + 1)},
                            {"customer_name", buyers[i % 4]},
                            {"customer_mobile", "98" + std::to_string(10000000 + i)},
                            {"vehicle_name", vehicles[i % 5]},
                            {"vehicle_type", "SUV"},
                            {"vehicle_reg_no", "MH12AB" + std::to_string(1000 + i)},
                            {"salesperson", "Vikram Patil"},
                            {"sale_date", "2026-11-02"},
                            {"price", price},
                            {"discount", 1000.0},
                            {"down_payment", price / 4},
                            {"free_coupons", 3},
                            {"payment_type", "UPI"},
                            {"status", i % 3 ? "Completed" : "Pending"}});
    }
    return list;
}

Json taxRecords(int count) {
    static const char *const models[] = {"Honda City", "Tata Nexon", "Maruti Swift",
                                         "Royal Enfield Classic", "Hyundai Creta"};
    static const char *const owners[] = {"Asha Rao", "Bala Iyer", "Chitra Nair", "Dev Shah"};
    static const char *const statuses[] = {"Valid", "Expiring Soon", "Expired"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // The model, owner and status tables have 5, 4 and 3 entries, so a combination of the
        // three comes back only after 60 records.
        list.push_back(
            Json{{"id", i + 1},
                 {"vehicle_id", i + 1},
                 {"vehicle",
                  {{"model_name", models[i % 5]}, {"number_plate", "MH12AB" + std::to_string(i)}}},
                 {"customer", {{"name", owners[i % 4]}}},
                 {"registration_tax", 1000 + i % 900},
                 {"number_plate_charge", 500.5},
                 {"muncipal_road_tax", 249.6},
                 {"status", statuses[i % 3]}});
    }
    return list;
}

// `list` chooses the record shape and follows the numbering of ADMIN_LIST: 0 custom fields, 1
// notes, 2 branches. Any other value gives e-mail templates, so a new list needs its own case
// before the default.
Json adminRecords(int list, int count) {
    static const char *const kinds[] = {"Vehicle", "Supplier", "Invoice", "Customer"};
    Json records = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        switch (list) {
        case 0:
            records.push_back({{"id", i + 1},
                               {"form_name", "Customer"},
                               {"label", "Field " + n},
                               {"type", "Textbox"},
                               {"always_visable", i % 2 ? "yes" : "no"}});
            break;
        case 1:
            // Every fourth note, from the first on, has the entity type "Vehicle", the value the
            // administration benchmark passes to the notes' filter. Renaming it here means
            // changing that benchmark too.
            records.push_back({{"id", i + 1},
                               {"notes", "Note " + n},
                               {"created_at", "2026-11-02T09:00:00Z"},
                               {"created_by", "Anand Varma"},
                               {"entity_type", kinds[i % 4]}});
            break;
        case 2:
            records.push_back({{"id", i + 1},
                               {"branch_name", "Branch " + n},
                               {"branch_code", "BR-" + n},
                               {"branch_address", n + " MG Road"},
                               {"contact_number", "020400" + n},
                               {"branch_email", "b" + n + "@garage.test"},
                               {"total_staff", i % 20},
                               {"total_vehicles", i % 90},
                               {"branch_status", 1}});
            break;
        default:
            records.push_back({{"id", i + 1},
                               {"notification_label", "Template " + n},
                               {"subject", "Subject " + n},
                               {"is_send", i % 2}});
            break;
        }
    }
    return records;
}

Json invoices(int count) {
    static const char *const customers[] = {"Asha Kulkarni", "Ravi Deshpande", "Meera Patil",
                                            "Vikram Joshi"};
    static const char *const vehicles[] = {"Maruti Swift MH12AB1234", "Honda Activa KA05EF2211",
                                           "Tata Nexon MH14GH7788", "Royal Enfield KA01JK4455"};
    static const char *const methods[] = {"Cash", "UPI", "Card"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        // Computed once so that a fully paid invoice's paid amount equals its grand total exactly.
        const double grand = 1180.5 + i;
        // The paid amount and the status code test the same remainder and must stay in step. Index
        // 0 pays its whole 1180.5 with code 2, index 1 pays 500 of 1181.5 with code 1, and index 2
        // pays nothing with code 0. The smallest grand total is 1180.5, so 500 is always a part
        // payment.
        list.push_back(Json{{"id", i + 1},
                            {"invoice_number", numbered("INV-2026-", 10000 + i)},
                            {"jobNo", numbered("JOB-", 5000 + i)},
                            {"customer_name", customers[i % 4]},
                            {"vehicle_name", vehicles[i % 4]},
                            {"date", "2026-11-02"},
                            {"payment_type", methods[i % 3]},
                            {"total_amount", 1000 + i},
                            {"grand_total", grand},
                            {"paid_amount", i % 3 == 0   ? grand
                                            : i % 3 == 1 ? 500.0
                                                         : 0.0},
                            {"payment_status_code", i % 3 == 0   ? 2
                                                    : i % 3 == 1 ? 1
                                                                 : 0},
                            {"type_code", i % 3}});
    }
    return list;
}

// The grand total equals the amount of the single item, 1500.5 plus the index, so the three
// expressions must change together. The status code is the position of the status text in its
// table: 0 is "Pending", 1 "Approved" and 2 "Rejected".
Json quotations(int count) {
    static const char *const customers[] = {"Rohan Deshpande", "Priya Kulkarni", "Sandeep Gowda",
                                            "Anita Shetty"};
    static const char *const vehicles[] = {"Maruti Swift", "Honda Activa 6G", "Royal Enfield",
                                           "Tata Nexon"};
    static const char *const statuses[] = {"Pending", "Approved", "Rejected"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"id", i + 1},
                            {"quotation_no", numbered("QUO-2026-", 10000 + i)},
                            {"customer_id", i % 4 + 1},
                            {"customer_name", customers[i % 4]},
                            {"vehicle_name", vehicles[i % 4]},
                            {"job_no", numbered("QJOB-", 50000 + i)},
                            {"date", "2026-11-02"},
                            {"grand_total", 1500.5 + i},
                            {"status", statuses[i % 3]},
                            {"status_code", i % 3},
                            {"items", Json::array({Json{{"description", "Brake pads"},
                                                        {"qty", 1},
                                                        {"rate", 1500.5 + i},
                                                        {"amount", 1500.5 + i}}})}});
    return list;
}

} // namespace BenchRecords
