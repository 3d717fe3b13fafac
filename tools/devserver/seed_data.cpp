#include "seed_data.h"

#include "record_store.h"

#include <QFile>

// ---------------------------------------------------------------------------------------------
// SEED RECORDS. Add the records a new area needs to try it here, under its collection path
// (without "/api/v1"). Keys are written as the server sends them, since the client reads those.
// A path ending in "/list" or "/store" is the same collection as its parent.
// ---------------------------------------------------------------------------------------------
namespace {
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
     "join_date": "2022-06-01", "status": "Active", "salary": 32000, "branch_id": 1},
    {"id": "2", "firstname": "Sneha", "lastname": "Kulkarni",
     "email": "sneha.kulkarni@example.com", "mobile_no": "9876510002", "gender": "female",
     "designation": "Technician", "join_date": "2023-09-15", "status": "Active",
     "salary": 24000, "branch_id": 2}
  ],
  "/users/support-staff": [
    {"id": "1", "firstname": "Ramesh", "lastname": "Jadhav", "email": "ramesh.jadhav@example.com",
     "mobile_no": "9876520001", "gender": "male", "join_date": "2023-01-10", "status": "Active",
     "branch_id": 1},
    {"id": "2", "firstname": "Kavita", "lastname": "More", "email": "kavita.more@example.com",
     "mobile_no": "9876520002", "gender": "female", "join_date": "2024-03-04", "status": "Active",
     "branch_id": 2}
  ],
  "/users/accountants": [
    {"id": "1", "firstname": "Anil", "lastname": "Deshpande", "email": "anil.deshpande@example.com",
     "mobile_no": "9876530001", "gender": "male", "join_date": "2021-11-20", "branch_id": 1},
    {"id": "2", "firstname": "Meera", "lastname": "Iyer", "email": "meera.iyer@example.com",
     "mobile_no": "9876530002", "gender": "female", "join_date": "2024-07-01", "branch_id": 2}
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
     "created_at": "2023-04-10"}
  ]
}
)json";
} // namespace
// ---------------------------------------------------------------------------------------------

Json builtInSeeds() {
    return Json::parse(kBuiltInSeeds);
}

std::optional<Json> readSeedFile(const QString &fileName, QString *error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    Json seeds = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (seeds.is_discarded()) {
        *error = QStringLiteral("%1 is not valid JSON").arg(fileName);
        return std::nullopt;
    }
    return seeds;
}

bool applySeeds(RecordStore &store, const Json &seeds, QString *error) {
    if (!seeds.is_object()) {
        *error = QStringLiteral("seeds must be a JSON object of collection paths");
        return false;
    }
    // Check the whole shape first, so a bad file adds nothing.
    for (auto it = seeds.begin(); it != seeds.end(); ++it) {
        const QString path = QString::fromStdString(it.key());
        if (!path.startsWith(QLatin1Char('/')) || !it.value().is_array()) {
            *error = QStringLiteral("\"%1\": expected a path starting with \"/\" and a list of "
                                    "records")
                         .arg(path);
            return false;
        }
        for (const Json &record : it.value()) {
            if (!record.is_object()) {
                *error = QStringLiteral("\"%1\": every record must be a JSON object").arg(path);
                return false;
            }
        }
    }
    for (auto it = seeds.begin(); it != seeds.end(); ++it) {
        QString path = QString::fromStdString(it.key());
        if (path.startsWith(QLatin1String("/api/v1/")))
            path = path.mid(7);
        const QString collection = RecordStore::canonicalPath(RecordStore::segmentsOf(path));
        store.ensureCollection(collection);
        for (const Json &record : it.value()) {
            const QString id = RecordStore::idText(record);
            if (!id.isEmpty() && store.find(collection, id))
                store.update(collection, id, record);
            else
                store.create(collection, record, true);
        }
    }
    return true;
}
