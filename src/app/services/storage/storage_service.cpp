/*
 * Keeps a login session across two stores: the token goes to the credential store with a copy in
 * memory, and the JSON records and remembered login go to the preferences. init runs first,
 * loading the token into m_token and setting m_initialised; from then on token reads come from
 * memory alone. A failing credential store is logged and otherwise tolerated, so a token held in
 * memory still serves the current run. The JSON getters and setters all pass through readJson and
 * writeJson.
 */
#include "services/storage/storage_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "platform/plugin_registry.h"

#include <QDebug>

// Names the token in the credential store and also the older preferences entry that init moves, so
// a changed value would leave an already stored token unfound.
const QString StorageService::tokenKey = QStringLiteral("auth_api_token");
const QString StorageService::userDataKey = QStringLiteral("auth_user_data");
const QString StorageService::roleDataKey = QStringLiteral("auth_role_data");
const QString StorageService::permissionsKey = QStringLiteral("auth_permissions_data");
const QString StorageService::rememberMeKey = QStringLiteral("auth_remember_me");
const QString StorageService::savedLoginKey = QStringLiteral("auth_saved_login");

namespace {
bool saidNoKeyring = false;

// A desktop without a keyring fails every call: say so once, in words a user can act on.
void noteNoCredentialStore(const CredentialStoreError &error) {
    // The detail is logged on every failure; the flag below limits only the user-facing message.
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
}

// Must finish before getTokenSync can return a token. A failed read leaves the token empty and
// initialisation still completes.
QCoro::Task<> StorageService::init() {
    Preferences &prefs = _prefInstance();
    CredentialStore &credentials = PluginRegistry::instance().credentialStore();

    std::optional<QString> token;
    try {
        token = co_await credentials.read(tokenKey);
    } catch (const CredentialStoreError &error) {
        noteNoCredentialStore(error);
    }

    // Earlier installations kept the token in the preferences: move it to the credential store.
    // It leaves the preferences even when the store cannot take it; it then lives in memory only.
    if (const auto legacy = prefs.value(tokenKey)) {
        const QString legacyToken = legacy->toString();
        prefs.remove(tokenKey);
        prefs.flush();
        if (!legacyToken.isEmpty()) {
            // A non-empty token from the preferences replaces the one just read from the
            // credential store; an empty one is only removed.
            token = legacyToken;
            try {
                co_await credentials.write(tokenKey, legacyToken);
            } catch (const CredentialStoreError &error) {
                noteNoCredentialStore(error);
            }
        }
    }
    // Set only after the awaits above, so until then getTokenSync returns none and getToken asks
    // the store itself.
    m_token = token;
    m_initialised = true;
}

QCoro::Task<std::optional<QString>> StorageService::getToken() {
    // Copies: QCoro's co_return of a member lvalue would move the held token out.
    if (m_initialised)
        co_return std::optional<QString>(m_token);
    // Before init has finished the store is asked directly; if it fails, the answer is whatever
    // saveToken has put in memory, or none.
    try {
        co_return co_await PluginRegistry::instance().credentialStore().read(tokenKey);
    } catch (const CredentialStoreError &) {
        co_return std::optional<QString>(m_token);
    }
}

std::optional<QString> StorageService::getTokenSync() const {
    if (!m_initialised)
        return std::nullopt;
    return m_token;
}

// Memory is updated before the write is awaited, so a store failure does not lose the token. The
// result is true in that case too.
QCoro::Task<bool> StorageService::saveToken(QString token) {
    m_token = token;
    try {
        co_await PluginRegistry::instance().credentialStore().write(tokenKey, token);
    } catch (const CredentialStoreError &error) {
        // Without a credential store the session lasts for this run only; never in the clear.
        noteNoCredentialStore(error);
    }
    co_return true;
}

bool StorageService::writeJson(const QString &key, const Json &value) {
    // Compact text with non-ASCII characters left as they are. The replace handler substitutes
    // invalid UTF-8, where the default handler would throw.
    const QString text =
        JsonReader::fromUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    Preferences &prefs = _prefInstance();
    // True only when both steps succeed; a refused setValue skips the flush.
    return prefs.setValue(key, text) && prefs.flush();
}

std::optional<Json> StorageService::readJson(const QString &key) {
    const auto stored = _prefInstance().value(key);
    if (!stored)
        return std::nullopt;
    const QString text = stored->toString();
    if (text.isEmpty())
        return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value. So {"id":7} is
    // returned, while the cut-off {"id": and the array [1,2] both give none.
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

// The login is stored whatever the flag says, without surrounding spaces: " ann " becomes "ann".
QCoro::Task<bool> StorageService::saveRememberMe(bool rememberMe, QString login) {
    Preferences &prefs = _prefInstance();
    prefs.setValue(rememberMeKey, rememberMe);
    prefs.setValue(savedLoginKey, login.trimmed());
    prefs.flush();
    co_return true;
}

QCoro::Task<bool> StorageService::getRememberMe() {
    const auto stored = _prefInstance().value(rememberMeKey);
    // A flag that was never stored counts as false.
    co_return stored && stored->toBool();
}

QCoro::Task<std::optional<QString>> StorageService::getSavedLogin() {
    const auto stored = _prefInstance().value(savedLoginKey);
    if (!stored)
        co_return std::nullopt;
    co_return stored->toString();
}

QCoro::Task<> StorageService::clearAuthSession() {
    const bool rememberMe = co_await getRememberMe();
    // Cleared before the store is awaited, so the token is gone from memory even if the removal
    // fails.
    m_token.reset();
    try {
        co_await PluginRegistry::instance().credentialStore().remove(tokenKey);
    } catch (const CredentialStoreError &error) {
        noteNoCredentialStore(error);
    }
    Preferences &prefs = _prefInstance();
    prefs.remove(userDataKey);
    prefs.remove(roleDataKey);
    prefs.remove(permissionsKey);
    // With remember-me on, the flag and the saved login outlive the session, so getSavedLogin can
    // still return the login afterwards.
    if (!rememberMe) {
        prefs.remove(rememberMeKey);
        prefs.remove(savedLoginKey);
    }
    prefs.flush();
}
