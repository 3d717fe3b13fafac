#include "services/api/user_service.h"

#include "core/utils/json_reader.h"
#include "services/api/api_client.h"
#include "services/api/rest_collection.h"

#include <QStringList>
#include <QUrl>
#include <memory>
#include <stdexcept>

const QString UserService::customersPath = QStringLiteral("/users/customers");
const QString UserService::employeesPath = QStringLiteral("/users/employees");
const QString UserService::supportStaffPath = QStringLiteral("/users/support-staff");
const QString UserService::accountantsPath = QStringLiteral("/users/accountants");
const QString UserService::branchAdminsPath = QStringLiteral("/users/branch-admins");
const QString UserService::metadataPath = QStringLiteral("/users/metadata");

namespace {

const QString kLocalIds = QStringLiteral("(CUST|EMP|STF|ACC)-[0-9]+");

// Every people collection knows the four local id forms: a record made on this client in one
// list never reaches the server through another.
const RestCollection &collection(const QString &path) {
    static const RestCollection customers(UserService::customersPath, kLocalIds);
    static const RestCollection employees(UserService::employeesPath, kLocalIds);
    static const RestCollection supportStaff(UserService::supportStaffPath, kLocalIds);
    static const RestCollection accountants(UserService::accountantsPath, kLocalIds);
    static const RestCollection branchAdmins(UserService::branchAdminsPath, kLocalIds);
    for (const RestCollection *known :
         {&customers, &employees, &supportStaff, &accountants, &branchAdmins}) {
        if (known->path() == path)
            return *known;
    }
    throw std::logic_error("Unknown people collection");
}

// The customer form goes as JSON unless it carries files, its lists and objects as one text
// each; the other forms always go as multipart.
WriteForm writeForm(bool customerForm) {
    WriteForm form;
    form.jsonWithoutFiles = customerForm;
    form.flattenArrays = false;
    form.textForm = customerForm ? &UserService::customerTextForm : &UserService::plainTextForm;
    return form;
}

bool isTrue(const Json &answer, const char *key) {
    const auto it = answer.find(key);
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

// A delete is confirmed by `success` or `status` true, or by an answer that is not an object.
bool deleteConfirmed(const Json &answer) {
    return !answer.is_object() || DeleteRules::successOrStatusTrue(answer);
}

} // namespace

UserService &UserService::instance() {
    static UserService service;
    return service;
}

bool UserService::isLocalId(const QString &id) {
    return collection(customersPath).isLocalId(id);
}

bool UserService::isServerId(const QString &id) {
    return collection(customersPath).isServerId(id);
}

QString UserService::recordPath(const QString &collectionPath, const QString &id) {
    return RestCollection::recordPath(collectionPath, id);
}

QString UserService::customerTextForm(const Json &value) {
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::array: {
        QStringList items;
        for (const Json &element : value)
            items.append(customerTextForm(element));
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Json::value_t::object: {
        QStringList entries;
        for (const auto &[key, element] : value.items())
            entries.append(JsonReader::fromUtf8(key) + QStringLiteral(": ") +
                           customerTextForm(element));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default:
        return JsonReader::text(value);
    }
}

QString UserService::plainTextForm(const Json &value) {
    return value.is_null() ? QString() : JsonReader::text(value);
}

// ---- Reading ----------------------------------------------------------------------------------

template <typename Record>
QCoro::Task<QList<Record>>
UserService::listPages(QString path, std::function<void(const QList<Record> &, bool)> onPage) {
    // Each page's items are read once, as they arrive.
    auto read = std::make_shared<QList<Record>>();
    RestCollection::PageSink sink = [read, onPage](const QList<Json> &soFar, bool more) {
        for (qsizetype i = read->size(); i < soFar.size(); ++i)
            read->append(Record::fromJson(soFar.at(i)));
        if (onPage)
            onPage(*read, more);
    };
    co_await collection(path).list(Json::object(), sink);
    co_return QList<Record>(*read);
}

template QCoro::Task<QList<CustomerModel>>
    UserService::listPages(QString, std::function<void(const QList<CustomerModel> &, bool)>);
template QCoro::Task<QList<EmployeeModel>>
    UserService::listPages(QString, std::function<void(const QList<EmployeeModel> &, bool)>);
template QCoro::Task<QList<StaffModel>>
    UserService::listPages(QString, std::function<void(const QList<StaffModel> &, bool)>);
template QCoro::Task<QList<AccountantModel>>
    UserService::listPages(QString, std::function<void(const QList<AccountantModel> &, bool)>);
template QCoro::Task<QList<BranchAdminModel>>
    UserService::listPages(QString, std::function<void(const QList<BranchAdminModel> &, bool)>);

template <typename Record> QCoro::Task<QList<Record>> UserService::getList(QString path) {
    return listPages<Record>(std::move(path), {});
}

QCoro::Task<QList<CustomerModel>> UserService::getCustomers() {
    return getList<CustomerModel>(customersPath);
}

QCoro::Task<QList<EmployeeModel>> UserService::getEmployees() {
    return getList<EmployeeModel>(employeesPath);
}

QCoro::Task<QList<StaffModel>> UserService::getSupportStaff() {
    return getList<StaffModel>(supportStaffPath);
}

QCoro::Task<QList<AccountantModel>> UserService::getAccountants() {
    return getList<AccountantModel>(accountantsPath);
}

QCoro::Task<QList<BranchAdminModel>> UserService::getBranchAdmins() {
    return getList<BranchAdminModel>(branchAdminsPath);
}

QCoro::Task<std::optional<Json>> UserService::getDetail(QString path, QString id) {
    return collection(path).detail(std::move(id));
}

QCoro::Task<std::optional<Json>> UserService::getCustomerDetail(QString id) {
    return getDetail(customersPath, std::move(id));
}

QCoro::Task<std::optional<Json>> UserService::getEmployeeDetail(QString id) {
    return getDetail(employeesPath, std::move(id));
}

QCoro::Task<std::optional<Json>> UserService::getSupportStaffDetail(QString id) {
    return getDetail(supportStaffPath, std::move(id));
}

QCoro::Task<std::optional<Json>> UserService::getAccountantDetail(QString id) {
    return getDetail(accountantsPath, std::move(id));
}

template <typename Detail>
QCoro::Task<std::optional<Detail>> UserService::getDetailData(QString path, QString id) {
    QCoro::Task<std::optional<Json>> pending = getDetail(std::move(path), std::move(id));
    const std::optional<Json> data = co_await std::move(pending);
    if (!data)
        co_return std::nullopt;
    co_return Detail::fromJson(*data);
}

QCoro::Task<std::optional<CustomerDetailDataModel>> UserService::getCustomerDetailData(QString id) {
    return getDetailData<CustomerDetailDataModel>(customersPath, std::move(id));
}

QCoro::Task<std::optional<EmployeeDetailDataModel>> UserService::getEmployeeDetailData(QString id) {
    return getDetailData<EmployeeDetailDataModel>(employeesPath, std::move(id));
}

QCoro::Task<std::optional<SupportStaffDetailDataModel>>
UserService::getSupportStaffDetailData(QString id) {
    return getDetailData<SupportStaffDetailDataModel>(supportStaffPath, std::move(id));
}

QCoro::Task<std::optional<AccountantDetailDataModel>>
UserService::getAccountantDetailData(QString id) {
    return getDetailData<AccountantDetailDataModel>(accountantsPath, std::move(id));
}

QCoro::Task<UserMetadataModel> UserService::getUsersMetadata() {
    const Json answer = co_await ApiClient::instance().get(metadataPath);
    co_return answer.is_object() ? UserMetadataModel::fromJson(answer) : UserMetadataModel();
}

// ---- Writing ----------------------------------------------------------------------------------

template <typename Record>
QCoro::Task<std::optional<Record>> UserService::add(QString path, Json fields, FileEntries files,
                                                    bool customerForm) {
    const Json answer =
        co_await collection(path).add(std::move(fields), std::move(files), writeForm(customerForm));
    // A `data` that is not a record (a bare id or text) leaves the server's record unknown.
    const std::optional<Json> data = RestCollection::recordOf(answer, false);
    if (!data)
        co_return std::nullopt;
    co_return Record::fromJson(*data);
}

QCoro::Task<std::optional<CustomerModel>> UserService::addCustomer(Json fields, FileEntries files) {
    return add<CustomerModel>(customersPath, std::move(fields), std::move(files), true);
}

QCoro::Task<std::optional<EmployeeModel>> UserService::addEmployee(Json fields, FileEntries files) {
    return add<EmployeeModel>(employeesPath, std::move(fields), std::move(files), false);
}

QCoro::Task<std::optional<StaffModel>> UserService::addSupportStaff(Json fields,
                                                                    FileEntries files) {
    return add<StaffModel>(supportStaffPath, std::move(fields), std::move(files), false);
}

QCoro::Task<std::optional<AccountantModel>> UserService::addAccountant(Json fields,
                                                                       FileEntries files) {
    return add<AccountantModel>(accountantsPath, std::move(fields), std::move(files), false);
}

QCoro::Task<std::optional<BranchAdminModel>> UserService::addBranchAdmin(Json fields,
                                                                         FileEntries files) {
    return add<BranchAdminModel>(branchAdminsPath, std::move(fields), std::move(files), false);
}

template <typename Record>
QCoro::Task<UserWriteAnswer<Record>> UserService::update(QString path, QString id, Json fields,
                                                         FileEntries files, bool customerForm) {
    if (!isServerId(id))
        co_return UserWriteAnswer<Record>();
    const Json answer = co_await collection(path).update(id, std::move(fields), std::move(files),
                                                         writeForm(customerForm));

    UserWriteAnswer<Record> result;
    if (!answer.is_object()) {
        result.confirmed = true;
        co_return result;
    }
    const Json *data = JsonReader::find(answer, {"data"});
    result.confirmed =
        isTrue(answer, "success") || isTrue(answer, "status") || (!customerForm && data != nullptr);
    result.message = JsonReader::readText(answer, {"message"});
    // Only a record of this very id replaces the held one.
    if (result.confirmed && data && data->is_object()) {
        Record record = Record::fromJson(*data);
        if (record.id == id)
            result.record = std::move(record);
    }
    co_return result;
}

QCoro::Task<UserWriteAnswer<CustomerModel>> UserService::updateCustomer(QString id, Json fields,
                                                                        FileEntries files) {
    return update<CustomerModel>(customersPath, std::move(id), std::move(fields), std::move(files),
                                 true);
}

QCoro::Task<UserWriteAnswer<EmployeeModel>> UserService::updateEmployee(QString id, Json fields,
                                                                        FileEntries files) {
    return update<EmployeeModel>(employeesPath, std::move(id), std::move(fields), std::move(files),
                                 false);
}

QCoro::Task<UserWriteAnswer<StaffModel>> UserService::updateSupportStaff(QString id, Json fields,
                                                                         FileEntries files) {
    return update<StaffModel>(supportStaffPath, std::move(id), std::move(fields), std::move(files),
                              false);
}

QCoro::Task<UserWriteAnswer<AccountantModel>> UserService::updateAccountant(QString id, Json fields,
                                                                            FileEntries files) {
    return update<AccountantModel>(accountantsPath, std::move(id), std::move(fields),
                                   std::move(files), false);
}

QCoro::Task<UserWriteAnswer<BranchAdminModel>>
UserService::updateBranchAdmin(QString id, Json fields, FileEntries files) {
    return update<BranchAdminModel>(branchAdminsPath, std::move(id), std::move(fields),
                                    std::move(files), false);
}

QCoro::Task<UserWriteAnswer<>> UserService::remove(QString path, QString id) {
    const DeleteAnswer answer = co_await collection(path).remove(std::move(id), &deleteConfirmed);
    UserWriteAnswer<> result;
    result.confirmed = answer.confirmed;
    result.message = answer.message;
    co_return result;
}

QCoro::Task<UserWriteAnswer<>> UserService::deleteCustomer(QString id) {
    return remove(customersPath, std::move(id));
}

QCoro::Task<UserWriteAnswer<>> UserService::deleteEmployee(QString id) {
    return remove(employeesPath, std::move(id));
}

QCoro::Task<UserWriteAnswer<>> UserService::deleteSupportStaff(QString id) {
    return remove(supportStaffPath, std::move(id));
}

QCoro::Task<UserWriteAnswer<>> UserService::deleteAccountant(QString id) {
    return remove(accountantsPath, std::move(id));
}
