/*
 * Paints one record row and works out where its check box, content, aside and buttons stand. The
 * geometry is never stored: offers decides whether a part shows, buttonsOf puts the shown buttons
 * in order, and partRect places them from the row's rectangle. Painting, hit testing and tooltips
 * go through these same methods, so what is drawn and what reacts to a tap agree. The hovered and
 * the focused part are shared state that the list view sets before it asks for a repaint; paint
 * only reads them.
 */
#include "ui/record_row_delegate.h"

#include "ui/app_icon.h"
#include "ui/record_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

RecordRowDelegate::RecordRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent) {}

void RecordRowDelegate::setActions(bool view, bool edit, bool remove) {
    m_view = view;
    m_edit = edit;
    m_delete = remove;
}

// The list multiplies this by its row count to get its own height, so it takes no index and must
// hold for any row. With paddings of 8 and a content height of 40 it gives 1 + 8 + 40 + 8 = 57.
int RecordRowDelegate::rowHeight() const {
    // One pixel for the divider above the row.
    return 1 + m_look.padding.top() + m_look.contentHeight + m_look.padding.bottom();
}

// The one place that decides whether a part exists on a row. Keys and the popup menu ask it again
// before they report a part, so a button that has meanwhile gone is not activated.
bool RecordRowDelegate::offers(Part part, const QModelIndex &index) const {
    if (const int own = ownIndex(part); own >= 0) {
        // A part can carry a number past the current own buttons; it counts as not offered, which
        // also keeps at() within range.
        if (own >= m_rowButtons.size())
            return false;
        const RowButton &button = m_rowButtons.at(own);
        // An own button without a condition shows on any row.
        return !button.shown || button.shown(index);
    }
    switch (part) {
    case Part::Row:
        return index.isValid();
    case Part::CheckBox:
        return m_checkable;
    case Part::View:
        return m_view && !m_menu;
    case Part::Edit:
        return m_edit && !m_menu;
    case Part::Delete: {
        // A model that gives no value for this role leaves its rows deletable; only an explicit
        // false hides the button.
        const QVariant canDelete = index.data(RecordListModelBase::CanDeleteRole);
        return m_delete && !m_menu && (!canDelete.isValid() || canDelete.toBool());
    }
    case Part::Menu:
        return m_menu;
    case Part::None:
    case Part::Own:
        break;
    }
    return false;
}

QList<RecordRowDelegate::Part> RecordRowDelegate::actionsOf(const QModelIndex &index) const {
    return buttonsOf(index);
}

// The order here is the order on screen from left to right, and also the one the arrow keys and
// the popup menu follow. Own buttons come first. Menu never stands beside View, Edit or Delete,
// because offers refuses those three while the menu button is on.
QList<RecordRowDelegate::Part> RecordRowDelegate::buttonsOf(const QModelIndex &index) const {
    QList<Part> buttons;
    for (int own = 0; own < m_rowButtons.size(); ++own)
        if (offers(ownPart(own), index))
            buttons.append(ownPart(own));
    for (Part part : {Part::View, Part::Edit, Part::Delete, Part::Menu})
        if (offers(part, index))
            buttons.append(part);
    return buttons;
}

int RecordRowDelegate::buttonWidth(Part part) const {
    // An icon button is a square: an icon of 20 with padding 6 takes 32. A pill whose text is 60
    // wide takes 60 + 28 + 6 = 94, the last 6 being the gap that paintPill leaves unpainted.
    const int side = m_look.iconSize + 2 * m_look.buttonPadding;
    const int own = ownIndex(part);
    if (own < 0 || own >= m_rowButtons.size() || m_rowButtons.at(own).text.isEmpty())
        return side;
    // A pill: its text with room on both sides, and a small gap to the next button.
    return QFontMetrics(m_look.buttonFont).horizontalAdvance(m_rowButtons.at(own).text) + 2 * 14 +
           m_look.buttonPadding;
}

