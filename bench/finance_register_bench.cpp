// The finance registers' benchmark (not a test): the income or the expense register (chosen when
// built: FINANCE_REGISTER 0 or 1) holding 5,000 entries, against a bare QTableView over a
// QStandardItemModel of the same rows and columns in the same run, headless. It times reading the
// answer, the first show, one search keystroke, one holder notification and a scroll to the end,
// each until the window has painted, and prints every figure with its ratio and the resident
// memory. Each step must stay within 50 ms and twice its bare figure: it exits with 2 when a
// median misses.
//
// Usage: bench_income_register [--entries N] [--runs N]

#include "core/utils/money_text.h"
#include "list_bench_support.h"
#include "providers/account_provider.h"
#include "screens/accounts/finance_register_screens.h"
#include "screens/accounts/finance_table.h"

#include <QCoroTask>
#include <QStandardItemModel>

using namespace ListBench;

namespace {

constexpr bool kIncome = FINANCE_REGISTER == 0;

Json financeRecords(int count) {
    static const char *const customers[] = {"Rahul Deshmukh", "Priya Patil", "Anil Kulkarni",
                                            "Sneha Joshi"};
    static const char *const modes[] = {"Cash", "UPI", "Card", "Net Banking"};
    static const char *const labels[] = {"Service bill", "Scrap sale", "Electricity bill",
                                         "Workshop rent", "Spare parts"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        Json entry = {
            {"id", i + 1},
            {"main_label", std::string(labels[i % 5]) + " " + n},
            {"amount", 250.5 + i % 900},
            {"payment_type", modes[i % 4]},
            {"date", "2026-" + std::to_string(10 + i % 3) + "-" + std::to_string(10 + i % 18)},
            {"status", i % 3 ? "Paid" : "Unpaid"},
            {"branch_id", 1 + i % 2},
            {"branch_name", i % 2 ? "Bengaluru East" : "Pune Main"}};
        if (kIncome) {
            entry["invoice_no"] = "RCPT-" + n;
            entry["customer_name"] = customers[i % 4];
        } else {
            entry["expense_entry"] = "Voucher " + n;
        }
        list.push_back(entry);
    }
    return list;
}

// The register's cells, in a plain item model.
template <class Record>
QAbstractItemModel *financeCells(const QList<Record> &entries, QObject *parent) {
    const int columns = kIncome ? 7 : 6;
    auto *model = new QStandardItemModel(int(entries.size()), columns, parent);
    for (int row = 0; row < entries.size(); ++row) {
        const Record &r = entries.at(row);
        QStringList cells;
        if constexpr (std::is_same_v<Record, IncomeModel>)
            cells = {r.customerName.value_or(QStringLiteral("N/A")),
                     r.invoiceNo,
                     MoneyText::figures(r.amount, 2),
                     r.paymentType,
                     r.date,
                     r.title,
                     QString()};
        else
            cells = {r.title,
                     MoneyText::figures(r.amount, 2),
                     r.paymentType,
                     r.date,
                     r.status.value_or(QStringLiteral("Unknown")),
                     QString()};
        for (int column = 0; column < columns; ++column)
            model->setItem(row, column, new QStandardItem(cells.at(column)));
    }
    return model;
}

QCoro::Task<> loadAll(AccountProvider *holder) {
    if (kIncome)
        co_await holder->fetchIncomes();
    else
        co_await holder->fetchExpenses();
}

qsizetype heldBy(const AccountProvider &holder) {
    return kIncome ? holder.incomes().size() : holder.expenses().size();
}

bool loadingIn(const AccountProvider &holder) {
    return kIncome ? holder.incomeStore().loading() : holder.expenseStore().loading();
}

} // namespace

int main(int argc, char *argv[]) {
    Bench bench(argc, argv,
                {.countOption = "--entries", .held = kIncome ? "incomes" : "expenses", .runs = 5});
    bench.serve(kIncome ? QStringLiteral("/income") : QStringLiteral("/expense"),
                financeRecords(bench.count()));

    AccountProvider &holder = bench.root().read<AccountProvider>();
    QCoro::waitFor(loadAll(&holder));
    if (!bench.holdsAll(heldBy(holder)))
        return 1;
    const QList<IncomeModel> incomes = holder.incomes();
    const QList<ExpenseModel> expenses = holder.expenses();
    const auto settle = [&] { settleWhile([&] { return loadingIn(holder); }); };

    ListSteps steps;
    steps.key = QStringLiteral("u");
    steps.tableRowHeight = FinanceTable::rowHeight;
    steps.tableModel = [&](QObject *parent) {
        return kIncome ? financeCells(incomes, parent) : financeCells(expenses, parent);
    };
    steps.before = settle;
    steps.read = [&] {
        QCoro::waitFor(loadAll(&holder));
        return heldBy(holder);
    };
    steps.page = kIncome ? listPage<IncomeListScreen>(bench.root())
                         : listPage<ExpenseListScreen>(bench.root());
    steps.loaded = settle;
    steps.notify = [&] { holder.notifyListeners(); };
    return bench.measureList(steps);
}
