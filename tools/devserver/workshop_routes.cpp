/*
 * Answers the workshop's requests for service bookings, job cards and gate passes, kept as JSON
 * records in a RecordStore. handle() picks a dispatcher by the first path segment; the dispatcher
 * checks path and verb, then calls the step that reads or writes records and wraps the result in
 * one common answer envelope. Records refer to one another by id or job number, and the row
 * builders add names from those references to copies made for the answer. A booking or quotation
 * becomes a job card, which is then processed, invoiced and given a gate pass; the later steps
 * write their outcome back to the earlier records.
 */
#include "workshop_routes.h"

#include "documents.h"
#include "invoice_records.h"
#include "invoice_writes.h"
#include "list_paging.h"
#include "record_store.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace {

// Store collections, named by path. The constructor ensures the first four, where this code
// creates records; the others are looked up here, and vehicles are also updated.
const QString kWorkshopServices = QStringLiteral("/services");
const QString kWorkshopJobCards = QStringLiteral("/jobcards");
const QString kGatePasses = QStringLiteral("/gatepass");
const QString kWorkshopInvoices = QStringLiteral("/invoices");
const QString kWorkshopCustomers = QStringLiteral("/users/customers");
const QString kEmployees = QStringLiteral("/users/employees");
const QString kWorkshopVehicles = QStringLiteral("/vehicles");
const QString kWorkshopQuotations = QStringLiteral("/quotations");

// A missing key reads as empty text, so callers test isEmpty() instead of presence, and an absent
// reference simply becomes a lookup with an empty id.
QString workshopText(const Json &record, const char *key) {
    return record.contains(key) ? textOf(record.at(key)) : QString();
}

// Sets the key only where the record has no value of its own.
void workshopFill(Json &record, const char *key, const Json &value) {
    // Null and empty text count as no value. A stored 0, false or empty list is a value and stays
    // as it is.
    if (!record.contains(key) || record.at(key).is_null() ||
        (record.at(key).is_string() && record.at(key).get<std::string>().empty()))
        record[key] = value;
}

// The success envelope. A null `message` or `data` leaves its key out of the body; the data is
// copied in, so callers can pass the address of a local.
WorkshopRoutes::Answer workshopOk(const char *message, const Json *data = nullptr,
                                  int status = 200) {
    Json body = Json::object();
    body["status"] = true;
    body["success"] = true;
    if (message)
        body["message"] = message;
    if (data)
        body["data"] = *data;
    return {status, body};
}

// The failure envelope: the same two flags as a success, both false, and no `data` key. The
// message is copied into the JSON, so it need only last for the call.
WorkshopRoutes::Answer workshopRefuse(int status, const char *message) {
    return {status, Json{{"status", false}, {"success", false}, {"message", message}}};
}

// Serves both for a record that isn't there and for a path that matches no route.
WorkshopRoutes::Answer workshopNotFound() {
    return workshopRefuse(404, "Record not found");
}

// For a known path asked with a verb it doesn't take.
WorkshopRoutes::Answer workshopNotAllowed() {
    return workshopRefuse(405, "Method not allowed");
}

// Starts from an explicit array so that an empty collection is answered as [] and not as null.
Json workshopArrayOf(const QList<Json> &records) {
    Json list = Json::array();
    for (const Json &record : records)
        list.push_back(record);
    return list;
}

// A list answer: paged when the request names a page size or page, else the whole list.
WorkshopRoutes::Answer listAnswer(const QList<Json> &records, const QUrlQuery &query,
                                  const RowView &view) {
    // Both ways keep the stored order and use the same view, so a row looks the same in a page as
    // in the whole list.
    if (const std::optional<Json> page = pageOfList(records, query, ListOrder::AsStored, view))
        return workshopOk("Success", &*page);
    const Json list = wholeList(records, ListOrder::AsStored, view);
    return workshopOk("Success", &list);
}

// Trimming removes the joining space when one part is missing: "Asha" without a last name gives
// "Asha", and a person with neither gives empty text.
QString workshopPersonName(const Json &person) {
    return (workshopText(person, "firstname") + QLatin1Char(' ') + workshopText(person, "lastname"))
        .trimmed();
}

// A person as the workshop's forms read one: with `name` (and `lastname`) filled.
Json namedPerson(Json person) {
    // `name` takes the first name alone, with `lastname` left in its own key. Full names are
    // joined by workshopPersonName(), which reads `firstname` and not this `name`.
    workshopFill(person, "name", utf8(workshopText(person, "firstname")));
    workshopFill(person, "mobile_no", utf8(workshopText(person, "mobile")));
    return person;
}

// Brand and model joined as a person's names are, so a vehicle with only one of them shows it
// without a stray space.
QString workshopVehicleName(const Json &vehicle) {
    return (workshopText(vehicle, "vehicle_brand") + QLatin1Char(' ') +
            workshopText(vehicle, "modelname"))
        .trimmed();
}

// The next number of the form PREFIX0001 that no record of the collection holds under `key`.
QString nextNumber(const RecordStore &store, const QString &collection, const char *key,
                   const QString &prefix) {
    // The list is read once and the search starts after its size. With GP-0001, GP-0002 and
    // GP-0004 stored, it tries 4, finds it held and gives GP-0005. It must end, since a finite
    // list can hold only finitely many numbers. Nothing is reserved: the same number comes back
    // until a record with it is stored.
    const QList<Json> records = store.list(collection);
    for (qsizetype number = records.size() + 1;; ++number) {
        // Four is the least width, padded with zeros: 7 becomes 0007, while 12345 keeps its five
        // digits.
        const QString candidate =
            prefix + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
        bool held = false;
        for (const Json &record : records)
            held = held || workshopText(record, key) == candidate;
        if (!held)
            return candidate;
    }
}

