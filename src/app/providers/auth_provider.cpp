#include "providers/auth_provider.h"
#include "core/utils/log_categories.h"

#include "records/api/api_client.h"
#include "records/api/storage_service.h"
#include "services/api/auth_service.h"
#include "services/api/sign_out_resender.h"

#include <QDebug>
#include <QPointer>

const QString AuthProvider::loginFailedMessage =
    QStringLiteral("Login failed. Please verify your credentials.");
const QString AuthProvider::unexpectedErrorMessage =
    QStringLiteral("An unexpected error occurred. Please try again.");

namespace {

// The error text of a login that the server did not accept. "Success" is only the answer's
// stand-in for a missing message and never explains a failure.
QString refusalMessage(const AuthResponse &response) {
    if (response.hasServerMessage && !response.message.trimmed().isEmpty() &&
        response.message != QLatin1String("Success"))
        return response.message;
    return AuthProvider::loginFailedMessage;
}

// Writes a new session to the store, all or nothing: when any part cannot be written, whatever
// was written is cleared again so that no half session signs the next start in.
QCoro::Task<bool> writeSession(AuthResponse response, bool rememberMe, QString login) {
    StorageService &storage = StorageService::instance();
    bool written = false;
    try {
        written = co_await storage.saveToken(response.token.value_or(QString()));
        if (written && response.user)
            written = co_await storage.saveUserData(response.user->toJson());
        if (written && response.role)
            written = co_await storage.saveRoleData(response.role->toJson());
        if (written && response.permissions)
            written = co_await storage.savePermissions(response.permissions->toJson());
        if (written)
            written = co_await storage.saveRememberMe(rememberMe, login);
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Saving the session failed: ") + error.what();
        written = false;
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Saving the session failed");
        written = false;
    }
    if (written)
        co_return true;
    try {
        co_await storage.clearAuthSession();
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Clearing the half-written session failed: ") +
                                         error.what();
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Clearing the half-written session failed");
    }
    co_return false;
}

} // namespace

AuthProvider::AuthProvider(QObject *parent)
    : ChangeNotifier(parent) {}

bool AuthProvider::isAuthenticated() const {
    return m_token && !m_token->isEmpty();
}

QString AuthProvider::userDisplayName() const {
    if (m_user && !m_user->name.isEmpty())
        return m_user->name;
    if (m_role)
        return m_role->roleName;
    return QStringLiteral("User");
}

QCoro::Task<> AuthProvider::initializeAuth() {
    QPointer<AuthProvider> self(this);
    const quint64 generation = m_sessionGeneration;
    // A login or logout that happens meanwhile owns the holder from then on.
    const auto stillCurrent = [&] { return self && generation == m_sessionGeneration; };
    StorageService &storage = StorageService::instance();
    resumeEndedSessions();
    try {
        const bool rememberMe = co_await storage.getRememberMe();
        if (!stillCurrent())
            co_return;
        m_rememberMe = rememberMe;
        const std::optional<QString> savedLogin = co_await storage.getSavedLogin();
        if (!stillCurrent())
            co_return;
        m_savedLogin = savedLogin;
        const std::optional<QString> token = co_await storage.getToken();
        if (!stillCurrent())
            co_return;
        m_token = token;
        if (!token || token->isEmpty())
            co_return;

        const std::optional<Json> user = co_await storage.getUserData();
        if (!stillCurrent())
            co_return;
        m_user = user ? std::optional<AuthUser>(AuthUser::fromJson(*user)) : std::nullopt;
        const std::optional<Json> role = co_await storage.getRoleData();
        if (!stillCurrent())
            co_return;
        m_role = role ? std::optional<UserRole>(UserRole::fromJson(*role)) : std::nullopt;
        const std::optional<Json> permissions = co_await storage.getPermissions();
        if (!stillCurrent())
            co_return;
        m_permissions =
            permissions ? std::optional<UserPermissions>(UserPermissions::fromJson(*permissions))
                        : std::nullopt;
        notifyListeners();
        _syncProfile(); // runs on by itself
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Error restoring auth session: ") +
                                         error.what();
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral(
            "Error restoring auth session: unknown failure");
    }
}

