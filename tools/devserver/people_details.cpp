/*
 * Builds the detail answer for one person under "/users/": the person's own record, the names of
 * their places, and the records elsewhere that point at them by id. personDetail picks the kind
 * from the path, and the helper rows fill in names, plates and dates that a linked record did not
 * bring itself. The other entry points shape customer rows for lists, adapt a sent form to the
 * stored field names, and seed the linked collections. Details are put together afresh from the
 * store on each request. The one thing kept between calls is the count of vehicles per customer,
 * which is tied to the store's revision.
 */
#include "people_details.h"

#include "documents.h"
#include "record_store.h"
#include "route_answers.h"

#include <QDate>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// These are the collection paths the store is asked for. Those of services, job cards, quotations
// and invoices must stay equal to the keys in the seeds below, or the details would look in a
// different collection from the one seeded.
const QString kCustomers = QStringLiteral("/users/customers");
const QString kVehicles = QStringLiteral("/vehicles");
const QString kServices = QStringLiteral("/services");
const QString kJobCards = QStringLiteral("/jobcards");
const QString kQuotations = QStringLiteral("/quotations");
const QString kInvoices = QStringLiteral("/invoices");

// The people collections with a detail, and the key their record goes under.
struct PersonKind {
    // The same word serves twice: it is the second segment of the request path and the end of the
    // collection path after "/users/".
    const char *collection;
    // The answer's key can differ from the path, as "support-staff" does from "support_staff".
    // personDetail also chooses the customer and employee details by it.
    const char *key;
};

// A kind added here gets the plain detail of staffDetail unless personDetail is given a branch for
// its key.
constexpr PersonKind kKinds[] = {
    {"customers", "customer"},
    {"employees", "employee"},
    {"support-staff", "support_staff"},
    {"accountants", "accountant"},
};

// Reads a field as text whatever its JSON type, so that ids can be compared even when one record
// holds 1 and another "1". A missing field, a null and a record that is not an object all give an
// empty string, which callers treat as "not given".
QString text(const Json &record, const char *key) {
    if (!record.is_object())
        return {};
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Numbers and booleans take their JSON spelling: 1 becomes "1", and a float 5000.0 becomes
    // "5000.0", which would not match "5000".
    return QString::fromStdString(it->dump());
}

// A null counts as absent here, as it does in text().
bool has(const Json &record, const char *key) {
    const auto it = record.find(key);
    return it != record.end() && !it->is_null();
}

// Sets the key to the text unless the record brings a value of its own.
void fill(Json &record, const char *key, const QString &value) {
    // An empty string is a value of its own and stays, while a null is replaced. The key is set
    // even when the given text is empty, so a row can end up with "" rather than without the key.
    if (!has(record, key))
        record[key] = value.toStdString();
}

// The records of a collection whose field holds the id.
QList<Json> recordsOf(const RecordStore &store, const QString &collection, const char *field,
                      const QString &id) {
    // Goes through the whole collection, as the links are plain fields without an index. Records
    // without the field read as empty text, so they match only an empty id.
    QList<Json> found;
    for (const Json &record : store.list(collection)) {
        if (text(record, field) == id)
            found.append(record);
    }
    return found;
}

// Starts from an explicit array because a default Json is null: a person without any linked
// records must give [] and not null.
Json toArray(const QList<Json> &records) {
    Json list = Json::array();
    for (const Json &record : records)
        list.push_back(record);
    return list;
}

// The name of the place with this id in the branch reference data's list.
QString placeName(const DocumentStore &documents, const char *list, const QString &id) {
    // Without this check an empty id would match a place that has no id of its own.
    if (id.isEmpty())
        return {};
    const std::optional<Json> metadata = documents.get(QStringLiteral("/branch/metadata"));
    // Reference data that is absent, or lacks this list, leaves the name empty, and placeOf then
    // goes on to its last choice.
    if (!metadata || !metadata->contains(list) || !metadata->at(list).is_array())
        return {};
    for (const Json &place : metadata->at(list)) {
        if (text(place, "id") == id)
            return text(place, "name");
    }
    return {};
}

// The record's place name: its own name field, else the name of its id, else a name it keeps
// under the plain key (what the customer form sends).
QString placeOf(const Json &record, const DocumentStore &documents, const char *nameKey,
                const char *idKey, const char *list, const char *plainKey) {
    // The first name that is not empty wins. A record with only "city_id" takes the name from the
    // "cities" list; if that id is not listed there, the text under "city" is used as it stands.
    QString name = text(record, nameKey);
    if (name.isEmpty())
        name = placeName(documents, list, text(record, idKey));
    if (name.isEmpty())
        name = text(record, plainKey);
    return name;
}

