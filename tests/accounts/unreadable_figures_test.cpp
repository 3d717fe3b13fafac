// Figures the finance records cannot read: a record whose amount or count is no JSON number fails
// its read, a list holding one keeps the rows it showed and says why, and no money text shows
// "inf" or "nan".

#include "accounts_fixtures.h"
#include "composition/app_routes.h"
#include "core/utils/money_text.h"
#include "models/accounts_metadata_model.h"
#include "models/accounts_summary_model.h"
#include "models/expense_model.h"
#include "models/income_model.h"
#include "models/payment_transaction_model.h"
#include "support/test_registry.h"
#include "support/test_window.h"
#include "ui/record_list_view.h"
#include "ui/record_table_view.h"

#include <QLabel>
#include <cmath>
#include <limits>

namespace {

// Reads `object` as the record named; false when the read failed.
bool reads(const QString &record, const Json &object) {
    // A failed read is reported by a throw, so the record built is dropped and just the throw
    // matters. Other exceptions are let through and do not pass for a refused figure. A name that
    // matches none of the four compared is read as metadata.
    try {
        if (record == QLatin1String("income"))
            IncomeModel::fromJson(object);
        else if (record == QLatin1String("expense"))
            ExpenseModel::fromJson(object);
        else if (record == QLatin1String("payment"))
            PaymentTransactionModel::fromJson(object);
        else if (record == QLatin1String("summary"))
            AccountsSummaryModel::fromJson(object);
        else
            AccountsMetadataModel::fromJson(object);
        return true;
    } catch (const JsonReader::Unreadable &) {
        return false;
    }
}

// A list answer of one entry beside a readable one.
Json listWith(const char *entry) {
    // The readable entry with id 50 comes first, so a reader that kept whatever it could would end
    // up holding that one. The callers use this to see that a single bad entry refuses the whole
    // answer.
    Json answer = json(R"j({"status": true, "data": [{"id": 50, "amount": 10}]})j");
    answer["data"].push_back(json(entry));
    return answer;
}

// What a page shows of its rows: every cell of a table, every row's texts of a list.
QStringList shownTexts(TestWindow &screen) {
    // Gathers from whichever of the three sources the page has and skips a missing table or list,
    // so the same call serves the registers and the payments page.
    QStringList texts;
    if (auto *table = screen.find<RecordTableView>(QStringLiteral("financeTable"))) {
        for (int row = 0; row < table->model()->rowCount(); ++row)
            for (int column = 0; column < table->model()->columnCount(); ++column)
                texts << table->model()->index(row, column).data().toString();
    }
    if (RecordListView *rows = screen.listView()) {
        for (int row = 0; row < rows->model()->rowCount(); ++row)
            texts << rows->model()->index(row, 0).data(Qt::DisplayRole).toString();
    }
    // Labels are taken whether visible or not, which makes the checks that a text is absent
    // stricter.
    for (QLabel *label : screen.page()->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Counts the records in the provider's store, so it does not depend on how a page draws its rows.
// A route that is neither the income nor the expense one counts as payments.
int heldRows(AccountProvider &accounts, const QString &route) {
    if (route == QLatin1String("/income-list"))
        return int(accounts.incomeStore().records().size());
    if (route == QLatin1String("/expense-list"))
        return int(accounts.expenseStore().records().size());
    return int(accounts.paymentStore().records().size());
}

// Hands back the provider's own task without awaiting it, so the caller has to run it. It splits
// the routes in the same way as heldRows; a new route has to be added to both, or it falls to the
// payments.
QCoro::Task<> reload(AccountProvider &accounts, const QString &route) {
    if (route == QLatin1String("/income-list"))
        return accounts.fetchIncomes();
    if (route == QLatin1String("/expense-list"))
        return accounts.fetchExpenses();
    return accounts.fetchPayments();
}

} // namespace

// The rule is followed through three layers: a single record read from JSON, a single amount
// turned into text, and then whole pages, where the answers pass through the provider's stores to
// the rows and the total. The page tests open a real route and reload through the provider that
// this page uses.
class UnreadableFiguresTest : public QObject {
    Q_OBJECT
private slots:
    // A figure is refused for its JSON type and not for its content, so the text "250" fails just
    // as "abc" does. The rows that expect true mark where the refusal stops.
    void aFigureThatIsNoNumberFailsTheRead_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<Json>("object");
        QTest::addColumn<bool>("read");
        const auto row = [](const char *name, const char *record, const char *object, bool read) {
            QTest::newRow(name) << QString::fromLatin1(record) << json(object) << read;
        };
        row("income amount as numeric text", "income", R"j({"id": 1, "amount": "250"})j", false);
        row("income amount as other text", "income", R"j({"id": 1, "amount": "abc"})j", false);
        row("income amount as a list", "income", R"j({"id": 1, "amount": [1, 2]})j", false);
        row("income amount as true", "income", R"j({"id": 1, "amount": true})j", false);
        row("income amount as an object", "income", R"j({"id": 1, "amount": {"v": 1}})j", false);
        row("income total amount as text", "income", R"j({"id": 1, "total_amount": "9"})j", false);
        row("income paid amount as text", "income", R"j({"id": 1, "paid_amount": "9"})j", false);
        // No branch_name is given here, so the branch itself is consulted and has to be an object.
        // Further down the same odd branch stands beside a branch_name and the record reads.
        row("income branch consulted, no object", "income", R"j({"id": 1, "branch": "odd"})j",
            false);
        row("income customer consulted, no object", "income", R"j({"id": 1, "customer": 5})j",
            false);
        row("expense amount as text", "expense", R"j({"id": 1, "amount": "99.5"})j", false);
        row("expense total amount as a list", "expense", R"j({"id": 1, "total_amount": [1]})j",
            false);
        row("expense branch consulted, no object", "expense", R"j({"id": 1, "branch": 3})j", false);
        row("payment amount as numeric text", "payment", R"j({"paid_amount": " 2450.5 "})j", false);
        row("payment amount as other text", "payment", R"j({"amount": "abc"})j", false);
        row("payment customer consulted, no object", "payment", R"j({"customer": "Sneha"})j",
            false);
        row("summary total as text", "summary", R"j({"total_income": "1000"})j", false);
        row("summary net profit as text", "summary", R"j({"profit": "0"})j", false);
        row("summary count as text", "summary", R"j({"income_count": "3"})j", false);
        row("summary count as true", "summary", R"j({"total_expenses_count": true})j", false);
        // One stray entry refuses the summary although the entry before it is good. A breakdown
        // that is no list at all is another matter: the summary row that expects true has an
        // object there and still reads.
        row("summary breakdown with a stray", "summary",
            R"j({"monthly_breakdown": [{"month": "2026-11"}, 5]})j", false);
        row("metadata branch that is no object", "metadata",
            R"j({"branches": [{"id": 1}, "odd"]})j", false);
        row("metadata customer that is no object", "metadata", R"j({"customers": [1]})j", false);
        row("metadata label that is no object", "metadata", R"j({"labels": ["Rent"]})j", false);
        // What still reads: null is no value, the field takes its default; a nested object not
        // consulted may hold anything; a whole number, a real and a negative are numbers.
        row("income amount null", "income", R"j({"id": 1, "amount": null})j", true);
        row("income branch not consulted", "income",
            R"j({"id": 1, "amount": -2.5, "branch_name": "Main", "branch": "odd"})j", true);
        row("payment customer not consulted", "payment",
            R"j({"paid_amount": 1, "customer_name": "Anil", "customer": "x"})j", true);
        // A count with a fraction is still a number, so 3.9 does not fail the read; that is all
        // this row checks.
        row("summary counts cut toward zero", "summary",
            R"j({"total_income": 1000, "income_count": 3.9, "monthly_breakdown": {"a": 1}})j",
            true);
        row("metadata lists that are no lists", "metadata",
            R"j({"branches": "none", "payment_types": {"id": 1}})j", true);
    }
    void aFigureThatIsNoNumberFailsTheRead() {
        QFETCH(QString, record);
        QFETCH(Json, object);
        QFETCH(bool, read);
        QCOMPARE(reads(record, object), read);
    }

    // The five texts stand in the order in which the test calls the formatters, so both lists have
    // to change together. An empty text marks a value whose exact digits are not compared.
    void noMoneyTextShowsInfOrNan_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QStringList>("texts"); // rupees 0 and 2 places, figures, plain, indian
        const double inf = std::numeric_limits<double>::infinity();
        const QString none = MoneyText::notAFigure();
        QTest::newRow("infinite") << inf << QStringList{none, none, none, none, none};
        QTest::newRow("minus infinite") << -inf << QStringList{none, none, none, none, none};
        QTest::newRow("not a number") << std::nan("") << QStringList{none, none, none, none, none};
        // As large as a real holds: its digits, whatever they are, never "inf".
        QTest::newRow("largest finite amount")
            << 1e308 << QStringList{QString(), QString(), QString(), QString(), QString()};
        // Without places 1500.75 is rounded up to ₹1501, with two it stays ₹1500.75. Of the three
        // forms without the rupee sign, indian alone groups the digits.
        QTest::newRow("an ordinary amount")
            << 1500.75 << QStringList{"₹1501", "₹1500.75", "1500.75", "1500.75", "1,500.75"};
    }
    void noMoneyTextShowsInfOrNan() {
        QFETCH(double, amount);
        QFETCH(QStringList, texts);
        const QStringList shown{MoneyText::rupees(amount), MoneyText::rupees(amount, 2),
                                MoneyText::figures(amount), MoneyText::plain(amount),
                                MoneyText::indian(amount)};
        for (int at = 0; at < shown.size(); ++at) {
            // Case is ignored, and the text that stands for no figure goes through this check too,
            // so it may contain neither word itself.
            QVERIFY2(!shown.at(at).contains(QLatin1String("inf"), Qt::CaseInsensitive) &&
                         !shown.at(at).contains(QLatin1String("nan"), Qt::CaseInsensitive),
                     qPrintable(shown.at(at)));
            // Written out in full, 1e308 begins with 1000, while a short form such as 1e+308 would
            // not contain those digits. The commas are removed first because grouping would split
            // them.
            if (!texts.at(at).isEmpty())
                QCOMPARE(shown.at(at), texts.at(at));
            else
                QVERIFY2(
                    QString(shown.at(at)).remove(QLatin1Char(',')).contains(QLatin1String("1000")),
                    qPrintable(shown.at(at)));
        }
    }

