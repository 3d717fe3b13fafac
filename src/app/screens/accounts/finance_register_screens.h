#pragma once

#include "records/lists/record_list_page.h"

#include <QString>
#include <QWidget>

class RecordTableView;

// The income ("/income-list") and expense ("/expense-list") registers, one kind of the list page
// told by its differences: the total card over the search (the holder's total, whatever the
// search; no figure while a failed load left nothing), the search over the label, voucher number
// and payment mode, and the table of the entries that match, each row with Edit (the form's
// route with the entry) and Delete (confirmed; the row leaves at once and comes back with the
// server's message, else "Failed to delete income", when the delete is not done); the delete asks
// "Are you sure you want to delete "Rent" (₹1500.00)?". A row whose
// create still runs offers no menu. The list loads once the first frame is shown and on a pull.
//
// Object names for tests: "incomeListScreen" / "expenseListScreen", "financeTotal",
// "searchField", "incomeCard" / "expenseCard", "financeTable", "centredText".
class FinanceRegisterScreen : public RecordListPage {
    Q_OBJECT
public:
    // Null until a row is first shown.
    RecordTableView *tableView() const;
    QRect menuButtonRect(int row) const;

protected:
    using RecordListPage::RecordListPage;
};

class IncomeListScreen : public FinanceRegisterScreen {
    Q_OBJECT
public:
    explicit IncomeListScreen(QWidget *parent = nullptr);
};

class ExpenseListScreen : public FinanceRegisterScreen {
    Q_OBJECT
public:
    explicit ExpenseListScreen(QWidget *parent = nullptr);
};
