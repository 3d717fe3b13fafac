#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// The signed-in user as the server describes it at login and on "/auth/me".
struct AuthUser {
    qint64 id = 0;
    QString name;
    QString email;
    std::optional<QString> mobileNo;
    std::optional<Json> gender; // kept exactly as the server sends it
    std::optional<QString> address;
    std::optional<QString> image;
    std::optional<qint64> branchId;
    std::optional<QString> createdAt;

    static AuthUser fromJson(const Json &json);
    Json toJson() const;
};

struct UserRole {
    qint64 roleId = 0;
    QString roleSlug;
    QString roleName;
    bool isAdmin = false;

    static UserRole fromJson(const Json &json);
    Json toJson() const;
};

// Permission key to flag, in the server's order. Stored and restored, but nothing in the client
// is gated by it.
struct UserPermissions {
    QList<QPair<QString, bool>> entries;

    static UserPermissions fromJson(const Json &json);
    Json toJson() const;

    bool contains(const QString &key) const;
    // False for a key the server did not give.
    bool value(const QString &key) const;
};

// The answer of the login and of "/auth/me".
struct AuthResponse {
    bool success = false;
    QString message;
    // Whether the server gave a message at all; message then holds the fallback
    // ("Success" or "Error").
    bool hasServerMessage = false;
    std::optional<QString> token;
    std::optional<AuthUser> user;
    std::optional<UserRole> role;
    std::optional<UserPermissions> permissions;

    static AuthResponse fromJson(const Json &json);
};