// The aside counts even on a row without buttons, so the content keeps clear of it there too.
int RecordRowDelegate::buttonsWidth(const QModelIndex &index) const {
    int width = hasAside() ? m_look.asideWidth + m_look.spacing : 0;
    for (Part part : buttonsOf(index))
        width += buttonWidth(part);
    return width;
}

// With asideAfter at 1, own button 0 stands left of the aside, while own button 1 and the standard
// buttons stand right of it.
bool RecordRowDelegate::beforeAside(Part part) const {
    const int own = ownIndex(part);
    return hasAside() && own >= 0 && own < m_look.asideAfter;
}

QRect RecordRowDelegate::asideRect(const QRect &rowRect, const QModelIndex &index) const {
    if (!hasAside())
        return {};
    const QRect inner = innerRect(rowRect);
    // QRect::right() is the last pixel inside, so one more gives the edge that widths can be
    // subtracted from.
    int right = inner.right() + 1;
    for (Part part : buttonsOf(index))
        if (!beforeAside(part))
            right -= buttonWidth(part);
    // Splits the reserved spacing over both sides of the aside. With the edge at 300, one button
    // of 32 after it, spacing 8 and a width of 80, the aside covers 184 to 264; the button before
    // it ends at 180 and the one after starts at 268, 4 pixels off each way.
    right -= m_look.spacing / 2;
    return QRect(right - m_look.asideWidth, inner.top(), m_look.asideWidth, inner.height());
}

// Takes off the divider pixel and then the padding, the same amounts that rowHeight adds.
QRect RecordRowDelegate::innerRect(const QRect &rowRect) const {
    return rowRect.adjusted(0, 1, 0, 0).marginsRemoved(m_look.padding);
}

QRect RecordRowDelegate::partRect(const QRect &rowRect, const QModelIndex &index, Part part) const {
    const QRect inner = innerRect(rowRect);
    switch (part) {
    case Part::Row:
        return rowRect;
    case Part::CheckBox: {
        if (!m_checkable)
            return {};
        const int size = m_look.checkBoxSize;
        // QRect::center() rounds down, hence the 1 added: in a height of 40 from 0 the centre is
        // 19, and a box of 18 starts at 19 - 9 + 1 = 11, leaving 11 above and below.
        return QRect(inner.left(), inner.center().y() - size / 2 + 1, size, size);
    }
    case Part::None:
        return {};
    default: {
        // The buttons stand right-aligned in their order, each as wide as buttonWidth.
        const QList<Part> buttons = buttonsOf(index);
        // A button the row does not show is not in the list, and its rectangle is empty; callers
        // rely on that to tell the two cases apart.
        const int at = int(buttons.indexOf(part));
        if (at < 0)
            return {};
        const int side = m_look.iconSize + 2 * m_look.buttonPadding;
        int right = inner.right() + 1;
        // Steps left over the buttons that follow this one. With three buttons of 32 and the edge
        // at 300, the middle one ends at 268 and starts at 236.
        for (int after = int(buttons.size()) - 1; after > at; --after)
            right -= buttonWidth(buttons.at(after));
        if (beforeAside(part))
            right -= m_look.asideWidth + m_look.spacing;
        const int width = buttonWidth(part);
        const int top =
            m_look.actionsBelow ? inner.bottom() + 1 - side : inner.center().y() - side / 2 + 1;
        return QRect(right - width, top, width, side);
    }
    }
}

// Whatever is neither check box nor button counts as the row itself, the aside included. A pill's
// rectangle contains its gap, so a tap on the gap still hits that pill.
RecordRowDelegate::Part RecordRowDelegate::partAt(const QRect &rowRect, const QModelIndex &index,
                                                  const QPoint &pos) const {
    if (!rowRect.contains(pos))
        return Part::None;
    const QRect box = partRect(rowRect, index, Part::CheckBox);
    if (!box.isEmpty() && box.contains(pos))
        return Part::CheckBox;
    for (Part part : buttonsOf(index)) {
        const QRect rect = partRect(rowRect, index, part);
        if (!rect.isEmpty() && rect.contains(pos))
            return part;
    }
    return Part::Row;
}