QCoro::Task<> AuthProvider::_syncProfile() {
    QPointer<AuthProvider> self(this);
    const quint64 generation = m_sessionGeneration;
    // An answer that arrives after the session ended (logout, new login) is dropped: it must not
    // bring the ended session back into the holder or the store.
    const auto stillCurrent = [&] { return self && generation == m_sessionGeneration; };
    StorageService &storage = StorageService::instance();
    try {
        const AuthResponse response = co_await AuthService::instance().getProfile();
        if (!stillCurrent() || !response.success || !response.user)
            co_return;
        m_user = response.user;
        if (response.role)
            m_role = response.role;
        if (response.permissions)
            m_permissions = response.permissions;
        const AuthUser user = *m_user;
        const std::optional<UserRole> role = m_role;
        const std::optional<UserPermissions> permissions = m_permissions;

        co_await storage.saveUserData(user.toJson());
        if (!stillCurrent())
            co_return;
        if (role) {
            co_await storage.saveRoleData(role->toJson());
            if (!stillCurrent())
                co_return;
        }
        if (permissions) {
            co_await storage.savePermissions(permissions->toJson());
            if (!stillCurrent())
                co_return;
        }
        notifyListeners();
    } catch (...) {
        // A refresh that fails leaves the restored session as it is.
    }
}

QCoro::Task<bool> AuthProvider::login(QString login, QString password, bool rememberMe) {
    QPointer<AuthProvider> self(this);
    m_isLoading = true;
    m_errorMessage.reset();
    notifyListeners();

    const QString trimmedLogin = login.trimmed();
    std::optional<AuthResponse> response;
    std::optional<QString> failure;
    try {
        response = co_await AuthService::instance().login(trimmedLogin, password);
    } catch (const ApiException &error) {
        failure = error.message;
    } catch (...) {
        failure = unexpectedErrorMessage;
    }
    if (!self)
        co_return false;
    if (failure) {
        finishLogin(failure);
        co_return false;
    }
    if (!response->success || !response->token || response->token->isEmpty()) {
        finishLogin(refusalMessage(*response));
        co_return false;
    }

    // A new session begins: a refresh of an earlier one that is still on its way must not land.
    ++m_sessionGeneration;
    const bool written = co_await writeSession(*response, rememberMe, trimmedLogin);
    if (!self)
        co_return written;
    if (!written) {
        // The store holds no session now; neither may the holder.
        m_token.reset();
        m_user.reset();
        m_role.reset();
        m_permissions.reset();
        finishLogin(unexpectedErrorMessage);
        co_return false;
    }
    m_token = response->token;
    m_user = response->user;
    m_role = response->role;
    m_permissions = response->permissions;
    m_rememberMe = rememberMe;
    m_savedLogin = trimmedLogin;
    finishLogin(std::nullopt);
    co_return true;
}

void AuthProvider::finishLogin(std::optional<QString> errorMessage) {
    m_errorMessage = std::move(errorMessage);
    m_isLoading = false;
    notifyListeners();
}

QCoro::Task<> AuthProvider::logout() {
    QPointer<AuthProvider> self(this);
    // The session is ending: a refresh still on its way must not bring it back.
    ++m_sessionGeneration;
    m_isLoading = true;
    notifyListeners();

    const std::optional<QString> token = StorageService::instance().getTokenSync();
    // The session ends here whatever the server answers; an unconfirmed end is sent again.
    const bool confirmed = co_await AuthService::instance().logout();
    if (!confirmed && token && !token->isEmpty())
        SignOutResender::start(*token);
    try {
        co_await StorageService::instance().clearAuthSession(confirmed);
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Error clearing auth session: ") + error.what();
    } catch (...) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Error clearing auth session: unknown failure");
    }
    if (!self)
        co_return;
    ++m_sessionGeneration;
    m_token.reset();
    m_user.reset();
    m_role.reset();
    m_permissions.reset();
    m_isLoading = false;
    notifyListeners();
}

void AuthProvider::resumeEndedSessions() {
    for (const QString &ended : StorageService::instance().signOutsToSend())
        SignOutResender::start(ended);
}