// A value a multipart form sent as text: a JSON list or object text becomes the value itself.
Json decodedField(const Json &value) {
    // Only text whose very first character is [ or { is tried as JSON. Text such as "7" or "true"
    // stays text, so numbers sent by a form are stored as text.
    if (!value.is_string())
        return value;
    const std::string &raw = value.get_ref<const std::string &>();
    if (raw.empty() || (raw.front() != '[' && raw.front() != '{'))
        return value;
    // The last argument turns exceptions off, so a failed parse gives a discarded value. The text
    // is then kept as it was sent: a remark like "[urgent] brakes" survives unchanged.
    Json parsed = Json::parse(raw, nullptr, false);
    return parsed.is_discarded() ? value : parsed;
}

// The total of a job card's lines, else its charge.
double jobCardTotal(const Json &jobCard) {
    // Built from the same two calls that createInvoice() uses, so the prefilled total and the
    // invoice's default total come from the same lines.
    return InvoiceRecords::linesTotal(InvoiceRecords::jobCardLines(jobCard));
}

// Whether a record of the collection holds this number under `key`.
bool numberHeld(const RecordStore &store, const QString &collection, const char *key,
                const QString &number) {
    // Both sides are trimmed and compared without regard to case, so " job-7" finds "JOB-7". A
    // record without the key reads as empty text and would match an empty number; callers
    // therefore rule out an empty number first.
    const QList<Json> records = store.list(collection);
    return std::any_of(records.cbegin(), records.cend(), [&](const Json &record) {
        return workshopText(record, key).trimmed().compare(number.trimmed(), Qt::CaseInsensitive) ==
               0;
    });
}

// Whether a service booking or a job card holds this job number: a booking's job card takes its
// number, so a number either holds is taken for both.
bool jobNumberHeld(const RecordStore &store, const QString &number) {
    return numberHeld(store, kWorkshopServices, "job_no", number) ||
           numberHeld(store, kWorkshopJobCards, "job_no", number);
}

// The next job number of this year that neither a booking nor a job card holds.
QString nextJobNumber(const RecordStore &store) {
    // The year is only part of the text: the count it starts from takes in all bookings, of
    // whatever year. With 12 bookings the first candidate ends in 0013; if a quotation's job card
    // already holds that, 0014 is tried. Each try reads the collections again through
    // jobNumberHeld().
    const QString prefix = QStringLiteral("JOB-%1-").arg(QDate::currentDate().year());
    for (qsizetype number = store.list(kWorkshopServices).size() + 1;; ++number) {
        const QString candidate =
            prefix + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
        if (!jobNumberHeld(store, candidate))
            return candidate;
    }
}

// Shows the number trimmed, the form in which numberHeld() compared it.
WorkshopRoutes::Answer jobNumberTaken(const QString &number) {
    return workshopRefuse(
        422, utf8(QStringLiteral("The job number %1 has already been taken.").arg(number.trimmed()))
                 .c_str());
}

// The keys the program sends twice (its form's names beside the server's); the server's are kept.
const char *const kPairedKeys[] = {"jobno",      "Customername", "vehicalname",    "date",
                                   "repair_cat", "AssigneTo",    "service_charge", "branch",
                                   "detail",     "kms"};

} // namespace

// Ensures the collections before any request is handled, so the handlers can list and create
// without checking for them.
WorkshopRoutes::WorkshopRoutes(RecordStore &store, const DocumentStore &documents)
    : m_store(store)
    , m_documents(documents) {
    for (const QString &collection :
         {kWorkshopServices, kWorkshopJobCards, kGatePasses, kWorkshopInvoices})
        m_store.ensureCollection(collection);
}

// An exact, case-sensitive match on the first segment. handle() relies on this answer: it sends
// whatever is neither services nor jobcards to the gate passes.
bool WorkshopRoutes::owns(const QStringList &segments) {
    if (segments.isEmpty())
        return false;
    const QString &first = segments.constFirst();
    return first == QLatin1String("services") || first == QLatin1String("jobcards") ||
           first == QLatin1String("gatepass");
}

WorkshopRoutes::Answer WorkshopRoutes::handle(const QByteArray &verb,
                                              const QStringList &rawSegments,
                                              const QUrlQuery &query, const Json &fields) {
    // Empty segments come from doubled or trailing slashes. Without them "/services/" has one
    // segment and is the list, which matters because the dispatchers go by the number of segments.
    QStringList segments = rawSegments;
    segments.removeAll(QString());
    // Needs at least one segment left, as constFirst() must not be called on an empty list; a path
    // accepted by owns() has one.
    const QString &first = segments.constFirst();
    if (first == QLatin1String("services"))
        return services(verb, segments, query, fields);
    if (first == QLatin1String("jobcards"))
        return jobCards(verb, segments, query, fields);
    // Gate passes get no query, since their list is answered whole.
    return gatePasses(verb, segments, fields);
}

Json WorkshopRoutes::garageInfo() const {
    return garageDetails(m_documents);
}

// ---- Services -----------------------------------------------------------------------------------

