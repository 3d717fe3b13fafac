#include "ui/overlay_barrier.h"

#include <QMouseEvent>
#include <QPainter>

OverlayBarrier::OverlayBarrier(const QColor &color, qreal opacity, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_opacity(qBound(0.0, opacity, 1.0)) {
    setObjectName(QStringLiteral("overlayBarrier"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void OverlayBarrier::setVisibility(qreal factor) {
    m_factor = qBound(0.0, factor, 1.0);
    update();
}

void OverlayBarrier::paintEvent(QPaintEvent *) {
    QColor fill = m_color;
    fill.setAlphaF(m_color.alphaF() * m_opacity * m_factor);
    if (fill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), fill);
}

void OverlayBarrier::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void OverlayBarrier::mouseReleaseEvent(QMouseEvent *event) {
    const bool tap = m_pressed && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        emit tapped();
}
