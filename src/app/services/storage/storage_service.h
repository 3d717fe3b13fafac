#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class Preferences;

// The login session kept from one run to the next: the token in the secure credential store (and
// in memory), the user, role, permissions, remember-me flag and saved login in the preferences.
class StorageService {
public:
    static StorageService &instance();

    static const QString tokenKey;
    static const QString userDataKey;
    static const QString roleDataKey;
    static const QString permissionsKey;
    static const QString rememberMeKey;
    static const QString savedLoginKey;

    QCoro::Task<> init();
    QCoro::Task<std::optional<QString>> getToken();
    std::optional<QString> getTokenSync() const;
    QCoro::Task<bool> saveToken(QString token);

    QCoro::Task<bool> saveUserData(Json user);
    QCoro::Task<bool> saveRoleData(Json role);
    QCoro::Task<bool> savePermissions(Json permissions);
    QCoro::Task<std::optional<Json>> getUserData();
    QCoro::Task<std::optional<Json>> getRoleData();
    QCoro::Task<std::optional<Json>> getPermissions();

    QCoro::Task<bool> saveRememberMe(bool rememberMe, QString login);
    QCoro::Task<bool> getRememberMe();
    QCoro::Task<std::optional<QString>> getSavedLogin();

    QCoro::Task<> clearAuthSession();

    // Forgets the in-memory state, as at program start. For tests, which run many sessions in one
    // process.
    void resetForTesting();

private:
    StorageService() = default;
    Preferences &_prefInstance();
    bool writeJson(const QString &key, const Json &value);
    std::optional<Json> readJson(const QString &key);

    bool m_initialised = false;
    std::optional<QString> m_token;
};
