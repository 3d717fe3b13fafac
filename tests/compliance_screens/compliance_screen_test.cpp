// The registration-tax overview through its real widgets against the fake server: the load after
// the first frame, the cards and the rounded rupees, the table's cells, the search (also as the
// page opens again), the refresh, the delete confirmation with its truthful outcome, and a row
// whose create is still running.

#include "compliance_screen_fixtures.h"
#include "core/app_theme.h"
#include "main.h"
#include "providers/compliance_provider.h"
#include "screens/compliance/compliance_table.h"
#include "support/test_registry.h"
#include "ui/app_text_field.h"
#include "ui/navigator.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace ComplianceFixtures;

namespace {

// Counts the list loads in the server's request log, so it starts again from 0 once a test clears
// that log. The cast keeps both sides of QCOMPARE an int.
int loads(TestApp &app) {
    return int(app.server().requestsTo("GET", "/rto").size());
}

// The records' ids in the order the server sends them, which is also the order of the unfiltered
// rows. They are numbers in the answer and text in the table.
const QStringList allIds{"11", "12", "13", "14"};

} // namespace

// Each test opens the page through openOverview, which returns null when the expected rows do not
// appear in time, so QVERIFY(screen) has to come before any use of the window. Results that arrive
// later, by a timer or an answer, are awaited with QTRY; checks after a finished task or a shown
// message are made at once.
class ComplianceScreenTest : public QObject {
    Q_OBJECT
private slots:
    void opensThenLoadsAndShowsCardsOverEveryRecord() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        // Opening the page loads the list exactly once; a second request from building or showing
        // it would fail here.
        QCOMPARE(loads(app), 1);
        QCOMPARE(shownIds(*screen), allIds);
        // 2249.6 + 1220.4 + 1000.5 + 2000.5: the exact sum, rounded once.
        QCOMPARE(cardValues(*screen), (QStringList{"4", "2", "2", "₹6471"}));
        QCOMPARE(headerTitle(*screen), "Compliance (RTO & MOT)");
        QCOMPARE(screen->cardTitle(), "Vehicle Compliance & Renewals");
        QVERIFY(!screen->find("centredText"));
    }

    void anEmptyAnswerShowsZeroAndTheEmptyText() {
        TestApp app;
        // The row count is 0 before the answer too, so openOverview also waits until the list has
        // been asked for.
        auto screen = openOverview(app, Json{{"status", true}, {"data", Json::array()}}, 0);
        QVERIFY(screen);
        QCOMPARE(cardValues(*screen), (QStringList{"0", "0", "0", "₹0"}));
        QCOMPARE(screen->textOf("centredText"), "No compliance records found");
        QVERIFY(screen->find("emptyIcon"));
        // The table is built only once there is a row to show.
        QVERIFY(!overview(*screen)->tableView());
    }

    void rowsShowTheirCellsInWholeRupees_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("shown");
        // Each amount is rounded on its own: 249.6 becomes 250 and 2249.6 becomes 2250.
        QTest::newRow("total 2249.6")
            << 0 << QStringList{"Honda City", "MH 12 AB 1234", "Asha Rao", "₹1500",
                                "₹500",       "₹250",          "₹2250"};
        // The empty customer name shows as "General Fleet" and the absent plate as an empty text.
        // The tax "800" comes as text and still counts, and with no total sent the parts are
        // added: 800 + 300 + 120.4 = 1220.4, shown as ₹1220.
        QTest::newRow("no owner, no plate, total from parts")
            << 1
            << QStringList{"Bajaj Pulsar", "", "General Fleet", "₹800", "₹300", "₹120", "₹1220"};
        // 0.5 becomes 1 and 1000.5 becomes 1001. Rounding halves to the even number would give 0
        // and 1000.
        QTest::newRow("halves round up")
            << 2
            << QStringList{"Tata Nexon", "KA 01 ZZ 9", "Dev Menon", "₹1000", "₹0", "₹1", "₹1001"};
    }
    void rowsShowTheirCellsInWholeRupees() {
        QFETCH(int, row);
        QFETCH(QStringList, shown);
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        QCOMPARE(cells(*screen, row), shown);
        QVERIFY(!overview(*screen)->menuButtonRect(row).isEmpty());
        // The plate is part of the vehicle cell and has no heading of its own, so the seven
        // headings differ from the seven texts compared above, which include the plate but not
        // Action.
        const QAbstractItemModel *model = table(*screen)->model();
        QStringList headings;
        for (int column = 0; column < model->columnCount(); ++column)
            headings << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headings, (QStringList{"Vehicle Name", "Owner", "RTO Tax", "Number Plate Tax",
                                        "Municipal Tax", "Total Tax", "Action"}));
    }

    void searchNarrowsTheTableButNotTheCards_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("plate, any capitals") << "mh" << QStringList{"11"};
        QTest::newRow("blanks around it") << " mh  " << QStringList{"11"};
        QTest::newRow("vehicle") << "NEXON" << QStringList{"13"};
        QTest::newRow("owner") << "nair" << QStringList{"14"};
        // None of the cells holds this text, yet it finds all four records: the search reaches
        // further than the columns shown.
        QTest::newRow("type") << "road tax" << allIds;
        // "General Fleet" is merely what the table shows for record 12's missing owner. The search
        // reads the record itself, so nothing is found.
        QTest::newRow("shown owner text is not searched") << "general" << QStringList{};
    }
    void searchNarrowsTheTableButNotTheCards() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        // Forgets the opening load, so that the count at the end covers the typing alone.
        app.server().clearRequests();
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        QTRY_COMPARE(shownIds(*screen), ids);
        // The empty text has to appear exactly when no row is left, and be absent otherwise.
        QCOMPARE(screen->find("centredText") != nullptr, ids.isEmpty());
        // The cards stay on all four records whatever the table shows. "Valid" and "VALID" both
        // count as valid, "Expiring Soon" and "Expired" both as expiring.
        QCOMPARE(cardValues(*screen), (QStringList{"4", "2", "2", "₹6471"}));
        // A request set off by the typing could still be under way, so the fence comes before the
        // count. Filtering works on the loaded records and asks the server for nothing.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requests().size(), 0);
    }

    void theSearchBoxOpensWithTheQueryThatFiltersTheTable() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), "nexon"));
        QTRY_COMPARE(shownIds(*screen), QStringList{"13"});

        // Leave and open the page again: the box says what the table is filtered by.
        screen->navigator()->pushReplacementNamed(QStringLiteral("/compliance"));
        QTRY_VERIFY(overview(*screen) && overview(*screen)->isVisible());
        QTRY_COMPARE(shownIds(*screen), QStringList{"13"});
        // Looked up anew, because the page was replaced and the box typed into before belonged to
        // the old one.
        auto *search = screen->find<AppTextField>("searchField");
        QCOMPARE(search->text(), "nexon");
        QAction *clear = search->suffixAction();
        QVERIFY(clear && clear->isVisible());
        // Clearing has to reach three places: the box, the rows, and the query kept in the
        // provider. That query outlives the page, which is why the reopened page was still
        // filtered.
        clear->trigger();
        QCOMPARE(search->text(), "");
        QTRY_COMPARE(shownIds(*screen), allIds);
        QCOMPARE(screen->root().read<ComplianceProvider>().searchQuery(), "");
        QVERIFY(!clear->isVisible());
    }

    void theHeaderRefreshReloads() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        Json fewer = records();
        // Takes out record 11, so the reloaded list can be told from the first one.
        fewer["data"].erase(0);
        // Removes the opening answer first, so the refresh gets the shorter list.
        app.server().clearScript();
        app.server().onJson("GET", "/rto", fewer);
        QVERIFY(TestInput::click(screen->window(), "headerRefresh"));
        QTRY_COMPARE(shownIds(*screen), (QStringList{"12", "13", "14"}));
        // One load from opening and one from the click.
        QCOMPARE(loads(app), 2);
        QCOMPARE(screen->textOf("totalRecordsValue"), "3");
    }

    void aFailedReloadKeepsTheRows() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        app.server().clearScript();
        app.server().onJson("GET", "/rto", Json{{"message", "down"}}, 500);
        // Run straight to its end, so the rows can be compared without waiting. A failed load
        // leaves the last good list standing.
        runTask(overview(*screen)->reload());
        QCOMPARE(loads(app), 2);
        QCOMPARE(shownIds(*screen), allIds);
    }

    void deleteAsksThenTellsTheOutcome_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("idsAfter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("green");
        QTest::newRow("confirmed") << Json{{"status", true}} << 200 << QStringList{"11", "13", "14"}
                                   << "Record deleted successfully" << true;
        // A 200 answer without status true does not count as deleted: the row has to be there
        // afterwards and the message must not claim success.
        QTest::newRow("not confirmed")
            << Json{{"success", true}} << 200 << allIds << "Failed to delete record" << false;
        // When the server gives a reason, it is shown in place of the general failure text.
        QTest::newRow("refused with a reason") << Json{{"message", "Record is locked"}} << 422
                                               << allIds << "Record is locked" << false;
    }
    void deleteAsksThenTellsTheOutcome() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(QStringList, idsAfter);
        QFETCH(QString, message);
        QFETCH(bool, green);
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        // Row 1 holds record 12, hence this address and the vehicle name expected in the dialog.
        app.server().onJson("DELETE", "/rto/12", reply, status);

        QVERIFY(chooseFromMenu(*screen, 1, "delete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
        QCOMPARE(screen->textOf("dialogTitle"), "Delete Compliance Record");
        QCOMPARE(screen->textOf("dialogText"),
                 "Are you sure you want to remove compliance record for \"Bajaj Pulsar\"?");
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        QTRY_COMPARE(screen->snackBarText(), message);
        QCOMPARE(screen->snackBarColour(), green ? AppTheme::success : AppTheme::error);
        // Compared without waiting: by the time the message shows, the row must already be gone or
        // back in its old place.
        QCOMPARE(shownIds(*screen), idsAfter);
        QCOMPARE(app.server().requestsTo("DELETE", "/rto/12").size(), 1);
    }

    void cancellingTheDeleteSendsNothing() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        QVERIFY(chooseFromMenu(*screen, 0, "delete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
        QVERIFY(TestInput::click(screen->window(), "dialogCancel"));
        // The dialog has to be closed before the requests are counted, so that the cancel has
        // taken full effect.
        QTRY_VERIFY(!screen->find("confirmDialog"));
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("DELETE", "/rto/11").size(), 0);
        QCOMPARE(shownIds(*screen), allIds);
    }

    void aRowBeingCreatedOffersNoActions() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        Json created = records()["data"][0];
        created["id"] = 21;
        ScriptedResponse slow = ScriptedResponse::json(Json{{"status", true}, {"data", created}});
        // Holds the create open for 400 ms, the time in which the new row has a local id and no
        // actions.
        slow.delayMs = 400;
        app.server().on("POST", "/rto", slow);

        auto &holder = screen->root().read<ComplianceProvider>();
        const Json body = {{"v_id", 12},
                           {"rto_tax", 10.0},
                           {"num_plate_tax", 0.0},
                           {"mun_tax", 0.0},
                           {"branch", 1}};
        auto adding = holder.addCompliance(body);
        QTRY_COMPARE(rowCount(*screen), 5);
        // The row appears in front under a local id starting with "CMP-", before the server has
        // answered.
        QVERIFY(shownIds(*screen).first().startsWith("CMP-"));
        QVERIFY(overview(*screen)->menuButtonRect(0).isEmpty());
        // A click where the button would be opens nothing.
        RecordTableView *view = table(*screen);
        // menuButtonRect is empty for this row, so there is no button to aim at; the middle of the
        // action cell is clicked instead.
        const QRect cell =
            view->visualRect(view->model()->index(0, ComplianceTableModel::ActionColumn));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        // A click opens its menu while it is handled, so none can come later.
        QVERIFY(!popupMenuEntry(screen->window(), "delete"));

        QVERIFY(runTask(std::move(adding)).ok);
        // The server's record takes the local row's place, and with a real id the row gets its
        // menu button.
        QTRY_COMPARE(shownIds(*screen).first(), "21");
        QVERIFY(!overview(*screen)->menuButtonRect(0).isEmpty());
    }

    void aNarrowWindowScrollsTheTableSidewaysToItsMenus() {
        TestApp app;
        auto screen = openOverview(app, records(), 4, QSize(1000, 700));
        QVERIFY(screen);
        RecordTableView *view = table(*screen);
        QTRY_VERIFY(view->horizontalScrollBar()->isVisible());
        // A visible bar with a maximum of 0 would have nothing to scroll, so both are checked.
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        // The table stays inside its card: the page does not grow past the window.
        QVERIFY(screen->find("complianceCard")->width() <= screen->window()->width());
        // chooseFromMenu scrolls to the action column before it clicks, so this passes only if the
        // last column can be brought into view.
        QVERIFY(chooseFromMenu(*screen, 3, "delete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
    }

    // With the program's scroll behaviour (no scroll bars on its pages), the table keeps a visible
    // sideways bar whenever it is wider than its card, and every column can be reached.
    void theTableShowsItsSidewaysBarWhenWiderThanItsCard_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1000x700") << QSize(1000, 700);
    }
    void theTableShowsItsSidewaysBarWhenWiderThanItsCard() {
        QFETCH(QSize, size);
        TestApp app;
        auto screen = openOverview(app, records(), 4, size);
        QVERIFY(screen);
        // Made for the window before the table is hidden and shown again, and kept until the test
        // ends.
        AppScrollBehavior behaviour(screen->window());
        RecordTableView *view = table(*screen);
        // Shown again, as a page shown anew is, so that the behaviour meets it.
        view->hide();
        view->show();
        QScrollBar *sideways = view->horizontalScrollBar();
        // Scrolled to its end, the last column (Action) is wholly in view once laid out.
        const auto actionCut = [&] {
            // Set again on each try, since the maximum can change while the layout settles.
            sideways->setValue(sideways->maximum());
            const QRect action =
                view->visualRect(view->model()->index(0, view->model()->columnCount() - 1));
            // An empty text means the column is wholly in view. Otherwise the text names its edges
            // and the viewport's width, so a failed comparison prints by how much it is cut off.
            if (action.left() >= 0 && action.right() < view->viewport()->width())
                return QString();
            return QStringLiteral("%1..%2 of %3")
                .arg(action.left())
                .arg(action.right())
                .arg(view->viewport()->width());
        };
        QTRY_COMPARE(actionCut(), QString());
        // At 1000 the table must be wider than its card. At 1366 it may fit, and then the checks
        // on the bar below are skipped.
        if (size.width() <= 1000)
            QTRY_VERIFY(sideways->maximum() > 0);
        if (sideways->maximum() > 0) {
            QTRY_VERIFY(sideways->isVisible());
            // The bar lies below the rows, not over them.
            QTRY_VERIFY(sideways->mapTo(view, QPoint(0, 0)).y() >=
                        view->horizontalHeader()->height() + 4 * ComplianceTable::rowHeight);
        }
        // And still so with the bar shown.
        QCOMPARE(actionCut(), QString());
    }

    void theKeyboardOpensTheCurrentRowsMenu() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        RecordTableView *view = table(*screen);
        view->setFocus();
        // Row 1 is made current instead of the first row, so the vehicle named in the dialog
        // proves that the menu belongs to the current row.
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(popupMenuEntry(screen->window(), "delete"));
        QTest::mouseClick(popupMenuEntry(screen->window(), "delete"), Qt::LeftButton);
        QTRY_COMPARE(screen->textOf("dialogText"),
                     "Are you sure you want to remove compliance record for \"Bajaj Pulsar\"?");
    }

    void editOpensTheFormWithTheRecord() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        QVERIFY(chooseFromMenu(*screen, 0, "edit"));
        QTRY_VERIFY(qobject_cast<RtoFormScreen *>(screen->page()));
        QCOMPARE(headerTitle(*screen), "Edit RTO Taxes");
        // The form shows the amount with a decimal, "1500.0", where the table shows ₹1500.
        QCOMPARE(screen->find<AppTextField>("rtoTaxField")->text(), "1500.0");
    }

    void theAddButtonOpensAnEmptyForm() {
        TestApp app;
        auto screen = openOverview(app, records(), 4);
        QVERIFY(screen);
        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(qobject_cast<RtoFormScreen *>(screen->page()));
        QCOMPARE(screen->routesAsked().last(), "/rto-add");
        QCOMPARE(headerTitle(*screen), "Add RTO Taxes");
        // The tax field starts empty, not as "0.0", so a new record is not filled in with a zero
        // amount.
        QCOMPARE(screen->find<AppTextField>("rtoTaxField")->text(), "");
    }
};

KESTROVE_TEST(ComplianceScreenTest)
#include "compliance_screen_test.moc"
