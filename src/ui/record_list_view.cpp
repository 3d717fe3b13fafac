#include "ui/record_list_view.h"

#include "ui/fixed_height_now.h"
#include "ui/popup_menu.h"
#include "ui/record_list_model.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolTip>
#include <QWheelEvent>
#include <exception>
#include <utility>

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
    setAccessibleDescription(
        QStringLiteral("Enter: view, F2: edit, Delete: delete, Right or Tab: the row's buttons,"
                       " Menu or Shift+F10: the row's actions"));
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
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            &RecordListView::keepCurrentOverReset);
    connect(model, &QAbstractItemModel::modelReset, this, &RecordListView::fitHeight);
    connect(model, &QAbstractItemModel::modelReset, this,
            &RecordListView::restoreCurrentAfterReset);
    connect(model, &QAbstractItemModel::dataChanged, this, &RecordListView::rowPartsChanged);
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

void RecordListView::keepCurrentOverReset() {
    const QModelIndex current = currentIndex();
    m_currentIdOverReset =
        current.isValid() ? current.data(RecordListModelBase::IdRole) : QVariant();
}

void RecordListView::restoreCurrentAfterReset() {
    const QVariant id = std::exchange(m_currentIdOverReset, QVariant());
    if (!id.isValid() || id.toString().isEmpty() || !model())
        return;
    const QModelIndexList found =
        model()->match(model()->index(0, 0), RecordListModelBase::IdRole, id, 1, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    // Where the keyboard was: the next Down goes on from there, and the page does not scroll.
    selectionModel()->setCurrentIndex(found.first(), QItemSelectionModel::NoUpdate);
}

void RecordListView::rowPartsChanged() {
    viewport()->update();
    if (!m_delegate)
        return;
    if (m_focusedPart != Part::None && focusedPart() == Part::None)
        focusPart(currentIndex(), Part::None);
    // The pointer's tooltip names a button that no longer shows.
    if (QToolTip::isVisible() && int(m_hoveredPart) >= int(Part::View) &&
        (!m_hoveredIndex.isValid() ||
         !m_delegate->actionsOf(m_hoveredIndex).contains(m_hoveredPart)))
        QToolTip::hideText();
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

RecordRowDelegate::Part RecordListView::focusedPart() const {
    // A row that no longer shows the button (a paid invoice's Pay Now) has the row focused again.
    const QModelIndex index = currentIndex();
    if (!m_delegate || m_focusedPart == Part::None || !index.isValid() || m_focusedIndex != index ||
        !m_delegate->actionsOf(index).contains(m_focusedPart))
        return Part::None;
    return m_focusedPart;
}

void RecordListView::focusPart(const QModelIndex &index, Part part) {
    if (m_focusedIndex.isValid())
        viewport()->update(visualRect(m_focusedIndex));
    m_focusedIndex = index;
    m_focusedPart = part;
    if (m_delegate)
        m_delegate->setFocusedPart(m_focusedIndex, part);
    if (!index.isValid())
        return;
    viewport()->update(visualRect(index));
    // The ringed button says what it does, as its tooltip does under the pointer.
    const QString name =
        part == Part::None || !m_delegate ? QString() : m_delegate->tooltipOf(part);
    if (accessibleName() != name) {
        setAccessibleName(name);
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    const QRect button = partRect(index, part);
    if (name.isEmpty() || button.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    scrollTo(index);
    QToolTip::showText(viewport()->mapToGlobal(button.bottomLeft()), name, viewport(), button);
}

bool RecordListView::stepFocusedPart(int step, bool toRow) {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !m_delegate)
        return false;
    const QList<Part> actions = m_delegate->actionsOf(index);
    const int at = int(actions.indexOf(focusedPart())); // -1: the row
    const int to = at + step;
    if (to < (toRow ? -1 : 0) || to >= actions.size())
        return false;
    focusPart(index, to < 0 ? Part::None : actions.at(to));
    return true;
}

bool RecordListView::focusNextPrevChild(bool next) {
    // Tab walks the current row's buttons before it leaves the list; leaving, the ring goes.
    if (hasFocus() && stepFocusedPart(next ? 1 : -1, true))
        return true;
    if (hasFocus() && m_focusedPart != Part::None)
        focusPart(currentIndex(), Part::None);
    return QListView::focusNextPrevChild(next);
}

void RecordListView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QListView::currentChanged(current, previous);
    // Up and Down keep the ring on the same button where the next row shows it.
    const Part kept = m_delegate && current.isValid() && m_focusedPart != Part::None &&
                              m_delegate->actionsOf(current).contains(m_focusedPart)
                          ? m_focusedPart
                          : Part::None;
    if (kept != Part::None || m_focusedPart != Part::None)
        focusPart(current, kept);
}

void RecordListView::keyPressEvent(QKeyEvent *event) {
    const QModelIndex index = currentIndex();
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        if (index.isValid())
            openActionsMenu(index);
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier &&
        (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        stepFocusedPart(event->key() == Qt::Key_Right ? 1 : -1, true);
        event->accept();
        return;
    }
    const Part focused = focusedPart();
    Part part = Part::None;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        part = focused != Part::None ? focused : m_rowTap ? Part::Row : Part::View;
        break;
    case Qt::Key_F2:
        part = Part::Edit;
        break;
    case Qt::Key_Delete:
        part = Part::Delete;
        break;
    case Qt::Key_Space:
        part = focused != Part::None ? focused : Part::CheckBox;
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

void RecordListView::contextMenuEvent(QContextMenuEvent *event) {
    // The menu key reaches here too on some platforms, after its key press opened the menu.
    const QModelIndex index =
        event->reason() == QContextMenuEvent::Keyboard ? currentIndex() : indexAt(event->pos());
    if (index.isValid())
        openActionsMenu(index);
    event->accept();
}

QCoro::Task<> RecordListView::openActionsMenu(QPersistentModelIndex index) {
    if (m_menuOpen || !m_delegate || !index.isValid())
        co_return;
    try {
        QPointer<RecordListView> self(this);
        const QList<Part> actions = m_delegate->actionsOf(index);
        if (actions.isEmpty())
            co_return;
        QList<PopupMenuItem> items;
        for (Part part : actions) {
            PopupMenuItem item;
            item.value = QString::number(int(part));
            item.text = m_delegate->tooltipOf(part);
            items.append(item);
        }
        // Under the row, from its first button.
        const QRect row = visualRect(index);
        PopupMenuOptions options;
        options.offset = QPoint(partRect(index, actions.constFirst()).left(), row.bottom());
        m_menuOpen = true;
        const std::optional<QString> chosen =
            co_await showPopupMenu(viewport(), std::move(items), options);
        if (!self)
            co_return;
        m_menuOpen = false;
        if (!chosen || !index.isValid())
            co_return;
        const Part part = Part(chosen->toInt());
        if (m_delegate && m_delegate->offers(part, index))
            emit partActivated(part, index);
    } catch (const std::exception &) {
        // A menu opened from a key must not lose an exception.
    }
}

void RecordListView::wheelEvent(QWheelEvent *event) {
    event->ignore();
}

void RecordListView::leaveEvent(QEvent *event) {
    hover({}, Part::None);
    QListView::leaveEvent(event);
}
