#pragma once

#include "widgets/calendar_rules.h"

#include <QColor>
#include <QDate>
#include <QRect>
#include <QStringList>
#include <QWidget>

// The body of the dashboard calendar: the month grid, the week's hour grid or the day's hour rows,
// all painted from the calendar's index (only the period shown) and hit-tested here; no widget per
// cell. Its height follows its width (heightFor). The week grid is at least `weekMinWidth` wide;
// when the view is narrower it is moved sideways by `setScrollX`.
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

    // Where each part is drawn, for taps and tests (empty when not shown).
    QRect monthCellRect(QDate day) const;
    QRect slotRect(QDate day, int hour) const;
    // What a month cell shows under its day number: the chips' job numbers, then "+N MORE".
    QStringList monthCellLines(QDate day) const;
    // The entries a week cell draws (only its first) or a day slot lists, as indexes.
    QList<int> weekCellEntries(QDate day, int hour) const;
    QList<int> daySlotEntries(int hour) const;

signals:
    void dayTapped(QDate day);
    void entryTapped(int index);
    void slotTapped(QDate day, int hour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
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
};
