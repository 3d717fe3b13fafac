// The service list through its real widgets against the fake server: the search and the type
// chips, the rows' texts and tiles, the delete confirmation and its truthful outcomes, and the
// booking and edit pages it pushes.

#include "core/app_theme.h"
#include "screens/services/service_row_delegate.h"
#include "service_screen_fixtures.h"
#include "support/list_delete_checks.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/record_list_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace ServiceFixtures;
using Part = RecordRowDelegate::Part;

// Each test builds its own TestApp, so no scripted answer or recorded request carries over to the
// next. openList returns null when the rows or the two start-up requests do not arrive in time, so
// each test checks the pointer before it uses the screen.
class ServiceListScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The chip column is the number at the end of the chip's object name, the query is typed as it
    // stands, and ids are the rows left, in the order shown. The bookings come from the fixtures.
    void searchAndChipsNarrowTheRows_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        const QStringList all{"1", "2", "3", "4"};
        QTest::newRow("all, empty") << 0 << "" << all;
        QTest::newRow("all, blanks only") << 0 << "   " << all;
        QTest::newRow("job number, capitals") << 0 << "JC-0003" << QStringList{"3"};
        // The blanks around the word must be dropped before matching: "Chitra Nair" ends in the
        // word, so a search that kept the trailing blank would find nothing.
        QTest::newRow("customer") << 0 << " nair " << QStringList{"3"};
        QTest::newRow("vehicle") << 0 << "pulsar" << QStringList{"2"};
        QTest::newRow("plate") << 0 << "mh12" << QStringList{"2"};
        QTest::newRow("category") << 0 << "oil" << QStringList{"4"};
        // Vikram Patil is the mechanic of bookings 1 and 3, so a search that read the mechanic
        // would give two rows here instead of none.
        QTest::newRow("mechanic is not searched") << 0 << "vikram" << QStringList{};
        // Booking 3 has the type "repeat", so it belongs to neither the paid nor the free chip and
        // shows only under chip 0.
        QTest::newRow("paid") << 1 << "" << QStringList{"1", "4"};
        // Booking 2 carries "FREE" in capitals, so the chip must compare the type without regard
        // to case.
        QTest::newRow("free: type in capitals") << 2 << "" << QStringList{"2"};
        QTest::newRow("free and a search") << 2 << "bala" << QStringList{"2"};
        // Asha Rao's booking is paid. The search alone would find it, so an empty list shows that
        // the chip and the search must both match.
        QTest::newRow("free and a paid search") << 2 << "asha" << QStringList{};
        QTest::newRow("paid, blanks only") << 1 << "  " << QStringList{"1", "4"};
    }
    void searchAndChipsNarrowTheRows() {
        QFETCH(int, chip);
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        TestWindow *screen = openList(app, bookings(), 4);
        QVERIFY(screen);
        // Forgets the start-up loads, so that the count of zero at the end covers only the click
        // and the typing.
        app.server().clearRequests();
        QVERIFY(TestInput::click(screen->window(), QStringLiteral("serviceTypeChip%1").arg(chip)));
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        QCOMPARE(shownIds(*screen), ids);
        // The subtitle counts the rows left after narrowing, not the bookings loaded: the paid
        // chip alone gives "Showing 2 booked services".
        QCOMPARE(cardSubtitle(*screen),
                 QStringLiteral("Showing %1 booked services").arg(ids.size()));
        // Compares two truth values, so the notice must be visible when no row is expected and
        // must not be shown when some are. The text is tested first, so the label is looked up
        // only once it is known to hold the notice.
        QCOMPARE(screen->textOf("centredText") == "No service bookings found matching criteria" &&
                     screen->find("centredText")->isVisible(),
                 ids.isEmpty());
        // Checks all three chips, so choosing one must also release the one chosen before.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(screen->find<QAbstractButton>(QStringLiteral("serviceTypeChip%1").arg(i))
                         ->isChecked(),
                     i == chip);
        // Nothing goes to the server while narrowing.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    void chipsReadTheirLabels() {
        TestApp app;
        TestWindow *screen = openList(app, bookings(), 4);
        QVERIFY(screen);
        QCOMPARE(buttonText(*screen, "serviceTypeChip0"), "All Services");
        QCOMPARE(buttonText(*screen, "serviceTypeChip1"), "Paid Services");
        QCOMPARE(buttonText(*screen, "serviceTypeChip2"), "Free Services");
        QCOMPARE(buttonText(*screen, "addButton"), "Book Service");
        // Choosing the selected chip again keeps it chosen.
        QVERIFY(TestInput::click(screen->window(), "serviceTypeChip0"));
        QVERIFY(screen->find<QAbstractButton>("serviceTypeChip0")->isChecked());
        // The second click must not act as a switch that empties or narrows the list either.
        QCOMPARE(rowCount(*screen), 4);
    }

    void rowsShowJobCustomerCategoryAndMechanic() {
        TestApp app;
        TestWindow *screen = openList(app, bookings(), 4);
        QVERIFY(screen);
        RecordListView *view = screen->listView();
        QCOMPARE(ListRows::texts(view, &ServiceRowView::jobNo),
                 (QStringList{"JC-0001", "JC-0002", "JC-0003", "JC-0004"}));
        // Booking 2 is the only one with a plate, so it is the row that can show the bracketed
        // part after the model.
        QCOMPARE(ListRows::text(view, "2", &ServiceRowView::customerLine),
                 "Customer: Bala Iyer \u2022 Bajaj Pulsar (MH12XY9)");
        QCOMPARE(ListRows::text(view, "3", &ServiceRowView::category), "Electrical & AC Repair");
        QCOMPARE(ListRows::text(view, "3", &ServiceRowView::assigneeLine),
                 "Vikram Patil \u2022 2026-02-02");
        // Only a free service gets the free tile.
        QStringList free;
        // One word for each row in shown order, so the comparison also catches a missing or moved
        // row. The "repeat" booking must come out as "other".
        for (const QString &id : shownIds(*screen))
            free.append(ListRows::row<ServiceRowView>(view, id)->isFree() ? "free" : "other");
        QCOMPARE(free, (QStringList{"other", "free", "other", "other"}));
        for (Part part : {Part::View, Part::Edit, Part::Delete})
            QVERIFY(ListRows::offers(view, "1", part));
    }

    // The reply and status are the server's answer to the delete. The row goes, and the message is
    // green, only in the first case.
    void deleteConfirmsThenTellsTheHoldersOutcome_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("green");
        const QStringList rest{"1", "3", "4"};
        const QStringList all{"1", "2", "3", "4"};
        QTest::newRow("confirmed")
            << Json{{"success", true}} << 200 << rest << "Service booking deleted" << true;
        // A 200 with "status" instead of "success" is not a confirmation, so the row must stay and
        // the default failure text is shown.
        QTest::newRow("not confirmed")
            << Json{{"status", true}} << 200 << all << "Failed to delete service booking" << false;
        QTest::newRow("refused with a reason") << Json{{"message", "Service has a job card"}} << 422
                                               << all << "Service has a job card" << false;
        // The text shown comes from "error" here and from "message" in the row above, so both keys
        // must be read.
        QTest::newRow("server down") << Json{{"error", "down"}} << 500 << all << "down" << false;
    }
    void deleteConfirmsThenTellsTheHoldersOutcome() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, message);
        QFETCH(bool, green);
        TestApp app;
        TestWindow *screen = openList(app, bookings(), 4);
        QVERIFY(screen);
        // The question names the job number, JC-0002, while the address and the row are found by
        // the id, 2.
        ListDeleteChecks::confirmThenShowOutcome(
            app, *screen,
            {"/services/2", "2", "Delete Service Booking",
             "Are you sure you want to delete service #JC-0002? This cannot be undone.", "Delete",
             QStringList{"1", "3", "4"}},
            reply, status, rowsAfter, message, green);
    }

    void cancellingTheDeleteSendsNothing() {
        TestApp app;
        TestWindow *screen = openList(app, bookings(), 4);
        QVERIFY(screen);
        ListDeleteChecks::cancelSendsNothing(app, *screen, "1", 4);
    }

    void viewOpensTheDetailPanelForTheService() {
        TestApp app;
        TestWindow *screen = openList(app, bookings(), 4);
        QVERIFY(screen);
        // Scripted before the click, since opening the panel asks for this address. The customer
        // sits beside the service in the answer, not inside it.
        app.server().onJson("GET", "/services/3",
                            Json::parse(R"({"data": {"service": {"id": 3, "job_no": "JC-0003"},
                                            "customer": {"name": "Chitra Nair"}}})"));
        QVERIFY(ListRows::click(screen->listView(), "3", Part::View));
        // The answer arrives through the event loop, so the name is waited for rather than read at
        // once.
        QTRY_COMPARE(screen->textOf("serviceCustomerName"), "Chitra Nair");
        // The list already knows this customer's name, so the recorded request is what shows that
        // the panel asked for its own data.
        QCOMPARE(app.server().requestsTo("GET", "/services/3").size(), 1);
        QCOMPARE(screen->panels().size(), 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it.
KESTROVE_TEST(ServiceListScreenTest)
#include "service_list_screen_test.moc"
