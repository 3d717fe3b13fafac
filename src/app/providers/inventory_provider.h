#pragma once

#include "ui/change_notifier.h"

#include <QCoroTask>

// The inventory area's suppliers, products, purchases and stock.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing; each fetch operation below (called by the global refresh) only tells the listeners
// that the (empty) load has ended, and never fails.
class InventoryProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit InventoryProvider(QObject *parent = nullptr);

    QCoro::Task<> fetchSuppliers();
    QCoro::Task<> fetchProducts();
    QCoro::Task<> fetchPurchases();
    QCoro::Task<> fetchStockList();
};
