#include "records/api/storage_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "platform/plugin_registry.h"
#include "records/api/api_client.h"
#include "ui/change_notifier.h"

#include <QCoroSignal>
#include <QDebug>
#include <QUrl>

const QString StorageService::tokenKey = QStringLiteral("auth_api_token");
const QString StorageService::userDataKey = QStringLiteral("auth_user_data");
const QString StorageService::roleDataKey = QStringLiteral("auth_role_data");
const QString StorageService::permissionsKey = QStringLiteral("auth_permissions_data");
const QString StorageService::rememberMeKey = QStringLiteral("auth_remember_me");
const QString StorageService::savedLoginKey = QStringLiteral("auth_saved_login");
const QString StorageService::signedOutKey = QStringLiteral("auth_token_left_in_keyring");
const QString StorageService::endedTokenKey = QStringLiteral("auth_api_token_ended");

// A read of the keyring on its way: its answer, and a signal when it comes.
struct StorageService::PendingRead {
    ChangeNotifier finished;
    bool done = false;
    bool failed = false;
    std::optional<QString> token;
    quint64 generation = 0;
};

namespace {
bool saidNoKeyring = false;

// How long a sign-out waits for the keyring to show that the token is gone.
constexpr std::chrono::milliseconds kConfirmWait{1000};

// A desktop without a keyring fails every call: say so once, in words a user can act on.
void noteNoCredentialStore(const CredentialStoreError &error) {
    qCDebug(lcStorage) << "Credential store unavailable:" << error.what();
    if (saidNoKeyring)
        return;
    saidNoKeyring = true;
    qCInfo(lcStorage).noquote() << QStringLiteral(
        "No keyring answered: the session will last for this run only.");
}
} // namespace

StorageService &StorageService::instance() {
    static StorageService service;
    return service;
}

Preferences &StorageService::_prefInstance() {
    // The preferences plug-in keeps its store loaded; asking it is all the loading there is.
    return PluginRegistry::instance().preferences();
}

void StorageService::resetForTesting() {
    saidNoKeyring = false;
    m_initialised = false;
    m_token.reset();
    ++m_sessionGeneration;
    m_pendingRead.reset();
    m_signOutNotice.reset();
    ++m_runs;
    m_keyringWait = kKeyringWait;
}

namespace {
QString keyForOrigin(const QString &name) {
    const QUrl base(ApiClient::instance().apiBase());
    const QString scheme = base.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https")  ? 443
                            : scheme == QLatin1String("http") ? 80
                                                              : -1;
    return name + QLatin1Char('@') + scheme + QStringLiteral("://") + base.host() +
           QLatin1Char(':') + QString::number(base.port(defaultPort));
}
} // namespace

QString StorageService::credentialKey() {
    return keyForOrigin(tokenKey);
}

QString StorageService::endedCredentialKey() {
    return keyForOrigin(endedTokenKey);
}

namespace {
// An ended token whose end the server has confirmed is filed behind this: a mark, not to be sent.
const QString confirmedEnd = QStringLiteral("confirmed:");

QString endedEntry(const QString &token, bool serverConfirmed) {
    return serverConfirmed ? confirmedEnd + token : token;
}

// Whether the ended entry `filed` is that of `token`.
bool endedEntryHolds(const std::optional<QString> &filed, const QString &token) {
    return filed && (*filed == token || *filed == confirmedEnd + token);
}

QCoro::Task<std::optional<QString>> readEndedEntry() {
    try {
        co_return co_await PluginRegistry::instance().credentialStore().read(
            StorageService::endedCredentialKey());
    } catch (...) {
        co_return std::nullopt;
    }
}
} // namespace

QCoro::Task<std::optional<QString>> StorageService::filedEndedToken() {
    const std::optional<QString> filed = co_await readEndedEntry();
    if (!filed || filed->isEmpty() || filed->startsWith(confirmedEnd))
        co_return std::nullopt;
    co_return filed;
}

