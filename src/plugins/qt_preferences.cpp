#include "plugins/qt_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The file holds the signed-in user, role and permissions: for its owner's eyes only.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the file empty and private before the first write, so that it never exists readable by
// others, and takes that access away from a file an earlier version created.
void keepPrivate(const QString &fileName) {
    if (QFileInfo::exists(fileName)) {
        QFile::setPermissions(fileName, kOwnerOnly);
        return;
    }
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
}
} // namespace

QtPreferences::QtPreferences()
    : m_settings(QStringLiteral("Kestrove"), QStringLiteral("Kestrove")) {
    keepPrivate(m_settings.fileName());
}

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
    // QSettings writes through a new file that takes the old one's place; keep it private.
    QFile::setPermissions(m_settings.fileName(), kOwnerOnly);
    return m_settings.status() == QSettings::NoError;
}
