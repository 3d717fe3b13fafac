#include "providers/dashboard_provider.h"

#include <QDebug>

DashboardProvider::DashboardProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> DashboardProvider::fetchDashboard(bool forceRefresh) {
    qDebug().noquote() << QStringLiteral(
                              "DashboardProvider.fetchDashboard(forceRefresh: %1): not built yet")
                              .arg(forceRefresh ? QStringLiteral("true") : QStringLiteral("false"));
    notifyListeners();
    co_return;
}
