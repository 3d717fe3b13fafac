/*
 * Describes the five people lists as REST collections and interprets what the server answers to
 * writes on them. A caller picks a collection, and update() derives the form from it: JSON or
 * multipart for customers, multipart for the rest. addAnswer() and deleteConfirmed() send nothing;
 * they judge answers the caller already holds. Details go through a collection and become models
 * here, while the metadata is fetched as a raw body and parsed off the UI thread. The service
 * object holds no data, and the collections are shared statics.
 */
#include "services/api/user_service.h"

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"
#include "records/api/off_thread.h"

#include <QStringList>

namespace {

// Shared by the five collections below: a prefix added here applies to all of them at once.
const QString kUserLocalIds = QStringLiteral("(CUST|EMP|STF|ACC)-[0-9]+");

// A missing key, the text "true" or the number 1 gives false; only a JSON boolean can give true.
bool isTrue(const Json &answer, const char *key) {
    const auto it = answer.find(key);
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

UserService &UserService::instance() {
    static UserService service;
    return service;
}

// Built at the first call and kept until the program ends. Its address stays the same, which
// update() relies on to recognise the customer list.
const RestCollection &UserService::customers() {
    static const RestCollection collection(QStringLiteral("/users/customers"), kUserLocalIds);
    return collection;
}

const RestCollection &UserService::employees() {
    static const RestCollection collection(QStringLiteral("/users/employees"), kUserLocalIds);
    return collection;
}

const RestCollection &UserService::supportStaff() {
    static const RestCollection collection(QStringLiteral("/users/support-staff"), kUserLocalIds);
    return collection;
}

const RestCollection &UserService::accountants() {
    static const RestCollection collection(QStringLiteral("/users/accountants"), kUserLocalIds);
    return collection;
}

const RestCollection &UserService::branchAdmins() {
    static const RestCollection collection(QStringLiteral("/users/branch-admins"), kUserLocalIds);
    return collection;
}

// The text form matters only when files are attached, as the body is JSON otherwise. With
// flattenArrays off, a list then stays one text made by customerTextForm.
WriteForm UserService::customerForm() {
    WriteForm form;
    form.jsonWithoutFiles = true;
    form.flattenArrays = false;
    form.textForm = &customerTextForm;
    return form;
}

// Multipart even without files, so a null field goes out as the empty text that plainTextForm
// gives.
WriteForm UserService::personForm() {
    WriteForm form;
    form.jsonWithoutFiles = false;
    form.flattenArrays = false;
    form.textForm = &plainTextForm;
    return form;
}

// Calls itself for nested values, so they take the same form: {"k": ["a", null]} becomes {k: [a,
// null]}, and an empty list becomes []. Texts carry no quotes, so the result is not JSON.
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

namespace {

UserMetadataModel usersMetadataOf(const Json &answer) {
    return answer.is_object() ? UserMetadataModel::fromJson(answer) : UserMetadataModel();
}

} // namespace

QCoro::Task<UserMetadataModel> UserService::getUsersMetadata() {
    // Read off the UI thread: the metadata holds every branch, country and role.
    AnswerBody body = co_await ApiClient::instance().getBody(QStringLiteral("/users/metadata"));
    // The body is moved in and the reader is a plain function, so the parsing uses no state of
    // this service on the other thread.
    QCoro::Task<UserMetadataModel> read = OffThread::readAnswer(std::move(body), &usersMetadataOf);
    co_return co_await std::move(read);
}

// ---- Answers to writes --------------------------------------------------------------------------

template <typename Record> WriteAnswer<Record> UserService::addAnswer(const Json &answer) {
    WriteAnswer<Record> result;
    result.saidNothing = saidNothing(answer);
    // An add needs no positive flag, unlike an update: it counts as confirmed unless
    // successFalse() holds. A denied add returns before its `data` is looked at, so no record is
    // taken from it.
    result.confirmed = !successFalse(answer);
    if (!result.confirmed)
        return result;
    if (const std::optional<Json> data = RestCollection::recordOf(answer, false))
        result.take(*data);
    return result;
}

template <typename Record>
QCoro::Task<WriteAnswer<Record>> UserService::update(const RestCollection *collection, QString id,
                                                     Json fields, FileEntries files) {
    // Checked before the request, so a refused id costs no traffic and gets a default answer.
    if (!collection->isServerId(id))
        co_return WriteAnswer<Record>();
    // This compares addresses, not paths. Pass the very collection customers() returns: a copy of
    // it would get the person form and the looser confirmation rule below.
    const bool customer = collection == &customers();
    const WriteForm form = customer ? customerForm() : personForm();
    const Json answer = co_await collection->update(id, std::move(fields), std::move(files), form);

    WriteAnswer<Record> result;
    // There is no field to read in such an answer, so it confirms without a message or a record.
    if (!answer.is_object()) {
        result.confirmed = true;
        co_return result;
    }
    // For a customer, `data` alone does not confirm: {"data": {"id": "7"}} confirms an employee's
    // update, but a customer's also needs `success` or `status` true.
    const Json *data = JsonReader::find(answer, {"data"});
    // Data beside `success` false is no saved record.
    result.confirmed = isTrue(answer, "success") || isTrue(answer, "status") ||
                       (!customer && data != nullptr && !successFalse(answer));
    result.message = JsonReader::readText(answer, {"message"});
    // Only a record of this very id replaces the held one.
    if (result.confirmed && data && data->is_object()) {
        // With a different id the update stays confirmed, but neither record nor data is set. Both
        // are set together, so they describe the same answer.
        Record record = Record::fromJson(*data);
        if (record.id == id) {
            result.record = std::move(record);
            result.data = *data;
        }
    }
    co_return result;
}

// The object test comes first, so a null or plain text answer confirms and the delete rule sees
// objects only.
bool UserService::deleteConfirmed(const Json &answer) {
    return !answer.is_object() || DeleteRules::successOrStatusTrue(answer);
}

// The template bodies live in this source file, so other files can link only to the instantiations
// listed here. A further record type needs a line in this list and in the one for update().
template WriteAnswer<CustomerModel> UserService::addAnswer(const Json &);
template WriteAnswer<EmployeeModel> UserService::addAnswer(const Json &);
template WriteAnswer<StaffModel> UserService::addAnswer(const Json &);
template WriteAnswer<AccountantModel> UserService::addAnswer(const Json &);
template WriteAnswer<BranchAdminModel> UserService::addAnswer(const Json &);

template QCoro::Task<WriteAnswer<CustomerModel>> UserService::update(const RestCollection *,
                                                                     QString, Json, FileEntries);
template QCoro::Task<WriteAnswer<EmployeeModel>> UserService::update(const RestCollection *,
                                                                     QString, Json, FileEntries);
template QCoro::Task<WriteAnswer<StaffModel>> UserService::update(const RestCollection *, QString,
                                                                  Json, FileEntries);
template QCoro::Task<WriteAnswer<AccountantModel>> UserService::update(const RestCollection *,
                                                                       QString, Json, FileEntries);
template QCoro::Task<WriteAnswer<BranchAdminModel>> UserService::update(const RestCollection *,
                                                                        QString, Json, FileEntries);

namespace {

template <typename Detail>
QCoro::Task<std::optional<Detail>> detailOf(const RestCollection &collection, QString id) {
    // The collection is used by reference across the wait, so it must outlive the task, as the
    // statics above do.
    const std::optional<Json> data = co_await collection.detail(std::move(id));
    if (!data)
        co_return std::nullopt;
    co_return Detail::fromJson(*data);
}

} // namespace

// Not a coroutine itself: the id moves into detailOf's frame and that task is handed straight
// back, so nothing here has to survive the wait. The three functions below work the same way.
QCoro::Task<std::optional<CustomerDetailDataModel>> UserService::getCustomerDetailData(QString id) {
    return detailOf<CustomerDetailDataModel>(customers(), std::move(id));
}

QCoro::Task<std::optional<EmployeeDetailDataModel>> UserService::getEmployeeDetailData(QString id) {
    return detailOf<EmployeeDetailDataModel>(employees(), std::move(id));
}

QCoro::Task<std::optional<SupportStaffDetailDataModel>>
UserService::getSupportStaffDetailData(QString id) {
    return detailOf<SupportStaffDetailDataModel>(supportStaff(), std::move(id));
}

QCoro::Task<std::optional<AccountantDetailDataModel>>
UserService::getAccountantDetailData(QString id) {
    return detailOf<AccountantDetailDataModel>(accountants(), std::move(id));
}
