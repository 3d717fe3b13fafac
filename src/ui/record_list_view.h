#pragma once

#include "ui/record_row_delegate.h"

#include <QListView>
#include <QPoint>

// The rows of a record list inside a page's scrolling column: the view is as tall as its rows and
// never scrolls by itself (the page does, and only the rows on screen are painted). Presses,
// drags and the wheel pass on to the page, so that pulling to refresh works over the rows.
//
// A tap reports the part of the row under it. Keys, on the row that has the focus: Enter "View"
// (or the row's own tap), F2 "Edit", Delete "Delete", Space the check box.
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

    void setModel(QAbstractItemModel *model) override;
    // Makes the view as tall as its rows now (it also follows its model by itself).
    void fitHeight();
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    void partActivated(RecordRowDelegate::Part part, const QModelIndex &index);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void fitHeightSoon();
    void hover(const QModelIndex &index, RecordRowDelegate::Part part);

    RecordRowDelegate *m_delegate = nullptr;
    bool m_rowTap = true;
    QPoint m_pressPosition;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_fitPending = false;
    QPersistentModelIndex m_hoveredIndex;
    RecordRowDelegate::Part m_hoveredPart = RecordRowDelegate::Part::None;
};
