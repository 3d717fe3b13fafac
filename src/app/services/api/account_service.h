#pragma once

#include "models/payment_method_model.h"
#include "models/payment_transaction_model.h"
#include "models/tax_rate_model.h"
#include "services/api/rest_collection.h"

#include <QCoroTask>
#include <QList>

// The accounts area's REST calls. So far the tax rates, which products and job cards offer.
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

private:
    AccountService() = default;
    AccountService(const AccountService &) = delete;
    AccountService &operator=(const AccountService &) = delete;
};
