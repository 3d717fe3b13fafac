/*
 * Draws the job-card rows and keeps the number column wide enough for its text. The delegate
 * paints each cell by its column: a coloured pill for the status, an icon for the menu, and
 * shortened text for the others. The table measures the numbers again when its model resets, gains
 * rows, changes data or changes layout. Measuring and painting must agree on font and padding, or
 * numbers would be cut although the column was fitted to them.
 */
#include "screens/jobcards/jobcard_table.h"

#include "core/app_theme.h"
#include "records/lists/menu_table_cells.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/status_badge.h"
#include "screens/jobcards/jobcard_table_model.h"
#include "ui/app_icon.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Used on both sides of a cell when painting and counted twice in fitNumbers, so a change here
// reaches both.
constexpr int kJobCardCellPadding = 12;

// Paints cells entirely by itself, without the base class. The fonts are made once in the
// constructor, since paint runs for each visible cell.
class JobCardTableDelegate : public QStyledItemDelegate {
public:
    explicit JobCardTableDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
        , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
        , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true))
        , m_badge(RecordListParts::rowFont(AppTheme::cardTextPx, true)) {
        // fitNumbers builds this same font to measure with; a change of weight or size belongs in
        // both places.
        m_bold.setWeight(QFont::DemiBold);
        m_badge.setPixelSize(12); // 11.5 rounded: pixel sizes are whole
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The painter is shared between cells, so the pen, brush and font set here are undone by
        // the restore at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, AppTheme::rowSelected);
        const QRect rect = option.rect.adjusted(kJobCardCellPadding, 0, -kJobCardCellPadding, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        switch (index.column()) {
        case JobCardTableModel::StatusColumn: {
            const StatusBadge::Colors colours = StatusBadge::colorsFor(text);
            const QFontMetrics metrics(m_badge);
            // A little slack: the painter's device may shape the text a pixel wider.
            const int width = qMin(rect.width(), metrics.horizontalAdvance(text) + 26);
            // The height of 24 with a corner radius of 12 makes the ends half circles.
            const QRect pill(rect.left(), rect.center().y() - 12, width, 24);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colours.background);
            painter->drawRoundedRect(pill, 12, 12);
            painter->setFont(m_badge);
            painter->setPen(colours.text);
            painter->drawText(pill.adjusted(8, 0, -8, 0), Qt::AlignCenter,
                              metrics.elidedText(text, Qt::ElideRight, pill.width() - 14));
            break;
        }
        case JobCardTableModel::ActionColumn: {
            const QRect button = JobCardTable::menuRect(option.rect);
            // The icon is made for the device's pixel ratio, so it stays sharp on high-density
            // screens.
            const qreal ratio = painter->device()->devicePixelRatioF();
            painter->drawPixmap(button.center().x() - 8, button.center().y() - 8,
                                AppIcon::pixmap(QStringLiteral("more-vertical"),
                                                AppTheme::appBarForeground, 18, ratio));
            break;
        }
        default: {
            const QFont &font = index.column() == JobCardTableModel::JobNoColumn ? m_bold : m_text;
            painter->setFont(font);
            painter->setPen(AppTheme::appBarForeground);
            painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
            break;
        }
        }
        // Drawn last, so that neither the hover fill nor the cell's content covers the divider and
        // the focus mark.
        MenuTableCells::paintDividerAndFocus(painter, option);
        painter->restore();
    }

private:
    QFont m_text;
    QFont m_bold;
    QFont m_badge;
};

} // namespace

// The eight widths follow the order of JobCardTableModel's columns, from the number to the menu; a
// new or moved column needs its width at the same place.
JobCardTable::JobCardTable(QAbstractItemModel *rows, QWidget *parent)
    : MenuTableView(rows, rowHeight, JobCardTableModel::ActionColumn,
                    {numberColumnWidth, 115, 145, 140, 115, 190, 175, 70}, parent) {
    setObjectName(QStringLiteral("jobCardTable"));
    // A view does not take ownership of its delegate, so the table is made its parent.
    setItemDelegate(new JobCardTableDelegate(this));
    // The number column widens to the longest number shown (a quotation's "QJOB-2026-0001"),
    // so that no number is cut while the row has room.
    connect(rows, &QAbstractItemModel::modelReset, this, &JobCardTable::fitNumbers);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &JobCardTable::fitNumbers);
    connect(rows, &QAbstractItemModel::dataChanged, this, &JobCardTable::fitNumbers);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &JobCardTable::fitNumbers);
    // The model may already hold rows, for which no signal will come.
    fitNumbers();
}

void JobCardTable::fitNumbers() {
    const QAbstractItemModel *rows = model();
    if (!rows)
        return;
    QFont bold = RecordListParts::rowFont(AppTheme::listTextPx, true);
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(bold);
    // Starting from the narrowest width makes it the floor, also for an empty list. A number 80
    // pixels wide needs 80 + 24 + 4 = 108 and leaves the column at 115; one of 110 widens it to
    // 138.
    int widest = numberColumnWidth;
    // The first rows decide: a long list keeps one pattern of numbers.
    const int measured = qMin(rows->rowCount(), 500);
    for (int row = 0; row < measured; ++row) {
        const QString number =
            rows->index(row, JobCardTableModel::JobNoColumn).data(Qt::DisplayRole).toString();
        widest = qMax(widest, metrics.horizontalAdvance(number) + 2 * kJobCardCellPadding + 4);
    }
    // An unchanged width is not set again, which spares the view a new layout on each data change.
    if (columnWidth(JobCardTableModel::JobNoColumn) != widest)
        setColumnWidth(JobCardTableModel::JobNoColumn, widest);
}
