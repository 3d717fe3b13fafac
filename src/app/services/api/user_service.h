#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "models/user_model.h"
#include "services/api/rest_collection.h"
#include "services/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// What the server said to an update or delete of one record (the record only for updates).
template <typename Record = std::monostate> using UserWriteAnswer = WriteAnswer<Record>;

// Every REST call of the people area, each over its RestCollection. Lists ask every page. Failures
// of the REST layer reach the caller as ApiException; an unreadable file or list answer as
// std::runtime_error.
//
// Fields maps are JSON objects (texts, whole numbers, null, and from the customer form a list of
// custom-field answers), sent in their order. Record ids go into paths as one percent-encoded
// segment; an id that no server record can have (empty, "." or "..", or a local temporary id such
// as "CUST-1712345678901") is never sent: details give none and writes are not confirmed.
class UserService {
public:
    static UserService &instance();

    static const QString customersPath;
    static const QString employeesPath;
    static const QString supportStaffPath;
    static const QString accountantsPath;
    static const QString branchAdminsPath;
    static const QString metadataPath;

    // True for an id the server may know: not empty, not "." or "..", not a local temporary id.
    static bool isServerId(const QString &id);
    // True for the ids the client gives records it made itself: "CUST-", "EMP-", "STF-" or "ACC-"
    // followed by digits.
    static bool isLocalId(const QString &id);

    // Every page of a people list (`path` one of the paths above); `onPage` sees the records so
    // far as each page arrives and whether more follow.
    template <typename Record>
    QCoro::Task<QList<Record>> listPages(QString path,
                                         std::function<void(const QList<Record> &, bool)> onPage);

    QCoro::Task<QList<CustomerModel>> getCustomers();
    QCoro::Task<QList<EmployeeModel>> getEmployees();
    QCoro::Task<QList<StaffModel>> getSupportStaff();
    QCoro::Task<QList<AccountantModel>> getAccountants();
    QCoro::Task<QList<BranchAdminModel>> getBranchAdmins();

    // The answer's `data` object, or none.
    QCoro::Task<std::optional<Json>> getCustomerDetail(QString id);
    QCoro::Task<std::optional<Json>> getEmployeeDetail(QString id);
    QCoro::Task<std::optional<Json>> getSupportStaffDetail(QString id);
    QCoro::Task<std::optional<Json>> getAccountantDetail(QString id);

    // The same details read into their models (a detail panel's loaders).
    QCoro::Task<std::optional<CustomerDetailDataModel>> getCustomerDetailData(QString id);
    QCoro::Task<std::optional<EmployeeDetailDataModel>> getEmployeeDetailData(QString id);
    QCoro::Task<std::optional<SupportStaffDetailDataModel>> getSupportStaffDetailData(QString id);
    QCoro::Task<std::optional<AccountantDetailDataModel>> getAccountantDetailData(QString id);

    QCoro::Task<UserMetadataModel> getUsersMetadata();

    // The created record, or none when the answer carried no record.
    QCoro::Task<std::optional<CustomerModel>> addCustomer(Json fields, FileEntries files = {});
    QCoro::Task<std::optional<EmployeeModel>> addEmployee(Json fields, FileEntries files = {});
    QCoro::Task<std::optional<StaffModel>> addSupportStaff(Json fields, FileEntries files = {});
    QCoro::Task<std::optional<AccountantModel>> addAccountant(Json fields, FileEntries files = {});
    QCoro::Task<std::optional<BranchAdminModel>> addBranchAdmin(Json fields,
                                                                FileEntries files = {});

    QCoro::Task<UserWriteAnswer<CustomerModel>> updateCustomer(QString id, Json fields,
                                                               FileEntries files = {});
    QCoro::Task<UserWriteAnswer<EmployeeModel>> updateEmployee(QString id, Json fields,
                                                               FileEntries files = {});
    QCoro::Task<UserWriteAnswer<StaffModel>> updateSupportStaff(QString id, Json fields,
                                                                FileEntries files = {});
    QCoro::Task<UserWriteAnswer<AccountantModel>> updateAccountant(QString id, Json fields,
                                                                   FileEntries files = {});
    QCoro::Task<UserWriteAnswer<BranchAdminModel>> updateBranchAdmin(QString id, Json fields,
                                                                     FileEntries files = {});

    QCoro::Task<UserWriteAnswer<>> deleteCustomer(QString id);
    QCoro::Task<UserWriteAnswer<>> deleteEmployee(QString id);
    QCoro::Task<UserWriteAnswer<>> deleteSupportStaff(QString id);
    QCoro::Task<UserWriteAnswer<>> deleteAccountant(QString id);

    // Multipart text of a field value. The customer form's: none as "null", lists and objects as
    // "[a, b]" and "{key: value}" with texts unquoted. The other forms': none as empty text.
    static QString customerTextForm(const Json &value);
    static QString plainTextForm(const Json &value);

    // The collection path followed by "/" and the id as one percent-encoded segment.
    static QString recordPath(const QString &collectionPath, const QString &id);

private:
    UserService() = default;
    UserService(const UserService &) = delete;
    UserService &operator=(const UserService &) = delete;

    template <typename Record> QCoro::Task<QList<Record>> getList(QString path);
    QCoro::Task<std::optional<Json>> getDetail(QString path, QString id);
    template <typename Detail>
    QCoro::Task<std::optional<Detail>> getDetailData(QString path, QString id);
    template <typename Record>
    QCoro::Task<std::optional<Record>> add(QString path, Json fields, FileEntries files,
                                           bool customerForm);
    template <typename Record>
    QCoro::Task<UserWriteAnswer<Record>> update(QString path, QString id, Json fields,
                                                FileEntries files, bool customerForm);
    QCoro::Task<UserWriteAnswer<>> remove(QString path, QString id);
};
