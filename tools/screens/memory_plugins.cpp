/*
 * Keeps credentials and preferences in two hash tables that vanish with their objects. The
 * coroutines contain no wait, so a task's table work is done once the call returns. Reading an
 * unknown key gives nullopt, writing a known key replaces its value, and removing an unknown key
 * changes nothing.
 */
#include "memory_plugins.h"

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.constEnd())
        co_return std::nullopt;
    co_return QString(*it);
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString secret) {
    m_secrets.insert(key, secret);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key) {
    m_secrets.remove(key);
    co_return;
}

std::optional<QVariant> MemoryPreferences::value(const QString &key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

bool MemoryPreferences::setValue(const QString &key, const QVariant &value) {
    m_values.insert(key, value);
    return true;
}

bool MemoryPreferences::remove(const QString &key) {
    m_values.remove(key);
    return true;
}
