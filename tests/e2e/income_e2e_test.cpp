// The income register as a user goes through it against the development backend: the seeded
// entries and their total, a new income added through the form, the same entry edited and then
// deleted through its row menu, the total following each step, and the register opened again
// showing what the backend stored.

#include "e2e_form_input.h"
#include "records/lists/summary_band.h"
#include "screens/accounts/finance_form_screen.h"
#include "screens/accounts/finance_register_screens.h"
#include "support/popup_menu_input.h"
#include "support/test_registry.h"
#include "ui/record_table_view.h"
#include "widgets/root_layout.h"

#include <QTest>

namespace {

using ShellRootFixtures::AppWindow;

IncomeListScreen *incomeRegister(AppWindow &window) {
    return qobject_cast<IncomeListScreen *>(window.topPage());
}

int incomeRows(AppWindow &window) {
    IncomeListScreen *page = incomeRegister(window);
    RecordTableView *table = page ? page->tableView() : nullptr;
    return table && table->isVisible() ? table->model()->rowCount() : 0;
}

// The row's customer, invoice, amount, payment type, date and label as the table shows them.
QStringList incomeCells(AppWindow &window, int row) {
    IncomeListScreen *page = incomeRegister(window);
    RecordTableView *table = page ? page->tableView() : nullptr;
    if (!table || row >= table->model()->rowCount())
        return {};
    QStringList texts;
    for (int column = 0; column + 1 < table->model()->columnCount(); ++column)
        texts << table->model()->index(row, column).data().toString();
    return texts;
}

QString firstIncomeId(AppWindow &window) {
    IncomeListScreen *page = incomeRegister(window);
    RecordTableView *table = page ? page->tableView() : nullptr;
    return table && table->model()->rowCount() > 0
               ? table->model()->index(0, 0).data(RecordListModelBase::IdRole).toString()
               : QString();
}

QString incomeTotal(AppWindow &window) {
    auto *band = window.visible<SummaryBand>(QStringLiteral("financeTotal"));
    return band ? band->figure() : QStringLiteral("<none>");
}

// The entry of the first row's menu chosen.
bool chooseInRowMenu(AppWindow &window, const QString &entry) {
    IncomeListScreen *page = incomeRegister(window);
    if (!page || !page->tableView())
        return false;
    QTest::mouseClick(page->tableView()->viewport(), Qt::LeftButton, {},
                      page->menuButtonRect(0).center());
    if (!TestWait::until([&] { return popupMenuEntry(window.window(), entry) != nullptr; }))
        return false;
    QTest::mouseClick(popupMenuEntry(window.window(), entry), Qt::LeftButton);
    return true;
}

} // namespace

class IncomeE2eTest : public QObject {
    Q_OBJECT
private slots:
    void anIncomeIsAddedEditedAndDeleted() {
        if (!E2eSession::available())
            QSKIP("this build has no development backend");
        E2eSession session;
        QVERIFY2(session.signIn(QSize(1366, 900)), qPrintable(session.error()));
        AppWindow &window = session.window();

        window.shell()->innerNavigator()->pushNamed(QStringLiteral("/income-list"));
        QTRY_VERIFY(incomeRegister(window));
        QTRY_COMPARE(incomeRows(window), 18);
        QCOMPARE(incomeTotal(window), QStringLiteral("₹89630.00"));

        // Added through the form: the amount with a grouping comma, a status chosen.
        QVERIFY(E2eForms::press(window, "headerAdd"));
        QTRY_VERIFY(window.visible<FinanceFormScreen>());
        QTRY_VERIFY(E2eForms::dropdown(window, "financeBranch") &&
                    E2eForms::dropdown(window, "financeBranch")->items().size() >= 2);
        QCOMPARE(E2eForms::fill(window, {{"financeMainLabel", "Clutch plate replacement"},
                                         {"financeAmount", "2,450"},
                                         {"financeStatus", "Partial"}}),
                 QString());
        QCOMPARE(E2eForms::save<FinanceFormScreen>(session, "Income saved successfully"),
                 QString());
        QTRY_VERIFY(incomeRegister(window));
        QTRY_COMPARE(incomeRows(window), 19);
        QTRY_COMPARE(incomeTotal(window), QStringLiteral("₹92080.00"));
        QCOMPARE(session.backend().logged(QStringLiteral("POST /api/v1/income -> 200")), 1);

        // Edited from its row: the form opens with the entry, the new amount is stored.
        QVERIFY(TestInput::retype(window.visible<AppTextField>(QStringLiteral("searchField")),
                                  QStringLiteral("clutch")));
        QTRY_COMPARE(incomeRows(window), 1);
        QCOMPARE(incomeCells(window, 0).value(2), QStringLiteral("2450.00"));
        const QString id = firstIncomeId(window);
        QVERIFY(!id.isEmpty() && !id.startsWith(QLatin1String("INC-")));
        QVERIFY(chooseInRowMenu(window, QStringLiteral("edit")));
        QTRY_VERIFY(window.visible<FinanceFormScreen>());
        QTRY_COMPARE(E2eForms::field(window, "financeAmount")->text(), QStringLiteral("2450"));
        QVERIFY(TestInput::retype(E2eForms::field(window, "financeAmount"), "2600"));
        QCOMPARE(E2eForms::save<FinanceFormScreen>(session, "Income updated successfully"),
                 QString());
        QTRY_VERIFY(incomeRegister(window));
        QTRY_COMPARE(incomeTotal(window), QStringLiteral("₹92230.00"));
        QCOMPARE(session.backend().logged(QStringLiteral("PUT /api/v1/income/%1 -> 200").arg(id)),
                 1);

        // Deleted once confirmed: the total goes back to the seeded one.
        QTRY_COMPARE(incomeCells(window, 0).value(2), QStringLiteral("2600.00"));
        QVERIFY(chooseInRowMenu(window, QStringLiteral("delete")));
        QTRY_VERIFY(window.visible(QStringLiteral("confirmDialog")));
        QVERIFY(E2eForms::press(window, "dialogConfirm"));
        QTRY_COMPARE(session.snackText(), QStringLiteral("Income deleted"));
        QTRY_COMPARE(incomeTotal(window), QStringLiteral("₹89630.00"));
        QCOMPARE(
            session.backend().logged(QStringLiteral("DELETE /api/v1/income/%1 -> 200").arg(id)), 1);

        // Opened again: the backend holds the seeded entries only.
        window.shell()->innerNavigator()->pushReplacementNamed(QStringLiteral("/expense-list"));
        QTRY_VERIFY(qobject_cast<ExpenseListScreen *>(window.topPage()));
        window.shell()->innerNavigator()->pushReplacementNamed(QStringLiteral("/income-list"));
        QTRY_VERIFY(incomeRegister(window));
        QTRY_COMPARE(incomeRows(window), 18);
        QCOMPARE(incomeTotal(window), QStringLiteral("₹89630.00"));
    }
};

KESTROVE_TEST(IncomeE2eTest)
#include "income_e2e_test.moc"
