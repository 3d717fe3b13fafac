#include "widgets/user_menu_button.h"

#include "ui/app_icon.h"

#include <QPainter>
#include <QStyle>

UserMenuButton::UserMenuButton(const QColor &chevronColour, QWidget *parent)
    : QToolButton(parent)
    , m_chevronColour(chevronColour) {}

void UserMenuButton::paintEvent(QPaintEvent *event) {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QRect area(width() - margin - chevronSize, margin, chevronSize, height() - 2 * margin);
    // Drawn as a label draws its picture: at the left, centred in height.
    style()->drawItemPixmap(
        &painter, area, Qt::AlignLeft | Qt::AlignVCenter,
        AppIcon::pixmap(QStringLiteral("chevron-down"), m_chevronColour, chevronSize));
}