Json WorkshopRoutes::serviceRow(Json service) const {
    // Works on its own copy, so the names reach the answer and not the store. A reference that
    // finds no record leaves its fields out, and a name the booking already carries is kept.
    if (const std::optional<Json> customer =
            m_store.find(kWorkshopCustomers, workshopText(service, "customer_id")))
        workshopFill(service, "customer_name", utf8(workshopPersonName(*customer)));
    if (const std::optional<Json> vehicle =
            m_store.find(kWorkshopVehicles, workshopText(service, "vehicle_id"))) {
        // `modelname` here is brand and model together, unlike the vehicle record's own
        // `modelname`, which is just the model.
        workshopFill(service, "modelname", utf8(workshopVehicleName(*vehicle)));
        workshopFill(service, "number_plate", vehicle->value("number_plate", Json()));
    }
    if (const std::optional<Json> mechanic =
            m_store.find(kEmployees, workshopText(service, "assign_to")))
        workshopFill(service, "assignee_name", utf8(workshopPersonName(*mechanic)));
    return service;
}

// One segment is the collection, two are a fixed word or a booking's id. The fixed words are
// tested first, so "metadata" and "add-jobcard" are not looked up as ids.
WorkshopRoutes::Answer WorkshopRoutes::services(const QByteArray &verb, const QStringList &segments,
                                                const QUrlQuery &query, const Json &fields) {
    if (segments.size() == 1) {
        if (verb == "GET") {
            return listAnswer(m_store.list(kWorkshopServices), query,
                              [this](const Json &service) { return serviceRow(service); });
        }
        // No id tells writeService() to create; with an id it updates.
        return verb == "POST" ? writeService(std::nullopt, fields) : workshopNotAllowed();
    }
    const QString second = segments.at(1);
    if (segments.size() == 2 && second == QLatin1String("metadata"))
        return verb == "GET" ? serviceMetadata() : workshopNotAllowed();
    if (segments.size() == 2 && second == QLatin1String("add-jobcard"))
        return verb == "POST" ? addJobCard(fields) : workshopNotAllowed();
    // Past this point the booking exists, which serviceDetail() and writeService() need because
    // they dereference the store's result unchecked. An unknown id is answered 404 whatever the
    // verb.
    if (segments.size() != 2 || !m_store.find(kWorkshopServices, second))
        return workshopNotFound();
    if (verb == "GET")
        return serviceDetail(second);
    // POST to an id is an update as well; a `_method` field in such a form is dropped by
    // writeService().
    if (verb == "PUT" || verb == "PATCH" || verb == "POST")
        return writeService(second, fields);
    if (verb == "DELETE") {
        // Only the booking is removed here. A job card made from it keeps its job number, so that
        // number still counts as held.
        m_store.remove(kWorkshopServices, second);
        return workshopOk("Service deleted successfully");
    }
    return workshopNotAllowed();
}

WorkshopRoutes::Answer WorkshopRoutes::serviceMetadata() const {
    Json customers = Json::array();
    for (const Json &customer : m_store.list(kWorkshopCustomers))
        customers.push_back(namedPerson(customer));
    Json vehicles = Json::array();
    // Taken by value so that the joined name can replace `modelname` in the answer alone. Joining
    // it in the stored record would add the brand again on each read.
    for (Json vehicle : m_store.list(kWorkshopVehicles)) {
        vehicle["modelname"] = utf8(workshopVehicleName(vehicle));
        vehicles.push_back(vehicle);
    }
    Json technicians = Json::array();
    for (const Json &employee : m_store.list(kEmployees))
        technicians.push_back(namedPerson(employee));
    Json categories = Json::array();
    // Ids follow the position in the list, from 1 to 6. A name inserted in the middle would shift
    // the ids after it, so add new ones at the end.
    int id = 0;
    for (const char *name :
         {"General Servicing", "Oil Change & Chain Lube", "Brake Overhaul & Suspension",
          "Electrical & AC Repair", "Engine Diagnostics", "Denting & Painting"})
        categories.push_back(Json{{"id", ++id}, {"name", name}, {"repair_category_name", name}});
    Json data = Json::object();
    // Only a suggestion: nothing is stored, and writeService() checks the number again when the
    // booking is sent.
    data["next_job_no"] = utf8(nextJobNumber(m_store));
    data["customers"] = customers;
    data["vehicles"] = vehicles;
    data["technicians"] = technicians;
    data["repair_categories"] = categories;
    data["branches"] = workshopArrayOf(m_store.list(QStringLiteral("/branch")));
    data["garage_info"] = garageInfo();
    return workshopOk("Success", &data);
}

