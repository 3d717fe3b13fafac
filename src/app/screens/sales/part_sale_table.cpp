#include "screens/sales/part_sale_table.h"

#include "core/app_theme.h"
#include "screens/sales/part_sale_table_delegate.h"
#include "screens/sales/part_sale_table_model.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

PartSaleTable::PartSaleTable(QAbstractItemModel *rows, QWidget *parent)
    : RecordTableView(parent) {
    setObjectName(QStringLiteral("partSaleTable"));
    setModel(rows);
    setItemDelegate(new PartSaleTableDelegate(this));
    setRowHeight(rowHeight);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    // A press must not scroll the table under the pointer (the click would miss its cell).
    setAutoScroll(false);
    setFocusPolicy(Qt::TabFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wider than its card at narrow windows: the sideways bar shows, and the table grows by it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setProperty("keepsScrollBars", true);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &PartSaleTable::fitHeight,
            Qt::QueuedConnection);
    QHeaderView *header = horizontalHeader();
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QHeaderView::section { background: %1; color: "
                                       "@appBarForeground; font-weight: 600; border: none; "
                                       "border-bottom: 1px solid @divider; padding: 8px 12px; }")
                            .arg(AppTheme::css(AppTheme::historyHeading))));
    const int widths[] = {150, 220, 130, 140, 120, 140, 80};
    for (int column = 0; column < int(std::size(widths)); ++column)
        setColumnWidth(column, widths[column]);
    header->setMinimumSectionSize(80);
    viewport()->installEventFilter(this);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        onMenuButton(index.siblingAtColumn(PartSaleTableModel::ActionColumn));
    });
}

void PartSaleTable::fitHeight() {
    if (!model())
        return;
    QScrollBar *sideways = horizontalScrollBar();
    const int bar = sideways->maximum() > 0 ? sideways->sizeHint().height() : 0;
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowHeight * model()->rowCount() +
                   2 * frameWidth() + bar);
}

void PartSaleTable::resizeEvent(QResizeEvent *event) {
    RecordTableView::resizeEvent(event);
    QTimer::singleShot(0, this, &PartSaleTable::fitHeight);
}

void PartSaleTable::showEvent(QShowEvent *event) {
    RecordTableView::showEvent(event);
    QTimer::singleShot(0, this, &PartSaleTable::fitHeight);
}

bool PartSaleTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched == viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPoint point = release->position().toPoint();
        const QModelIndex index = indexAt(point);
        if (release->button() == Qt::LeftButton && index.isValid() &&
            PartSaleTableDelegate::menuRect(visualRect(index)).contains(point))
            onMenuButton(index);
    }
    return RecordTableView::eventFilter(watched, event);
}

QRect PartSaleTable::menuButtonRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    const QModelIndex index = model()->index(row, PartSaleTableModel::ActionColumn);
    if (PartSaleTableModel::isProvisional(index))
        return {};
    return PartSaleTableDelegate::menuRect(visualRect(index));
}

void PartSaleTable::onMenuButton(const QModelIndex &index) {
    if (!index.isValid() || index.column() != PartSaleTableModel::ActionColumn ||
        PartSaleTableModel::isProvisional(index))
        return;
    emit menuRequested(index, visualRect(index));
}
