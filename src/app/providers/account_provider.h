#pragma once

#include "ui/change_notifier.h"

#include <QCoroTask>

// Income, expenses, tax rates, payment methods and payments.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing; each fetch operation below (called by the global refresh) only tells the listeners
// that the (empty) load has ended, and never fails.
class AccountProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit AccountProvider(QObject *parent = nullptr);

    QCoro::Task<> fetchIncomes();
    QCoro::Task<> fetchExpenses();
    QCoro::Task<> fetchTaxRates();
    QCoro::Task<> fetchPaymentMethods();
    QCoro::Task<> fetchPayments();
};
