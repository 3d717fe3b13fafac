#pragma once

#include <QObject>
#include <QPointer>

class QScrollArea;
class QScrollBar;
class QWidget;

// Keeps a view's sideways scroll bar in sight. A wide view (a table, the calendar's week) that
// stands taller than the page scrolling it up and down has its sideways bar below its last row,
// out of sight until the page is scrolled to the view's end. While part of the view is in sight
// and its bar is not, a second bar, in step with the first, lies along the bottom of the view's
// visible part. The view's own bar stays where it is; nothing takes focus.
//
// Object name for tests: "scrollBarInSight" (a child of the view).
class ScrollBarInSight : public QObject {
    Q_OBJECT
public:
    // `bar` scrolls `view` sideways: the view's own bar or one beside it. What is made here is
    // owned by the view.
    static ScrollBarInSight *install(QWidget *view, QScrollBar *bar);

    // The bar that follows the page (hidden while the view's own bar is in sight).
    QScrollBar *follower() const { return m_follower; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScrollBarInSight(QWidget *view, QScrollBar *bar);
    // The page: the nearest scroll area around the view. Found again when the view moves to
    // another parent.
    void findPage();
    void place();

    QWidget *m_view;
    QPointer<QScrollBar> m_bar;
    QScrollBar *m_follower;
    QPointer<QScrollArea> m_page;
    QList<QPointer<QWidget>> m_watched;
};
