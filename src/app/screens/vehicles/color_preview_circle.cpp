/*
 * Paints a filled circle in the current colour and turns a left click or a confirming key into one
 * signal, leaving the choice of a new colour to whoever listens.
 */
#include "screens/vehicles/color_preview_circle.h"

#include "core/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kDiameter = 50;
constexpr qreal kCircleBorder = 2;

} // namespace

ColorPreviewCircle::ColorPreviewCircle(QWidget *parent)
    : QWidget(parent)
    , m_color(AppTheme::black) {
    setObjectName(QStringLiteral("colorPreview"));
    setFixedSize(kDiameter, kDiameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Pick a color"));
}

void ColorPreviewCircle::setColor(const QColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorPreviewCircle::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppTheme::colorPreviewBorder, kCircleBorder));
    painter.setBrush(m_color);
    // A pen is centred on the outline, so half its width would fall outside the widget. Moving in
    // by 1 pixel gives a 48-pixel ellipse whose 2-pixel border ends exactly at 50.
    const qreal inset = kCircleBorder / 2;
    painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::primary, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void ColorPreviewCircle::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing outside the square bounds cancels the click; the corners around the circle still
    // count.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void ColorPreviewCircle::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
