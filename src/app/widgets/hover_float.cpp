#include "widgets/hover_float.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QVariantAnimation>

HoverFloat::HoverFloat(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_layout(new QHBoxLayout(this))
    , m_animation(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_Hover);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, shift, 0);
    m_layout->addWidget(child);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setOffset(value.toReal()); });
}

void HoverFloat::enterEvent(QEnterEvent *event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void HoverFloat::leaveEvent(QEvent *event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void HoverFloat::setHovered(bool hovered) {
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_animation->stop();
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(hovered ? qreal(shift) : qreal(0));
    m_animation->start();
}

void HoverFloat::setOffset(qreal offset) {
    m_offset = offset;
    // The held widget keeps its width: the room on its right shrinks as the room on its left grows.
    const int left = qRound(offset);
    m_layout->setContentsMargins(left, 0, shift - left, 0);
}
