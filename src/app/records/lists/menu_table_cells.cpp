#include "records/lists/menu_table_cells.h"

#include "core/app_theme.h"
#include "records/lists/menu_table_view.h"
#include "ui/app_icon.h"

#include <QModelIndex>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace MenuTableCells {

namespace {

constexpr int kMenuCellIcon = 18;

} // namespace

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
    const QRect icon(button.center().x() - kMenuCellIcon / 2 + 1,
                     button.center().y() - kMenuCellIcon / 2 + 1, kMenuCellIcon, kMenuCellIcon);
    painter->drawPixmap(icon,
                        AppIcon::pixmap(QStringLiteral("more-vertical"), AppTheme::appBarForeground,
                                        kMenuCellIcon, painter->device()->devicePixelRatioF()));
}

void paintText(QPainter *painter, const QRect &rect, const QModelIndex &index, const QFont &font) {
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
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

} // namespace MenuTableCells
