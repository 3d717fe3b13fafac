/*
 * Holds the development server's starting records as embedded JSON and loads seeds of that shape
 * into the record and document stores. builtInSeeds parses the text, then fills in what depends on
 * the login or on other seeds: the profile's e-mail, the place lists and the vehicle seeds.
 * readSeedFile gets an object of the same kind from disk, and applySeeds takes either one,
 * checking it whole before it writes. Order matters when both are used: records merge into those
 * already held under the same id, so a file meant to change the built-in seeds has to be applied
 * after them.
 */
#include "seed_data.h"

#include "documents.h"
#include "record_store.h"
#include "vehicle_routes.h"

#include <QFile>
#include <QHash>

#include <utility>

// ---------------------------------------------------------------------------------------------
// SEED RECORDS. Add the records a new area needs to try it here, under its collection path
// (without "/api/v1"). Keys are written as the server sends them, since the client reads those.
// A path ending in "/list" or "/store" is the same collection as its parent. A path with an
// object instead of a list is a document: GET answers that object.
// ---------------------------------------------------------------------------------------------
namespace {
// Parsed anew by each call of builtInSeeds, so a slip in the JSON shows when the program runs and
// not when it is built. A list value becomes a collection and an object value a document, which is
// why the profile, the general setting and the two metadata entries are written without brackets.
// The form of a field can differ between records: "is_send" is the number 1 in one mail template
// and the text "1" in another, and the fourth branch has "status" in place of "branch_status" and
// no city. Readers of these records meet both forms.
const char *const kBuiltInSeeds = R"json(
{
  "/users/customers": [
    {"id": "1", "firstname": "Aarav", "lastname": "Sharma", "email": "aarav.sharma@example.com",
     "mobile_no": "9876500001", "gender": "male", "address": "14 MG Road",
     "country_name": "India", "state_name": "Maharashtra", "city_name": "Pune",
     "branch_id": 1, "vehicles_count": 1, "created_at": "2024-01-15"},
    {"id": "2", "firstname": "Priya", "lastname": "Nair", "email": "priya.nair@example.com",
     "mobile_no": "9876500002", "gender": "female", "address": "7 Lake View",
     "country_name": "India", "state_name": "Maharashtra", "city_name": "Mumbai",
     "branch_id": 1, "vehicles_count": 0, "created_at": "2024-02-03"},
    {"id": "3", "firstname": "Rohan", "lastname": "Mehta", "email": "rohan.mehta@example.com",
     "mobile_no": "9876500003", "gender": "male", "address": "22 Station Road",
     "country_name": "India", "state_name": "Karnataka", "city_name": "Bengaluru",
     "branch_id": 2, "vehicles_count": 2, "created_at": "2024-03-21"}
  ],
  "/users/employees": [
    {"id": "1", "firstname": "Vikram", "lastname": "Patil", "email": "vikram.patil@example.com",
     "mobile_no": "9876510001", "gender": "male", "designation": "Senior Mechanic",
     "join_date": "2022-06-01", "status": "Active", "salary": 32000, "branch_id": 1,
     "address": "3 Karve Road", "country_id": 101, "state_id": 22, "city_id": 2707},
    {"id": "2", "firstname": "Sneha", "lastname": "Kulkarni",
     "email": "sneha.kulkarni@example.com", "mobile_no": "9876510002", "gender": "female",
     "designation": "Technician", "join_date": "2023-09-15", "status": "Active",
     "salary": 24000, "branch_id": 2, "address": "41 Indiranagar 2nd Stage",
     "country_id": 101, "state_id": 17, "city_id": 1558}
  ],
  "/users/support-staff": [
    {"id": "1", "firstname": "Ramesh", "lastname": "Jadhav", "email": "ramesh.jadhav@example.com",
     "mobile_no": "9876520001", "gender": "male", "join_date": "2023-01-10", "status": "Active",
     "branch_id": 1, "address": "9 FC Road", "country_id": 101, "state_id": 22, "city_id": 2707},
    {"id": "2", "firstname": "Kavita", "lastname": "More", "email": "kavita.more@example.com",
     "mobile_no": "9876520002", "gender": "female", "join_date": "2024-03-04", "status": "Active",
     "branch_id": 2, "address": "12 HAL Old Airport Road", "country_id": 101, "state_id": 17,
     "city_id": 1558}
  ],
  "/users/accountants": [
    {"id": "1", "firstname": "Anil", "lastname": "Deshpande", "email": "anil.deshpande@example.com",
     "mobile_no": "9876530001", "gender": "male", "join_date": "2021-11-20", "branch_id": 1,
     "address": "27 Law College Road", "country_id": 101, "state_id": 22, "city_id": 2707},
    {"id": "2", "firstname": "Meera", "lastname": "Iyer", "email": "meera.iyer@example.com",
     "mobile_no": "9876530002", "gender": "female", "join_date": "2024-07-01", "branch_id": 2,
     "address": "5 Koramangala 4th Block", "country_id": 101, "state_id": 17, "city_id": 1558}
  ],
  "/users/branch-admins": [
    {"id": "1", "firstname": "Suresh", "lastname": "Naik", "email": "suresh.naik@example.com",
     "mobile_no": "9876540001", "gender": "male", "branch_id": 1},
    {"id": "2", "firstname": "Pooja", "lastname": "Shetty", "email": "pooja.shetty@example.com",
     "mobile_no": "9876540002", "gender": "female", "branch_id": 2}
  ],
  "/branch": [
    {"id": "1", "branch_name": "Pune Main", "branch_code": "BR-001",
     "contact_number": "02040000001", "branch_email": "pune@kestrove.test",
     "branch_address": "14 MG Road, Pune", "total_staff": 8, "total_vehicles": 24,
     "branch_status": 1, "country_id": 101, "country_name": "India", "state_id": 22,
     "state_name": "Maharashtra", "city_id": 2707, "city_name": "Pune",
     "created_at": "2022-01-01"},
    {"id": "2", "branch_name": "Bengaluru East", "branch_code": "BR-002",
     "contact_number": "08040000002", "branch_email": "bengaluru@kestrove.test",
     "branch_address": "5 Old Airport Road, Bengaluru", "total_staff": 5, "total_vehicles": 12,
     "branch_status": 1, "country_id": 101, "country_name": "India", "state_id": 17,
     "state_name": "Karnataka", "city_id": 1558, "city_name": "Bengaluru",
     "created_at": "2023-04-10"},
    {"id": "3", "branch_name": "Kochi Marine Drive", "branch_code": "BR-003",
     "contact_number": "04840000003", "branch_email": "kochi@kestrove.test",
     "branch_address": "18 Marine Drive, Ernakulam", "total_staff": 11, "total_vehicles": 57,
     "branch_status": 1, "country_id": 101, "country_name": "India", "state_id": 1,
     "state_name": "Kerala", "city_id": 1, "city_name": "Kochi", "created_at": "2024-06-18"},
    {"id": "4", "branch_name": "Nashik Highway Bay", "branch_code": "BR-004",
     "contact_number": "02530000004", "branch_email": "nashik@kestrove.test",
     "branch_address": "Plot 9, Mumbai-Agra Highway, Nashik", "total_staff": 3,
     "total_vehicles": 6, "status": "Inactive", "country_id": 101, "country_name": "India",
     "state_id": 22, "state_name": "Maharashtra", "created_at": "2025-02-03"}
  ],
  "/custom-fields": [
    {"id": "1", "form_name": "Customer", "label": "Preferred Service Bay", "type": "dropdown",
     "always_visable": "yes", "required": "yes", "options": ["Bay 1", "Bay 2", "Express Bay"]},
    {"id": "2", "form_name": "Vehicle", "label": "Tyre Size", "type": "Textbox",
     "always_visable": "no", "required": "no"},
    {"id": "3", "form_name": "Jobcard", "label": "Next Service Due", "type": "Date",
     "always_visable": "no", "required": "no"}
  ],
  "/mail_template": [
    {"id": "1", "notification_label": "Customer Registration",
     "subject": "Welcome to {system_name}", "send_from": "desk@kestrove.test",
     "notification_text": "Dear {customer_name}, your account is ready. Login: {email}",
     "is_send": 1, "description_of_mailformate": "{system_name}, {customer_name}, {email}"},
    {"id": "2", "notification_label": "Service Booking",
     "subject": "Service booked for {vehicle_name}", "send_from": "desk@kestrove.test",
     "notification_text": "Dear {customer_name}, your service is booked on {service_date}.",
     "is_send": 1, "description_of_mailformate": "{customer_name}, {vehicle_name}, {service_date}"},
    {"id": "3", "notification_label": "Job Card Created",
     "subject": "Job card {jobcard_no} opened", "send_from": "workshop@kestrove.test",
     "notification_text": "Your vehicle {vehicle_name} is in the workshop. Job card {jobcard_no}.",
     "is_send": "1", "description_of_mailformate": "{jobcard_no}, {vehicle_name}"},
    {"id": "4", "notification_label": "Invoice Generated",
     "subject": "Invoice {invoice_no} from {system_name}", "send_from": "accounts@kestrove.test",
     "notification_text": "Please find invoice {invoice_no} for {amount}.", "is_send": 1,
     "description_of_mailformate": "{invoice_no}, {amount}, {system_name}"},
    {"id": "5", "notification_label": "Gate Pass Issued", "subject": "Gate pass for {vehicle_name}",
     "send_from": "desk@kestrove.test",
     "notification_text": "Your vehicle {vehicle_name} is ready for pick-up.", "is_send": 0,
     "description_of_mailformate": "{vehicle_name}"},
    {"id": "6", "notification_label": "Quotation Sent", "subject": "Quotation {quotation_no}",
     "send_from": "sales@kestrove.test",
     "notification_text": "Dear {customer_name}, please find quotation {quotation_no}.",
     "is_send": "0", "description_of_mailformate": "{customer_name}, {quotation_no}"}
  ],
  "/notes": [
    {"id": "1", "notes": "Front brake pads below 3 mm", "description": "Advise on next visit",
     "created_at": "2026-11-02T09:30:00Z", "created_by": "Anand Varma",
     "entity_type": "Vehicle", "entity_id": "1"},
    {"id": "2", "notes": "Supplier delivers on Tuesdays only", "description": "",
     "created_at": "2026-11-05T12:00:00Z", "created_by": "Anand Varma",
     "entity_type": "Supplier", "entity_id": "1"},
    {"id": "3", "notes": "Invoice disputed by customer", "description": "Labour hours queried",
     "created_at": "2026-11-10T16:45:00Z", "created_by": "Meera Nair", "entity_type": "Invoice"},
    {"id": "4", "notes": "Order more 10W-40 engine oil", "description": "Stock at 6 litres",
     "created_at": "2026-11-12T08:15:00Z", "created_by": "Anand Varma"}
  ],
  "/setting/profile": {
    "id": 1, "firstname": "Anand", "lastname": "Varma", "display_name": "Anand Varma",
    "email": null, "mobile": "9000000001", "gender": 0, "dob": "1990-04-12", "role": "Owner",
    "role_id": 1, "branch_id": 1, "address": "18 Marine Drive, Ernakulam", "country_id": 101,
    "country_name": "India", "state_id": 1, "state_name": "Kerala", "city_id": 1,
    "city_name": "Kochi", "image": null, "image_url": null, "cover_image": null,
    "cover_image_url": null, "date_format": "d-m-Y"
  },
  "/setting/general_setting/list": {
    "id": 1, "system_name": "Brindlecott Garage", "starting_year": "2012",
    "email": "hello@garage.test", "phone_number": "+91 98460 00000",
    "address": "42 Seaport Airport Road, Kakkanad, Kochi", "country_id": 101, "state_id": 1,
    "city_id": 1, "paypal_id": "", "currancy": "INR", "currency": "INR (₹)",
    "edit_service": 1, "frontend_service": 0, "default_emp": 1, "default_charge": "500",
    "date_format": "d-m-Y", "timezone": "Asia/Kolkata", "logo_url": null, "cover_url": null
  },
  "/branch/metadata": {
    "countries": [{"id": 101, "name": "India"}, {"id": 102, "name": "Nepal"}],
    "states": [
      {"id": 1, "name": "Kerala", "country_id": 101},
      {"id": 17, "name": "Karnataka", "country_id": 101},
      {"id": 22, "name": "Maharashtra", "country_id": 101}
    ],
    "cities": [
      {"id": 1, "name": "Kochi", "state_id": 1},
      {"id": 2, "name": "Thiruvananthapuram", "state_id": 1},
      {"id": 1558, "name": "Bengaluru", "state_id": 17},
      {"id": 2706, "name": "Mumbai", "state_id": 22},
      {"id": 2707, "name": "Pune", "state_id": 22}
    ],
    "custom_fields": []
  },
  "/users/metadata": {
    "countries": [{"id": 101, "name": "India"}, {"id": 102, "name": "Nepal"}]
  }
}
)json";
} // namespace
// ---------------------------------------------------------------------------------------------

