#include "people_details.h"

#include "documents.h"
#include "record_store.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace {

const QString kCustomers = QStringLiteral("/users/customers");
const QString kVehicles = QStringLiteral("/vehicles");
const QString kServices = QStringLiteral("/services");
const QString kJobCards = QStringLiteral("/jobcards");
const QString kQuotations = QStringLiteral("/quotations");
const QString kInvoices = QStringLiteral("/invoices");
const QString kPayments = QStringLiteral("/payments");

// The people collections with a detail, and the key their record goes under.
struct PersonKind {
    const char *collection;
    const char *key;
};

constexpr PersonKind kKinds[] = {
    {"customers", "customer"},
    {"employees", "employee"},
    {"support-staff", "support_staff"},
    {"accountants", "accountant"},
};

QString text(const Json &record, const char *key) {
    if (!record.is_object())
        return {};
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

bool has(const Json &record, const char *key) {
    const auto it = record.find(key);
    return it != record.end() && !it->is_null();
}

// Sets the key to the text unless the record brings a value of its own.
void fill(Json &record, const char *key, const QString &value) {
    if (!has(record, key))
        record[key] = value.toStdString();
}

// The records of a collection whose field holds the id.
QList<Json> recordsOf(const RecordStore &store, const QString &collection, const char *field,
                      const QString &id) {
    QList<Json> found;
    for (const Json &record : store.list(collection)) {
        if (text(record, field) == id)
            found.append(record);
    }
    return found;
}

Json toArray(const QList<Json> &records) {
    Json list = Json::array();
    for (const Json &record : records)
        list.push_back(record);
    return list;
}

// The name of the place with this id in the branch reference data's list.
QString placeName(const DocumentStore &documents, const char *list, const QString &id) {
    if (id.isEmpty())
        return {};
    const std::optional<Json> metadata = documents.get(QStringLiteral("/branch/metadata"));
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
    QString name = text(record, nameKey);
    if (name.isEmpty())
        name = placeName(documents, list, text(record, idKey));
    if (name.isEmpty())
        name = text(record, plainKey);
    return name;
}

QString branchNameOf(const Json &record, const RecordStore &store) {
    QString name = text(record, "branch_name");
    if (!name.isEmpty())
        return name;
    QString id = text(record, "branch_id");
    if (id.isEmpty())
        id = text(record, "branch");
    if (id.isEmpty())
        return {};
    const std::optional<Json> branch = store.find(QStringLiteral("/branch"), id);
    return branch ? text(*branch, "branch_name") : QString();
}

} // namespace

void putPlaces(Json &target, const Json &record, const RecordStore &store,
               const DocumentStore &documents) {
    const QString country =
        placeOf(record, documents, "country_name", "country_id", "countries", "country");
    const QString state = placeOf(record, documents, "state_name", "state_id", "states", "state");
    const QString city = placeOf(record, documents, "city_name", "city_id", "cities", "city");
    const QString branch = branchNameOf(record, store);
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

QDate dateOf(const Json &record, const char *key) {
    return QDate::fromString(text(record, key).left(10), Qt::ISODate);
}

QString shownDate(const QDate &date) {
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("dd MMM yyyy")) : QString();
}

QString vehicleName(const Json &vehicle) {
    QString brand = text(vehicle, "vehicle_brand");
    if (brand.isEmpty())
        brand = text(vehicle, "brand_name");
    QString model = text(vehicle, "modelname");
    if (model.isEmpty())
        model = text(vehicle, "model_name");
    return (brand + QLatin1Char(' ') + model).trimmed();
}

QString personName(const Json &person) {
    QString first = text(person, "firstname");
    if (first.isEmpty())
        first = text(person, "name");
    return (first + QLatin1Char(' ') + text(person, "lastname")).trimmed();
}

std::optional<Json> linked(const RecordStore &store, const QString &collection, const Json &record,
                           const char *key) {
    const QString id = text(record, key);
    return id.isEmpty() ? std::nullopt : store.find(collection, id);
}

Json vehicleRow(Json vehicle) {
    const QString name = vehicleName(vehicle);
    fill(vehicle, "brand_model_name", name);
    fill(vehicle, "brand_name", text(vehicle, "vehicle_brand"));
    return vehicle;
}

// A job card, quotation or service with the vehicle's name and plate it shows.
void fillVehicle(Json &row, const RecordStore &store) {
    const std::optional<Json> vehicle = linked(store, kVehicles, row, "vehicle_id");
    if (!vehicle)
        return;
    fill(row, "brand_model_name", vehicleName(*vehicle));
    fill(row, "vehicle_name", vehicleName(*vehicle));
    fill(row, "number_plate", text(*vehicle, "number_plate"));
}

Json jobCardRow(Json jobCard, const RecordStore &store) {
    fillVehicle(jobCard, store);
    QDate date = dateOf(jobCard, "service_date");
    if (!date.isValid())
        date = dateOf(jobCard, "in_date");
    if (date.isValid()) {
        fill(jobCard, "date_badge_month", QLocale::c().toString(date, QStringLiteral("MMM")));
        fill(jobCard, "date_badge_day", QString::number(date.day()));
    }
    fill(jobCard, "status_text", text(jobCard, "status"));
    return jobCard;
}

Json datedRow(Json row, const RecordStore &store) {
    fillVehicle(row, store);
    QDate date = dateOf(row, "date");
    if (!date.isValid())
        date = dateOf(row, "created_at");
    if (date.isValid())
        fill(row, "formatted_date", shownDate(date));
    return row;
}

