#include "providers/inventory_provider.h"

#include <QDebug>

InventoryProvider::InventoryProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> InventoryProvider::fetchSuppliers() {
    qDebug().noquote() << QStringLiteral("InventoryProvider.fetchSuppliers(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> InventoryProvider::fetchProducts() {
    qDebug().noquote() << QStringLiteral("InventoryProvider.fetchProducts(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> InventoryProvider::fetchPurchases() {
    qDebug().noquote() << QStringLiteral("InventoryProvider.fetchPurchases(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> InventoryProvider::fetchStockList() {
    qDebug().noquote() << QStringLiteral("InventoryProvider.fetchStockList(): not built yet");
    notifyListeners();
    co_return;
}