// The booking must exist, as services() has checked. It goes out as stored, without the names
// serviceRow() would fill in; those come beside it in `vehicle`, `customer` and `assignee_name`.
WorkshopRoutes::Answer WorkshopRoutes::serviceDetail(const QString &id) const {
    const Json service = *m_store.find(kWorkshopServices, id);
    Json data = Json::object();
    data["service"] = service;
    if (const std::optional<Json> vehicle =
            m_store.find(kWorkshopVehicles, workshopText(service, "vehicle_id"))) {
        Json shown = *vehicle;
        shown["modelname"] = utf8(workshopVehicleName(*vehicle));
        data["vehicle"] = shown;
    }
    if (const std::optional<Json> customer =
            m_store.find(kWorkshopCustomers, workshopText(service, "customer_id")))
        data["customer"] = namedPerson(*customer);
    if (const std::optional<Json> mechanic =
            m_store.find(kEmployees, workshopText(service, "assign_to")))
        data["assignee_name"] = utf8(workshopPersonName(*mechanic));
    // Taken from the booking itself, not looked up by `branch_id` as invoicePrefill() does; null
    // when the booking has none.
    data["branch_name"] = service.value("branch_name", Json());
    // An absent list is answered as [] so that it can be looped over like a filled one.
    data["markers"] = service.contains("markers") ? service.at("markers") : Json::array();
    data["images"] = service.contains("images") ? service.at("images") : Json::array();
    // A booking's notes come as `note_text`; the detail shows each under `notes`.
    Json notes = Json::array();
    // Notes sent as plain text are stored as text and passed over here; only a list, such as
    // decodedField() makes from JSON text, is shown.
    if (service.contains("notes") && service.at("notes").is_array())
        for (const Json &note : service.at("notes")) {
            // Entries that aren't objects are skipped, since the keys read below exist only on
            // objects.
            if (!note.is_object())
                continue;
            Json shown = note;
            // A note's own `notes` wins over `note_text`, and the original key stays in the copy
            // as well.
            if (!shown.contains("notes") && note.contains("note_text"))
                shown["notes"] = note.at("note_text");
            // A note without a time of its own is dated by the booking's service date, or null if
            // there is none.
            if (!shown.contains("created_at"))
                shown["created_at"] = service.value("service_date", Json());
            notes.push_back(shown);
        }
    data["notes"] = notes;
    Json rows = Json::array();
    // The booking's single charge is shown as a list of one row. A charge of 500 for "Oil Change &
    // Chain Lube" gives that text as title and comment, and 500 as charge, price and total.
    // Without a `charge` key the list stays empty.
    if (service.contains("charge"))
        rows.push_back(Json{{"title", service.value("service_category", Json("Service charge"))},
                            {"charge", service.at("charge")},
                            {"type", 1},
                            {"comment", service.value("service_category", Json("Service charge"))},
                            {"price", service.at("charge")},
                            {"total_price", service.at("charge")}});
    data["service_pros"] = rows;
    // A booking that says nothing of a wash bay shows false and a charge of 0.
    data["washbay"] = Json{{"has_washbay", service.value("washbay", Json(false))},
                           {"washbay_charge", service.value("washbay_charge", Json(0))}};
    // Stored names are turned into the detail's own: `service_date` becomes `in_date` and
    // `service_category` becomes `repair_category`. `details` goes before `detail`, which
    // writeService() doesn't store.
    data["more_info"] =
        Json{{"warranty", service.value("warranty", Json())},
             {"in_date", service.value("service_date", Json())},
             {"out_date", service.value("out_date", Json())},
             {"repair_category", service.value("service_category", Json())},
             {"service_type", service.value("service_type", Json())},
             {"details", service.contains("details") ? service.at("details")
                                                     : service.value("detail", Json())},
             {"car_detail", service.value("car_detail", Json())}};
    data["garage_info"] = garageInfo();
    return workshopOk("Success", &data);
}

// Creates a booking when `id` is empty, else updates the one it names. Both ways first turn the
// sent fields into `stored`, then answer with the row that serviceRow() builds from the store's
// result.
WorkshopRoutes::Answer WorkshopRoutes::writeService(const std::optional<QString> &id,
                                                    const Json &fields) {
    Json stored = Json::object();
    for (const auto &[key, value] : fields.items()) {
        // `id` is skipped so that a form can't set the record's id, `_method` because it says how
        // to send and not what to store, and `image[]` because it is stored under another name
        // below.
        if (key == "id" || key == "_method" || key == "image[]" ||
            std::find(std::begin(kPairedKeys), std::end(kPairedKeys), key) != std::end(kPairedKeys))
            continue;
        // A form's list or object text is stored as the real value; serviceDetail() shows notes
        // only in that shape.
        stored[key] = decodedField(value);
    }
    // The field becomes a list with one entry. Without the field, nothing is set here for
    // `images`.
    if (fields.contains("image[]"))
        stored["images"] = Json::array({Json{{"image_url", fields.at("image[]")}}});

    if (!id) {
        // Required for a create only. An update can carry just the fields that change, so it isn't
        // held to them.
        if (workshopText(stored, "customer_id").isEmpty() ||
            workshopText(stored, "vehicle_id").isEmpty())
            return workshopRefuse(422, "The customer and the vehicle are required.");
        // A number typed by the user is tested against bookings and job cards alike, so one used
        // by a quotation's job card is refused too.
        const QString asked = workshopText(stored, "job_no");
        if (!asked.trimmed().isEmpty() && jobNumberHeld(m_store, asked))
            return jobNumberTaken(asked);
        // Fills in a number only when none was sent. It needs no further test, as nextJobNumber()
        // gives only numbers that neither collection holds.
        workshopFill(stored, "job_no", utf8(nextJobNumber(m_store)));
        workshopFill(stored, "status", "Open");
        const Json record = m_store.create(kWorkshopServices, stored);
        const Json row = serviceRow(record);
        return workshopOk("Service created successfully", &row, 201);
    }
    // Dereferenced without a check: services() has already found this id.
    const Json record = *m_store.update(kWorkshopServices, *id, stored);
    const Json row = serviceRow(record);
    return workshopOk("Service updated successfully", &row);
}

