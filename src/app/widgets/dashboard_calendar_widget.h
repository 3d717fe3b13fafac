#pragma once

#include "widgets/calendar_rules.h"

#include <QCoroTask>
#include <QDate>
#include <QFrame>
#include <QList>
#include <QPointer>

class CalendarBodyView;
class JobCardProvider;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollBar;
class ServiceProvider;

// The "Calendar" card at the foot of the dashboard: the services (10:00 to 12:00 of their day) and
// job cards (14:00 to 16:00) of their holders, with the appointments noted here, in a month, week
// or day view, a bar that moves through time and switches the view, and the two dialogs
// (widgets/calendar_dialogs.h). It reads the two holders of the scope it sits in (looking them up
// starts their loads) and redraws when either notifies; the entries are gathered and indexed once
// per change of a source or of the month shown, never per paint, on a worker when the lists are
// long (the card is drawn meanwhile with what it last gathered, and again when the gathering
// arrives). Notes live as long as the card and are never sent.
//
// Object names: "dashboardCalendar", "calendarTitle", "calendarRange", "calendarPrevious",
// "calendarToday", "calendarNext", "calendarMonth", "calendarWeek", "calendarDay" (property
// "current"), "calendarBody" (CalendarBodyView), "calendarScroll".
class DashboardCalendarWidget : public QFrame {
    Q_OBJECT
public:
    // The width from which the control bar stands on one line.
    static constexpr int wideControlBar = 650;
    // Lists holding together at least this many records are gathered on a worker: at 5,000
    // services and 5,000 job cards a gathering holds a thread for about 4 ms, at 50,000 for 50.
    static constexpr qsizetype gatherOffThreadFrom = 2000;

    explicit DashboardCalendarWidget(QWidget *parent = nullptr);
    ~DashboardCalendarWidget() override;

    CalendarViewType viewType() const { return m_view; }
    QDate selectedDate() const { return m_selected; }
    const QList<CalendarAppointment> &localAppointments() const { return m_local; }
    // The gathered entries of the selected month's weeks (brought up to date first).
    const CalendarIndex &index();
    // A gathering runs on a worker; index() holds the one before it until it arrives.
    bool isGathering() const { return m_gathering; }
    CalendarBodyView *body() const { return m_body; }

    void setViewType(CalendarViewType view);
    void navigatePrevious();
    void navigateToday();
    void navigateNext();
    void selectDay(QDate day);

    // The dialogs of a slot and an entry (what a tap opens).
    QCoro::Task<> openQuickBook(QDate day, int hour);
    QCoro::Task<> openDetails(int entryIndex);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followHolders();
    void sourcesChanged();
    // Gathers again when a source changed since the last gathering.
    void refreshIndex();
    // Gathers the lists' entries of `days` on a worker and takes them when they arrive, unless
    // another gathering started since.
    QCoro::Task<> gatherOffThread(QList<ServiceModel> services, QList<JobCardModel> jobCards,
                                  std::pair<QDate, QDate> days, bool shareable);
    void rebuild();
    void placeControls(bool wide);
    void fitBody();

    CalendarViewType m_view = CalendarViewType::Month;
    QDate m_selected;
    QList<CalendarAppointment> m_local;

    QPointer<ServiceProvider> m_services;
    QPointer<JobCardProvider> m_jobCards;
    // The two lists as their journals stood at the last gathering (serial and revision each);
    // empty when a list has no journal.
    QList<quint64> sourceStamps() const;
    // Set by a notification that changed a source; the next drawing gathers again.
    bool m_indexStale = true;
    QList<quint64> m_gathered;
    // Only the weeks of the selected month are gathered (CalendarRules::gatheredDays): a page of
    // thousands of records gathers what it can show, and again when the month changes.
    std::pair<QDate, QDate> m_gatheredDays;
    CalendarIndex m_index;
    // Counts the gatherings started; an arriving one that is not the latest is dropped.
    quint64 m_gatherSerial = 0;
    bool m_gathering = false;

    QGridLayout *m_controls = nullptr;
    QWidget *m_navigation = nullptr;
    QWidget *m_toggle = nullptr;
    QLabel *m_range = nullptr;
    QList<QPushButton *> m_viewButtons;
    CalendarBodyView *m_body = nullptr;
    QScrollBar *m_scroll = nullptr;
    bool m_wide = true;
};
