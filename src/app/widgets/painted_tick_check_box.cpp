#include "widgets/painted_tick_check_box.h"

#include "ui/prepared_rasters.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSvgRenderer>

const QString PaintedTickCheckBox::tickIcon = QStringLiteral(":/icons/check-on-navy.svg");

namespace {

QString tickKey(int pixels) {
    return QStringLiteral("PaintedTickCheckBox:%1").arg(pixels);
}

// The tick at `pixels` device pixels a side, drawn as Qt's SVG icon engine draws a style sheet's
// image (an ARGB raster the icon's shape scaled into), so that both look the same to the pixel.
// Only images: it may run on a worker thread.
QImage drawnTick(int pixels) {
    QSvgRenderer renderer(PaintedTickCheckBox::tickIcon);
    if (!renderer.isValid())
        return {};
    QSize size = renderer.defaultSize();
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QPixmap tickRaster(int pixels) {
    const QString key = tickKey(pixels);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const std::optional<QImage> prepared = PreparedRasters::take(key);
    const QImage image = prepared ? *prepared : drawnTick(pixels);
    if (image.isNull())
        return {};
    const QPixmap raster = QPixmap::fromImage(image);
    QPixmapCache::insert(key, raster);
    return raster;
}

} // namespace

void PaintedTickCheckBox::prepareTick(qreal pixelRatio) {
    const int pixels = qRound(tickSide * pixelRatio);
    QPixmap cached;
    if (pixels > 0 && !QPixmapCache::find(tickKey(pixels), &cached))
        PreparedRasters::prepare(tickKey(pixels), [pixels] { return drawnTick(pixels); });
}

PaintedTickCheckBox::PaintedTickCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent) {}

void PaintedTickCheckBox::paintEvent(QPaintEvent *event) {
    // The style sheet draws the box (its tick is for plain check boxes only); the tick goes on top.
    QCheckBox::paintEvent(event);
    if (checkState() != Qt::Checked)
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const QRect contents = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                               QSize(tickSide, tickSide), indicator);
    QPainter painter(this);
    const qreal ratio = devicePixelRatio();
    const QPixmap tick = tickRaster(qRound(tickSide * ratio));
    if (tick.isNull())
        return;
    // Centred in the contents as a style sheet centres its image.
    const QSize shown = (QSizeF(tick.size()) / ratio).toSize();
    painter.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, shown, contents),
                       tick);
}
