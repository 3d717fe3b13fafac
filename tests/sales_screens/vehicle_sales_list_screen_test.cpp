// The vehicle-sales list through its real widgets against the fake server: the summary band, the
// cards' texts and money, the search, the delete confirmation and its truthful outcomes, and the
// pages its actions open.

#include "core/app_theme.h"
#include "sales_screen_fixtures.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"
#include "ui/refreshable_scroll_area.h"

#include <QLabel>
#include <QTest>

using namespace SalesFixtures;
using Part = RecordRowDelegate::Part;
using Row = VehicleSaleRowView;

// The cards are rows of one list view and not widgets of their own, so the tests read and click
// them through ListRows by sale id, while header, band and dialogs are found as widgets. Each test
// scripts the server, opens the list with three cards and works on its own TestApp, so a deletion
// or a changed answer does not reach the next test.
class VehicleSalesListScreenTest : public QObject {
    Q_OBJECT
private slots:
    void openingLoadsSalesAndMetadataAndShowsTheBand() {
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        QCOMPARE(app.server().requestsTo("GET", salesPath).size(), 1);
        // Unlike the sales, which are in once the cards show, the metadata request may still be on
        // its way, hence the retry.
        QTRY_COMPARE(app.server().requestsTo("GET", salesPath + "/metadata").size(), 1);
        QCOMPARE(headerText(*window), "Vehicle Sells");
        QCOMPARE(headerText(*window, "headerSubtitle"), "New & Pre-owned car & bike vehicle sales");
        // Every price, unrounded sum 801500.75, shown whole.
        QCOMPARE(window->bandFigure("salesSummary"), "₹801501");
        QCOMPARE(window->bandPill("salesSummary"), "3 Sold");
        // This label carries the "no records" text, so it must be absent while cards are shown.
        QVERIFY(!window->find("centredText"));
    }

    void cardsShowTheSaleWithWholeRupees() {
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        RecordListView *view = cards(*window);
        QCOMPARE(shownIds(*window), (QStringList{"101", "102", "103"}));
        QCOMPARE(ListRows::text(view, "103", &Row::title), "TVS Jupiter");
        QCOMPARE(ListRows::text(view, "103", &Row::subtitle), "VSL-2026-13 • 2026-01-10");
        QCOMPARE(ListRows::text(view, "102", &Row::status), "Pending");
        const std::optional<Row> card = ListRows::row<Row>(view, "103");
        QVERIFY(card);
        // Each amount is rounded by itself for display: 1500.75 to 1501, 500.25 to 500 and the
        // balance 1000.5 up to 1001. The stored amounts stay exact, which is what the edit form
        // relies on.
        QCOMPARE(card->values, (QStringList{"Chitra Nair (9876500013)", "TN09Z1", "₹1501", "₹500",
                                            "₹1001", "Cash", "1 Coupons Included"}));
        const std::optional<Row> loan = ListRows::row<Row>(view, "101");
        QVERIFY(loan);
        // QStringList::value gives an empty text for an index out of range, so a missing line
        // fails the comparison instead of stopping the run.
        QCOMPARE(loan->values.value(Row::PaymentLine), "Bank Loan / HDFC");
        // Sale 102 is the pending one; its status takes none of the three actions away.
        for (Part part : {Part::View, Part::Edit, Part::Delete})
            QVERIFY(ListRows::offers(view, "102", part));
    }

    // Letter case is ignored, as "vsl-2025" finding the VSL-2025 bills shows. The rows expecting
    // no cards fix the limits: mobile and date are printed on the card, yet searching for them
    // finds nothing.
    void searchMatchesBillBuyerVehicleAndRegistration_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        const QStringList all{"101", "102", "103"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("registration in capitals") << "ABC" << QStringList{"101"};
        QTest::newRow("bill number") << "vsl-2025" << QStringList{"101", "102"};
        QTest::newRow("buyer") << "nair" << QStringList{"103"};
        QTest::newRow("vehicle") << "Royal" << QStringList{"102"};
        QTest::newRow("mobile is not searched") << "9876500012" << QStringList{};
        QTest::newRow("date is not searched") << "2025-12-01" << QStringList{};
        QTest::newRow("id is not searched") << "102" << QStringList{};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void searchMatchesBillBuyerVehicleAndRegistration() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        app.server().clearRequests();
        QVERIFY(TestInput::type(window->find<AppTextField>("searchField"), query));
        // Compared without a retry, so the cards must already be filtered when the typing returns.
        QCOMPARE(shownIds(*window), ids);
        QCOMPARE(window->textOf("centredText"),
                 ids.isEmpty() ? "No vehicle sales records found." : "<none>");
        // The band covers every held sale, whatever the search.
        QCOMPARE(window->bandFigure("salesSummary"), "₹801501");
        QCOMPARE(window->bandPill("salesSummary"), "3 Sold");
        QVERIFY(app.fence());
        // The search works on the sales already held and must not ask the server.
        QCOMPARE(app.server().requests().size(), 0);
    }

    void emptyAnswerOnRefreshKeepsTheCards() {
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        // Replaces the sales answer only after the list has opened, so the reload is the first to
        // get the empty one.
        app.server().onJson("GET", salesPath, confirmed(Json::array()));
        auto *page = qobject_cast<VehicleSalesListScreen *>(window->page());
        QVERIFY(page);
        runTask(page->reload());
        // One request from opening and one from the reload. Without this count, the cards could
        // have stayed simply because nothing was asked.
        QCOMPARE(app.server().requestsTo("GET", salesPath).size(), 2);
        QCOMPARE(shownIds(*window), (QStringList{"101", "102", "103"}));
    }