// Opens a job card from a quotation or a booking. The number is tested before either is looked up,
// so a repeated request is refused whatever its source.
WorkshopRoutes::Answer WorkshopRoutes::addJobCard(const Json &fields) {
    const QString jobNo = workshopText(fields, "job_no").trimmed();
    if (jobNo.isEmpty())
        return workshopRefuse(422, "The job number is required.");
    // One job card per number: a conversion or a booking sent again makes no second one.
    if (numberHeld(m_store, kWorkshopJobCards, "job_no", jobNo))
        return jobNumberTaken(jobNo);
    const QString sourceId = workshopText(fields, "service_id");
    // A quotation converts under its own job number: its id is not a service's.
    const std::optional<Json> quotation = m_store.find(kWorkshopQuotations, sourceId);
    // Id and number must both match, because ids of separate collections can coincide:
    // `service_id` 3 may name a quotation and a booking. The quotation is used only if it also
    // carries the number that was sent.
    if (quotation && workshopText(*quotation, "job_no").trimmed() == jobNo)
        return jobCardFromQuotation(*quotation);
    // The booking is optional. Without it the job card is made from the sent fields alone and has
    // no charge or mechanic yet.
    const std::optional<Json> service = m_store.find(kWorkshopServices, sourceId);
    Json jobCard = Json::object();
    jobCard["job_no"] = utf8(jobNo);
    jobCard["service_id"] = fields.value("service_id", Json());
    // The request's short names are stored under the names that jobCardRow() and the invoice steps
    // read.
    jobCard["customer_id"] = fields.value("cust_id", Json());
    jobCard["vehicle_id"] = fields.value("vehi_id", Json());
    jobCard["service_date"] = fields.value("in_date", Json());
    jobCard["status"] = "In Progress";
    // processJobCard() sets this to 1. releaseJobCard() reads it when it has to work out the state
    // from before a pass.
    jobCard["done_status_code"] = 0;
    if (service) {
        // Copied at this moment: a later change to the booking's charge or mechanic doesn't reach
        // the job card. A key the booking lacks is stored as null.
        for (const char *key : {"service_type", "charge", "assign_to", "title", "branch_id"})
            jobCard[key] = service->value(key, Json());
    }
    // processJobCard() later writes the final kilometres and out date into this same object.
    jobCard["jobcard_details"] = Json{{"in_date", fields.value("in_date", Json())},
                                      {"out_date", fields.value("out_date", Json())},
                                      {"kms_run", fields.value("kms_run", Json())}};
    const Json record = m_store.create(kWorkshopJobCards, jobCard);
    const Json row = jobCardRow(record);
    return workshopOk("Job card created successfully", &row, 201);
}

// The job card of an accepted quotation: its customer, vehicle, charge, category, details and
// branch, opened today under the quotation's job number.
WorkshopRoutes::Answer WorkshopRoutes::jobCardFromQuotation(const Json &quotation) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // `detail` is tried first and `details` only when it is empty, the reverse of the order in
    // serviceDetail().
    QString details = workshopText(quotation, "detail");
    if (details.isEmpty())
        details = workshopText(quotation, "details");
    Json jobCard = Json::object();
    jobCard["job_no"] = quotation.value("job_no", Json());
    // The source is kept as `quotation_id` with no `service_id`, so processJobCard() looks for a
    // booking of this job by its number instead.
    jobCard["quotation_id"] = quotation.at("id");
    for (const char *key :
         {"customer_id", "vehicle_id", "branch_id", "service_type", "service_category"})
        jobCard[key] = quotation.value(key, Json());
    // The fallbacks act on missing keys, not on zero: `grand_total` is used only if the quotation
    // has no `charge` at all, and 0 only if it has neither.
    jobCard["charge"] = InvoiceRecords::paise(InvoiceRecords::amountOf(
        quotation.value("charge", quotation.value("grand_total", Json(0)))));
    jobCard["title"] = utf8(details);
    jobCard["details"] = utf8(details);
    jobCard["service_date"] = utf8(today);
    jobCard["status"] = "In Progress";
    jobCard["done_status_code"] = 0;
    jobCard["has_invoice"] = false;
    jobCard["jobcard_details"] =
        Json{{"in_date", utf8(today)}, {"out_date", Json()}, {"kms_run", Json()}};
    const Json record = m_store.create(kWorkshopJobCards, jobCard);
    const Json row = jobCardRow(record);
    return workshopOk("Job card created successfully", &row, 201);
}

// ---- Job cards ----------------------------------------------------------------------------------

Json WorkshopRoutes::jobCardRow(Json jobCard) const {
    // Fills a copy for the answer. The nested `customer`, `vehicle` and `assignee` are set afresh
    // from the current records, while the flat names beside them are filled only where the job
    // card has none of its own.
    if (const std::optional<Json> customer =
            m_store.find(kWorkshopCustomers, workshopText(jobCard, "customer_id"))) {
        // Built first because namedPerson() fills `mobile_no` from `mobile`, and `customer_mobile`
        // below reads only `mobile_no`.
        const Json person = namedPerson(*customer);
        jobCard["customer"] = person;
        workshopFill(jobCard, "customer_name", utf8(workshopPersonName(person)));
        workshopFill(jobCard, "customer_mobile", person.value("mobile_no", Json()));
    }
    if (const std::optional<Json> vehicle =
            m_store.find(kWorkshopVehicles, workshopText(jobCard, "vehicle_id"))) {
        Json shown = *vehicle;
        // Job cards show the joined name as `model_name`, beside the vehicle's unchanged
        // `modelname`; bookings put it in `modelname`.
        shown["model_name"] = utf8(workshopVehicleName(*vehicle));
        jobCard["vehicle"] = shown;
        workshopFill(jobCard, "vehicle_name", shown.at("model_name"));
        workshopFill(jobCard, "number_plate", vehicle->value("number_plate", Json()));
    }
    if (const std::optional<Json> mechanic =
            m_store.find(kEmployees, workshopText(jobCard, "assign_to"))) {
        jobCard["assignee"] = namedPerson(*mechanic);
        workshopFill(jobCard, "assignee_name", utf8(workshopPersonName(*mechanic)));
    }
    return jobCard;
}

