#pragma once

#include "widgets/record_list_page.h"

#include <QString>
#include <QWidget>

class ExpenseModel;
class IncomeModel;
class RecordTableView;
class SearchKey;

// The income ("/income-list") and expense ("/expense-list") registers, one kind of the list page
// told by its differences: the total card over the search (the holder's total, whatever the
// search; no figure while a failed load left nothing), the search over the label, voucher number
// and payment mode, and the table of the entries that match, each row with Edit (the form's
// route with the entry) and Delete (confirmed; the row leaves at once and comes back with the
// server's message, else "Failed to delete income", when the delete is not done). A row whose
// create still runs offers no menu. The list loads once the first frame is shown and on a pull.
//
// Object names for tests: "incomeListScreen" / "expenseListScreen", "financeTotal",
// "searchField", "incomeCard" / "expenseCard", "financeTable", "centredText".
class IncomeListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit IncomeListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static void search(const IncomeModel &income, SearchKey &key);
    // "Are you sure you want to delete "Rent" (₹1500.00)?"
    static QString deleteQuestion(const IncomeModel &income);

    // Null until a row is first shown.
    RecordTableView *tableView() const;
    QRect menuButtonRect(int row) const;
};

class ExpenseListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit ExpenseListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static void search(const ExpenseModel &expense, SearchKey &key);
    static QString deleteQuestion(const ExpenseModel &expense);

    RecordTableView *tableView() const;
    QRect menuButtonRect(int row) const;
};