// Works like placeOf, but the branch is looked up among the store's branch records instead of the
// reference data, so a renamed branch shows its new name unless the record carries a name itself.
QString branchNameOf(const Json &record, const RecordStore &store) {
    QString name = text(record, "branch_name");
    if (!name.isEmpty())
        return name;
    // The id may stand under "branch_id" or still under "branch", the key that peopleWrite renames
    // when a form is saved.
    QString id = text(record, "branch_id");
    if (id.isEmpty())
        id = text(record, "branch");
    if (id.isEmpty())
        return {};
    const std::optional<Json> branch = store.find(QStringLiteral("/branch"), id);
    return branch ? text(*branch, "branch_name") : QString();
}

} // namespace

// Writes the names into the target, which need not be the record they are read from: the customer
// and staff details put them beside the person, the employee detail inside.
void putPlaces(Json &target, const Json &record, const RecordStore &store,
               const DocumentStore &documents) {
    const QString country =
        placeOf(record, documents, "country_name", "country_id", "countries", "country");
    const QString state = placeOf(record, documents, "state_name", "state_id", "states", "state");
    const QString city = placeOf(record, documents, "city_name", "city_id", "cities", "city");
    const QString branch = branchNameOf(record, store);
    // A name that could not be found is left out, so whatever the target already holds under that
    // key is not overwritten by an empty text.
    if (!country.isEmpty())
        target["country_name"] = country.toStdString();
    if (!state.isEmpty())
        target["state_name"] = state.toStdString();
    if (!city.isEmpty())
        target["city_name"] = city.toStdString();
    if (!branch.isEmpty())
        target["branch_name"] = branch.toStdString();
}

namespace {

// Only the first ten characters are read, so "2024-05-10 10:00" and "2024-05-11T17:25:00Z" both
// give their day. A missing or malformed date gives an invalid QDate, which callers test before
// using it.
QDate dateOf(const Json &record, const char *key) {
    return QDate::fromString(text(record, key).left(10), Qt::ISODate);
}

// The C locale keeps the month names English on any machine: 2024-05-11 becomes "11 May 2024".
QString shownDate(const QDate &date) {
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("dd MMM yyyy")) : QString();
}

// Brand and model each have two possible keys, and the second is read only when the first is
// empty.
QString vehicleName(const Json &vehicle) {
    QString brand = text(vehicle, "vehicle_brand");
    if (brand.isEmpty())
        brand = text(vehicle, "brand_name");
    QString model = text(vehicle, "modelname");
    if (model.isEmpty())
        model = text(vehicle, "model_name");
    // Trimming removes the space that is left over when either the brand or the model is missing.
    return (brand + QLatin1Char(' ') + model).trimmed();
}

// Customers and employees may keep the first name under "firstname" or "name"; a missing last name
// leaves no trailing space.
QString personName(const Json &person) {
    QString first = text(person, "firstname");
    if (first.isEmpty())
        first = text(person, "name");
    return (first + QLatin1Char(' ') + text(person, "lastname")).trimmed();
}

// Follows an id held by one record into another collection. An empty id ends the search before the
// store is asked, so "no link" and "link to a record that is gone" both come back as no value.
std::optional<Json> linked(const RecordStore &store, const QString &collection, const Json &record,
                           const char *key) {
    const QString id = text(record, key);
    return id.isEmpty() ? std::nullopt : store.find(collection, id);
}

// Takes the vehicle by value, since the fields are added to a copy and the stored record must stay
// as it is. The other row functions do the same.
Json vehicleRow(Json vehicle) {
    const QString name = vehicleName(vehicle);
    fill(vehicle, "brand_model_name", name);
    fill(vehicle, "brand_name", text(vehicle, "vehicle_brand"));
    return vehicle;
}

// A job card, quotation or service with the vehicle's name and plate it shows.
void fillVehicle(Json &row, const RecordStore &store) {
    // A row without a vehicle id, or whose vehicle is no longer held, keeps just what it brought.
    const std::optional<Json> vehicle = linked(store, kVehicles, row, "vehicle_id");
    if (!vehicle)
        return;
    // The same name goes under two keys, and each is filled separately, so a row that brings one
    // of them still gets the other.
    fill(row, "brand_model_name", vehicleName(*vehicle));
    fill(row, "vehicle_name", vehicleName(*vehicle));
    fill(row, "number_plate", text(*vehicle, "number_plate"));
}

