// The start page against the development backend: its tiles count what the backend holds, and
// the calendar shows the backend's services, switches views and opens an entry's detail.

#include "e2e_backend_api.h"
#include "e2e_session.h"
#include "records/api/api_client.h"
#include "screens/dashboard/dashboard_row.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/dashboard/dashboard_tile_grid.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "widgets/calendar_body_view.h"
#include "widgets/dashboard_calendar_widget.h"
#include "widgets/stat_card.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>

using namespace ShellRootFixtures;

namespace {

// How many records the backend lists under `path` (a whole list or one page of it).
qsizetype backendCount(const QString &path) {
    // An answer without data becomes null here, which matches neither shape below and ends in -1.
    const Json answer = runTask(ApiClient::instance().get(path));
    const Json data = answer.value("data", Json());
    if (data.is_array())
        return qsizetype(data.size());
    // For a page the total is taken, not the number of rows, because the page may hold just a part
    // of the records.
    if (data.is_object() && data.value("total", Json()).is_number_integer())
        return data["total"].get<qsizetype>();
    // A negative count fails the caller's check for more than zero, so an unexpected answer is not
    // mistaken for an empty list.
    return -1;
}

// Each visible row named `row` under `card` as its `parts` joined by "|".
QStringList rowTexts(DashboardScreen *dashboard, const QString &card, const QString &row,
                     const QStringList &parts) {
    QStringList rows;
    // A card that is not there gives no rows, which a polling caller treats as not ready yet.
    auto *frame = dashboard->findChild<QWidget *>(card);
    if (!frame)
        return rows;
    // Takes the rows in the order findChildren gives them, and the callers compare that order with
    // the backend's. With the parts rowTitle and rowTrailing, a row reads as a name, a bar and a
    // day.
    for (const DashboardRow *line : frame->findChildren<DashboardRow *>(row)) {
        QStringList texts;
        for (const QString &part : parts)
            texts << line->texts(part);
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

// Finds the tile by its object name, tile_Customers for the title Customers. A missing tile reads
// as empty text, so a polling comparison goes on until it appears.
QString tileValue(DashboardScreen *dashboard, const QString &title) {
    auto *tile = dashboard->findChild<StatCard *>(QStringLiteral("tile_") + title);
    return tile ? tile->value() : QString();
}

} // namespace

// Both slots sign in with a window, wait for the start page and ask the backend for the same data
// the page shows. The expected texts are built from that answer, so they follow the seeds instead
// of repeating them.
class DashboardE2eTest : public QObject {
    Q_OBJECT
private slots:
    // A customer just added leads the recently joined, with the day it joined (today, on the
    // backend's clock: UTC), before every seeded one.
    void aCustomerJustAddedJoinedFirstWithItsDay() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(window.topPage()));
        // The day is read before and after the adds because UTC midnight may pass between them. A
        // row may carry either one.
        const QString before = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
        // The order matters: Kabir is added last, so he must come before Zara in the lists checked
        // below.
        for (const char *first : {"Zara", "Kabir"}) {
            // These requests bypass the page, which is why it has to be refreshed before it can
            // show the two customers.
            const E2eApi::Reply made =
                E2eApi::post(QStringLiteral("/users/customers"),
                             Json{{"firstname", first},
                                  {"lastname", "Fernandes"},
                                  {"email", std::string(first) + "@example.in"},
                                  {"mobile_no", "9847000000"}});
            QVERIFY2(made.status == 200, qPrintable(made.message));
        }
        const QString after = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
        // The backend's own answer names them first, with their day.
        const Json data = runTask(ApiClient::instance().get(QStringLiteral("/dashboard/admin")))
                              .value("data", Json::object());
        // A missing list becomes an empty one, so the size check fails cleanly before the first
        // entry is read.
        const Json joined = data.value("recently_joined_customers", Json::array());
        QVERIFY(joined.size() >= 2);
        QCOMPARE(QString::fromStdString(joined.at(0).value("name", std::string())),
                 QStringLiteral("Kabir Fernandes"));
        // The start page shows it once refreshed.
        DashboardScreen *dashboard = qobject_cast<DashboardScreen *>(window.topPage());
        QVERIFY(dashboard);
        auto *refresh = window.visible<QAbstractButton>(QStringLiteral("headerRefresh"));
        QVERIFY(refresh);
        TestInput::click(refresh);
        QStringList rows;
        // The rows are read again on each try and kept, so a failure prints the last ones seen.
        // The size is tested first because constFirst needs a row, and the loop below reads two.
        QTRY_VERIFY2((rows = rowTexts(dashboard, QStringLiteral("recentCustomersCard"),
                                      QStringLiteral("customerRow"), {"rowTitle", "rowTrailing"}))
                                 .size() >= 2 &&
                         rows.constFirst().startsWith(QStringLiteral("Kabir")),
                     qPrintable(rows.join(QStringLiteral(", "))));
        // The one added last comes first.
        const QStringList newest{QStringLiteral("Kabir Fernandes|"),
                                 QStringLiteral("Zara Fernandes|")};
        // Each row must match in full, for example "Kabir Fernandes|" followed by one of the two
        // days, so a wrong name, order or date fails.
        for (int at = 0; at < newest.size(); ++at)
            QVERIFY2(rows.at(at) == newest.at(at) + before || rows.at(at) == newest.at(at) + after,
                     qPrintable(rows.join(QStringLiteral(", "))));
    }

