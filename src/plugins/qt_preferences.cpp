#include "plugins/qt_preferences.h"

QtPreferences::QtPreferences()
    : m_settings(QStringLiteral("Kestrove"), QStringLiteral("Kestrove")) {}

std::optional<QVariant> QtPreferences::value(const QString &key) const {
    if (!m_settings.contains(key))
        return std::nullopt;
    return m_settings.value(key);
}

bool QtPreferences::setValue(const QString &key, const QVariant &value) {
    m_settings.setValue(key, value);
    return m_settings.status() == QSettings::NoError;
}

bool QtPreferences::remove(const QString &key) {
    m_settings.remove(key);
    return m_settings.status() == QSettings::NoError;
}

bool QtPreferences::flush() {
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