// Adds what a job card's row shows: the vehicle, a badge with month and day, and the status text.
// The badge comes from "service_date", or from the card's own "in_date" if the first gives no
// valid date.
Json jobCardRow(Json jobCard, const RecordStore &store) {
    fillVehicle(jobCard, store);
    QDate date = dateOf(jobCard, "service_date");
    if (!date.isValid())
        date = dateOf(jobCard, "in_date");
    if (date.isValid()) {
        // Month and day are separate texts: 2026-01-08 gives "Jan" and "8", the day without a
        // leading zero.
        fill(jobCard, "date_badge_month", QLocale::c().toString(date, QStringLiteral("MMM")));
        fill(jobCard, "date_badge_day", QString::number(date.day()));
    }
    fill(jobCard, "status_text", text(jobCard, "status"));
    return jobCard;
}

// An amount as the customer's tabs print it: 5000 rather than 5000.0, paise kept.
Json wholeWhereWhole(const Json &amount) {
    // The limit of 1e15 keeps the conversion to qint64 well inside its range and inside the span
    // where a double holds whole numbers exactly. So 5000.0 becomes 5000, while 99.5, an infinity
    // and anything that is not a float are returned unchanged.
    if (amount.is_number_float() && amount.get<double>() == std::trunc(amount.get<double>()) &&
        std::fabs(amount.get<double>()) < 1e15)
        return qint64(amount.get<double>());
    return amount;
}

// Serves quotations, invoices and payments alike: the vehicle's fields, and a printed date from
// "date" or, failing that, from "created_at".
Json datedRow(Json row, const RecordStore &store) {
    fillVehicle(row, store);
    QDate date = dateOf(row, "date");
    if (!date.isValid())
        date = dateOf(row, "created_at");
    // With neither date valid the row goes without "formatted_date", instead of carrying an empty
    // one.
    if (date.isValid())
        fill(row, "formatted_date", shownDate(date));
    return row;
}

// The customer's name is looked up for the row, but a "customer_name" the service brings is kept,
// even if the customer has been renamed since.
Json serviceRow(Json service, const RecordStore &store) {
    fillVehicle(service, store);
    if (const std::optional<Json> customer = linked(store, kCustomers, service, "customer_id"))
        fill(service, "customer_name", personName(*customer));
    return service;
}

// The customer with the number of vehicles the vehicle records give, when there are any.
Json countedCustomer(Json customer, const RecordStore &store) {
    const QList<Json> vehicles = store.list(kVehicles);
    // With no vehicle held at all, counting would set every customer to 0, so a count the customer
    // record brings is left standing. peopleRowView makes the same exception, which keeps list and
    // detail in agreement.
    if (vehicles.isEmpty())
        return customer;
    const QString id = text(customer, "id");
    // Once there are vehicles, the count replaces any stored one, also when it comes to 0 for this
    // customer.
    customer["vehicles_count"] =
        std::count_if(vehicles.cbegin(), vehicles.cend(),
                      [&id](const Json &vehicle) { return text(vehicle, "customer_id") == id; });
    return customer;
}

// Gathers the customer and everything linked by "customer_id". The id is the one from the request
// path, and recordsOf compares it as text.
Json customerDetail(const Json &customer, const QString &id, const RecordStore &store,
                    const DocumentStore &documents) {
    Json detail = Json::object();
    detail["customer"] = countedCustomer(customer, store);
    // The place names go beside the "customer" object, at the top of the detail, unlike those of
    // an employee.
    putPlaces(detail, customer, store, documents);

    QList<Json> vehicles;
    for (const Json &vehicle : recordsOf(store, kVehicles, "customer_id", id))
        vehicles.append(vehicleRow(vehicle));
    QList<Json> jobCards;
    for (const Json &jobCard : recordsOf(store, kJobCards, "customer_id", id))
        jobCards.append(jobCardRow(jobCard, store));
    QList<Json> quotations;
    for (const Json &quotation : recordsOf(store, kQuotations, "customer_id", id))
        quotations.append(datedRow(quotation, store));
    QList<Json> invoices;
    for (const Json &invoice : recordsOf(store, kInvoices, "customer_id", id))
        invoices.append(datedRow(invoice, store));
    // The money received is the payments recorded on the invoices: an invoice deleted takes its
    // payments with it, here as in the receipts.
    QList<Json> payments;
    for (const Json &invoice : recordsOf(store, kInvoices, "customer_id", id)) {
        // Invoices without a list of payments are passed over; they still appear among the
        // invoices above.
        const auto records = invoice.find("payment_records");
        if (records == invoice.end() || !records->is_array())
            continue;
        for (const Json &payment : *records) {
            // The check must come before the reads below, as value() throws on anything but an
            // object.
            if (!payment.is_object())
                continue;
            // The row's id joins both ids, so payment 1 of invoice 2 becomes "2-1" and cannot
            // clash with payment 1 of another invoice. The payment's "payment_date" is renamed to
            // "date" because datedRow looks there. No vehicle id is passed on, so datedRow adds
            // only the printed date.
            payments.append(datedRow(
                Json{{"id", utf8(text(invoice, "id") + QLatin1Char('-') + text(payment, "id"))},
                     {"invoice_number", invoice.value("invoice_number", Json(""))},
                     {"customer_id", utf8(id)},
                     {"amount", wholeWhereWhole(payment.value("amount", Json(0)))},
                     {"payment_method", payment.value("payment_type", Json())},
                     {"date", payment.value("payment_date", Json())},
                     {"payment_status", "Paid"}},
                store));
        }
    }

    detail["vehicles"] = toArray(vehicles);
    detail["job_cards"] = toArray(jobCards);
    detail["quotations"] = toArray(quotations);
    detail["invoices"] = toArray(invoices);
    detail["payments"] = toArray(payments);
    // Always sent as an empty list, so the key is present in each customer detail.
    detail["notes"] = Json::array();
    return detail;
}

