#pragma once

#include "core/utils/json.h"
#include "records/api/storage_service.h"
#include "support/test_app.h"
#include "support/test_json.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

namespace AuthFixtures {

// A full login answer as the server gives it, with loosely typed fields.
inline Json fullLoginAnswer(const QString &token = QStringLiteral("tok-1")) {
    Json answer = json(R"({
        "status": true,
        "message": "Login successful",
        "data": {
            "token": "",
            "user": {"id": "17", "name": "Asha Rao", "email": "asha@garage.in",
                     "mobile_no": 9876543210, "gender": "female", "branch_id": "3",
                     "last_seen": "ignored"},
            "role": {"role_id": 1, "role_slug": "admin", "role_name": "Administrator",
                     "is_admin": "1"},
            "permissions": {"customers.view": 1, "customers.delete": "0",
                            "invoices.edit": true, "reports": "yes"}
        }
    })");
    answer["data"]["token"] = token.toStdString();
    return answer;
}

// How the store keeps the user, role and permissions of fullLoginAnswer().
inline const char *storedUserOfFullAnswer =
    R"({"id":17,"name":"Asha Rao","email":"asha@garage.in","mobile_no":"9876543210","gender":"female","address":null,"image":null,"branch_id":3,"created_at":null})";
inline const char *storedRoleOfFullAnswer =
    R"({"role_id":1,"role_slug":"admin","role_name":"Administrator","is_admin":true})";
inline const char *storedPermissionsOfFullAnswer =
    R"({"customers.view":true,"customers.delete":false,"invoices.edit":true,"reports":false})";

// The text stored under a preference key; nothing when the key is absent.
inline std::optional<QString> storedText(TestApp &app, const QString &key) {
    const auto it = app.plugins().preferences->values.constFind(key);
    if (it == app.plugins().preferences->values.cend())
        return std::nullopt;
    return it->toString();
}

inline std::optional<QString> storedToken(TestApp &app) {
    const auto it =
        app.plugins().credentialStore->secrets.constFind(StorageService::credentialKey());
    if (it == app.plugins().credentialStore->secrets.cend())
        return std::nullopt;
    return *it;
}

// A session left by an earlier run: token in the credential store, the rest in the preferences,
// then the store's start-up load.
inline void storeSession(TestApp &app, const QString &token, bool rememberMe,
                         const QString &savedLogin) {
    app.plugins().credentialStore->secrets.insert(StorageService::credentialKey(), token);
    auto &values = app.plugins().preferences->values;
    values.insert(StorageService::userDataKey,
                  QStringLiteral(R"({"id":17,"name":"Asha Rao","email":"asha@garage.in"})"));
    values.insert(
        StorageService::roleDataKey,
        QStringLiteral(
            R"({"role_id":2,"role_slug":"manager","role_name":"Manager","is_admin":false})"));
    values.insert(StorageService::permissionsKey,
                  QStringLiteral(R"({"customers.view":true,"reports.view":false})"));
    values.insert(StorageService::rememberMeKey, rememberMe);
    values.insert(StorageService::savedLoginKey, savedLogin);
    runTask(StorageService::instance().init());
}

} // namespace AuthFixtures
