#pragma once

#include "core/utils/json.h"
#include "models/payment_method_model.h"
#include "models/payment_transaction_model.h"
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
// Tax rates and payment methods are written server first: a write changes the list only once the
// server confirmed it, and answers the server's message (or the write's "Failed to ..." text)
// when it did not. A create answered without the new record counts as saved: a stand-in made from
// the sent body shows (its "local-" id is never sent) and the list reloads. Added records go to
// the end of the list. The invoice payments are read only: the server offers no delete.
// INCOME AND EXPENSES NOT BUILT YET: their fetch operations (called by the global refresh) only
// tell the listeners that the (empty) load has ended, and never fail.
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
    RecordStore<TaxRateModel> m_taxRates;
    // ---- Payment methods and invoice payments
    RecordStore<PaymentMethodModel> m_paymentMethods;
    RecordStore<PaymentTransactionModel> m_payments;
    // An added record goes to the end; one the server did not send back brings a reload.
    template <typename Record> void settleAdded(RecordStore<Record> &store, bool added);
};