// Splits the services assigned to the employee into free and paid, each with its customer's name
// and its vehicle.
Json employeeDetail(const Json &employee, const QString &id, const RecordStore &store,
                    const DocumentStore &documents) {
    // The employee's place names live inside the employee object.
    Json inner = employee;
    // Reads from the untouched employee and writes into the copy, so the names found do not affect
    // the lookups that follow.
    putPlaces(inner, employee, store, documents);
    QList<Json> free;
    QList<Json> paid;
    for (const Json &service : recordsOf(store, kServices, "assign_to", id)) {
        // Only "free", in any letter case, counts as free; every other type, and a missing one,
        // goes to the paid list. With the seeds alone, employee 1 has no free and six paid
        // services, and employee 2 has three of each.
        const bool isFree =
            text(service, "service_type").compare(QLatin1String("free"), Qt::CaseInsensitive) == 0;
        (isFree ? free : paid).append(serviceRow(service, store));
    }
    Json detail = Json::object();
    detail["employee"] = inner;
    detail["free_services"] = toArray(free);
    detail["paid_services"] = toArray(paid);
    detail["custom_fields"] = Json::array();
    detail["repeat_jobs"] = Json::array();
    return detail;
}

// The detail for kinds without linked records. The key comes from kKinds, so one function serves
// support staff and accountants.
Json staffDetail(const char *key, const Json &person, const RecordStore &store,
                 const DocumentStore &documents) {
    Json detail = Json::object();
    detail[key] = person;
    putPlaces(detail, person, store, documents);
    detail["custom_fields"] = Json::array();
    return detail;
}

// ---- Seeds -----------------------------------------------------------------------------------

