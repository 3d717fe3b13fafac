#include "services/api/account_service.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"

#include <QDebug>
#include <memory>

#include <stdexcept>

AccountService &AccountService::instance() {
    static AccountService service;
    return service;
}

namespace {

// The ids this client gives a record the server saved without sending it back.
const QString localIds = QStringLiteral("local-[0-9]+");

// Reads a whole list answer (one page, no query) off the UI thread; strays are logged, not fatal.
template <typename Record>
QCoro::Task<QList<Record>> listOf(const RestCollection *collection, const char *what) {
    auto skipped = std::make_shared<qsizetype>(0);
    QList<Record> records = co_await collection->records<Record>(Json::object(), {}, skipped);
    if (*skipped > 0)
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("%1: skipped %2 entries that are not objects")
                   .arg(QLatin1String(what))
                   .arg(*skipped);
    co_return records;
}

} // namespace

const RestCollection &AccountService::taxRates() {
    static const RestCollection collection(QStringLiteral("/tax-rates"), localIds);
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

const RestCollection &AccountService::paymentMethods() {
    static const RestCollection collection(QStringLiteral("/payment-methods"), localIds, 50, 1,
                                           FirstPage::AsIs, ListItems::SkipStrays,
                                           "payment_methods");
    return collection;
}

const RestCollection &AccountService::payments() {
    static const RestCollection collection(QStringLiteral("/invoices/payment"), QString(), 50, 1,
                                           FirstPage::AsIs, ListItems::SkipStrays, "payments");
    return collection;
}

QCoro::Task<QList<PaymentMethodModel>> AccountService::getPaymentMethods() {
    return listOf<PaymentMethodModel>(&paymentMethods(), "AccountService.getPaymentMethods");
}

QCoro::Task<QList<PaymentTransactionModel>> AccountService::getPaymentTransactions() {
    return listOf<PaymentTransactionModel>(&payments(), "AccountService.getPaymentTransactions");
}
