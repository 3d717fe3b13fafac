#include "providers/account_provider.h"
#include "core/utils/log_categories.h"
#include "services/api/account_service.h"

#include <QDebug>

namespace {

RecordStore<TaxRateModel>::Rules taxRateRules() {
    RecordStore<TaxRateModel>::Rules rules;
    rules.collection = &AccountService::taxRates();
    rules.list = [](RecordStore<TaxRateModel>::PageSink) {
        return AccountService::instance().getTaxRates();
    };
    rules.loadFailed = [](const QString &failure, bool) {
        qCDebug(lcAccounts).noquote()
            << QStringLiteral("AccountProvider.fetchTaxRates error: ") + failure;
    };
    return rules;
}

} // namespace

AccountProvider::AccountProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_taxRates(this, taxRateRules()) {}

AccountProvider::~AccountProvider() = default;

QCoro::Task<> AccountProvider::fetchIncomes() {
    qCDebug(lcAccounts).noquote() << QStringLiteral(
        "AccountProvider.fetchIncomes(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchExpenses() {
    qCDebug(lcAccounts).noquote() << QStringLiteral(
        "AccountProvider.fetchExpenses(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchTaxRates() {
    // Silent: no loading flag; listeners hear when the list changed.
    const RecordStore<TaxRateModel>::LoadOptions options{.showLoading = false};
    co_await m_taxRates.load(options);
}

QCoro::Task<> AccountProvider::fetchPaymentMethods() {
    qCDebug(lcAccounts).noquote() << QStringLiteral(
        "AccountProvider.fetchPaymentMethods(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchPayments() {
    qCDebug(lcAccounts).noquote() << QStringLiteral(
        "AccountProvider.fetchPayments(): not built yet");
    notifyListeners();
    co_return;
}