const char *const kRelatedSeeds = R"json(
{
  "/services": [
    {"id": "1", "job_no": "JC-0001", "customer_id": "1", "vehicle_id": "1",
     "service_date": "2024-05-10", "service_category": "General Servicing", "service_type": "paid",
     "assign_to": "1", "assignee_name": "Vikram Patil", "status": "Completed", "charge": 4720,
     "branch_id": 1, "kms_run": "48210"},
    {"id": "2", "job_no": "JC-0002", "customer_id": "3", "vehicle_id": "2",
     "service_date": "2024-06-02", "service_category": "Brake Inspection", "service_type": "free",
     "assign_to": "2", "assignee_name": "Sneha Kulkarni", "status": "In Progress", "charge": 0,
     "branch_id": 2, "kms_run": "28730"},
    {"id": "3", "job_no": "JC-0003", "customer_id": "2", "vehicle_id": "5",
     "service_date": "2026-01-08", "service_category": "Oil Change & Chain Lube",
     "service_type": "paid", "assign_to": "1", "assignee_name": "Vikram Patil",
     "status": "Completed", "charge": 1850, "branch_id": 1, "title": "Oil and filter change",
     "kms_run": "32750", "markers": [{"x": 120.5, "y": 88.0, "number": 1, "point": 1,
     "color": "red"}, {"x": 310.0, "y": 95.25, "number": 2, "point": 2, "color": "orange"}],
     "car_detail": "Scratch on the left door; tyres at 60%",
     "notes": [{"note_text": "Customer asked for the old filter back.", "internal": 0,
                "shared": 1, "created_at": "2026-01-08 10:15"}]},
    {"id": "4", "job_no": "JC-0004", "customer_id": "1", "vehicle_id": "4",
     "service_date": "2026-01-15", "service_category": "Brake Overhaul & Suspension",
     "service_type": "repeat", "assign_to": "2", "assignee_name": "Sneha Kulkarni",
     "status": "In Progress", "charge": 3200, "branch_id": 1, "title": "Rear brake noise again",
     "kms_run": "15320"},
    {"id": "5", "job_no": "JC-0005", "customer_id": "3", "vehicle_id": "7",
     "service_date": "2026-01-22", "service_category": "Electrical & AC Repair",
     "service_type": "paid", "assign_to": "1", "assignee_name": "Vikram Patil", "status": "Open",
     "charge": 5600, "branch_id": 2, "title": "AC not cooling", "kms_run": "41200",
     "markers": [{"x": 200.0, "y": 60.0, "number": 1, "point": 1, "color": "red"}]},
    {"id": "6", "job_no": "JC-0006", "customer_id": "2", "vehicle_id": "6",
     "service_date": "2026-02-02", "service_category": "General Servicing", "service_type": "free",
     "assign_to": "2", "assignee_name": "Sneha Kulkarni", "status": "Completed", "charge": 0,
     "branch_id": 1, "title": "First free service", "kms_run": "8900"},
    {"id": "7", "job_no": "JC-0007", "customer_id": "1", "vehicle_id": "9",
     "service_date": "2026-02-11", "service_category": "Engine Diagnostics",
     "service_type": "paid", "assign_to": "1", "assignee_name": "Vikram Patil",
     "status": "Pending", "charge": 2450, "branch_id": 1, "title": "Check engine light",
     "kms_run": "76340"},
    {"id": "8", "job_no": "JC-0008", "customer_id": "3", "vehicle_id": "8",
     "service_date": "2026-02-19", "service_category": "Denting & Painting",
     "service_type": "paid", "assign_to": "2", "assignee_name": "Sneha Kulkarni",
     "status": "In Progress", "charge": 14800, "branch_id": 2, "title": "Front bumper dent",
     "kms_run": "12050", "markers": [{"x": 90.0, "y": 140.0, "number": 1, "point": 1,
     "color": "red"}, {"x": 95.5, "y": 150.0, "number": 2, "point": 2, "color": "red"},
     {"x": 400.0, "y": 120.0, "number": 3, "point": 3, "color": "blue"}]},
    {"id": "9", "job_no": "JC-0009", "customer_id": "2", "vehicle_id": "10",
     "service_date": "2026-03-01", "service_category": "General Servicing", "service_type": "paid",
     "assign_to": "1", "assignee_name": "Vikram Patil", "status": "Open", "charge": 6200,
     "branch_id": 1, "title": "Periodic maintenance", "kms_run": "22480"},
    {"id": "10", "job_no": "JC-0010", "customer_id": "1", "vehicle_id": "11",
     "service_date": "2026-03-04", "service_category": "Oil Change & Chain Lube",
     "service_type": "repeat", "assign_to": "2", "assignee_name": "Sneha Kulkarni",
     "status": "Completed", "charge": 650, "branch_id": 1, "title": "Engine oil top-up",
     "kms_run": "11890"},
    {"id": "11", "job_no": "JC-0011", "customer_id": "3", "vehicle_id": "3",
     "service_date": "2026-03-09", "service_category": "Brake Overhaul & Suspension",
     "service_type": "paid", "assign_to": "1", "assignee_name": "Vikram Patil", "status": "Open",
     "charge": 2900, "branch_id": 2, "title": "Brake shoe replacement", "kms_run": "15400"},
    {"id": "12", "job_no": "JC-0012", "customer_id": "2", "vehicle_id": "12",
     "service_date": "2026-03-12", "service_category": "Electrical & AC Repair",
     "service_type": "free", "assign_to": "2", "assignee_name": "Sneha Kulkarni",
     "status": "Pending", "charge": 0, "branch_id": 1, "title": "Battery warning light",
     "kms_run": "3150"}
  ],
  "/jobcards": [
    {"id": "1", "job_no": "JC-0001", "service_id": "1", "customer_id": "1",
     "customer_name": "Aarav Sharma", "vehicle_id": "1", "service_date": "2024-05-10",
     "service_type": "paid", "assign_to": "1", "assigned_to": "Vikram Patil",
     "status": "Gate Pass Issued", "done_status_code": 1, "has_invoice": true, "sales_id": "1",
     "charge": 4720, "branch_id": 1, "jobcard_details": {"in_date": "2024-05-10 10:00",
     "out_date": "2024-05-10 18:00", "kms_run": "48210"}, "gatepass_no": "GP-0001"},
    {"id": "2", "job_no": "JC-0002", "service_id": "2", "customer_id": "3",
     "customer_name": "Rohan Mehta", "vehicle_id": "2", "service_date": "2024-06-02",
     "service_type": "free", "assign_to": "2", "assigned_to": "Sneha Kulkarni",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 0,
     "branch_id": 2, "jobcard_details": {"in_date": "2024-06-02 10:00", "out_date": null,
     "kms_run": "28730"}},
    {"id": "3", "job_no": "JC-0003", "service_id": "3", "customer_id": "2",
     "customer_name": "Priya Nair", "vehicle_id": "5", "service_date": "2026-01-08",
     "service_type": "paid", "assign_to": "1", "assigned_to": "Vikram Patil",
     "status": "Gate Pass Issued", "done_status_code": 1, "has_invoice": true, "sales_id": "3",
     "charge": 1850, "branch_id": 1, "title": "Oil and filter change",
     "jobcard_details": {"in_date": "2026-01-08 10:00", "out_date": "2026-01-08 18:00",
     "kms_run": "32750"}, "products": [{"product_id": "1",
     "product_name": "Engine oil 10W-30 (1 L)", "qty": 3, "price": 450}, {"product_id": "2",
     "product_name": "Oil filter", "qty": 1, "price": 250}],
     "laborItems": [{"description": "Oil change labour", "charge": 250}],
     "gatepass_no": "GP-0002"},
    {"id": "4", "job_no": "JC-0004", "service_id": "4", "customer_id": "1",
     "customer_name": "Aarav Sharma", "vehicle_id": "4", "service_date": "2026-01-15",
     "service_type": "repeat", "assign_to": "2", "assigned_to": "Sneha Kulkarni",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 3200,
     "branch_id": 1, "title": "Rear brake noise again",
     "jobcard_details": {"in_date": "2026-01-15 10:00", "out_date": null, "kms_run": "15320"},
     "service_details": [{"type": "part", "product_name": "Rear brake shoes", "quantity": 1,
     "price": 1400}, {"type": "labour", "service_name": "Brake overhaul", "charge": 1800}]},
    {"id": "5", "job_no": "JC-0005", "service_id": "5", "customer_id": "3",
     "customer_name": "Rohan Mehta", "vehicle_id": "7", "service_date": "2026-01-22",
     "service_type": "paid", "assign_to": "1", "assigned_to": "Vikram Patil",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 5600,
     "branch_id": 2, "title": "AC not cooling", "jobcard_details": {"in_date": "2026-01-22 10:00",
     "out_date": null, "kms_run": "41200"}, "products": [{"product_name": "AC gas R134a", "qty": 1,
     "price": 2600}], "laborItems": [{"description": "AC service", "charge": 3000}]},
    {"id": "6", "job_no": "JC-0006", "service_id": "6", "customer_id": "2",
     "customer_name": "Priya Nair", "vehicle_id": "6", "service_date": "2026-02-02",
     "service_type": "free", "assign_to": "2", "assigned_to": "Sneha Kulkarni",
     "status": "Completed", "done_status_code": 1, "has_invoice": false, "charge": 0,
     "branch_id": 1, "title": "First free service",
     "jobcard_details": {"in_date": "2026-02-02 10:00", "out_date": "2026-02-02 18:00",
     "kms_run": "8900"}},
    {"id": "7", "job_no": "JC-0007", "service_id": "7", "customer_id": "1",
     "customer_name": "Aarav Sharma", "vehicle_id": "9", "service_date": "2026-02-11",
     "service_type": "paid", "assign_to": "1", "assigned_to": "Vikram Patil",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 2450,
     "branch_id": 1, "title": "Check engine light",
     "jobcard_details": {"in_date": "2026-02-11 10:00", "out_date": null, "kms_run": "76340"}},
    {"id": "8", "job_no": "JC-0008", "service_id": "8", "customer_id": "3",
     "customer_name": "Rohan Mehta", "vehicle_id": "8", "service_date": "2026-02-19",
     "service_type": "paid", "assign_to": "2", "assigned_to": "Sneha Kulkarni",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 14800,
     "branch_id": 2, "title": "Front bumper dent",
     "jobcard_details": {"in_date": "2026-02-19 10:00", "out_date": null, "kms_run": "12050"},
     "laborItems": [{"description": "Dent removal", "charge": 6800},
     {"description": "Paint and polish", "charge": 8000}]},
    {"id": "9", "job_no": "JC-0009", "service_id": "9", "customer_id": "2",
     "customer_name": "Priya Nair", "vehicle_id": "10", "service_date": "2026-03-01",
     "service_type": "paid", "assign_to": "1", "assigned_to": "Vikram Patil",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 6200,
     "branch_id": 1, "title": "Periodic maintenance",
     "jobcard_details": {"in_date": "2026-03-01 10:00", "out_date": null, "kms_run": "22480"}},
    {"id": "10", "job_no": "JC-0010", "service_id": "10", "customer_id": "1",
     "customer_name": "Aarav Sharma", "vehicle_id": "11", "service_date": "2026-03-04",
     "service_type": "repeat", "assign_to": "2", "assigned_to": "Sneha Kulkarni",
     "status": "Completed", "done_status_code": 1, "has_invoice": true, "sales_id": "4",
     "charge": 650, "branch_id": 1, "title": "Engine oil top-up",
     "jobcard_details": {"in_date": "2026-03-04 10:00", "out_date": "2026-03-04 18:00",
     "kms_run": "11890"}},
    {"id": "11", "job_no": "JC-0011", "service_id": "11", "customer_id": "3",
     "customer_name": "Rohan Mehta", "vehicle_id": "3", "service_date": "2026-03-09",
     "service_type": "paid", "assign_to": "1", "assigned_to": "Vikram Patil",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 2900,
     "branch_id": 2, "title": "Brake shoe replacement",
     "jobcard_details": {"in_date": "2026-03-09 10:00", "out_date": null, "kms_run": "15400"}},
    {"id": "12", "job_no": "JC-0012", "service_id": "12", "customer_id": "2",
     "customer_name": "Priya Nair", "vehicle_id": "12", "service_date": "2026-03-12",
     "service_type": "free", "assign_to": "2", "assigned_to": "Sneha Kulkarni",
     "status": "In Progress", "done_status_code": 0, "has_invoice": false, "charge": 0,
     "branch_id": 1, "title": "Battery warning light",
     "jobcard_details": {"in_date": "2026-03-12 10:00", "out_date": null, "kms_run": "3150"}}
  ],
  "/gatepass": [
    {"id": "1", "gatepass_no": "GP-0001", "jobcard_id": "1", "job_no": "JC-0001",
     "customer_id": "1", "vehicle_id": "1", "out_date": "2024-05-11 17:30",
     "security_checked_by": "Ramesh Jadhav", "created_at": "2024-05-11T17:25:00Z"},
    {"id": "2", "gatepass_no": "GP-0002", "jobcard_id": "3", "job_no": "JC-0003",
     "customer_id": "2", "vehicle_id": "5", "out_date": "2026-01-09 18:10",
     "security_checked_by": "Kavita More", "created_at": "2026-01-09T18:05:00Z"}
  ],
  "/quotations": [
    {"id": "1", "quotation_no": "QT-0001", "customer_id": "3", "vehicle_id": "3",
     "job_no": "JC-0002", "date": "2024-06-01", "price": 8500,
     "service_category": "Engine Tuning", "status": "Pending", "branch_id": 2}
  ],
  "/invoices": [
    {"id": "1", "invoice_number": "INV-0001", "customer_id": "1", "vehicle_id": "1",
     "job_no": "JC-0001", "date": "2024-05-11", "grand_total": 4720, "paid_amount": 4720,
     "payment_status": "Paid", "payment_type": "UPI", "branch_id": 1},
    {"id": "2", "invoice_number": "INV-0002", "customer_id": "3", "vehicle_id": "2",
     "date": "2024-06-03", "grand_total": 12500, "paid_amount": 5000,
     "payment_status": "Partially Paid", "payment_type": "Cash", "branch_id": 2},
    {"id": "3", "invoice_number": "INV-0003", "customer_id": "2", "vehicle_id": "5",
     "job_no": "JC-0003", "date": "2026-01-09", "grand_total": 1850, "paid_amount": 1850,
     "payment_status": "Paid", "payment_type": "UPI", "branch_id": 1},
    {"id": "4", "invoice_number": "INV-0004", "customer_id": "1", "vehicle_id": "11",
     "job_no": "JC-0010", "date": "2026-03-04", "grand_total": 650, "paid_amount": 0,
     "payment_status": "Unpaid", "payment_type": "Cash", "branch_id": 1}
  ],
  "/payments": [
    {"id": "1", "invoice_number": "INV-0001", "customer_id": "1", "amount": 4720,
     "payment_method": "UPI", "date": "2024-05-11", "payment_status": "Paid"},
    {"id": "2", "invoice_number": "INV-0002", "customer_id": "3", "amount": 5000,
     "payment_method": "Cash", "date": "2024-06-03", "payment_status": "Paid"},
    {"id": "3", "invoice_number": "INV-0003", "customer_id": "2", "amount": 1850,
     "payment_method": "UPI", "date": "2026-01-09", "payment_status": "Paid"}
  ]
}
)json";

} // namespace