    void dashboardCountsAndCalendar() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();
        DashboardScreen *dashboard = nullptr;
        // The assignment inside the wait leaves the pointer set as soon as the start page is on
        // top.
        QTRY_VERIFY((dashboard = qobject_cast<DashboardScreen *>(window.topPage())));

        const qsizetype customers = backendCount(QStringLiteral("/users/customers"));
        QVERIFY(customers > 0);
        // The tile fills in after the page opens, so it is polled until it shows the backend's
        // count.
        QTRY_COMPARE(tileValue(dashboard, QStringLiteral("Customers")), QString::number(customers));
        // The page must have asked for its data exactly once. This has to stay ahead of the test's
        // own request to the same path, which would raise the count.
        QCOMPARE(session.backend().logged(QStringLiteral("GET /api/v1/dashboard/admin -> 200")), 1);

        // The cards' rows are the backend's first entries: a customer with the date it joined,
        // a paid service with its job number and who it was assigned to.
        const Json data = runTask(ApiClient::instance().get(QStringLiteral("/dashboard/admin")))
                              .value("data", Json::object());
        // A missing key reads as empty text, while a key that holds something other than a string
        // throws.
        const auto text = [](const Json &entry, const char *key) {
            return QString::fromStdString(entry.value(key, std::string()));
        };
        QStringList customerRows;
        // The card has room for four customers. The whole lists are compared, so an extra row, a
        // missing one or a changed order fails.
        for (const Json &customer : data.value("recently_joined_customers", Json::array()))
            if (customerRows.size() < 4)
                customerRows << text(customer, "name") + QLatin1Char('|') +
                                    text(customer, "join_date");
        QVERIFY(!customerRows.isEmpty());
        QCOMPARE(rowTexts(dashboard, QStringLiteral("recentCustomersCard"),
                          QStringLiteral("customerRow"), {"rowTitle", "rowTrailing"}),
                 customerRows);
        QStringList paidRows;
        // Five rows at most here. The "Assigned: " prefix is part of the text the card shows, so
        // it is added to the backend's name.
        for (const Json &service : data.value("paid_services", Json::array()))
            if (paidRows.size() < 5)
                paidRows << text(service, "job_no") + QStringLiteral("|Assigned: ") +
                                text(service, "assigned_to");
        QVERIFY(!paidRows.isEmpty());
        QCOMPARE(rowTexts(dashboard, QStringLiteral("paidServicesCard"), QStringLiteral("paidRow"),
                          {"rowTitle", "rowAssigned"}),
                 paidRows);

        // The seeds are spread around today: some service of the shown month is on the calendar.
        DashboardCalendarWidget *calendar = dashboard->calendar();
        CalendarBodyView *body = calendar->body();
        // The services come in after the page is built, and constFirst below needs at least one
        // entry.
        QTRY_VERIFY(!calendar->index().entries().isEmpty());
        // Held as a copy, so its day, hour and title stay usable while the views below are
        // switched.
        const CalendarAppointment first = calendar->index().entries().constFirst();
        // Choosing a day must by itself switch the calendar to the day view, which the next line
        // checks.
        calendar->selectDay(first.day);
        QCOMPARE(calendar->viewType(), CalendarViewType::Day);
        TestInput::click(calendar->findChild<QPushButton *>(QStringLiteral("calendarWeek")));
        QCOMPARE(calendar->viewType(), CalendarViewType::Week);
        // The same entry is looked up in each view: by day and hour in the week, by day alone in
        // the month.
        QVERIFY(!body->weekCellEntries(first.day, first.startHour).isEmpty());
        TestInput::click(calendar->findChild<QPushButton *>(QStringLiteral("calendarMonth")));
        QVERIFY(!body->monthCellLines(first.day).isEmpty());
        // Back to the day view before asking for a slot, since the click below is meant for the
        // entry's place in that view.
        TestInput::click(calendar->findChild<QPushButton *>(QStringLiteral("calendarDay")));
        QCOMPARE(calendar->viewType(), CalendarViewType::Day);

        const QRect slot = body->slotRect(first.day, first.startHour);
        QVERIFY(slot.isValid());
        // The slot's rectangle is in the body's coordinates, so the body gets the click.
        QTest::mouseClick(body, Qt::LeftButton, {}, slot.center());
        QWidget *detail = nullptr;
        // The dialog opens after the click is handled, so it is awaited and kept for the checks on
        // its title and button.
        QTRY_VERIFY((detail = window.visible<QWidget>(QStringLiteral("appointmentDetailDialog"))));
        QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("appointmentDetailTitle"))->text(),
                 first.title);
        TestInput::click(detail->findChild<QPushButton *>(QStringLiteral("viewJobCardsButton")));
        // The route is read from the shell's inner navigator, and polled because the dialog's
        // button starts the change of page.
        QTRY_COMPARE(window.shell()->innerNavigator()->currentRoute()->settings().name,
                     QStringLiteral("/jobcard-list"));
    }
};

KESTROVE_TEST(DashboardE2eTest)
#include "dashboard_e2e_test.moc"
