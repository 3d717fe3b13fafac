#include "providers/dashboard_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

DashboardProvider::DashboardProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> DashboardProvider::fetchDashboard(bool forceRefresh) {
    qCDebug(lcAccounts).noquote()
        << QStringLiteral("DashboardProvider.fetchDashboard(forceRefresh: %1): not built yet")
               .arg(forceRefresh ? QStringLiteral("true") : QStringLiteral("false"));
    notifyListeners();
    co_return;
}
