#pragma once

#include "models/auth_user_model.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// The session the screens read: who is signed in, with which role and permissions, and the state
// of a running login or logout.
class AuthProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit AuthProvider(QObject *parent = nullptr);

    static const QString loginFailedMessage;
    static const QString unexpectedErrorMessage;

    bool isAuthenticated() const;
    QString userDisplayName() const;

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<AuthUser> &user() const { return m_user; }
    const std::optional<UserRole> &role() const { return m_role; }
    const std::optional<UserPermissions> &permissions() const { return m_permissions; }
    const std::optional<QString> &token() const { return m_token; }
    bool rememberMe() const { return m_rememberMe; }
    const std::optional<QString> &savedLogin() const { return m_savedLogin; }

    // Restores the stored session and refreshes it from the server without waiting. Started right
    // after the holder is made; never throws.
    QCoro::Task<> initializeAuth();
    // True once the new session is held and fully stored; on false nothing of it is kept.
    QCoro::Task<bool> login(QString login, QString password, bool rememberMe);
    // Ends the session here whatever the server answers; a sign-out the server did not confirm is
    // sent again until it does (in this run, and from the next start). Never throws.
    QCoro::Task<> logout();

private:
    QCoro::Task<> _syncProfile();
    // Resumes the sign-outs of the tokens of sessions an earlier run ended (unless start-up
    // already did).
    static void resumeEndedSessions();
    void finishLogin(std::optional<QString> errorMessage);

    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<AuthUser> m_user;
    std::optional<UserRole> m_role;
    std::optional<UserPermissions> m_permissions;
    std::optional<QString> m_token;
    bool m_rememberMe = false;
    std::optional<QString> m_savedLogin;

    // Counts sessions begun and ended: an answer that belongs to an earlier one is dropped.
    quint64 m_sessionGeneration = 0;
};
