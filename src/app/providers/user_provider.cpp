#include "providers/user_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "models/person_json.h"
#include "services/api/api_client.h"
#include "services/api/user_service.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// One debug line: the label and the text, exactly (no quotes, no trimming).
void userLogLine(const char *label, const QString &text) {
    qCDebug(lcPeople).noquote().nospace() << label + text;
}

// The log labels of one people list.
struct Labels {
    const char *api;     // a load the server refused
    const char *general; // a load that failed otherwise
    const char *add;
    const char *update;
    const char *remove;
};

const Labels kCustomers{
    "Customers API Error: ", "Customers General Error: ", "Add Customer Error: ",
    "Update Customer Error: ", "Delete Customer Error: "};
const Labels kEmployees{
    "Employees API Error: ", "Employees General Error: ", "Add Employee Error: ",
    "Update Employee Error: ", "Delete Employee Error: "};
const Labels kSupportStaff{"Support Staff API Error: ", "Support Staff General Error: ",
                           "Add Staff Error: ", "Update Staff Error: ", "Delete Staff Error: "};
const Labels kAccountants{
    "Accountants API Error: ", "Accountants General Error: ", "Add Accountant Error: ",
    "Update Accountant Error: ", "Delete Accountant Error: "};
const Labels kBranchAdmins{"Branch Admins API Error: ", "Branch Admins General Error: ",
                           "Add Branch Admin Error: ", "Update Branch Admin Error: ", nullptr};

// ---- Records made on this client ----------------------------------------------------------------

QString userLocalId(const char *prefix) {
    // Strictly increasing, so that two records made in the same millisecond differ.
    static qint64 last = 0;
    last = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    return QString::fromLatin1(prefix) + QString::number(last);
}

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A record saved on the server, which answered without it: the sent fields its table marks as
// local over the list's defaults (the store gives it a local id).
template <typename Record> std::optional<Record> localRecord(const Json &fields) {
    Record record;
    if constexpr (std::is_same_v<Record, CustomerModel>) {
        record.vehicleCount = 1;
        record.createdAt = QStringLiteral("Just now");
    } else if constexpr (std::is_same_v<Record, EmployeeModel> ||
                         std::is_same_v<Record, AccountantModel>) {
        record.joinDate = today();
    }
    FieldTable::merge(record, Record::fields(), fields, true);
    return record;
}

// A confirmed update answered without the record: every mergeable sent field over the held entry,
// and the sent custom-field answers over the held ones. Whatever the form does not send (picture,
// vehicle count, answers it did not report, status...) keeps its value.
template <typename Record> std::optional<Record> merged(const Record &held, const Json &fields) {
    Record record = held;
    FieldTable::merge(record, Record::fields(), fields);
    if constexpr (requires { record.customFields; }) {
        const Json *list = JsonReader::find(fields, {"customField"});
        if (list && list->is_array() && !list->empty()) {
            Json answers = record.customFields.value_or(Json::object());
            PersonJson::mergeCustomFieldList(answers, *list);
            record.customFields = std::move(answers);
        }
    }
    return record;
}

// ---- The stores' rules --------------------------------------------------------------------------

// Every people list: confirmed writes in the service's forms and answers.
template <typename Record>
typename RecordStore<Record>::Rules confirmedRules(const RestCollection *collection) {
    typename RecordStore<Record>::Rules rules;
    rules.collection = collection;
    rules.form = collection == &UserService::customers() ? UserService::customerForm()
                                                         : UserService::personForm();
    rules.readAnswer = &UserService::addAnswer<Record>;
    rules.update = [collection](QString id, Json fields, FileEntries files) {
        return UserService::update<Record>(collection, std::move(id), std::move(fields),
                                           std::move(files));
    };
    rules.deleteRule = &UserService::deleteConfirmed;
    rules.addMode = WriteMode::Confirmed;
    rules.updateMode = WriteMode::Confirmed;
    rules.removeMode = WriteMode::Confirmed;
    return rules;
}

// The four lists whose records may be made on this client.
template <typename Record>
typename RecordStore<Record>::Rules personRules(const RestCollection &collection,
                                                const char *idPrefix) {
    typename RecordStore<Record>::Rules rules = confirmedRules<Record>(&collection);
    rules.newLocalId = [idPrefix](const RecordStore<Record> &) { return userLocalId(idPrefix); };
    rules.localRecord = &localRecord<Record>;
    rules.merged = &merged<Record>;
    return rules;
}

// Only the server's record is added; a confirmed update shows nothing by itself (the holder
// reloads the list).
RecordStore<BranchAdminModel>::Rules branchAdminRules() {
    RecordStore<BranchAdminModel>::Rules rules =
        confirmedRules<BranchAdminModel>(&UserService::branchAdmins());
    rules.showUpdateReply = false;
    return rules;
}

// ---- One list's loads and writes ----------------------------------------------------------------
// The store may be gone when a call ends (its holder deleted): only the log line follows.

template <typename Record> QCoro::Task<> loadList(RecordStore<Record> *store, Labels labels) {
    const typename RecordStore<Record>::LoadFailure failure =
        co_await store->loadOrFailure({.showLoading = true, .notifyAtStart = true});
    if (!failure)
        co_return;
    try {
        std::rethrow_exception(failure.error);
    } catch (const ApiException &error) {
        userLogLine(labels.api, error.message);
    } catch (const std::exception &error) {
        userLogLine(labels.general, QString::fromUtf8(error.what()));
    }
}

template <typename Record>
QCoro::Task<WriteOutcome> addRecord(RecordStore<Record> *store, const char *label, Json fields,
                                    FileEntries files) {
    const WriteOutcome outcome = co_await store->add(std::move(fields), std::move(files));
    if (!outcome.ok)
        userLogLine(label, outcome.description);
    co_return outcome;
}