QCoro::Task<> StorageService::readToken(std::shared_ptr<PendingRead> read, QString key) {
    try {
        read->token = co_await PluginRegistry::instance().credentialStore().read(key);
    } catch (const CredentialStoreError &error) {
        read->failed = true;
        noteNoCredentialStore(error);
    } catch (...) {
        read->failed = true;
    }
    read->done = true;
    read->finished.notifyListeners();
}

QCoro::Task<> StorageService::init() {
    Preferences &prefs = _prefInstance();
    const QString key = credentialKey();
    m_pendingRead.reset();

    std::optional<QString> token;
    const auto signedOut = prefs.value(signedOutKey);
    if (signedOut && signedOut->toBool()) {
        // The keyring kept the token of a session that ended: it is removed, never used.
        removeKeptToken(key);
    } else {
        // The first page does not wait long for the keyring (a locked one waits for its unlock
        // prompt): without its answer the login page shows, and a token that comes later still
        // opens the session (adoptPendingToken).
        auto read = std::make_shared<PendingRead>();
        read->generation = m_sessionGeneration;
        readToken(read, key);
        if (!read->done)
            co_await qCoro(&read->finished, &ChangeNotifier::changed, m_keyringWait);
        if (read->done) {
            token = read->token;
            std::optional<QString> ended;
            if (!read->failed) {
                forgetOldEntry();
                if (token)
                    ended = co_await readEndedEntry();
            }
            // The token of a session that ended here is never used, whatever the settings say.
            if (token && endedEntryHolds(ended, *token)) {
                token.reset();
                removeKeptToken(key);
            }
        } else {
            m_pendingRead = read;
        }
    }

    // Earlier installations kept the token in the preferences: move it to the credential store.
    // It leaves the preferences even when the store cannot take it; it then lives in memory only.
    if (const auto legacy = prefs.value(tokenKey)) {
        const QString legacyToken = legacy->toString();
        prefs.remove(tokenKey);
        prefs.flush();
        if (!legacyToken.isEmpty()) {
            token = legacyToken;
            m_pendingRead.reset();
            try {
                co_await PluginRegistry::instance().credentialStore().write(key, legacyToken);
                setSignedOutMark(false);
            } catch (const CredentialStoreError &error) {
                noteNoCredentialStore(error);
            }
        }
    }
    m_token = token;
    m_initialised = true;
}

bool StorageService::tokenPending() const {
    return m_pendingRead != nullptr;
}

QCoro::Task<bool> StorageService::adoptPendingToken() {
    const std::shared_ptr<PendingRead> read = m_pendingRead;
    if (!read)
        co_return false;
    if (!read->done)
        co_await qCoro(&read->finished, &ChangeNotifier::changed);
    if (m_pendingRead == read)
        m_pendingRead.reset();
    std::optional<QString> ended;
    if (!read->failed) {
        forgetOldEntry();
        if (read->token)
            ended = co_await readEndedEntry();
    }
    // A login or logout meanwhile owns the session; so does a start that found a token itself.
    const bool sessionBegan = m_token && !m_token->isEmpty();
    if (read->generation != m_sessionGeneration || sessionBegan || !read->token ||
        read->token->isEmpty())
        co_return false;
    if (endedEntryHolds(ended, *read->token)) {
        removeKeptToken(credentialKey());
        co_return false;
    }
    m_token = read->token;
    co_return true;
}

bool StorageService::takeTokenKeptNotice() {
    const std::optional<SignOutNotice> notice = takeSignOutNotice();
    return notice && notice->tokenKept;
}

std::optional<StorageService::SignOutNotice> StorageService::takeSignOutNotice() {
    return std::exchange(m_signOutNotice, std::nullopt);
}

bool StorageService::setSignedOutMark(bool set) {
    Preferences &prefs = _prefInstance();
    const bool changed = set ? prefs.setValue(signedOutKey, true) : prefs.remove(signedOutKey);
    // Only a flush that succeeded puts the mark where the next start reads it.
    return prefs.flush() && changed;
}