// The collection takes GET only, since job cards are created through "/services/add-jobcard".
// Deeper paths name a job card and then a step to run on it.
WorkshopRoutes::Answer WorkshopRoutes::jobCards(const QByteArray &verb, const QStringList &segments,
                                                const QUrlQuery &query, const Json &fields) {
    if (segments.size() == 1) {
        if (verb != "GET")
            return workshopNotAllowed();
        return listAnswer(m_store.list(kWorkshopJobCards), query,
                          [this](const Json &jobCard) { return jobCardRow(jobCard); });
    }
    const QString second = segments.at(1);
    if (segments.size() == 2 && second == QLatin1String("metadata")) {
        if (verb != "GET")
            return workshopNotAllowed();
        Json customers = Json::array();
        for (const Json &customer : m_store.list(kWorkshopCustomers))
            customers.push_back(namedPerson(customer));
        Json employees = Json::array();
        for (const Json &employee : m_store.list(kEmployees))
            employees.push_back(namedPerson(employee));
        Json data = Json::object();
        // From the same series as the bookings' numbers, since a booking and its job card share
        // one.
        data["next_jobcard_no"] = utf8(nextJobNumber(m_store));
        // With no pass stored yet this is GP-0001. storeGatePass() works the number out again, so
        // this one is for display.
        data["next_gatepass_no"] =
            utf8(nextNumber(m_store, kGatePasses, "gatepass_no", QStringLiteral("GP-")));
        data["customers"] = customers;
        data["employees"] = employees;
        data["products"] = workshopArrayOf(m_store.list(QStringLiteral("/inventory/products")));
        data["branches"] = workshopArrayOf(m_store.list(QStringLiteral("/branch")));
        return workshopOk("Success", &data);
    }
    // Every step below dereferences the job card without a check and depends on this test. It also
    // comes before the verb and the step are looked at, so an unknown id is answered 404.
    if (!m_store.find(kWorkshopJobCards, second))
        return workshopNotFound();
    if (segments.size() == 2)
        return verb == "GET" ? jobCardDetail(second) : workshopNotAllowed();
    if (segments.size() != 3)
        return workshopNotFound();
    const QString step = segments.at(2);
    if (step == QLatin1String("process"))
        return verb == "POST" ? processJobCard(second, fields) : workshopNotAllowed();
    // GET only proposes the invoice's values; POST stores the invoice.
    if (step == QLatin1String("create-invoice")) {
        if (verb == "GET")
            return invoicePrefill(second);
        return verb == "POST" ? createInvoice(second, fields) : workshopNotAllowed();
    }
    return workshopNotFound();
}

WorkshopRoutes::Answer WorkshopRoutes::jobCardDetail(const QString &id) const {
    Json data = jobCardRow(*m_store.find(kWorkshopJobCards, id));
    // Job cards without their own details get the service date as the in date and no out date.
    // This is for the answer only and isn't stored.
    workshopFill(data, "jobcard_details",
                 Json{{"in_date", data.value("service_date", Json())}, {"out_date", Json()}});
    return workshopOk("Success", &data);
}

// Reads only. The suggested number is the one createInvoice() falls back to when none is sent: job
// number "JOB-7" gives "INV-JOB-7".
WorkshopRoutes::Answer WorkshopRoutes::invoicePrefill(const QString &id) const {
    const Json jobCard = *m_store.find(kWorkshopJobCards, id);
    const double total = jobCardTotal(jobCard);
    Json data = Json::object();
    data["suggested_invoice_number"] =
        utf8(QStringLiteral("INV-") + workshopText(jobCard, "job_no"));
    data["job_no"] = jobCard.value("job_no", Json());
    data["customer_id"] = jobCard.value("customer_id", Json());
    data["vehicle_id"] = jobCard.value("vehicle_id", Json());
    data["branch_id"] = jobCard.value("branch_id", Json());
    // The dialog shows the branch by its name.
    if (const std::optional<Json> branch =
            m_store.find(QStringLiteral("/branch"), workshopText(jobCard, "branch_id")))
        data["branch_name"] = branch->value("branch_name", Json());
    // Both are the plain sum of the lines; no discount or tax is taken into account here.
    data["total_amount"] = total;
    data["grand_total"] = total;
    return workshopOk("Success", &data);
}

