#pragma once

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

private:
    AccountService() = default;
    AccountService(const AccountService &) = delete;
    AccountService &operator=(const AccountService &) = delete;
};
