#pragma once

#include "platform/credential_store.h"

#include <QHash>

#include <memory>

// Secrets in the desktop's keyring (Secret Service, KWallet) through qtkeychain. Never falls back
// to a file in the clear: without a keyring every call throws CredentialStoreError.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Kestrove"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
    // How many writes and removals each key has been asked for: a write given up on is withdrawn
    // only while it is still the latest change of its key.
    std::shared_ptr<QHash<QString, quint64>> m_changes;
};
