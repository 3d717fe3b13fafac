#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class ServiceModel;
class JobCardModel;

enum class CalendarViewType { Month, Week, Day };

// One entry of the dashboard calendar: a service (10:00 to 12:00 of its day), a job card (14:00 to
// 16:00) or an appointment noted on the calendar itself, which is never saved (`isLocal`).
struct CalendarAppointment {
    QString title;
    QString customerName;
    QString vehicleName;
    QString numberPlate;
    QDate day;
    int startHour = 0;
    int endHour = 0;
    bool isCompleted = false;
    QString jobNumber;
    bool isLocal = false;

    bool operator==(const CalendarAppointment &) const = default;
};

// The calendar's rules, pure functions over dates. Weeks begin on Sunday.
namespace CalendarRules {

// The hours the week and day views show, one row each: 6 to 20.
constexpr int firstHour = 6;
constexpr int lastHour = 20;
constexpr int serviceHour = 10;
constexpr int jobCardHour = 14;

// The day an ISO 8601 date or date-time text names, as written (an offset does not move it); none
// for empty or other text. Only what comes before the first blank counts when `cutAtBlank`.
std::optional<QDate> isoDate(const QString &text, bool cutAtBlank = false);

QDate weekStart(QDate date);
QList<QDate> weekDays(QDate date);
// Sunday 0 to Saturday 6.
int weekdayIndex(QDate date);
// "JAN" to "DEC" for 1 to 12; "SUN" to "SAT" by weekdayIndex.
QString monthShort(int month);
QString dayShort(QDate date);
// "6AM" to "8PM".
QString hourLabel(int hour);

// The month grid: blank cells before the 1st, then whole weeks.
int monthOffset(QDate date);
int monthCellCount(QDate date);
// The day of cell `cell` (from 0) of the month of `date`; none for a filler cell.
std::optional<QDate> monthCellDate(QDate date, int cell);

// The title of the period shown: "MAR 2026", "MAR 8 – 14, 2026", "DEC 27 – JAN 2, 2027",
// "SUN, MAR 8, 2026".
QString rangeTitle(CalendarViewType view, QDate date);

// One step back or on: a month keeps the day number, clamped to the target month's last day;
// weeks and days move by calendar days.
QDate previous(CalendarViewType view, QDate date);
QDate next(CalendarViewType view, QDate date);

// The vehicle and its plate in brackets; a vehicle text that already ends with them (a service's
// does) is not given them twice.
QString vehicleWithPlate(const CalendarAppointment &entry);

// "Completed", "Open", or "Not saved" for a note of the calendar's own.
QString statusText(const CalendarAppointment &entry);

// The entries in gathering order: the calendar's own notes, then every dated service, then every
// dated job card whose number no service or earlier job card holds. Undated records are left out.
// With `from` and `to`, only the entries of those days (a job card is still hidden by a record of
// another day).
QList<CalendarAppointment> gather(const QList<CalendarAppointment> &local,
                                  const QList<ServiceModel> &services,
                                  const QList<JobCardModel> &jobCards, QDate from = QDate(),
                                  QDate to = QDate());

// The days whose entries the calendar gathers while `date` is selected: the weeks of its month, so
// that the month grid, each of its weeks and each of its days are drawn from one gathering.
std::pair<QDate, QDate> gatheredDays(QDate date);

} // namespace CalendarRules

// The gathered entries indexed by day, built once per change of a source; each day's entries in
// gathering order.
class CalendarIndex {
public:
    void reset(QList<CalendarAppointment> entries);

    const QList<CalendarAppointment> &entries() const { return m_entries; }
    // Indexes into entries() of the day, or of its hour.
    QList<int> onDay(QDate day) const { return m_byDay.value(day); }
    QList<int> inSlot(QDate day, int hour) const;

private:
    QList<CalendarAppointment> m_entries;
    QHash<QDate, QList<int>> m_byDay;
};
