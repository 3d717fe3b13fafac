#pragma once

#include "platform/credential_store.h"
#include "platform/preferences.h"

#include <QHash>

// Plug-ins that keep everything in memory, so that taking the pictures never touches the
// desktop's keyring or the user's stored preferences.
class MemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    QHash<QString, QString> m_secrets;
};

class MemoryPreferences : public Preferences {
public:
    std::optional<QVariant> value(const QString &key) const override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool flush() override { return true; }

private:
    QHash<QString, QVariant> m_values;
};
