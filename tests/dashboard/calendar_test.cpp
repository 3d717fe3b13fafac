/*
 * Checks the dashboard's calendar from its date rules up to its painted cells. The first tests
 * call CalendarRules directly with fixed dates: which records become entries, which days are
 * gathered, how grids, titles and steps are worked out. Most of the others open the dashboard on a
 * scripted server, click as a user would, and read back what CalendarBodyView holds for a day or
 * slot; one paints that view alone from a CalendarIndex. Where a test scripts the lists it does so
 * before opening the window, and its records are dated from the clock, because the calendar opens
 * on the current day.
 */
#include "dashboard_fixtures.h"

#include "core/app_theme.h"
#include "models/jobcard_model.h"
#include "models/service_model.h"
#include "providers/service_provider.h"
#include "support/scroll_bar_sight.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "widgets/calendar_body_view.h"
#include "widgets/calendar_dialogs.h"
#include "widgets/dashboard_calendar_widget.h"

#include <QComboBox>
#include <QCoroTask>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Goes through fromJson, so a test can give a date in whatever form a server might write it. The
// category is the same for all and comes back as the entry's title.
ServiceModel service(const QString &job, const QString &date, const QString &status = "Open") {
    return ServiceModel::fromJson(Json{{"job_no", job.toStdString()},
                                       {"service_date", date.toStdString()},
                                       {"service_category", "General Servicing"},
                                       {"status", status.toStdString()}});
}

// Every job card made here has the id 1, so the gathering can tell them apart only by job number.
JobCardModel jobCard(const QString &job, const QString &date) {
    return JobCardModel::fromJson(
        Json{{"id", 1}, {"job_no", job.toStdString()}, {"service_date", date.toStdString()}});
}

// One line per entry, in the order gathered, so that a single comparison covers number, day, hour
// and order: a service JC-1 on 8 March 2026 in slot 10 reads "JC-1@2026-03-08/10".
QStringList numbers(const QList<CalendarAppointment> &entries) {
    QStringList shown;
    for (const CalendarAppointment &entry : entries)
        shown << entry.jobNumber + QLatin1Char('@') + entry.day.toString(Qt::ISODate) +
                     QLatin1Char('/') + QString::number(entry.startHour);
    return shown;
}

// An invalid rectangle stops the click, but a failed check returns from this helper only: the test
// is marked as failed while its remaining lines still run.
void tapAt(QWidget *widget, const QRect &area) {
    QVERIFY2(area.isValid(), "nothing is drawn there");
    QTest::mouseClick(widget, Qt::LeftButton, {}, area.center());
}

} // namespace

class CalendarTest : public QObject {
    Q_OBJECT

private slots:
    void gathersServicesThenJobCards() {
        CalendarAppointment noted;
        noted.jobNumber = QStringLiteral("JC-9");
        noted.day = QDate(2026, 3, 8);
        noted.startHour = 8;
        noted.isLocal = true;
        // Notes come first, then services, then job cards. A note keeps its own hour (8), a
        // service goes to slot 10 even when its date carries 09:30, and a job card goes to slot
        // 14. JC-2 ("Today"), JC-3 (empty) and JC-6 (day first) have no readable date and drop
        // out. JC-4 stays on 8 March although its moment is 19:30 on 7 March in UTC.
        const QList<CalendarAppointment> entries = CalendarRules::gather(
            {noted},
            {service("JC-1", "2026-03-08"), service("JC-1", "2026-03-08 09:30:00"),
             service("JC-2", "Today"), service("JC-3", ""),
             service("JC-4", "2026-03-08T01:00:00+05:30", "Completed")},
            {jobCard("JC-1", "2026-03-09"), jobCard("JC-5", "2026-03-10"),
             jobCard("JC-5", "2026-03-11"), jobCard("JC-9", "2026-03-12"),
             jobCard("JC-6", "13/03/2026")});
        // Both services of one number show; a job card of a service's or an earlier job card's
        // number does not, while a note never hides one. Dates count as written.
        QCOMPARE(numbers(entries),
                 (QStringList{"JC-9@2026-03-08/8", "JC-1@2026-03-08/10", "JC-1@2026-03-08/10",
                              "JC-4@2026-03-08/10", "JC-5@2026-03-10/14", "JC-9@2026-03-12/14"}));
        // By position, 3 is JC-4, the one service given as Completed, 1 is the first JC-1, and 4
        // is JC-5, a job card, which gets a fixed title.
        QVERIFY(entries.at(3).isCompleted);
        QCOMPARE(entries.at(1).title, QStringLiteral("General Servicing"));
        QCOMPARE(entries.at(4).title, QStringLiteral("Job Card Service"));
        // Gathered for some days only: the records of other days still hide their numbers' job
        // cards there.
        const QList<CalendarAppointment> someDays =
            CalendarRules::gather({noted},
                                  {service("JC-1", "2026-03-08"), service("JC-4", "2026-03-10"),
                                   service("JC-5", "soon"), service("JC-8", "12/03/2026")},
                                  {jobCard("JC-1", "2026-03-09"), jobCard("JC-8", "2026-03-12"),
                                   jobCard("JC-5", "2026-03-09"), jobCard("JC-5", "2026-03-10"),
                                   jobCard("JC-4", "2026-03-10"), jobCard("JC-8", "2026-03-10"),
                                   jobCard("JC-7", "2026-03-11")},
                                  QDate(2026, 3, 9), QDate(2026, 3, 10));
        // Services without a readable date show nowhere and hide nothing.
        QCOMPARE(numbers(someDays), (QStringList{"JC-4@2026-03-10/10", "JC-5@2026-03-09/14"}));
    }

