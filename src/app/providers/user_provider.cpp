#include "providers/user_provider.h"
#include "core/utils/log_categories.h"

#include "core/utils/json_reader.h"
#include "models/person_json.h"
#include "services/api/api_client.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

namespace {

// Sent custom-field answers go over the held ones; answers not sent stay.
template <typename Record> void mergeSentAnswers(Record &record, const Json &fields) {
    const Json *list = JsonReader::find(fields, {"customField"});
    if (!list || !list->is_array() || list->empty())
        return;
    Json answers = record.customFields.value_or(Json::object());
    PersonJson::mergeCustomFieldList(answers, *list);
    record.customFields = std::move(answers);
}

QString localId(const char *prefix) {
    // Strictly increasing, so that two records made in the same millisecond differ.
    static qint64 last = 0;
    last = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    return QString::fromLatin1(prefix) + QString::number(last);
}

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// ---- Local records (saved on the server, which answered without the record) -------------------
// A local record takes the sent fields its table marks as local; an updated entry takes every
// mergeable sent field over the held entry. Whatever the form does not send (picture, vehicle
// count, custom-field answers it did not report, status...) keeps its value.

template <typename Record> Record localRecord(Record record, const Json &fields) {
    FieldTable::merge(record, Record::fields(), fields, true);
    return record;
}

CustomerModel localCustomer(const QString &id, const Json &fields) {
    CustomerModel c;
    c.id = id;
    c.vehicleCount = 1;
    c.createdAt = QStringLiteral("Just now");
    return localRecord(std::move(c), fields);
}

EmployeeModel localEmployee(const QString &id, const Json &fields) {
    EmployeeModel e;
    e.id = id;
    e.joinDate = today();
    return localRecord(std::move(e), fields);
}

StaffModel localStaff(const QString &id, const Json &fields) {
    StaffModel s;
    s.id = id;
    return localRecord(std::move(s), fields);
}

AccountantModel localAccountant(const QString &id, const Json &fields) {
    AccountantModel a;
    a.id = id;
    a.joinDate = today();
    return localRecord(std::move(a), fields);
}

template <typename Record> Record merged(const Record &old, const QString &id, const Json &fields) {
    Record record = old;
    record.id = id;
    FieldTable::merge(record, Record::fields(), fields);
    if constexpr (requires { record.customFields; })
        mergeSentAnswers(record, fields);
    return record;
}

// One debug line: the label and the text, exactly (no quotes, no trimming).
void logLine(const char *label, const QString &text) {
    qCDebug(lcPeople).noquote().nospace() << label + text;
}

} // namespace

// ---- The five kinds -----------------------------------------------------------------------------

template <typename Record> struct UserProvider::Kind {
    List<Record> UserProvider::*list;
    const char *apiLabel;
    const char *generalLabel;
    const char *addLabel;
    const char *updateLabel;
    const char *deleteLabel;
    const char *idPrefix;
    const QString *path;
    QCoro::Task<std::optional<Record>> (UserService::*add)(Json, FileEntries);
    QCoro::Task<UserWriteAnswer<Record>> (UserService::*update)(QString, Json, FileEntries);
    QCoro::Task<UserWriteAnswer<>> (UserService::*remove)(QString);
    Record (*localRecord)(const QString &id, const Json &fields);
    Record (*merged)(const Record &old, const QString &id, const Json &fields);
};

template <> const UserProvider::Kind<CustomerModel> &UserProvider::kind<CustomerModel>() {
    static const Kind<CustomerModel> customers{&UserProvider::m_customers,
                                               "Customers API Error: ",
                                               "Customers General Error: ",
                                               "Add Customer Error: ",
                                               "Update Customer Error: ",
                                               "Delete Customer Error: ",
                                               "CUST-",
                                               &UserService::customersPath,
                                               &UserService::addCustomer,
                                               &UserService::updateCustomer,
                                               &UserService::deleteCustomer,
                                               &localCustomer,
                                               &merged<CustomerModel>};
    return customers;
}

