// The dashboard by keys: Tab walks the page from top to bottom (the set-up card's Add Sample Data
// and chevron, the tiles, the cards' View buttons, then the calendar's bar and its days), and the
// calendar's days and entries are reached, ringed and opened with the arrows, Enter and the page
// keys.

#include "dashboard_fixtures.h"

#include "support/key_presses.h"
#include "support/test_registry.h"
#include "widgets/calendar_body_view.h"
#include "widgets/dashboard_calendar_widget.h"
#include "widgets/stat_card.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Today's services at 10 and a job card at 14.
void scriptToday(TestApp &app) {
    const std::string day = QDate::currentDate().toString(Qt::ISODate).toStdString();
    Json services = Json::array();
    for (int i = 1; i <= 2; ++i)
        services.push_back({{"job_no", "JC-" + std::to_string(i)},
                            {"service_date", day},
                            {"service_category", "Brake Service " + std::to_string(i)},
                            {"status", "Open"}});
    app.server().onJson("GET", "/services", Json{{"data", services}});
    app.server().onJson(
        "GET", "/jobcards",
        Json{{"data", Json::array({{{"id", 9}, {"job_no", "JC-77"}, {"service_date", day}}})}});
}

} // namespace

class DashboardKeysTest : public QObject {
    Q_OBJECT
private slots:
    void tabWalksThePageTopToBottom() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/dashboard/admin", DashboardFixture::answer());
        app.server().onJson("GET", "/setup-wizard",
                            json(R"({"status": true, "data": {"progress_percentage": 50,
                "can_add_sample_data": true, "steps": [
                {"step_key": "branch", "title": "Branch", "is_completed": true},
                {"step_key": "tax", "title": "Tax", "is_completed": false}]}})"));
        auto window = DashboardFixture::open();
        QTRY_VERIFY(window->find<QWidget>("addSampleDataButton"));
        QTRY_VERIFY(window->find<QWidget>("tile_Employees"));
        QTRY_VERIFY(window->find<QWidget>("rowView"));
        QVERIFY(app.allAnswered());
        auto *menu = window->find<QWidget>("userMenu");
        QVERIFY(menu);
        menu->setFocus(Qt::TabFocusReason);
        QStringList walked;
        for (int tab = 0; tab < 60 && !walked.contains("calendarBody"); ++tab) {
            KeyPresses::press(Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            walked << (now ? now->objectName() : QStringLiteral("<none>"));
        }
        const QStringList order{"addSampleDataButton",
                                "setupWizardChevron",
                                "tile_Employees",
                                "tile_Vehicle Sell",
                                "rowView",
                                "calendarPrevious",
                                "calendarDay",
                                "calendarBody"};
        qsizetype last = -1;
        for (const QString &name : order) {
            const qsizetype at = walked.indexOf(name);
            QVERIFY2(at > last, qPrintable(name + QStringLiteral(" out of order in ") +
                                           walked.join(QLatin1Char(','))));
            last = at;
        }
        // After the user menu (and the page's scroll, which takes the keys that scroll it) comes
        // the set-up card's button.
        walked.removeAll(QStringLiteral("refreshableScrollArea"));
        QCOMPARE(walked.first(), "addSampleDataButton");
        // A tile answers Enter as it answers a tap.
        QVERIFY(KeyPresses::tabTo(window->find<QWidget>("tile_Customers"), 60, true));
        QCOMPARE(QApplication::focusWidget()->accessibleName(), "Customers: 30");
        KeyPresses::press(Qt::Key_Return);
        QTRY_COMPARE(window->page()->objectName(), "page:/customer-list");
    }

    // Tab takes the cards in reading order: "Paid Service Details", right and higher, before
    // "Upcoming Service Schedule", left and lower.
    void tabTakesTheCardsInReadingOrder() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/dashboard/admin", DashboardFixture::answer());
        auto window = DashboardFixture::open(QSize(1366, 768));
        QTRY_VERIFY(window->find<QWidget>("rowView"));
        auto *paid = window->find<QWidget>("paidServicesCard");
        auto *upcoming = window->find<QWidget>("upcomingServicesCard");
        QVERIFY(paid && upcoming);
        QVERIFY(paid->y() < upcoming->y() && paid->x() > upcoming->x());
        window->find<QWidget>("userMenu")->setFocus(Qt::TabFocusReason);
        int firstPaid = -1;
        int firstUpcoming = -1;
        for (int tab = 0; tab < 80 && (firstPaid < 0 || firstUpcoming < 0); ++tab) {
            KeyPresses::press(Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (firstPaid < 0 && now && paid->isAncestorOf(now))
                firstPaid = tab;
            if (firstUpcoming < 0 && now && upcoming->isAncestorOf(now))
                firstUpcoming = tab;
        }
        QVERIFY(firstPaid >= 0 && firstUpcoming >= 0);
        QVERIFY2(
            firstPaid < firstUpcoming,
            qPrintable(
                QStringLiteral("paid at %1, upcoming at %2").arg(firstPaid).arg(firstUpcoming)));
    }

    // The keyboard comes to the calendar's body from below: the page brings the ring into sight
    // and the period's title over the body with it, so the day the keys reach is named on screen.
    void theCalendarsTitleShowsWithTheRing() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/dashboard/admin", DashboardFixture::answer());
        scriptToday(app);
        auto window = DashboardFixture::open(QSize(1280, 700));
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        QVERIFY(calendar);
        CalendarBodyView *body = calendar->body();
        auto *dayButton = window->find<QWidget>("calendarDay");
        QVERIFY(dayButton);
        dayButton->setFocus(Qt::TabFocusReason);
        KeyPresses::press(Qt::Key_Space);
        QTRY_COMPARE(calendar->viewType(), CalendarViewType::Day);
        auto *page = window->find<QScrollArea>("refreshableScrollArea");
        QVERIFY(page);
        QScrollBar *bar = page->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        auto *title = window->find<QWidget>("calendarRange");
        QVERIFY(title);
        const auto inSight = [page](QWidget *widget, const QRect &rect) {
            const QRect shown(widget->mapTo(page->viewport(), rect.topLeft()), rect.size());
            return page->viewport()->rect().contains(shown);
        };
        QVERIFY(!inSight(title, title->rect()));
        // Shift+Tab from what follows, or Tab from the button before: either way by the keyboard.
        body->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(body->hasFocus());
        QCOMPARE(body->focusedHour(), 10);
        QTRY_VERIFY(inSight(body, body->focusRect()));
        QVERIFY2(inSight(title, title->rect()),
                 qPrintable(QStringLiteral("title at %1 in a view from %2")
                                .arg(title->mapTo(page->viewport(), QPoint(0, 0)).y())
                                .arg(bar->value())));
    }

    // The month's days by arrows and the page keys, a day opened with Enter, its entries walked
    // and opened; the week's hours likewise. The ring stands where the keyboard is.
    void theCalendarsDaysByKeys() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/dashboard/admin", DashboardFixture::answer());
        scriptToday(app);
        auto window = DashboardFixture::open();
        auto *calendar = window->find<DashboardCalendarWidget>("dashboardCalendar");
        QVERIFY(calendar);
        CalendarBodyView *body = calendar->body();
        const QDate today = QDate::currentDate();
        QTRY_COMPARE(body->monthCellLines(today), (QStringList{"JC-1", "JC-2", "+1 MORE"}));
        window->find<QWidget>("calendarDay")->setFocus(Qt::TabFocusReason);
        KeyPresses::press(Qt::Key_Tab);
        QVERIFY(body->hasFocus());
        QCOMPARE(body->focusRect(), body->monthCellRect(today));
        QVERIFY(body->accessibleName().startsWith(
            CalendarRules::rangeTitle(CalendarViewType::Day, today)));
        const QList<std::pair<Qt::Key, QDate>> moves{
            {Qt::Key_Right, today.addDays(1)},
            {Qt::Key_Down, today.addDays(8)},
            {Qt::Key_Up, today.addDays(1)},
            {Qt::Key_Left, today},
            {Qt::Key_PageDown, CalendarRules::next(CalendarViewType::Month, today)},
            {Qt::Key_PageUp, today},
        };
        for (const auto &[key, day] : moves) {
            KeyPresses::press(key);
            QCOMPARE(calendar->selectedDate(), day);
            QCOMPARE(calendar->viewType(), CalendarViewType::Month);
            QCOMPARE(body->focusRect(), body->monthCellRect(day));
        }
        // Enter opens the day: the ring on its first entry at 10, Down to the next one.
        KeyPresses::press(Qt::Key_Return);
        QCOMPARE(calendar->viewType(), CalendarViewType::Day);
        QVERIFY(body->hasFocus());
        QCOMPARE(body->focusedHour(), 10);
        QCOMPARE(body->accessibleName(), CalendarRules::rangeTitle(CalendarViewType::Day, today) +
                                             ", 10AM, Brake Service 1");
        KeyPresses::press(Qt::Key_Down);
        QVERIFY(body->accessibleName().endsWith("Brake Service 2"));
        KeyPresses::press(Qt::Key_Return);
        QTRY_VERIFY(window->find("appointmentDetailDialog"));
        QCOMPARE(window->textOf("appointmentDetailTitle"), "Brake Service 2");
        KeyPresses::press(Qt::Key_Escape);
        QTRY_VERIFY(!window->find("appointmentDetailDialog"));
        // PageDown goes to the next day in the day view.
        QTRY_VERIFY(body->hasFocus());
        KeyPresses::press(Qt::Key_PageDown);
        QCOMPARE(calendar->selectedDate(), today.addDays(1));
        KeyPresses::press(Qt::Key_PageUp);
        // The week: Shift+Tab to its button, Space, back to the body; Down to 14, the job card.
        QVERIFY(KeyPresses::tabTo(window->find<QWidget>("calendarWeek"), 5, true));
        KeyPresses::press(Qt::Key_Space);
        QCOMPARE(calendar->viewType(), CalendarViewType::Week);
        QVERIFY(KeyPresses::tabTo(body, 5));
        for (int down = 0; down < 4; ++down)
            KeyPresses::press(Qt::Key_Down);
        QCOMPARE(body->focusedHour(), 14);
        QCOMPARE(body->focusRect(), body->slotRect(today, 14));
        KeyPresses::press(Qt::Key_Return);
        QTRY_VERIFY(window->find("appointmentDetailDialog"));
        QStringList values;
        for (QLabel *value : window->findAll<QLabel>("detailValue"))
            values << value->text();
        QVERIFY(values.contains("JC-77"));
        KeyPresses::press(Qt::Key_Escape);
        QTRY_VERIFY(body->hasFocus());
        // PageDown: the next week, then in the month the next month.
        KeyPresses::press(Qt::Key_PageDown);
        QCOMPARE(calendar->selectedDate(), today.addDays(7));
        QVERIFY(KeyPresses::tabTo(window->find<QWidget>("calendarMonth"), 5, true));
        KeyPresses::press(Qt::Key_Space);
        QVERIFY(KeyPresses::tabTo(body, 5));
        KeyPresses::press(Qt::Key_PageDown);
        QCOMPARE(calendar->selectedDate(),
                 CalendarRules::next(CalendarViewType::Month, today.addDays(7)));
        QCOMPARE(body->focusRect(), body->monthCellRect(calendar->selectedDate()));
    }
};

KESTROVE_TEST(DashboardKeysTest)

#include "dashboard_keys_test.moc"
