/*
 * Draws each cell in layers: the style's item panel, then the content chosen by column, then the
 * divider and focus mark on top. Columns are told apart by PartSaleTableModel's numbers, so a
 * model put between the two must keep their order. The four fonts are built once in the
 * constructor and only read while painting and measuring.
 */
#include "screens/sales/part_sale_table_delegate.h"

#include "core/app_theme.h"
#include "records/lists/menu_table_cells.h"
#include "records/lists/menu_table_view.h"
#include "records/lists/record_list_parts.h"
#include "screens/sales/part_sale_table_model.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int partSaleCellPaddingX = 12;
constexpr int partSalePillHeight = 24;

} // namespace

PartSaleTableDelegate::PartSaleTableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
    , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true))
    , m_small(RecordListParts::rowFont(AppTheme::cardTextPx, false))
    , m_pill(RecordListParts::rowFont(AppTheme::cardTextPx, true)) {}

QRect PartSaleTableDelegate::menuRect(const QRect &cell) {
    return MenuTableView::menuRect(cell);
}

void PartSaleTableDelegate::paintStatus(QPainter *painter, const QRect &cell,
                                        const QString &status) const {
    // The match is exact, case included: "paid" would get the colours of the other statuses.
    const bool paid = status == QLatin1String("Paid");
    const QFontMetrics metrics(m_pill);
    // The pill is 24 pixels wider than its text but stays 12 pixels inside each cell edge. In a
    // 140-pixel cell, a 70-pixel text gives a 94-pixel pill; a 110-pixel text meets the cap of 116
    // and is elided to 104.
    const int width =
        std::min(metrics.horizontalAdvance(status) + 24, cell.width() - 2 * partSaleCellPaddingX);
    const QRect pill(cell.center().x() - width / 2, cell.center().y() - partSalePillHeight / 2,
                     width, partSalePillHeight);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(paid ? AppTheme::successTint : AppTheme::primaryTint);
    painter->drawRoundedRect(pill, partSalePillHeight / 2.0, partSalePillHeight / 2.0);
    painter->setFont(m_pill);
    painter->setPen(paid ? AppTheme::successText : AppTheme::primary);
    painter->drawText(pill, Qt::AlignCenter,
                      metrics.elidedText(status, Qt::ElideRight, pill.width() - 12));
}

void PartSaleTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    // Cells share the view's painter, so the pen, brush, font and antialiasing set for one must
    // not reach the next.
    painter->save();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // This primitive draws just the background, with its selected and hover looks; the content
    // follows below.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QRect rect = option.rect.adjusted(partSaleCellPaddingX, 0, -partSaleCellPaddingX, 0);
    switch (index.column()) {
    // The pill gets the unpadded cell because paintStatus() takes the padding off itself.
    case PartSaleTableModel::StatusColumn:
        paintStatus(painter, option.rect, index.data(Qt::DisplayRole).toString());
        break;
    case PartSaleTableModel::ActionColumn:
        MenuTableCells::paintAction(painter, option, PartSaleTableModel::isProvisional(index),
                                    m_small);
        break;
    default: {
        const bool bold = index.column() == PartSaleTableModel::BillColumn ||
                          index.column() == PartSaleTableModel::AmountColumn;
        MenuTableCells::paintText(painter, rect, index, bold ? m_bold : m_text);
        break;
    }
    }

    MenuTableCells::paintDividerAndFocus(painter, option);
    painter->restore();
}

// Every column is measured in the bold font, whichever one paints it. The action column has no
// display text, so its "Saving..." is measured instead. An 80-pixel text asks for 80 + 24 + 24 =
// 128 pixels, which leaves room for a pill around it.
QSize PartSaleTableDelegate::sizeHint(const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const {
    const QString text = index.column() == PartSaleTableModel::ActionColumn
                             ? QStringLiteral("Saving...")
                             : index.data(Qt::DisplayRole).toString();
    const int width = QFontMetrics(m_bold).horizontalAdvance(text);
    return QSize(width + 2 * partSaleCellPaddingX + 24,
                 QStyledItemDelegate::sizeHint(option, index).height());
}
