#include "providers/vehicle_provider.h"

#include <QDebug>

VehicleProvider::VehicleProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> VehicleProvider::fetchVehicles(bool silent) {
    qDebug().noquote() << QStringLiteral("VehicleProvider.fetchVehicles(silent: %1): not built yet")
                              .arg(silent ? QStringLiteral("true") : QStringLiteral("false"));
    notifyListeners();
    co_return;
}

QCoro::Task<> VehicleProvider::fetchMasterData(bool silent) {
    qDebug().noquote() << QStringLiteral(
                              "VehicleProvider.fetchMasterData(silent: %1): not built yet")
                              .arg(silent ? QStringLiteral("true") : QStringLiteral("false"));
    notifyListeners();
    co_return;
}
