#pragma once

#include "platform/credential_store.h"

#include <functional>
#include <memory>

// The credential store as registered at start: it loads the keychain module
// (KeychainCredentialStore, with qtkeychain and D-Bus) on the first call and hands every call to
// it, on a thread of its own. Where no session bus can be reached, or no keyring is running or can
// be started on it, it throws CredentialStoreError at once without loading anything: start-up
// reads the store before it chooses the first page.
//
// The module's libraries load, connect to the bus and wait for the keyring's round trips on that
// thread, so that the window never waits for them: a read at start goes on while the first page
// is built. Each call ends on the thread that made it.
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
    class KeyringThread;
    class HandoffQueue;
    template <typename T>
    QCoro::Task<T> onKeyringThread(std::function<QCoro::Task<T>(CredentialStore &)> call);
    KeyringThread &keyringThread();

    QString m_module;
    std::unique_ptr<HandoffQueue> m_handoffs;
    std::unique_ptr<KeyringThread> m_thread;
    bool m_ended = false;
};
