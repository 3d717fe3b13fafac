#include "providers/inventory_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

InventoryProvider::InventoryProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> InventoryProvider::fetchSuppliers() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("InventoryProvider.fetchSuppliers(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> InventoryProvider::fetchProducts() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("InventoryProvider.fetchProducts(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> InventoryProvider::fetchPurchases() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("InventoryProvider.fetchPurchases(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> InventoryProvider::fetchStockList() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("InventoryProvider.fetchStockList(): not built yet");
    notifyListeners();
    co_return;
}
