/*
 * Opens the dashboard page in a test window against a scripted server and checks what the cards,
 * tiles and donut show, where clicks and Enter lead, how the layout follows the width, and when
 * requests go out. Screen tests that only need a filled page go through loaded(), which scripts
 * one answer, opens the window and waits for the provider's data; widgets are then found by object
 * name and read as texts, positions or pixels. A test that needs a slow answer, or other
 * endpoints, scripts those on the server itself before the window opens. The tests of the column
 * rule, the eliding label and the banner picture need no server or window.
 */
#include "dashboard_fixtures.h"

#include "composition/global_refresh_helper.h"
#include "core/app_theme.h"
#include "providers/dashboard_provider.h"
#include "records/common/elided_label.h"
#include "screens/dashboard/dashboard_cards.h"
#include "screens/dashboard/dashboard_tile_grid.h"
#include "support/painted_text.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "ui/refreshable_scroll_area.h"
#include "widgets/custom_donut_chart.h"
#include "widgets/stat_card.h"

#include <QColor>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace DashboardFixture;

namespace {

// Flattens the tiles to "title=value" in the grid's own order, so one list comparison checks
// titles, figures and order together. The grid must be on show: it is used without a null check.
QStringList tileValues(TestWindow &window) {
    QStringList values;
    for (StatCard *card : window.find<DashboardTileGrid>("dashboardTiles")->cards())
        values << card->title() + QLatin1Char('=') + card->value();
    return values;
}

// The order is total, free, paid. A missing chart gives an empty list, which differs from {0, 0,
// 0}, so a comparison can tell "no donut" from "a donut of zeros".
QList<int> donutOf(TestWindow &window) {
    auto *donut = window.find<CustomDonutChart>("servicesDonut");
    return donut ? QList<int>{donut->totalServices(), donut->freeServices(), donut->paidServices()}
                 : QList<int>{};
}

// The page once its first answer is shown.
std::unique_ptr<TestWindow> loaded(TestApp &app, const Json &answer, QSize size = {1280, 800}) {
    // Signing in and scripting come before the window opens, because the page sends its request as
    // soon as it is shown.
    app.signIn();
    app.server().onJson("GET", "/dashboard/admin", answer);
    auto window = open(size);
    // A failed load is only a warning here, since QVERIFY cannot leave a function that returns a
    // value. The window is handed back all the same, and the caller's own checks then fail with
    // the warning above them in the log.
    if (!TestWait::until([&] { return window->root().read<DashboardProvider>().hasData(); }) ||
        !app.allAnswered())
        qWarning("the dashboard did not load");
    return window;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the table for the slot of the same name, which then runs once per row
// and reads the columns with QFETCH by the names given in addColumn.
class DashboardScreenTest : public QObject {
    Q_OBJECT

private slots:
    // Before the first answer: a progress bar, zeros and every empty state; then the figures.
    void showsZerosUntilTheFirstAnswer() {
        // loaded() cannot serve here, because it returns only once the data has arrived and the
        // state before that is what is being checked.
        TestApp app;
        app.signIn();
        ScriptedResponse slow = ScriptedResponse::json(answer());
        // The delay holds the page in its empty state while the checks below run. They have to
        // finish within these 200 ms, so a slow step added before the bar disappears would meet
        // the real figures instead of the zeros.
        slow.delayMs = 200;
        app.server().on("GET", "/dashboard/admin", slow);
        auto window = open();
        QCOMPARE(textsOf(window->page(), "headerTitle"), QStringList{"Dashboard : Admin"});
        QTRY_VERIFY(window->find<QProgressBar>("dashboardProgress"));
        QCOMPARE(tileValues(*window),
                 (QStringList{"Employees=0", "Customers=0", "Suppliers=0", "Products=0",
                              "Vehicles=0", "Services=0", "Vehicle Sell=0"}));
        QCOMPARE(donutOf(*window), (QList<int>{0, 0, 0}));
        QCOMPARE(textsOf(window->page(), "emptyText"),
                 (QStringList{"No recent customers yet", "No upcoming services scheduled",
                              "No paid services scheduled"}));
        QCOMPARE(window->textOf("noHours"),
                 QStringLiteral("Business hours not configured in Settings"));
        QCOMPARE(window->textOf("noHolidays"), QStringLiteral("No upcoming holidays"));

        // The bar's going marks the end of the load, so the tiles can be compared straight after
        // it without polling.
        QTRY_VERIFY(!window->find<QProgressBar>("dashboardProgress"));
        QCOMPARE(tileValues(*window),
                 (QStringList{"Employees=12", "Customers=30", "Suppliers=5", "Products=140",
                              "Vehicles=21", "Services=9", "Vehicle Sell=4"}));
        QTRY_COMPARE(donutOf(*window), (QList<int>{9, 3, 6}));
        QVERIFY(textsOf(window->page(), "emptyText").isEmpty());
        // One request in total: neither opening the page nor redrawing it with the answer asks a
        // second time.
        QCOMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 1);
    }

    // The tile column is the title as it stands in the object name after "tile_", space included,
    // as in "tile_Vehicle Sell". Vehicles and Vehicle Sell share a route, so the last row needs a
    // description of its own to be told apart in the results.
    void tilesOpenTheirLists_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("route");
        QTest::newRow("Employees") << "Employees"
                                   << "/employee-list";
        QTest::newRow("Customers") << "Customers"
                                   << "/customer-list";
        QTest::newRow("Suppliers") << "Suppliers"
                                   << "/supplier-list";
        QTest::newRow("Products") << "Products"
                                  << "/product-list";
        QTest::newRow("Vehicles") << "Vehicles"
                                  << "/vehicle-list";
        QTest::newRow("Services") << "Services"
                                  << "/service-list";
        QTest::newRow("Vehicle Sell opens the vehicle list") << "Vehicle Sell"
                                                             << "/vehicle-list";
    }
    void tilesOpenTheirLists() {
        QFETCH(QString, tile);
        QFETCH(QString, route);
        TestApp app;
        auto window = loaded(app, answer());
        TestInput::click(window->find<StatCard>(QStringLiteral("tile_") + tile));
        QTRY_COMPARE(window->page()->objectName(), QStringLiteral("page:") + route);
    }