template <> const UserProvider::Kind<EmployeeModel> &UserProvider::kind<EmployeeModel>() {
    static const Kind<EmployeeModel> employees{&UserProvider::m_employees,
                                               "Employees API Error: ",
                                               "Employees General Error: ",
                                               "Add Employee Error: ",
                                               "Update Employee Error: ",
                                               "Delete Employee Error: ",
                                               "EMP-",
                                               &UserService::employeesPath,
                                               &UserService::addEmployee,
                                               &UserService::updateEmployee,
                                               &UserService::deleteEmployee,
                                               &localEmployee,
                                               &merged<EmployeeModel>};
    return employees;
}

template <> const UserProvider::Kind<StaffModel> &UserProvider::kind<StaffModel>() {
    static const Kind<StaffModel> staff{&UserProvider::m_supportStaff,
                                        "Support Staff API Error: ",
                                        "Support Staff General Error: ",
                                        "Add Staff Error: ",
                                        "Update Staff Error: ",
                                        "Delete Staff Error: ",
                                        "STF-",
                                        &UserService::supportStaffPath,
                                        &UserService::addSupportStaff,
                                        &UserService::updateSupportStaff,
                                        &UserService::deleteSupportStaff,
                                        &localStaff,
                                        &merged<StaffModel>};
    return staff;
}

template <> const UserProvider::Kind<AccountantModel> &UserProvider::kind<AccountantModel>() {
    static const Kind<AccountantModel> accountants{&UserProvider::m_accountants,
                                                   "Accountants API Error: ",
                                                   "Accountants General Error: ",
                                                   "Add Accountant Error: ",
                                                   "Update Accountant Error: ",
                                                   "Delete Accountant Error: ",
                                                   "ACC-",
                                                   &UserService::accountantsPath,
                                                   &UserService::addAccountant,
                                                   &UserService::updateAccountant,
                                                   &UserService::deleteAccountant,
                                                   &localAccountant,
                                                   &merged<AccountantModel>};
    return accountants;
}

// Branch administrators share only the list handling; their writes are written out below.
template <> const UserProvider::Kind<BranchAdminModel> &UserProvider::kind<BranchAdminModel>() {
    static const Kind<BranchAdminModel> branchAdmins{&UserProvider::m_branchAdmins,
                                                     "Branch Admins API Error: ",
                                                     "Branch Admins General Error: ",
                                                     "Add Branch Admin Error: ",
                                                     "Update Branch Admin Error: ",
                                                     nullptr,
                                                     nullptr,
                                                     &UserService::branchAdminsPath,
                                                     &UserService::addBranchAdmin,
                                                     &UserService::updateBranchAdmin,
                                                     nullptr,
                                                     nullptr,
                                                     nullptr};
    return branchAdmins;
}

// ---- Generic operations -------------------------------------------------------------------------

UserProvider::UserProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(UserService::instance()) {}

const CustomerModel *UserProvider::customerById(const QString &id) const {
    for (const CustomerModel &customer : m_customers.records)
        if (customer.id == id)
            return &customer;
    return nullptr;
}

UserProvider::~UserProvider() = default;

