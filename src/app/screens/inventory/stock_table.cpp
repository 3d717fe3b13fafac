/*
 * Draws the stock rows with a button in the last column, and reports a click on that button or the
 * activation of a row as menuRequested. Painting, hit test and signal take the button's place from
 * stockMenuRect(), so what is seen and what reacts stay the same. The height is not left to a
 * layout: fitHeight() works it out again after a resize, a show or a change of the sideways scroll
 * range.
 */
#include "screens/inventory/stock_table.h"

#include "core/app_theme.h"
#include "ui/app_icon.h"
#include "ui/column_shares.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

namespace {

// Handed to ColumnShares as the least width for the columns together.
constexpr int stockMinimumWidth = 720;

// Centres a 32-pixel square in the cell. QRect::center() rounds down for even sizes, which the + 1
// makes up for: a 72 by 48 cell at 0, 0 has its centre at 35, 23, so the square starts at 20, 8
// and leaves 20 pixels at both sides and 8 above and below.
QRect stockMenuRect(const QRect &cell) {
    const int side = 32;
    return QRect(cell.center().x() - side / 2 + 1, cell.center().y() - side / 2 + 1, side, side);
}

// Qt's cells, and the menu button in the action column.
class StockCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The line is drawn at the top of a row, so the first row goes without: the header's
        // bottom border is already there.
        if (index.row() > 0)
            painter->fillRect(QRect(option.rect.left(), option.rect.top(), option.rect.width(), 1),
                              AppTheme::divider);
        if (index.column() != StockTable::ActionColumn) {
            // The option is const, so the changes go into a copy. Without the focus flag Qt draws
            // no focus frame around the current cell.
            QStyleOptionViewItem cell = option;
            cell.state &= ~QStyle::State_HasFocus;
            cell.rect.adjust(12, 0, -8, 0);
            QStyledItemDelegate::paint(painter, cell, index);
            return;
        }
        // 32 pixels less 7 at both sides leaves 18, the size the icon is asked for, so it is not
        // scaled. The device pixel ratio keeps it sharp on dense screens.
        const QRect button = stockMenuRect(option.rect).adjusted(7, 7, -7, -7);
        painter->drawPixmap(button, AppIcon::pixmap(QStringLiteral("more-vertical"),
                                                    AppTheme::appBarForeground, 18,
                                                    painter->device()->devicePixelRatioF()));
    }
};

} // namespace

StockTable::StockTable(QAbstractItemModel *rows, QWidget *parent)
    : RecordTableView(parent) {
    setObjectName(QStringLiteral("stockTable"));
    setModel(rows);
    setItemDelegate(new StockCellDelegate(this));
    setRowHeight(rowHeight);
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoScroll(false);
    setFocusPolicy(Qt::TabFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setProperty("keepsScrollBars", true);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QHeaderView::section { background: %1; color: "
                                       "@appBarForeground; font-weight: 600; border: none; "
                                       "border-bottom: 1px solid @divider; padding: 8px 12px; }")
                            .arg(AppTheme::css(AppTheme::historyHeading))));
    // A sideways bar that comes or goes changes the height needed. Queued, so that the table is
    // not resized in the middle of its own layout.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &StockTable::fitHeight,
            Qt::QueuedConnection);
    // Mouse events go to the viewport and not to the table, so the table has to watch it.
    viewport()->installEventFilter(this);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        // The activated cell can be in another column; its row's action cell is taken, so the menu
        // opens at the button.
        const QModelIndex action = index.siblingAtColumn(ActionColumn);
        emit menuRequested(action, stockMenuRect(visualRect(action)));
    });
    setColumnWidth(ActionColumn, actionWidth);
    // The cells' text is inset by 12 and 8 pixels.
    ColumnShares::follow(this, {{ActionColumn}, stockMinimumWidth, 20});
}

// Header, rows, frame and bar added up: three rows give 144 pixels plus the header, and the bar if
// there is one. Setting the height causes another resize and another call, which ends there
// because the same height resizes nothing.
void StockTable::fitHeight() {
    if (!model())
        return;
    QScrollBar *sideways = horizontalScrollBar();
    const int bar = sideways->maximum() > 0 ? sideways->sizeHint().height() : 0;
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowHeight * model()->rowCount() +
                   2 * frameWidth() + bar);
}

// Gives an empty rectangle without a model or for a row outside it.
QRect StockTable::menuButtonRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    return stockMenuRect(visualRect(model()->index(row, ActionColumn)));
}

void StockTable::resizeEvent(QResizeEvent *event) {
    RecordTableView::resizeEvent(event);
    // Waits for the event loop, since fixing the height inside the resize would start a nested
    // one.
    QTimer::singleShot(0, this, &StockTable::fitHeight);
}

void StockTable::showEvent(QShowEvent *event) {
    RecordTableView::showEvent(event);
    // A table filled while hidden gets its height once it is shown.
    QTimer::singleShot(0, this, &StockTable::fitHeight);
}

bool StockTable::eventFilter(QObject *watched, QEvent *event) {
    // The menu button acts on release, as a button does.
    if (watched == viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPoint point = release->position().toPoint();
        const QModelIndex index = indexAt(point);
        // The column test comes first, then the 32-pixel square, so a click beside the button in
        // the same cell does nothing.
        if (release->button() == Qt::LeftButton && index.isValid() &&
            index.column() == ActionColumn && stockMenuRect(visualRect(index)).contains(point))
            emit menuRequested(index, stockMenuRect(visualRect(index)));
    }
    // The release is passed on even after the signal, so the view's own handling still runs.
    return RecordTableView::eventFilter(watched, event);
}