// Returns no value both for paths that are not a person's detail and for a person who is not held,
// so a caller cannot tell the two apart from the result alone.
std::optional<Json> personDetail(const RecordStore &store, const DocumentStore &documents,
                                 const QStringList &segments) {
    // Exactly three segments are accepted, such as users, customers, 1. The list path, with two,
    // and anything longer fall through.
    if (segments.size() != 3 || segments.at(0) != QLatin1String("users"))
        return std::nullopt;
    for (const PersonKind &kind : kKinds) {
        if (segments.at(1) != QLatin1String(kind.collection))
            continue;
        const QString id = segments.at(2);
        const std::optional<Json> person =
            store.find(QStringLiteral("/users/") + QLatin1String(kind.collection), id);
        if (!person)
            return std::nullopt;
        // Copied into a std::string so that == compares the letters; on the plain pointers it
        // would compare addresses.
        const std::string key = kind.key;
        if (key == "customer")
            return customerDetail(*person, id, store, documents);
        if (key == "employee")
            return employeeDetail(*person, id, store, documents);
        return staffDetail(kind.key, *person, store, documents);
    }
    return std::nullopt;
}

// Gives a function that puts the current vehicle count into each customer row of a list. For other
// collections, and while no vehicles are held, it gives a default RowView, and no count is added.
RowView peopleRowView(const QString &collection, const RecordStore &store) {
    if (collection != kCustomers || store.list(kVehicles).isEmpty())
        return {};
    // Counted once per change of the records rather than once per customer shown.
    struct Counts {
        // The store's address is part of the key because two stores can stand at the same
        // revision.
        const RecordStore *store = nullptr;
        quint64 revision = 0;
        // Shared and constant: a view handed out earlier keeps its own counts alive and unchanged
        // when the cache moves on to newer ones.
        std::shared_ptr<const QHash<QString, qint64>> perCustomer;
    };
    static Counts cached;
    // Counts are rebuilt for another store, after any change of revision, and on the first call,
    // when nothing is cached yet.
    if (cached.store != &store || cached.revision != store.revision() || !cached.perCustomer) {
        auto counts = std::make_shared<QHash<QString, qint64>>();
        // A customer seen for the first time starts at 0. Vehicles without a customer are gathered
        // under the empty id.
        for (const Json &vehicle : store.list(kVehicles))
            ++(*counts)[text(vehicle, "customer_id")];
        cached = {&store, store.revision(), std::move(counts)};
    }
    // The counts are captured as a shared pointer instead of a reference to the static, so the
    // view does not depend on what later calls store there.
    return [counts = cached.perCustomer](const Json &record) {
        Json customer = record;
        // Customers without a vehicle are not in the table and get 0. As in countedCustomer, this
        // replaces a stored count.
        customer["vehicles_count"] = counts->value(text(customer, "id"), 0);
        return customer;
    };
}

