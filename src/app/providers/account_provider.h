#pragma once

#include "models/tax_rate_model.h"
#include "providers/record_store.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>

// Income, expenses, tax rates, payment methods and payments. It is made without arguments and
// loads nothing.
//
// The tax rates are built: `fetchTaxRates` replaces them with the server's list (the newest load
// wins); a failed load keeps them and is only logged.
// INCOME, EXPENSES, PAYMENT METHODS AND PAYMENTS NOT BUILT YET: their fetch operations (called by
// the global refresh) only tell the listeners that the (empty) load has ended, and never fail.
class AccountProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit AccountProvider(QObject *parent = nullptr);
    ~AccountProvider() override;

    const QList<TaxRateModel> &taxRates() const { return m_taxRates.records(); }

    QCoro::Task<> fetchIncomes();
    QCoro::Task<> fetchExpenses();
    QCoro::Task<> fetchTaxRates();
    QCoro::Task<> fetchPaymentMethods();
    QCoro::Task<> fetchPayments();

private:
    RecordStore<TaxRateModel> m_taxRates;
};
