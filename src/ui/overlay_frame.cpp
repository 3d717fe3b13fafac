#include "ui/overlay_frame.h"

#include "ui/ui_theme.h"

#include <QPainter>
#include <QPainterPath>

OverlayFrame::OverlayFrame(bool fillBackground, int radius, const QColor &border, QWidget *parent)
    : QFrame(parent)
    , m_fill(fillBackground)
    , m_radius(radius)
    , m_border(border) {
    setFrameShape(QFrame::NoFrame);
}

void OverlayFrame::paintEvent(QPaintEvent *event) {
    // A style sheet rule for the box draws its background itself.
    if (m_fill && !testAttribute(Qt::WA_StyledBackground)) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.fillPath(path, UiTheme::white);
        if (m_border.isValid()) {
            painter.setPen(QPen(m_border, 1));
            painter.drawPath(path);
        }
    }
    QFrame::paintEvent(event);
}