namespace {
// "/branch/states/<country id>" and "/branch/cities/<state id>" list what the branch metadata
// holds, so the two never disagree.
void addPlaceLists(Json &seeds) {
    // A copy: adding lists to the seeds may move the object that holds the metadata.
    const Json metadata = seeds.at("/branch/metadata");
    // Each pair names a list in the metadata and the field by which its entries point to their
    // parent. Karnataka, with country_id 101, goes to "/branch/states/101", and Mumbai, with
    // state_id 22, goes to "/branch/cities/22". A further level of places would need its own pair
    // here and a list of that name in the metadata, since at() throws for a missing key.
    for (const auto &[list, parentKey] :
         {std::pair{"states", "country_id"}, std::pair{"cities", "state_id"}}) {
        for (const Json &place : metadata.at(list)) {
            // dump() writes the parent's id as JSON text, which for a number is just its digits.
            // The ids in the metadata therefore have to stay numbers: a text id would bring its
            // quotation marks into the path.
            const std::string path =
                std::string("/branch/") + list + "/" + place.at(parentKey).dump();
            // The list is made when its first place turns up, so a parent without places gets no
            // path at all: Nepal (102) has no states in the metadata, and "/branch/states/102" is
            // not added. Later places of the same parent find the list and are appended, in the
            // order of the metadata.
            if (!seeds.contains(path))
                seeds[path] = Json::array();
            seeds[path].push_back(place);
        }
    }
}
} // namespace

