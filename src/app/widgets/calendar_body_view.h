#pragma once

#include "widgets/calendar_rules.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

// The body of the dashboard calendar: the month grid, the week's hour grid or the day's hour rows,
// all painted from the calendar's index (only the period shown) and hit-tested here; no widget per
// cell. Its height follows its width (heightFor). The week grid is at least `weekMinWidth` wide;
// when the view is narrower it is moved sideways by `setScrollX`.
//
// By keys it is one Tab stop with a ring of its own around the focused part: the selected day in
// the month, a day's hour in the week, an hour or one of its entries in the day. Arrows move the
// ring (a day further than the period shown asks for it, `dayMoved`), Enter or Space does what a
// tap there does, PageUp and PageDown ask for the period before or after (`pageRequested`). The
// focused part's description is the view's accessible name.
class CalendarBodyView : public QWidget {
    Q_OBJECT
public:
    static constexpr int monthHeaderHeight = 30;
    static constexpr qreal monthCellRatio = 1.15; // width to height
    static constexpr int timeColumnWidth = 75;
    static constexpr int weekDayWidth = 105;
    // The time column and seven day columns at their narrowest (at least 800).
    static constexpr int weekMinWidth = timeColumnWidth + 7 * weekDayWidth;
    static constexpr int weekHeaderHeight = 38;
    static constexpr int allDayHeight = 40;
    static constexpr int weekRowHeight = 46;
    static constexpr int daySlotMinHeight = 60;
    static constexpr int dayCardHeight = 50;
    static constexpr int monthChips = 2;

    // The colours of an entry: open amber, completed green, a note never saved grey.
    struct Look {
        QColor dot;
        QColor chip;
        QColor fill;
        QColor border;
        QColor text;
    };
    static Look lookOf(const CalendarAppointment &entry);

    explicit CalendarBodyView(QWidget *parent = nullptr);

    void show(const CalendarIndex *index, CalendarViewType view, QDate selected, QDate today);

    CalendarViewType viewType() const { return m_view; }
    int heightFor(int width) const;
    // The width the week grid needs; the view's width in the other views.
    int contentWidth() const;
    void setScrollX(int x);
    // The period's title above the body: when the page scrolls to the ring it keeps the title in
    // sight too while both fit, so that a keyboard user reads which month or day the keys brought.
    void setKeptInSight(QWidget *heading) { m_heading = heading; }

    // Where each part is drawn, for taps and tests (empty when not shown).
    QRect monthCellRect(QDate day) const;
    QRect slotRect(QDate day, int hour) const;
    // What a month cell shows under its day number: the chips' job numbers, then "+N MORE".
    QStringList monthCellLines(QDate day) const;
    // The entries a week cell draws (only its first) or a day slot lists, as indexes.
    QList<int> weekCellEntries(QDate day, int hour) const;
    QList<int> daySlotEntries(int hour) const;
    // Where the keyboard's ring stands (empty while the view has no focus from the keyboard).
    QRect focusRect() const;
    int focusedHour() const { return m_focusHour; }
    // The entry the ring is on in the day view (its index), or -1.
    int focusedEntry() const;

signals:
    void dayTapped(QDate day);
    void entryTapped(int index);
    void slotTapped(QDate day, int hour);
    // Keys: the ring goes to `day`; the period before (-1) or after (1).
    void dayMoved(QDate day);
    void pageRequested(int step);
    // The week grid was moved sideways to show the ring.
    void scrolledTo(int x);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Columns {
        int left = 0;
        int dayWidth = 0;
    };
    Columns weekColumns() const;
    int monthRows() const;
    qreal monthCellHeight() const;
    QList<int> dayRowHeights() const;
    QRect dayCardRect(int hour, int position) const;
    // The day view's stops in their order: each hour with its entries (hour, position), an hour
    // without any as itself (hour, -1).
    QList<std::pair<int, int>> dayStops() const;
    void moveRing(int step);
    void pressRing();
    void ringMoved();

    void paintMonth(QPainter &painter) const;
    void paintWeek(QPainter &painter) const;
    void paintDay(QPainter &painter) const;
    void paintPill(QPainter &painter, const QRect &box, const CalendarAppointment &entry) const;
    void paintDayCard(QPainter &painter, const QRect &box, const CalendarAppointment &entry) const;

    const CalendarIndex *m_index = nullptr;
    CalendarViewType m_view = CalendarViewType::Month;
    QDate m_selected;
    QDate m_today;
    int m_scrollX = 0;
    int m_focusHour = CalendarRules::serviceHour;
    int m_focusPosition = -1; // the entry of the focused hour in the day view; -1: the hour
    bool m_keyboard = false;  // the focus came from the keyboard: the ring shows
    QPointer<QWidget> m_heading;
};
