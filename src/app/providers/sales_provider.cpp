#include "providers/sales_provider.h"

#include <QDebug>

SalesProvider::SalesProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> SalesProvider::fetchVehicleSales() {
    qDebug().noquote() << QStringLiteral("SalesProvider.fetchVehicleSales(): not built yet");
    notifyListeners();
    co_return;
}

QCoro::Task<> SalesProvider::fetchPartSales() {
    qDebug().noquote() << QStringLiteral("SalesProvider.fetchPartSales(): not built yet");
    notifyListeners();
    co_return;
}
