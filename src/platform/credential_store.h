#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

// The secure credential store (a keyring). Every operation throws CredentialStoreError when the
// store cannot be reached, so callers can fall back to keeping a secret in memory only.
class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The stored secret, or nothing when none is filed under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString secret) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};
