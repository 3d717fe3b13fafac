#include "widgets/drawer_entry_button.h"

#include "core/app_theme.h"
#include "ui/app_icon.h"
#include "widgets/drawer_looks.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

DrawerEntryButton::DrawerEntryButton(Kind kind, const QString &text, const QString &icon,
                                     QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_icon(icon) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // The menu's entries are one tab stop, moved by the arrow keys (the drawer gives it to
    // one entry at a time); the footer is a stop of its own. A click never takes the focus.
    setFocusPolicy(kind == Kind::Footer ? Qt::TabFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("highlighted", false);
    setProperty("active", false);
    setProperty("expanded", false);
}

void DrawerEntryButton::setLit(bool lit) {
    m_lit = lit;
    setProperty(m_kind == Kind::GroupHeader ? "active" : "highlighted", lit);
    update();
}

void DrawerEntryButton::setExpanded(bool expanded) {
    setProperty("expanded", expanded);
    update();
}

void DrawerEntryButton::setPointerOver(bool over) {
    if (over == m_pointerOver)
        return;
    m_pointerOver = over;
    update();
}

QSize DrawerEntryButton::sizeHint() const {
    switch (m_kind) {
    case Kind::SubItem:
        return {200, 38};
    case Kind::Footer:
    case Kind::Item:
    case Kind::GroupHeader:
        break;
    }
    return {200, 44};
}

void DrawerEntryButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const qreal radius = m_kind == Kind::SubItem ? 8 : 10;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);

    QColor textColour = DrawerLooks::offWhite;
    QColor iconColour = DrawerLooks::offWhite;
    QFont::Weight weight = QFont::Medium;
    qreal pixels = 13.5;

    switch (m_kind) {
    case Kind::Item:
        if (m_lit) {
            QLinearGradient gradient(box.topLeft(), box.topRight());
            gradient.setColorAt(0, DrawerLooks::withAlpha(AppTheme::white, 0.24));
            gradient.setColorAt(1, DrawerLooks::withAlpha(AppTheme::white, 0.12));
            painter.fillPath(shape, gradient);
            painter.save();
            painter.setClipPath(shape);
            painter.fillRect(QRectF(box.right() - 3.5, box.top(), 3.5, box.height()),
                             AppTheme::accent);
            painter.restore();
            textColour = iconColour = AppTheme::white;
            weight = QFont::Bold;
        }
        break;
    case Kind::GroupHeader:
        if (m_lit) {
            painter.fillPath(shape, DrawerLooks::withAlpha(AppTheme::white, 0.07));
            // Navy would vanish into the drawer's navy gradient: the icon stays white.
            iconColour = AppTheme::white;
            textColour = AppTheme::white;
            weight = QFont::Bold;
        }
        break;
    case Kind::SubItem:
        pixels = 13;
        weight = QFont::Normal;
        if (m_lit) {
            painter.fillPath(shape, DrawerLooks::withAlpha(AppTheme::primary, 0.22));
            textColour = AppTheme::white;
            weight = QFont::Bold;
        }
        break;
    case Kind::Footer:
        textColour = AppTheme::white;
        iconColour = AppTheme::error;
        weight = QFont::DemiBold;
        break;
    }
    if (!m_lit && (m_pointerOver || isDown()))
        painter.fillPath(shape, DrawerLooks::withAlpha(AppTheme::white, isDown() ? 0.08 : 0.04));

    qreal x = 12;
    if (m_kind == Kind::SubItem) {
        const QColor dot =
            m_lit ? AppTheme::primary : DrawerLooks::withAlpha(DrawerLooks::offWhite, 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QPointF(x + 3, box.center().y()), 3, 3);
        x += 6 + 12;
    } else {
        const QPixmap icon = AppIcon::pixmap(m_icon, iconColour, 20);
        painter.drawPixmap(QPointF(x, (height() - 20) / 2.0), icon);
        x += 20 + 12;
    }

    qreal right = box.right() - 12;
    if (m_kind == Kind::GroupHeader) {
        // The arrow says whether the group is open; its colour whether it holds the page.
        const bool down = property("expanded").toBool();
        const QPixmap chevron = AppIcon::pixmap(
            down ? QStringLiteral("chevron-down") : QStringLiteral("chevron-right"),
            m_lit ? AppTheme::white : DrawerLooks::withAlpha(DrawerLooks::offWhite, 0.6), 16);
        setProperty("chevron", down ? QStringLiteral("down") : QStringLiteral("right"));
        painter.drawPixmap(QPointF(right - 16, (height() - 16) / 2.0), chevron);
        right -= 16 + 8;
    }

    const QFont font = DrawerLooks::font(this->font(), pixels, weight);
    painter.setFont(font);
    painter.setPen(textColour);
    const QRectF textBox(x, 0, qMax<qreal>(0, right - x), height());
    const QString shown =
        QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(textBox.width()));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, shown);
    // What the user reads: the text, or its start and an ellipsis when it does not fit.
    setProperty("displayedText", shown);
    if (hasFocus() && m_keyboardFocus) {
        // The keyboard's place in the menu: a ring inside the entry's box.
        QPainterPath ring;
        ring.addRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        painter.setPen(QPen(AppTheme::focusSky, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring);
    }
}

void DrawerEntryButton::focusInEvent(QFocusEvent *event) {
    // The ring marks where the keyboard is: it shows for focus that keys brought (Tab, the
    // arrows), not for a window's focus given back when it becomes active again.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void DrawerEntryButton::focusOutEvent(QFocusEvent *event) {
    update();
    QAbstractButton::focusOutEvent(event);
}

void DrawerEntryButton::enterEvent(QEnterEvent *event) {
    setPointerOver(true);
    QAbstractButton::enterEvent(event);
}

void DrawerEntryButton::leaveEvent(QEvent *event) {
    setPointerOver(false);
    QAbstractButton::leaveEvent(event);
}