    // A reload whose answer holds an entry that cannot be read changes nothing shown: the rows
    // and the total stay, and the page says the list could not be refreshed.
    void aListWithAnUnreadableFigureKeepsItsRows_data() {
        // The route opens the page and picks the store, and the path is the read whose answer is
        // swapped, so the two have to belong together. The entry in each row is the bad one that
        // listWith puts second.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("answer");
        const auto row = [](const char *name, const char *route, const char *path,
                            const char *entry) {
            QTest::newRow(name) << QString::fromLatin1(route) << QString::fromLatin1(path)
                                << listWith(entry);
        };
        row("income amount as text", "/income-list", "/income", R"j({"id": 3, "amount": "abc"})j");
        row("income amount as a list", "/income-list", "/income",
            R"j({"id": 3, "amount": [1, 2]})j");
        row("income amount as numeric text", "/income-list", "/income",
            R"j({"id": 3, "amount": "250"})j");
        row("expense amount as text", "/expense-list", "/expense",
            R"j({"id": 3, "amount": "abc"})j");
        row("payment amount as text", "/payment-list", "/invoices/payment",
            R"j({"id": 3, "paid_amount": "abc"})j");
    }
    void aListWithAnUnreadableFigureKeepsItsRows() {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(Json, answer);
        TestApp app;
        app.signIn();
        // All three lists are scripted whichever route is tested. Each has two records with 123.5
        // in the second, the figure that is looked for after the reload.
        app.server().onJson("GET", "/income", json(R"j({"status": true, "data": [
            {"id": 1, "amount": 200, "invoice_no": "RCPT-1"},
            {"id": 2, "amount": 123.5, "invoice_no": "RCPT-2"}]})j"));
        app.server().onJson("GET", "/expense", json(R"j({"status": true, "data": [
            {"id": 1, "amount": 200}, {"id": 2, "amount": 123.5}]})j"));
        app.server().onJson("GET", "/invoices/payment", json(R"j({"status": true, "data": [
            {"id": 1, "paid_amount": 200}, {"id": 2, "paid_amount": 123.5}]})j"));
        app.server().onJson("GET", "/accounts/summary", json(R"j({"status": true})j"));
        app.server().onJson("GET", "/accounts/metadata", json(R"j({"status": true})j"));
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, route, QSize(1280, 800));
        // The provider comes from the window's own root, so a reload started by the test reaches
        // the stores behind the page.
        AccountProvider &accounts = screen.root().read<AccountProvider>();
        QTRY_COMPARE(heldRows(accounts, route), 2);
        // The registers' cells; the payments' rows are painted, their figures read from the held
        // records.
        const bool table = route != QLatin1String("/payment-list");
        if (table)
            QTRY_VERIFY(shownTexts(screen).join('|').contains(QLatin1String("123.50")));
        // Taken before the answer is swapped and compared again at the end, so the test fixes no
        // total of its own and asks just that it stays the same.
        const QString total = screen.bandFigure(QStringLiteral("financeTotal"));

        app.server().replaceJson("GET", path, answer);
        runTask(reload(accounts, route));
        // The bar may exist while hidden, so finding it is not enough. isVisibleTo asks whether it
        // would show whenever the page does, whatever the state of the window.
        QTRY_VERIFY(screen.find(QStringLiteral("loadFailureBar")) &&
                    screen.find(QStringLiteral("loadFailureBar"))->isVisibleTo(screen.page()));
        QVERIFY2(screen.textOf(QStringLiteral("loadFailureText"))
                     .startsWith(QStringLiteral("The list could not be refreshed: ")),
                 qPrintable(screen.textOf(QStringLiteral("loadFailureText"))));
        // The refused answer has two entries as well, so this count rules out a partial read,
        // which would leave one, but not a full replacement. The checks of the figures below cover
        // that case.
        QCOMPARE(heldRows(accounts, route), 2);
        const QString shown = shownTexts(screen).join('|');
        QVERIFY2(!table || shown.contains(QLatin1String("123.50")), qPrintable(shown));
        // The bars on both sides limit the match to a whole text of 0.00; without them the 0.00
        // inside 200.00 would be found. Such a text would mean that the bad amount had been taken
        // as zero.
        QVERIFY2(!shown.contains(QLatin1String("|0.00|")), qPrintable(shown));
        // The bad entry is also second in its answer, so the old 123.5 at index 1 shows that it
        // did not take that place.
        if (!table)
            QCOMPARE(accounts.payments().at(1).paidAmount, 123.5);
        QCOMPARE(screen.bandFigure(QStringLiteral("financeTotal")), total);
    }

    // Amounts as large as a real holds read and show as their digits; a total beyond a real's
    // range is no figure, never "₹inf".
    void aTotalBeyondARealShowsNoInf() {
        TestApp app;
        app.signIn();
        // A double reaches to about 1.8e308, so each amount fits, but their sum of 2e308 does not
        // and becomes infinite.
        app.server().onJson("GET", "/income", json(R"j({"status": true, "data": [
            {"id": 1, "amount": 1e308}, {"id": 2, "amount": 1e308}]})j"));
        app.server().onJson("GET", "/accounts/summary", json(R"j({"status": true})j"));
        app.server().onJson("GET", "/accounts/metadata", json(R"j({"status": true})j"));
        TestWindow screen(&AppRoutes::onGenerateInnerRoute, QStringLiteral("/income-list"),
                          QSize(1280, 800));
        AccountProvider &accounts = screen.root().read<AccountProvider>();
        QTRY_COMPARE(heldRows(accounts, QStringLiteral("/income-list")), 2);
        QTRY_COMPARE(screen.bandFigure(QStringLiteral("financeTotal")), MoneyText::notAFigure());
        // Labels are part of this text, so a label with a word such as info in it would fail the
        // check below as well.
        const QString shown = shownTexts(screen).join('|');
        QVERIFY2(!shown.contains(QLatin1String("inf")) && !shown.contains(QLatin1String("nan")),
                 qPrintable(shown));
        // The amount is expected in full, 309 digits and two places, with no grouping commas: a
        // total that cannot be shown must not take the rows' own figures with it.
        QVERIFY2(shown.contains(QString::number(1e308, 'f', 2)), qPrintable(shown));
    }
};

KESTROVE_TEST(UnreadableFiguresTest)
#include "unreadable_figures_test.moc"
