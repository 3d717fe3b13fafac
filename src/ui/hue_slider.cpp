/*
 * Paints a hue strip with a round thumb and turns mouse and key input into a hue from 0 to 360.
 * Presses, drags and arrow keys all end in moveTo(), which stores the hue, repaints and emits
 * hueMoved; setHue() emits nothing, so a slot of that signal can call it without a loop. Painting
 * and mouse handling both measure from track(), which keeps the thumb under the pointer.
 */
#include "ui/hue_slider.h"

#include "ui/ui_theme.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kThumbRadius = 10;
constexpr qreal kTrackHeight = 12;

} // namespace

HueSlider::HueSlider(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("hueSlider"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Hue"));
}

void HueSlider::setHue(qreal hue) {
    hue = qBound(0.0, hue, 360.0);
    // qFuzzyCompare is relative and unreliable near zero; adding 1 keeps both sides at 1 or more.
    if (qFuzzyCompare(hue + 1, m_hue + 1))
        return;
    m_hue = hue;
    update();
}

// The thumb's centre travels the track; the track is inset so that the thumb stays whole.
QRectF HueSlider::track() const {
    return QRectF(kThumbRadius, (height() - kTrackHeight) / 2, width() - 2 * kThumbRadius,
                  kTrackHeight);
}

void HueSlider::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip = track();
    QLinearGradient gradient(strip.topLeft(), strip.topRight());
    // Seven stops 60 degrees apart; between neighbours only one of red, green and blue changes, so
    // linear blending gives the hues between. The last stop is red again.
    for (int step = 0; step <= 6; ++step)
        gradient.setColorAt(step / 6.0, QColor::fromHsvF(step == 6 ? 0 : step / 6.0, 1, 1));
    QPainterPath path;
    path.addRoundedRect(strip, kTrackHeight / 2, kTrackHeight / 2);
    painter.fillPath(path, gradient);

    const QPointF centre(strip.left() + strip.width() * m_hue / 360, height() / 2.0);
    painter.setPen(QPen(UiTheme::shade(70), 1));
    painter.setBrush(UiTheme::white);
    painter.drawEllipse(centre, kThumbRadius, kThumbRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsvF(qMin(m_hue, 359.999) / 360, 1, 1));
    painter.drawEllipse(centre, kThumbRadius - 3, kThumbRadius - 3);
    if (hasFocus()) {
        painter.setPen(QPen(UiTheme::navy, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, kThumbRadius + 1.5, kThumbRadius + 1.5);
    }
}

// Out-of-range hues stop at the ends, without wrapping, and the signal goes out even when the hue
// stays the same.
void HueSlider::moveTo(qreal hue) {
    hue = qBound(0.0, hue, 360.0);
    m_hue = hue;
    update();
    emit hueMoved(hue);
}

void HueSlider::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QRectF strip = track();
    // With a width of 300 the track runs from 10 to 290, so x = 150 gives 360 * 140 / 280 = 180.
    // The qMax avoids dividing by zero or a negative width in a very narrow widget.
    moveTo(360 * (event->position().x() - strip.left()) / qMax(1.0, strip.width()));
}

void HueSlider::mouseMoveEvent(QMouseEvent *event) {
    // A move event carries no single button, so the held ones are tested.
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QRectF strip = track();
    moveTo(360 * (event->position().x() - strip.left()) / qMax(1.0, strip.width()));
}

void HueSlider::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        moveTo(m_hue - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        moveTo(m_hue + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
