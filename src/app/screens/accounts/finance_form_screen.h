#pragma once

#include "models/expense_model.h"
#include "models/income_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AccountProvider;
class AppDropdown;
class AppForm;
class RecordFormFrame;
struct FinanceFormValues;
template <class Record> class RecordFormRows;

// The income ("/income-add") and expense ("/expense-add") forms: one form told by its
// differences. Opened with an entry it edits it, else it adds one. The choices come from the
// accounts metadata, asked for once the first frame is shown: branches (the first one chosen when
// adding; an edited entry's branch stays a choice when the list lacks it), payment types (the
// income's; "Cash" and "UPI" until they load; an entry's type is found by id or name, else the
// first is chosen) and invoice numbers (the income's, after "Select Invoice"; an edited income
// shows its own invoice, read-only, and its own label, so that an edit never writes the invoice
// number over the label). Labels and the
// date are required, the date a real yyyy-MM-dd date and the amount a number ("1,500" reads as
// 1500); nothing is sent while a field shows its message. The save goes through the holder: a
// saved entry closes the page with a green message; a failed one keeps every entry and shows the
// server's message, else "Failed to save income" / "Failed to save expense".
//
// Object names for tests: "financeInvoice", "financeStatus", "financeDate", "financeBranch",
// "financeAmount", "financeMainLabel", "financePaymentType", "financeLabel", "saveButton".
class FinanceFormScreen : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Income, Expense };
    ~FinanceFormScreen() override;

    Kind kind() const { return m_kind; }
    bool isEditing() const { return m_editing; }
    // The status a record's status text chooses: "Paid", "Partial" or "Unpaid".
    static QString statusChoice(const QString &status);
    // The body of a save, keys in the order the server reads them.
    Json body() const;

    QCoro::Task<> save();

protected:
    FinanceFormScreen(Kind kind, std::optional<QString> editedId, FinanceFormValues values,
                      QWidget *parent);

private:
    AccountProvider *accounts();
    void refreshChoices();
    void afterFirstFrame();

    Kind m_kind;
    bool m_editing = false;
    QString m_editedId;
    std::optional<QString> m_heldBranch; // the edited entry's branch id and name
    std::optional<QString> m_heldBranchName;
    QString m_heldPayment; // the edited income's payment type, until one is chosen
    QString m_heldInvoice; // the edited income's invoice number
    AppForm *m_form = nullptr;
    RecordFormFrame *m_frame = nullptr;
    std::unique_ptr<RecordFormRows<FinanceFormValues>> m_rows;
    AppDropdown *m_invoice = nullptr;
    AppDropdown *m_branch = nullptr;
    AppDropdown *m_payment = nullptr;
    bool m_saving = false;
    bool m_loadStarted = false;
    QPointer<AccountProvider> m_accounts;
};

class IncomeFormScreen : public FinanceFormScreen {
    Q_OBJECT
public:
    explicit IncomeFormScreen(std::optional<IncomeModel> income, QWidget *parent = nullptr);
};

class ExpenseFormScreen : public FinanceFormScreen {
    Q_OBJECT
public:
    explicit ExpenseFormScreen(std::optional<ExpenseModel> expense, QWidget *parent = nullptr);
};