Json serviceRow(Json service, const RecordStore &store) {
    fillVehicle(service, store);
    if (const std::optional<Json> customer = linked(store, kCustomers, service, "customer_id"))
        fill(service, "customer_name", personName(*customer));
    return service;
}

// The customer with the number of vehicles the vehicle records give, when there are any.
Json countedCustomer(Json customer, const RecordStore &store) {
    const QList<Json> vehicles = store.list(kVehicles);
    if (vehicles.isEmpty())
        return customer;
    const QString id = text(customer, "id");
    customer["vehicles_count"] =
        std::count_if(vehicles.cbegin(), vehicles.cend(),
                      [&id](const Json &vehicle) { return text(vehicle, "customer_id") == id; });
    return customer;
}

Json customerDetail(const Json &customer, const QString &id, const RecordStore &store,
                    const DocumentStore &documents) {
    Json detail = Json::object();
    detail["customer"] = countedCustomer(customer, store);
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
    QList<Json> payments;
    for (const Json &payment : recordsOf(store, kPayments, "customer_id", id))
        payments.append(datedRow(payment, store));

    detail["vehicles"] = toArray(vehicles);
    detail["job_cards"] = toArray(jobCards);
    detail["quotations"] = toArray(quotations);
    detail["invoices"] = toArray(invoices);
    detail["payments"] = toArray(payments);
    detail["notes"] = Json::array();
    return detail;
}

Json employeeDetail(const Json &employee, const QString &id, const RecordStore &store,
                    const DocumentStore &documents) {
    // The employee's place names live inside the employee object.
    Json inner = employee;
    putPlaces(inner, employee, store, documents);
    QList<Json> free;
    QList<Json> paid;
    for (const Json &service : recordsOf(store, kServices, "assign_to", id)) {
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
     "service_date": "2024-05-10", "service_category": "General Servicing",
     "service_type": "paid", "assign_to": "1", "assignee_name": "Vikram Patil",
     "status": "Completed", "charge": 4720, "branch_id": 1},
    {"id": "2", "job_no": "JC-0002", "customer_id": "3", "vehicle_id": "2",
     "service_date": "2024-06-02", "service_category": "Brake Inspection",
     "service_type": "free", "assign_to": "2", "assignee_name": "Sneha Kulkarni",
     "status": "In Progress", "charge": 0, "branch_id": 2}
  ],
  "/jobcards": [
    {"id": "1", "job_no": "JC-0001", "customer_id": "1", "customer_name": "Aarav Sharma",
     "vehicle_id": "1", "service_date": "2024-05-10", "service_type": "paid",
     "assigned_to": "Vikram Patil", "status": "Completed", "has_invoice": true, "branch_id": 1},
    {"id": "2", "job_no": "JC-0002", "customer_id": "3", "customer_name": "Rohan Mehta",
     "vehicle_id": "2", "service_date": "2024-06-02", "service_type": "free",
     "assigned_to": "Sneha Kulkarni", "status": "In Progress", "has_invoice": false,
     "branch_id": 2}
  ],
  "/quotations": [
    {"id": "1", "quotation_no": "QT-0001", "customer_id": "3", "vehicle_id": "3",
     "job_no": "JC-0002", "date": "2024-06-01", "price": 8500,
     "service_category": "Engine Tuning", "status": "Pending", "branch_id": 2}
  ],
  "/invoices": [
    {"id": "1", "invoice_number": "INV-0001", "customer_id": "1", "vehicle_id": "1",
     "job_no": "JC-0001", "date": "2024-05-11", "grand_total": 4720, "paid_amount": 4720,
     "payment_status": "Paid", "branch_id": 1},
    {"id": "2", "invoice_number": "INV-0002", "customer_id": "3", "vehicle_id": "2",
     "job_no": "JC-0002", "date": "2024-06-03", "grand_total": 12500, "paid_amount": 5000,
     "payment_status": "Partially Paid", "branch_id": 2}
  ],
  "/payments": [
    {"id": "1", "invoice_number": "INV-0001", "customer_id": "1", "amount": 4720,
     "payment_method": "UPI", "date": "2024-05-11", "payment_status": "Paid"},
    {"id": "2", "invoice_number": "INV-0002", "customer_id": "3", "amount": 5000,
     "payment_method": "Cash", "date": "2024-06-03", "payment_status": "Paid"}
  ]
}
)json";

} // namespace

std::optional<Json> personDetail(const RecordStore &store, const DocumentStore &documents,
                                 const QStringList &segments) {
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
        const std::string key = kind.key;
        if (key == "customer")
            return customerDetail(*person, id, store, documents);
        if (key == "employee")
            return employeeDetail(*person, id, store, documents);
        return staffDetail(kind.key, *person, store, documents);
    }
    return std::nullopt;
}

QList<Json> peopleListView(const QString &collection, QList<Json> records,
                           const RecordStore &store) {
    if (collection != kCustomers)
        return records;
    for (Json &record : records)
        record = countedCustomer(std::move(record), store);
    return records;
}

void seedPeopleRelatedRecords(RecordStore &store) {
    const Json seeds = Json::parse(kRelatedSeeds);
    for (auto it = seeds.begin(); it != seeds.end(); ++it) {
        const QString collection = QString::fromStdString(it.key());
        if (!store.list(collection).isEmpty())
            continue;
        store.ensureCollection(collection);
        for (const Json &record : it.value())
            store.create(collection, record, true);
    }
}
