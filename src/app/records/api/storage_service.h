#pragma once

#include "core/utils/json.h"
#include "records/api/sign_out_mark.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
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
    // used. It holds the ended session's `SignOutMark` (true where no token was known).
    static const QString signedOutKey;
    // The keyring entry holding the token of a session that ended here while the server has not
    // confirmed it, or whose removal the keyring did not confirm: sent to the server's sign-out
    // until it confirms, and never used to open a session.
    static const QString endedTokenKey;

    // The name of the token's entry in the credential store: tokenKey and the origin (scheme,
    // host, port) of the API base, so that a token goes only to the server that issued it.
    static QString credentialKey();
    // The entry of endedTokenKey, named after the API's origin as well.
    static QString endedCredentialKey();
    // The API's origin ("https://garage.example.com:443"), which a sign-out mark names.
    static QString apiOrigin();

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

    // Ends the session here: the token leaves memory and the keyring. Unless the server confirmed
    // the sign-out (`serverConfirmed`) and the keyring removed the token, the end is marked
    // (`SignOutMark`) in the settings, else the keyring (the token filed as ended, endedTokenKey),
    // else a file in the user's cache or runtime folder, so that the next start sends the
    // sign-out again and never opens a session with the token. A token the server still accepts
    // is filed as ended before its entry goes, so that it can be sent.
    QCoro::Task<> clearAuthSession(bool serverConfirmed = true);

    // What the last sign-out could not do when the keyring did not confirm removing its token, for
    // the login page to say (once); none when the keyring removed it.
    struct SignOutNotice {
        bool tokenKept = true;
        // A mark the next start reads (in the settings, the keyring or a file) says the token is
        // not to be used.
        bool tokenMarked = false;
        bool serverConfirmed = true;
    };
    std::optional<SignOutNotice> takeSignOutNotice();
    // The tokens of sessions that ended in an earlier run whose sign-out the server has not
    // confirmed, as the start found them (the keyring's ended entry, or the session entry a
    // pending mark holds): sent before a session opens, and never used to open one.
    QStringList signOutsToSend() const { return m_signOutsToSend; }
    // The server confirmed the end of `token`'s session: the token leaves the keyring (its session
    // and ended entries) and its marks go; what the keyring keeps stays marked as confirmed.
    QCoro::Task<> forgetEndedToken(QString token);

    // Whether the settings show a session that a start may open (a login kept its user), a token
    // of the old form, or a sign-out still to settle. Only then does the first page wait for the
    // keyring: otherwise the login page shows at once, and the keyring's answer is taken as a late
    // one (adoptPendingToken), a session it brings after all included.
    bool sessionMayBeKept();
    // Whether the keyring had not answered when init gave up waiting for it (the first page is
    // then chosen without its token).
    bool tokenPending() const;
    // Waits for the keyring's late answer; true when it brought a token that is now the session's
    // (no login or logout happened meanwhile).
    QCoro::Task<bool> adoptPendingToken();
    // The keyring answered the start with no token: whether the ended entry (a sign-out an earlier
    // run left to send) is still to be read, after the first page.
    bool endedEntryUnread() const { return m_endedUnread; }
    // Reads it: a pending sign-out joins signOutsToSend, and marks with nothing left to mark go.
    QCoro::Task<> readEndedEntryLater();
    // True once after a sign-out whose token the keyring did not confirm removing (takes the
    // sign-out's notice).
    bool takeTokenKeptNotice();

    // How long init waits for the keyring before the first page is chosen without it.
    void setKeyringWaitForTesting(std::chrono::milliseconds wait) { m_keyringWait = wait; }

    // Forgets the in-memory state, as at program start. For tests, which run many sessions in one
    // process.
    void resetForTesting();
    // Counts those resets: work that runs on by itself for a run (a sign-out sent again) ends
    // with it.
    quint64 runsForTesting() const { return m_runs; }

private:
    StorageService() = default;
    Preferences &_prefInstance();
    bool writeJson(const QString &key, const Json &value);
    std::optional<Json> readJson(const QString &key);

    struct PendingRead;
    static QCoro::Task<> readToken(std::shared_ptr<PendingRead> read, QString key);
    QCoro::Task<bool> removeAndConfirm(QString key, quint64 generation);
    QCoro::Task<> removeKeptToken(QString key, QString held);
    QCoro::Task<> forgetOldEntry();
    // What the start does with the token the keyring holds (`answered` false when the keyring
    // failed): the token that opens the session, or none, as it is or is not the token of a
    // session that ended here. `endedLater`: without a token the ended entry is left for
    // readEndedEntryLater.
    QCoro::Task<std::optional<QString>> usableToken(std::optional<QString> held, bool answered,
                                                    bool endedLater = false);
    QCoro::Task<bool> fileEndedToken(QString token, bool serverConfirmed);
    // Whether the mark is on disk (or gone from it) as asked.
    bool setSignedOutMark(bool set);
    bool setSignedOutMark(const SignOutMark &mark);
    // The marks of this API's origin: the settings' and the file's; `whateverHeld` when the
    // settings say only that the keyring's token is not to be used.
    struct StoredMarks {
        bool whateverHeld = false;
        QList<SignOutMark> marks;
        bool hold(const QString &token) const;
        bool pendingFor(const QString &token) const;
    };
    StoredMarks storedMarks();
    // Removes this origin's marks of the token of that digest, or marks them as confirmed by the
    // server.
    void settleMarks(const QString &tokenDigest, bool removeThem);

    static constexpr std::chrono::milliseconds kKeyringWait{150};

    bool m_initialised = false;
    bool m_endedUnread = false;
    std::optional<QString> m_token;
    // Counts logins and logouts: a late answer of the keyring belongs to the session it was asked
    // for only.
    quint64 m_sessionGeneration = 0;
    std::shared_ptr<PendingRead> m_pendingRead;
    std::optional<SignOutNotice> m_signOutNotice;
    QStringList m_signOutsToSend;
    quint64 m_runs = 0;
    std::chrono::milliseconds m_keyringWait = kKeyringWait;
};
