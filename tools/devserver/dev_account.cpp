/*
 * Holds the single development account in memory: its login, the SHA-256 digest of its password,
 * its profile, role and permissions, and the tokens in use. credentialsFromEnvironment fills in
 * whatever the environment leaves empty, and the constructor builds the account from the result.
 * checkCredentials only answers yes or no; the caller then asks issueToken for a token, which
 * isValidToken accepts until revokeToken removes it or the process ends.
 */
#include "dev_account.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>

namespace {
QByteArray digestOf(const QString &password) {
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// Compares two digests of equal length without stopping at the first difference, so the time
// taken says nothing about how much of a guessed password was right.
bool sameDigest(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    // Each differing bit is gathered by the OR and never cleared, so the result is zero only when
    // all bytes agree.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

bool looksLikeMobile(const QString &login) {
    QString digits = login;
    // One leading plus is allowed and not counted: "+123456" passes with six digits, "+12345" does
    // not.
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    if (digits.size() < 6)
        return false;
    return std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); });
}

QString environmentValue(const char *name) {
    return qEnvironmentVariable(name);
}
} // namespace

QString randomAlphanumeric(int length) {
    // The look-alikes I, O, l, 0 and 1 are left out, so a generated password can be read off a
    // screen and typed.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(alphabet.at(QRandomGenerator::system()->bounded(alphabet.size())));
    return text;
}

QString randomHex(int byteCount) {
    QByteArray bytes(byteCount, Qt::Uninitialized);
    // The array starts uninitialised, so every byte has to be written here. The hex text is twice
    // as long as byteCount: 3 bytes give 6 characters.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

DevAccount::Credentials DevAccount::credentialsFromEnvironment() {
    Credentials credentials;
    // The login is trimmed and the password is not: blanks around a password belong to it.
    credentials.login = environmentValue("KESTROVE_DEV_LOGIN").trimmed();
    credentials.password = environmentValue("KESTROVE_DEV_PASSWORD");
    if (credentials.login.isEmpty()) {
        credentials.login = QStringLiteral("dev-%1@kestrove.test").arg(randomHex(3));
        credentials.loginGenerated = true;
    }
    if (credentials.password.isEmpty()) {
        credentials.password = randomAlphanumeric(16);
        credentials.passwordGenerated = true;
    }
    return credentials;
}

DevAccount::DevAccount(const Credentials &credentials)
    : m_login(credentials.login)
    , m_passwordDigest(digestOf(credentials.password)) {
    QString email = QStringLiteral("admin@kestrove.test");
    QString mobile = QStringLiteral("9000000001");
    // A login with "@" replaces the default e-mail, one that looks like a number the default
    // mobile. Any other login leaves both defaults, and checkCredentials accepts it through
    // m_login.
    if (m_login.contains(QLatin1Char('@')))
        email = m_login;
    else if (looksLikeMobile(m_login))
        mobile = m_login;

    m_user = Json::object();
    m_user["id"] = 1;
    // The same person as the profile document, so header and profile page agree.
    m_user["name"] = "Anand Varma";
    m_user["email"] = email.toStdString();
    m_user["mobile_no"] = mobile.toStdString();
    m_user["gender"] = "male";
    m_user["address"] = "18 Marine Drive, Ernakulam";
    m_user["image"] = nullptr;
    m_user["branch_id"] = 1;
    m_user["created_at"] =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();

    m_role = Json::object();
    m_role["role_id"] = 1;
    m_role["role_slug"] = "super_admin";
    m_role["role_name"] = "Super Admin";
    m_role["is_admin"] = true;

    m_permissions = Json::object();
    // Nine modules with four actions each give 36 entries, named like "customers_view".
    for (const char *module : {"customers", "vehicles", "services", "jobcards", "quotations",
                               "invoices", "inventory", "reports", "settings"}) {
        for (const char *action : {"view", "add", "edit", "delete"})
            m_permissions[std::string(module) + "_" + action] = true;
    }
}

bool DevAccount::checkCredentials(const QString &login, const QString &password) const {
    const QString typed = login.trimmed();
    const QString email = QString::fromStdString(m_user.at("email").get<std::string>());
    const QString mobile = QString::fromStdString(m_user.at("mobile_no").get<std::string>());
    // m_login has to match exactly, but a configured e-mail still passes in any case, because the
    // constructor also made it the user's e-mail.
    const bool knownLogin =
        !typed.isEmpty() && (typed == m_login || typed == QString::number(1) ||
                             typed.compare(email, Qt::CaseInsensitive) == 0 || typed == mobile);
    // The digest is compared whatever the login, so a wrong login takes as long as a wrong
    // password.
    const bool passwordMatches = sameDigest(digestOf(password), m_passwordDigest);
    return knownLogin && passwordMatches;
}

QString DevAccount::issueToken() {
    // 32 bytes give a token of 64 hex characters. Tokens are added to a set, so a new login leaves
    // the earlier ones valid.
    const QString token = randomHex(32);
    m_tokens.insert(token);
    return token;
}

bool DevAccount::isValidToken(const QString &token) const {
    return !token.isEmpty() && m_tokens.contains(token);
}

void DevAccount::revokeToken(const QString &token) {
    m_tokens.remove(token);
}
