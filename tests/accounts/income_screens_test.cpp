// The registers, the income and expense forms and the accounts overview through the application's
// routes against the fake server: totals, tables, search, prompts, prefills, the bodies sent and
// what a write not done leaves on screen.

#include "accounts_fixtures.h"
#include "composition/app_routes.h"
#include "core/app_theme.h"
#include "screens/accounts/accounts_screen.h"
#include "screens/accounts/finance_form_screen.h"
#include "screens/accounts/finance_register_screens.h"
#include "screens/accounts/quick_entry_dialog.h"
#include "support/key_presses.h"
#include "support/popup_menu_input.h"
#include "support/test_input.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/record_list_view.h"
#include "ui/record_table_view.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QTabBar>

namespace {

// Two incomes worth 200 + 123.50 = 323.50. The first has no customer, status or branch and
// exercises the fallbacks. The second has a status worded unlike the form's choices and a branch 9
// that metadataAnswer does not list. Tests reach into this answer by position, so the order of the
// records matters.
Json incomesAnswer() {
    return json(R"j({"status": true, "data": [
        {"id": 1, "main_label": "Service bill", "invoice_no": "RCPT-1", "amount": 200,
         "payment_type": "Cash", "date": "2026-12-01"},
        {"id": 2, "main_label": "Scrap sale", "invoice_no": "RCPT-2", "income_label": "Scrap",
         "amount": 123.5,
         "payment_type": "UPI", "date": "2026-12-02", "customer_name": "Rahul Deshmukh",
         "status": "Partially Paid", "branch_id": 9, "branch_name": "Old Branch"}]})j");
}

// The single expense is worth 99. It names its branch by id alone and has no status. The net
// profit in the overview test depends on its amount.
Json expensesAnswer() {
    return json(R"j({"status": true, "data": [
        {"id": 7, "main_label": "Electricity bill", "expense_entry": "MSEDCL", "amount": 99,
         "payment_type": "Net Banking", "date": "2026-12-03", "branch_id": 1}]})j");
}

// INV-1 is listed twice so that a test can see the repeat dropped from the invoice choices. The
// ids of the payment types, 11 and 12, are what the forms send; the names are what they show.
Json metadataAnswer() {
    return json(R"j({"status": true, "data": {
        "branches": [{"id": 1, "branch_name": "Pune Main"}, {"id": 2, "branch_name": "Bengaluru East"}],
        "payment_types": [{"id": 11, "payment": "Cash"}, {"id": 12, "payment": "UPI"}],
        "invoices": [{"invoice_number": "INV-1"}, {"invoice_number": "INV-1"},
                     {"invoice_number": "INV-2"}]}})j");
}

// Signs in and scripts the loads the accounts pages make. The summary answers without figures, so
// the totals on screen must come from the lists above. A test that needs another answer to a write
// scripts it separately.
void scriptAccounts(TestApp &app) {
    app.signIn();
    app.server().onJson("GET", "/income", incomesAnswer());
    app.server().onJson("GET", "/expense", expensesAnswer());
    app.server().onJson("GET", "/accounts/metadata", metadataAnswer());
    app.server().onJson("GET", "/accounts/summary", json(R"j({"status": true})j"));
    app.server().onJson("GET", "/tax-rates", json(R"j({"data": [{"id": 1, "taxname": "GST",
                                                   "tax": 18}]})j"));
    // The methods tab lists these, not the metadata's payment types.
    app.server().onJson("GET", "/payment-methods", json(R"j({"data": [{"id": 1, "payment": "Cash"},
        {"id": 2, "payment": "UPI"}, {"id": 3, "payment": "Cheque"}]})j"));
}

// The answers are scripted before the window is made, because the page may ask for its data as
// soon as the route opens.
std::unique_ptr<TestWindow> openRoute(TestApp &app, const QString &route) {
    scriptAccounts(app);
    return std::make_unique<TestWindow>(&AppRoutes::onGenerateInnerRoute, route, QSize(1280, 800));
}

// The result can be null while the page has no table, and both cells and shownRows check for that.
RecordTableView *tableOf(TestWindow &screen) {
    return screen.find<RecordTableView>(QStringLiteral("financeTable"));
}