// Builds a fresh object on each call, so the caller may change the result freely. A login without
// "@", such as a phone number, can't serve as the profile's e-mail, and a fixed address is used
// instead. The test looks for that one character and checks nothing else about the address.
Json builtInSeeds(const QString &login) {
    // This form of parse throws on bad input, unlike the one in readSeedFile: the text is part of
    // the program, so an error in it is a mistake in the source and not something a user can put
    // right.
    Json seeds = Json::parse(kBuiltInSeeds);
    const QString email =
        login.contains(QLatin1Char('@')) ? login : QStringLiteral("owner@garage.test");
    // Replaces the null that stands in the built-in text. Both keys exist there; if one were
    // renamed, operator[] would quietly add a new entry under the old name instead of failing.
    seeds["/setting/profile"]["email"] = email.toStdString();
    // Needs "/branch/metadata" in the seeds already, so it has to come after the parse. The lists
    // it adds are ordinary collections from here on, and applySeeds treats them like the ones
    // written out above.
    addPlaceLists(seeds);
    addVehicleSeeds(seeds);
    return seeds;
}

// Fails in two ways, each with its own text in `error`: the file can't be opened, or its content
// is not JSON. `error` must point to a string, is written on failure only, and keeps its old value
// on success. Whether the JSON has the shape of seeds is left to applySeeds, so a file holding
// just a list is still returned from here.
std::optional<Json> readSeedFile(const QString &fileName, QString *error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    // The last two arguments mean no callback and no exceptions: bad input comes back as a
    // discarded value, which the next line tests. An empty file is not valid JSON either and ends
    // in the same error.
    Json seeds = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (seeds.is_discarded()) {
        *error = QStringLiteral("%1 is not valid JSON").arg(fileName);
        return std::nullopt;
    }
    return seeds;
}