    void gathersTheWeeksOfTheSelectedMonth_data() {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // February 2026 begins on a Sunday and has 28 days, so its four weeks need no day of
        // another month.
        QTest::newRow("a month of whole weeks")
            << QDate(2026, 2, 14) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        // 1 December 2026 is a Tuesday, so its week begins on Sunday 29 November; the 31st is a
        // Thursday, whose week ends on Saturday 2 January.
        QTest::newRow("weeks reaching into the months around")
            << QDate(2026, 12, 31) << QDate(2026, 11, 29) << QDate(2027, 1, 2);
    }
    void gathersTheWeeksOfTheSelectedMonth() {
        QFETCH(QDate, selected);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QCOMPARE(CalendarRules::gatheredDays(selected), std::make_pair(from, to));
    }

    void weekAndMonthGrid_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("weekStart");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("offset");
        QTest::newRow("February 2026 starts on a Sunday")
            << QDate(2026, 2, 14) << QDate(2026, 2, 8) << 28 << 0;
        // Cells are the offset plus the days of the month, rounded up to whole weeks: 5 + 31 = 36
        // becomes 42. March 2026, with an offset of 0, needs 31 rounded up to 35.
        QTest::newRow("May 2026 starts on a Friday")
            << QDate(2026, 5, 1) << QDate(2026, 4, 26) << 42 << 5;
        QTest::newRow("a Sunday is its week's start")
            << QDate(2026, 3, 8) << QDate(2026, 3, 8) << 35 << 0;
        QTest::newRow("a week across the year")
            << QDate(2027, 1, 1) << QDate(2026, 12, 27) << 42 << 5;
    }
    void weekAndMonthGrid() {
        QFETCH(QDate, date);
        QFETCH(QDate, weekStart);
        QFETCH(int, cells);
        QFETCH(int, offset);
        QCOMPARE(CalendarRules::weekStart(date), weekStart);
        // Weeks run from Sunday to Saturday, so the last day is the start plus six.
        QCOMPARE(CalendarRules::weekDays(date).constLast(), weekStart.addDays(6));
        QCOMPARE(CalendarRules::monthCellCount(date), cells);
        QCOMPARE(CalendarRules::monthOffset(date), offset);
        // The cell at the offset is the 1st, and the cells on both sides of the month have no
        // date. For May 2026 cell 5 is 1 May, while cells 4 and 36 are empty.
        QCOMPARE(CalendarRules::monthCellDate(date, offset), QDate(date.year(), date.month(), 1));
        // With an offset of 0 this asks for cell -1, so an index below the grid must give no date
        // instead of a day of the month before.
        QCOMPARE(CalendarRules::monthCellDate(date, offset - 1), std::nullopt);
        QCOMPARE(CalendarRules::monthCellDate(date, offset + date.daysInMonth()), std::nullopt);
    }

    void titles_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("title");
        QTest::newRow("month") << int(CalendarViewType::Month) << QDate(2026, 3, 8) << "MAR 2026";
        QTest::newRow("week in one month")
            << int(CalendarViewType::Week) << QDate(2026, 3, 10) << "MAR 8 \u2013 14, 2026";
        // Each end names its month only when the two differ, and the year shown is that of the
        // last day: 29 December 2026 lies in the week from 27 December to 2 January, hence 2027.
        QTest::newRow("week across two years")
            << int(CalendarViewType::Week) << QDate(2026, 12, 29) << "DEC 27 \u2013 JAN 2, 2027";
        QTest::newRow("day") << int(CalendarViewType::Day) << QDate(2026, 3, 8)
                             << "SUN, MAR 8, 2026";
    }
    void titles() {
        QFETCH(int, view);
        QFETCH(QDate, date);
        QFETCH(QString, title);
        QCOMPARE(CalendarRules::rangeTitle(CalendarViewType(view), date), title);
    }

    void navigation_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("previous");
        QTest::addColumn<QDate>("next");
        // A month step keeps the day where it can: 31 January goes back to 31 December, but
        // forward to 28 February, the last day there is.
        QTest::newRow("month clamps to the shorter month")
            << int(CalendarViewType::Month) << QDate(2026, 1, 31) << QDate(2025, 12, 31)
            << QDate(2026, 2, 28);
        QTest::newRow("month in a leap year") << int(CalendarViewType::Month) << QDate(2028, 3, 31)
                                              << QDate(2028, 2, 29) << QDate(2028, 4, 30);
        // In much of Europe the clocks go forward on 29 March 2026. A step has to count seven
        // calendar days; counting 7 x 24 hours could land beside the wanted day.
        QTest::newRow("week across the change to summer time")
            << int(CalendarViewType::Week) << QDate(2026, 3, 29) << QDate(2026, 3, 22)
            << QDate(2026, 4, 5);
        QTest::newRow("day across the year") << int(CalendarViewType::Day) << QDate(2026, 12, 31)
                                             << QDate(2026, 12, 30) << QDate(2027, 1, 1);
    }
    void navigation() {
        QFETCH(int, view);
        QFETCH(QDate, date);
        QFETCH(QDate, previous);
        QFETCH(QDate, next);
        QCOMPARE(CalendarRules::previous(CalendarViewType(view), date), previous);
        QCOMPARE(CalendarRules::next(CalendarViewType(view), date), next);
    }

    void readsDatesAsWritten_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("date") << "2026-03-08" << QDate(2026, 3, 8);
        // In UTC this moment is 19:30 on 7 March, so converting it before taking the date would
        // put the record a day early.
        QTest::newRow("offset does not move the day")
            << "2026-03-08T01:00:00+05:30" << QDate(2026, 3, 8);
        QTest::newRow("blank and seconds") << "2026-09-13 11:08:15" << QDate(2026, 9, 13);
        QTest::newRow("UTC") << "2026-09-13T23:59:59.123Z" << QDate(2026, 9, 13);
        // The rows from here on expect a null date: such text must be refused, not turned into
        // some nearby or swapped day.
        QTest::newRow("day first") << "13/09/2026" << QDate();
        QTest::newRow("no such day") << "2026-02-30" << QDate();
        QTest::newRow("words") << "Today" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void readsDatesAsWritten() {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        // "No date" is turned into a null QDate, so the refused texts can share one column with
        // the readable ones.
        QCOMPARE(CalendarRules::isoDate(text).value_or(QDate()), day);
    }

    // Through the widget: chips and "+N MORE" in the month, a day tap opens its day, the week draws
    // one entry per slot, and the calendar redraws when a holder it reads notifies.
    void monthWeekAndDayThroughTheWidget() {
        TestApp app;
        app.signIn();
        const QDate today = QDate::currentDate();
        const std::string day = today.toString(Qt::ISODate).toStdString();
        Json services = Json::array();
        // Five services and, below, one job card fall on today, so the month cell has six entries:
        // two are listed and the other four become "+4 MORE". Only JC-1 is completed.
        for (int i = 1; i <= 5; ++i)
            services.push_back({{"job_no", "JC-" + std::to_string(i)},
                                {"service_date", day},
                                {"service_category", "Brake Service " + std::to_string(i)},
                                {"customer_name", "Aarav Sharma"},
                                {"modelname", "Swift"},
                                {"number_plate", "MH12AB1234"},
                                {"status", i == 1 ? "Completed" : "Open"}});
        // Dated by addMonths, which clamps to a shorter month just as the calendar's own month
        // step does, so the entry lies on the day navigateNext selects.
        services.push_back(
            {{"job_no", "JC-40"},
             {"service_date", today.addMonths(1).toString(Qt::ISODate).toStdString()},
             {"service_category", "Brake Service 40"}});
        ScriptedResponse slow = ScriptedResponse::json(Json{{"data", services}});
        // The delay lets the window be drawn before the services are there; with an immediate
        // answer the test could not show that the calendar redraws.
        slow.delayMs = 100;
        app.server().on("GET", "/services", slow);
        app.server().onJson("GET", "/jobcards",
                            Json{{"data", Json::array({{{"id", 9},
                                                        {"job_no", "JC-77"},
                                                        {"service_date", day},
                                                        {"observation_notes", "Noise"}}})}});
        auto window = DashboardFixture::open();
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        QVERIFY(calendar);
        // One body serves the month, the week and the day, so this pointer stays good through the
        // changes of view below.
        CalendarBodyView *body = calendar->body();
        QCOMPARE(window->textOf("calendarRange"),
                 CalendarRules::rangeTitle(CalendarViewType::Month, today));
        // The services arrive after the calendar was first drawn: it follows its holders.
        QTRY_COMPARE(body->monthCellLines(today), (QStringList{"JC-1", "JC-2", "+4 MORE"}));
        // Another month shows its own entries.
        calendar->navigateNext();
        // Read without waiting: a list this short has to be gathered by the time navigateNext
        // returns.
        QCOMPARE(body->monthCellLines(today.addMonths(1)), QStringList{"JC-40"});
        calendar->navigateToday();
        QCOMPARE(body->monthCellLines(today), (QStringList{"JC-1", "JC-2", "+4 MORE"}));

        // The tap lands in the middle of the cell, over no button: the cell as a whole opens its
        // day.
        tapAt(body, body->monthCellRect(today));
        QCOMPARE(calendar->viewType(), CalendarViewType::Day);
        QCOMPARE(window->textOf("calendarRange"),
                 CalendarRules::rangeTitle(CalendarViewType::Day, today));
        QCOMPARE(body->daySlotEntries(10).size(), 5);
        QCOMPARE(body->daySlotEntries(14).size(), 1);
        // An entry is listed under its starting hour only, so slot 11 is empty although the
        // services of slot 10 run until 12.
        QVERIFY(body->daySlotEntries(11).isEmpty());

        TestInput::click(window->find<QPushButton>("calendarWeek"));
        QCOMPARE(calendar->viewType(), CalendarViewType::Week);
        // The week holds the same five services in one cell. It draws one of them, but the lookup
        // still returns them all.
        QCOMPARE(body->weekCellEntries(today, 10).size(), 5);
        // A tap on a slot with entries opens its first one.
        tapAt(body, body->slotRect(today, 10));
        QTRY_VERIFY(window->find("appointmentDetailDialog"));
        QCOMPARE(window->textOf("appointmentDetailTitle"), QStringLiteral("Brake Service 1"));
        QStringList values;
        // Caption and value are joined in the order found, so the comparison also fixes the order
        // of the rows. The vehicle is the model with its number plate in brackets, and the slot is
        // two hours long.
        for (QLabel *value : window->findAll<QLabel>("detailValue"))
            values << value->property("label").toString() + QLatin1Char('=') + value->text();
        QCOMPARE(values, (QStringList{"Customer=Aarav Sharma", "Vehicle=Swift (MH12AB1234)",
                                      "Slot Time=10:00 \u2013 12:00", "Job Card=JC-1",
                                      "Status=Completed"}));
        TestInput::click(window->find<QPushButton>("viewJobCardsButton"));
        QTRY_COMPARE(window->page()->objectName(), QStringLiteral("page:/jobcard-list"));
    }

    // A calendar made again over lists that did not change takes the last gathering; one made
    // after a list changed (while the first was hidden, not gathering) gathers again.
    void aCalendarMadeAgainFollowsItsLists() {
        TestApp app;
        app.signIn();
        const QDate today = QDate::currentDate();
        const std::string day = today.toString(Qt::ISODate).toStdString();
        // Answers with services that differ only in number and all fall on today, so a changed
        // list shows as one more line in a single month cell.
        const auto servicesOf = [&day](const std::vector<std::string> &numbers) {
            Json items = Json::array();
            for (const std::string &number : numbers)
                items.push_back({{"job_no", number}, {"service_date", day}});
            return Json{{"data", items}};
        };
        app.server().onJson("GET", "/services", servicesOf({"JC-1"}));
        app.server().onJson("GET", "/jobcards", Json{{"data", Json::array()}});
        auto window = DashboardFixture::open();
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        QVERIFY(calendar);
        QTRY_COMPARE(calendar->body()->monthCellLines(today), QStringList{"JC-1"});
        // The new calendar gets the same parent as the first and so reaches the same holders. It
        // is shown because a hidden one does not gather. The parent owns it unless the test
        // deletes it.
        const auto madeAgain = [calendar] {
            auto *made = new DashboardCalendarWidget(calendar->parentWidget());
            made->show();
            return made;
        };
        DashboardCalendarWidget *first = madeAgain();
        // No wait here: the entries have to be there as soon as the second calendar is shown.
        QCOMPARE(first->body()->monthCellLines(today), QStringList{"JC-1"});
        delete first;

        // Hidden before the list changes, so that it cannot gather the new list itself; otherwise
        // the next calendar could take over that gathering and prove nothing about noticing a
        // change.
        calendar->hide();
        app.server().replaceJson("GET", "/services", servicesOf({"JC-1", "JC-2"}));
        ServiceProvider &services = window->root().read<ServiceProvider>();
        QCoro::waitFor(services.fetchServices());
        // The holder must have the second list before another calendar is made, since that
        // calendar is read at once below.
        QTRY_COMPARE(services.services().size(), 2);
        QCOMPARE(madeAgain()->body()->monthCellLines(today), (QStringList{"JC-1", "JC-2"}));
    }

    // Long lists gather on a worker: the card is drawn at once with what it held and takes the
    // entries when they arrive; a gathering overtaken by a newer one (another month) is dropped,
    // and a card closed meanwhile takes nothing.
    void longListsGatherOnAWorker() {
        TestApp app;
        app.signIn();
        const QDate today = QDate::currentDate();
        // The 15th exists in every month and lies well inside the grid. Year and month are both
        // taken from the shifted date, so December leads to January of the next year.
        const QDate inNextMonth(today.addMonths(1).year(), today.addMonths(1).month(), 15);
        const auto dated = [](const std::string &number, QDate day) {
            return Json{{"job_no", number},
                        {"service_date", day.toString(Qt::ISODate).toStdString()}};
        };
        Json items = Json::array({dated("JC-NOW", today), dated("JC-NEXT", inNextMonth)});
        // As many old records as the threshold, on top of the two dated ones, make the list long
        // enough for the worker. They fall within 300 days from two years ago, more than a year
        // before today, so none appears in the months shown.
        for (int i = 0; i < DashboardCalendarWidget::gatherOffThreadFrom; ++i)
            items.push_back(dated("OLD-" + std::to_string(i), today.addYears(-2).addDays(i % 300)));
        app.server().onJson("GET", "/services", Json{{"data", items}});
        app.server().onJson("GET", "/jobcards", Json{{"data", Json::array()}});
        auto window = DashboardFixture::open();
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        QVERIFY(calendar);
        CalendarBodyView *body = calendar->body();
        QTRY_COMPARE(body->monthCellLines(today), QStringList{"JC-NOW"});
        // The entries may be drawn while a gathering is still under way. Waiting for its end makes
        // sure that the next isGathering check speaks of the one navigateNext starts.
        QTRY_VERIFY(!calendar->isGathering());

        calendar->navigateNext();
        QVERIFY(calendar->isGathering());
        // Until the worker answers, the new month stands without entries and the window is not
        // held up.
        QVERIFY(body->monthCellLines(inNextMonth).isEmpty());
        QTRY_COMPARE(body->monthCellLines(inNextMonth), QStringList{"JC-NEXT"});

        // Back to this month and on again before that gathering arrives: next month's, kept
        // from before, shows at once, and the overtaken gathering is dropped when it arrives.
        calendar->navigatePrevious();
        // Going back starts a gathering of this month again, although it was shown before: the one
        // kept is next month's.
        QVERIFY(calendar->isGathering());
        calendar->navigateNext();
        // Taking the kept gathering also ends the waiting state, even though the worker may still
        // be busy with the overtaken month.
        QVERIFY(!calendar->isGathering());
        QCOMPARE(body->monthCellLines(inNextMonth), QStringList{"JC-NEXT"});
        // The overtaken gathering arrives and is dropped.
        QVERIFY(app.allAnswered());
        // Checked a second time after the late answer, which must not replace next month's entries
        // with those of this month.
        QCOMPARE(body->monthCellLines(inNextMonth), QStringList{"JC-NEXT"});
        QCOMPARE(numbers(calendar->index().entries()).size(), 1);

        calendar->navigateNext();
        QVERIFY(calendar->isGathering());
        // Destroys the calendar while its worker is still running, so the answer must not touch
        // the widget when it comes.
        window.reset();
        // The gathering's answer comes after its calendar has gone.
        QVERIFY(app.allAnswered());
    }

    // A free slot notes an appointment on this calendar only: nothing is sent, it says so, and a
    // job card of the server with the same number still shows.
    void quickBookingNotesWithoutSaving() {
        TestApp app;
        app.signIn();
        const QDate today = QDate::currentDate();
        app.server().onJson("GET", "/services", Json{{"data", Json::array()}});
        app.server().onJson(
            "GET", "/jobcards",
            Json{{"data",
                  Json::array({{{"id", 3},
                                {"job_no", "DRAFT-1"},
                                {"service_date", today.toString(Qt::ISODate).toStdString()}}})}});
        Json customers = Json::array();
        for (int i = 1; i <= 12; ++i)
            customers.push_back(
                {{"id", i}, {"firstname", "Customer"}, {"lastname", std::to_string(i)}});
        app.server().onJson("GET", "/users/customers", Json{{"data", customers}});
        auto window = DashboardFixture::open();
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        calendar->selectDay(today);
        // Waits for the server's job card, so that the later checks see it beside the note and not
        // merely a list still on its way.
        QTRY_COMPARE(calendar->body()->daySlotEntries(14).size(), 1);
        // The lists as the holders hold them: none yet, then the customers loaded.
        calendar->openQuickBook(today, 20);
        QTRY_VERIFY(window->find("quickBookDialog"));
        QCOMPARE(window->textOf("quickBookTitle"), CalendarDialogs::quickBookTitle(today, 20));
        // With nothing loaded each dropdown still has an item in first place, which says that
        // there is nothing to choose from.
        QCOMPARE(window->find<AppDropdown>("quickBookCustomer")->comboBox()->itemText(0),
                 QStringLiteral("No customers found (General)"));
        QCOMPARE(window->find<AppDropdown>("quickBookVehicle")->comboBox()->itemText(0),
                 QStringLiteral("No vehicles registered"));
        TestInput::click(window->find<QPushButton>("dialogCancel"));
        QTRY_VERIFY(!window->find("quickBookDialog"));
        // Cancelling leaves no note behind.
        QVERIFY(calendar->localAppointments().isEmpty());
        // Customers are loaded by hand here; the dialog shows what the holder has when it opens,
        // so it has to be opened again to offer them.
        runTask(window->root().read<UserProvider>().fetchCustomers());
        QCOMPARE(window->root().read<UserProvider>().customers().size(), 12);

        tapAt(calendar->body(), calendar->body()->slotRect(today, 20));
        QTRY_VERIFY(window->find("quickBookDialog"));
        auto *customer = window->find<AppDropdown>("quickBookCustomer");
        // The choice is limited: twelve customers are held, but ten items are offered.
        QCOMPARE(customer->comboBox()->count(), 10);
        QVERIFY(TestInput::choose(customer, QStringLiteral("Customer 3")));
        auto *purpose = window->find<AppTextField>("quickBookPurpose");
        QCOMPARE(purpose->text(), QStringLiteral("General Paid Service & Diagnostic"));
        // The blanks around the text are there on purpose: the note's title below is expected
        // without them.
        QVERIFY(TestInput::retype(purpose, QStringLiteral("  Clutch check ")));
        TestInput::click(window->find<QPushButton>("bookAppointmentButton"));
        QTRY_COMPARE(window->snackBarText(),
                     QStringLiteral("Appointment noted on this calendar only (not saved)"));
        // Goes through every request the server has recorded, so a write of any kind during the
        // booking would fail here.
        for (const RecordedRequest &request : app.server().requests())
            QCOMPARE(request.method, QByteArray("GET"));

        QCOMPARE(calendar->localAppointments().size(), 1);
        const CalendarAppointment noted = calendar->localAppointments().constFirst();
        QCOMPARE(noted.title, QStringLiteral("Clutch check"));
        QCOMPARE(noted.customerName, QStringLiteral("Customer 3"));
        QCOMPARE(noted.vehicleName, QStringLiteral("General Vehicle"));
        // The note's number is the same as that of the scripted job card, which is the clash this
        // test is after.
        QCOMPARE(noted.jobNumber, QStringLiteral("DRAFT-1"));
        // A booking lasts two hours: slot 20 ends at 22.
        QCOMPARE(noted.endHour, 22);
        QVERIFY(noted.isLocal);
        // The note sits in slot 20 and the job card DRAFT-1 is still in slot 14, so the shared
        // number has hidden neither.
        QCOMPARE(calendar->body()->daySlotEntries(20).size(), 1);
        QCOMPARE(calendar->body()->daySlotEntries(14).size(), 1);

        // The same tap that opened the booking dialog on the free slot now opens the entry's
        // details, because the slot is taken.
        tapAt(calendar->body(), calendar->body()->slotRect(today, 20));
        QTRY_VERIFY(window->find("appointmentDetailDialog"));
        QStringList values;
        for (QLabel *value : window->findAll<QLabel>("detailValue"))
            values << value->text();
        // No vehicle was registered or chosen, so a general one with a made-up plate is shown, and
        // the status tells the user that the note is not saved.
        QCOMPARE(values, (QStringList{"Customer 3", "General Vehicle (MH 12 XX 0000)",
                                      "20:00 \u2013 22:00", "DRAFT-1", "Not saved"}));
        TestInput::click(window->find<QPushButton>("dialogClose"));
        QTRY_VERIFY(!window->find("appointmentDetailDialog"));
        QCOMPARE(window->page()->objectName(), QStringLiteral("dashboardScreen"));
    }

    // The week's grid is drawn in outlines: only a cell with an entry holds a pill, in its
    // colours; every cell drawn after one (the rest of its day, the days after it) stays white.
    void theWeekFillsOnlyTheCellsWithEntries_data() {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("open") << false << false << QColor(AppTheme::calendarOpenFill);
        QTest::newRow("completed") << true << false << QColor(AppTheme::calendarDoneFill);
        QTest::newRow("not saved") << false << true << QColor(AppTheme::calendarDraftFill);
    }
    void theWeekFillsOnlyTheCellsWithEntries() {
        QFETCH(bool, completed);
        QFETCH(bool, local);
        QFETCH(QColor, fill);
        // 9 March 2026 is a Monday, so the week drawn is 8 to 14 March, with entries on Monday at
        // 10 and on Wednesday at 8. Empty cells follow each of them, where a fill colour left in
        // the painter would show.
        const QDate monday(2026, 3, 9);
        CalendarAppointment entry;
        entry.title = QStringLiteral("Brake Service");
        entry.day = monday;
        entry.startHour = 10;
        entry.endHour = 12;
        entry.isCompleted = completed;
        entry.isLocal = local;
        CalendarAppointment later = entry;
        later.day = monday.addDays(2);
        later.startHour = 8;
        // The body is given a pointer to the index, so the index is declared first and outlives
        // it.
        CalendarIndex index;
        index.reset({entry, later});
        CalendarBodyView body;
        body.resize(1000, 900);
        // Today lies outside the week: no cell has the day's tint.
        body.show(&index, CalendarViewType::Week, monday, QDate(2026, 1, 1));
        // The full height is set before painting, so that the image covers the slots down to the
        // last hour.
        body.setFixedHeight(body.heightFor(1000));
        const QImage drawn = body.grab().toImage();
        for (const QDate &day : CalendarRules::weekDays(monday)) {
            for (int hour = CalendarRules::firstHour; hour <= CalendarRules::lastHour; ++hour) {
                const QRect cell = body.slotRect(day, hour);
                const bool held = !body.weekCellEntries(day, hour).isEmpty();
                // Low in the cell, right of the pill's text.
                const QPoint inside = cell.bottomRight() - QPoint(14, 10);
                // What the body says it holds decides the colour expected, so an entry without a
                // pill fails as much as a coloured cell without an entry.
                QCOMPARE(QColor(drawn.pixel(inside)), held ? fill : QColor(AppTheme::white));
            }
        }
    }

    // In a 1000x700 window (the page beside the docked drawer, 260 wide) the week is wider and
    // taller than the page shows: wherever the page is scrolled to within the week, a sideways bar
    // is in sight and moves the days.
    void theWeeksSidewaysBarStaysInSight_data() {
        QTest::addColumn<qreal>("scrolledTo"); // the part of the week above the page's top
        QTest::newRow("its top") << 0.0;
        QTest::newRow("its middle") << 0.4;
    }
    void theWeeksSidewaysBarStaysInSight() {
        QFETCH(qreal, scrolledTo);
        TestApp app;
        app.signIn();
        auto window = DashboardFixture::open(QSize(1000 - 260, 700));
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        QVERIFY(calendar);
        TestInput::click(window->find<QPushButton>("calendarWeek"));
        CalendarBodyView *body = calendar->body();
        // The widths are right only after the view has been laid out, hence the wait. Content
        // wider than the body is what makes a sideways bar necessary.
        QTRY_VERIFY(body->contentWidth() > body->width());
        QScrollArea *page = ScrollBarSight::pageOf(calendar);
        QVERIFY(page);
        const int top = body->mapTo(page->widget(), QPoint(0, 0)).y();
        // The value top puts the week's upper edge at the top of the page; 0.4 scrolls past a
        // further 40 percent of its height, for a week 1000 high 400 pixels.
        page->verticalScrollBar()->setValue(top + int(scrolledTo * body->height()));
        // Makes sure the case is a real one: were the whole week in view, its bar would be in
        // sight wherever it stood.
        QVERIFY(page->viewport()->height() < body->height());
        QScrollBar *bar = nullptr;
        // The bar is assigned inside the check, which is repeated until one is found, so the lines
        // below have a valid pointer.
        QTRY_VERIFY((bar = ScrollBarSight::inSight(calendar, body)));
        // Saturday is the last column, the one that starts furthest to the right and needs the
        // full scroll.
        const QDate saturday = CalendarRules::weekDays(calendar->selectedDate()).constLast();
        const int before = body->slotRect(saturday, 10).left();
        bar->setValue(bar->maximum());
        // slotRect follows the sideways scroll: moving the bar to its end shifts the column left
        // by just that many pixels, and its right edge then lies within the body.
        QCOMPARE(body->slotRect(saturday, 10).left(), before - bar->maximum());
        QVERIFY(body->slotRect(saturday, 10).right() < body->width());
    }

    void controlBarAndNavigation() {
        TestApp app;
        app.signIn();
        auto window = DashboardFixture::open(QSize(1280, 800));
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        const QDate today = QDate::currentDate();
        // Starts from a 31st so that the step forward has to clamp: February 2026 ends on the
        // 28th.
        calendar->selectDay(QDate(2026, 1, 31));
        TestInput::click(window->find<QPushButton>("calendarMonth"));
        TestInput::click(window->find<QPushButton>("calendarNext"));
        QCOMPARE(calendar->selectedDate(), QDate(2026, 2, 28));
        QCOMPARE(window->textOf("calendarRange"), QStringLiteral("FEB 2026"));
        // February 2026 fills four rows. A cell is a seventh of the width and 1.15 times as wide
        // as it is high: for a body 700 wide, 4 x 100 / 1.15 = 347.8, rounded up to 348, plus the
        // header.
        QCOMPARE(calendar->body()->height(), CalendarBodyView::monthHeaderHeight +
                                                 qCeil(4 * calendar->body()->width() / 7.0 / 1.15));
        TestInput::click(window->find<QPushButton>("calendarPrevious"));
        QCOMPARE(window->textOf("calendarRange"), QStringLiteral("JAN 2026"));
        TestInput::click(window->find<QPushButton>("calendarToday"));
        QCOMPARE(calendar->selectedDate(), today);
        // A filler cell does nothing.
        if (CalendarRules::monthOffset(today) > 0) {
            // This point lies in the first cell under the header, which is a filler only when the
            // month does not begin on a Sunday; hence the condition around it.
            QTest::mouseClick(calendar->body(), Qt::LeftButton, {},
                              QPoint(5, CalendarBodyView::monthHeaderHeight + 5));
            QCOMPARE(calendar->viewType(), CalendarViewType::Month);
        }
        QVERIFY(window->find<QPushButton>("calendarMonth")->property("current").toBool());
        // The current view is the one button marked, and a click on it leaves it marked.
        TestInput::click(window->find<QPushButton>("calendarMonth"));
        // Exactly one button may be checked, so the other two are looked at as well as the one
        // clicked.
        for (const QString name : {"calendarMonth", "calendarWeek", "calendarDay"})
            QCOMPARE(window->find<QPushButton>(name)->isChecked(), name == "calendarMonth");
        // Narrow: the title stands over the buttons; the week scrolls sideways.
        window->window()->resize(600, 800);
        // The new size reaches the calendar only once events are processed, and the click on the
        // week has to come after the narrow layout applies.
        QTRY_VERIFY(calendar->width() < DashboardCalendarWidget::wideControlBar);
        TestInput::click(window->find<QPushButton>("calendarWeek"));
        QWidget *toggle = window->find<QPushButton>("calendarWeek")->parentWidget();
        QTRY_VERIFY(window->find<QLabel>("calendarRange")->geometry().bottom() <
                    toggle->geometry().top());
        QTRY_VERIFY(window->find("calendarScroll"));
    }
};

KESTROVE_TEST(CalendarTest)
#include "calendar_test.moc"
