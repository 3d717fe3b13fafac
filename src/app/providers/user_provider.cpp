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
#include <type_traits>
#include <variant>

namespace {

// One field of a record filled from a sent fields map: the entry under `key` (else under
// `alternative`) that is present and not null. Texts take the entry's text form; whole and real
// numbers only an entry that reads as one.
template <typename Record> struct Binding {
    std::variant<QString Record::*, std::optional<QString> Record::*,
                 std::optional<qint64> Record::*, double Record::*>
        field;
    const char *key;
    const char *alternative = nullptr;
};

template <typename Record>
void applySent(Record &record, const Json &fields,
               std::initializer_list<Binding<Record>> bindings) {
    for (const Binding<Record> &binding : bindings) {
        const Json *value = JsonReader::find(fields, {binding.key});
        if (!value && binding.alternative)
            value = JsonReader::find(fields, {binding.alternative});
        if (!value)
            continue;
        std::visit(
            [&record, value](auto member) {
                using Field = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Field, std::optional<qint64>>) {
                    if (const std::optional<qint64> number = JsonReader::tryParseInt(*value))
                        record.*member = number;
                } else if constexpr (std::is_same_v<Field, double>) {
                    if (const std::optional<double> number = PersonJson::parseReal(*value))
                        record.*member = *number;
                } else {
                    record.*member = JsonReader::text(*value);
                }
            },
            binding.field);
    }
}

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

CustomerModel localCustomer(const QString &id, const Json &fields) {
    CustomerModel c;
    c.id = id;
    c.vehicleCount = 1;
    c.createdAt = QStringLiteral("Just now");
    applySent<CustomerModel>(c, fields,
                             {{&CustomerModel::firstName, "firstname"},
                              {&CustomerModel::lastName, "lastname"},
                              {&CustomerModel::email, "email"},
                              {&CustomerModel::mobile, "mobile"},
                              {&CustomerModel::address, "address"},
                              {&CustomerModel::country, "country"},
                              {&CustomerModel::state, "state"},
                              {&CustomerModel::city, "city"},
                              {&CustomerModel::gender, "gender"},
                              {&CustomerModel::dob, "dob"},
                              {&CustomerModel::branchId, "branch"}});
    return c;
}

EmployeeModel localEmployee(const QString &id, const Json &fields) {
    EmployeeModel e;
    e.id = id;
    e.joinDate = today();
    applySent<EmployeeModel>(e, fields,
                             {{&EmployeeModel::firstName, "firstname"},
                              {&EmployeeModel::lastName, "lastname"},
                              {&EmployeeModel::email, "email"},
                              {&EmployeeModel::mobile, "mobile"},
                              {&EmployeeModel::designation, "designation"},
                              {&EmployeeModel::salary, "salary"}});
    return e;
}

StaffModel localStaff(const QString &id, const Json &fields) {
    StaffModel s;
    s.id = id;
    applySent<StaffModel>(s, fields,
                          {{&StaffModel::firstName, "firstname"},
                           {&StaffModel::lastName, "lastname"},
                           {&StaffModel::email, "email"},
                           {&StaffModel::mobile, "mobile"},
                           {&StaffModel::address, "address"},
                           {&StaffModel::role, "staff_type", "role"},
                           {&StaffModel::branchName, "branch_name"},
                           {&StaffModel::gender, "gender"},
                           {&StaffModel::dob, "dob"},
                           {&StaffModel::displayName, "displayname"},
                           {&StaffModel::landlineNo, "landlineno"},
                           {&StaffModel::branchId, "branch"},
                           {&StaffModel::countryId, "country_id"},
                           {&StaffModel::stateId, "state_id"},
                           {&StaffModel::cityId, "city_id"}});
    return s;
}

AccountantModel localAccountant(const QString &id, const Json &fields) {
    AccountantModel a;
    a.id = id;
    a.joinDate = today();
    applySent<AccountantModel>(a, fields,
                               {{&AccountantModel::firstName, "firstname"},
                                {&AccountantModel::lastName, "lastname"},
                                {&AccountantModel::email, "email"},
                                {&AccountantModel::mobile, "mobile"},
                                {&AccountantModel::address, "address"},
                                {&AccountantModel::branchName, "branch_name"},
                                {&AccountantModel::gender, "gender"},
                                {&AccountantModel::dob, "dob"},
                                {&AccountantModel::displayName, "displayname"},
                                {&AccountantModel::landlineNo, "landlineno"},
                                {&AccountantModel::branchId, "branch"},
                                {&AccountantModel::countryId, "country_id"},
                                {&AccountantModel::stateId, "state_id"},
                                {&AccountantModel::cityId, "city_id"}});
    return a;
}

