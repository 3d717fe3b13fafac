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
    // Starts drawing what pixmap(name, colour, size, pixelRatio) gives on a worker thread, for a
    // page about to show it; pixmap() then takes that raster.
    static void prepare(const QString &name, const QColor &colour, int size, qreal pixelRatio);
    // The same for an icon(name, colour, size) shown at `shown` pixels a side.
    static void prepareShown(const QString &name, const QColor &colour, int size, int shown,
                             qreal pixelRatio);
    static bool exists(const QString &name);
};
