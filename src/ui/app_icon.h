#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The stroke icons compiled into the program (":/icons/<name>.svg"), drawn in any colour and size.
// An unknown name gives a null pixmap or icon.
class AppIcon {
public:
    // size is in device-independent pixels; the pixmap carries the screen's pixel ratio.
    static QPixmap pixmap(const QString &name, const QColor &colour, int size);
    static QPixmap pixmap(const QString &name, const QColor &colour, int size, qreal pixelRatio);
    static QIcon icon(const QString &name, const QColor &colour, int size = 20);
    static bool exists(const QString &name);
};
