#include "screens/compliance/compliance_table.h"

#include "core/app_theme.h"
#include "screens/compliance/compliance_table_delegate.h"
#include "screens/compliance/compliance_table_model.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

ComplianceTable::ComplianceTable(QAbstractItemModel *rows, QWidget *parent)
    : RecordTableView(parent) {
    setObjectName(QStringLiteral("complianceTable"));
    setModel(rows);
    setItemDelegate(new ComplianceTableDelegate(this));
    setRowHeight(rowHeight);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    // A press must not scroll the table under the pointer (the click would miss its cell).
    setAutoScroll(false);
    // Reached with Tab: a click on the menu button leaves no focus frame behind.
    setFocusPolicy(Qt::TabFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wider than its card at narrow windows: the sideways bar shows, and the table grows by it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setProperty("keepsScrollBars", true);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ComplianceTable::fitHeight,
            Qt::QueuedConnection);
    QHeaderView *header = horizontalHeader();
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QHeaderView::section { background: %1; color: "
                                       "@appBarForeground; font-weight: 600; border: none; "
                                       "border-bottom: 1px solid @divider; padding: 8px 12px; }")
                            .arg(AppTheme::css(AppTheme::historyHeading))));
    const int widths[] = {220, 170, 120, 150, 130, 120, 90};
    for (int column = 0; column < int(std::size(widths)); ++column)
        setColumnWidth(column, widths[column]);
    header->setMinimumSectionSize(80);
    // The menu button acts on release, as a button does; Enter opens the current row's menu.
    viewport()->installEventFilter(this);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        onMenuButton(index.siblingAtColumn(ComplianceTableModel::ActionColumn));
    });
}

void ComplianceTable::fitHeight() {
    if (!model())
        return;
    QScrollBar *sideways = horizontalScrollBar();
    const int bar = sideways->maximum() > 0 ? sideways->sizeHint().height() : 0;
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowHeight * model()->rowCount() +
                   2 * frameWidth() + bar);
}

void ComplianceTable::resizeEvent(QResizeEvent *event) {
    RecordTableView::resizeEvent(event);
    QTimer::singleShot(0, this, &ComplianceTable::fitHeight);
}

void ComplianceTable::showEvent(QShowEvent *event) {
    RecordTableView::showEvent(event);
    QTimer::singleShot(0, this, &ComplianceTable::fitHeight);
}

bool ComplianceTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched == viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPoint point = release->position().toPoint();
        const QModelIndex index = indexAt(point);
        if (release->button() == Qt::LeftButton && index.isValid() &&
            ComplianceTableDelegate::menuRect(visualRect(index)).contains(point))
            onMenuButton(index);
    }
    return RecordTableView::eventFilter(watched, event);
}

QRect ComplianceTable::menuButtonRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    const QModelIndex index = model()->index(row, ComplianceTableModel::ActionColumn);
    if (ComplianceTableModel::isProvisional(index))
        return {};
    return ComplianceTableDelegate::menuRect(visualRect(index));
}

void ComplianceTable::onMenuButton(const QModelIndex &index) {
    if (!index.isValid() || index.column() != ComplianceTableModel::ActionColumn)
        return;
    // A row whose create is still running has no server id to edit or delete yet.
    if (ComplianceTableModel::isProvisional(index))
        return;
    emit menuRequested(index, visualRect(index));
}
