/*
 * Paints table cells and handles the input of tick cells, without keeping any state of its own.
 * toggleTick() writes the check state to the model and paintTick() reads it back from there, so
 * the model alone holds the ticks. The text, action and divider painters leave their pen, brush,
 * font or render hint set on the painter, so a caller that goes on drawing must set its own or
 * save and restore around them.
 */
#include "records/lists/menu_table_cells.h"

#include "core/app_theme.h"
#include "records/lists/menu_table_view.h"
#include "ui/app_icon.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QModelIndex>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

namespace MenuTableCells {

namespace {

constexpr int kMenuCellIcon = 18;

} // namespace

void paintTick(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) {
    constexpr int side = 18;
    QStyleOptionButton box;
    box.rect =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(side, side), option.rect);
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The state is built from scratch, so hover or selection of the cell does not reach the box;
    // without State_Enabled the style would draw it as disabled.
    box.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

bool toggleTick(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                const QModelIndex &index) {
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *release = static_cast<QMouseEvent *>(event);
        toggle = release->button() == Qt::LeftButton &&
                 option.rect.contains(release->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    // Rows the model does not mark as checkable leave the event unhandled.
    if (!toggle || !(model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // A partly checked state counts as unticked and becomes Checked. The result is the model's
    // own, so a refused change reports false.
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void paintAction(QPainter *painter, const QStyleOptionViewItem &option, bool provisional,
                 const QFont &small) {
    if (provisional) {
        painter->setFont(small);
        painter->setPen(AppTheme::hint);
        painter->drawText(option.rect, Qt::AlignCenter, QStringLiteral("Saving..."));
        return;
    }
    const QRect button = MenuTableView::menuRect(option.rect);
    if (option.state & QStyle::State_MouseOver) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::actionHover);
        painter->drawEllipse(button);
    }
    // QRect::center() rounds down for even sizes, which the + 1 makes up for: a button from 0, 32
    // wide, has its centre at 15, so the icon starts at 7 and leaves 7 pixels on both sides.
    const QRect icon(button.center().x() - kMenuCellIcon / 2 + 1,
                     button.center().y() - kMenuCellIcon / 2 + 1, kMenuCellIcon, kMenuCellIcon);
    painter->drawPixmap(icon,
                        AppIcon::pixmap(QStringLiteral("more-vertical"), AppTheme::appBarForeground,
                                        kMenuCellIcon, painter->device()->devicePixelRatioF()));
}

void paintText(QPainter *painter, const QRect &rect, const QModelIndex &index, const QFont &font) {
    // A model without an alignment gives 0 here, which draws the text at the top left.
    const auto alignment =
        Qt::Alignment(index.data(Qt::TextAlignmentRole).value<Qt::Alignment::Int>());
    painter->setFont(font);
    painter->setPen(AppTheme::appBarForeground);
    painter->drawText(rect, alignment,
                      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                    Qt::ElideRight, rect.width()));
}

void paintDividerAndFocus(QPainter *painter, const QStyleOptionViewItem &option) {
    painter->setPen(AppTheme::divider);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(AppTheme::primary);
        // The brush may still be set from an earlier call such as the hover circle, and would fill
        // the cell over its content.
        painter->setBrush(Qt::NoBrush);
        // drawRect() with a 1 pixel pen covers one pixel more than the rectangle's width and
        // height, so the - 1 keeps the right and bottom edges inside the cell.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

} // namespace MenuTableCells