// ---- Updated entries: the sent values over the held entry -------------------------------------
// Whatever the form does not send (picture, vehicle count, custom-field answers it did not
// report, status...) keeps its held value.

CustomerModel mergedCustomer(const CustomerModel &old, const QString &id, const Json &fields) {
    CustomerModel c = old;
    c.id = id;
    applySent<CustomerModel>(c, fields,
                             {{&CustomerModel::firstName, "firstname"},
                              {&CustomerModel::lastName, "lastname"},
                              {&CustomerModel::email, "email"},
                              {&CustomerModel::mobile, "mobile"},
                              {&CustomerModel::address, "address"},
                              {&CustomerModel::country, "country"},
                              {&CustomerModel::state, "state"},
                              {&CustomerModel::city, "city"},
                              {&CustomerModel::gender, "gender"},
                              {&CustomerModel::companyName, "company_name"},
                              {&CustomerModel::branchId, "branch"},
                              {&CustomerModel::dob, "dob"},
                              {&CustomerModel::displayName, "displayname"},
                              {&CustomerModel::landlineNo, "landlineno"},
                              {&CustomerModel::taxNo, "tax_id"},
                              {&CustomerModel::countryId, "country_id"},
                              {&CustomerModel::stateId, "state_id"},
                              {&CustomerModel::cityId, "city_id"}});
    mergeSentAnswers(c, fields);
    return c;
}

EmployeeModel mergedEmployee(const EmployeeModel &old, const QString &id, const Json &fields) {
    EmployeeModel e = old;
    e.id = id;
    applySent<EmployeeModel>(e, fields,
                             {{&EmployeeModel::firstName, "firstname"},
                              {&EmployeeModel::lastName, "lastname"},
                              {&EmployeeModel::email, "email"},
                              {&EmployeeModel::mobile, "mobile"},
                              {&EmployeeModel::designation, "designation", "role"},
                              {&EmployeeModel::joinDate, "join_date"},
                              {&EmployeeModel::leftDate, "left_date"},
                              {&EmployeeModel::status, "status"},
                              {&EmployeeModel::salary, "salary"},
                              {&EmployeeModel::branchId, "branch"},
                              {&EmployeeModel::address, "address"},
                              {&EmployeeModel::gender, "gender"},
                              {&EmployeeModel::dob, "dob"},
                              {&EmployeeModel::displayName, "displayname"},
                              {&EmployeeModel::landlineNo, "landlineno"},
                              {&EmployeeModel::countryId, "country_id"},
                              {&EmployeeModel::stateId, "state_id"},
                              {&EmployeeModel::cityId, "city_id"}});
    mergeSentAnswers(e, fields);
    return e;
}

StaffModel mergedStaff(const StaffModel &old, const QString &id, const Json &fields) {
    StaffModel s = old;
    s.id = id;
    applySent<StaffModel>(s, fields,
                          {{&StaffModel::firstName, "firstname"},
                           {&StaffModel::lastName, "lastname"},
                           {&StaffModel::email, "email"},
                           {&StaffModel::mobile, "mobile"},
                           {&StaffModel::role, "staff_type", "role"},
                           {&StaffModel::branchName, "branch_name"},
                           {&StaffModel::status, "status"},
                           {&StaffModel::gender, "gender"},
                           {&StaffModel::dob, "dob"},
                           {&StaffModel::displayName, "displayname"},
                           {&StaffModel::landlineNo, "landlineno"},
                           {&StaffModel::branchId, "branch"},
                           {&StaffModel::countryId, "country_id"},
                           {&StaffModel::stateId, "state_id"},
                           {&StaffModel::cityId, "city_id"},
                           {&StaffModel::address, "address"}});
    mergeSentAnswers(s, fields);
    return s;
}