// The forms may send the branch's id as "branch", while the records keep it as "branch_id". Bodies
// for other collections, and those that are not objects, pass through unchanged.
Json peopleWrite(const QString &collection, const Json &sent) {
    // When both keys are sent nothing is renamed, so a "branch_id" sent explicitly is never
    // overwritten.
    if (!collection.startsWith(QLatin1String("/users/")) || !sent.is_object() ||
        !sent.contains("branch") || sent.contains("branch_id"))
        return sent;
    Json fields = sent;
    fields["branch_id"] = fields.at("branch");
    fields.erase("branch");
    return fields;
}

// A new person gets the same treatment as an edited one, plus the time of creation. The time is
// passed in, so the result depends only on the arguments.
Json peopleCreate(const QString &collection, const Json &sent, const QDateTime &now) {
    Json fields = peopleWrite(collection, sent);
    // A creation time that was sent is kept, and a null counts as not sent. The object check is
    // needed again because peopleWrite returns other bodies as they came. The time is stored in
    // UTC: 15:45 at +05:30 is written as 10:15:00.
    if (collection.startsWith(QLatin1String("/users/")) && fields.is_object() &&
        (!fields.contains("created_at") || fields.at("created_at").is_null()))
        fields["created_at"] =
            now.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    return fields;
}

// Fills each linked collection on its own, in the order of the seed text. The seeds refer to one
// another by fixed ids, for instance job card 3 to service 3 and, through "sales_id", to invoice
// 3, so ids changed in one collection must be changed in the others too.
void seedPeopleRelatedRecords(RecordStore &store) {
    const Json seeds = Json::parse(kRelatedSeeds);
    for (auto it = seeds.begin(); it != seeds.end(); ++it) {
        const QString collection = QString::fromStdString(it.key());
        // A collection that already holds records is left alone, which makes repeated calls
        // harmless to existing data. One that has been emptied since is filled again on the next
        // call.
        if (!store.list(collection).isEmpty())
            continue;
        store.ensureCollection(collection);
        for (const Json &record : it.value())
            store.create(collection, record, true);
    }
}
