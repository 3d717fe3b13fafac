#include "providers/account_provider.h"

#include <QDebug>

AccountProvider::AccountProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> AccountProvider::fetchIncomes() {
    qDebug().noquote() << QStringLiteral("AccountProvider.fetchIncomes(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchExpenses() {
    qDebug().noquote() << QStringLiteral("AccountProvider.fetchExpenses(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchTaxRates() {
    qDebug().noquote() << QStringLiteral("AccountProvider.fetchTaxRates(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchPaymentMethods() {
    qDebug().noquote() << QStringLiteral("AccountProvider.fetchPaymentMethods(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> AccountProvider::fetchPayments() {
    qDebug().noquote() << QStringLiteral("AccountProvider.fetchPayments(): not built yet");
    notifyListeners();
    co_return;
}