AccountantModel mergedAccountant(const AccountantModel &old, const QString &id,
                                 const Json &fields) {
    AccountantModel a = old;
    a.id = id;
    applySent<AccountantModel>(a, fields,
                               {{&AccountantModel::firstName, "firstname"},
                                {&AccountantModel::lastName, "lastname"},
                                {&AccountantModel::email, "email"},
                                {&AccountantModel::mobile, "mobile"},
                                {&AccountantModel::gender, "gender"},
                                {&AccountantModel::address, "address"},
                                {&AccountantModel::status, "status"},
                                {&AccountantModel::joinDate, "join_date"},
                                {&AccountantModel::branchName, "branch_name"},
                                {&AccountantModel::branchId, "branch"},
                                {&AccountantModel::dob, "dob"},
                                {&AccountantModel::displayName, "displayname"},
                                {&AccountantModel::landlineNo, "landlineno"},
                                {&AccountantModel::countryId, "country_id"},
                                {&AccountantModel::stateId, "state_id"},
                                {&AccountantModel::cityId, "city_id"}});
    return a;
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
    QCoro::Task<QList<Record>> (UserService::*get)();
    QCoro::Task<std::optional<Record>> (UserService::*add)(Json, UserFileEntries);
    QCoro::Task<UserWriteAnswer<Record>> (UserService::*update)(QString, Json, UserFileEntries);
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
                                               &UserService::getCustomers,
                                               &UserService::addCustomer,
                                               &UserService::updateCustomer,
                                               &UserService::deleteCustomer,
                                               &localCustomer,
                                               &mergedCustomer};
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
                                               &UserService::getEmployees,
                                               &UserService::addEmployee,
                                               &UserService::updateEmployee,
                                               &UserService::deleteEmployee,
                                               &localEmployee,
                                               &mergedEmployee};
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
                                        &UserService::getSupportStaff,
                                        &UserService::addSupportStaff,
                                        &UserService::updateSupportStaff,
                                        &UserService::deleteSupportStaff,
                                        &localStaff,
                                        &mergedStaff};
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
                                                   &UserService::getAccountants,
                                                   &UserService::addAccountant,
                                                   &UserService::updateAccountant,
                                                   &UserService::deleteAccountant,
                                                   &localAccountant,
                                                   &mergedAccountant};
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
                                                     &UserService::getBranchAdmins,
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

UserProvider::~UserProvider() = default;