// Reads one row as the texts its model gives for display. The last column is left out, so six
// texts are compared for an income and five for an expense.
QStringList cells(TestWindow &screen, int row) {
    RecordTableView *view = tableOf(screen);
    // A missing table or row gives a marker in place of the texts, so a failed comparison prints
    // something readable instead of reading past the model's end.
    if (!view || row >= view->model()->rowCount())
        return {QStringLiteral("<no row>")};
    QStringList texts;
    for (int column = 0; column + 1 < view->model()->columnCount(); ++column)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// Counts the rows a user could see. A hidden table counts as 0 even if its model still holds rows,
// which lets the same check cover a register that shows its empty text instead.
int shownRows(TestWindow &screen) {
    RecordTableView *view = tableOf(screen);
    return view && view->isVisible() && view->model() ? view->model()->rowCount() : 0;
}

// A form pushed over another page, as the registers push it, with its metadata come.
std::unique_ptr<TestWindow> openForm(TestApp &app, const QString &route, std::any record = {}) {
    auto screen = openRoute(app, QStringLiteral("/dashboard"));
    // An empty record opens the form for a new entry; an IncomeModel or ExpenseModel opens it as
    // an edit of that entry.
    screen->navigator()->pushNamed(route, record);
    // The form is ready once its branch list holds both branches of metadataAnswer. Checking the
    // prefills earlier would race with that load. On a timeout the result is null, which callers
    // must test before using the window.
    if (!TestWait::until([&] {
            auto *form = qobject_cast<FinanceFormScreen *>(screen->page());
            auto *branch = screen->find<AppDropdown>(QStringLiteral("financeBranch"));
            return form && branch && branch->items().size() >= 2;
        }))
        return nullptr;
    return screen;
}

// A label that is not there gives a marker and not an empty text, so a check for an empty label
// cannot pass by accident.
QString labelText(TestWindow &screen, const char *name) {
    auto *label = screen.find<QLabel>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// The error is looked up under the same name as the text field, here as a FormField. A test can
// therefore use one name both for typing and for reading the message.
QString fieldError(TestWindow &screen, const char *name) {
    auto *field = screen.find<FormField>(QString::fromLatin1(name));
    return field ? field->errorText() : QStringLiteral("<none>");
}

// Replaces what the field holds, including a prefilled text. The result tells whether the typing
// worked, so callers wrap it in QVERIFY.
bool retype(TestWindow &screen, const char *name, const QString &text) {
    return TestInput::retype(screen.find<AppTextField>(QString::fromLatin1(name)), text);
}

} // namespace

// Each screen test opens a real route in a window, drives its widgets by mouse, typing or keys,
// and then compares two sides: what the screen shows and which requests the fake server recorded.
// Loads and writes finish on the event loop, so the first check after an action is usually a QTRY
// that waits; plain checks follow once that state is reached.
class IncomeScreensTest : public QObject {
    Q_OBJECT
private slots:
    // ---- Registers ---------------------------------------------------------------------------

    void registersShowTheirTotalAndTable() {
        TestApp app;
        auto screen = openRoute(app, QStringLiteral("/income-list"));
        // The rows arrive with the load, so this waits for them. The total and cells checked next
        // come from the same answer.
        QTRY_COMPARE(shownRows(*screen), 2);
        QCOMPARE(screen->bandFigure("financeTotal"), QStringLiteral("₹323.50"));
        // The first income has no customer name and shows N/A in that column. Amounts in the table
        // have two decimals and no currency sign, unlike the total above it.
        QCOMPARE(cells(*screen, 0),
                 (QStringList{"N/A", "RCPT-1", "200.00", "Cash", "2026-12-01", "Service bill"}));
        QCOMPARE(cells(*screen, 1).at(0), QStringLiteral("Rahul Deshmukh"));
        QCOMPARE(cells(*screen, 1).at(2), QStringLiteral("123.50"));

        // A second window is opened on the same app, so both registers are checked against one
        // signed-in session.
        auto expenses = openRoute(app, QStringLiteral("/expense-list"));
        QTRY_COMPARE(shownRows(*expenses), 1);
        QCOMPARE(cells(*expenses, 0), (QStringList{"Electricity bill", "99.00", "Net Banking",
                                                   "2026-12-03", "Unknown"}));
        QCOMPARE(expenses->bandFigure("financeTotal"), QStringLiteral("₹99.00"));
    }

    void theSearchNarrowsTheRowsNotTheTotal_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("rows");
        // The payment type is matched without regard to case: cASH finds the Cash income and
        // leaves out the one paid by UPI.
        QTest::newRow("payment type in any case") << "cASH" << 1;
        QTest::newRow("invoice number") << "rcpt-2" << 1;
        // The word is found inside Service bill, so a part of the title is enough to match.
        QTest::newRow("title") << "bill" << 1;
        QTest::newRow("nothing") << "zzz" << 0;
    }
    void theSearchNarrowsTheRowsNotTheTotal() {
        QFETCH(QString, query);
        QFETCH(int, rows);
        TestApp app;
        auto screen = openRoute(app, QStringLiteral("/income-list"));
        QTRY_COMPARE(shownRows(*screen), 2);
        QVERIFY(TestInput::type(screen->find<AppTextField>(QStringLiteral("searchField")), query));
        QTRY_COMPARE(shownRows(*screen), rows);
        // With no row left the page shows a text in place of the table, and shownRows gives 0 for
        // the hidden table.
        if (rows == 0)
            QTRY_COMPARE(labelText(*screen, "centredText"),
                         QStringLiteral("No income records found"));
        // The total still covers both incomes, even when the search leaves no row: it sums the
        // entries held and not the rows shown.
        QCOMPARE(screen->bandFigure("financeTotal"), QStringLiteral("₹323.50"));
    }

    void aDeleteNotDonePutsTheRowBack_data() {
        // The message column does double duty: it is the text expected in the snack bar, and its
        // ending tells the test whether the row should be gone.
        QTest::addColumn<bool>("income");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << true << json(R"j({"status": true})j") << 200 << "Income deleted";
        QTest::newRow("not confirmed")
            << true << json(R"j({})j") << 200 << "Failed to delete income";
        // A word beside no confirmation is no reason to show.
        QTest::newRow("answered ok")
            << true << json(R"j({"message": "ok"})j") << 200 << "Failed to delete income";
        QTest::newRow("success false, no")
            << true << json(R"j({"success": false, "message": "no"})j") << 200
            << "Failed to delete income";
        QTest::newRow("success false")
            << true << json(R"j({"success": false})j") << 200 << "Failed to delete income";
        // A refusal never shows a word that means success.
        QTest::newRow("refused with ok")
            << true << json(R"j({"message": "ok"})j") << 500 << "Failed to delete income";
        QTest::newRow("refused as deleted successfully")
            << true << json(R"j({"message": "Deleted successfully"})j") << 500
            << "Failed to delete income";
        // A refusal's own reason still shows, even beside a word of success.
        QTest::newRow("refused with a reason")
            << true << json(R"j({"message": "Stock not enough"})j") << 422 << "Stock not enough";
        QTest::newRow("refused as already updated")
            << true << json(R"j({"message": "Income already updated by another user"})j") << 409
            << "Income already updated by another user";
        QTest::newRow("expense done")
            << false << json(R"j({"status": true})j") << 200 << "Expense deleted";
        QTest::newRow("expense refused with ok")
            << false << json(R"j({"message": "ok"})j") << 500 << "Failed to delete expense";
        QTest::newRow("expense refused with success")
            << false << json(R"j({"message": "Success"})j") << 422 << "Failed to delete expense";
    }
    void aDeleteNotDonePutsTheRowBack() {
        QFETCH(bool, income);
        QFETCH(Json, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        TestApp app;
        auto screen = openRoute(app, income ? QStringLiteral("/income-list")
                                            : QStringLiteral("/expense-list"));
        const int rows = income ? 2 : 1;
        QTRY_COMPARE(shownRows(*screen), rows);
        // The DELETE is scripted for the entry in row 0, the row whose menu is opened: income 1 or
        // expense 7.
        app.server().onJson("DELETE", income ? "/income/1" : "/expense/7", answer, status);
        auto *page = qobject_cast<FinanceRegisterScreen *>(screen->page());
        QVERIFY(page);
        // The row's menu button is reached through the rectangle the page reports for it, and the
        // click goes to the table's viewport at that point.
        const QRect button = page->menuButtonRect(0);
        QTest::mouseClick(tableOf(*screen)->viewport(), Qt::LeftButton, {}, button.center());
        // The menu and then the confirmation appear after the clicks that ask for them, so each is
        // waited for before it is used.
        QTRY_VERIFY(popupMenuEntry(screen->window(), "delete"));
        QTest::mouseClick(popupMenuEntry(screen->window(), "delete"), Qt::LeftButton);
        QTRY_VERIFY(screen->find("confirmDialog"));
        QVERIFY(TestInput::click(screen->window(), "dialogConfirm"));
        // The message is waited for first, because it comes when the answer has been handled. The
        // rows can then be counted without waiting.
        QTRY_COMPARE(screen->snackBarText(), message);
        // The expense register's only row leaves the register empty, without its table.
        QCOMPARE(shownRows(*screen), message.endsWith("deleted") ? rows - 1 : rows);
    }

    // ---- Forms -------------------------------------------------------------------------------

    void aNewIncomeSendsTheFormsBody() {
        TestApp app;
        auto screen = openForm(app, QStringLiteral("/income-add"));
        QVERIFY(screen);
        // The date of a new entry starts at today, so a test run across midnight could see two
        // different days.
        QCOMPARE(screen->find<AppTextField>("financeDate")->text(),
                 QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(screen->find<AppDropdown>("financeInvoice")->value(),
                 std::optional<QString>("Select Invoice"));
        // The three choices are the Select Invoice placeholder, INV-1 and INV-2; the repeated
        // INV-1 of the metadata appears once.
        QCOMPARE(screen->find<AppDropdown>("financeInvoice")->items().size(), 3);
        // The first branch and the first payment type of the metadata are chosen beforehand. The
        // dropdown values are ids, 1 and 11, and not the names shown.
        QCOMPARE(screen->find<AppDropdown>("financeBranch")->value(), std::optional<QString>("1"));
        QCOMPARE(screen->find<AppDropdown>("financePaymentType")->value(),
                 std::optional<QString>("11"));
        QCOMPARE(screen->find<AppDropdown>("financeStatus")->value(),
                 std::optional<QString>("Paid"));
        app.server().onJson("POST", "/income", json(R"j({"status": true, "data": {"id": 40,
            "main_label": "Tyres", "amount": 1500}})j"));
        // The blanks around the label and the comma in the amount are there to be removed: the
        // body below must carry Tyres and 1500.0.
        QVERIFY(retype(*screen, "financeMainLabel", "  Tyres "));
        QVERIFY(retype(*screen, "financeAmount", "1,500"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("financeStatus"), "Partial"));
        QVERIFY(TestInput::choose(screen->find<AppDropdown>("financePaymentType"), "UPI"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(screen->snackBarText(), QStringLiteral("Income saved successfully"));
        const Json sent = app.server().requestsTo("POST", "/income").at(0).json();
        // The choices on screen become codes in the body: Partial is sent as 1, UPI as its id
        // "12", and the placeholder invoice as an empty text. The ids travel as texts, the status
        // as a number and the amount as a list of one.
        COMPARE_JSON(sent, json(QStringLiteral(R"j({"invoice": "", "status": 1,
            "payment_type": "12", "date": "%1", "main_label": "Tyres", "branch": "1",
            "income_entry": [1500.0], "income_label": [""]})j")
                                    .arg(QDate::currentDate().toString("yyyy-MM-dd"))
                                    .toUtf8()
                                    .constData()));
        // This holds the order of the keys as well as their names, so adding or moving a key in
        // the form's body fails here.
        QCOMPARE(keysOf(sent),
                 (QStringList{"invoice", "status", "payment_type", "date", "main_label", "branch",
                              "income_entry", "income_label"}));
    }

    void checksStopTheSave_data() {
        // Each row puts one bad text into one field and names the message expected beside that
        // same field.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("letters for an amount") << "financeAmount"
                                               << "lots"
                                               << "Enter a valid amount";
        QTest::newRow("no amount") << "financeAmount"
                                   << ""
                                   << "Required";
        // The date has the wrong layout and gets the message about the format. The rows from the
        // year 1 on are well formed and fail on the range instead.
        QTest::newRow("a day-first date") << "financeDate"
                                          << "16/12/2026"
                                          << "Enter a valid date (yyyy-MM-dd)";
        QTest::newRow("a blank label") << "financeMainLabel"
                                       << "   "
                                       << "Required";
        // A minus sign or a zero still reads as a number, so these rows get this message and not
        // the one for an invalid amount.
        const QString positive = QStringLiteral("Enter an amount above 0");
        // The bound is written with lakh grouping: 1,00,00,00,00,000 is a 1 followed by eleven
        // zeros, or 10^11.
        const QString tooLarge = QStringLiteral("Enter an amount below 1,00,00,00,00,000");
        // 0 is refused too: the message names that bound.
        QTest::newRow("a negative amount") << "financeAmount"
                                           << "-100" << positive;
        QTest::newRow("an amount of 0") << "financeAmount"
                                        << "0.00" << positive;
        QTest::newRow("an amount of 1e18") << "financeAmount"
                                           << "1e18" << tooLarge;
        QTest::newRow("an amount of 1e308") << "financeAmount"
                                            << "1e308" << tooLarge;
        // This is exactly the upper bound, typed with thousands grouping. It is refused, so the
        // largest amount allowed lies below 10^11.
        QTest::newRow("an amount of 10^11") << "financeAmount"
                                            << "100,000,000,000" << tooLarge;
        const QString range = QStringLiteral("Enter a date from 2000-01-01 to 2100-01-01");
        QTest::newRow("the year 1") << "financeDate"
                                    << "0001-01-01" << range;
        QTest::newRow("the year 9999") << "financeDate"
                                       << "9999-12-31" << range;
        // This is the last day before the range begins, so it fixes the lower bound at 2000-01-01.
        QTest::newRow("a day before 2000") << "financeDate"
                                           << "1999-12-31" << range;
    }
    void checksStopTheSave() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        TestApp app;
        auto screen = openForm(app, QStringLiteral("/expense-add"));
        QVERIFY(screen);
        // The label and amount are given good values first, and the field under test is
        // overwritten after them. With the rest of the form valid, nothing but the bad text can
        // stop the save.
        QVERIFY(retype(*screen, "financeMainLabel", "Rent"));
        QVERIFY(retype(*screen, "financeAmount", "250.75"));
        QVERIFY(retype(*screen, field.toLatin1().constData(), text));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(fieldError(*screen, field.toLatin1().constData()), error);
        // A request that must not happen cannot be waited for, so the fence stands between the
        // click and the count of none.
        QVERIFY(app.fence());
        QCOMPARE(app.server().requestsTo("POST", "/expense").size(), 0);
    }

    void anEditOpensWithTheEntryAndSendsItsBody() {
        TestApp app;
        IncomeModel income = IncomeModel::fromJson(incomesAnswer()["data"][1]);
        // The amount is changed from the server's 123.5, so the field shows whether the form was
        // filled from the record handed to it or from a loaded list.
        income.amount = 1499.5;
        auto screen = openForm(app, QStringLiteral("/income-add"), income);
        QVERIFY(screen);
        // The form was opened without the register's list. The incomes are loaded here so that
        // record 2 is held when the update is applied and can be found in the store at the end.
        runTask(screen->root().read<AccountProvider>().fetchIncomes());
        // The amount is prefilled as a plain number that can be edited, without the second decimal
        // that the register adds.
        QCOMPARE(screen->find<AppTextField>("financeAmount")->text(), QStringLiteral("1499.5"));
        // The income's own label, and its invoice shown where the update does not send it.
        QCOMPARE(screen->find<AppTextField>("financeLabel")->text(), QStringLiteral("Scrap"));
        // RCPT-2 is not among the invoices of the metadata, yet the dropdown shows it. It is
        // disabled, since an edit cannot change the invoice.
        QCOMPARE(screen->find<AppDropdown>("financeInvoice")->value(),
                 std::optional<QString>("RCPT-2"));
        QVERIFY(!screen->find<AppDropdown>("financeInvoice")->isEnabled());
        // The record says Partially Paid while the form's choice is called Partial, so the wording
        // has to be mapped when the form opens.
        QCOMPARE(screen->find<AppDropdown>("financeStatus")->value(),
                 std::optional<QString>("Partial"));
        // Its payment type by name, its branch kept though no longer listed.
        QCOMPARE(screen->find<AppDropdown>("financePaymentType")->value(),
                 std::optional<QString>("12"));
        // Branch 9 is not in the metadata. Falling back to the first listed branch would move the
        // income to Pune Main on the next save.
        QCOMPARE(screen->find<AppDropdown>("financeBranch")->value(), std::optional<QString>("9"));
        app.server().onJson("PUT", "/income/2", json(R"j({"status": true})j"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        QTRY_COMPARE(screen->snackBarText(), QStringLiteral("Income updated successfully"));
        const Json sent = app.server().requestsTo("PUT", "/income/2").at(0).json();
        // The key is left out altogether; an empty text is what a new income sends when no invoice
        // is chosen.
        QVERIFY(!sent.contains("invoice"));
        // Nothing was typed in this test, so the amount, label and branch must go back out as they
        // came in.
        COMPARE_JSON(sent["income_entry"], json("[1499.5]"));
        COMPARE_JSON(sent["income_label"], json(R"(["Scrap"])"));
        COMPARE_JSON(sent["branch"], json(R"("9")"));
        const IncomeModel *held =
            screen->root().read<AccountProvider>().incomeStore().find(QStringLiteral("2"));
        QVERIFY(held);
        // The answer brought no record and the body no invoice, so the held entry must take its
        // label from the body and keep the invoice number it had.
        QCOMPARE(held->label, std::optional<QString>("Scrap"));
        QCOMPARE(held->invoiceNo, QStringLiteral("RCPT-2"));
    }

    void aFailedSaveKeepsTheFormAndSaysWhy_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 422 << json(R"j({"status": false, "message": "Label taken"})j")
                                 << "Label taken";
        QTest::newRow("not confirmed")
            << 200 << json(R"j({"message": ""})j") << "Failed to save expense";
    }
    void aFailedSaveKeepsTheFormAndSaysWhy() {
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, message);
        TestApp app;
        ExpenseModel expense = ExpenseModel::fromJson(expensesAnswer()["data"][0]);
        auto screen = openForm(app, QStringLiteral("/expense-add"), expense);
        QVERIFY(screen);
        // The record passed to the form has id 7, so saving is an update of that expense with PUT
        // and not a new entry.
        app.server().onJson("PUT", "/expense/7", answer, status);
        QVERIFY(retype(*screen, "financeMainLabel", "Power"));
        TestInput::click(screen->find(QStringLiteral("saveButton")));
        if (status == 200) {
            // An expense edit any accepted answer confirms.
            QTRY_COMPARE(screen->snackBarText(), QStringLiteral("Expense updated successfully"));
            return;
        }
        QTRY_COMPARE(screen->snackBarText(), message);
        // The message must also look like a failure: the same snack bar reports successful saves.
        QCOMPARE(screen->snackBarColour(), AppTheme::error);
        // The form is still the current page and holds the new label, so the user can correct the
        // entry and save again.
        QVERIFY(qobject_cast<FinanceFormScreen *>(screen->page()));
        QCOMPARE(screen->find<AppTextField>("financeMainLabel")->text(), QStringLiteral("Power"));
        // The expense list was not loaded in this test. The refused edit must leave nothing behind
        // in it.
        QCOMPARE(screen->root().read<AccountProvider>().expenses().size(), 0);
    }

    // Every money field of the accounts reads a typed amount the same way: commas that group
    // digits are read, a decimal comma is refused beside the field and never dropped.
    void everyMoneyFieldReadsCommasAlike_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("sent");
        const QString comma = QStringLiteral("Write decimals with a point, as in 12.5");
        // Three forms with five texts each give fifteen rows, named like "expense: grouped lakhs".
        // A new money field joins the test by adding its name here and its way of opening below.
        for (const char *form : {"income", "expense", "quick income"}) {
            // Starts a row with its name and first column and returns it, so the call can go on
            // with the typed text, the error and the amount. Where an error is expected, the 0.0
            // just fills the last column.
            const auto row = [form](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(form, what)))
                       << QString::fromLatin1(form);
            };
            row("a decimal comma") << "12,5" << comma << 0.0;
            // The commas do not part the digits into valid groups, as the last group has two
            // digits. The text is refused rather than read as 1250.
            row("a comma and decimals") << "1,2,50" << comma << 0.0;
            // A point does not make up for a wrong group: two digits between the comma and the
            // point are refused, while 1,250.5 is read.
            row("a comma before the point") << "12,50.5" << comma << 0.0;
            row("grouped thousands") << "1,250.5" << QString() << 1250.5;
            // Indian grouping is accepted beside the thousands form: 1,00,000 is read as 100000.
            row("grouped lakhs") << "1,00,000" << QString() << 100000.0;
        }
    }
    void everyMoneyFieldReadsCommasAlike() {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(double, sent);
        TestApp app;
        const bool quick = form == QLatin1String("quick income");
        // The quick income counts as an income too, so it shares the /income path with the full
        // income form and differs in the field names and the body.
        const bool income = form != QLatin1String("expense");
        const QString path = income ? QStringLiteral("/income") : QStringLiteral("/expense");
        app.server().onJson("POST", path, json(R"j({"status": true})j"));
        std::unique_ptr<TestWindow> screen;
        const char *field = quick ? "quickAmount" : "financeAmount";
        if (quick) {
            screen = openRoute(app, QStringLiteral("/accounts"));
            // The list is waited for before the dialog is opened, so the dialog comes up over a
            // loaded page.
            QTRY_COMPARE(screen->find<QTabBar>("accountsTabs")->tabText(0),
                         QStringLiteral("Incomes (2)"));
            TestInput::click(screen->find(QStringLiteral("addIncomeButton")));
            QTRY_VERIFY(screen->find("quickEntryDialog"));
        } else {
            screen = openForm(app, income ? QStringLiteral("/income-add")
                                          : QStringLiteral("/expense-add"));
            QVERIFY(screen);
            // The full forms require a label. Without one a good amount would still not be sent,
            // and the wait for the POST would fail.
            QVERIFY(retype(*screen, "financeMainLabel", "Tyres"));
        }
        QVERIFY(retype(*screen, field, typed));
        TestInput::click(
            screen->find(quick ? QStringLiteral("quickSave") : QStringLiteral("saveButton")));
        if (!error.isEmpty()) {
            QTRY_COMPARE(fieldError(*screen, field), error);
            // What was typed stays as typed.
            QCOMPARE(screen->find<AppTextField>(QString::fromLatin1(field))->text(), typed);
            QVERIFY(app.fence());
            QCOMPARE(app.server().requestsTo("POST", path).size(), 0);
            return;
        }
        // For the texts that can be read, the POST itself is the thing to wait for; its body is
        // examined once it has been recorded.
        QTRY_COMPARE(app.server().requestsTo("POST", path).size(), 1);
        const Json body = app.server().requestsTo("POST", path).at(0).json();
        // The quick entry sends one plain amount, while the full forms send a list under a key
        // named after their kind, so the number sits in three different places.
        const Json amount = quick    ? body["amount"]
                            : income ? body["income_entry"][0]
                                     : body["expense_entry"][0];
        QCOMPARE(amount.get<double>(), sent);
    }

    // ---- Overview ----------------------------------------------------------------------------

    void theOverviewShowsTotalsAndTabs() {
        TestApp app;
        auto screen = openRoute(app, QStringLiteral("/accounts"));
        auto *tabs = screen->find<QTabBar>(QStringLiteral("accountsTabs"));
        // The lists load separately, so the tab counts are waited for before the figures that are
        // made from them are read.
        QTRY_COMPARE(tabs->tabText(0), QStringLiteral("Incomes (2)"));
        // Three methods come from /payment-methods. A 2 here would mean that the metadata's
        // payment types were counted.
        QTRY_COMPARE(tabs->tabText(3), QStringLiteral("Payment Methods (3)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Expenses (1)"));
        QTRY_COMPARE(tabs->tabText(2), QStringLiteral("Tax Rates (1)"));
        // The overview shows whole rupees: 323.50 becomes 324, and the net profit of 323.50 - 99 =
        // 224.50 becomes 225. The register shows the same income total with its decimals.
        QCOMPARE(screen->bandFigure("accountsTotalIncome"), QStringLiteral("₹324"));
        QCOMPARE(screen->bandFigure("accountsNetProfit"), QStringLiteral("₹225"));
        QCOMPARE(screen->find<DataTableCard>("accountsIncomeCard")->subtitle(),
                 QStringLiteral("All customer payments & sales receipts (2)"));
    }

    void aQuickIncomeSendsItsBodyAndKeepsTheDialogWhenNotSaved_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("sent");
        QTest::newRow("saved") << 200 << "1200" << true;
        // The same amount as in the row above, typed with a comma. Both rows must send 1200.0, as
        // the body is compared before the outcomes part.
        QTest::newRow("refused") << 422 << "1,200" << true;
        QTest::newRow("letters") << 200 << "abc" << false;
    }
    void aQuickIncomeSendsItsBodyAndKeepsTheDialogWhenNotSaved() {
        QFETCH(int, status);
        QFETCH(QString, amount);
        QFETCH(bool, sent);
        TestApp app;
        auto screen = openRoute(app, QStringLiteral("/accounts"));
        QTRY_COMPARE(screen->find<QTabBar>("accountsTabs")->tabText(0),
                     QStringLiteral("Incomes (2)"));
        // The answer is scripted for all rows, including the one with letters, where the form must
        // stop before asking for it.
        app.server().onJson("POST", "/income",
                            status == 200
                                ? json(R"j({"status": true})j")
                                : json(R"j({"status": false, "message": "Closed books"})j"),
                            status);
        TestInput::click(screen->find(QStringLiteral("addIncomeButton")));
        QTRY_VERIFY(screen->find("quickEntryDialog"));
        QVERIFY(retype(*screen, "quickAmount", amount));
        // The reference is made by the dialog, so it is read here, before saving, to be compared
        // with the invoice number in the body.
        const QString reference = screen->find<AppTextField>("quickReference")->text();
        QVERIFY(reference.startsWith("DIR-"));
        TestInput::click(screen->find(QStringLiteral("quickSave")));
        if (!sent) {
            QTRY_COMPARE(fieldError(*screen, "quickAmount"),
                         QStringLiteral("Enter a valid amount"));
            QVERIFY(app.fence());
            QCOMPARE(app.server().requestsTo("POST", "/income").size(), 0);
            return;
        }
        QTRY_COMPARE(app.server().requestsTo("POST", "/income").size(), 1);
        // The label and payment type were not touched, so this also fixes the dialog's starting
        // values, Counter Parts Sale and Cash.
        COMPARE_JSON(app.server().requestsTo("POST", "/income").at(0).json(),
                     json(QStringLiteral(R"j({"main_label": "Counter Parts Sale",
                         "invoice_no": "%1", "payment_type": "Cash", "amount": 1200.0,
                         "date": "%2"})j")
                              .arg(reference, QDate::currentDate().toString("yyyy-MM-dd"))
                              .toUtf8()
                              .constData()));
        if (status == 200) {
            QTRY_VERIFY(!screen->find("quickEntryDialog"));
            return;
        }
        // A refusal is shown inside the dialog, which stays open with the entry for another try.
        QTRY_COMPARE(labelText(*screen, "quickError"), QStringLiteral("Closed books"));
        QVERIFY(screen->find("quickEntryDialog"));
        // The count is back at 2, so the entry added for the write has been taken out again.
        QCOMPARE(screen->find<QTabBar>("accountsTabs")->tabText(0), QStringLiteral("Incomes (2)"));
    }

    // The quick entries' bodies, key for key: an expense's entry is its description, else its
    // label; texts trimmed; the amount read with its commas; today's date.
    void aQuickEntrySendsItsBody_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QStringList>("typed"); // label, description or reference, amount
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("body");
        // The expected bodies are kept as exact text, with %1 standing for the date, which is
        // filled in when the test runs.
        QTest::newRow("income") << true << QStringList{" Tyres ", " R-9 ", "1,250.5"} << "UPI"
                                << R"({"main_label":"Tyres","invoice_no":"R-9",)"
                                   R"("payment_type":"UPI","amount":1250.5,"date":"%1"})";
        QTest::newRow("expense described")
            << false << QStringList{"Rent", " Pune office ", "800"} << "Cash"
            << R"({"main_label":"Rent","expense_entry":"Pune office","payment_type":"Cash",)"
               R"("amount":800.0,"date":"%1"})";
        // A description of blanks counts as none, so the trimmed label Power is sent in its place.
        // The blanks around 99 go as well.
        QTest::newRow("expense by its label")
            << false << QStringList{" Power ", "  ", " 99 "} << "Net Banking"
            << R"({"main_label":"Power","expense_entry":"Power","payment_type":"Net Banking",)"
               R"("amount":99.0,"date":"%1"})";
    }
    void aQuickEntrySendsItsBody() {
        QFETCH(bool, income);
        QFETCH(QStringList, typed);
        QFETCH(QString, mode);
        QFETCH(QString, body);
        // The dialog is built on its own, without a window or a server: body is worked out from
        // its fields alone.
        QuickEntryDialog dialog(income ? QuickEntryDialog::Kind::Income
                                       : QuickEntryDialog::Kind::Expense);
        const auto field = [&dialog](const char *name) {
            return dialog.findChild<AppTextField *>(QString::fromLatin1(name));
        };
        field("quickLabel")->setText(typed.at(0));
        // The second text belongs to a different field for each kind: the reference of an income
        // or the description of an expense.
        field(income ? "quickReference" : "quickDescription")->setText(typed.at(1));
        field("quickAmount")->setText(typed.at(2));
        dialog.findChild<AppDropdown *>(QStringLiteral("quickPaymentMode"))->setValue(mode);
        // Comparing the dumped text instead of the parsed value also checks the order of the keys
        // and that a whole amount goes out as 800.0.
        QCOMPARE(QString::fromStdString(dialog.body().dump()),
                 body.arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    // An income by keys alone: from the register's search, Tab to Add, the label and amount
    // typed, a payment type chosen from its closed list, Save pressed; the body carries them.
    void anIncomeByKeysAlone() {
        TestApp app;
        auto screen = openRoute(app, QStringLiteral("/income-list"));
        QTRY_VERIFY(shownRows(*screen) > 0);
        // The focus is placed in the search field as a starting point; from here on the test moves
        // with keys alone.
        screen->find<AppTextField>(QStringLiteral("searchField"))->setFocus(Qt::TabFocusReason);
        auto *add = screen->find<QWidget>(QStringLiteral("headerAdd"));
        QVERIFY(KeyPresses::tabTo(add));
        KeyPresses::press(Qt::Key_Space);
        QTRY_VERIFY(qobject_cast<FinanceFormScreen *>(screen->page()));
        auto *paymentType = screen->find<AppDropdown>(QStringLiteral("financePaymentType"));
        // The choices come with the metadata. Opening the list before both payment types are there
        // could leave UPI out of it.
        QTRY_VERIFY(paymentType && paymentType->comboBox()->count() >= 2);
        QVERIFY(KeyPresses::tabTo(screen->find<QWidget>(QStringLiteral("financeMainLabel"))));
        KeyPresses::type(QStringLiteral("Tyres"));
        QVERIFY(KeyPresses::tabTo(screen->find<QWidget>(QStringLiteral("financeAmount"))));
        KeyPresses::type(QStringLiteral("1500"));
        QVERIFY(KeyPresses::tabTo(paymentType));
        const int from = paymentType->comboBox()->currentIndex();
        const int upi = paymentType->comboBox()->findText(QStringLiteral("UPI"));
        // The loop below presses Down and no other arrow, so UPI has to stand below the current
        // choice for it to be reached.
        QVERIFY(upi > from);
        // Alt with Down opens the list; Down by itself on a closed combo box would change the
        // choice directly.
        KeyPresses::press(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        // Each Down moves the list's highlight one row, seen before the next is pressed.
        QAbstractItemView *list = paymentType->comboBox()->view();
        QTRY_VERIFY(list->isVisible());
        while (list->currentIndex().row() < upi) {
            const int before = list->currentIndex().row();
            KeyPresses::press(Qt::Key_Down);
            // If a key press does not move the highlight, this check fails and ends the test, so
            // the loop cannot run for ever.
            QTRY_VERIFY(list->currentIndex().row() != before);
        }
        QCOMPARE(list->currentIndex().row(), upi);
        KeyPresses::press(Qt::Key_Return);
        // Return takes the highlighted row and closes the list. The value is then the id of UPI,
        // 12, and not its name.
        QTRY_COMPARE(paymentType->value(), std::optional<QString>("12"));
        app.server().onJson("POST", "/income", json(R"j({"status": true, "data": {"id": 41,
            "main_label": "Tyres", "amount": 1500}})j"));
        QVERIFY(KeyPresses::tabTo(screen->find<QWidget>(QStringLiteral("saveButton"))));
        KeyPresses::press(Qt::Key_Space);
        QTRY_COMPARE(screen->snackBarText(), QStringLiteral("Income saved successfully"));
        const QList<RecordedRequest> sent = app.server().requestsTo("POST", "/income");
        // Exactly one request is expected: a single key press on Save must not send the income
        // twice.
        QCOMPARE(sent.size(), 1);
        const Json body = sent.first().json();
        QCOMPARE(QString::fromStdString(body.value("main_label", std::string())), "Tyres");
        QCOMPARE(QString::fromStdString(body.value("payment_type", std::string())), "12");
        // The amount typed as 1500 is sent as a decimal number in a list of one, the same form
        // that aNewIncomeSendsTheFormsBody expects.
        QCOMPARE(QString::fromStdString(body.value("income_entry", Json()).dump()), "[1500.0]");
    }
};

// This file too holds its Q_OBJECT class in a .cpp, so the moc include below has to stay after the
// class.
KESTROVE_TEST(IncomeScreensTest)
#include "income_screens_test.moc"