// The invoice of a job card, stored as the invoice form's own are (billing_routes.cpp reads
// it): every value the dialog sent, the job card's lines as the invoice's lines, and the job
// card's customer, vehicle and branch where the dialog named none.
WorkshopRoutes::Answer WorkshopRoutes::createInvoice(const QString &id, const Json &fields) {
    using InvoiceRecords::amountOf;
    using InvoiceRecords::paise;
    const Json jobCard = *m_store.find(kWorkshopJobCards, id);
    // Blank text counts as not sent, so an emptied form field falls back as well. The result is a
    // copy, which is why a temporary can be passed as the fallback.
    const auto sentOr = [&fields](const char *key, const Json &fallback) {
        const QString text = workshopText(fields, key).trimmed();
        return text.isEmpty() ? fallback : fields.at(key);
    };
    // Settled before the refusal test, which needs the customer the invoice will really carry and
    // not merely the job card's.
    const Json customer = sentOr("customer_id", jobCard.value("customer_id", Json()));
    if (std::optional<RouteAnswer> refusal =
            InvoiceWrites::refuseJobCard(m_store, jobCard, customer))
        return *refusal;
    QString number = workshopText(fields, "invoice_number").trimmed();
    if (number.isEmpty())
        number = QStringLiteral("INV-") + workshopText(jobCard, "job_no");
    // Tested after the default is filled in, because a number made from the job number can be
    // taken as well.
    if (InvoiceRecords::invoiceNumberTaken(m_store, number))
        return workshopRefuse(422, utf8(InvoiceRecords::invoiceNumberTakenText(number)).c_str());
    const Json lines = InvoiceRecords::jobCardLines(jobCard);
    const double linesSum = InvoiceRecords::linesTotal(lines);

    Json invoice = Json::object();
    invoice["invoice_number"] = utf8(number);
    invoice["invoice_for"] = jobCard.value("job_no", Json());
    invoice["job_no"] = jobCard.value("job_no", Json());
    // Despite its name this holds the job card's id; the readable number is in `job_no`.
    invoice["jobcard_no"] = jobCard.at("id");
    invoice["customer_id"] = customer;
    invoice["vehicle_id"] = jobCard.value("vehicle_id", Json());
    invoice["branch_id"] = jobCard.value("branch_id", sentOr("branch_id", Json()));
    invoice["date"] = sentOr("date", Json(utf8(QDate::currentDate().toString(Qt::ISODate))));
    invoice["items"] = lines;
    // A total sent by the dialog wins over the lines' sum. With lines of 300 and 200 and no total
    // sent, it starts from 500.
    invoice["total_amount"] = paise(amountOf(sentOr("total_amount", Json(linesSum))));
    invoice["discount"] = amountOf(sentOr("discount", Json(0)));
    invoice["payment_type"] = "Cash";
    invoice["type_code"] = 0;
    invoice["type"] = "Service";
    invoice["details"] = fields.value("details", Json(""));
    invoice["Tax"] = InvoiceRecords::taxIds(fields.value("tax", Json::array()));
    invoice["notes"] = Json::array();
    // The grand total is the backend's own sum; a Paid invoice is paid in full.
    const qint64 status = std::clamp<qint64>(qint64(amountOf(sentOr("status", Json(0)))), 0, 2);
    // The status passed on lies within 0 to 2, so a sent 5 counts as 2 and -1 as 0. This comes
    // before the create, so a refusal leaves no invoice behind.
    if (std::optional<RouteAnswer> refusal = InvoiceWrites::priceAndPay(
            m_store, invoice, status, amountOf(sentOr("paid_amount", Json(0))), QString()))
        return *refusal;
    // The invoice is created first because markJobCard() needs its id.
    const Json created = m_store.create(kWorkshopInvoices, invoice);
    InvoiceRecords::markJobCard(m_store, id, RecordStore::idText(created));
    return workshopOk("Invoice created successfully", &created, 201);
}

// Finishes the work on a job card. Up to three records change: the job card, the booking it
// belongs to and the vehicle. The last two are skipped when they can't be found.
WorkshopRoutes::Answer WorkshopRoutes::processJobCard(const QString &id, const Json &fields) {
    Json jobCard = *m_store.find(kWorkshopJobCards, id);
    Json details = jobCard.value("jobcard_details", Json::object());
    // value() covers only a missing key. A stored null or text is replaced here, since setting a
    // key on text would throw.
    if (!details.is_object())
        details = Json::object();
    // Changes go into the stored details and the whole object is written back, so that `in_date`
    // isn't lost when only the kilometres are sent.
    if (fields.contains("kms"))
        details["kms_run"] = fields.at("kms");
    if (fields.contains("out_date"))
        details["out_date"] = fields.at("out_date");
    // Status and code are set together: the text is for display, the code is what releaseJobCard()
    // goes by.
    Json changes =
        Json{{"jobcard_details", details}, {"status", "Completed"}, {"done_status_code", 1}};
    if (fields.contains("assign_to"))
        changes["assign_to"] = fields.at("assign_to");
    m_store.update(kWorkshopJobCards, id, changes);
    // The work of the booked service is done with its job card.
    QString serviceId = workshopText(jobCard, "service_id");
    // A job card from a quotation has no `service_id`, and a booking may have been deleted since.
    // The booking is then sought by job number.
    if (!m_store.find(kWorkshopServices, serviceId)) {
        // Cleared so that an id that found nothing doesn't pass the isEmpty() test below and reach
        // the update.
        serviceId.clear();
        for (const Json &service : m_store.list(kWorkshopServices)) {
            if (workshopText(service, "job_no") == workshopText(jobCard, "job_no"))
                serviceId = RecordStore::idText(service);
        }
    }
    if (!serviceId.isEmpty())
        m_store.update(kWorkshopServices, serviceId, Json{{"status", "Completed"}});
    // The chassis and engine numbers belong to the vehicle.
    Json vehicleChanges = Json::object();
    // The form spells the key `chasisno`, the vehicle record `chassisno`; keep both spellings.
    if (fields.contains("chasisno"))
        vehicleChanges["chassisno"] = fields.at("chasisno");
    if (fields.contains("engineno"))
        vehicleChanges["engineno"] = fields.at("engineno");
    // Nothing is written when neither number was sent or the vehicle no longer exists.
    if (!vehicleChanges.empty() &&
        m_store.find(kWorkshopVehicles, workshopText(jobCard, "vehicle_id")))
        m_store.update(kWorkshopVehicles, workshopText(jobCard, "vehicle_id"), vehicleChanges);
    return workshopOk("Job card processed successfully");
}

// ---- Gate passes --------------------------------------------------------------------------------

Json WorkshopRoutes::gatePassRow(Json gatePass) const {
    // The pass carries only a few fields of its customer and vehicle, not the whole records.
    // `mobile` is used when the customer has no `mobile_no` key.
    if (const std::optional<Json> customer =
            m_store.find(kWorkshopCustomers, workshopText(gatePass, "customer_id")))
        gatePass["customer"] =
            Json{{"id", customer->at("id")},
                 {"name", utf8(workshopPersonName(*customer))},
                 {"mobile_no", customer->value("mobile_no", customer->value("mobile", Json()))}};
    if (const std::optional<Json> vehicle =
            m_store.find(kWorkshopVehicles, workshopText(gatePass, "vehicle_id")))
        gatePass["vehicle"] = Json{{"id", vehicle->at("id")},
                                   {"model", utf8(workshopVehicleName(*vehicle))},
                                   {"number_plate", vehicle->value("number_plate", Json())}};
    return gatePass;
}