template <typename Record> QCoro::Task<> UserProvider::fetchList() {
    const Kind<Record> &k = kind<Record>();
    const auto load = (this->*k.list).beginLoad();
    notifyListeners();

    QPointer<UserProvider> self(this);
    // The first page shows while the rest arrive. A named callback: a lambda temporary inside the
    // co_await expression would be destroyed twice by this compiler.
    auto shown = std::make_shared<bool>(false);
    std::function<void(const QList<Record> &, bool)> showFirst =
        [self, load, shown, list = k.list](const QList<Record> &soFar, bool more) {
            if (!more || *shown || !self)
                return;
            *shown = true;
            if ((self->*list).showPartial(load, soFar))
                self->notifyListeners();
        };
    std::optional<QList<Record>> answer;
    try {
        answer = co_await m_service.listPages<Record>(*k.path, showFirst);
    } catch (const ApiException &error) {
        logLine(k.apiLabel, error.message);
    } catch (const std::exception &error) {
        logLine(k.generalLabel, QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;

    if ((this->*k.list).finishLoad(load, std::move(answer)))
        notifyListeners();
}

template <typename Record>
QCoro::Task<WriteOutcome> UserProvider::addRecord(Json fields, FileEntries files) {
    const Kind<Record> &k = kind<Record>();
    QPointer<UserProvider> self(this);
    WriteOutcome result;
    std::optional<Record> created;
    try {
        created = co_await (m_service.*k.add)(fields, std::move(files));
        result.ok = true;
    } catch (const std::exception &error) {
        logLine(k.addLabel, failureDescription(error));
        result.message = failureText(error);
    }
    if (!result.ok || !self)
        co_return result;

    List<Record> &list = this->*k.list;
    list.prepend(created ? std::move(*created) : k.localRecord(localId(k.idPrefix), fields));
    notifyListeners();
    co_return result;
}

template <typename Record> bool UserProvider::mergeLocally(const QString &id, const Json &fields) {
    const Kind<Record> &k = kind<Record>();
    List<Record> &list = this->*k.list;
    const auto entry = std::find_if(list.records.begin(), list.records.end(),
                                    [&id](const Record &record) { return record.id == id; });
    if (entry == list.records.end())
        return false;
    *entry = k.merged(*entry, id, fields);
    list.touch();
    notifyListeners();
    return true;
}

template <typename Record>
QCoro::Task<WriteOutcome> UserProvider::updateRecord(QString id, Json fields, FileEntries files) {
    const Kind<Record> &k = kind<Record>();
    // A record that the server never saved is changed on this client only.
    if (!UserService::isServerId(id))
        co_return WriteOutcome{mergeLocally<Record>(id, fields), {}};

    QPointer<UserProvider> self(this);
    WriteOutcome result;
    UserWriteAnswer<Record> answer;
    try {
        answer = co_await (m_service.*k.update)(id, fields, std::move(files));
        result.ok = answer.confirmed;
        result.message = answer.message;
        if (!answer.confirmed)
            logLine(k.updateLabel, answer.message);
    } catch (const std::exception &error) {
        logLine(k.updateLabel, failureDescription(error));
        result.message = failureText(error);
    }
    if (!result.ok || !self)
        co_return result;

    List<Record> &list = this->*k.list;
    const auto entry = std::find_if(list.records.begin(), list.records.end(),
                                    [&id](const Record &record) { return record.id == id; });
    if (entry == list.records.end())
        co_return result;
    *entry = answer.record ? std::move(*answer.record) : k.merged(*entry, id, fields);
    list.touch();
    notifyListeners();
    co_return result;
}

template <typename Record> QCoro::Task<WriteOutcome> UserProvider::deleteRecord(QString id) {
    const Kind<Record> &k = kind<Record>();
    WriteOutcome result;
    if (UserService::isServerId(id)) {
        QPointer<UserProvider> self(this);
        try {
            const UserWriteAnswer<> answer = co_await (m_service.*k.remove)(id);
            result.ok = answer.confirmed;
            result.message = answer.message;
            if (!answer.confirmed)
                logLine(k.deleteLabel, answer.message);
        } catch (const std::exception &error) {
            logLine(k.deleteLabel, failureDescription(error));
            result.message = failureText(error);
        }
        if (!result.ok || !self)
            co_return result;
    } else {
        // Never saved on the server: removing it here is the whole delete.
        result.ok = true;
    }

    // Loads started before the delete may still hold the record.
    (this->*k.list).take(id);
    (this->*k.list).touch();
    notifyListeners();
    co_return result;
}

// ---- Loads --------------------------------------------------------------------------------------

QCoro::Task<> UserProvider::fetchCustomers() {
    return fetchList<CustomerModel>();
}
QCoro::Task<> UserProvider::fetchEmployees() {
    return fetchList<EmployeeModel>();
}
QCoro::Task<> UserProvider::fetchSupportStaff() {
    return fetchList<StaffModel>();
}
QCoro::Task<> UserProvider::fetchAccountants() {
    return fetchList<AccountantModel>();
}
QCoro::Task<> UserProvider::fetchBranchAdmins() {
    return fetchList<BranchAdminModel>();
}

QCoro::Task<> UserProvider::fetchMetadata() {
    if (m_metadata)
        co_return;
    notifyListeners();
    QPointer<UserProvider> self(this);
    std::optional<UserMetadataModel> loaded;
    try {
        loaded = co_await m_service.getUsersMetadata();
    } catch (const std::exception &error) {
        // An ApiException's what() is its text form.
        logLine("Fetch User Metadata Error: ", QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    if (loaded)
        m_metadata = std::move(loaded);
    notifyListeners();
}

// ---- Writes -------------------------------------------------------------------------------------

QCoro::Task<WriteOutcome> UserProvider::addCustomer(Json fields, FileEntries files) {
    return addRecord<CustomerModel>(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::addEmployee(Json fields, FileEntries files) {
    return addRecord<EmployeeModel>(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::addSupportStaff(Json fields, FileEntries files) {
    return addRecord<StaffModel>(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::addAccountant(Json fields, FileEntries files) {
    return addRecord<AccountantModel>(std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::updateCustomer(QString id, Json fields, FileEntries files) {
    return updateRecord<CustomerModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::updateEmployee(QString id, Json fields, FileEntries files) {
    return updateRecord<EmployeeModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::updateSupportStaff(QString id, Json fields,
                                                           FileEntries files) {
    return updateRecord<StaffModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::updateAccountant(QString id, Json fields,
                                                         FileEntries files) {
    return updateRecord<AccountantModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<WriteOutcome> UserProvider::deleteCustomer(QString id) {
    return deleteRecord<CustomerModel>(std::move(id));
}

QCoro::Task<WriteOutcome> UserProvider::deleteEmployee(QString id) {
    return deleteRecord<EmployeeModel>(std::move(id));
}

QCoro::Task<WriteOutcome> UserProvider::deleteSupportStaff(QString id) {
    return deleteRecord<StaffModel>(std::move(id));
}

QCoro::Task<WriteOutcome> UserProvider::deleteAccountant(QString id) {
    return deleteRecord<AccountantModel>(std::move(id));
}

QCoro::Task<WriteOutcome> UserProvider::addBranchAdmin(Json fields, FileEntries files) {
    QPointer<UserProvider> self(this);
    WriteOutcome result;
    std::optional<BranchAdminModel> created;
    try {
        created = co_await m_service.addBranchAdmin(std::move(fields), std::move(files));
    } catch (const std::exception &error) {
        logLine("Add Branch Admin Error: ", failureDescription(error));
        result.message = failureText(error);
    }
    // Only the server's record is shown; an answer without one counts as not saved.
    if (!created)
        co_return result;
    result.ok = true;
    if (!self)
        co_return result;
    m_branchAdmins.prepend(std::move(*created));
    notifyListeners();
    co_return result;
}

QCoro::Task<WriteOutcome> UserProvider::updateBranchAdmin(QString id, Json fields,
                                                          FileEntries files) {
    if (!UserService::isServerId(id))
        co_return WriteOutcome{};
    QPointer<UserProvider> self(this);
    WriteOutcome result;
    try {
        const UserWriteAnswer<BranchAdminModel> answer =
            co_await m_service.updateBranchAdmin(id, std::move(fields), std::move(files));
        result.ok = answer.confirmed;
        result.message = answer.message;
    } catch (const std::exception &error) {
        logLine("Update Branch Admin Error: ", failureDescription(error));
        result.message = failureText(error);
    }
    if (result.ok && self)
        co_await fetchBranchAdmins();
    co_return result;
}
