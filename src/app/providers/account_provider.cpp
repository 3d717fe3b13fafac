#include "providers/account_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

AccountProvider::AccountProvider(QObject *parent)
    : ChangeNotifier(parent) {}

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
    qCDebug(lcAccounts).noquote() << QStringLiteral(
        "AccountProvider.fetchTaxRates(): not built yet");
    notifyListeners();
    co_return;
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
