#include "ui/app_icon.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {
// Icon names are plain words joined by dashes; anything else could point outside the icon folder.
bool isPlainName(const QString &name) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    return pattern.match(name).hasMatch();
}

// The SVG text of an icon, read once; empty when there is no such icon.
QByteArray svgSource(const QString &name) {
    static QHash<QString, QByteArray> sources;
    const auto found = sources.constFind(name);
    if (found != sources.constEnd())
        return *found;
    QByteArray source;
    if (isPlainName(name)) {
        QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
        if (file.open(QIODevice::ReadOnly))
            source = file.readAll();
    }
    sources.insert(name, source);
    return source;
}
} // namespace

bool AppIcon::exists(const QString &name) {
    return !svgSource(name).isEmpty();
}

QPixmap AppIcon::pixmap(const QString &name, const QColor &colour, int size) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return pixmap(name, colour, size, ratio);
}

QPixmap AppIcon::pixmap(const QString &name, const QColor &colour, int size, qreal pixelRatio) {
    if (size <= 0 || pixelRatio <= 0)
        return {};
    const QByteArray source = svgSource(name);
    if (source.isEmpty())
        return {};

    const QString key = QStringLiteral("AppIcon:%1:%2:%3:%4")
                            .arg(name, colour.name(QColor::HexArgb))
                            .arg(size)
                            .arg(pixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    // The outlines draw in "currentColor"; the opacity goes to the painter so that the SVG only
    // ever sees an opaque colour.
    QByteArray coloured = source;
    coloured.replace("currentColor", colour.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(coloured);
    if (!renderer.isValid())
        return {};

    const int pixels = qMax(1, qRound(size * pixelRatio));
    QPixmap result(pixels, pixels);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(colour.alphaF());
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    result.setDevicePixelRatio(pixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

QIcon AppIcon::icon(const QString &name, const QColor &colour, int size) {
    if (!exists(name))
        return {};
    QIcon result;
    result.addPixmap(pixmap(name, colour, size, 1.0));
    result.addPixmap(pixmap(name, colour, size, 2.0));
    return result;
}