template <typename Record>
QCoro::Task<WriteOutcome> updateRecord(RecordStore<Record> *store, const char *label, QString id,
                                       Json fields, FileEntries files) {
    const bool sent = store->isServerId(id);
    const WriteOutcome outcome =
        co_await store->update(std::move(id), std::move(fields), std::move(files));
    // A local change that found nothing is no failure to log.
    if (sent && !outcome.ok)
        userLogLine(label, outcome.description);
    co_return outcome;
}

template <typename Record>
QCoro::Task<WriteOutcome> deleteRecord(RecordStore<Record> *store, const char *label, QString id) {
    const bool sent = store->isServerId(id);
    const WriteOutcome outcome = co_await store->remove(std::move(id));
    // Never saved on the server: once it is not held here, the delete is done.
    if (!sent)
        co_return WriteOutcome{true, {}};
    if (!outcome.ok)
        userLogLine(label, outcome.description);
    co_return outcome;
}

} // namespace

UserProvider::UserProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_customers(this, personRules<CustomerModel>(UserService::customers(), "CUST-"))
    , m_employees(this, personRules<EmployeeModel>(UserService::employees(), "EMP-"))
    , m_supportStaff(this, personRules<StaffModel>(UserService::supportStaff(), "STF-"))
    , m_accountants(this, personRules<AccountantModel>(UserService::accountants(), "ACC-"))
    , m_branchAdmins(this, branchAdminRules()) {}

UserProvider::~UserProvider() = default;

// ---- Loads --------------------------------------------------------------------------------------

QCoro::Task<> UserProvider::fetchCustomers() {
    return loadList(&m_customers, kCustomers);
}
QCoro::Task<> UserProvider::fetchEmployees() {
    return loadList(&m_employees, kEmployees);
}
QCoro::Task<> UserProvider::fetchSupportStaff() {
    return loadList(&m_supportStaff, kSupportStaff);
}
QCoro::Task<> UserProvider::fetchAccountants() {
    return loadList(&m_accountants, kAccountants);
}
QCoro::Task<> UserProvider::fetchBranchAdmins() {
    return loadList(&m_branchAdmins, kBranchAdmins);
}

QCoro::Task<> UserProvider::fetchMetadata() {
    if (m_metadata)
        co_return;
    notifyListeners();
    QPointer<UserProvider> self(this);
    std::optional<UserMetadataModel> loaded;
    try {
        loaded = co_await UserService::instance().getUsersMetadata();
    } catch (const std::exception &error) {
        // An ApiException's what() is its text form.
        userLogLine("Fetch User Metadata Error: ", QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    if (loaded)
        m_metadata = std::move(loaded);
    notifyListeners();
}

// ---- Writes -------------------------------------------------------------------------------------

QCoro::Task<WriteOutcome> UserProvider::addCustomer(Json fields, FileEntries files) {
    return addRecord(&m_customers, kCustomers.add, std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::addEmployee(Json fields, FileEntries files) {
    return addRecord(&m_employees, kEmployees.add, std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::addSupportStaff(Json fields, FileEntries files) {
    return addRecord(&m_supportStaff, kSupportStaff.add, std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::addAccountant(Json fields, FileEntries files) {
    return addRecord(&m_accountants, kAccountants.add, std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::updateCustomer(QString id, Json fields, FileEntries files) {
    return updateRecord(&m_customers, kCustomers.update, std::move(id), std::move(fields),
                        std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::updateEmployee(QString id, Json fields, FileEntries files) {
    return updateRecord(&m_employees, kEmployees.update, std::move(id), std::move(fields),
                        std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::updateSupportStaff(QString id, Json fields,
                                                           FileEntries files) {
    return updateRecord(&m_supportStaff, kSupportStaff.update, std::move(id), std::move(fields),
                        std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::updateAccountant(QString id, Json fields,
                                                         FileEntries files) {
    return updateRecord(&m_accountants, kAccountants.update, std::move(id), std::move(fields),
                        std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::deleteCustomer(QString id) {
    return deleteRecord(&m_customers, kCustomers.remove, std::move(id));
}
QCoro::Task<WriteOutcome> UserProvider::deleteEmployee(QString id) {
    return deleteRecord(&m_employees, kEmployees.remove, std::move(id));
}
QCoro::Task<WriteOutcome> UserProvider::deleteSupportStaff(QString id) {
    return deleteRecord(&m_supportStaff, kSupportStaff.remove, std::move(id));
}
QCoro::Task<WriteOutcome> UserProvider::deleteAccountant(QString id) {
    return deleteRecord(&m_accountants, kAccountants.remove, std::move(id));
}

QCoro::Task<WriteOutcome> UserProvider::addBranchAdmin(Json fields, FileEntries files) {
    const WriteOutcome outcome = co_await m_branchAdmins.add(std::move(fields), std::move(files));
    // An answer without the record is not saved here, and is no failure of the call.
    if (outcome.failure)
        userLogLine(kBranchAdmins.add, outcome.description);
    co_return outcome;
}

QCoro::Task<WriteOutcome> UserProvider::updateBranchAdmin(QString id, Json fields,
                                                          FileEntries files) {
    QPointer<UserProvider> self(this);
    const WriteOutcome outcome =
        co_await m_branchAdmins.update(std::move(id), std::move(fields), std::move(files));
    if (outcome.failure)
        userLogLine(kBranchAdmins.update, outcome.description);
    if (outcome.ok && self)
        co_await fetchBranchAdmins();
    co_return outcome;
}
