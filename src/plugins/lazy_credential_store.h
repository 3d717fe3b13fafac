#pragma once

#include "platform/credential_store.h"

#include <memory>

// The credential store as registered at start: it loads the keychain module
// (KeychainCredentialStore, with qtkeychain and D-Bus) on the first call and hands every call to
// it. Where no session bus can be reached, or no keyring is running or can be started on it, it
// throws CredentialStoreError at once without loading anything: start-up reads the store before it
// chooses the first page.
class LazyCredentialStore : public CredentialStore {
public:
    explicit LazyCredentialStore(QString module = QStringLiteral("kestrove_keychain"));
    ~LazyCredentialStore() override;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

    // Whether this process may reach a session bus: an address is set (and not "disabled:"), the
    // user's bus socket exists in the runtime folder, or a display lets D-Bus launch one.
    static bool sessionBusMayExist();
    // Whether a keyring that the keychain library speaks to is running on the session bus or can
    // be started by it (true as well when the bus cannot tell): the answer KeyringProbe got at
    // start, the first time, else asked now.
    static bool keyringMayAnswer();

private:
    CredentialStore &backend();

    QString m_module;
    std::unique_ptr<CredentialStore> m_backend;
};
