#include "launcher/app_identity.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Drawn here rather than by Qt's SVG icon plug-in, which the first frame must not wait for.
QIcon identityIcon() {
    QSvgRenderer renderer(QString::fromLatin1(AppIdentity::iconPath));
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (int size : {32, 64, 128}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

const char *AppIdentity::version() {
    return KESTROVE_VERSION;
}

void AppIdentity::apply() {
    QApplication::setApplicationName(QStringLiteral("Kestrove"));
    QApplication::setOrganizationName(QStringLiteral("Kestrove"));
    QApplication::setApplicationVersion(QString::fromLatin1(version()));
    // The session matches the window to kestrove.desktop (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    QApplication::setWindowIcon(identityIcon());
}
