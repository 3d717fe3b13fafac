/*
 * Fills the store with up to a million made records per collection by copying the ones it already
 * holds. `countAsked` reads the number, `templatesOf` takes a snapshot of each collection and its
 * next free id, `make` runs a `Maker` over the collections, and `add` hands the batches to the
 * store, in that order, since the snapshot fixes where the new ids begin. Record `k` depends on
 * `k`, the count and the templates alone, so equal input gives equal records. Customers and
 * vehicles are made first because later records copy names and plates from them.
 */
#include "scale_seeds.h"

#include "record_store.h"

#include <QDate>

#include <algorithm>
#include <cctype>

namespace ScaleSeeds {

namespace {
const QString kCustomers = QStringLiteral("/users/customers");
const QString kVehicles = QStringLiteral("/vehicles");
const QString kServices = QStringLiteral("/services");
const QString kJobCards = QStringLiteral("/jobcards");
const QString kGatePasses = QStringLiteral("/gatepass");
const QString kInvoices = QStringLiteral("/invoices");
const QString kQuotations = QStringLiteral("/quotations");
const QString kTaxes = QStringLiteral("/rto");
const QString kVehicleSales = QStringLiteral("/vehicle-sales");
const QString kPartSales = QStringLiteral("/sales-part");
const QString kSuppliers = QStringLiteral("/inventory/suppliers");
const QString kProducts = QStringLiteral("/inventory/products");
const QString kPurchases = QStringLiteral("/inventory/purchases");
const QString kNotes = QStringLiteral("/notes");

// In the order they are made: a record links only to records made before it.
const QStringList kCollections = {kCustomers, kVehicles,   kServices,  kJobCards,     kGatePasses,
                                  kInvoices,  kQuotations, kTaxes,     kVehicleSales, kPartSales,
                                  kSuppliers, kProducts,   kPurchases, kNotes};

constexpr int kMaxCount = 1'000'000;
// Ten years of visits.
constexpr int kDaysSpread = 3650;
// Made numbers start here, clear of the built-in seeds' own.
constexpr qint64 kFirstNumber = 100000;
// Quotations name the job number their job card will take: one no made job card holds.
constexpr qint64 kFirstQuotedJob = 600000;

const char *const kFirstNames[] = {"Aarav",  "Priya", "Rohan",  "Ananya", "Vikram", "Sneha",
                                   "Arjun",  "Kavya", "Rahul",  "Meera",  "Karan",  "Divya",
                                   "Nikhil", "Pooja", "Sanjay", "Isha"};
const char *const kLastNames[] = {"Sharma", "Nair",  "Mehta",  "Iyer", "Patil", "Kulkarni",
                                  "Reddy",  "Gupta", "Menon",  "Rao",  "Shah",  "Joshi",
                                  "Das",    "Khan",  "Pillai", "Bose"};
// Has to be the length of both arrays above, since `link` indexes them with it. Sixteen by sixteen
// gives 256 full names before they repeat.
constexpr int kNameCount = 16;

// Keys whose values number a record: each made record gets a number of its own.
const char *const kNumberKeys[] = {
    "job_no",  "gatepass_no", "invoice_number", "quotation_no", "purchase_no", "product_no",
    "bill_no", "bill_number", "chassisno",      "engineno",     "paymentno",   "vehicle_reg_no"};

std::string textOf(const Json &value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The value with its trailing digits replaced by `number`: "JC-0001" -> "JC-100017".
std::string renumbered(const Json &value, qint64 number) {
    // A value of digits alone loses all of them, so "7" becomes "100007", while one ending in a
    // letter keeps everything. The cast is needed because `isdigit` is undefined for a negative
    // char.
    std::string text = textOf(value);
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text + std::to_string(number);
}

// A date text ("2024-05-10", "2024-05-10 10:00", ISO date-times) moved `days` back.
std::string movedBack(const std::string &text, int days) {
    // Only the first ten characters are read as a date and the rest is put back behind it:
    // "2024-05-10 10:00" moved 10 days back is "2024-04-30 10:00". A text that does not start with
    // a valid date comes back unchanged.
    if (text.size() < 10)
        return text;
    const QDate date = QDate::fromString(QString::fromStdString(text.substr(0, 10)), Qt::ISODate);
    if (!date.isValid())
        return text;
    return date.addDays(-days).toString(Qt::ISODate).toStdString() + text.substr(10);
}

bool isDateKey(const std::string &key) {
    // `updated_at` is caught by the "date" inside it; `created_at` has none, so it is named.
    return key.find("date") != std::string::npos || key == "created_at";
}

// An id written as the template writes it (a number or its text).
void setId(Json &record, const char *key, qint64 id) {
    if (!record.contains(key))
        return;
    if (record.at(key).is_number())
        record[key] = id;
    else
        record[key] = std::to_string(id);
}

// `link` reads earlier collections from `m_made`, so `make` has to be called for customers, then
// vehicles, then the rest. The templates are held by reference and must outlive the object.
class Maker {
public:
    Maker(const Templates &templates, int count)
        : m_templates(templates)
        , m_count(count) {}

    QList<Json> make(const QString &collection) {
        QList<Json> records;
        const QList<Json> templates = m_templates.records.value(collection);
        if (templates.isEmpty())
            return records;
        records.reserve(m_count);
        for (int k = 0; k < m_count; ++k) {
            // Templates are used in turn: with three of them, record 4 copies the second.
            Json record = copyOf(collection, templates.at(k % templates.size()), k);
            link(collection, record, k);
            records.append(std::move(record));
        }
        m_made.insert(collection, records);
        return records;
    }

private:
    // An id follows from the index alone, with no search: where the first free id is 41, index 3
    // gives 44.
    qint64 idOf(const QString &collection, int index) const {
        return m_templates.firstId.value(collection, 1) + index;
    }

    // The template with the made record's id, numbers and dates.
    Json copyOf(const QString &collection, const Json &source, int k) const {
        Json record = source;
        record["id"] = std::to_string(idOf(collection, k));
        for (const char *key : kNumberKeys) {
            if (record.contains(key) && !record.at(key).is_null()) {
                // Service, job card, gate pass and invoice 17 all get 100017 as the number in
                // their `job_no`, which ties them together; quotation 17 gets 600017.
                const bool quoted = collection == kQuotations && std::string(key) == "job_no";
                record[key] =
                    renumbered(record.at(key), (quoted ? kFirstQuotedJob : kFirstNumber) + k);
            }
        }
        // One shift serves all the dates of a record, so the gaps between them stay. Record 0
        // keeps its template's dates, and so does record 3650.
        const int daysBack = k % kDaysSpread;
        for (auto it = record.begin(); it != record.end(); ++it) {
            if (it.value().is_string() && isDateKey(it.key()))
                it.value() = movedBack(it.value().get<std::string>(), daysBack);
        }
        return record;
    }

    // The customer who owns vehicle `k`: two vehicles each for half the customers.
    int ownerOf(int k) const { return (k / 2) % m_count; }

    void link(const QString &collection, Json &record, int k) const {
        if (collection == kCustomers) {
            const std::string first = kFirstNames[k % kNameCount];
            const std::string last = kLastNames[(k / kNameCount) % kNameCount];
            record["firstname"] = first;
            record["lastname"] = last;
            record["email"] = QString::fromStdString(first + "." + last + "." + std::to_string(k) +
                                                     "@example.com")
                                  .toLower()
                                  .toStdString();
            record["mobile_no"] = std::to_string(9800000000LL + k);
            record.erase("vehicles_count");
            return;
        }
        if (collection == kVehicles) {
            // Plates are not among `kNumberKeys`. A template without one still gets "MH12AB100005"
            // for record 5, so `linkVehicle` can count on the key.
            record["number_plate"] =
                renumbered(record.value("number_plate", Json("MH12AB")), kFirstNumber + k);
            linkCustomer(record, ownerOf(k));
            return;
        }
        if (collection == kServices || collection == kJobCards || collection == kGatePasses ||
            collection == kInvoices || collection == kQuotations || collection == kTaxes) {
            // Record `k` takes vehicle `k` and then that vehicle's owner, so the two agree: record
            // 5 has vehicle 5 and customer 2, counted from 0.
            linkVehicle(record, k);
            linkCustomer(record, ownerOf(k));
            setId(record, "service_id", idOf(kServices, k));
            setId(record, "jobcard_id", idOf(kJobCards, k));
            if (collection == kInvoices && record.contains("invoice_for"))
                record["invoice_for"] = record.value("job_no", Json());
            if (collection == kInvoices)
                renumberPayments(record, k);
            return;
        }
        if (collection == kVehicleSales || collection == kPartSales)
            linkCustomer(record, k % m_count);
    }

    // Each made invoice's payments get numbers of their own.
    static void renumberPayments(Json &record, int k) {
        if (!record.contains("payment_records") || !record.at("payment_records").is_array())
            return;
        int n = 0;
        for (Json &payment : record["payment_records"]) {
            if (!payment.is_object())
                continue;
            payment["payment_number"] =
                "PAY-" + std::to_string(kFirstNumber + k) + "-" + std::to_string(++n);
            // `copyOf` moves only top-level dates, so a payment takes the invoice's date, which
            // has been moved already.
            if (payment.contains("payment_date"))
                payment["payment_date"] = record.value("date", payment.at("payment_date"));
            // Each payment overwrites this, so the invoice ends with the last one's number:
            // "PAY-100017-2" for record 17 with two payments.
            record["payment_number"] = payment["payment_number"];
        }
    }

    void linkCustomer(Json &record, int index) const {
        const QList<Json> customers = m_made.value(kCustomers);
        // Happens when the store had no customers to copy; the record then keeps its template's
        // customer.
        if (index >= customers.size())
            return;
        const Json &customer = customers.at(index);
        const qint64 id = idOf(kCustomers, index);
        const std::string name =
            textOf(customer.at("firstname")) + " " + textOf(customer.at("lastname"));
        setId(record, "customer_id", id);
        if (record.contains("customer_name"))
            record["customer_name"] = name;
        if (record.contains("customer_mobile"))
            record["customer_mobile"] = customer.at("mobile_no");
        if (record.contains("customer") && record.at("customer").is_object()) {
            Json &shown = record["customer"];
            setId(shown, "id", id);
            if (shown.contains("name"))
                shown["name"] = name;
        }
    }

    void linkVehicle(Json &record, int index) const {
        const QList<Json> vehicles = m_made.value(kVehicles);
        if (index >= vehicles.size())
            return;
        const Json &vehicle = vehicles.at(index);
        const qint64 id = idOf(kVehicles, index);
        setId(record, "vehicle_id", id);
        if (record.contains("number_plate"))
            record["number_plate"] = vehicle.at("number_plate");
        if (record.contains("vehicle") && record.at("vehicle").is_object()) {
            Json &shown = record["vehicle"];
            setId(shown, "id", id);
            if (shown.contains("number_plate"))
                shown["number_plate"] = vehicle.at("number_plate");
        }
    }

    const Templates &m_templates;
    const int m_count;
    QHash<QString, QList<Json>> m_made;
};
} // namespace

std::optional<int> countAsked(const std::optional<QString> &flagValue, QString *error) {
    // A flag that is given wins even when blank: it then means 0, and the variable is not read.
    const QString text = flagValue ? *flagValue : qEnvironmentVariable("KESTROVE_DEV_SEED_COUNT");
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    // `toInt` fails on "1e3", "2.5" and numbers too large for an int. `error` is written only
    // here, through a pointer that must not be null.
    if (!ok || count < 0 || count > kMaxCount) {
        *error = QStringLiteral("the seed count must be a whole number from 0 to %1, not \"%2\"")
                     .arg(kMaxCount)
                     .arg(text);
        return std::nullopt;
    }
    return count;
}

Templates templatesOf(const RecordStore &store) {
    Templates templates;
    for (const QString &collection : kCollections) {
        const QList<Json> records = store.list(collection);
        templates.records.insert(collection, records);
        // An id that is not a number counts as 0, so an empty collection starts at 1, and one
        // whose highest id is 40 starts at 41.
        qint64 highest = 0;
        for (const Json &record : records)
            highest = std::max(highest, RecordStore::idText(record).toLongLong());
        templates.firstId.insert(collection, highest + 1);
    }
    return templates;
}

QList<Batch> make(const Templates &templates, int count) {
    QList<Batch> batches;
    if (count <= 0)
        return batches;
    Maker maker(templates, count);
    for (const QString &collection : kCollections)
        batches.append({collection, maker.make(collection)});
    return batches;
}

// The batches come by value, so their records can be moved on to the store; a caller who moves its
// list in avoids copying them.
void add(RecordStore &store, QList<Batch> batches) {
    for (Batch &batch : batches)
        store.adopt(batch.collection, std::move(batch.records));
}

} // namespace ScaleSeeds
