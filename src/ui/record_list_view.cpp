#include "ui/record_list_view.h"

#include "ui/fixed_height_now.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWheelEvent>

using Part = RecordRowDelegate::Part;

RecordListView::RecordListView(QWidget *parent)
    : QListView(parent) {
    setObjectName(QStringLiteral("recordListView"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setUniformItemSizes(true);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setAutoScroll(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The focused row carries the focus frame; a ring around the whole list would only repeat it.
    setProperty("ownFocusMark", true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The card behind shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setAccessibleDescription(QStringLiteral("Enter: view, F2: edit, Delete: delete"));
    fitHeight();
}

bool RecordListView::event(QEvent *event) {
    // Qt lays every row out again at once on a style change, which a list gets each time it is
    // moved under another parent (a page puts its rows into their card): with thousands of rows
    // that doubles a page's first show. The rows are laid out at the next layout pass instead,
    // once. (Both scroll modes are set here, so the style has nothing else to tell the view.)
    if (event->type() == QEvent::StyleChange) {
        scheduleDelayedItemsLayout();
        return QAbstractScrollArea::event(event);
    }
    return QListView::event(event);
}

void RecordListView::setRowDelegate(RecordRowDelegate *delegate) {
    m_delegate = delegate;
    setItemDelegate(delegate);
    fitHeight();
}

QRect RecordListView::partRect(const QModelIndex &index, Part part) const {
    if (!m_delegate || !index.isValid())
        return {};
    return m_delegate->partRect(visualRect(index), index, part);
}

void RecordListView::setModel(QAbstractItemModel *model) {
    QListView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &RecordListView::fitHeight);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RecordListView::fitHeight);
    // A search removes and inserts rows range by range: the height follows once, after them.
    connect(model, &QAbstractItemModel::rowsInserted, this, &RecordListView::fitHeightSoon);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RecordListView::fitHeightSoon);
    fitHeight();
}

void RecordListView::fitHeight() {
    m_fitPending = false;
    // The rows' own layout, which the view would otherwise do on a timer of its own, and paint
    // once more after it. A view not shown yet is laid out as it shows (its font may still
    // change with its styling): laying it out now would only be done again.
    if (isVisible())
        executeDelayedItemsLayout();
    const int rows = model() ? model()->rowCount() : 0;
    const int rowHeight = m_delegate ? m_delegate->rowHeight() : 0;
    setFixedHeightNow(this, rows * rowHeight + 2 * frameWidth());
}

void RecordListView::fitHeightSoon() {
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &RecordListView::fitHeight, Qt::QueuedConnection);
}

void RecordListView::scrollTo(const QModelIndex &index, ScrollHint) {
    // The page scrolls, not the view: bring the row into the page's view.
    const QRect rect = visualRect(index);
    if (rect.isEmpty())
        return;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(up);
        if (!area || !area->widget())
            continue;
        const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 1);
        return;
    }
}

void RecordListView::hover(const QModelIndex &index, Part part) {
    if (m_hoveredIndex == index && m_hoveredPart == part)
        return;
    const QPersistentModelIndex old = m_hoveredIndex;
    m_hoveredIndex = index;
    m_hoveredPart = part;
    if (m_delegate)
        m_delegate->setHovered(m_hoveredIndex, part);
    if (old.isValid())
        viewport()->update(visualRect(old));
    if (index.isValid())
        viewport()->update(visualRect(index));
    const bool pointing = part != Part::None && part != (m_rowTap ? Part::None : Part::Row);
    viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RecordListView::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    m_dragged = false;
    m_pressPosition = event->position().toPoint();
    const QModelIndex index = indexAt(m_pressPosition);
    if (index.isValid()) {
        setFocus(Qt::MouseFocusReason);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    // The page may start a drag (scrolling, pull-to-refresh) from here.
    event->ignore();
}

void RecordListView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (m_pressed && (pos - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        m_dragged = true;
    const QModelIndex index = indexAt(pos);
    hover(index, index.isValid() && m_delegate ? m_delegate->partAt(visualRect(index), index, pos)
                                               : Part::None);
    event->ignore();
}

void RecordListView::mouseReleaseEvent(QMouseEvent *event) {
    const bool tap = m_pressed && !m_dragged && event->button() == Qt::LeftButton;
    m_pressed = false;
    event->ignore();
    if (!tap || !m_delegate)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    const Part part = m_delegate->partAt(visualRect(index), index, pos);
    if (part == Part::None || (part == Part::Row && !m_rowTap))
        return;
    emit partActivated(part, index);
}

void RecordListView::mouseDoubleClickEvent(QMouseEvent *event) {
    // A second tap is one more tap, as on the page around.
    mousePressEvent(event);
}

void RecordListView::keyPressEvent(QKeyEvent *event) {
    const QModelIndex index = currentIndex();
    Part part = Part::None;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        part = m_rowTap ? Part::Row : Part::View;
        break;
    case Qt::Key_F2:
        part = Part::Edit;
        break;
    case Qt::Key_Delete:
        part = Part::Delete;
        break;
    case Qt::Key_Space:
        part = Part::CheckBox;
        break;
    default:
        QListView::keyPressEvent(event);
        return;
    }
    if (index.isValid() && m_delegate && m_delegate->offers(part, index)) {
        emit partActivated(part, index);
        event->accept();
        return;
    }
    event->ignore();
}

void RecordListView::wheelEvent(QWheelEvent *event) {
    event->ignore();
}

void RecordListView::leaveEvent(QEvent *event) {
    hover({}, Part::None);
    QListView::leaveEvent(event);
}
