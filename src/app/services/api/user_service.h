#pragma once

#include "core/utils/json.h"
#include "models/branch_model.h"
#include "models/user_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QString>

// Every REST call of the people area: one collection per people list, asked with every page; one
// record's detail, add, update and delete through its collection; the people metadata. It catches
// nothing: an ApiException, an unreadable answer (std::runtime_error) or a file that cannot be
// read reaches the caller, and nothing is sent when a file fails.
//
// What the server's answers mean:
// - an add: every answer the REST layer accepts saved the record; a `data` object is the saved
//   record (a bare id or text leaves it unknown);
// - an update: confirmed by `success` or `status` true, by an answer that is not an object, and
//   outside the customer list by any `data`; only a record of the very id sent is the saved one;
// - a delete: confirmed by `success` or `status` true, or by an answer that is not an object.
//
// Fields maps are JSON objects (texts, whole numbers, null, and from the customer form a list of
// custom-field answers), sent in their order. Record ids go into paths as one percent-encoded
// segment; an id that no server record can have (empty, "." or "..", or a local id such as
// "CUST-1712345678901") is never sent: details give none, updates and deletes are not confirmed.
class UserService {
public:
    static UserService &instance();

    // "/users/customers", "/users/employees", "/users/support-staff", "/users/accountants" and
    // "/users/branch-admins". Each knows the four local id forms ("CUST-", "EMP-", "STF-" or
    // "ACC-" followed by digits): a record made on this client never reaches the server through
    // another list either.
    static const RestCollection &customers();
    static const RestCollection &employees();
    static const RestCollection &supportStaff();
    static const RestCollection &accountants();
    static const RestCollection &branchAdmins();

    // How a form's fields travel: the customer form as JSON unless it carries files, its lists
    // and objects as one text each (`customerTextForm`); the other forms always as multipart
    // (`plainTextForm`). Lists are never split into K[0], K[1], ...
    static WriteForm customerForm();
    static WriteForm personForm();

    // The answer to an add.
    template <typename Record> static WriteAnswer<Record> addAnswer(const Json &answer);
    // Updates one record of `collection` (PUT, or as multipart a POST with `_method` "PUT") in the
    // collection's form, and reads the answer for this id.
    template <typename Record>
    static QCoro::Task<WriteAnswer<Record>> update(const RestCollection *collection, QString id,
                                                   Json fields, FileEntries files);
    // Whether the answer to a delete confirms it.
    static bool deleteConfirmed(const Json &answer);

    // GET "/users/metadata"; an answer that is not an object gives empty metadata.
    QCoro::Task<UserMetadataModel> getUsersMetadata();

    // One person's detail: the answer's `data` read as the detail model; none when the answer has
    // no `data` or the id is not a server id (nothing is sent).
    QCoro::Task<std::optional<CustomerDetailDataModel>> getCustomerDetailData(QString id);
    QCoro::Task<std::optional<EmployeeDetailDataModel>> getEmployeeDetailData(QString id);
    QCoro::Task<std::optional<SupportStaffDetailDataModel>> getSupportStaffDetailData(QString id);
    QCoro::Task<std::optional<AccountantDetailDataModel>> getAccountantDetailData(QString id);

    // Multipart text of a field value. The customer form's: none as "null", lists and objects as
    // "[a, b]" and "{key: value}" with texts unquoted. The other forms': none as empty text.
    static QString customerTextForm(const Json &value);
    static QString plainTextForm(const Json &value);

private:
    UserService() = default;
    UserService(const UserService &) = delete;
    UserService &operator=(const UserService &) = delete;
};
