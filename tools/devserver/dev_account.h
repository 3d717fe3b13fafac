#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// The one account of the development server and the bearer tokens handed out for it.
class DevAccount {
public:
    // Login and password as configured; an empty one is generated at random.
    struct Credentials {
        QString login;
        QString password;
        bool loginGenerated = false;
        bool passwordGenerated = false;
    };

    static Credentials credentialsFromEnvironment();

    explicit DevAccount(const Credentials &credentials);

    // The login may be the user id, the e-mail (any case) or the mobile number, or the configured
    // login itself; the password is compared in constant time.
    bool checkCredentials(const QString &login, const QString &password) const;

    QString issueToken();
    bool isValidToken(const QString &token) const;
    void revokeToken(const QString &token);

    Json user() const { return m_user; }
    Json role() const { return m_role; }
    Json permissions() const { return m_permissions; }

private:
    QString m_login;
    QByteArray m_passwordDigest;
    Json m_user;
    Json m_role;
    Json m_permissions;
    QSet<QString> m_tokens;
};

// Random text of the given length from letters and digits, from the system's secure source.
QString randomAlphanumeric(int length);
// Random bytes from the system's secure source, as lower-case hex.
QString randomHex(int byteCount);