    // The empty column chooses the answer: false loads the usual entries, true loads none for
    // these three cards, which then offer an "emptyAction" button in place of rows. The card
    // column is needed as well as the button's, because the three empty cards use the same button
    // name.
    void buttonsOpenTheirPages_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("route");
        QTest::newRow("services header") << false << "servicesOverviewCard"
                                         << "servicesOverviewCardOpen"
                                         << "/service-list";
        QTest::newRow("upcoming header") << false << "upcomingServicesCard"
                                         << "upcomingServicesCardOpen"
                                         << "/service-list";
        QTest::newRow("upcoming View") << false << "upcomingServicesCard"
                                       << "rowView"
                                       << "/jobcard-list";
        QTest::newRow("paid header") << false << "paidServicesCard"
                                     << "paidServicesCardOpen"
                                     << "/jobcard-list";
        QTest::newRow("customers header") << false << "recentCustomersCard"
                                          << "recentCustomersCardOpen"
                                          << "/customer-list";
        QTest::newRow("a customer's row") << false << "recentCustomersCard"
                                          << "customerRow"
                                          << "/customer-list";
        QTest::newRow("Schedule Service") << true << "upcomingServicesCard"
                                          << "emptyAction"
                                          << "/service-add";
        QTest::newRow("Book Service") << true << "paidServicesCard"
                                      << "emptyAction"
                                      << "/service-add";
        QTest::newRow("Add Customer") << true << "recentCustomersCard"
                                      << "emptyAction"
                                      << "/customer-add";
    }
    void buttonsOpenTheirPages() {
        QFETCH(bool, empty);
        QFETCH(QString, card);
        QFETCH(QString, button);
        QFETCH(QString, route);
        TestApp app;
        auto window = loaded(app, empty ? answer(0, 0, 0) : answer());
        QWidget *shown = window->find(card);
        QVERIFY(shown);
        // The search stays inside the card, as "emptyAction" stands in several cards at once.
        // Names such as "customerRow" can also repeat within one card; the first match is the one
        // clicked.
        QList<QWidget *> buttons = shown->findChildren<QWidget *>(button);
        QVERIFY(!buttons.isEmpty());
        // The card's place in the second list picks the caption from the first: "paidServicesCard"
        // is at 1, which gives "Book Service". A new row with empty set to true needs its card and
        // caption added at the same place in both lists, or indexOf gives -1 and at() is called
        // out of range.
        if (empty)
            QCOMPARE(textOf(buttons.constFirst()),
                     QStringList({"Schedule Service", "Book Service", "Add Customer"})
                         .at(QStringList({"upcomingServicesCard", "paidServicesCard",
                                          "recentCustomersCard"})
                                 .indexOf(card)));
        TestInput::click(buttons.constFirst());
        QTRY_COMPARE(window->page()->objectName(), QStringLiteral("page:") + route);
    }

    // A customer's row is the one row the keyboard stops on: Enter opens the customer list. The
    // other rows are text, passed over by Tab.
    void onlyACustomersRowTakesTheKeyboard() {
        TestApp app;
        auto window = loaded(app, answer());
        for (const char *row : {"upcomingRow", "paidRow", "hourRow", "holidayRow"})
            for (QWidget *shown : window->page()->findChildren<QWidget *>(row))
                QCOMPARE(shown->focusPolicy(), Qt::NoFocus);
        // value(0) gives a null pointer for an empty list where first() would assert, so a card
        // without rows ends in a plain test failure on the next line.
        QWidget *customer = rowsOf(window->find("recentCustomersCard"), "customerRow").value(0);
        QVERIFY(customer);
        QCOMPARE(customer->accessibleName(),
                 QStringLiteral("Customer 1, c1@example.com, 2026-12-01"));
        // Focus is given to the row directly instead of by tabbing to it. The wait is there
        // because a widget has the focus only once its window is active, which may come a few
        // events later.
        customer->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(customer->hasFocus());
        QTest::keyClick(customer, Qt::Key_Return);
        QTRY_COMPARE(window->page()->objectName(), QStringLiteral("page:/customer-list"));
    }

    void cardsShowTheirFirstEntries() {
        TestApp app;
        // The lists are given more entries than the cards show, so the sizes below (5, 5, 4, 3 and
        // 4) are the cards' limits and not the length of the data.
        auto window = loaded(app, answer(7, 6, 6, 5, 7));
        QCOMPARE(rowsOf(window->find("upcomingServicesCard"), "upcomingRow").size(), 5);
        QCOMPARE(rowsOf(window->find("paidServicesCard"), "paidRow").size(), 5);
        QCOMPARE(rowsOf(window->find("recentCustomersCard"), "customerRow").size(), 4);
        QCOMPARE(rowsOf(window->find("hoursHolidaysCard"), "holidayRow").size(), 3);
        QCOMPARE(rowsOf(window->find("hoursHolidaysCard"), "hourRow").size(), 4);
        QWidget *upcoming = rowsOf(window->find("upcomingServicesCard"), "upcomingRow").first();
        QCOMPARE(textsOf(upcoming, "rowTitle"), QStringList{"JC-101 | Maruti Swift (MH12AB1234)"});
        QCOMPARE(textsOf(upcoming, "rowSubtitle"),
                 QStringList{"Customer: Aarav Sharma | Date: 2026-12-21"});
        QWidget *paid = rowsOf(window->find("paidServicesCard"), "paidRow").first();
        QCOMPARE(textsOf(paid, "rowTitle"), QStringList{"JC-201"});
        QCOMPARE(textsOf(paid, "rowSubtitle"), QStringList{"Hyundai i20 - Priya Nair"});
        QCOMPARE(textsOf(paid, "rowAssigned"), QStringList{"Assigned: Sneha Kulkarni"});
        QCOMPARE(textsOf(paid, "paidBadge"), QStringList{"Completed"});
        // The left and right texts are joined into one list, so a row that lacks either label
        // gives a shorter list and fails, as does a wrong text.
        QWidget *hour = rowsOf(window->find("hoursHolidaysCard"), "hourRow").first();
        QCOMPARE(textsOf(hour, "rowTitle") + textsOf(hour, "rowTrailing"),
                 (QStringList{"Day 1", "09:00 AM - 06:00 PM"}));
        QWidget *holiday = rowsOf(window->find("hoursHolidaysCard"), "holidayRow").first();
        QCOMPARE(textsOf(holiday, "rowTitle") + textsOf(holiday, "rowTrailing"),
                 (QStringList{"Holiday 1", "2027-01-01"}));
    }

    // What a row shows at its right end is drawn there: a customer's join date, an hour's times,
    // a holiday's date, the paid service's pill, the upcoming service's "View".
    void rowsDrawTheirRightEnds_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("row");
        QTest::newRow("a customer's join date") << "recentCustomersCard"
                                                << "customerRow";
        QTest::newRow("an hour's times") << "hoursHolidaysCard"
                                         << "hourRow";
        QTest::newRow("a holiday's date") << "hoursHolidaysCard"
                                          << "holidayRow";
        QTest::newRow("the paid pill") << "paidServicesCard"
                                       << "paidRow";
        QTest::newRow("View") << "upcomingServicesCard"
                              << "upcomingRow";
    }
    void rowsDrawTheirRightEnds() {
        QFETCH(QString, card);
        QFETCH(QString, row);
        TestApp app;
        auto window = loaded(app, answer());
        QWidget *shown = rowsOf(window->find(card), row).value(0);
        QVERIFY(shown);
        // The row has its real width only after the layout has run. Measured earlier, its right
        // quarter would cover the wrong part of the card or nothing.
        QTRY_VERIFY(shown->width() > 200);
        // The right quarter of the row, as the card paints it: its ink against the card's white.
        QWidget *frame = window->find(card);
        // The strip is worked out in the row's coordinates and moved into the card's, because the
        // card is what gets grabbed. For a row 400 wide it starts 300 from the row's left edge and
        // is 100 wide, over the row's full height.
        const QRect end(shown->mapTo(frame, QPoint(shown->width() * 3 / 4, 0)),
                        QSize(shown->width() / 4, shown->height()));
        const QImage picture = frame->grab(end).toImage();
        int ink = 0;
        // A pixel counts as ink when its grey value is under 200; the white ground is 255 and the
        // faint edges of letters mostly stay above the limit. More than 20 such pixels are asked
        // for, so a stray dot does not pass for a text.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 200)
                    ++ink;
        QVERIFY2(ink > 20, qPrintable(QStringLiteral("%1 dark pixels").arg(ink)));
    }

    // The date block's month is white on the block's green band, its day green on white.
    void theDateBlockShowsItsMonthOnItsBand() {
        TestApp app;
        auto window = loaded(app, answer(0, 1));
        QWidget *paid = rowsOf(window->find("paidServicesCard"), "paidRow").value(0);
        QVERIFY(paid);
        // A row lower than the block would make the top worked out below negative, so the layout
        // has to have given the row its height before the picture is taken.
        QTRY_VERIFY(paid->height() >= 52);
        const QImage row = paid->grab().toImage();
        // The block is 48 by 52, centred in the row's height; its band the top 18 inside its line.
        const int top = (row.height() - 52) / 2;
        int green = 0;
        int white = 0;
        // The scan keeps clear of the block's line and corners. In a row 72 high the top is 10, so
        // it covers y from 12 to 27 and x from 4 to 43: 16 by 40, or 640 pixels. The band must
        // fill more than 300 of them, and the month's letters more than 15.
        for (int y = top + 2; y < top + 18; ++y)
            for (int x = 4; x < 44; ++x) {
                const QColor pixel = row.pixelColor(x, y);
                // Each channel may differ by up to 23 from the theme's colour. The blended pixels
                // at the letters' edges can match neither the green nor the white test and are
                // then left out of both counts.
                if (qAbs(pixel.red() - AppTheme::dateBlock.red()) < 24 &&
                    qAbs(pixel.green() - AppTheme::dateBlock.green()) < 24 &&
                    qAbs(pixel.blue() - AppTheme::dateBlock.blue()) < 24)
                    ++green;
                else if (qGray(pixel.rgb()) > 230)
                    ++white;
            }
        QVERIFY2(green > 300, qPrintable(QStringLiteral("%1 green pixels").arg(green)));
        QVERIFY2(white > 15, qPrintable(QStringLiteral("%1 white pixels").arg(white)));
    }

    void rowTextsOfOddEntries() {
        TestApp app;
        // The base answer has no entries in these lists, so the ones put in here are the only
        // rows. They leave fields blank or out altogether to bring up the fallbacks: a blank job
        // number gives "Job #" with the id, and an absent vehicle gives "Vehicle".
        Json reply = answer(0, 0, 0);
        reply["data"]["upcoming_services"] = json(R"([{"id": 42, "job_no": ""}])");
        reply["data"]["recently_joined_customers"] = json(R"([
            {"name": "", "email": "", "mobile_no": "98765 43210", "join_date": ""},
            {"name": "asha", "email": ""},
            {"name": "Ravi", "email": "ravi@example.com", "join_date": "2026-12-01"}])");
        auto window = loaded(app, reply);
        QWidget *upcoming = rowsOf(window->find("upcomingServicesCard"), "upcomingRow").first();
        QCOMPARE(textsOf(upcoming, "rowTitle"), QStringList{"Job #42 | Vehicle"});
        const QList<QWidget *> customers =
            rowsOf(window->find("recentCustomersCard"), "customerRow");
        QCOMPARE(customers.size(), 3);
        QStringList shown;
        for (QWidget *row : customers)
            shown << (textsOf(row, "customerAvatar") + textsOf(row, "rowSubtitle") +
                      textsOf(row, "rowTrailing"))
                         .join(QLatin1Char('|'));
        QCOMPARE(shown, (QStringList{"C|98765 43210", "A|", "R|ravi@example.com|2026-12-01"}));
    }

    // A date that starts as year-month-day is read with or without a time after it, and the day
    // keeps its leading zero. Anything else, a day-first date or an empty one, puts a dash in both
    // halves of the block; it is not guessed at.
    void dateBlocks_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::newRow("date and time") << "2026-09-13 11:08:15"
                                       << "SEP"
                                       << "13";
        QTest::newRow("date") << "2026-02-05"
                              << "FEB"
                              << "05";
        QTest::newRow("day first") << "13/09/2026"
                                   << "\u2014"
                                   << "\u2014";
        QTest::newRow("empty") << ""
                               << "\u2014"
                               << "\u2014";
    }
    void dateBlocks() {
        QFETCH(QString, date);
        QFETCH(QString, month);
        QFETCH(QString, day);
        TestApp app;
        Json reply = answer(0, 1);
        // The answer holds a single paid service, so the entry changed here is the one drawn in
        // the card's first row.
        reply["data"]["paid_services"][0]["service_date"] = date.toStdString();
        auto window = loaded(app, reply);
        QWidget *paid = rowsOf(window->find("paidServicesCard"), "paidRow").first();
        QCOMPARE(textsOf(paid, "dateMonth"), QStringList{month});
        QCOMPARE(textsOf(paid, "dateDay"), QStringList{day});
    }

    // The total decides whether the chart shows anything: at 0 or below, the free and paid figures
    // are dropped too, even when they are positive. A positive total is taken as sent and not
    // added up again, so 7 stays 7 beside 3 and 2.
    void donutNeedsAPositiveTotal_data() {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("total 0")
            << R"({"total_services": 0, "free_services": 3, "paid_services": 2})"
            << QList<int>{0, 0, 0};
        QTest::newRow("negative total")
            << R"({"total_services": -1, "free_services": 3, "paid_services": 2})"
            << QList<int>{0, 0, 0};
        QTest::newRow("total as given")
            << R"({"total_services": 7, "free_services": 3, "paid_services": 2})"
            << QList<int>{7, 3, 2};
    }
    void donutNeedsAPositiveTotal() {
        QFETCH(QString, chart);
        QFETCH(QList<int>, shown);
        TestApp app;
        Json reply = answer();
        // The chart's figures have to be replaced before loaded(), which hands the answer to the
        // server.
        reply["data"]["services_chart"] = json(chart.toUtf8().constData());
        auto window = loaded(app, reply);
        QCOMPARE(donutOf(*window), shown);
    }

    // From a 950-pixel window the cards pair up; below it each takes the whole width.
    void cardsPairFrom950Pixels_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("paired");
        QTest::newRow("949") << 949 << false;
        QTest::newRow("950") << 950 << true;
    }
    void cardsPairFrom950Pixels() {
        QFETCH(int, width);
        QFETCH(bool, paired);
        TestApp app;
        auto window = loaded(app, answer(), QSize(width, 800));
        // One pixel decides between the two layouts, so the window must really have the width
        // asked for before positions are compared.
        QTRY_COMPARE(window->window()->width(), width);
        QWidget *overview = window->find("servicesOverviewCard");
        QWidget *customers = window->find("recentCustomersCard");
        QWidget *hours = window->find("hoursHolidaysCard");
        QWidget *upcoming = window->find("upcomingServicesCard");
        QWidget *paid = window->find("paidServicesCard");
        QTRY_VERIFY(overview->width() > 0);
        // In pairs, the overview stands beside the customers and the hours beside the paid
        // services, with the upcoming services below the hours in the left column. The widths may
        // differ by one pixel because an odd width does not halve evenly.
        if (paired) {
            QCOMPARE(customers->y(), overview->y());
            QVERIFY(customers->x() > overview->x());
            QVERIFY(qAbs(customers->width() - overview->width()) <= 1);
            QCOMPARE(paid->y(), hours->y());
            QVERIFY(upcoming->y() > hours->y());
            QCOMPARE(upcoming->x(), hours->x());
        } else {
            // In one column the cards keep this order from top to bottom, sharing their left edge
            // and width; each has to start lower than the one before it.
            QList<QWidget *> order{overview, customers, hours, upcoming, paid};
            for (qsizetype i = 1; i < order.size(); ++i) {
                QCOMPARE(order.at(i)->x(), overview->x());
                QCOMPARE(order.at(i)->width(), overview->width());
                QVERIFY(order.at(i)->y() > order.at(i - 1)->y());
            }
        }
    }

    // The rows stand on both sides of the limits: 7 columns above 1200, 4 from 951 to 1200, 3 from
    // 701 to 950, and 2 at 700 and below. The width meant is the grid's own, not the window's.
    void tileColumnsFollowTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("1201") << 1201 << 7;
        QTest::newRow("1200") << 1200 << 4;
        QTest::newRow("951") << 951 << 4;
        QTest::newRow("950") << 950 << 3;
        QTest::newRow("701") << 701 << 3;
        QTest::newRow("700") << 700 << 2;
    }
    void tileColumnsFollowTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(DashboardTileGrid::columnsFor(width), columns);
    }

    // The tiles as laid out in windows of three widths: a row of `columns`, the next tile below.
    void tilesLayOutInColumns_data() {
        QTest::addColumn<int>("window");
        QTest::newRow("wide") << 1280;
        QTest::newRow("medium") << 990;
        QTest::newRow("narrow") << 600;
    }
    void tilesLayOutInColumns() {
        QFETCH(int, window);
        TestApp app;
        auto shown = loaded(app, answer(), QSize(window, 800));
        auto *grid = shown->find<DashboardTileGrid>("dashboardTiles");
        // The expected count comes from the grid's width as laid out, so the test does not depend
        // on the margins between the grid and the window. Waiting for the two to agree also waits
        // for the layout.
        QTRY_COMPARE(grid->columns(), DashboardTileGrid::columnsFor(grid->width()));
        const int columns = grid->columns();
        const QList<StatCard *> tiles = grid->cards();
        // With 4 columns, tile 3 ends the first row and shares its y with tile 0, while tile 4
        // opens the second row at least one tile height and one gap lower.
        QTRY_COMPARE(tiles.at(columns - 1)->y(), tiles.at(0)->y());
        // There are seven tiles, so with 7 columns there is no second row and at(7) would be out
        // of range.
        if (columns < 7)
            QVERIFY(tiles.at(columns)->y() >=
                    tiles.at(0)->y() + DashboardTileGrid::tileHeight + DashboardTileGrid::gap);
        QCOMPARE(tiles.at(0)->height(), DashboardTileGrid::tileHeight);
    }

    // A pull and the header's refresh reload the figures and the set-up status, both forced; the
    // data shown stays meanwhile and after a failure, and no progress bar shows.
    void refreshesReloadBothAndKeepWhatIsShown() {
        TestApp app;
        // The set-up status is scripted before loaded() opens the window, because the page asks
        // for it on opening too.
        app.server().onJson("GET", "/setup-wizard",
                            json(R"({"status": true, "data": {"steps": []}})"));
        auto window = loaded(app, answer());
        // loaded() waits for the dashboard's figures alone, so the set-up request may still be on
        // its way. It must be counted before the script is cleared, or the later counts would not
        // start from one.
        QTRY_COMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 1);
        // Clearing takes away the good answer, so the next dashboard request meets the failing
        // one. The record of requests stays, which is why the counts below go on to 2 and 3.
        app.server().clearScript();
        ScriptedResponse failing = ScriptedResponse::json(json(R"({"status": false,
            "message": "Server error"})"),
                                                          500);
        // The delay keeps the reload running long enough to be seen as loading, which is the
        // moment when the absence of the progress bar means something.
        failing.delayMs = 100;
        app.server().on("GET", "/dashboard/admin", failing);
        app.server().onJson("GET", "/setup-wizard",
                            json(R"({"status": true, "data": {"steps": []}})"));
        RefreshableScrollArea *scroll =
            qobject_cast<DashboardScreen *>(window->page())->scrollArea();
        auto pull = scroll->triggerRefresh();
        QTRY_VERIFY(window->root().read<DashboardProvider>().isLoading());
        QVERIFY(!window->find<QProgressBar>("dashboardProgress"));
        QTRY_VERIFY(!scroll->isRefreshing());
        // One request from the first load and one from the pull. The pull asks again although data
        // is held, unlike a second visit to the page.
        QCOMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 2);
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 2);
        QCOMPARE(tileValues(*window).first(), QStringLiteral("Employees=12"));

        // The header's refresh is called through its helper and run to its end here, so the counts
        // can be read at once. No good answer has been scripted since the pull failed, and the
        // tiles still show the first load's figures.
        runTask(GlobalRefreshHelper::refreshData(window->page(), QStringLiteral("/dashboard")));
        QCOMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 3);
        QCOMPARE(app.server().requestsTo("GET", "/setup-wizard").size(), 3);
        QCOMPARE(tileValues(*window).first(), QStringLiteral("Employees=12"));
    }

    // A card row's text as painted follows its label: a new text, a new width and a new font each
    // draw what fits now, never what was worked out before.
    void aRowTextIsDrawnAsItFitsNow_data() {
        // The change column names the single thing altered between the two paintings. The cut
        // column speaks of the label after the change: true means the text must end in an
        // ellipsis, false that it must stand in full.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("widthBefore");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("widthAfter");
        QTest::addColumn<bool>("cut");
        const QString longText =
            QStringLiteral("JC-101 | Maruti Suzuki Swift Dzire VXi AMT (MH12AB1234)");
        QTest::newRow("a new short text") << "Oil change" << 300 << "text"
                                          << "Brake pads" << 300 << false;
        QTest::newRow("a new long text")
            << "Oil change" << 300 << "text" << longText << 300 << true;
        QTest::newRow("widened") << longText << 120 << "width" << longText << 900 << false;
        QTest::newRow("narrowed") << longText << 900 << "width" << longText << 120 << true;
        QTest::newRow("a larger font") << "Oil change" << 0 << "font"
                                       << "Oil change" << 0 << true;
    }
    void aRowTextIsDrawnAsItFitsNow() {
        QFETCH(QString, before);
        QFETCH(int, widthBefore);
        QFETCH(QString, change);
        QFETCH(QString, after);
        QFETCH(int, widthAfter);
        QFETCH(bool, cut);
        ElidedLabel label(before);
        // Width 0: just wide enough for the text as it first stands.
        label.resize(
            widthBefore > 0 ? widthBefore : label.fontMetrics().horizontalAdvance(before) + 2, 20);
        // What was really painted is compared with what the label says it displays, before and
        // after the change, so neither can go stale without the other showing it.
        const QString shownBefore = PaintedText::of(&label).join(QString());
        QCOMPARE(shownBefore, label.displayedText());
        // Only the narrow label starts cut.
        QCOMPARE(shownBefore.endsWith(QChar(0x2026)), widthBefore == 120);
        // One property is changed on a label that has already been painted, so a text worked out
        // for the first painting is there to be wrongly used again. The larger font goes into a
        // box sized for the smaller one, which no longer holds the words.
        if (change == "text")
            label.setText(after);
        else if (change == "width")
            label.resize(widthAfter, 20);
        else
            label.setFont(AppTheme::pixelFont(label.font(), 40, QFont::Bold));
        const QString shown = PaintedText::of(&label).join(QString());
        QCOMPARE(label.displayedText(), shown);
        if (cut) {
            // chopped(1) takes off the ellipsis, and what remains must be the beginning of the new
            // text: "Oil ch" and an ellipsis would pass for "Oil change", but not for "Brake
            // pads".
            QVERIFY2(shown.endsWith(QChar(0x2026)) && after.startsWith(shown.chopped(1)),
                     qPrintable(shown));
            QVERIFY(shown != shownBefore);
        } else {
            QCOMPARE(shown, after);
        }
        // Layouts give the label the room they have; one that asks is told the width the text
        // needs now.
        QCOMPARE(label.sizeHint().width(), 0);
        // The size policy decides which answer is given. Under the label's initial policy the
        // width hint is 0; under Preferred it is the advance of the whole text plus one pixel,
        // even while the painted text is cut.
        label.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QCOMPARE(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(after) + 1);
        QCOMPARE(label.sizeHint().height(), label.fontMetrics().height());
    }

    // Coming back to the dashboard with its data held asks for nothing.
    void aSecondVisitShowsTheHeldData() {
        TestApp app;
        auto window = loaded(app, answer());
        // The list is opened over the dashboard and then replaced by a newly made dashboard page.
        // The figures are held by the provider, which is read from the window's root and not from
        // the page, so the new page finds them there.
        window->navigator()->pushNamed(QStringLiteral("/customer-list"));
        window->navigator()->pushReplacementNamed(QStringLiteral("/dashboard"));
        QTRY_COMPARE(window->page()->objectName(), QStringLiteral("dashboardScreen"));
        QVERIFY(app.allAnswered());
        QCOMPARE(app.server().requestsTo("GET", "/dashboard/admin").size(), 1);
        QCOMPARE(tileValues(*window).at(1), QStringLiteral("Customers=30"));
    }

    // The banner's picture is a plain background: no thin line stands out from what lies a few
    // pixels above and below it (it once carried a row of dashes that read as a broken control).
    void theBannerPictureCarriesNoMarks() {
        const QImage picture =
            QImage(QStringLiteral(":/images/dashboard.png")).convertToFormat(QImage::Format_RGB32);
        // A picture that did not load has a height of 0, so the loops below would count nothing
        // and the test would pass without having looked.
        QVERIFY(!picture.isNull());
        // The distance to the rows compared with. The scan leaves out the first and last 5 rows so
        // that y - 5 and y + 5 stay inside the picture.
        const int reach = 5;
        int marked = 0;
        for (int y = reach; y < picture.height() - reach; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor here = picture.pixelColor(x, y);
                const QColor above = picture.pixelColor(x, y - reach);
                const QColor below = picture.pixelColor(x, y + reach);
                // A channel stands out when it is more than 15 above the brighter of its two
                // neighbours: with 200 above and 190 below, 216 does and 215 does not. Taking the
                // brighter one keeps a plain step from dark to light from counting, since one side
                // of it is as bright.
                const auto stands = [&](int (QColor::*channel)() const) {
                    return (here.*channel)() > qMax((above.*channel)(), (below.*channel)()) + 15;
                };
                // Red, green and blue must stand out together, so the count is of light marks and
                // not of a mere shift in hue.
                if (stands(&QColor::red) && stands(&QColor::green) && stands(&QColor::blue))
                    ++marked;
            }
        }
        QCOMPARE(marked, 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated meta-object code has to be
// included at the end, after the class; without it the test would not link.
KESTROVE_TEST(DashboardScreenTest)
#include "dashboard_screen_test.moc"
