#include "ui/record_row_delegate.h"

#include "ui/app_icon.h"
#include "ui/record_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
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

int RecordRowDelegate::rowHeight() const {
    // One pixel for the divider above the row.
    return 1 + m_look.padding.top() + m_look.contentHeight + m_look.padding.bottom();
}

bool RecordRowDelegate::offers(Part part, const QModelIndex &index) const {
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
        const QVariant canDelete = index.data(RecordListModelBase::CanDeleteRole);
        return m_delete && !m_menu && (!canDelete.isValid() || canDelete.toBool());
    }
    case Part::Menu:
        return m_menu;
    case Part::None:
        break;
    }
    return false;
}

QList<RecordRowDelegate::Part> RecordRowDelegate::buttonsOf(const QModelIndex &index) const {
    QList<Part> buttons;
    for (Part part : {Part::View, Part::Edit, Part::Delete, Part::Menu})
        if (offers(part, index))
            buttons.append(part);
    return buttons;
}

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
        return QRect(inner.left(), inner.center().y() - size / 2 + 1, size, size);
    }
    case Part::View:
    case Part::Edit:
    case Part::Delete:
    case Part::Menu: {
        const QList<Part> buttons = buttonsOf(index);
        const int at = int(buttons.indexOf(part));
        if (at < 0)
            return {};
        const int side = m_look.iconSize + 2 * m_look.buttonPadding;
        const int left = inner.right() + 1 - side * int(buttons.size() - at);
        if (m_look.actionsBelow)
            return QRect(left, inner.bottom() + 1 - side, side, side);
        return QRect(left, inner.center().y() - side / 2 + 1, side, side);
    }
    case Part::None:
        break;
    }
    return {};
}

RecordRowDelegate::Part RecordRowDelegate::partAt(const QRect &rowRect, const QModelIndex &index,
                                                  const QPoint &pos) const {
    if (!rowRect.contains(pos))
        return Part::None;
    for (Part part : {Part::CheckBox, Part::View, Part::Edit, Part::Delete, Part::Menu}) {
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
    const int buttons = int(buttonsOf(index).size());
    if (buttons > 0 && m_look.actionsBelow)
        content.setBottom(content.bottom() - (m_look.iconSize + 2 * m_look.buttonPadding) -
                          m_look.spacing);
    else if (buttons > 0)
        content.setRight(content.right() - buttons * (m_look.iconSize + 2 * m_look.buttonPadding) -
                         m_look.spacing);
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

void RecordRowDelegate::setHovered(const QPersistentModelIndex &index, Part part) {
    m_hoveredIndex = index;
    m_hoveredPart = part;
}

void RecordRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    painter->save();
    const QRect row = option.rect;
    if (index.row() > 0)
        painter->fillRect(QRect(row.left(), row.top(), row.width(), 1), m_look.divider);
    const QRect body = row.adjusted(0, 1, 0, 0);
    if (m_checkable && index.data(RecordListModelBase::SelectedRole).toBool())
        painter->fillRect(body, m_look.selectedBackground);
    if (option.state & QStyle::State_HasFocus) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(m_look.focusFrame, 2));
        painter->setBrush(Qt::NoBrush);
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
    painter->setClipRect(content.adjusted(0, -m_look.padding.top(), 0, m_look.padding.bottom()));
    paintContent(painter, content, index, option);
    painter->restore();

    for (Part part : buttonsOf(index)) {
        const QRect button = partRect(row, index, part);
        if (m_hoveredPart == part && m_hoveredIndex == index) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_look.hoverBackground);
            painter->drawEllipse(button);
        }
        const char *icon = part == Part::View   ? "eye"
                           : part == Part::Edit ? "pencil"
                           : part == Part::Menu ? "more-vertical"
                                                : "trash-2";
        const QColor colour = part == Part::View   ? m_look.viewColour
                              : part == Part::Edit ? m_look.editColour
                              : part == Part::Menu ? m_look.editColour
                                                   : m_look.deleteColour;
        const QRect iconRect =
            button.marginsRemoved(QMargins(m_look.buttonPadding, m_look.buttonPadding,
                                           m_look.buttonPadding, m_look.buttonPadding));
        painter->drawPixmap(iconRect,
                            AppIcon::pixmap(QString::fromLatin1(icon), colour, m_look.iconSize,
                                            painter->device()->devicePixelRatioF()));
    }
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
    const QString text = tooltip(part);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view->viewport(),
                       partRect(option.rect, index, part));
    return true;
}
