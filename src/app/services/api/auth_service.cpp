#include "services/api/auth_service.h"

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"
#include "records/store/field_table.h"

const QString AuthService::loginPath = QStringLiteral("/auth/login");
const QString AuthService::profilePath = QStringLiteral("/auth/me");
const QString AuthService::logoutPath = QStringLiteral("/auth/logout");

AuthService &AuthService::instance() {
    static AuthService service;
    return service;
}

namespace {

struct Credentials {
    QString login;
    QString password;
};

const FieldTable::Table<Credentials> &credentialFields() {
    static const FieldTable::Table<Credentials> table{
        {&Credentials::login, {}, "login", FieldTable::Write::Always},
        {&Credentials::password, {}, "password", FieldTable::Write::Always},
    };
    return table;
}

} // namespace

QCoro::Task<AuthResponse> AuthService::login(QString login, QString password) {
    // The password goes exactly as typed: blanks may be part of it.
    Json body = FieldTable::written(Credentials{login.trimmed(), password}, credentialFields());
    const Json answer = co_await ApiClient::instance().post(loginPath, std::move(body), false);
    co_return AuthResponse::fromJson(answer);
}

QCoro::Task<AuthResponse> AuthService::getProfile() {
    const Json answer = co_await ApiClient::instance().get(profilePath);
    co_return AuthResponse::fromJson(answer);
}

namespace {

// Only an answer that says so is a confirmation.
bool confirmsSignOut(const Json &answer) {
    const auto isTrue = [&](const char *key) {
        const auto it = answer.find(key);
        return it != answer.end() && it->is_boolean() && it->get<bool>();
    };
    return answer.is_object() && (isTrue("status") || isTrue("success"));
}

} // namespace

QCoro::Task<bool> AuthService::logout() {
    Json answer;
    try {
        answer = co_await ApiClient::instance().post(logoutPath, std::nullopt, true);
    } catch (...) {
        // The session ends on this side whatever the server says.
        co_return false;
    }
    co_return confirmsSignOut(answer);
}

QCoro::Task<bool> AuthService::logoutWith(QString token) {
    Json answer;
    try {
        answer = co_await ApiClient::instance().postSignedWith(logoutPath, std::move(token));
    } catch (const ApiException &error) {
        // A token the server no longer knows opens no session: its end is as good as confirmed.
        co_return error.statusCode == 401;
    } catch (...) {
        co_return false;
    }
    co_return confirmsSignOut(answer);
}
