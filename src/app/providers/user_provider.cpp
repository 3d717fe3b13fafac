#include "providers/user_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "models/person_json.h"
#include "records/api/api_client.h"
#include "services/api/record_news.h"
#include "services/api/user_service.h"

#include <QDate>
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

// The log lines of one people list: its loads (refused by the server, failed otherwise) and its
// writes not done (every one that went to the server or failed on the way).
struct PeopleLog {
    const char *api;
    const char *general;
    WriteTexts writes;
};

const PeopleLog kCustomers{
    "Customers API Error: ", "Customers General Error: ",
    WriteTexts::logging(&lcPeople, "Add Customer Error: ", "Update Customer Error: ",
                        "Delete Customer Error: ", WriteTexts::Logged::Sent)};
const PeopleLog kEmployees{
    "Employees API Error: ", "Employees General Error: ",
    WriteTexts::logging(&lcPeople, "Add Employee Error: ", "Update Employee Error: ",
                        "Delete Employee Error: ", WriteTexts::Logged::Sent)};
const PeopleLog kSupportStaff{
    "Support Staff API Error: ", "Support Staff General Error: ",
    WriteTexts::logging(&lcPeople, "Add Staff Error: ", "Update Staff Error: ",
                        "Delete Staff Error: ", WriteTexts::Logged::Sent)};
const PeopleLog kAccountants{
    "Accountants API Error: ", "Accountants General Error: ",
    WriteTexts::logging(&lcPeople, "Add Accountant Error: ", "Update Accountant Error: ",
                        "Delete Accountant Error: ", WriteTexts::Logged::Sent)};
// Only failures of the call are logged, not refusals.
const PeopleLog kBranchAdmins{"Branch Admins API Error: ", "Branch Admins General Error: ",
                              WriteTexts::logging(&lcPeople, "Add Branch Admin Error: ",
                                                  "Update Branch Admin Error: ", nullptr,
                                                  WriteTexts::Logged::Thrown)};

// ---- Records made on this client ----------------------------------------------------------------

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

// Every people list, on the store's confirmed preset: the service's forms and answers, its loads
// and writes logged under its labels.
template <typename Record>
typename RecordStore<Record>::Rules peopleRules(const RestCollection &collection,
                                                const PeopleLog &log) {
    auto rules = RecordStore<Record>::Rules::confirmed(collection, log.writes);
    rules.form = &collection == &UserService::customers() ? UserService::customerForm()
                                                          : UserService::personForm();
    rules.readAnswer = &UserService::addAnswer<Record>;
    rules.update = [collection = &collection](QString id, Json fields, FileEntries files) {
        return UserService::update<Record>(collection, std::move(id), std::move(fields),
                                           std::move(files));
    };
    rules.deleteRule = &UserService::deleteConfirmed;
    rules.loadFailedWith = [api = log.api, general = log.general](std::exception_ptr failure,
                                                                  bool) {
        logLoadFailure(&lcPeople, api, general, failure);
    };
    return rules;
}

// The four lists whose records may be made on this client ("<prefix>" and the epoch
// milliseconds); a delete of such a record is done once it is not held here.
template <typename Record>
typename RecordStore<Record>::Rules personRules(const RestCollection &collection,
                                                const char *idPrefix, const PeopleLog &log) {
    auto rules = peopleRules<Record>(collection, log);
    rules.newLocalId = RecordStore<Record>::Rules::stampedIds(idPrefix);
    rules.localRecord = &localRecord<Record>;
    rules.merged = &merged<Record>;
    rules.localRemoveDone = true;
    return rules;
}

// Only the server's record is added; a confirmed update shows nothing by itself (the holder
// reloads the list).
RecordStore<BranchAdminModel>::Rules branchAdminRules() {
    auto rules = peopleRules<BranchAdminModel>(UserService::branchAdmins(), kBranchAdmins);
    rules.showUpdateReply = false;
    return rules;
}

} // namespace

UserProvider::UserProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_customers(this, RecordNews::telling(personRules<CustomerModel>(UserService::customers(),
                                                                       "CUST-", kCustomers),
                                            RecordNews::Records::Customers, this))
    , m_employees(this, RecordNews::telling(personRules<EmployeeModel>(UserService::employees(),
                                                                       "EMP-", kEmployees),
                                            RecordNews::Records::Employees, this))
    , m_supportStaff(this,
                     personRules<StaffModel>(UserService::supportStaff(), "STF-", kSupportStaff))
    , m_accountants(this,
                    personRules<AccountantModel>(UserService::accountants(), "ACC-", kAccountants))
    , m_branchAdmins(this, branchAdminRules()) {}

UserProvider::~UserProvider() = default;

// ---- Loads --------------------------------------------------------------------------------------

QCoro::Task<> UserProvider::fetchCustomers() {
    co_await m_customers.load({.showLoading = true, .notifyAtStart = true});
}
QCoro::Task<> UserProvider::fetchEmployees() {
    co_await m_employees.load({.showLoading = true, .notifyAtStart = true});
}
QCoro::Task<> UserProvider::fetchSupportStaff() {
    co_await m_supportStaff.load({.showLoading = true, .notifyAtStart = true});
}
QCoro::Task<> UserProvider::fetchAccountants() {
    co_await m_accountants.load({.showLoading = true, .notifyAtStart = true});
}
QCoro::Task<> UserProvider::fetchBranchAdmins() {
    co_await m_branchAdmins.load({.showLoading = true, .notifyAtStart = true});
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
    m_metadataFailed = !loaded;
    if (loaded)
        m_metadata = std::move(loaded);
    notifyListeners();
}

// ---- Writes -------------------------------------------------------------------------------------

QCoro::Task<WriteOutcome> UserProvider::addCustomer(Json fields, FileEntries files) {
    return m_customers.add(std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::addEmployee(Json fields, FileEntries files) {
    return m_employees.add(std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::addSupportStaff(Json fields, FileEntries files) {
    return m_supportStaff.add(std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::addAccountant(Json fields, FileEntries files) {
    return m_accountants.add(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::updateCustomer(QString id, Json fields, FileEntries files) {
    return m_customers.update(std::move(id), std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::updateEmployee(QString id, Json fields, FileEntries files) {
    return m_employees.update(std::move(id), std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::updateSupportStaff(QString id, Json fields,
                                                           FileEntries files) {
    return m_supportStaff.update(std::move(id), std::move(fields), std::move(files));
}
QCoro::Task<WriteOutcome> UserProvider::updateAccountant(QString id, Json fields,
                                                         FileEntries files) {
    return m_accountants.update(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::deleteCustomer(QString id) {
    return m_customers.remove(std::move(id));
}
QCoro::Task<WriteOutcome> UserProvider::deleteEmployee(QString id) {
    return m_employees.remove(std::move(id));
}
QCoro::Task<WriteOutcome> UserProvider::deleteSupportStaff(QString id) {
    return m_supportStaff.remove(std::move(id));
}
QCoro::Task<WriteOutcome> UserProvider::deleteAccountant(QString id) {
    return m_accountants.remove(std::move(id));
}

QCoro::Task<WriteOutcome> UserProvider::addBranchAdmin(Json fields, FileEntries files) {
    return m_branchAdmins.add(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::updateBranchAdmin(QString id, Json fields,
                                                          FileEntries files) {
    QPointer<UserProvider> self(this);
    const WriteOutcome outcome =
        co_await m_branchAdmins.update(std::move(id), std::move(fields), std::move(files));
    if (outcome.ok && self)
        co_await fetchBranchAdmins();
    co_return outcome;
}
