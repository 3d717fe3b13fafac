#include "records/lists/menu_table_view.h"

#include "core/app_theme.h"
#include "ui/fixed_height_now.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kMenuButtonSize = 28;
constexpr int kBarRoom = 24; // kept under a table whose sideways bar must show

} // namespace

MenuTableView::MenuTableView(QAbstractItemModel *rows, int rowHeight, int actionColumn,
                             const QList<int> &columnWidths, QWidget *parent)
    : RecordTableView(parent)
    , m_rowHeight(rowHeight)
    , m_actionColumn(actionColumn) {
    setModel(rows);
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
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &MenuTableView::fitHeight,
            Qt::QueuedConnection);
    QHeaderView *header = horizontalHeader();
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QHeaderView::section { background: %1; color: "
                                       "@appBarForeground; font-weight: 600; border: none; "
                                       "border-bottom: 1px solid @divider; padding: 8px 12px; }")
                            .arg(AppTheme::css(AppTheme::historyHeading))));
    for (int column = 0; column < columnWidths.size(); ++column)
        setColumnWidth(column, columnWidths.at(column));
    header->setMinimumSectionSize(80);
    viewport()->installEventFilter(this);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        onMenuButton(index.siblingAtColumn(m_actionColumn));
    });
}

QRect MenuTableView::menuRect(const QRect &cell) {
    return QRect(cell.center().x() - kMenuButtonSize / 2, cell.center().y() - kMenuButtonSize / 2,
                 kMenuButtonSize, kMenuButtonSize);
}

void MenuTableView::fitHeight() {
    if (!model())
        return;
    // The rows' own layout now, rather than on the view's timer (and a paint after it).
    executeDelayedItemsLayout();
    QScrollBar *sideways = horizontalScrollBar();
    const int bar = sideways->maximum() > 0 ? sideways->sizeHint().height() : 0;
    const int header = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
    int height = header + m_rowHeight * model()->rowCount() + bar;
    // Wider than its card, the table keeps its sideways bar on the page's first screen: a bar
    // under a long list's last row would be out of sight, and the last columns with it. The rows
    // then scroll inside the table (the wheel goes on to the page at their end).
    if (bar > 0) {
        if (const QScrollArea *page = enclosingPage(); page && page->widget()) {
            const int top = mapTo(page->widget(), QPoint(0, 0)).y();
            const int room = page->viewport()->height() - top - kBarRoom;
            const int least = header + 3 * m_rowHeight + bar;
            height = std::min(height,
                              std::max(room >= least ? room : page->viewport()->height(), least));
        }
    }
    setFixedHeightNow(this, height);
}

const QScrollArea *MenuTableView::enclosingPage() const {
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *area = qobject_cast<const QScrollArea *>(up))
            return area;
    return nullptr;
}

void MenuTableView::resizeEvent(QResizeEvent *event) {
    RecordTableView::resizeEvent(event);
    QTimer::singleShot(0, this, &MenuTableView::fitHeight);
}

void MenuTableView::showEvent(QShowEvent *event) {
    RecordTableView::showEvent(event);
    QTimer::singleShot(0, this, &MenuTableView::fitHeight);
}

bool MenuTableView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPoint point = release->position().toPoint();
        const QModelIndex index = indexAt(point);
        if (release->button() == Qt::LeftButton && index.isValid() &&
            menuRect(visualRect(index)).contains(point))
            onMenuButton(index);
    }
    return RecordTableView::eventFilter(watched, event);
}

QRect MenuTableView::menuButtonRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    const QModelIndex index = model()->index(row, m_actionColumn);
    if (!offersMenu(index))
        return {};
    return menuRect(visualRect(index));
}

void MenuTableView::onMenuButton(const QModelIndex &index) {
    if (!index.isValid() || index.column() != m_actionColumn || !offersMenu(index))
        return;
    emit menuRequested(index, visualRect(index));
}
