#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "list_paging.h"

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

class DocumentStore;
class RecordStore;

// The detail answer of one person, "GET /users/<kind>/<id>", as the program's detail panels read
// it: the record under its kind's key ("customer", "employee", "support_staff", "accountant")
// with the place and branch names resolved, and the records that belong to the person, found in
// their own collections by the person's id:
// - a customer: "vehicles" (/vehicles), "job_cards" (/jobcards), "quotations" (/quotations),
//   "invoices" (/invoices) and "payments" (/payments), each record with `customer_id` equal to
//   the customer's id, with the texts the rows show filled in from the linked vehicle;
// - an employee: "free_services" and "paid_services" (/services whose `assign_to` is the
//   employee's id, split by `service_type`).
// Returns nothing when the path is not a person's detail or the person does not exist: the
// generic record store answers those.
std::optional<Json> personDetail(const RecordStore &store, const DocumentStore &documents,
                                 const QStringList &segments);

// How a list shows its records: a customer's `vehicles_count` is the number of /vehicles records
// that name the customer, once that collection holds any; other lists as stored (no view).
RowView peopleRowView(const QString &collection, const RecordStore &store);

// The fields a people form sent, as the people's records keep them: the form sends the branch as
// `branch`, the records (and their readers) hold it as `branch_id`. Other collections' fields
// are returned unchanged.
Json peopleWrite(const QString &collection, const Json &sent);
// A new person's fields: as `peopleWrite`, and the moment it joined (`created_at`, UTC, "yyyy-MM-dd
// HH:mm:ss") where the form sent none, as a server stamps a record it makes: the dashboard's
// newest customers are ordered by it and show its day.
Json peopleCreate(const QString &collection, const Json &sent, const QDateTime &now);

// Writes the record's country, state and city names (its own name fields, else the names of its
// ids in the branch reference data, else what it keeps under `country`, `state` and `city`) and
// its branch name into `target` as `country_name`, `state_name`, `city_name` and `branch_name`.
void putPlaces(Json &target, const Json &record, const RecordStore &store,
               const DocumentStore &documents);

// Fills the collections that the people details draw on with a few records of the seeded
// people (vehicles, services and job cards, quotations, invoices, payments). Only collections
// that hold no records yet get them, so seeds of those areas of their own win.
void seedPeopleRelatedRecords(RecordStore &store);
