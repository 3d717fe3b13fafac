#include "launcher/app_identity.h"

#include <QApplication>
#include <QIcon>

const char *AppIdentity::version() {
    return KESTROVE_VERSION;
}

void AppIdentity::apply() {
    QApplication::setApplicationName(QStringLiteral("Kestrove"));
    QApplication::setOrganizationName(QStringLiteral("Kestrove"));
    QApplication::setApplicationVersion(QString::fromLatin1(version()));
    // The session matches the window to kestrove.desktop (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(iconPath)));
}
