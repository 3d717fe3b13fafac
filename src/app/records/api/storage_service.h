#pragma once

#include "core/utils/json.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>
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
    // Set while the keyring may still hold the token of a session that ended (a removal it did
    // not confirm, a write it did not confirm): such a token is removed at the next start, never
    // used.
    static const QString signedOutKey;

    // The name of the token's entry in the credential store: tokenKey and the origin (scheme,
    // host, port) of the API base, so that a token goes only to the server that issued it.
    static QString credentialKey();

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

    // Whether the keyring had not answered when init gave up waiting for it (the first page is
    // then chosen without its token).
    bool tokenPending() const;
    // Waits for the keyring's late answer; true when it brought a token that is now the session's
    // (no login or logout happened meanwhile).
    QCoro::Task<bool> adoptPendingToken();
    // True once after a sign-out whose token the keyring did not confirm removing.
    bool takeTokenKeptNotice();

    // How long init waits for the keyring before the first page is chosen without it.
    void setKeyringWaitForTesting(std::chrono::milliseconds wait) { m_keyringWait = wait; }

    // Forgets the in-memory state, as at program start. For tests, which run many sessions in one
    // process.
    void resetForTesting();

private:
    StorageService() = default;
    Preferences &_prefInstance();
    bool writeJson(const QString &key, const Json &value);
    std::optional<Json> readJson(const QString &key);

    struct PendingRead;
    static QCoro::Task<> readToken(std::shared_ptr<PendingRead> read, QString key);
    QCoro::Task<bool> removeAndConfirm(QString key, quint64 generation);
    QCoro::Task<> removeKeptToken(QString key);
    QCoro::Task<> forgetOldEntry();
    void setSignedOutMark(bool set);

    static constexpr std::chrono::milliseconds kKeyringWait{150};

    bool m_initialised = false;
    std::optional<QString> m_token;
    // Counts logins and logouts: a late answer of the keyring belongs to the session it was asked
    // for only.
    quint64 m_sessionGeneration = 0;
    std::shared_ptr<PendingRead> m_pendingRead;
    bool m_tokenKeptNotice = false;
    std::chrono::milliseconds m_keyringWait = kKeyringWait;
};
