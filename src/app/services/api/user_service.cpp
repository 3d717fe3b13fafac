#include "services/api/user_service.h"

#include "core/utils/json_reader.h"
#include "services/api/api_client.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <stdexcept>

const QString UserService::customersPath = QStringLiteral("/users/customers");
const QString UserService::employeesPath = QStringLiteral("/users/employees");
const QString UserService::supportStaffPath = QStringLiteral("/users/support-staff");
const QString UserService::accountantsPath = QStringLiteral("/users/accountants");
const QString UserService::branchAdminsPath = QStringLiteral("/users/branch-admins");
const QString UserService::metadataPath = QStringLiteral("/users/metadata");

namespace {

bool isTrue(const Json &answer, const char *key) {
    const auto it = answer.find(key);
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

QString messageOf(const Json &answer) {
    return JsonReader::readText(answer, {"message"});
}

// The list of a list answer: `data`.`data` when `data` is an object, else `data` itself.
template <typename Record> QList<Record> readList(const Json &answer) {
    QList<Record> records;
    const Json *data = JsonReader::find(answer, {"data"});
    const Json *list = nullptr;
    if (data && data->is_object()) {
        const auto inner = data->find("data");
        if (inner != data->end() && inner->is_array())
            list = &*inner;
    } else if (data && data->is_array()) {
        list = data;
    }
    if (!list)
        return records;
    // A list with a stray element is not trusted at all, so that a partial list never replaces a
    // whole one.
    for (const Json &element : *list) {
        if (!element.is_object())
            throw std::runtime_error("The list answer holds an element that is not an object");
    }
    for (const Json &element : *list)
        records.append(Record::fromJson(element));
    return records;
}

// Reads every file before anything is sent; an unreadable file fails the whole operation.
QList<MultipartFile> readFiles(const UserFileEntries &files) {
    QList<MultipartFile> parts;
    for (const auto &[field, path] : files)
        parts.append(MultipartFile::fromPath(field, path));
    return parts;
}

MultipartFields textFields(const Json &fields, bool customerForm) {
    MultipartFields result;
    if (!fields.is_object())
        return result;
    for (const auto &[key, value] : fields.items()) {
        result.append({JsonReader::fromUtf8(key), customerForm
                                                      ? UserService::customerTextForm(value)
                                                      : UserService::plainTextForm(value)});
    }
    return result;
}

Json jsonBody(const Json &fields) {
    return fields.is_object() ? fields : Json::object();
}

} // namespace

UserService &UserService::instance() {
    static UserService service;
    return service;
}

bool UserService::isLocalId(const QString &id) {
    static const QRegularExpression localId(
        QRegularExpression::anchoredPattern(QStringLiteral("(CUST|EMP|STF|ACC)-[0-9]+")));
    return localId.match(id).hasMatch();
}

bool UserService::isServerId(const QString &id) {
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !isLocalId(id);
}

QString UserService::recordPath(const QString &collectionPath, const QString &id) {
    return collectionPath + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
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

template <typename Record> QCoro::Task<QList<Record>> UserService::getList(QString path) {
    Json query = Json::object();
    query["per_page"] = 50;
    const Json answer = co_await ApiClient::instance().get(path, std::move(query));
    co_return readList<Record>(answer);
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
    if (!isServerId(id))
        co_return std::nullopt;
    const Json answer = co_await ApiClient::instance().get(recordPath(path, id));
    const Json *data = JsonReader::find(answer, {"data"});
    if (!data)
        co_return std::nullopt;
    if (!data->is_object())
        throw std::runtime_error("The detail answer's data is not an object");
    co_return *data;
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

QCoro::Task<UserMetadataModel> UserService::getUsersMetadata() {
    const Json answer = co_await ApiClient::instance().get(metadataPath);
    co_return answer.is_object() ? UserMetadataModel::fromJson(answer) : UserMetadataModel();
}

// ---- Writing ----------------------------------------------------------------------------------

template <typename Record>
QCoro::Task<std::optional<Record>> UserService::add(QString path, Json fields,
                                                    UserFileEntries files, bool customerForm) {
    Json answer;
    if (customerForm && files.isEmpty()) {
        answer = co_await ApiClient::instance().post(path, jsonBody(fields));
    } else {
        QList<MultipartFile> parts = readFiles(files);
        answer = co_await ApiClient::instance().multipartRequest(
            path, textFields(fields, customerForm), std::move(parts));
    }
    // A `data` that is not a record (a bare id or text) leaves the server's record unknown.
    const Json *data = JsonReader::find(answer, {"data"});
    if (!data || !data->is_object())
        co_return std::nullopt;
    co_return Record::fromJson(*data);
}

QCoro::Task<std::optional<CustomerModel>> UserService::addCustomer(Json fields,
                                                                   UserFileEntries files) {
    return add<CustomerModel>(customersPath, std::move(fields), std::move(files), true);
}

QCoro::Task<std::optional<EmployeeModel>> UserService::addEmployee(Json fields,
                                                                   UserFileEntries files) {
    return add<EmployeeModel>(employeesPath, std::move(fields), std::move(files), false);
}

QCoro::Task<std::optional<StaffModel>> UserService::addSupportStaff(Json fields,
                                                                    UserFileEntries files) {
    return add<StaffModel>(supportStaffPath, std::move(fields), std::move(files), false);
}

QCoro::Task<std::optional<AccountantModel>> UserService::addAccountant(Json fields,
                                                                       UserFileEntries files) {
    return add<AccountantModel>(accountantsPath, std::move(fields), std::move(files), false);
}

QCoro::Task<std::optional<BranchAdminModel>> UserService::addBranchAdmin(Json fields,
                                                                         UserFileEntries files) {
    return add<BranchAdminModel>(branchAdminsPath, std::move(fields), std::move(files), false);
}

template <typename Record>
QCoro::Task<UserWriteAnswer<Record>> UserService::update(QString path, QString id, Json fields,
                                                         UserFileEntries files, bool customerForm) {
    if (!isServerId(id))
        co_return UserWriteAnswer<Record>();
    const QString address = recordPath(path, id);
    Json answer;
    if (customerForm && files.isEmpty()) {
        answer = co_await ApiClient::instance().put(address, jsonBody(fields));
    } else {
        QList<MultipartFile> parts = readFiles(files);
        MultipartFields text = textFields(fields, customerForm);
        text.append({QStringLiteral("_method"), QStringLiteral("PUT")});
        answer = co_await ApiClient::instance().multipartRequest(address, std::move(text),
                                                                 std::move(parts));
    }

    UserWriteAnswer<Record> result;
    if (!answer.is_object()) {
        result.confirmed = true;
        co_return result;
    }
    const Json *data = JsonReader::find(answer, {"data"});
    result.confirmed =
        isTrue(answer, "success") || isTrue(answer, "status") || (!customerForm && data != nullptr);
    result.message = messageOf(answer);
    // Only a record of this very id replaces the held one.
    if (result.confirmed && data && data->is_object()) {
        Record record = Record::fromJson(*data);
        if (record.id == id)
            result.record = std::move(record);
    }
    co_return result;
}

QCoro::Task<UserWriteAnswer<CustomerModel>> UserService::updateCustomer(QString id, Json fields,
                                                                        UserFileEntries files) {
    return update<CustomerModel>(customersPath, std::move(id), std::move(fields), std::move(files),
                                 true);
}

QCoro::Task<UserWriteAnswer<EmployeeModel>> UserService::updateEmployee(QString id, Json fields,
                                                                        UserFileEntries files) {
    return update<EmployeeModel>(employeesPath, std::move(id), std::move(fields), std::move(files),
                                 false);
}

QCoro::Task<UserWriteAnswer<StaffModel>> UserService::updateSupportStaff(QString id, Json fields,
                                                                         UserFileEntries files) {
    return update<StaffModel>(supportStaffPath, std::move(id), std::move(fields), std::move(files),
                              false);
}

QCoro::Task<UserWriteAnswer<AccountantModel>> UserService::updateAccountant(QString id, Json fields,
                                                                            UserFileEntries files) {
    return update<AccountantModel>(accountantsPath, std::move(id), std::move(fields),
                                   std::move(files), false);
}

QCoro::Task<UserWriteAnswer<BranchAdminModel>>
UserService::updateBranchAdmin(QString id, Json fields, UserFileEntries files) {
    return update<BranchAdminModel>(branchAdminsPath, std::move(id), std::move(fields),
                                    std::move(files), false);
}

QCoro::Task<UserWriteAnswer<>> UserService::remove(QString path, QString id) {
    if (!isServerId(id))
        co_return UserWriteAnswer<>();
    const Json answer = co_await ApiClient::instance().deleteRequest(recordPath(path, id));
    UserWriteAnswer<> result;
    if (!answer.is_object()) {
        result.confirmed = true;
        co_return result;
    }
    result.confirmed = isTrue(answer, "success") || isTrue(answer, "status");
    result.message = messageOf(answer);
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