template <typename Record> QCoro::Task<> UserProvider::fetchList() {
    const Kind<Record> &k = kind<Record>();
    const quint64 load = ++(this->*k.list).version;
    (this->*k.list).latestLoad = load;
    (this->*k.list).loading = true;
    notifyListeners();

    QPointer<UserProvider> self(this);
    std::optional<QList<Record>> answer;
    try {
        answer = co_await (m_service.*k.get)();
    } catch (const ApiException &error) {
        logLine(k.apiLabel, error.message);
    } catch (const std::exception &error) {
        logLine(k.generalLabel, QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;

    List<Record> &list = this->*k.list;
    // Nothing changed the list since this load started: its answer is the newest data.
    const bool current = list.version == load;
    const bool newest = list.latestLoad == load;
    if (answer && current)
        list.records = std::move(*answer);
    if (newest)
        list.loading = false;
    if ((answer && current) || newest)
        notifyListeners();
}

template <typename Record>
QCoro::Task<PersonWriteResult> UserProvider::addRecord(Json fields, UserFileEntries files) {
    const Kind<Record> &k = kind<Record>();
    QPointer<UserProvider> self(this);
    PersonWriteResult result;
    std::optional<Record> created;
    try {
        created = co_await (m_service.*k.add)(fields, std::move(files));
        result.ok = true;
    } catch (const ApiException &error) {
        logLine(k.addLabel, error.toString());
        result.message = error.message;
    } catch (const std::exception &error) {
        logLine(k.addLabel, QString::fromUtf8(error.what()));
        result.message = QString::fromUtf8(error.what());
    }
    if (!result.ok || !self)
        co_return result;

    List<Record> &list = this->*k.list;
    list.records.prepend(created ? std::move(*created)
                                 : k.localRecord(localId(k.idPrefix), fields));
    ++list.version;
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
    ++list.version;
    notifyListeners();
    return true;
}

template <typename Record>
QCoro::Task<PersonWriteResult> UserProvider::updateRecord(QString id, Json fields,
                                                          UserFileEntries files) {
    const Kind<Record> &k = kind<Record>();
    // A record that the server never saved is changed on this client only.
    if (!UserService::isServerId(id))
        co_return PersonWriteResult{mergeLocally<Record>(id, fields), {}};

    QPointer<UserProvider> self(this);
    PersonWriteResult result;
    UserWriteAnswer<Record> answer;
    try {
        answer = co_await (m_service.*k.update)(id, fields, std::move(files));
        result.ok = answer.confirmed;
        result.message = answer.message;
        if (!answer.confirmed)
            logLine(k.updateLabel, answer.message);
    } catch (const ApiException &error) {
        logLine(k.updateLabel, error.toString());
        result.message = error.message;
    } catch (const std::exception &error) {
        logLine(k.updateLabel, QString::fromUtf8(error.what()));
        result.message = QString::fromUtf8(error.what());
    }
    if (!result.ok || !self)
        co_return result;

    List<Record> &list = this->*k.list;
    const auto entry = std::find_if(list.records.begin(), list.records.end(),
                                    [&id](const Record &record) { return record.id == id; });
    if (entry == list.records.end())
        co_return result;
    *entry = answer.record ? std::move(*answer.record) : k.merged(*entry, id, fields);
    ++list.version;
    notifyListeners();
    co_return result;
}

template <typename Record> QCoro::Task<PersonWriteResult> UserProvider::deleteRecord(QString id) {
    const Kind<Record> &k = kind<Record>();
    PersonWriteResult result;
    if (UserService::isServerId(id)) {
        QPointer<UserProvider> self(this);
        try {
            const UserWriteAnswer<> answer = co_await (m_service.*k.remove)(id);
            result.ok = answer.confirmed;
            result.message = answer.message;
            if (!answer.confirmed)
                logLine(k.deleteLabel, answer.message);
        } catch (const ApiException &error) {
            logLine(k.deleteLabel, error.toString());
            result.message = error.message;
        } catch (const std::exception &error) {
            logLine(k.deleteLabel, QString::fromUtf8(error.what()));
            result.message = QString::fromUtf8(error.what());
        }
        if (!result.ok || !self)
            co_return result;
    } else {
        // Never saved on the server: removing it here is the whole delete.
        result.ok = true;
    }

    List<Record> &list = this->*k.list;
    list.records.removeIf([&id](const Record &record) { return record.id == id; });
    ++list.version;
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

QCoro::Task<PersonWriteResult> UserProvider::addCustomer(Json fields, UserFileEntries files) {
    return addRecord<CustomerModel>(std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::addEmployee(Json fields, UserFileEntries files) {
    return addRecord<EmployeeModel>(std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::addSupportStaff(Json fields, UserFileEntries files) {
    return addRecord<StaffModel>(std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::addAccountant(Json fields, UserFileEntries files) {
    return addRecord<AccountantModel>(std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::updateCustomer(QString id, Json fields,
                                                            UserFileEntries files) {
    return updateRecord<CustomerModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::updateEmployee(QString id, Json fields,
                                                            UserFileEntries files) {
    return updateRecord<EmployeeModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::updateSupportStaff(QString id, Json fields,
                                                                UserFileEntries files) {
    return updateRecord<StaffModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::updateAccountant(QString id, Json fields,
                                                              UserFileEntries files) {
    return updateRecord<AccountantModel>(std::move(id), std::move(fields), std::move(files));
}

QCoro::Task<PersonWriteResult> UserProvider::deleteCustomer(QString id) {
    return deleteRecord<CustomerModel>(std::move(id));
}

QCoro::Task<PersonWriteResult> UserProvider::deleteEmployee(QString id) {
    return deleteRecord<EmployeeModel>(std::move(id));
}

QCoro::Task<PersonWriteResult> UserProvider::deleteSupportStaff(QString id) {
    return deleteRecord<StaffModel>(std::move(id));
}

QCoro::Task<PersonWriteResult> UserProvider::deleteAccountant(QString id) {
    return deleteRecord<AccountantModel>(std::move(id));
}

QCoro::Task<PersonWriteResult> UserProvider::addBranchAdmin(Json fields, UserFileEntries files) {
    QPointer<UserProvider> self(this);
    PersonWriteResult result;
    std::optional<BranchAdminModel> created;
    try {
        created = co_await m_service.addBranchAdmin(std::move(fields), std::move(files));
    } catch (const ApiException &error) {
        logLine("Add Branch Admin Error: ", error.toString());
        result.message = error.message;
    } catch (const std::exception &error) {
        logLine("Add Branch Admin Error: ", QString::fromUtf8(error.what()));
        result.message = QString::fromUtf8(error.what());
    }
    // Only the server's record is shown; an answer without one counts as not saved.
    if (!created)
        co_return result;
    result.ok = true;
    if (!self)
        co_return result;
    m_branchAdmins.records.prepend(std::move(*created));
    ++m_branchAdmins.version;
    notifyListeners();
    co_return result;
}

QCoro::Task<PersonWriteResult> UserProvider::updateBranchAdmin(QString id, Json fields,
                                                               UserFileEntries files) {
    if (!UserService::isServerId(id))
        co_return PersonWriteResult{};
    QPointer<UserProvider> self(this);
    PersonWriteResult result;
    try {
        const UserWriteAnswer<BranchAdminModel> answer =
            co_await m_service.updateBranchAdmin(id, std::move(fields), std::move(files));
        result.ok = answer.confirmed;
        result.message = answer.message;
    } catch (const ApiException &error) {
        logLine("Update Branch Admin Error: ", error.toString());
        result.message = error.message;
    } catch (const std::exception &error) {
        logLine("Update Branch Admin Error: ", QString::fromUtf8(error.what()));
        result.message = QString::fromUtf8(error.what());
    }
    if (result.ok && self)
        co_await fetchBranchAdmins();
    co_return result;
}
