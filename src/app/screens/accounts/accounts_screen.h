#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>

class AccountProvider;
struct FinanceOverviewRow;
class DataTableCard;
class LoadFailureBar;
class QAbstractItemModel;
class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class RecordListView;
class SummaryBand;

// The accounts overview ("/accounts"): the income, expense and net-profit totals, and four tabs
// listing the held incomes, expenses, tax rates and payment methods (painted rows). The header's
// add button and the incomes card's button open the quick income dialog, the expenses card's the
// quick expense dialog; an income or expense row's bin deletes it once confirmed (a delete not
// done puts the row back and says why in red). Tax rates and payment methods are shown only.
// Everything loads once the first frame is shown and on a pull of any tab. A tab whose list failed
// to load says why above its card with a Retry and keeps the rows it held.
//
// Object names for tests: "accountsScreen", "accountsTotalIncome", "accountsTotalExpense",
// "accountsNetProfit", "accountsTabs", "accountsIncomeCard", "accountsExpenseCard",
// "accountsTaxCard", "accountsMethodCard", each card's "…Rows" view and "…Empty" text,
// "addIncomeButton", "addExpenseButton".
class AccountsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AccountsScreen(QWidget *parent = nullptr);
    ~AccountsScreen() override;

    QTabBar *tabs() const { return m_tabs; }
    // The tab's rows.
    RecordListView *rows(int tab) const;

    QCoro::Task<> openQuickIncome();
    QCoro::Task<> openQuickExpense();
    // Asks, then deletes the income or expense the row shows.
    QCoro::Task<> deleteRow(int tab, int row);

private:
    struct Tab {
        QString label;    // "Incomes": the tab shows it with the count
        QString subtitle; // the card's, before the count
        DataTableCard *card = nullptr;
        RecordListView *view = nullptr;
        QLabel *empty = nullptr;
        QAbstractItemModel *model = nullptr;
        std::function<void(const AccountProvider &)> follow;
        std::function<std::any(int)> recordAt;
        // The newest load's failure of the tab's list.
        std::function<std::optional<QString>(const AccountProvider &)> failure;
        QVBoxLayout *column = nullptr; // the card's, where the failure bar goes
        LoadFailureBar *failureBar = nullptr;
    };

    AccountProvider *holder();
    void refresh();
    QWidget *buildTab(Tab &tab, const QString &name, const QString &title, QWidget *trailing,
                      const QString &emptyText);
    template <class Record>
    void bindTab(Tab &tab, std::function<const QList<Record> &(const AccountProvider &)> list,
                 FinanceOverviewRow (*row)(const Record &));
    QCoro::Task<> openQuick(bool income);

    QPointer<AccountProvider> m_accounts;
    SummaryBand *m_income = nullptr;
    SummaryBand *m_expense = nullptr;
    SummaryBand *m_profit = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<Tab> m_tabsShown;
};
