/*
 * Shows a finance register as a table and paints its cells: plain or bold text, a status badge,
 * and the action cell. The table and its delegate each hold a copy of the same column indices.
 * Both read the bool in the action column, the table to withhold the menu and the delegate to
 * paint the cell, so the two agree on which rows are still saving.
 */
#include "screens/accounts/finance_table.h"

#include "core/app_theme.h"
#include "records/lists/menu_table_cells.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/status_badge.h"

#include <QApplication>
#include <QPainter>

namespace {

// Applied on both sides of text cells and badges, so their left edges line up down the table.
constexpr int financeCellPaddingX = 12;
constexpr int financeBadgeHeight = 24;

} // namespace

FinanceTable::FinanceTable(QAbstractItemModel *rows, Columns columns, QWidget *parent)
    : MenuTableView(rows, rowHeight, columns.action, columns.widths, parent)
    , m_columns(columns) {
    setObjectName(QStringLiteral("financeTable"));
    // `columns` is moved only here, after the base class and m_columns have read it; moved sooner,
    // their lists would be empty.
    setItemDelegate(new FinanceTableDelegate(std::move(columns), this));
}

// The flag is read from the row's action column whichever cell `index` names. A row with no value
// there counts as saved and gets its menu.
bool FinanceTable::offersMenu(const QModelIndex &index) const {
    return !index.siblingAtColumn(m_columns.action).data().toBool();
}

// The fonts are made once here, not at each paint.
FinanceTableDelegate::FinanceTableDelegate(FinanceTable::Columns columns, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_columns(std::move(columns))
    , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
    , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true))
    , m_small(RecordListParts::rowFont(AppTheme::cardTextPx, false))
    , m_badge(RecordListParts::rowFont(AppTheme::cardTextPx, true)) {}

void FinanceTableDelegate::paintStatus(QPainter *painter, const QRect &cell,
                                       const QString &status) const {
    const StatusBadge::Colors colors = StatusBadge::colorsFor(status);
    const QFontMetrics metrics(m_badge);
    // 24 is 12 pixels of padding on either side of the text. In a 140 pixel cell the badge is at
    // most 116 wide: text of 80 gives 104, text of 110 would give 134 and is cut to 116.
    const int width =
        std::min(metrics.horizontalAdvance(status) + 24, cell.width() - 2 * financeCellPaddingX);
    // In a cell 60 tall starting at y 0, the centre is 29 and the badge starts at 17.
    const QRect badge(cell.left() + financeCellPaddingX, cell.center().y() - financeBadgeHeight / 2,
                      width, financeBadgeHeight);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colors.background);
    painter->drawRoundedRect(badge, financeBadgeHeight / 2.0, financeBadgeHeight / 2.0);
    painter->setFont(m_badge);
    painter->setPen(colors.text);
    // The text may use all but 12 pixels of the badge, so a capped badge of 116 elides beyond 104.
    painter->drawText(badge, Qt::AlignCenter,
                      metrics.elidedText(status, Qt::ElideRight, badge.width() - 12));
}

void FinanceTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    // The painter is shared between cells; save and restore keep the pen, brush, font and
    // antialiasing set below from reaching the next one.
    painter->save();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The style paints only the panel, with its selection and hover; the contents are drawn below.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const int column = index.column();
    // A status index of -1 equals no real column, so a register without a status never reaches the
    // badge branch.
    if (column == m_columns.action) {
        MenuTableCells::paintAction(painter, option, index.data().toBool(), m_small);
    } else if (column == m_columns.status) {
        paintStatus(painter, option.rect, index.data().toString());
    } else {
        const QRect rect = option.rect.adjusted(financeCellPaddingX, 0, -financeCellPaddingX, 0);
        MenuTableCells::paintText(painter, rect, index,
                                  m_columns.bold.contains(column) ? m_bold : m_text);
    }
    // Drawn last, so that the cell's panel can't cover the divider or the focus mark.
    MenuTableCells::paintDividerAndFocus(painter, option);
    painter->restore();
}

QSize FinanceTableDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    // The action cell's value is a bool, so its longest words are measured instead.
    const QString text = index.column() == m_columns.action
                             ? QStringLiteral("Saving...")
                             : index.data(Qt::DisplayRole).toString();
    // Bold is used for each column, whichever face paints it. Text of 100 pixels asks for 100 + 24
    // + 24 = 148, which leaves room for a badge's inner padding as well.
    const int width = QFontMetrics(m_bold).horizontalAdvance(text);
    return QSize(width + 2 * financeCellPaddingX + 24,
                 QStyledItemDelegate::sizeHint(option, index).height());
}
