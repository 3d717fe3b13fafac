#pragma once

#include "core/utils/json.h"
#include "models/accounts_metadata_model.h"
#include "models/accounts_summary_model.h"
#include "models/expense_model.h"
#include "models/income_model.h"
#include "models/payment_method_model.h"
#include "models/payment_transaction_model.h"
#include "models/tax_rate_model.h"
#include "records/store/record_store.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// Income, expenses, tax rates, payment methods and payments. It is made without arguments and
// loads nothing: each page asks for what it shows when it opens.
//
// Incomes and expenses are written optimistically: the list and the totals change at once, and a
// write the server refused or that failed is undone (a removed entry goes back at its old index)
// and answers not done with the server's message, else "Failed to save income" / "Failed to
// delete income" (expense alike). An entry made here carries "INC-" / "EXP-" and the clock's
// milliseconds until the server's record replaces it; such an id is never sent (its update or
// delete acts here only). A create the server accepted without its record keeps the local entry.
// The local entry and an edit read what the forms send (see `incomeOf`, `expenseOf`).
//
// Totals: `summary` is the server's when `fetchAccountsData` brought one, else the sums of the held
// lists; a later load of either list or a local change sums the lists again.
//
// `fetchTaxRates`, `fetchPaymentMethods` and `fetchPayments` replace their list with the server's
// (the newest load wins); a failed load keeps it and is only logged.
// Tax rates and payment methods are written server first: a write changes the list only once the
// server confirmed it, and answers the server's message (or the write's "Failed to ..." text)
// when it did not. A create answered without the new record counts as saved: a stand-in made from
// the sent body shows (its "local-" id is never sent) and the list reloads. Added records go to
// the end of the list. The invoice payments are read only: the server offers no delete; they are
// read again when money received on an invoice changes elsewhere (`RecordNews`).
class AccountProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit AccountProvider(QObject *parent = nullptr);
    ~AccountProvider() override;

    const QList<TaxRateModel> &taxRates() const { return m_taxRates.records(); }

    // ---- Income, expenses and the overview's totals
    const QList<IncomeModel> &incomes() const { return m_incomes.records(); }
    const QList<ExpenseModel> &expenses() const { return m_expenses.records(); }
    const RecordStore<IncomeModel> &incomeStore() const { return m_incomes; }
    RecordStore<IncomeModel> &incomeStore() { return m_incomes; }
    const RecordStore<ExpenseModel> &expenseStore() const { return m_expenses; }
    RecordStore<ExpenseModel> &expenseStore() { return m_expenses; }
    const AccountsSummaryModel &summary() const { return m_summary; }
    const std::optional<AccountsMetadataModel> &metadata() const { return m_metadata; }
    // The summary's figure when above 0, else the sum of the held entries.
    double totalIncome() const;
    double totalExpense() const;
    // The summary's figure when not 0, else income less expense.
    double netProfit() const;

    // Notifies, loads the summary, both registers, the payments, payment methods, tax rates and
    // the form metadata side by side, then applies the totals and notifies again. Never throws.
    QCoro::Task<> fetchAccountsData();
    // Keeps the server's summary when one came; a failure keeps the held one.
    QCoro::Task<> fetchSummary();
    // Keeps the metadata and notifies when it came; a failure changes nothing.
    QCoro::Task<> fetchAccountsMetadata();

    // The bodies of the overview's quick entries and of the income and expense forms, sent as
    // they are.
    QCoro::Task<WriteOutcome> addIncome(Json body);
    QCoro::Task<WriteOutcome> addExpense(Json body);
    QCoro::Task<WriteOutcome> updateIncome(QString id, Json body);
    QCoro::Task<WriteOutcome> updateExpense(QString id, Json body);
    QCoro::Task<WriteOutcome> deleteIncome(QString id);
    QCoro::Task<WriteOutcome> deleteExpense(QString id);

    // `base` with what a body sets: the amount from `amount` or `income_entry`[0], the invoice from
    // `invoice_no` or `invoice` (none chosen: none), the label from `income_label`, the branch from
    // `branch_id` or `branch` (its name from the metadata or `branch_name`), the status from its
    // number (2 "Paid", 1 "Partial", else "Unpaid") or text, and the title, payment type, date and
    // customer from their keys. Keys a body lacks keep `base`'s values.
    IncomeModel incomeOf(const Json &body, IncomeModel base) const;
    // The same for an expense: the amount from `amount` or `expense_entry`[0], the entry from a
    // text `expense_entry` or `expense_label`[0].
    ExpenseModel expenseOf(const Json &body, ExpenseModel base) const;

    QCoro::Task<> fetchIncomes();
    QCoro::Task<> fetchExpenses();
    QCoro::Task<> fetchTaxRates();
    QCoro::Task<> fetchPaymentMethods();
    QCoro::Task<> fetchPayments();

    // ---- Tax-rate writes, payment methods and invoice payments
    // Bodies: tax rates {`taxrate`, `tax`, `tax_number`}, payment methods {`payment`}.
    QCoro::Task<WriteOutcome> addTaxRate(Json body);
    QCoro::Task<WriteOutcome> updateTaxRate(QString id, Json body);
    QCoro::Task<WriteOutcome> deleteTaxRate(QString id);
    const QList<PaymentMethodModel> &paymentMethods() const { return m_paymentMethods.records(); }
    QCoro::Task<WriteOutcome> addPaymentMethod(Json body);
    QCoro::Task<WriteOutcome> updatePaymentMethod(QString id, Json body);
    QCoro::Task<WriteOutcome> deletePaymentMethod(QString id);
    const QList<PaymentTransactionModel> &payments() const { return m_payments.records(); }
    // The stores, for the list pages.
    const RecordStore<TaxRateModel> &taxRateStore() const { return m_taxRates; }
    RecordStore<TaxRateModel> &taxRateStore() { return m_taxRates; }
    const RecordStore<PaymentMethodModel> &paymentMethodStore() const { return m_paymentMethods; }
    RecordStore<PaymentMethodModel> &paymentMethodStore() { return m_paymentMethods; }
    const RecordStore<PaymentTransactionModel> &paymentStore() const { return m_payments; }
    RecordStore<PaymentTransactionModel> &paymentStore() { return m_payments; }

private:
    // The entries' amounts added in paise.
    double incomeSum() const;
    double expenseSum() const;
    void sumLocally();
    // An added record goes to the end; one the server did not send back brings a reload.
    template <typename Record> void settleAdded(RecordStore<Record> &store, bool added);

    RecordStore<TaxRateModel> m_taxRates;
    // ---- Payment methods and invoice payments
    RecordStore<PaymentMethodModel> m_paymentMethods;
    RecordStore<PaymentTransactionModel> m_payments;
    RecordStore<IncomeModel> m_incomes;
    RecordStore<ExpenseModel> m_expenses;
    AccountsSummaryModel m_summary;
    std::optional<AccountsMetadataModel> m_metadata;
};
