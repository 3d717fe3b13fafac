#pragma once

#include "models/auth_user_model.h"

#include <QCoroTask>
#include <QString>

// The three session calls of the REST server.
class AuthService {
public:
    static AuthService &instance();

    // POST "/auth/login" without a token. Throws ApiException.
    QCoro::Task<AuthResponse> login(QString login, QString password);
    // GET "/auth/me" with the token. Throws ApiException.
    QCoro::Task<AuthResponse> getProfile();
    // POST "/auth/logout" with the token. Never throws: true only when the server confirms.
    QCoro::Task<bool> logout();
    // The same for a session that already ended here, signed with its own `token`; a 401 (the
    // server no longer knows the token) counts as confirmed.
    QCoro::Task<bool> logoutWith(QString token);

    static const QString loginPath;
    static const QString profilePath;
    static const QString logoutPath;

private:
    AuthService() = default;
};
