#pragma once

// Preferences kept in memory for one run: what a page reads and writes there (a layout chosen, a
// session's marks) never reaches the machine's own settings.

#include "platform/preferences.h"

#include <QHash>
#include <QString>
#include <QVariant>

class MemoryPreferences : public Preferences {
public:
    std::optional<QVariant> value(const QString &key) const override {
        const auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
    }
    bool setValue(const QString &key, const QVariant &value) override {
        m_values.insert(key, value);
        return true;
    }
    bool remove(const QString &key) override { return m_values.remove(key) > 0; }
    bool flush() override { return true; }

private:
    QHash<QString, QVariant> m_values;
};
