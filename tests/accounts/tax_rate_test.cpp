// The tax rates through the holder and the real widgets against the fake server: the writes on
// the wire and their outcomes (server first, additions at the end, a create answered without its
// record counted as saved and reloaded, refusals and failures told), the table and its search,
// the dialog (checks, a failed save kept open, a save closing it), the delete question and its
// outcome, and the "/tax-add" page.

#include "account_lists_fixtures.h"
#include "core/app_theme.h"
#include "screens/accounts/tax_rate_screens.h"
#include "screens/accounts/tax_rate_table.h"
#include "support/popup_menu_input.h"
#include "support/test_registry.h"
#include "ui/record_table_view.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>

using namespace AccountListFixtures;

namespace {

// Writes each held rate as id=name/rate/number, so one comparison covers all four fields: rate 12
// under id 9 with number 27AB reads 9=GST 12%/12.0/27AB. A missing number reads none, which keeps
// it apart from an empty one.
QStringList ratesOf(const AccountProvider &holder) {
    QStringList shown;
    for (const TaxRateModel &rate : holder.taxRates())
        shown << rate.id + QLatin1Char('=') + rate.name + QLatin1Char('/') +
                     TaxRateTableModel::rateText(rate.rate) + QLatin1Char('/') +
                     rate.taxNumber.value_or(QStringLiteral("none"));
    return shown;
}

// Gives null when the page is no list page, its table is of another type or the table is hidden.
// The helpers that read rows take null as no rows, but clickTick uses the view unchecked, so the
// list has to be open and visible before it is called.
RecordTableView *taxTable(TestWindow &screen) {
    auto *page = qobject_cast<RecordListPage *>(screen.page());
    auto *view = page ? qobject_cast<RecordTableView *>(page->table()) : nullptr;
    return view && view->isVisible() ? view : nullptr;
}

// Zero stands for a hidden table as well as an empty one. A test that expects no rows therefore
// also looks at the text shown in their place.
int tableRows(TestWindow &screen) {
    RecordTableView *view = taxTable(screen);
    return view ? view->model()->rowCount() : 0;
}

// Each shown row's cells: name, rate, number.
QStringList tableCells(TestWindow &screen) {
    // Column 0 holds the tick, so the texts start at column 1. The view's own model is read, not
    // the source behind it, so a search leaves only the matching rows here, in the order shown.
    QStringList cells;
    if (RecordTableView *view = taxTable(screen))
        for (int row = 0; row < view->model()->rowCount(); ++row)
            cells << QStringList{view->model()->index(row, 1).data().toString(),
                                 view->model()->index(row, 2).data().toString(),
                                 view->model()->index(row, 3).data().toString()}
                         .join(QLatin1Char('|'));
    return cells;
}

// Each shown row's tick as the table shows it: "x" ticked, "-" not.
QString ticks(TestWindow &screen) {
    QString shown;
    if (RecordTableView *view = taxTable(screen))
        for (int row = 0; row < view->model()->rowCount(); ++row)
            shown += view->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked
                         ? QLatin1Char('x')
                         : QLatin1Char('-');
    return shown;
}

// A click in the middle of a row's tick cell.
void clickTick(TestWindow &screen, int row) {
    // visualRect answers in the viewport's coordinates, which is why the click goes to the
    // viewport and not to the view.
    RecordTableView *view = taxTable(screen);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
}

// The answers are scripted before the page opens, so that its first read finds them. A caller that
// passes other rates has to pass their row count too, since the default of 4 belongs to the
// default list. The callers check the pointer before they use it.
std::unique_ptr<TestWindow> openTaxList(TestApp &app, const Json &rates = taxRates(),
                                        int rows = 4) {
    scriptLists(app, rates);
    return openPage(QStringLiteral("/tax-list"), tableRows, rows);
}

// Works a row's menu as a user would: a click on the button's place in the row, then a click on
// the entry. True says only that the entry was clicked; what the entry opens may come later, so
// the callers wait for the dialog themselves.
bool chooseFromMenu(TestWindow &screen, int row, const QString &entry) {
    RecordTableView *view = taxTable(screen);
    auto *table = qobject_cast<TaxRateTable *>(view);
    if (!table)
        return false;
    // The table tells where the button is, as there is no child widget to look up for it. An empty
    // rectangle has no place to click, so the helper gives up there.
    const QRect button = table->menuButtonRect(row);
    if (button.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    // The entry may turn up only after the click has been handled, so it is polled for. It is then
    // looked up afresh for its own click instead of keeping a pointer from the poll.
    if (!TestWait::until([&] { return popupMenuEntry(screen.window(), entry) != nullptr; }))
        return false;
    QTest::mouseClick(popupMenuEntry(screen.window(), entry), Qt::LeftButton);
    return true;
}

// The body of a create or an update: the name goes out as taxrate and the rate as text under tax,
// whereas the server's records call the name taxname. The tests compare it with the recorded
// requests, and the rows they expect repeat its values, so a change here has to be carried into
// those texts.
const Json kBody = Json::parse(R"({"taxrate": "GST 12%", "tax": "12", "tax_number": "27AB"})");

} // namespace

// Each test builds its own TestApp and scripts that server, so no record or request carries over
// to the next. The tests of the holder run its tasks to the end with runTask and then read what it
// holds. The tests of the widgets click and type, then wait with QTRY checks, because answers come
// back through the event loop.
class TaxRateTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives an answer and what has to follow from it: the outcome, its message, the last
    // rate held and how many times the list is read again. After a refusal the last rate is still
    // VAT, the fourth of the scripted ones. Status and done are separate columns because the HTTP
    // status does not settle the outcome: a 201 with success false is a refusal.
    void aCreateJoinsTheEndOnlyOnceConfirmed_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("reloads");
        // The server's record is laid over what was sent: its id and values win, the number it
        // did not answer stays as typed.
        QTest::newRow("record sent back")
            << json(R"({"status": true, "data": {"id": 9, "taxname": "GST 12%", "tax": "12"}})")
            << 201 << true << ""
            << "9=GST 12%/12.0/27AB" << 0;
        QTest::newRow("record sent back with its own number")
            << json(R"({"status": true, "data": {"id": 9, "taxname": "GST 12%", "tax": "12",
                "tax_number": "27AB-1"}})")
            << 201 << true << ""
            << "9=GST 12%/12.0/27AB-1" << 0;
        // An answer without a record brings no id, so the new rate is held under the local id
        // local-5, with its name, rate and number all taken from the body.
        QTest::newRow("saved without the record: shown from the body, then reloaded")
            << json(R"({"status": true, "message": "Created"})") << 200 << true << "Created"
            << "local-5=GST 12%/12.0/27AB" << 1;
        QTest::newRow("refused with a reason")
            << json(R"({"status": false, "message": "Name taken"})") << 422 << false << "Name taken"
            << "4=VAT/0.5/778" << 0;
        QTest::newRow("refused without a word: the page's own text")
            << json(R"({"status": false})") << 422 << false << "Failed to save tax rate"
            << "4=VAT/0.5/778" << 0;
        QTest::newRow("refused by a success flag")
            << json(R"({"success": false, "data": {"id": 9}})") << 201 << false
            << "Failed to save tax rate"
            << "4=VAT/0.5/778" << 0;
    }
    void aCreateJoinsTheEndOnlyOnceConfirmed() {
        QFETCH(Json, reply);
        QFETCH(int, status);
        QFETCH(bool, done);
        QFETCH(QString, message);
        QFETCH(QString, last);
        QFETCH(int, reloads);
        TestApp app;
        scriptLists(app);
        AccountProvider holder;
        runTask(holder.fetchTaxRates());
        // Drops the first read from the log, so the GETs counted at the end are reloads alone.
        app.server().clearRequests();
        app.server().onJson("POST", "/tax-rates", reply, status);
        const WriteOutcome outcome = runTask(holder.addTaxRate(kBody));
        QCOMPARE(outcome.ok, done);
        QCOMPARE(outcome.message, message);
        // The held rates are read straight after the task, ahead of the wait for a reload. The
        // scripted list still has four rates and no GST 12%, so a reload's answer could take the
        // new row away before it is compared.
        QCOMPARE(ratesOf(holder).size(), done ? 5 : 4);
        QCOMPARE(ratesOf(holder).constLast(), last);
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/tax-rates");
        // Exactly one POST: neither a refusal nor an answer without its record leads to a second
        // send.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(dumped(sent.first().json()), dumped(kBody));
        // The reload may go out only after the write's own task has ended, so its count is waited
        // for.
        QTRY_COMPARE(int(app.server().requestsTo("GET", "/tax-rates").size()), reloads);
    }

    // Rate 1 starts as GST 18% at 18.0 with number 27AAPFU0939F1ZV. An accepted body replaces the
    // name and the number, and the rate too if its text reads as a number: with abc the 18.0 stays
    // while GST and X are taken. A refusal leaves all three alone.
    void anUpdateShowsWhatWasSentOnceAccepted_data() {
        QTest::addColumn<Json>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("first");
        QTest::newRow("accepted") << kBody << 200 << "1=GST 12%/12.0/27AB";
        QTest::newRow("a rate that is no number keeps the old one")
            << json(R"({"taxrate": "GST", "tax": "abc", "tax_number": "X"})") << 200
            << "1=GST/18.0/X";
        QTest::newRow("refused") << kBody << 422 << "1=GST 18%/18.0/27AAPFU0939F1ZV";
    }
    void anUpdateShowsWhatWasSentOnceAccepted() {
        QFETCH(Json, body);
        QFETCH(int, status);
        QFETCH(QString, first);
        TestApp app;
        scriptLists(app);
        AccountProvider holder;
        runTask(holder.fetchTaxRates());
        // The answer names the rate differently from the body, and that name must not turn up in
        // the held rate. An update shows what was sent, unlike a create, where the values of the
        // answered record win.
        app.server().onJson("PUT", "/tax-rates/1",
                            json(R"({"status": true, "data": {"taxname": "From the server"}})"),
                            status);
        const WriteOutcome outcome = runTask(holder.updateTaxRate(QStringLiteral("1"), body));
        QCOMPARE(outcome.ok, status == 200);
        QCOMPARE(ratesOf(holder).constFirst(), first);
        QCOMPARE(dumped(app.server().requestsTo("PUT", "/tax-rates/1").first().json()),
                 dumped(body));
    }

    // A true flag under either name confirms the delete, and so does the empty array, which has no
    // flags to read. An object without a true flag does not, whatever its message says. No row
    // sets a status, so the body alone makes the difference.
    void aDeleteCountsOnlyAConfirmation_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("done");
        QTest::newRow("status true") << json(R"({"status": true})") << true;
        QTest::newRow("success true") << json(R"({"success": true})") << true;
        QTest::newRow("only a message") << json(R"({"message": "ok"})") << false;
        QTest::newRow("no object") << json(R"([])") << true;
        QTest::newRow("success false") << json(R"({"success": false})") << false;
    }
    void aDeleteCountsOnlyAConfirmation() {
        QFETCH(Json, reply);
        QFETCH(bool, done);
        TestApp app;
        scriptLists(app);
        AccountProvider holder;
        runTask(holder.fetchTaxRates());
        app.server().onJson("DELETE", "/tax-rates/2", reply);
        QCOMPARE(runTask(holder.deleteTaxRate(QStringLiteral("2"))).ok, done);
        // An unconfirmed delete leaves rate 2 in the holder, so 4 stay; a confirmed one leaves 3.
        QCOMPARE(holder.taxRates().size(), done ? 3 : 4);
        QCOMPARE(app.server().requestsTo("DELETE", "/tax-rates/2").size(), 1);
    }

    void theTableShowsEveryRateWithItsTexts() {
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        // Rates are written with one decimal, so 18 shows as 18.0, and Cess has a dash in its
        // number cell. The names contain percent signs of their own; the rate column adds none.
        QCOMPARE(tableCells(*screen),
                 (QStringList{"GST 18%|18.0|27AAPFU0939F1ZV", "IGST 5%|5.0|27AAPFU0939F1ZV",
                              "Cess|12.5|-", "VAT|0.5|778"}));
        QCOMPARE(headerTitle(*screen), "Tax Rate Master");
        // Beside a docked drawer in a 1000-pixel window the page is 740 wide: every column,
        // the rows' menus included, shows without scrolling sideways.
        screen->window()->resize(740, 700);
        RecordTableView *view = taxTable(*screen);
        // The new width is waited for before the scroll range, because the wider layout from
        // before the resize could also have a range of 0 and end the next wait too early.
        QTRY_VERIFY(view->width() < 740);
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), 0);
        // The menu column is checked by itself as well: the centre of its cell, where a click
        // would go, has to lie inside the viewport.
        const QRect menu =
            view->visualRect(view->model()->index(0, TaxRateTableModel::ActionColumn));
        QVERIFY2(view->viewport()->rect().contains(menu.center()),
                 qPrintable(QString::number(menu.center().x())));
    }

    // The digit 5 finds IGST 5% by name, Cess by its 12.5 and VAT by its 0.5, and leaves out GST
    // 18%. The query gst finds GST 18% and IGST 5%, so a match may sit anywhere in the name and
    // not just at its start.
    void searchLooksInTheNameAndTheRate_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("rows");
        QTest::newRow("the digit 5 in rates and names") << "5" << 3;
        QTest::newRow("gst in any case") << "gst" << 2;
        QTest::newRow("nothing") << "zzz" << 0;
    }
    void searchLooksInTheNameAndTheRate() {
        QFETCH(QString, query);
        QFETCH(int, rows);
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), query));
        QTRY_COMPARE(tableRows(*screen), rows);
        // A search without a match shows the same sentence as a list that is empty on the server.
        if (rows == 0)
            QCOMPARE(screen->textOf("centredText"), "No tax rates found");
    }

    // The tick column and the header's tick box: a row's tick by click or Space; the header box
    // ticked while every shown row is, ticking the shown rows and unticking every one.
    void rowsAreTickedOneByOneOrFromTheHeader() {
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        auto *header = screen->find<QCheckBox>("headerTick");
        QVERIFY(header);
        QTRY_VERIFY(header->isVisible());
        QCOMPARE(ticks(*screen), "----");
        QVERIFY(!header->isChecked());

        clickTick(*screen, 0);
        QTRY_COMPARE(ticks(*screen), "x---");
        RecordTableView *view = taxTable(*screen);
        // Focus and current cell are set from code, because a click on the cell would itself
        // change the tick that Space is meant to change.
        view->setFocus();
        view->setCurrentIndex(view->model()->index(2, 0));
        QTest::keyClick(view, Qt::Key_Space);
        QTRY_COMPARE(ticks(*screen), "x-x-");
        QVERIFY(!header->isChecked());

        // With some rows ticked and some not, the header box fills the gaps: x-x- becomes xxxx
        // instead of being emptied.
        QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
        QTRY_COMPARE(ticks(*screen), "xxxx");
        QVERIFY(header->isChecked());
        clickTick(*screen, 1);
        QTRY_COMPARE(ticks(*screen), "x-xx");
        QVERIFY(!header->isChecked());

        // Under a search the box speaks for the rows shown; unticked, it empties every tick.
        QVERIFY(TestInput::type(screen->find<AppTextField>("searchField"), "gst"));
        // GST 18% kept its tick through the search and IGST 5% lost its own in the click before,
        // hence x-. The two ticked rates that the search hides, Cess and VAT, do not make the box
        // count as ticked.
        QTRY_COMPARE(ticks(*screen), "x-");
        QVERIFY(!header->isChecked());
        QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
        QTRY_COMPARE(ticks(*screen), "xx");
        QVERIFY(header->isChecked());
        // At this point all four rates are ticked, but only two of them are shown. The search is
        // cleared afterwards to bring Cess and VAT back, and ---- then proves that their ticks
        // went too.
        QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
        QTRY_COMPARE(ticks(*screen), "--");
        QVERIFY(TestInput::retype(screen->find<AppTextField>("searchField"), ""));
        QTRY_COMPARE(ticks(*screen), "----");
        // Ticking concerns the page alone and sends no delete. The fence comes before the look at
        // the log, because a missing request proves little while work may still be pending.
        QVERIFY(app.fence());
        QVERIFY(app.server().requestsTo("DELETE", "/tax-rates/1").isEmpty());
    }

    // A rate deleted from the page leaves the ticks with its row.
    void aDeletedRateLeavesTheTicks() {
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        // Rows count from 0 and these ids from 1, so row 2 is the rate with id 3.
        app.server().onJson("DELETE", "/tax-rates/3", json(R"({"status": true})"));
        clickTick(*screen, 1);
        clickTick(*screen, 2);
        QTRY_COMPARE(ticks(*screen), "-xx-");
        QVERIFY(chooseFromMenu(*screen, 2, "delete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        QTRY_COMPARE(screen->snackBarText(), "Tax rate deleted");
        QTRY_COMPARE(ticks(*screen), "-x-");
        // The shown ticks cannot tell whether the id of the deleted rate is still remembered,
        // since it no longer has a row. The source model behind the proxy is asked for its ids
        // instead and must name 2 alone.
        auto *proxy = qobject_cast<QAbstractProxyModel *>(taxTable(*screen)->model());
        auto *rows = dynamic_cast<TaxRateTableModel *>(proxy->sourceModel());
        QVERIFY(rows);
        QCOMPARE(rows->tickedIds(), QStringList{"2"});
    }

    // The window is built directly here, since tableRows gives 0 even before the list has loaded
    // and a wait for no rows would end at once. The sentence in the middle of the page is waited
    // for instead.
    void anEmptyListSaysSo() {
        TestApp app;
        scriptLists(app, json(R"({"data": []})"));
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/tax-list"),
                          QSize(1280, 800));
        QTRY_COMPARE(screen.textOf("centredText"), "No tax rates found");
    }

    // Each row spoils one field and leaves the other two valid, so the expected message can come
    // from that field alone. The rate is tried beyond both limits with 150 and -1, and 2,5 has to
    // be refused, not cut to 2 or read as 25.
    void theDialogChecksItsFields_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("error");
        QTest::newRow("blanks only") << "   "
                                     << "27AB"
                                     << "12"
                                     << "Required";
        QTest::newRow("no tax number") << "GST"
                                       << ""
                                       << "12"
                                       << "Required";
        QTest::newRow("rate above 100") << "GST"
                                        << "27AB"
                                        << "150"
                                        << "Enter a rate from 0 to 100";
        QTest::newRow("a decimal comma") << "GST"
                                         << "27AB"
                                         << "2,5"
                                         << "Enter a rate from 0 to 100";
        QTest::newRow("below 0") << "GST"
                                 << "27AB"
                                 << "-1"
                                 << "Enter a rate from 0 to 100";
    }
    void theDialogChecksItsFields() {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, rate);
        QFETCH(QString, error);
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(screen->find("masterDialog"));
        QCOMPARE(screen->textOf("masterDialogTitle"), "Add Tax Rate");
        QVERIFY(fillAndPress(
            *screen, {{"taxNameField", name}, {"taxNumberField", number}, {"taxRateField", rate}},
            "masterDialogSubmit"));
        QTRY_VERIFY(screen->window()->findChildren<QLabel *>().size() > 0);
        // The message is looked for by its text among all the window's labels. Only a visible one
        // counts, so a hidden label with the same words does not satisfy the check.
        bool shown = false;
        for (QLabel *label : screen->window()->findChildren<QLabel *>())
            shown = shown || (label->isVisible() && label->text() == error);
        QVERIFY(shown);
        // The rate stays as typed.
        QCOMPARE(field(*screen, "taxRateField")->text(), rate);
        // The checks stop the save inside the dialog, so no POST may have reached the server once
        // the fence is passed.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("POST", "/tax-rates").size(), 0);
    }

    void aFailedSaveKeepsTheDialogThenASaveClosesIt() {
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        app.server().onJson("POST", "/tax-rates", json(R"({"message": "Name taken"})"), 422);
        QVERIFY(TestInput::click(screen->window(), "headerAdd"));
        QTRY_VERIFY(screen->find("masterDialog"));
        QVERIFY(fillAndPress(
            *screen,
            {{"taxNameField", " GST 12% "}, {"taxNumberField", "27AB"}, {"taxRateField", "12"}},
            "masterDialogSubmit"));
        QTRY_COMPARE(screen->snackBarText(), "Name taken");
        QCOMPARE(screen->snackBarColour(), AppTheme::error);
        QVERIFY(screen->find("masterDialog"));
        // The field keeps the blanks around the name, yet the body compared at the end holds GST
        // 12% without them. Trimming belongs to the request and must not alter what the user sees
        // after a failure.
        QCOMPARE(field(*screen, "taxNameField")->text(), " GST 12% ");

        // Takes the place of the refusal scripted above, so the same button now succeeds. Nothing
        // is typed again: the second save sends what the dialog kept.
        app.server().replaceJson(
            "POST", "/tax-rates",
            json(R"({"status": true, "data": {"id": 9, "taxname": "GST 12%", "tax": "12"}})"));
        QVERIFY(TestInput::click(screen->window(), "masterDialogSubmit"));
        QTRY_VERIFY(!screen->find("masterDialog"));
        QTRY_COMPARE(screen->snackBarText(), "Tax rate saved successfully");
        QCOMPARE(screen->snackBarColour(), AppTheme::success);
        // The answer carries no number: the one typed stays.
        QTRY_COMPARE(tableCells(*screen).constLast(), "GST 12%|12.0|27AB");
        // Two POSTs are in the log by now, the refused one and the accepted one; the last is the
        // one compared.
        QCOMPARE(dumped(app.server().requestsTo("POST", "/tax-rates").constLast().json()),
                 dumped(kBody));
    }

    // The dialog is submitted untouched, so the body shows what the prefilled fields hold. The
    // rate goes back as the text 18.0, just as the field shows it, and not as the number 18.
    void editingPrefillsTheRateAndSendsItAsShown() {
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        app.server().onJson("PUT", "/tax-rates/1", json(R"({"status": true})"));
        QVERIFY(chooseFromMenu(*screen, 0, "edit"));
        QTRY_VERIFY(screen->find("masterDialog"));
        QCOMPARE(screen->textOf("masterDialogTitle"), "Edit Tax Rate");
        QCOMPARE(field(*screen, "taxRateField")->text(), "18.0");
        QVERIFY(TestInput::click(screen->window(), "masterDialogSubmit"));
        QTRY_VERIFY(!screen->find("masterDialog"));
        QCOMPARE(dumped(app.server().requestsTo("PUT", "/tax-rates/1").first().json()),
                 dumped(json(R"({"taxrate": "GST 18%", "tax": "18.0",
                                 "tax_number": "27AAPFU0939F1ZV"})")));
    }

    void deleteAsksThenTellsTheOutcome_data() {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("confirmed") << json(R"({"status": true})") << "Tax rate deleted" << 3;
        // The server's word beside no confirmation is not shown as the reason.
        QTest::newRow("not confirmed")
            << json(R"({"message": "kept"})") << "Failed to delete tax rate" << 4;
    }
    void deleteAsksThenTellsTheOutcome() {
        QFETCH(Json, reply);
        QFETCH(QString, message);
        QFETCH(int, rowsAfter);
        TestApp app;
        auto screen = openTaxList(app);
        QVERIFY(screen);
        app.server().onJson("DELETE", "/tax-rates/3", reply);
        QVERIFY(chooseFromMenu(*screen, 2, "delete"));
        QTRY_VERIFY(screen->find("confirmDialog"));
        QCOMPARE(screen->textOf("dialogTitle"), "Delete Tax Rate");
        // The question names the rate in the chosen row, which ties row 2 to the delete that goes
        // out for id 3.
        QCOMPARE(screen->textOf("dialogText"), "Are you sure you want to delete Cess?");
        QCOMPARE(screen->find<QPushButton>("dialogCancel")->text(), "CANCEL");
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        QTRY_COMPARE(screen->snackBarText(), message);
        // Read without a wait: by the time the message shows, a confirmed rate has to be gone from
        // the table already.
        QCOMPARE(tableRows(*screen), rowsAfter);
    }

    void theFormPageAddsAndEdits() {
        TestApp app;
        scriptLists(app);
        app.server().onJson("PUT", "/tax-rates/1", json(R"({"status": true})"));
        TaxRateModel rate;
        rate.id = QStringLiteral("1");
        rate.name = QStringLiteral("GST 18%");
        rate.rate = 18;
        // A rate handed to the screen makes it an edit: the title says so and the save is a PUT to
        // that rate's id. The rate is captured by value, so the builder has its own copy. Its tax
        // number was left unset above, which is what holds back the first save.
        TestWindow screen([rate](QWidget *parent) { return new TaxFormScreen(rate, parent); });
        QCOMPARE(headerTitle(screen), "Edit Account Tax");
        QCOMPARE(field(screen, "taxRateField")->text(), "18.0");
        QCOMPARE(field(screen, "taxNameField")->hint(), "Enter Tax Name");
        QCOMPARE(field(screen, "taxNumberField")->hint(), "Enter Tax Number");
        QCOMPARE(field(screen, "taxRateField")->hint(), "Enter Tax Rate Name");
        // No tax number yet: the page asks for one.
        QVERIFY(TestInput::click(screen.window(), "saveButton"));
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("PUT", "/tax-rates/1").size(), 0);
        QVERIFY(fillAndPress(screen, {{"taxNumberField", "27AB"}}, "saveButton"));
        QTRY_COMPARE(screen.snackBarText(), "Tax rate saved successfully");
        // The save that was held back sent nothing, so the first PUT in the log is the one with
        // the number filled in.
        QCOMPARE(dumped(app.server().requestsTo("PUT", "/tax-rates/1").first().json()),
                 dumped(json(R"({"taxrate": "GST 18%", "tax": "18.0", "tax_number": "27AB"})")));
    }
};

KESTROVE_TEST(TaxRateTest)
#include "tax_rate_test.moc"
