#include "screens/jobcards/jobcard_table.h"

#include "core/app_theme.h"
#include "screens/jobcards/jobcard_table_model.h"
#include "ui/app_icon.h"
#include "widgets/record_list_parts.h"
#include "widgets/status_badge.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

constexpr int kJobCardCellPadding = 12;
constexpr int kJobCardMenuSize = 28;

class JobCardTableDelegate : public QStyledItemDelegate {
public:
    explicit JobCardTableDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
        , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
        , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true))
        , m_badge(RecordListParts::rowFont(AppTheme::cardTextPx, true)) {
        m_bold.setWeight(QFont::DemiBold);
        m_badge.setPixelSize(12); // 11.5 rounded: pixel sizes are whole
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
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
            const int width = qMin(rect.width(), metrics.horizontalAdvance(text) + 20);
            const QRect pill(rect.left(), rect.center().y() - 12, width, 24);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colours.background);
            painter->drawRoundedRect(pill, 12, 12);
            painter->setFont(m_badge);
            painter->setPen(colours.text);
            painter->drawText(pill.adjusted(10, 0, -10, 0), Qt::AlignCenter,
                              metrics.elidedText(text, Qt::ElideRight, pill.width() - 20));
            break;
        }
        case JobCardTableModel::ActionColumn: {
            const QRect button = JobCardTable::menuRect(option.rect);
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
        painter->setPen(AppTheme::divider);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(AppTheme::primary);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    QFont m_text;
    QFont m_bold;
    QFont m_badge;
};

} // namespace

JobCardTable::JobCardTable(QAbstractItemModel *rows, QWidget *parent)
    : RecordTableView(parent) {
    setObjectName(QStringLiteral("jobCardTable"));
    setModel(rows);
    setItemDelegate(new JobCardTableDelegate(this));
    setRowHeight(rowHeight);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoScroll(false);
    setFocusPolicy(Qt::TabFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setProperty("keepsScrollBars", true);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &JobCardTable::fitHeight,
            Qt::QueuedConnection);
    QHeaderView *header = horizontalHeader();
    header->setStyleSheet(
        AppTheme::sheet(QStringLiteral("QHeaderView::section { background: %1; color: "
                                       "@appBarForeground; font-weight: 600; border: none; "
                                       "border-bottom: 1px solid @divider; padding: 8px 12px; }")
                            .arg(AppTheme::css(AppTheme::historyHeading))));
    const int widths[] = {115, 100, 150, 140, 105, 170, 165, 70};
    for (int column = 0; column < int(std::size(widths)); ++column)
        setColumnWidth(column, widths[column]);
    header->setMinimumSectionSize(80);
    viewport()->installEventFilter(this);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        const QModelIndex action = index.siblingAtColumn(JobCardTableModel::ActionColumn);
        emit menuRequested(action, menuRect(visualRect(action)));
    });
}

QRect JobCardTable::menuRect(const QRect &cell) {
    return QRect(cell.center().x() - kJobCardMenuSize / 2, cell.center().y() - kJobCardMenuSize / 2,
                 kJobCardMenuSize, kJobCardMenuSize);
}

void JobCardTable::fitHeight() {
    if (!model())
        return;
    QScrollBar *sideways = horizontalScrollBar();
    const int bar = sideways->maximum() > 0 ? sideways->sizeHint().height() : 0;
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowHeight * model()->rowCount() +
                   2 * frameWidth() + bar);
}

void JobCardTable::resizeEvent(QResizeEvent *event) {
    RecordTableView::resizeEvent(event);
    QTimer::singleShot(0, this, &JobCardTable::fitHeight);
}

void JobCardTable::showEvent(QShowEvent *event) {
    RecordTableView::showEvent(event);
    QTimer::singleShot(0, this, &JobCardTable::fitHeight);
}

QRect JobCardTable::menuButtonRect(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount())
        return {};
    return menuRect(visualRect(model()->index(row, JobCardTableModel::ActionColumn)));
}

bool JobCardTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched == viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPoint point = release->position().toPoint();
        const QModelIndex index = indexAt(point);
        if (release->button() == Qt::LeftButton && index.isValid() &&
            index.column() == JobCardTableModel::ActionColumn &&
            menuRect(visualRect(index)).contains(point))
            emit menuRequested(index, menuRect(visualRect(index)));
    }
    return RecordTableView::eventFilter(watched, event);
}