QCoro::Task<bool> StorageService::removeAndConfirm(QString key, quint64 generation) {
    CredentialStore &store = PluginRegistry::instance().credentialStore();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            co_await store.remove(key);
        } catch (const KeyringAbsentError &) {
            co_return true; // nothing can be filed where no keyring is
        } catch (const CredentialStoreError &error) {
            qCDebug(lcStorage) << "The keyring did not remove the token:" << error.what();
            co_return false;
        }
        // A locked keyring may answer a removal it did not do as done: look again, briefly.
        auto read = std::make_shared<PendingRead>();
        readToken(read, key);
        if (!read->done)
            co_await qCoro(&read->finished, &ChangeNotifier::changed, kConfirmWait);
        if (read->done && !read->failed && !read->token)
            co_return true;
        // Still there, now readable (unlocked): once more, unless a new session began meanwhile.
        if (!read->done || read->failed || generation != m_sessionGeneration)
            co_return false;
    }
    co_return false;
}

QCoro::Task<> StorageService::removeKeptToken(QString key) {
    try {
        const quint64 generation = m_sessionGeneration;
        const bool removed = co_await removeAndConfirm(key, generation);
        // A login meanwhile has written its own token and cleared the mark itself.
        if (removed && generation == m_sessionGeneration)
            setSignedOutMark(false);
        // A mark of an end the server confirmed has nothing left to mark.
        const std::optional<QString> filed = co_await readEndedEntry();
        if (removed && filed && filed->startsWith(confirmedEnd))
            co_await PluginRegistry::instance().credentialStore().remove(endedCredentialKey());
    } catch (...) {
        qCDebug(lcStorage) << "Removing the kept token failed";
    }
}

QCoro::Task<> StorageService::forgetOldEntry() {
    // The old entry was filed for any server: it is removed, never read. Asked whenever the
    // keyring has just answered (so it is unlocked and asks nothing), as an older build may file
    // it again.
    try {
        co_await PluginRegistry::instance().credentialStore().remove(tokenKey);
    } catch (...) {
        qCDebug(lcStorage) << "The entry of the old form could not be removed";
    }
}

QCoro::Task<std::optional<QString>> StorageService::getToken() {
    // Copies: QCoro's co_return of a member lvalue would move the held token out.
    if (m_initialised)
        co_return std::optional<QString>(m_token);
    try {
        const QString key = credentialKey();
        co_return co_await PluginRegistry::instance().credentialStore().read(key);
    } catch (const CredentialStoreError &) {
        co_return std::optional<QString>(m_token);
    }
}

std::optional<QString> StorageService::getTokenSync() const {
    if (!m_initialised)
        return std::nullopt;
    return m_token;
}

QCoro::Task<bool> StorageService::saveToken(QString token) {
    m_token = token;
    ++m_sessionGeneration;
    m_pendingRead.reset();
    try {
        const QString key = credentialKey();
        co_await PluginRegistry::instance().credentialStore().write(key, token);
        // The entry holds this session's token now, not one of a session that ended.
        setSignedOutMark(false);
    } catch (const KeyringAbsentError &error) {
        // Without a credential store the session lasts for this run only; never in the clear.
        noteNoCredentialStore(error);
    } catch (const CredentialStoreError &error) {
        // A keyring that did not confirm the write may still take it: the next start removes
        // whatever it holds rather than use it, as this session lasts for this run only.
        noteNoCredentialStore(error);
        setSignedOutMark(true);
    }
    co_return true;
}

bool StorageService::writeJson(const QString &key, const Json &value) {
    const QString text =
        JsonReader::fromUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    Preferences &prefs = _prefInstance();
    return prefs.setValue(key, text) && prefs.flush();
}

