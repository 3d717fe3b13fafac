#pragma once

#include "platform/preferences.h"

#include <QSettings>

// Preferences in the user's configuration folder (QSettings' native format).
class QtPreferences : public Preferences {
public:
    QtPreferences();
    std::optional<QVariant> value(const QString &key) const override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;
    bool flush() override;

private:
    mutable QSettings m_settings;
};
