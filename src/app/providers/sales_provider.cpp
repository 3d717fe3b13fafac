#include "providers/sales_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

SalesProvider::SalesProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> SalesProvider::fetchVehicleSales() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("SalesProvider.fetchVehicleSales(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> SalesProvider::fetchPartSales() {
    qCDebug(lcInventory).noquote()
        << QStringLiteral("SalesProvider.fetchPartSales(): not built yet");
    notifyListeners();
    co_return;
}
