#include "services/api/account_service.h"

#include "core/utils/json_reader.h"

#include <stdexcept>

AccountService &AccountService::instance() {
    static AccountService service;
    return service;
}

const RestCollection &AccountService::taxRates() {
    static const RestCollection collection(QStringLiteral("/tax-rates"));
    return collection;
}

QCoro::Task<QList<TaxRateModel>> AccountService::getTaxRates() {
    const Json answer = co_await taxRates().getAt(QString());
    QList<TaxRateModel> rates;
    const Json *data = JsonReader::find(answer, {"data"});
    if (!data || !data->is_array())
        co_return rates;
    for (const Json &entry : *data) {
        if (!entry.is_object())
            throw std::runtime_error("The tax-rate list holds an entry that is not an object");
    }
    for (const Json &entry : *data)
        rates.append(TaxRateModel::fromJson(entry));
    co_return rates;
}
