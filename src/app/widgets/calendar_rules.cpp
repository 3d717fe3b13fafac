#include "widgets/calendar_rules.h"

#include "models/jobcard_model.h"
#include "models/service_model.h"

#include <QHash>
#include <QSet>
#include <QStringView>
#include <utility>

namespace CalendarRules {

std::optional<QDate> isoDate(const QString &text, bool cutAtBlank) {
    QStringView shown = QStringView(text).trimmed();
    if (cutAtBlank)
        shown = shown.left(shown.indexOf(QLatin1Char(' ')));
    // "yyyy-MM-dd", optionally a time after "T" or a blank (with fractions and a zone); read by
    // hand: thousands of records are read on every change of a list.
    const auto digit = [&](qsizetype at) { return shown.at(at).isDigit(); };
    if (shown.size() < 10 || shown.at(4) != QLatin1Char('-') || shown.at(7) != QLatin1Char('-'))
        return std::nullopt;
    for (qsizetype at : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!digit(at))
            return std::nullopt;
    }
    if (shown.size() > 10) {
        const QChar separator = shown.at(10);
        if ((separator != QLatin1Char('T') && separator != QLatin1Char(' ')) || shown.size() < 13 ||
            !digit(11) || !digit(12))
            return std::nullopt;
        for (qsizetype at = 13; at < shown.size(); ++at) {
            const QChar c = shown.at(at);
            if (!c.isDigit() && !QStringView(u":.,+-Z").contains(c))
                return std::nullopt;
        }
    }
    // The date's digits are plain ASCII ones: read by hand, not through the locale's number
    // parser.
    const auto number = [&](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype at = from; at < from + count; ++at) {
            const char16_t c = shown.at(at).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int weekdayIndex(QDate date) {
    return date.dayOfWeek() % 7;
}

QDate weekStart(QDate date) {
    return date.addDays(-weekdayIndex(date));
}

QList<QDate> weekDays(QDate date) {
    const QDate first = weekStart(date);
    QList<QDate> days;
    for (int i = 0; i < 7; ++i)
        days.append(first.addDays(i));
    return days;
}

QString monthShort(int month) {
    static const char *const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString dayShort(QDate date) {
    static const char *const names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    return QString::fromLatin1(names[weekdayIndex(date)]);
}

QString hourLabel(int hour) {
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(shown) + (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

int monthOffset(QDate date) {
    return weekdayIndex(QDate(date.year(), date.month(), 1));
}

int monthCellCount(QDate date) {
    return (monthOffset(date) + date.daysInMonth() + 6) / 7 * 7;
}

std::optional<QDate> monthCellDate(QDate date, int cell) {
    const int day = cell + 1 - monthOffset(date);
    if (cell < 0 || day < 1 || day > date.daysInMonth())
        return std::nullopt;
    return QDate(date.year(), date.month(), day);
}

QString rangeTitle(CalendarViewType view, QDate date) {
    const QString dash = QStringLiteral(" \u2013 ");
    switch (view) {
    case CalendarViewType::Month:
        return monthShort(date.month()) + QLatin1Char(' ') + QString::number(date.year());
    case CalendarViewType::Week: {
        const QDate first = weekStart(date);
        const QDate last = first.addDays(6);
        if (first.month() == last.month())
            return monthShort(first.month()) + QLatin1Char(' ') + QString::number(first.day()) +
                   dash + QString::number(last.day()) + QStringLiteral(", ") +
                   QString::number(first.year());
        return monthShort(first.month()) + QLatin1Char(' ') + QString::number(first.day()) + dash +
               monthShort(last.month()) + QLatin1Char(' ') + QString::number(last.day()) +
               QStringLiteral(", ") + QString::number(last.year());
    }
    case CalendarViewType::Day:
        return dayShort(date) + QStringLiteral(", ") + monthShort(date.month()) + QLatin1Char(' ') +
               QString::number(date.day()) + QStringLiteral(", ") + QString::number(date.year());
    }
    return QString();
}

QDate previous(CalendarViewType view, QDate date) {
    switch (view) {
    case CalendarViewType::Month:
        return date.addMonths(-1); // clamps to the month's last day
    case CalendarViewType::Week:
        return date.addDays(-7);
    case CalendarViewType::Day:
        return date.addDays(-1);
    }
    return date;
}

QDate next(CalendarViewType view, QDate date) {
    switch (view) {
    case CalendarViewType::Month:
        return date.addMonths(1);
    case CalendarViewType::Week:
        return date.addDays(7);
    case CalendarViewType::Day:
        return date.addDays(1);
    }
    return date;
}

QString vehicleWithPlate(const CalendarAppointment &entry) {
    const QString plate = QStringLiteral(" (") + entry.numberPlate + QLatin1Char(')');
    if (!entry.numberPlate.isEmpty() && entry.vehicleName.endsWith(plate))
        return entry.vehicleName;
    return entry.vehicleName + plate;
}

QString statusText(const CalendarAppointment &entry) {
    if (entry.isLocal)
        return QStringLiteral("Not saved");
    return entry.isCompleted ? QStringLiteral("Completed") : QStringLiteral("Open");
}

namespace {

// Whether a record's status reads "completed" in any case (without making a lower-cased copy).
bool statusIsCompleted(const QString &status) {
    const QLatin1String completed("completed");
    return status.size() == completed.size() && status.compare(completed, Qt::CaseInsensitive) == 0;
}

} // namespace

std::pair<QDate, QDate> gatheredDays(QDate date) {
    const QDate first(date.year(), date.month(), 1);
    return {weekStart(first), weekStart(first.addDays(first.daysInMonth() - 1)).addDays(6)};
}

namespace {

// Whether a date text written as "yyyy-MM-dd..." plainly names a day outside [from, to]: its first
// ten characters compared as text, as ISO dates sort. Anything else is read in full.
bool calendarRulesOutside(const QString &text, const QString &from, const QString &to) {
    if (text.size() < 10 || !text.front().isDigit())
        return false;
    const QStringView written = QStringView(text).left(10);
    return written < from || written > to;
}

// An entry of two hours from `hour` of `day`; a record's own texts.
struct CalendarRulesRecord {
    QString title;
    const QString &customerName;
    const QString &vehicleName;
    QString numberPlate;
    const QString &status;
    const QString &jobNo;
};

CalendarAppointment calendarRulesEntry(CalendarRulesRecord record, QDate day, int hour) {
    CalendarAppointment entry;
    entry.title = std::move(record.title);
    entry.customerName = record.customerName;
    entry.vehicleName = record.vehicleName;
    entry.numberPlate = std::move(record.numberPlate);
    entry.day = day;
    entry.startHour = hour;
    entry.endHour = hour + 2;
    entry.isCompleted = statusIsCompleted(record.status);
    entry.jobNumber = record.jobNo;
    return entry;
}

CalendarAppointment calendarRulesServiceEntry(const ServiceModel &service, QDate day) {
    QString title = QStringLiteral("Vehicle Service");
    if (!service.repairCategory.isEmpty())
        title = service.repairCategory;
    else if (service.title)
        title = *service.title;
    return calendarRulesEntry({std::move(title), service.customerName, service.vehicleName,
                               service.numberPlate.value_or(QString()), service.status,
                               service.jobNo},
                              day, serviceHour);
}

CalendarAppointment calendarRulesJobCardEntry(const JobCardModel &card, QDate day) {
    return calendarRulesEntry({card.observationNotes.isEmpty() ? QStringLiteral("Job Card Service")
                                                               : card.observationNotes,
                               card.customerName, card.vehicleName, card.numberPlate, card.status,
                               card.jobNo},
                              day, jobCardHour);
}

} // namespace

QList<CalendarAppointment> gather(const QList<CalendarAppointment> &local,
                                  const QList<ServiceModel> &services,
                                  const QList<JobCardModel> &jobCards, QDate from, QDate to) {
    const bool everyDay = !from.isValid() || !to.isValid();
    const auto shown = [&](QDate day) { return everyDay || (day >= from && day <= to); };
    const QString fromText = everyDay ? QString() : from.toString(Qt::ISODate);
    const QString toText = everyDay ? QString() : to.toString(Qt::ISODate);
    // The day of a record that may show; none when it cannot (undated, or of another day). Out of
    // thousands of records most lie outside the gathered weeks and are not read in full.
    const auto shownDay = [&](const QString &text) -> std::optional<QDate> {
        if (!everyDay && calendarRulesOutside(text, fromText, toText))
            return std::nullopt;
        const std::optional<QDate> day = isoDate(text);
        return day && shown(*day) ? day : std::nullopt;
    };

    // The job cards that may show, and their numbers: only these numbers are looked for among
    // the other records (a set of every number would cost more than the gathering itself).
    QList<std::pair<qsizetype, QDate>> cardsShown;
    QSet<QString> wanted;
    for (qsizetype i = 0; i < jobCards.size(); ++i) {
        if (const std::optional<QDate> day = shownDay(jobCards.at(i).inDate)) {
            cardsShown.append({i, *day});
            wanted.insert(jobCards.at(i).jobNo);
        }
    }

    QList<CalendarAppointment> entries;
    entries.reserve(local.size() + cardsShown.size() + (everyDay ? services.size() : 0));
    for (const CalendarAppointment &note : local)
        if (shown(note.day))
            entries.append(note);
    // Only the server's records hide a job card: a note on the calendar never does. A dated
    // service of any day hides the job cards of its number.
    QSet<QString> hidden;
    for (const ServiceModel &service : services) {
        const std::optional<QDate> day = shownDay(service.serviceDate);
        if (day)
            entries.append(calendarRulesServiceEntry(service, *day));
        if (wanted.contains(service.jobNo) && (day || isoDate(service.serviceDate)))
            hidden.insert(service.jobNo);
    }
    // A dated job card of any day hides the later ones of its number.
    QHash<QString, qsizetype> firstOfNumber;
    qsizetype nextShown = 0;
    for (qsizetype i = 0; i < jobCards.size() && !wanted.isEmpty(); ++i) {
        const bool isShown = nextShown < cardsShown.size() && cardsShown.at(nextShown).first == i;
        if (isShown)
            ++nextShown;
        const JobCardModel &card = jobCards.at(i);
        if (wanted.contains(card.jobNo) && !firstOfNumber.contains(card.jobNo) &&
            (isShown || isoDate(card.inDate)))
            firstOfNumber.insert(card.jobNo, i);
    }
    for (const auto &[i, day] : std::as_const(cardsShown)) {
        const JobCardModel &card = jobCards.at(i);
        if (!hidden.contains(card.jobNo) && firstOfNumber.value(card.jobNo, -1) == i)
            entries.append(calendarRulesJobCardEntry(card, day));
    }
    return entries;
}

} // namespace CalendarRules

void CalendarIndex::reset(QList<CalendarAppointment> entries) {
    m_entries = std::move(entries);
    m_byDay.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        m_byDay[m_entries.at(i).day].append(i);
}

QList<int> CalendarIndex::inSlot(QDate day, int hour) const {
    QList<int> found;
    for (int index : m_byDay.value(day)) {
        if (m_entries.at(index).startHour == hour)
            found.append(index);
    }
    return found;
}
