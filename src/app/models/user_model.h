#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QList>
#include <QString>
#include <optional>

// The people records. Plain values: a change is made by building a new record; lists find a record
// by its id text. Reading never fails: a value of the wrong type takes the field's default.
//
// Custom-field answers (`customFields`) are a JSON object from field id to answer (any JSON value),
// in the order the ids first appeared.

class CustomerModel {
public:
    QString id;
    QString firstName;
    QString lastName;
    QString email;
    QString mobile;
    QString address;
    QString country = QStringLiteral("India");
    QString state = QStringLiteral("Maharashtra");
    QString city = QStringLiteral("Pune");
    std::optional<QString> image;
    qint64 vehicleCount = 0;
    QString createdAt = QStringLiteral("Recent");
    std::optional<QString> gender;
    std::optional<QString> companyName;
    std::optional<qint64> branchId;
    std::optional<QString> dob;
    std::optional<Json> customFields;
    std::optional<QString> displayName;
    std::optional<QString> landlineNo;
    std::optional<QString> taxNo;
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;
    // The place names the record holds itself, none where it holds none: `country`, `state` and
    // `city` show the read defaults in their place, which a form never takes for a choice.
    std::optional<QString> heldCountry;
    std::optional<QString> heldState;
    std::optional<QString> heldCity;

    // The plain fields: read, written and merged from this one table.
    static const FieldTable::Table<CustomerModel> &fields();
    static CustomerModel fromJson(const Json &json);
    Json toJson() const;
    QString fullName() const;

    // Reads a `customField` list (objects with `id` and `answer`) into answers; shared by the
    // customer, employee and support-staff records.
    static Json _parseCustomFieldsArray(const Json &list);
};

class EmployeeModel {
public:
    QString id;
    QString firstName;
    QString lastName;
    QString email;
    QString mobile;
    QString designation = QStringLiteral("Technician");
    QString joinDate = QStringLiteral("Recent");
    std::optional<QString> leftDate;
    QString status = QStringLiteral("Active");
    std::optional<QString> image;
    double salary = 25000;
    qint64 assignedServicesCount = 0;
    std::optional<qint64> branchId;
    std::optional<QString> address;
    std::optional<QString> gender;
    std::optional<QString> dob;
    std::optional<QString> displayName;
    std::optional<QString> landlineNo;
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;
    std::optional<Json> customFields;

    // The plain fields: read, written and merged from this one table.
    static const FieldTable::Table<EmployeeModel> &fields();
    static EmployeeModel fromJson(const Json &json);
    Json toJson() const;
    QString fullName() const;
};

// A member of the support staff.
class StaffModel {
public:
    QString id;
    QString firstName;
    QString lastName;
    QString email;
    QString mobile;
    QString role = QStringLiteral("Support Staff");
    QString branchName = QStringLiteral("Main Branch");
    QString status = QStringLiteral("Active");
    std::optional<QString> image;
    std::optional<QString> gender;
    std::optional<QString> dob;
    std::optional<QString> displayName;
    std::optional<QString> landlineNo;
    std::optional<qint64> branchId;
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;
    std::optional<QString> address;
    std::optional<Json> customFields;

    // The plain fields: read, written and merged from this one table.
    static const FieldTable::Table<StaffModel> &fields();
    static StaffModel fromJson(const Json &json);
    Json toJson() const;
    QString fullName() const;
};

class AccountantModel {
public:
    QString id;
    QString firstName;
    QString lastName;
    QString email;
    QString mobile;
    std::optional<QString> gender;
    std::optional<QString> address;
    QString status = QStringLiteral("Active");
    QString joinDate = QStringLiteral("Recent");
    std::optional<QString> image;
    QString branchName = QStringLiteral("Main Branch");
    std::optional<qint64> branchId;
    std::optional<QString> dob;
    std::optional<QString> displayName;
    std::optional<QString> landlineNo;
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;

    // The plain fields: read, written and merged from this one table.
    static const FieldTable::Table<AccountantModel> &fields();
    static AccountantModel fromJson(const Json &json);
    Json toJson() const;
    QString fullName() const;
};

// ---- Detail payloads of one person (read only) ----------------------------------------------
// Lists of related objects keep only the elements that are objects, in order.

class CustomerDetailDataModel {
public:
    CustomerModel customer;
    std::optional<QString> countryName;
    std::optional<QString> stateName;
    std::optional<QString> cityName;
    std::optional<QString> branchName;
    QList<Json> vehicles;
    QList<Json> jobCards;
    QList<Json> quotations;
    QList<Json> invoices;
    QList<Json> payments;

    static CustomerDetailDataModel fromJson(const Json &json);
};

class EmployeeDetailDataModel {
public:
    EmployeeModel employee;
    // Looked up inside the employee object only.
    std::optional<QString> countryName;
    std::optional<QString> stateName;
    std::optional<QString> cityName;
    QList<Json> freeServices;
    QList<Json> paidServices;

    static EmployeeDetailDataModel fromJson(const Json &json);
};

class SupportStaffDetailDataModel {
public:
    StaffModel supportStaff;
    // At the top of the payload first, else inside the support_staff object.
    std::optional<QString> countryName;
    std::optional<QString> stateName;
    std::optional<QString> cityName;

    static SupportStaffDetailDataModel fromJson(const Json &json);
};

class AccountantDetailDataModel {
public:
    AccountantModel accountant;
    // At the top of the payload first, else inside the accountant object.
    std::optional<QString> countryName;
    std::optional<QString> stateName;
    std::optional<QString> cityName;

    static AccountantDetailDataModel fromJson(const Json &json);
};

// ---- People metadata and its options ---------------------------------------------------------

// An option of the people and place pickers: an id and the name it shows. The id is decided by
// the first non-null of its keys; one that is not a whole number gives 0.
class MetadataOption {
public:
    qint64 id = 0;
    QString name;

    static MetadataOption country(const Json &json);
    // Its name under "branch_name".
    static MetadataOption branch(const Json &json);
    // A state or a town/city, read from the objects that the branch reference data loads: the id
    // under "id", else "state_id" or "city_id".
    static MetadataOption state(const Json &json);
    static MetadataOption city(const Json &json);
};

// The answer of "/users/metadata": the countries and branches of the person forms.
class UserMetadataModel {
public:
    QList<MetadataOption> countries;
    QList<MetadataOption> branches;

    // Accepts the whole envelope (lists under its `data` object) or the `data` object itself.
    static UserMetadataModel fromJson(const Json &json);

private:
    // A list as it is, the values of an object in its order, else an empty list.
    static QList<Json> _toList(const Json &value);
};
