#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The key-value preferences store. Values are texts, flags and lists of texts.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual std::optional<QVariant> value(const QString &key) const = 0;
    virtual bool setValue(const QString &key, const QVariant &value) = 0;
    virtual bool remove(const QString &key) = 0;
    // Writes pending changes to disk; true when they are safely stored.
    virtual bool flush() = 0;
};
