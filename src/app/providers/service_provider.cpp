#include "providers/service_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

ServiceProvider::ServiceProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> ServiceProvider::fetchServices(bool silent) {
    qCDebug(lcWorkshop).noquote() << QStringLiteral(
                                         "ServiceProvider.fetchServices(silent: %1): not built yet")
                                         .arg(silent ? QStringLiteral("true")
                                                     : QStringLiteral("false"));
    notifyListeners();
    co_return;
}
