#pragma once

#include "models/accounts_metadata_model.h"
#include "models/accounts_summary_model.h"
#include "models/expense_model.h"
#include "models/income_model.h"
#include "models/payment_method_model.h"
#include "models/payment_transaction_model.h"
#include "models/tax_rate_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// The accounts area's REST calls: tax rates, payment methods, invoice payments, incomes,
// expenses and the overview's totals and choices.
// It catches nothing: an ApiException or an unreadable reply reaches the caller.
class AccountService {
public:
    static AccountService &instance();

    static const RestCollection &taxRates();

    // GET "/tax-rates" (no query, one page): the rates when `data` is a list, each entry an
    // object (else std::runtime_error); any other `data`, or none, gives no rates.
    QCoro::Task<QList<TaxRateModel>> getTaxRates();

    // ---- Tax-rate writes, payment methods and invoice payments
    // Tax rates and payment methods are written through their collections (the holder's stores):
    // POST to the collection, PUT and DELETE of "/<collection>/<id>", the id one encoded segment;
    // ids this client made ("local-" and a number) are never sent. A delete is confirmed by
    // `status` or `success` true (a reply that is no object counts as confirmed).
    static const RestCollection &paymentMethods();
    static const RestCollection &payments();

    // GET "/payment-methods" (no query, one page): the list under `data`, `data.payment_methods`
    // or `data.data`; elements that are not objects are skipped. Other `data` fails the load.
    QCoro::Task<QList<PaymentMethodModel>> getPaymentMethods();
    // GET "/invoices/payment" (no query, one page): the list under `data`, `data.payments` or
    // `data.data`; elements that are not objects are skipped.
    QCoro::Task<QList<PaymentTransactionModel>> getPaymentTransactions();

    // ---- Income, expenses and the overview's totals.
    // Ids travel as one encoded segment; local ids ("INC-", "EXP-" and digits) are never sent.
    static const RestCollection &incomes();
    static const RestCollection &expenses();

    // GET "/income" / "/expense" (no query; further pages only when the answer's paging says
    // so): the list under `data`, `data`.`incomes` (`expenses`) or `data`.`data`; entries that
    // are not objects are left out with a debug line.
    QCoro::Task<QList<IncomeModel>> getIncomes();
    QCoro::Task<QList<ExpenseModel>> getExpenses();
    // POST the body unchanged: any accepted answer saves; the record when `data` is an object.
    QCoro::Task<WriteAnswer<IncomeModel>> createIncome(Json body);
    QCoro::Task<WriteAnswer<ExpenseModel>> createExpense(Json body);
    // PUT the body to the record. An income is confirmed by `status` or `success` true, an
    // expense by any accepted answer.
    QCoro::Task<WriteAnswer<IncomeModel>> updateIncome(QString id, Json body);
    QCoro::Task<WriteAnswer<ExpenseModel>> updateExpense(QString id, Json body);
    // DELETE the record: confirmed by `status` or `success` true.
    QCoro::Task<DeleteAnswer> deleteIncome(QString id);
    QCoro::Task<DeleteAnswer> deleteExpense(QString id);
    // GET "/accounts/summary" and "/accounts/metadata": the record read from `data` when that is
    // an object, else from the whole answer; none on any failure.
    QCoro::Task<std::optional<AccountsSummaryModel>> getAccountsSummary();
    QCoro::Task<std::optional<AccountsMetadataModel>> getAccountsMetadata();

private:
    AccountService() = default;
    AccountService(const AccountService &) = delete;
    AccountService &operator=(const AccountService &) = delete;
};
