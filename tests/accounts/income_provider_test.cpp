// The accounts holder's incomes and expenses on the wire: list shapes, optimistic writes with
// their roll-back, local ids that never travel, and the totals.

#include "accounts_fixtures.h"
#include "services/api/account_service.h"
#include "support/log_capture.h"
#include "support/test_registry.h"

#include <QTest>

// Each test starts a fresh TestApp signed in against a scripted server, then runs the coroutines
// of AccountService or AccountProvider and compares what is held with what was requested. Most
// begin from heldAccounts, whose starting state the checks rely on: incomes 1 and 2 worth 200 and
// 300, and expense 7 worth 150. A write is tested in two phases where its answer is delayed: the
// local entry before the answer, and the list after it.
class IncomeProviderTest : public QObject {
    Q_OBJECT
private slots:
    void listShapes_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("the list under data")
            << json(R"j({"data": [{"id": 1}, {"id": 2}]})j") << QStringList{"1", "2"};
        // Both keys are present here, so the row fixes which one wins: the list under incomes is
        // read and id 9 never appears.
        QTest::newRow("under data.incomes")
            << json(R"j({"data": {"incomes": [{"id": 1}], "data": [{"id": 9}]}})j")
            << QStringList{"1"};
        QTest::newRow("under data.data")
            << json(R"j({"data": {"data": [{"id": 3}]}})j") << QStringList{"3"};
        QTest::newRow("a bare list") << json(R"j([{"id": 4}])j") << QStringList{"4"};
        QTest::newRow("no data") << json(R"j({"status": true})j") << QStringList{};
        // The bare 5 is not an object and is skipped without failing the load, so the records on
        // both sides of it survive.
        QTest::newRow("odd elements left out")
            << json(R"j({"data": [{"id": 1}, 5, {"id": 2, "amount": 12}]})j")
            << QStringList{"1", "2"};
    }
    void listShapes() {
        QFETCH(Json, answer);
        QFETCH(QStringList, ids);
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/income", answer);
        QCOMPARE(accountIds(runTask(AccountService::instance().getIncomes())), ids);
        // The list is asked for without any query parameters, so a filter or page added to the
        // request would fail here.
        QCOMPARE(app.server().lastRequest().query.toString(), QString());
    }

    void summaryAndMetadataShapes() {
        TestApp app;
        app.signIn();
        app.server().onJson("GET", "/accounts/summary",
                            json(R"j({"data": {"total_income": 900}})j"));
        // Here data is a plain list and the branches stand beside it, so they have to be found at
        // the top level. theFormsBodyMakesTheLocalEntry covers the nested form, with the branches
        // inside data.
        app.server().onJson("GET", "/accounts/metadata",
                            json(R"j({"data": [1], "branches": [{"id": 1}]})j"));
        QCOMPARE(runTask(AccountService::instance().getAccountsSummary())->totalIncome, 900.0);
        QCOMPARE(runTask(AccountService::instance().getAccountsMetadata())->branches.size(), 1);
        // The earlier answer for the same path has to be replaced before the second call. A 500
        // then gives an empty result rather than a summary filled with zeros.
        app.server().replaceJson("GET", "/accounts/summary", json(R"j({"message": "x"})j"), 500);
        QVERIFY(!runTask(AccountService::instance().getAccountsSummary()));
    }

    void aQuickIncomeShowsAtOnceAndTheServersRecordReplacesIt() {
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        ScriptedResponse created = ScriptedResponse::json(
            json(R"j({"status": true, "data": {"id": 31, "main_label": "Rent", "amount": 1000,
                      "invoice_no": "INV-7"}})j"));
        // The delay holds the server's record back, so the checks before runTask see the local
        // entry and not record 31.
        created.delayMs = 200;
        app.server().on("POST", "/income", created);
        const Json body = json(R"j({"main_label": "Rent", "invoice_no": "INV-7",
            "payment_type": "UPI", "amount": 1000.0, "date": "2026-12-10"})j");
        // A QCoro task runs at once up to its first suspension, so the local entry is already in
        // the list when addIncome returns, before the event loop has turned.
        QCoro::Task<WriteOutcome> write = accounts->addIncome(body);
        QVERIFY(accounts->incomes().constFirst().id.startsWith("INC-"));
        QCOMPARE(accounts->incomes().constFirst().amount, 1000.0);
        QCOMPARE(accounts->incomes().constFirst().paymentType, QStringLiteral("UPI"));
        // The total counts the entry still on its way: 200 + 300 held, plus the new 1000, makes
        // 1500.
        QCOMPARE(accounts->totalIncome(), 1500.0);
        QVERIFY(runTask(std::move(write)).ok);
        // The server's record takes the place of the local entry at the head of the list, so the
        // INC- id gives way to 31.
        QCOMPARE(accounts->incomes().constFirst().id, QStringLiteral("31"));
        // The body goes out exactly as it was passed in. A local id added to it would show up as
        // an extra key.
        COMPARE_JSON(app.server().lastRequest().json(), body);
    }

    // An income for no invoice ("Select Invoice" sends the empty text, a quick entry none) shows
    // no invoice number while it is kept here.
    void aLocalEntryWithoutAnInvoiceShowsNone_data() {
        // The two bodies also carry the amount differently, as the first element of income_entry
        // or as a plain amount. Both must come out as 40.
        QTest::addColumn<Json>("body");
        QTest::newRow("none chosen") << json(R"j({"invoice": "", "main_label": "Scrap",
            "income_entry": [40.0], "income_label": ["Scrap"]})j");
        QTest::newRow("no invoice key") << json(R"j({"main_label": "Scrap", "amount": 40.0})j");
    }
    void aLocalEntryWithoutAnInvoiceShowsNone() {
        QFETCH(Json, body);
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        ScriptedResponse failed = ScriptedResponse::json(json(R"j({"message": "Later"})j"), 503);
        failed.delayMs = 200;
        app.server().on("POST", "/income", failed);
        // With a 503 to come, no record from the server can fill in the invoice number; what is
        // checked next was built from the body alone.
        QCoro::Task<WriteOutcome> write = accounts->addIncome(body);
        QCOMPARE(accounts->incomes().constFirst().invoiceNo, QString());
        QCOMPARE(accounts->incomes().constFirst().amount, 40.0);
        // The pending write is run to its end while the holder and the server it uses still exist.
        runTask(std::move(write));
    }

    void theFormsBodyMakesTheLocalEntry() {
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        // The form sends ids and codes, and the local entry shows words. These two lists supply
        // the names: branch "2" becomes Pune Main and payment type "5" becomes UPI.
        app.server().onJson("GET", "/accounts/metadata",
                            json(R"j({"data": {"branches": [{"id": 2, "branch_name": "Pune Main"}],
                                     "payment_types": [{"id": 5, "payment": "UPI"}]}})j"));
        // The metadata has to be held before the write, because the names are looked up when the
        // local entry is made.
        runTask(accounts->fetchAccountsMetadata());
        // The one answer serves both POSTs and carries no data, so there is no record to put in
        // place of either local entry.
        ScriptedResponse saved = ScriptedResponse::json(json(R"j({"status": true})j"));
        saved.delayMs = 200;
        app.server().on("POST", "/income", saved);
        app.server().on("POST", "/expense", saved);
        QCoro::Task<WriteOutcome> income = accounts->addIncome(
            json(R"j({"invoice": "INV-9", "status": 1, "payment_type": "5", "date": "2026-12-09",
                      "main_label": "Tyres", "branch": "2", "income_entry": [1500.0],
                      "income_label": ["x"]})j"));
        // A copy is taken, so the checks keep the entry as it stood before the next write begins.
        const IncomeModel shown = accounts->incomes().constFirst();
        QCOMPARE(shown.amount, 1500.0);
        QCOMPARE(shown.invoiceNo, QStringLiteral("INV-9"));
        // The label comes from the first element of income_label, not from main_label, which is
        // Tyres here.
        QCOMPARE(shown.label, std::optional<QString>("x"));
        QCOMPARE(shown.branchName, std::optional<QString>("Pune Main"));
        // The form's status code 1 reads as Partial; anEditShowsAtOnceAndIsSentToTheRecord shows 0
        // as Unpaid.
        QCOMPARE(shown.status, std::optional<QString>("Partial"));
        QCOMPARE(shown.paymentType, QStringLiteral("UPI"));
        QCoro::Task<WriteOutcome> expense =
            accounts->addExpense(json(R"j({"main_label": "Rent", "status": 2, "date": "2026-12-09",
                      "expense_entry": [250.75], "expense_label": ["Rent - Pune"]})j"));
        QCOMPARE(accounts->expenses().constFirst().amount, 250.75);
        QCOMPARE(accounts->expenses().constFirst().expenseEntry, QStringLiteral("Rent - Pune"));
        // Accepted without a record: the local entries stay.
        QVERIFY(runTask(std::move(income)).ok);
        QVERIFY(runTask(std::move(expense)).ok);
        QVERIFY(accounts->incomes().constFirst().id.startsWith("INC-"));
        QVERIFY(accounts->expenses().constFirst().id.startsWith("EXP-"));
    }

    void writesNotDoneAreUndone_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with a message")
            << 422 << json(R"j({"status": false, "message": "Amount too large"})j")
            << "Amount too large";
        // No word of the server's: the page's own text.
        QTest::newRow("refused without one")
            << 200 << json(R"j({"status": false})j") << "Failed to save income";
        QTest::newRow("a server failure") << 500 << json(R"j({})j") << "Failed to save income";
    }
    // The same refusal is given to an add, an edit and a delete in turn. Each must leave the list
    // as it found it, since the next step starts from that list.
    void writesNotDoneAreUndone() {
        QFETCH(int, status);
        QFETCH(Json, answer);
        QFETCH(QString, message);
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        app.server().onJson("POST", "/income", answer, status);
        app.server().onJson("PUT", "/income/2", answer, status);
        app.server().onJson("DELETE", "/income/2", answer, status);

        const WriteOutcome added =
            runTask(accounts->addIncome(json(R"j({"main_label": "Rent", "amount": 5.0})j")));
        QVERIFY(!added.ok);
        if (!message.isEmpty())
            QCOMPARE(added.message, message);
        // The local entry put in front of the list is gone again, and the two held incomes keep
        // their order.
        QCOMPARE(accountIds(accounts->incomes()), (QStringList{"1", "2"}));

        const WriteOutcome updated =
            runTask(accounts->updateIncome("2", json(R"j({"main_label": "Changed",
                                                         "income_entry": [9.0]})j")));
        QVERIFY(!updated.ok);
        // Both changed values return to those of record 2: the title from Changed to Scrap sale,
        // the amount from 9 to 300.
        QCOMPARE(accounts->incomes().at(1).title, QStringLiteral("Scrap sale"));
        QCOMPARE(accounts->incomes().at(1).amount, 300.0);

        const WriteOutcome removed = runTask(accounts->deleteIncome("2"));
        QVERIFY(!removed.ok);
        QVERIFY(!removed.message.isEmpty());
        QCOMPARE(accountIds(accounts->incomes()), (QStringList{"1", "2"}));
        // The total is checked after all three roll-backs. An entry lost or counted twice would
        // move it away from 200 + 300.
        QCOMPARE(accounts->totalIncome(), 500.0);
    }

    void anEditShowsAtOnceAndIsSentToTheRecord() {
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        // The answer has no status flag and no record. An edit is still accepted on it, unlike a
        // delete, and the values held afterwards come from the body sent.
        app.server().onJson("PUT", "/expense/7", json(R"j({"message": "done"})j"));
        const Json body = json(R"j({"main_label": "Power", "status": 0, "date": "2026-12-04",
                                    "expense_entry": [175.0], "expense_label": ["MSEDCL Dec"]})j");
        QVERIFY(runTask(accounts->updateExpense("7", body)).ok);
        QCOMPARE(app.server().lastRequest().path, QStringLiteral("/expense/7"));
        COMPARE_JSON(app.server().lastRequest().json(), body);
        const ExpenseModel &held = accounts->expenses().constFirst();
        QCOMPARE(held.title, QStringLiteral("Power"));
        QCOMPARE(held.amount, 175.0);
        QCOMPARE(held.status, std::optional<QString>("Unpaid"));
        // Expense 7 is the only one held, so the total moves with its edit from 150 to 175.
        QCOMPARE(accounts->totalExpense(), 175.0);
    }

    void localEntriesAreNeverSent() {
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        ScriptedResponse never = ScriptedResponse::json(json(R"j({"status": false})j"), 500);
        // The POST must still be unanswered when the entry is deleted; once it had failed, the
        // roll-back would have removed the entry first.
        never.delayMs = 300;
        app.server().on("POST", "/income", never);
        QCoro::Task<WriteOutcome> write =
            accounts->addIncome(json(R"j({"main_label": "Rent", "amount": 5.0})j"));
        const QString local = accounts->incomes().constFirst().id;
        // Deleting an entry the server does not know succeeds locally. An empty id names no entry
        // at all, so the next call is refused.
        QVERIFY(runTask(accounts->deleteIncome(local)).ok);
        QVERIFY(!runTask(accounts->deleteIncome(QString())).ok);
        runTask(std::move(write));
        QCOMPARE(app.server().requestsTo("DELETE", "/income/" + local).size(), 0);
        // The one recorded request is the POST itself, which shows that neither delete reached the
        // server under any path.
        QCOMPARE(app.server().requests().size(), 1);
    }

    void aDeleteIsConfirmedByItsFlags_data() {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("done");
        QTest::newRow("status true") << json(R"j({"status": true})j") << true;
        QTest::newRow("success true") << json(R"j({"success": true})j") << true;
        // A 200 alone does not confirm a delete: with neither flag true the expense stays held and
        // its 150 stays in the total.
        QTest::newRow("neither") << json(R"j({"message": "ok"})j") << false;
    }
    void aDeleteIsConfirmedByItsFlags() {
        QFETCH(Json, answer);
        QFETCH(bool, done);
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        app.server().onJson("DELETE", "/expense/7", answer);
        QCOMPARE(runTask(accounts->deleteExpense("7")).ok, done);
        QCOMPARE(accounts->expenses().size(), done ? 0 : 1);
        QCOMPARE(accounts->totalExpense(), done ? 0.0 : 150.0);
    }

    void totalsFollowTheServersSummaryWhateverTheOrder_data() {
        QTest::addColumn<int>("summaryDelay");
        QTest::addColumn<int>("listDelay");
        // The two rows let the summary and the income list arrive in either order, 200 ms apart.
        // The outcome must be the same.
        QTest::newRow("summary last") << 200 << 0;
        QTest::newRow("summary first") << 0 << 200;
    }
    void totalsFollowTheServersSummaryWhateverTheOrder() {
        QFETCH(int, summaryDelay);
        QFETCH(int, listDelay);
        TestApp app;
        app.signIn();
        AccountProvider accounts;
        // The summary's 900 differs on purpose from the list's 200 + 300, so the total shows which
        // of the two was used.
        ScriptedResponse summary = ScriptedResponse::json(
            json(R"j({"data": {"total_income": 900, "total_expense": 100, "net_profit": 800}})j"));
        summary.delayMs = summaryDelay;
        app.server().on("GET", "/accounts/summary", summary);
        ScriptedResponse incomes = ScriptedResponse::json(
            json(R"j({"data": [{"id": 1, "amount": 200}, {"id": 2, "amount": 300}]})j"));
        incomes.delayMs = listDelay;
        app.server().on("GET", "/income", incomes);
        QSignalSpy changes(&accounts, &ChangeNotifier::changed);
        runTask(accounts.fetchAccountsData());
        QCOMPARE(accounts.totalIncome(), 900.0);
        QCOMPARE(accounts.netProfit(), 800.0);
        // Listeners are told more than once during the load, so a page can show the first part
        // before the slower one arrives.
        QVERIFY(changes.size() >= 2);
        // A later local change sums the lists again.
        app.server().onJson("DELETE", "/income/1", json(R"j({"status": true})j"));
        runTask(accounts.deleteIncome("1"));
        // The summary's 900 no longer holds after a local change. The total is now the sum of what
        // is left, income 2 with its 300.
        QCOMPARE(accounts.totalIncome(), 300.0);
    }

    void netProfitRules() {
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        // Without figures from a summary the profit is worked out from the lists: 500 - 150 = 350.
        QCOMPARE(accounts->netProfit(), 350.0);
        app.server().onJson("GET", "/accounts/summary",
                            json(R"j({"data": {"total_income": 0, "net_profit": -150}})j"));
        runTask(accounts->fetchSummary());
        // A negative profit from the summary is taken as it is, in place of the 350 worked out
        // from the lists.
        QCOMPARE(accounts->netProfit(), -150.0);
        // The summary's zero income does not replace the sum of the held list, so the total stays
        // at 500.
        QCOMPARE(accounts->totalIncome(), 500.0);
    }

    void aFailedLoadKeepsTheListAndSaysSo() {
        TestApp app;
        app.signIn();
        auto accounts = heldAccounts(app);
        // The capture has to exist before the load, or the line logged by the failure would be
        // missed.
        LogCapture log;
        app.server().onJson("GET", "/income", json(R"j({"message": "Down"})j"), 500);
        runTask(accounts->fetchIncomes());
        QCOMPARE(accounts->incomes().size(), 2);
        // The kept list looks the same as after a good load, so the failure is held in the store
        // beside it.
        QVERIFY(accounts->incomeStore().loadFailure());
        QVERIFY(log.hasStartingWith("AccountProvider.fetchIncomes error: "));
    }
};

// The class with Q_OBJECT lives in a .cpp, so its moc output has to be included at the end of this
// same file.
KESTROVE_TEST(IncomeProviderTest)
#include "income_provider_test.moc"
