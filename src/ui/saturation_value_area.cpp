/*
 * Paints a rounded colour square for one hue with a ring at the chosen saturation and value, and
 * turns mouse and key input into new choices. Input goes through moveTo, which stores the clamped
 * pair, schedules a repaint and then emits the signal; setting the pair from outside stops short
 * of the signal. Painting reads the stored state and rebuilds the gradient image only when it no
 * longer matches.
 */
#include "ui/saturation_value_area.h"

#include "ui/ui_theme.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kCorner = 6;
constexpr qreal kRing = 7;

} // namespace

SaturationValueArea::SaturationValueArea(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("saturationValueArea"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("Saturation and value"));
}

void SaturationValueArea::setHue(qreal hue) {
    // Clamped, not wrapped: 370 becomes 360, not 10.
    m_hue = qBound(0.0, hue, 360.0);
    update();
}

void SaturationValueArea::setSaturationValue(qreal saturation, qreal value) {
    m_saturation = qBound(0.0, saturation, 1.0);
    m_value = qBound(0.0, value, 1.0);
    update();
}

QPoint SaturationValueArea::pointOf(qreal saturation, qreal value) const {
    // Scaled by size minus one so that both ends land on real pixels: in a width of 201,
    // saturation 0.5 gives x = 100 and 1 gives x = 200. Value 1 is at y = 0.
    return QPoint(qRound(saturation * (width() - 1)), qRound((1 - value) * (height() - 1)));
}

// The hue's full colour, whitened towards the left and darkened towards the bottom: the same
// colours as HSV gives, built from two gradients rather than pixel by pixel.
const QImage &SaturationValueArea::gradient() {
    const QSize size = this->size() * devicePixelRatioF();
    // The image size is in device pixels, so a changed pixel ratio also rebuilds it. Adding 1
    // keeps the relative comparison usable at hue 0, and the initial cached hue of -1 can match no
    // real hue.
    if (m_cache.size() == size && qFuzzyCompare(m_cachedHue + 1, m_hue + 1))
        return m_cache;
    m_cache = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_cache.setDevicePixelRatio(devicePixelRatioF());
    m_cachedHue = m_hue;
    QPainter painter(&m_cache);
    const QRectF box(QPointF(0, 0), QSizeF(this->size()));
    painter.fillRect(box, QColor::fromHsvF(qMin(m_hue, 359.999) / 360, 1, 1));
    QLinearGradient whiten(box.topLeft(), box.topRight());
    whiten.setColorAt(0, UiTheme::white);
    QColor clear = UiTheme::white;
    clear.setAlpha(0);
    whiten.setColorAt(1, clear);
    painter.fillRect(box, whiten);
    QLinearGradient darken(box.topLeft(), box.bottomLeft());
    darken.setColorAt(0, UiTheme::shade(0));
    darken.setColorAt(1, UiTheme::black);
    painter.fillRect(box, darken);
    return m_cache;
}

void SaturationValueArea::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kCorner, kCorner);
    painter.setClipPath(clip);
    painter.drawImage(QPointF(0, 0), gradient());
    // Lifted so that the rounded corners do not cut the ring.
    painter.setClipping(false);

    const QPointF centre = pointOf(m_saturation, m_value);
    painter.setBrush(Qt::NoBrush);
    // The 3-wide stroke shows half a pixel on either side of the 2-wide white one.
    painter.setPen(QPen(UiTheme::shade(90), 3));
    painter.drawEllipse(centre, kRing, kRing);
    painter.setPen(QPen(UiTheme::white, 2));
    painter.drawEllipse(centre, kRing, kRing);
    if (hasFocus()) {
        painter.setPen(QPen(UiTheme::navy, 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), kCorner,
                                kCorner);
    }
}

void SaturationValueArea::pickAt(QPointF point) {
    // Inverse of pointOf; qMax avoids dividing by zero at a size of one pixel. A drag beyond the
    // edge gives values outside 0 to 1, which setSaturationValue clamps.
    moveTo(point.x() / qMax(1, width() - 1), 1 - point.y() / qMax(1, height() - 1));
}

void SaturationValueArea::moveTo(qreal saturation, qreal value) {
    setSaturationValue(saturation, value);
    // Sends the stored members, since the arguments may be out of range.
    emit moved(m_saturation, m_value);
}

void SaturationValueArea::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    pickAt(event->position());
}

void SaturationValueArea::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    pickAt(event->position());
}

void SaturationValueArea::keyPressEvent(QKeyEvent *event) {
    constexpr qreal step = 0.01;
    switch (event->key()) {
    case Qt::Key_Left:
        moveTo(m_saturation - step, m_value);
        break;
    case Qt::Key_Right:
        moveTo(m_saturation + step, m_value);
        break;
    case Qt::Key_Up:
        moveTo(m_saturation, m_value + step);
        break;
    case Qt::Key_Down:
        moveTo(m_saturation, m_value - step);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
