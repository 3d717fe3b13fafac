#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "models/user_model.h"
#include "providers/list_state.h"
#include "providers/write_outcome.h"
#include "services/api/user_service.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The people area's state: customers, employees, support staff, accountants, branch administrators
// and the cached people metadata. Nothing loads until asked. Writes change a list only with what
// the server confirmed (or, for records made on this client and never saved, locally).
class UserProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit UserProvider(QObject *parent = nullptr);
    ~UserProvider() override;

    const QList<CustomerModel> &customers() const { return m_customers.records; }
    // The held customer with this id, or null (valid until the list changes).
    const CustomerModel *customerById(const QString &id) const;
    const QList<EmployeeModel> &employees() const { return m_employees.records; }
    const QList<StaffModel> &supportStaff() const { return m_supportStaff.records; }
    const QList<AccountantModel> &accountants() const { return m_accountants.records; }
    const QList<BranchAdminModel> &branchAdmins() const { return m_branchAdmins.records; }
    const std::optional<UserMetadataModel> &metadata() const { return m_metadata; }

    bool isLoadingCustomers() const { return m_customers.loading; }
    bool isLoadingEmployees() const { return m_employees.loading; }
    bool isLoadingSupportStaff() const { return m_supportStaff.loading; }
    bool isLoadingAccountants() const { return m_accountants.loading; }
    bool isLoadingBranchAdmins() const { return m_branchAdmins.loading; }

    // Loads replace the list; failures are only logged. An answer that arrives after a newer load
    // of the same list started, or after a write changed that list, is dropped.
    QCoro::Task<> fetchCustomers();
    QCoro::Task<> fetchEmployees();
    QCoro::Task<> fetchSupportStaff();
    QCoro::Task<> fetchAccountants();
    QCoro::Task<> fetchBranchAdmins();
    // Loads only while no metadata is held.
    QCoro::Task<> fetchMetadata();

    // Adds: the server's record goes to the top of the list; a 2xx answer without one puts a local
    // record ("CUST-", "EMP-", "STF-" or "ACC-" and the epoch milliseconds) there instead. Any
    // failure adds nothing.
    QCoro::Task<WriteOutcome> addCustomer(Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> addEmployee(Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> addSupportStaff(Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> addAccountant(Json fields, FileEntries files = {});

    // Updates: a confirmed update replaces the entry with the server's record, or else with the
    // sent values merged over the old entry; a refused or failed one changes nothing. A record
    // made on this client is updated locally.
    QCoro::Task<WriteOutcome> updateCustomer(QString id, Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> updateEmployee(QString id, Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> updateSupportStaff(QString id, Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> updateAccountant(QString id, Json fields, FileEntries files = {});

    // Deletes: the records leave the list only when the server confirmed the delete (or locally,
    // for records made on this client).
    QCoro::Task<WriteOutcome> deleteCustomer(QString id);
    QCoro::Task<WriteOutcome> deleteEmployee(QString id);
    QCoro::Task<WriteOutcome> deleteSupportStaff(QString id);
    QCoro::Task<WriteOutcome> deleteAccountant(QString id);

    // Branch administrators: only the server's record is added; a confirmed update reloads the
    // list.
    QCoro::Task<WriteOutcome> addBranchAdmin(Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> updateBranchAdmin(QString id, Json fields, FileEntries files = {});

private:
    template <typename Record> using List = ListState<Record>;
    template <typename Record> struct Kind;
    template <typename Record> static const Kind<Record> &kind();

    template <typename Record> QCoro::Task<> fetchList();
    template <typename Record> QCoro::Task<WriteOutcome> addRecord(Json fields, FileEntries files);
    template <typename Record>
    QCoro::Task<WriteOutcome> updateRecord(QString id, Json fields, FileEntries files);
    template <typename Record> QCoro::Task<WriteOutcome> deleteRecord(QString id);
    template <typename Record> bool mergeLocally(const QString &id, const Json &fields);

    UserService &m_service;
    List<CustomerModel> m_customers;
    List<EmployeeModel> m_employees;
    List<StaffModel> m_supportStaff;
    List<AccountantModel> m_accountants;
    List<BranchAdminModel> m_branchAdmins;
    std::optional<UserMetadataModel> m_metadata;
};
