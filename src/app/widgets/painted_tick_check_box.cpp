#include "widgets/painted_tick_check_box.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSvgRenderer>

const QString PaintedTickCheckBox::tickIcon = QStringLiteral(":/icons/check-on-navy.svg");

namespace {

// The tick at `pixels` device pixels a side, drawn as Qt's SVG icon engine draws a style sheet's
// image (an ARGB raster the icon's shape scaled into), so that both look the same to the pixel.
QPixmap tickRaster(int pixels) {
    const QString key = QStringLiteral("PaintedTickCheckBox:%1").arg(pixels);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QSvgRenderer renderer(PaintedTickCheckBox::tickIcon);
    if (!renderer.isValid())
        return {};
    QSize size = renderer.defaultSize();
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    const QPixmap raster = QPixmap::fromImage(image);
    QPixmapCache::insert(key, raster);
    return raster;
}

} // namespace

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