    void deleteAsksThenTellsTheOutcome_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("red");
        // A delete counts as done only with "status" true in the reply. The next row has "success"
        // instead and is treated as a failure despite its code 200.
        QTest::newRow("confirmed") << Json{{"status", true}} << 200 << QStringList{"101", "103"}
                                   << "Sale VSL-2025-12 removed successfully" << false;
        QTest::newRow("not confirmed")
            << Json{{"success", true}} << 200 << QStringList{"101", "102", "103"}
            << "Failed to delete vehicle sale" << true;
        // The server's reason is not passed on here: the general text is shown, unlike in the
        // form, where a refused save shows the server's message.
        QTest::newRow("refused") << Json{{"message", "Sale is invoiced"}} << 422
                                 << QStringList{"101", "102", "103"}
                                 << "Failed to delete vehicle sale" << true;
    }
    void deleteAsksThenTellsTheOutcome() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QStringList, after);
        QFETCH(QString, message);
        QFETCH(bool, red);
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        ScriptedResponse answer = ScriptedResponse::json(reply, status);
        // Holds the answer back so that the state between the click and the reply can be seen;
        // otherwise a refused delete might put the card back before it was found missing.
        answer.delayMs = 150;
        app.server().on("DELETE", salesPath + "/102", answer);

        QVERIFY(ListRows::click(cards(*window), "102", Part::Delete));
        QTRY_VERIFY(window->find("dialogConfirm"));
        QCOMPARE(window->textOf("dialogTitle"), "Delete Vehicle Sale");
        QCOMPARE(window->textOf("dialogText"),
                 "Are you sure you want to delete sale \"VSL-2025-12\" for Royal Enfield Classic?");
        QVERIFY(TestInput::click(window->window(), "dialogConfirm"));
        // The card goes before the server answers.
        QTRY_COMPARE(shownIds(*window), (QStringList{"101", "103"}));
        // The band follows the held sales, so it drops from 3 to 2 together with the card.
        QCOMPARE(window->bandPill("salesSummary"), "2 Sold");
        QTRY_VERIFY(!window->snackText().isEmpty());
        QCOMPARE(window->snackText(), message);
        // Failures are shown in the error colour. A successful delete uses neither that nor the
        // success colour, which the next line checks for all rows.
        QCOMPARE(window->snackColour() == AppTheme::error, red);
        QCOMPARE(window->snackColour() == AppTheme::success, false);
        // After a failure, 102 must be back between 101 and 103, at its old place and not at the
        // end.
        QCOMPARE(shownIds(*window), after);
        QCOMPARE(app.server().requestsTo("DELETE", salesPath + "/102").size(), 1);
    }

    void cancellingTheDeleteSendsNothing() {
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        app.server().clearRequests();
        QVERIFY(ListRows::click(cards(*window), "101", Part::Delete));
        QTRY_VERIFY(window->find("dialogCancel"));
        QVERIFY(TestInput::click(window->window(), "dialogCancel"));
        // Waits for the dialog to be gone, so the checks that follow see the page after the cancel
        // has been handled.
        QTRY_COMPARE(window->openOverlays(), 0);
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
        QCOMPARE(shownIds(*window), (QStringList{"101", "102", "103"}));
    }

    void actionsOpenTheirPages_data() {
        // The part travels as an int, a type that Qt's test data knows without registration, and
        // is turned back into a Part for the click.
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("route");
        QTest::newRow("view") << int(Part::View) << "/sales-detail";
        QTest::newRow("edit") << int(Part::Edit) << "/sales-add";
    }
    void actionsOpenTheirPages() {
        QFETCH(int, part);
        QFETCH(QString, route);
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        QVERIFY(ListRows::click(cards(*window), "102", Part(part)));
        QTRY_COMPARE(window->routesAsked().last(), route);
        QTRY_VERIFY(!qobject_cast<VehicleSalesListScreen *>(window->page()));
        const auto *current = window->navigator()->currentRoute();
        QVERIFY(current);
        // The pointer form of any_cast gives null when the route carries nothing or another type,
        // so the check below fails cleanly instead of throwing. The bill number then proves that
        // the clicked card's sale was handed over, and not a neighbour's.
        const auto *sale = std::any_cast<VehicleSaleModel>(&current->settings().arguments);
        QVERIFY(sale);
        QCOMPARE(sale->billNumber, "VSL-2025-12");
    }

    void addOpensAnEmptyForm() {
        TestApp app;
        scriptOpening(app);
        auto window = openList(app, 3);
        QVERIFY(window);
        QVERIFY(TestInput::click(window->window(), "headerAdd"));
        QTRY_VERIFY(qobject_cast<VehicleSalesFormScreen *>(window->page()));
        // The title tells the two uses of the form apart: with a sale handed over it would read
        // "Edit Vehicle Sale".
        QCOMPARE(headerText(*window), "Create Vehicle Sale");
    }
};

KESTROVE_TEST(VehicleSalesListScreenTest)
#include "vehicle_sales_list_screen_test.moc"
