#pragma once

#include "ui/record_row_delegate.h"

#include <QCoroTask>
#include <QListView>
#include <QPoint>

// The rows of a record list inside a page's scrolling column: the view is as tall as its rows and
// never scrolls by itself (the page does, and only the rows on screen are painted). Presses,
// drags and the wheel pass on to the page, so that pulling to refresh works over the rows.
//
// A tap reports the part of the row under it. Keys, on the row that has the focus: Enter "View"
// (or the row's own tap), F2 "Edit", Delete "Delete", Space the check box. The row's buttons are
// reached by keys as well: Right or Tab moves a ring from the row onto its buttons, one by one
// (Tab past the last one leaves the list), Left or Shift+Tab back; Enter or Space then presses the
// ringed button; the menu key or Shift+F10 offers the row's buttons as a menu of their tooltips.
// While a button is ringed, its tooltip shows beside it and is the list's accessible name.
class RecordListView : public QListView {
    Q_OBJECT
public:
    explicit RecordListView(QWidget *parent = nullptr);

    RecordRowDelegate *rowDelegate() const { return m_delegate; }
    // The view does not own the delegate; give it a parent.
    void setRowDelegate(RecordRowDelegate *delegate);
    // Whether a tap on the row itself (not on one of its parts) is reported.
    void setRowTapEnabled(bool enabled) { m_rowTap = enabled; }
    bool isRowTapEnabled() const { return m_rowTap; }

    // Where `part` of the row at `index` stands, in the viewport's coordinates; empty when the
    // row does not show it.
    QRect partRect(const QModelIndex &index, RecordRowDelegate::Part part) const;
    // The button of the current row the keyboard is on; None: the row itself.
    RecordRowDelegate::Part focusedPart() const;

    void setModel(QAbstractItemModel *model) override;
    // Makes the view as tall as its rows now (it also follows its model by itself).
    void fitHeight();
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // Repaints the rows after a change of which buttons they show (nothing in the model changed):
    // a ringed button that went puts the ring back on its row, and a tooltip of a button that
    // went goes with it.
    void rowPartsChanged();

signals:
    void partActivated(RecordRowDelegate::Part part, const QModelIndex &index);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fitHeightSoon();
    void hover(const QModelIndex &index, RecordRowDelegate::Part part);
    // Moves the ring `step` buttons on (negative: back) along the current row; false when that
    // leads off the row's buttons (the row itself counts before the first one when `toRow`).
    bool stepFocusedPart(int step, bool toRow);
    void focusPart(const QModelIndex &index, RecordRowDelegate::Part part);
    QCoro::Task<> openActionsMenu(QPersistentModelIndex index);
    // A reload (a reset) keeps the current row: the one with the same record id, if still there.
    void keepCurrentOverReset();
    void restoreCurrentAfterReset();

    RecordRowDelegate *m_delegate = nullptr;
    bool m_rowTap = true;
    QPoint m_pressPosition;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_fitPending = false;
    QPersistentModelIndex m_hoveredIndex;
    RecordRowDelegate::Part m_hoveredPart = RecordRowDelegate::Part::None;
    QPersistentModelIndex m_focusedIndex;
    RecordRowDelegate::Part m_focusedPart = RecordRowDelegate::Part::None;
    bool m_menuOpen = false;
    QVariant m_currentIdOverReset;
};