std::optional<Json> StorageService::readJson(const QString &key) {
    const auto stored = _prefInstance().value(key);
    if (!stored)
        return std::nullopt;
    const QString text = stored->toString();
    if (text.isEmpty())
        return std::nullopt;
    Json value = Json::parse(JsonReader::toUtf8(text), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    return value;
}

QCoro::Task<bool> StorageService::saveUserData(Json user) {
    co_return writeJson(userDataKey, user);
}

QCoro::Task<bool> StorageService::saveRoleData(Json role) {
    co_return writeJson(roleDataKey, role);
}

QCoro::Task<bool> StorageService::savePermissions(Json permissions) {
    co_return writeJson(permissionsKey, permissions);
}

QCoro::Task<std::optional<Json>> StorageService::getUserData() {
    co_return readJson(userDataKey);
}

QCoro::Task<std::optional<Json>> StorageService::getRoleData() {
    co_return readJson(roleDataKey);
}

QCoro::Task<std::optional<Json>> StorageService::getPermissions() {
    co_return readJson(permissionsKey);
}

QCoro::Task<bool> StorageService::saveRememberMe(bool rememberMe, QString login) {
    Preferences &prefs = _prefInstance();
    prefs.setValue(rememberMeKey, rememberMe);
    prefs.setValue(savedLoginKey, login.trimmed());
    prefs.flush();
    co_return true;
}

QCoro::Task<bool> StorageService::getRememberMe() {
    const auto stored = _prefInstance().value(rememberMeKey);
    co_return stored && stored->toBool();
}

QCoro::Task<std::optional<QString>> StorageService::getSavedLogin() {
    const auto stored = _prefInstance().value(savedLoginKey);
    if (!stored)
        co_return std::nullopt;
    co_return stored->toString();
}

QCoro::Task<> StorageService::clearAuthSession(bool serverConfirmed) {
    const bool rememberMe = co_await getRememberMe();
    const std::optional<QString> ended = std::exchange(m_token, std::nullopt);
    const quint64 generation = ++m_sessionGeneration;
    m_pendingRead.reset();
    // Marked before the keyring is asked: whatever it does (or if the program ends meanwhile), the
    // token is not used again.
    const bool marked = setSignedOutMark(true);
    const QString key = credentialKey();
    const bool removed = co_await removeAndConfirm(key, generation);
    if (removed)
        setSignedOutMark(false);
    // A token the server still accepts, or one the keyring kept, is filed as ended: the next start
    // sends it to the sign-out and never opens a session with it, even without the settings' mark.
    bool filed = false;
    if (ended && !ended->isEmpty() && (!removed || !serverConfirmed)) {
        try {
            co_await PluginRegistry::instance().credentialStore().write(
                endedCredentialKey(), endedEntry(*ended, serverConfirmed));
            filed = true;
        } catch (const CredentialStoreError &error) {
            qCDebug(lcStorage) << "The keyring did not file the ended token:" << error.what();
        }
    }
    if (!removed)
        m_signOutNotice = SignOutNotice{true, marked || filed, serverConfirmed};
    Preferences &prefs = _prefInstance();
    prefs.remove(userDataKey);
    prefs.remove(roleDataKey);
    prefs.remove(permissionsKey);
    if (!rememberMe) {
        prefs.remove(rememberMeKey);
        prefs.remove(savedLoginKey);
    }
    prefs.flush();
}

QCoro::Task<> StorageService::forgetEndedToken(QString token) {
    try {
        CredentialStore &store = PluginRegistry::instance().credentialStore();
        const std::optional<QString> filed = co_await store.read(endedCredentialKey());
        if (!endedEntryHolds(filed, token))
            co_return;
        // While the session entry still holds the token, its ended entry is what keeps it unused:
        // it stays, as a mark that is not sent again.
        const std::optional<QString> held = co_await store.read(credentialKey());
        if (held && *held == token)
            co_await store.write(endedCredentialKey(), endedEntry(token, true));
        else
            co_await store.remove(endedCredentialKey());
    } catch (...) {
        qCDebug(lcStorage) << "The ended token's entry could not be removed";
    }
}
