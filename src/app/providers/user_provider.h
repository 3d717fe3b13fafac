#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "models/user_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The people area's state: customers, employees, support staff, accountants, branch administrators
// (one store each) and the cached people metadata. Nothing loads until asked. Writes are
// confirmed: a list changes only with what the server confirmed (or, for records made on this
// client and never saved, locally).
class UserProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit UserProvider(QObject *parent = nullptr);
    ~UserProvider() override;

    const QList<CustomerModel> &customers() const { return m_customers.records(); }
    const QList<EmployeeModel> &employees() const { return m_employees.records(); }
    const QList<StaffModel> &supportStaff() const { return m_supportStaff.records(); }
    const QList<AccountantModel> &accountants() const { return m_accountants.records(); }
    const QList<BranchAdminModel> &branchAdmins() const { return m_branchAdmins.records(); }
    const std::optional<UserMetadataModel> &metadata() const { return m_metadata; }
    // The last metadata load failed and none is held: the forms say so beside their choices.
    bool metadataFailed() const { return m_metadataFailed; }

    // The stores, for the list pages that follow them.
    const RecordStore<CustomerModel> &customerStore() const { return m_customers; }
    RecordStore<CustomerModel> &customerStore() { return m_customers; }
    const RecordStore<EmployeeModel> &employeeStore() const { return m_employees; }
    RecordStore<EmployeeModel> &employeeStore() { return m_employees; }
    const RecordStore<StaffModel> &supportStaffStore() const { return m_supportStaff; }
    RecordStore<StaffModel> &supportStaffStore() { return m_supportStaff; }
    const RecordStore<AccountantModel> &accountantStore() const { return m_accountants; }
    RecordStore<AccountantModel> &accountantStore() { return m_accountants; }
    const RecordStore<BranchAdminModel> &branchAdminStore() const { return m_branchAdmins; }
    RecordStore<BranchAdminModel> &branchAdminStore() { return m_branchAdmins; }

    bool isLoadingCustomers() const { return m_customers.loading(); }
    bool isLoadingEmployees() const { return m_employees.loading(); }
    bool isLoadingSupportStaff() const { return m_supportStaff.loading(); }
    bool isLoadingAccountants() const { return m_accountants.loading(); }
    bool isLoadingBranchAdmins() const { return m_branchAdmins.loading(); }

    // Loads replace the list; failures are only logged. An answer that arrives after a newer load
    // of the same list started, or after a write changed that list, is dropped.
    QCoro::Task<> fetchCustomers();
    QCoro::Task<> fetchEmployees();
    QCoro::Task<> fetchSupportStaff();
    QCoro::Task<> fetchAccountants();
    QCoro::Task<> fetchBranchAdmins();
    // Loads only while no metadata is held.
    QCoro::Task<> fetchMetadata();

    // Adds: the server's record goes to the top of the list; an answer without one puts a local
    // record ("CUST-", "EMP-", "STF-" or "ACC-" and the epoch milliseconds) made from the sent
    // fields there instead. Any failure adds nothing.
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

    // Deletes: the records leave the list only when the server confirmed the delete. A record made
    // on this client is deleted locally, and that delete is done whether or not it was held.
    QCoro::Task<WriteOutcome> deleteCustomer(QString id);
    QCoro::Task<WriteOutcome> deleteEmployee(QString id);
    QCoro::Task<WriteOutcome> deleteSupportStaff(QString id);
    QCoro::Task<WriteOutcome> deleteAccountant(QString id);

    // Branch administrators: only the server's record is added; a confirmed update reloads the
    // list. Only failures of the call are logged, not refusals.
    QCoro::Task<WriteOutcome> addBranchAdmin(Json fields, FileEntries files = {});
    QCoro::Task<WriteOutcome> updateBranchAdmin(QString id, Json fields, FileEntries files = {});

private:
    RecordStore<CustomerModel> m_customers;
    RecordStore<EmployeeModel> m_employees;
    RecordStore<StaffModel> m_supportStaff;
    RecordStore<AccountantModel> m_accountants;
    RecordStore<BranchAdminModel> m_branchAdmins;
    std::optional<UserMetadataModel> m_metadata;
    bool m_metadataFailed = false;
};