QRect RecordRowDelegate::contentRect(const QRect &rowRect, const QModelIndex &index) const {
    QRect content = innerRect(rowRect);
    if (m_checkable)
        content.setLeft(content.left() + m_look.checkBoxSize + m_look.spacing);
    // Buttons below the content cost it height, one button side plus the spacing; otherwise they
    // cost it width on the right.
    const int buttons = buttonsWidth(index);
    if (buttons > 0 && m_look.actionsBelow)
        content.setBottom(content.bottom() - (m_look.iconSize + 2 * m_look.buttonPadding) -
                          m_look.spacing);
    else if (buttons > 0)
        content.setRight(content.right() - buttons - m_look.spacing);
    return content;
}

QString RecordRowDelegate::tooltip(Part part) {
    switch (part) {
    case Part::View:
        return QStringLiteral("View");
    case Part::Edit:
        return QStringLiteral("Edit");
    case Part::Delete:
        return QStringLiteral("Delete");
    case Part::Menu:
        return QStringLiteral("More actions");
    default:
        return {};
    }
}

// An empty text removes the override, so tooltipOf falls back to the built-in word.
void RecordRowDelegate::setTooltip(Part part, const QString &text) {
    if (text.isEmpty())
        m_tooltips.remove(int(part));
    else
        m_tooltips.insert(int(part), text);
}

// Own buttons bring their own text, so an override set for one has no effect. The list also uses
// this text for the popup menu's entries and for its accessible name while a button is ringed.
QString RecordRowDelegate::tooltipOf(Part part) const {
    const int own = ownIndex(part);
    if (own < 0)
        return m_tooltips.value(int(part), tooltip(part));
    return own < m_rowButtons.size() ? m_rowButtons.at(own).tooltip : QString();
}

// Only remembers the state; the caller has to repaint the old and the new row. The persistent
// index follows its row when others are inserted or removed.
void RecordRowDelegate::setHovered(const QPersistentModelIndex &index, Part part) {
    m_hoveredIndex = index;
    m_hoveredPart = part;
}

void RecordRowDelegate::setFocusedPart(const QPersistentModelIndex &index, Part part) {
    m_focusedIndex = index;
    m_focusedPart = part;
}

void RecordRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    painter->save();
    const QRect row = option.rect;
    // The first row leaves its divider pixel unpainted but still has it, so row heights stay
    // equal.
    if (index.row() > 0)
        painter->fillRect(QRect(row.left(), row.top(), row.width(), 1), m_look.divider);
    const QRect body = row.adjusted(0, 1, 0, 0);
    if (m_checkable && index.data(RecordListModelBase::SelectedRole).toBool())
        painter->fillRect(body, m_look.selectedBackground);
    if (option.state & QStyle::State_HasFocus) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(m_look.focusFrame, 2));
        painter->setBrush(Qt::NoBrush);
        // The pen is centred on its path: 2 pixels wide and 2 in, it covers 1 to 3 pixels inside
        // the body and does not spill into the neighbouring rows.
        painter->drawRoundedRect(QRectF(body).adjusted(2, 2, -2, -2), 6, 6);
    }

    if (m_checkable) {
        QStyleOptionButton box;
        box.rect = partRect(row, index, Part::CheckBox);
        box.state = QStyle::State_Enabled |
                    (index.data(RecordListModelBase::SelectedRole).toBool() ? QStyle::State_On
                                                                            : QStyle::State_Off);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }

    const QRect content = contentRect(row, index);
    painter->save();
    // Content may reach into the padding above and below, but not sideways under the check box or
    // the buttons.
    painter->setClipRect(content.adjusted(0, -m_look.padding.top(), 0, m_look.padding.bottom()));
    paintContent(painter, content, index, option);
    painter->restore();
    if (const QRect aside = asideRect(row, index); !aside.isEmpty()) {
        painter->save();
        painter->setClipRect(aside);
        paintAside(painter, aside, index);
        painter->restore();
    }

    // The keyboard's button: ringed only while its row has the focus.
    const Part focused = (option.state & QStyle::State_HasFocus) && m_focusedIndex == index
                             ? m_focusedPart
                             : Part::None;
    for (Part part : buttonsOf(index)) {
        const QRect button = partRect(row, index, part);
        const int own = ownIndex(part);
        // The parts come from buttonsOf, which has already dropped own numbers past the list, so
        // at() stays in range.
        const RowButton *ownButton = own >= 0 ? &m_rowButtons.at(own) : nullptr;
        const bool pill = ownButton && !ownButton->text.isEmpty();
        if (part == focused)
            paintFocusedButton(painter, button, pill);
        if (pill) {
            paintPill(painter, button, *ownButton,
                      m_hoveredPart == part && m_hoveredIndex == index);
            continue;
        }
        if (m_hoveredPart == part && m_hoveredIndex == index) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_look.hoverBackground);
            painter->drawEllipse(button);
        }
        // Delete is the only part left for the last case, here and for the colour below.
        const QString icon = ownButton            ? ownButton->icon
                             : part == Part::View ? QStringLiteral("eye")
                             : part == Part::Edit ? QStringLiteral("pencil")
                             : part == Part::Menu ? QStringLiteral("more-vertical")
                                                  : QStringLiteral("trash-2");
        const QColor colour = ownButton            ? ownButton->colour
                              : part == Part::View ? m_look.viewColour
                              : part == Part::Edit ? m_look.editColour
                              : part == Part::Menu ? m_look.editColour
                                                   : m_look.deleteColour;
        const QRect iconRect =
            button.marginsRemoved(QMargins(m_look.buttonPadding, m_look.buttonPadding,
                                           m_look.buttonPadding, m_look.buttonPadding));
        painter->drawPixmap(iconRect, AppIcon::pixmap(icon, colour, m_look.iconSize,
                                                      painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}

void RecordRowDelegate::paintFocusedButton(QPainter *painter, const QRect &button,
                                           bool pill) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Without a frame colour in the look the ring takes the palette's highlight, so the keyboard's
    // place stays visible.
    const QColor ring = m_look.focusFrame.isValid() ? m_look.focusFrame
                                                    : QApplication::palette().highlight().color();
    painter->setPen(QPen(ring, 2));
    painter->setBrush(Qt::NoBrush);
    if (pill) {
        // Around the pill's body (its gap to the next button is on its right), 2 pixels out.
        const QRectF body = QRectF(button).adjusted(-2, -1, -m_look.buttonPadding + 2, 1);
        painter->drawRoundedRect(body, 8, 8);
    } else {
        // One pixel in, the 2 pixel pen stays inside the button's own rectangle.
        painter->drawEllipse(QRectF(button).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

void RecordRowDelegate::paintPill(QPainter *painter, const QRect &button, const RowButton &pill,
                                  bool hovered) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The gap to the next button is on the pill's right.
    const QRectF body = QRectF(button).adjusted(0, 1, -m_look.buttonPadding, -1);
    painter->setPen(Qt::NoPen);
    painter->setBrush(hovered ? pill.colour.darker(110) : pill.colour);
    painter->drawRoundedRect(body, 6, 6);
    // Text is drawn with the pen, which was switched off to fill the body without an outline.
    painter->setPen(pill.textColour);
    painter->setFont(m_look.buttonFont);
    painter->drawText(body, Qt::AlignCenter, pill.text);
    painter->restore();
}

QSize RecordRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const {
    return QSize(option.rect.width(), rowHeight());
}

bool RecordRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Part part = partAt(option.rect, index, event->pos());
    const QString text = tooltipOf(part);
    // The bare row has no built-in text, so moving from a button onto it hides the tooltip.
    // Returning true marks the event as handled.
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The part's rectangle bounds the tooltip: it goes once the pointer leaves that button.
    QToolTip::showText(event->globalPos(), text, view->viewport(),
                       partRect(option.rect, index, part));
    return true;
}
