#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractButton;
class QScrollArea;
class QToolButton;

// Makes a row that scrolls sideways without a scroll bar reachable by the mouse: a sideways wheel,
// or the wheel with Shift held, over it moves it sideways (and passes on to the page once the row
// can go no further that way), while a plain wheel scrolls the page; a round arrow button at each
// end moves it by most of its width while more lies beyond that end, and a drag moves it with the
// pointer (a drag that starts on a button of the row does not press it).
// Object names: "stripScrollLeft", "stripScrollRight".
class StripScroll : public QObject {
    Q_OBJECT
public:
    // Watches `area` (the object is its child).
    static StripScroll *install(QScrollArea *area);

    // A control in the row that a drag may start on (the row's own parts need nothing).
    void watch(QWidget *part);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StripScroll(QScrollArea *area);
    QToolButton *makeArrow(bool right);
    void follow();
    void step(int direction);
    bool wheel(QEvent *event);

    QScrollArea *m_area;
    QToolButton *m_left;
    QToolButton *m_right;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
    int m_pressValue = 0;
};
