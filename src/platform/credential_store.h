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

// No keyring can be reached at all (no session bus, none running or startable, no module): then
// nothing can have been filed in it either.
class KeyringAbsentError : public CredentialStoreError {
public:
    using CredentialStoreError::CredentialStoreError;
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The stored secret, or nothing when the store shows that none is filed under the key. A store
    // that cannot show it (a locked keyring hides its entries) throws rather than answer nothing.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString secret) = 0;
    // Ends once no entry is left under the key where a read could see it; throws when the store
    // cannot tell (a locked keyring answers a removal it did not do as done).
    virtual QCoro::Task<> remove(QString key) = 0;
};
