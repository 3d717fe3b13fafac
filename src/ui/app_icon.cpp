#include "ui/app_icon.h"

#include "ui/leading_icon.h"
#include "ui/prepared_rasters.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>

namespace {
// Icon names are plain words joined by dashes; anything else could point outside the icon folder.
bool isPlainName(const QString &name) {
    bool wordStarted = false;
    for (const QChar c : name) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            wordStarted = true;
        } else if (c == u'-' && wordStarted) {
            wordStarted = false;
        } else {
            return false;
        }
    }
    return wordStarted;
}

// What pixmap() is asked for when an icon of `size` is shown at `side` device pixels: its own size
// at a higher ratio beyond that size, the side itself at ratio 1 up to it.
std::pair<int, qreal> rasterFor(int size, int side) {
    return side > size ? std::pair<int, qreal>(size, qreal(side) / size)
                       : std::pair<int, qreal>(side, 1.0);
}

// While set (UI thread only), pixmap() starts drawing what it is asked for instead of drawing it.
bool preparing = false;

QString rasterKey(const QString &name, const QColor &colour, int size, qreal pixelRatio) {
    return QStringLiteral("AppIcon:%1:%2:%3:%4")
        .arg(name, colour.name(QColor::HexArgb))
        .arg(size)
        .arg(pixelRatio);
}

// The icon drawn at `pixels` a side. Only images: it may run on a worker thread.
QImage drawnIcon(const QByteArray &source, const QColor &colour, int pixels) {
    // The outlines draw in "currentColor"; the opacity goes to the painter so that the SVG only
    // ever sees an opaque colour.
    QByteArray coloured = source;
    coloured.replace("currentColor", colour.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(coloured);
    if (!renderer.isValid())
        return {};
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(colour.alphaF());
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    return result;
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

// Draws an icon at the size and pixel ratio it is shown at, when it is first shown: a screen at
// one ratio never pays for rasters at another. Like a pixmap icon with rasters at 1x and 2x, it
// gives at most twice its own size in device pixels; the disabled and selected looks derive from
// the normal raster as they do for pixmap icons.
class TintedIconEngine : public QIconEngine {
public:
    // `gap`: transparent pixels after the glyph (at `size`), scaled with it.
    TintedIconEngine(const QString &name, const QColor &colour, int size, int gap = 0)
        : m_name(name)
        , m_colour(colour)
        , m_size(size)
        , m_gap(gap) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        const int side = shownSide(size);
        return QSize(side + gapFor(side), side);
    }

    // `size` is in device pixels: beyond the icon's own size it stands for a higher pixel ratio.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        const int side = shownSide(size);
        if (side <= 0)
            return {};
        const auto [rasterSize, ratio] = rasterFor(m_size, side);
        QPixmap raster = AppIcon::pixmap(m_name, m_colour, rasterSize, ratio);
        raster.setDevicePixelRatio(1.0);
        if (m_gap > 0 && !raster.isNull()) {
            QPixmap wide(raster.width() + gapFor(side), raster.height());
            wide.fill(Qt::transparent);
            QPainter painter(&wide);
            painter.drawPixmap(0, 0, raster);
            painter.end();
            raster = wide;
        }
        if (mode == QIcon::Normal || raster.isNull())
            return raster;
        return QIcon(raster).pixmap(raster.size(), 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap result = pixmap((QSizeF(size) * scale).toSize(), mode, state);
        result.setDevicePixelRatio(scale);
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(m_size + m_gap, m_size), QSize(2 * (m_size + m_gap), 2 * m_size)};
    }

    QIconEngine *clone() const override {
        return new TintedIconEngine(m_name, m_colour, m_size, m_gap);
    }

    QString key() const override { return QStringLiteral("AppIcon"); }

private:
    int shownSide(const QSize &size) const {
        return std::min({size.width() * m_size / (m_size + m_gap), size.height(), 2 * m_size});
    }
    int gapFor(int side) const { return m_gap * side / m_size; }

    QString m_name;
    QColor m_colour;
    int m_size;
    int m_gap;
};
} // namespace

void LeadingIcon::set(QAbstractButton *button, const QString &name, const QColor &colour,
                      int size) {
    if (!button || !AppIcon::exists(name) || size <= 0)
        return;
    button->setIcon(QIcon(new TintedIconEngine(name, colour, size, gap)));
    button->setIconSize(QSize(size + gap, size));
}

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

    if (preparing) {
        prepare(name, colour, size, pixelRatio);
        return {};
    }
    const QString key = rasterKey(name, colour, size, pixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    const std::optional<QImage> prepared = PreparedRasters::take(key);
    const QImage drawn =
        prepared ? *prepared : drawnIcon(source, colour, qMax(1, qRound(size * pixelRatio)));
    if (drawn.isNull())
        return {};
    QPixmap result = QPixmap::fromImage(drawn);
    result.setDevicePixelRatio(pixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

void AppIcon::prepare(const QString &name, const QColor &colour, int size, qreal pixelRatio) {
    if (size <= 0 || pixelRatio <= 0)
        return;
    const QByteArray source = svgSource(name);
    const QString key = rasterKey(name, colour, size, pixelRatio);
    QPixmap cached;
    if (source.isEmpty() || QPixmapCache::find(key, &cached))
        return;
    const int pixels = qMax(1, qRound(size * pixelRatio));
    PreparedRasters::prepare(
        key, [source, colour, pixels] { return drawnIcon(source, colour, pixels); });
}

void AppIcon::prepareShown(const QString &name, const QColor &colour, int size, int shown,
                           qreal pixelRatio) {
    // Asked through the icon as a page asks, so that the raster prepared is the one it takes.
    const QIcon shownIcon = icon(name, colour, size);
    if (shownIcon.isNull() || shown <= 0 || pixelRatio <= 0)
        return;
    preparing = true;
    shownIcon.pixmap(QSize(shown, shown), pixelRatio);
    preparing = false;
}

QIcon AppIcon::icon(const QString &name, const QColor &colour, int size) {
    if (!exists(name))
        return {};
    if (size <= 0)
        return {};
    return QIcon(new TintedIconEngine(name, colour, size));
}