namespace {
// Brings the different spellings of a path to one form, so that the checks and the writes in
// applySeeds speak of the same place. The prefix tested has eight characters but seven are cut,
// which keeps the slash that starts the rest: "/api/v1/notes" becomes "/notes".
QString canonicalSeedPath(const std::string &key) {
    QString path = QString::fromStdString(key);
    if (path.startsWith(QLatin1String("/api/v1/")))
        path = path.mid(7);
    return RecordStore::canonicalPath(RecordStore::segmentsOf(path));
}
} // namespace

// Works in two passes over the same object: the first reads and may refuse, the second writes and
// has no way to refuse. A new rule about the shape belongs in the first pass, since a return from
// the second would leave the stores half filled. An empty object passes and adds nothing.
bool applySeeds(RecordStore &store, DocumentStore &documents, const Json &seeds, QString *error) {
    if (!seeds.is_object()) {
        *error = QStringLiteral("seeds must be a JSON object of collection and document paths");
        return false;
    }
    // Check the whole shape first, so a bad file adds nothing. A path is a collection or a
    // document, never both, also across the built-in seeds and a seed file.
    QHash<QString, bool> isDocument;
    for (auto it = seeds.begin(); it != seeds.end(); ++it) {
        const QString path = QString::fromStdString(it.key());
        const Json &value = it.value();
        // The slash is tested on the key as written, before the prefix is cut. {"notes": []} is
        // refused for its path, and {"/notes": 5} or {"/notes": null} for its value.
        if (!path.startsWith(QLatin1Char('/')) || !(value.is_array() || value.is_object())) {
            *error = QStringLiteral("\"%1\": expected a path starting with \"/\" and a list of "
                                    "records or a document object")
                         .arg(path);
            return false;
        }
        if (value.is_array()) {
            // An empty list has nothing to check here and is accepted. One entry of another kind,
            // such as a number among the records, refuses the whole of the seeds and not just its
            // own list.
            for (const Json &record : value) {
                if (!record.is_object()) {
                    *error = QStringLiteral("\"%1\": every record must be a JSON object").arg(path);
                    return false;
                }
            }
        }
        const QString canonical = canonicalSeedPath(it.key());
        const bool document = value.is_object();
        // Looks in the store of the other kind: a document's path among the collections, a list's
        // path among the documents. Finding the path in the store of its own kind is no clash,
        // because the new seeds are then merged into what is there.
        const bool held = document ? store.hasCollection(canonical) : documents.contains(canonical);
        // The second test finds a clash inside the seeds themselves, where two keys can mean one
        // path. With "/api/v1/notes" as a list and "/notes" as an object, the first is noted as a
        // collection and the second is refused. The default passed to value() is the kind now at
        // hand, so a path met for the first time compares equal and goes through.
        if (held || isDocument.value(canonical, document) != document) {
            *error = QStringLiteral("\"%1\": already a %2")
                         .arg(path,
                              document ? QStringLiteral("collection") : QStringLiteral("document"));
            return false;
        }
        isDocument.insert(canonical, document);
    }
    for (auto it = seeds.begin(); it != seeds.end(); ++it) {
        const QString collection = canonicalSeedPath(it.key());
        if (it.value().is_object()) {
            documents.seed(collection, it.value());
            continue;
        }
        // Called before the records, and so also for an empty list, whose path would otherwise
        // never reach the store.
        store.ensureCollection(collection);
        for (const Json &record : it.value()) {
            // A record without an id goes straight to create, since there is nothing to look it up
            // by. One with an id is looked up in the store as it stands at that moment, which
            // includes what earlier keys have added. A seed file that gives {"id": "2",
            // "city_name": "Nashik"} under "/users/customers" thus changes the city of the
            // built-in customer 2 and leaves the name alone.
            const QString id = RecordStore::idText(record);
            if (!id.isEmpty() && store.find(collection, id))
                store.update(collection, id, record);
            else
                store.create(collection, record, true);
        }
    }
    return true;
}