// Here the action is in the path ("list", "store", "delete" and an id) as well as in the verb.
// "/gatepass" alone matches none of them and is answered 404.
WorkshopRoutes::Answer WorkshopRoutes::gatePasses(const QByteArray &verb,
                                                  const QStringList &segments, const Json &fields) {
    // value() gives empty text when there is no second segment, where at() would fail.
    const QString second = segments.value(1);
    if (segments.size() == 2 && second == QLatin1String("list")) {
        if (verb != "GET")
            return workshopNotAllowed();
        Json rows = Json::array();
        for (const Json &gatePass : m_store.list(kGatePasses))
            rows.push_back(gatePassRow(gatePass));
        return workshopOk("Success", &rows);
    }
    if (segments.size() == 2 && second == QLatin1String("store"))
        return verb == "POST" ? storeGatePass(fields) : workshopNotAllowed();
    if (segments.size() == 3 && second == QLatin1String("delete")) {
        if (verb != "DELETE" && verb != "POST")
            return workshopNotAllowed();
        // Read before the removal, because releaseJobCard() needs the pass's job card, number and
        // remembered state after the record is gone.
        const std::optional<Json> gatePass = m_store.find(kGatePasses, segments.at(2));
        if (!gatePass || !m_store.remove(kGatePasses, segments.at(2)))
            return workshopNotFound();
        releaseJobCard(*gatePass);
        return workshopOk("Gate pass deleted successfully");
    }
    return workshopNotFound();
}

// Issues a pass for a job card and marks the card with it. Customer, vehicle and job number are
// copied from the job card, not taken from the request.
WorkshopRoutes::Answer WorkshopRoutes::storeGatePass(const Json &fields) {
    // The job card by its id, else by its number (the queue sends the number as `jobcard`).
    QString named = workshopText(fields, "jobcard_id");
    if (named.isEmpty())
        named = workshopText(fields, "jobcard");
    std::optional<Json> jobCard = m_store.find(kWorkshopJobCards, named);
    if (!jobCard) {
        for (const Json &candidate : m_store.list(kWorkshopJobCards)) {
            // The test for an empty name keeps a request that names no job card from matching a
            // card without a number.
            if (!named.isEmpty() && workshopText(candidate, "job_no") == named)
                jobCard = candidate;
        }
    }
    if (!jobCard)
        return workshopRefuse(422, "The job card is required.");
    Json gatePass = Json::object();
    gatePass["gatepass_no"] =
        utf8(nextNumber(m_store, kGatePasses, "gatepass_no", QStringLiteral("GP-")));
    gatePass["jobcard_id"] = jobCard->at("id");
    gatePass["job_no"] = jobCard->value("job_no", Json());
    gatePass["customer_id"] = jobCard->value("customer_id", Json());
    gatePass["vehicle_id"] = jobCard->value("vehicle_id", Json());
    // The default is local time to the minute, as a gate would note it; `created_at` below is in
    // UTC.
    gatePass["out_date"] = fields.value(
        "out_date",
        Json(utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))));
    gatePass["security_checked_by"] =
        fields.value("security_checked_by", Json("Workshop Security"));
    gatePass["created_at"] = utf8(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // The job card's state before the pass, which it takes again when the pass is deleted.
    gatePass["jobcard_status"] = jobCard->value("status", Json());
    // The pass is created before the job card is marked, so the card receives the number that was
    // really stored. releaseJobCard() later compares the two.
    const Json created = m_store.create(kGatePasses, gatePass);
    m_store.update(
        kWorkshopJobCards, workshopText(*jobCard, "id"),
        Json{{"gatepass_no", created.at("gatepass_no")}, {"status", "Gate Pass Issued"}});
    const Json row = gatePassRow(created);
    return workshopOk("Gate pass created successfully", &row, 201);
}

// The pass's job card is as it was before the pass: its state then (a seeded pass names none:
// Completed when its work is done, else In Progress), no pass number, so that it can be given a
// pass again. A job card another pass has been given since keeps that one.
void WorkshopRoutes::releaseJobCard(const Json &gatePass) {
    std::optional<Json> jobCard =
        m_store.find(kWorkshopJobCards, workshopText(gatePass, "jobcard_id"));
    // If a card was given GP-0001 and then GP-0002, deleting GP-0001 stops here and the card keeps
    // GP-0002 and its state.
    if (!jobCard || workshopText(*jobCard, "gatepass_no") != workshopText(gatePass, "gatepass_no"))
        return;
    QString status = workshopText(gatePass, "jobcard_status");
    // A pass issued while the card already had one remembers "Gate Pass Issued", which would leave
    // the card looking passed. The state is then worked out from the code instead: 1 gives
    // Completed, anything else In Progress.
    if (status.isEmpty() || status == QLatin1String("Gate Pass Issued"))
        status = workshopText(*jobCard, "done_status_code") == QLatin1String("1")
                     ? QStringLiteral("Completed")
                     : QStringLiteral("In Progress");
    // Number and state change in one update, so the card isn't left with one of them from before.
    m_store.update(kWorkshopJobCards, RecordStore::idText(*jobCard),
                   Json{{"gatepass_no", nullptr}, {"status", utf8(status)}});
}
