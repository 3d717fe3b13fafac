/*
 * Paints each cell in layers: the style's background without text, then the content its column
 * calls for, then the divider and focus frame on top. The fonts are made once in the constructor
 * and shared by paint and sizeHint. Most columns draw the model's display text, but the vehicle
 * cell also reaches through the index to the record, because the plate has no column of its own.
 */
#include "screens/compliance/compliance_table_delegate.h"

#include "core/app_theme.h"
#include "records/lists/menu_table_cells.h"
#include "records/lists/menu_table_view.h"
#include "records/lists/record_list_parts.h"
#include "screens/compliance/compliance_table_model.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int cellPaddingX = 12;

} // namespace

ComplianceTableDelegate::ComplianceTableDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
    , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true))
    , m_small(RecordListParts::rowFont(AppTheme::cardTextPx, false)) {}

// Forwards to the view so that the button's place is defined once; the screen uses this same
// rectangle to position the menu.
QRect ComplianceTableDelegate::menuRect(const QRect &cell) {
    return MenuTableView::menuRect(cell);
}

void ComplianceTableDelegate::paintBackground(QPainter *painter, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // initStyleOption has just filled in the model's text. It is cleared because paint draws the
    // text itself, with its own fonts and eliding.
    opt.text.clear();
    const QWidget *widget = option.widget;
    // A style option may come without a widget, in which case the application's style draws the
    // background.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
}

void ComplianceTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    painter->save();
    paintBackground(painter, option, index);
    const QRect rect = option.rect.adjusted(cellPaddingX, 0, -cellPaddingX, 0);

    switch (index.column()) {
    case ComplianceTableModel::VehicleColumn: {
        const QString name = index.data(Qt::DisplayRole).toString();
        // No record behind the index leaves the plate empty, and the name is then centred alone.
        const ComplianceModel *record = ComplianceTableModel::recordOf(index);
        const QString plate = record ? record->numberPlate : QString();
        const QFontMetrics boldMetrics(m_bold);
        const QFontMetrics smallMetrics(m_small);
        // Name and plate are centred as one block. With line heights of 18 and 14 and a gap of 2
        // the block is 34 tall, so in a 56 pixel row it starts 11 below the top; without a plate
        // it starts at 19.
        const int height =
            boldMetrics.height() +
            (plate.isEmpty() ? 0 : RecordListParts::rowLineGap + smallMetrics.height());
        int top = rect.top() + (rect.height() - height) / 2;
        painter->setFont(m_bold);
        painter->setPen(AppTheme::appBarForeground);
        painter->drawText(QRect(rect.left(), top, rect.width(), boldMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          boldMetrics.elidedText(name, Qt::ElideRight, rect.width()));
        if (!plate.isEmpty()) {
            top += boldMetrics.height() + RecordListParts::rowLineGap;
            painter->setFont(m_small);
            painter->setPen(AppTheme::mutedText);
            painter->drawText(QRect(rect.left(), top, rect.width(), smallMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              smallMetrics.elidedText(plate, Qt::ElideRight, rect.width()));
        }
        break;
    }
    case ComplianceTableModel::ActionColumn:
        // Gets the whole cell through `option`, not the padded `rect`, since menuRect also works
        // from the full cell.
        MenuTableCells::paintAction(painter, option, ComplianceTableModel::isProvisional(index),
                                    m_small);
        break;
    default:
        MenuTableCells::paintText(painter, rect, index,
                                  index.column() == ComplianceTableModel::TotalTaxColumn ? m_bold
                                                                                         : m_text);
        break;
    }

    // Comes last so that the cell's background and content cannot cover the lines.
    MenuTableCells::paintDividerAndFocus(painter, option);
    painter->restore();
}

QSize ComplianceTableDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    // The action column's display text is empty, so the label shown during a create is measured in
    // its place.
    const QString text = index.column() == ComplianceTableModel::ActionColumn
                             ? QStringLiteral("Saving...")
                             : index.data(Qt::DisplayRole).toString();
    const bool bold = index.column() == ComplianceTableModel::VehicleColumn ||
                      index.column() == ComplianceTableModel::TotalTaxColumn;
    const int width = QFontMetrics(bold ? m_bold : m_text).horizontalAdvance(text);
    // Adds the padding paint takes off on both sides: a text 100 wide asks for 124. For the
    // vehicle column only the name is measured, and a plate that is too wide gets elided.
    return QSize(width + 2 * cellPaddingX, QStyledItemDelegate::sizeHint(option, index).height());
}
