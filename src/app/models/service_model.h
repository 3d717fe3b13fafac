#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The workshop's service records: one booking of a customer's vehicle (`ServiceModel`), the
// numbered damage points staff place on the vehicle outline (`DamageMarker`), one service's detail
// payload (`ServiceDetailDataModel`) and the choice lists of the service forms
// (`ServiceMetadataModel`). Plain values. Readers take each value's text form (null counts as
// absent; the first present key wins) and never fail on odd values: a wrong-typed list or map
// gives the field's default.

// One numbered point on the damage diagram.
class DamageMarker {
public:
    double x = 0;
    double y = 0;
    int number = 0;
    Json point; // as the server gave it; the number when it gave none
    QString color = QStringLiteral("red");

    // `fallbackNumber`: the marker's 1-based place in the list it came from.
    static DamageMarker fromJson(const Json &json, int fallbackNumber);
    // x and y rounded to two decimals.
    Json toJson() const;

    // The markers of any of the forms the server uses: a list of objects (or of JSON texts of
    // objects), or one JSON text holding such a list. Entries that do not read are skipped; their
    // places still count.
    static QList<DamageMarker> listFrom(const Json &raw);
};

class ServiceModel {
public:
    QString id;
    QString jobNo = QStringLiteral("JOB-001");
    QString customerId;
    QString customerName = QStringLiteral("Customer");
    QString vehicleId;
    QString vehicleName = QStringLiteral("Vehicle");
    QString serviceDate = QStringLiteral("Today");
    QString repairCategory = QStringLiteral("General Servicing");
    QString serviceType = QStringLiteral("Paid"); // "Paid", "Free" or "Repeat"
    QString assignedToId;
    QString assignedToName = QStringLiteral("Mechanic");
    QString status = QStringLiteral("Open");
    double estimatedCost = 0;
    std::optional<QString> numberPlate;
    std::optional<QString> branchId;
    std::optional<QString> branchName;
    std::optional<QString> title;
    std::optional<QString> nextDate;
    std::optional<QString> details;
    std::optional<QString> kms;
    QList<DamageMarker> markers;
    std::optional<QString> carDiagramUrl;
    std::optional<QString> carImageUrl;
    // Extra keys a form adds to the body (and the answers of custom fields read back); an object.
    std::optional<Json> customFields;

    static const FieldTable::Table<ServiceModel> &fields();
    static ServiceModel fromJson(const Json &json);
    // A service type as the lists word it: "paid", "free" and "repeat" in any case become
    // "Paid", "Free" and "Repeat"; any other text stays as it came, trimmed.
    static QString typeWords(const QString &wire);
    // A customer as the lists name one: `name` and `lastname` joined, trimmed.
    static QString customerFullName(const Json &customer);
    // The create and update body: paired keys, ids as whole numbers where they are ones, the
    // custom fields merged in last (a key already written is replaced in its place).
    Json toJson() const;
    ServiceModel copyWith(const QString &newId) const;

    // The answers of a `customField` list as a map: each object's `id` (as text) to its `answer`.
    static Json customFieldsOf(const Json &list);
};

// The job card a booked service opens (POST "/services/add-jobcard"): the booked record's ids as
// text, the date the booking asked for (the request's `service_date`; the record's when the
// request gave none), the request's `out_date` ("" when it gave none) and the kilometres run.
struct ServiceJobCard {
    QString jobNo;
    QString serviceId;
    QString customerId;
    QString vehicleId;
    QString inDate;
    QString outDate;
    std::optional<QString> kms;

    static ServiceJobCard of(const ServiceModel &created, const Json &requestBody);
    static const FieldTable::Table<ServiceJobCard> &fields();
    Json toJson() const;
};

// One service's detail reply (`data`): the service merged with its customer and vehicle, and the
// sections of the detail panel and the edit form.
class ServiceDetailDataModel {
public:
    ServiceModel service;
    std::optional<Json> customer;
    std::optional<Json> vehicle;
    std::optional<QString> assigneeName;
    QStringList images;
    QList<Json> notes;
    std::optional<Json> garageInfo;
    std::optional<Json> general;
    Json moreInfo = Json::object();
    std::optional<Json> washbay;
    QList<Json> servicePros;
    double motCharge = 0;
    QList<DamageMarker> markers;
    std::optional<QString> carDiagramUrl;
    std::optional<QString> carImageUrl;

    // The vehicle's keys fill only what the service lacks, and never its `id`: the service keeps
    // its own identity and the edit form never saves the vehicle's ids over it.
    static ServiceDetailDataModel fromJson(const Json &json);
};

// The choice lists of the service forms ("/services/metadata").
class ServiceMetadataModel {
public:
    QString nextJobNo = QStringLiteral("J000001");
    QList<Json> customers;
    QList<Json> vehicles;
    QList<Json> technicians;
    QList<Json> repairCategories;
    std::optional<Json> garageInfo;

    // Reads the reply's `data` object. Throws std::runtime_error when one of its lists is neither
    // a list nor null (so that a broken answer never replaces the held metadata); an entry that is
    // not an object becomes an empty object.
    static ServiceMetadataModel fromJson(const Json &json);
    // What a holder offers before the server answers: the next job number of the current year and
    // five repair categories (named under both `name` and `repair_category_name`, the key the
    // forms read and the key the server uses).
    static ServiceMetadataModel defaults();
};
