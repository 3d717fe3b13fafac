#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// The job-card records: a job card with its part and labour lines (`JobCardModel`), the job-card
// metadata (`JobCardMetadataModel`) and a gate pass (`GatePassModel`). Plain values. Readers take
// each value's text form (null counts as absent; the first present key wins) and never fail: a
// line that is not an object is left out, a key of the wrong kind gives its text form or default.

class JobCardPartItem {
public:
    QString productId;
    QString productName = QStringLiteral("Part");
    qint64 quantity = 1; // at least 1
    double unitPrice = 0;

    static const FieldTable::Table<JobCardPartItem> &fields();
    static JobCardPartItem fromJson(const Json &json);
    Json toJson() const; // with "total", quantity times unit price
    double total() const;
};

class JobCardLaborItem {
public:
    QString description = QStringLiteral("Labor Task");
    double charge = 0;

    static const FieldTable::Table<JobCardLaborItem> &fields();
    static JobCardLaborItem fromJson(const Json &json);
    Json toJson() const;
};

class JobCardModel {
public:
    QString id;
    QString jobNo;
    QString customerId;
    QString customerName = QStringLiteral("Valued Customer");
    QString customerMobile;
    QString vehicleId;
    QString vehicleName = QStringLiteral("Workshop Vehicle");
    QString numberPlate;
    QString inDate = QStringLiteral("Today");
    QString outDate = QStringLiteral("Pending Completion");
    QString assignedTo = QStringLiteral("Senior Technician");
    // The record named its assignee; else `assignedTo` is the stand-in above, which a list shows
    // as unassigned.
    bool assigneeNamed = false;
    QString status = QStringLiteral("In Progress");
    QList<JobCardPartItem> partsUsed;
    QList<JobCardLaborItem> laborItems;
    QString observationNotes;
    std::optional<QString> serviceType;
    std::optional<double> charge;
    std::optional<qint64> doneStatusCode;
    bool hasInvoice = false;
    std::optional<QString> branchId;
    std::optional<QString> branchName; // `branch_name`, when the server names the branch
    std::optional<QString> upcomingServiceDate;
    std::optional<QString> kmsRun;
    std::optional<QString> nextKmsRun;
    std::optional<QString> couponNo;
    std::optional<Json> customer;
    std::optional<Json> vehicle;
    std::optional<Json> assignee;
    std::optional<Json> observationCharges;
    std::optional<Json> otherCharges;
    std::optional<Json> gatePass;
    std::optional<Json> invoice;

    static const FieldTable::Table<JobCardModel> &fields();
    static JobCardModel fromJson(const Json &json);
    Json toJson() const;

    double totalPartsCost() const;
    double totalLaborCost() const;
    // The lines' total when above 0, else the charge, else 0.
    double grandTotal() const;
};

// The job-card metadata ("/jobcards/metadata"); read, never kept by the holder.
class JobCardMetadataModel {
public:
    std::optional<QString> nextJobCardNo;
    std::optional<QString> nextGatePassNo;
    QList<Json> customers;
    QList<Json> employees;
    QList<Json> products;
    QList<Json> branches;

    // Reads the reply's `data` object: a list value that is not a list gives an empty list; an
    // entry that is not an object throws std::runtime_error.
    static JobCardMetadataModel fromJson(const Json &json);
};

class GatePassModel {
public:
    // Printed on the slip where a gate pass names no mobile: an invented number would mislead.
    static const QString placeholderMobile;

    QString id;
    QString gatePassNo;
    QString jobNo;
    QString customerName = QStringLiteral("Customer");
    QString customerMobile = placeholderMobile;
    QString vehicleName = QStringLiteral("Vehicle");
    QString numberPlate = QStringLiteral("N/A");
    QString issuedDate = QStringLiteral("Today");
    QString outDateTime = QStringLiteral("Today, Clear for exit");
    QString securityCheckedBy = QStringLiteral("Workshop Security");
    std::optional<QString> pdfUrl;
    std::optional<QString> customerId;
    std::optional<QString> vehicleId;

    static const FieldTable::Table<GatePassModel> &fields();
    static GatePassModel fromJson(const Json &json);
    Json toJson() const;
};
