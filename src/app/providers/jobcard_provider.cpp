#include "providers/jobcard_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

JobCardProvider::JobCardProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> JobCardProvider::fetchJobCards(bool silent) {
    qCDebug(lcWorkshop).noquote() << QStringLiteral(
                                         "JobCardProvider.fetchJobCards(silent: %1): not built yet")
                                         .arg(silent ? QStringLiteral("true")
                                                     : QStringLiteral("false"));
    notifyListeners();
    co_return;
}

QCoro::Task<> JobCardProvider::fetchGatePasses(bool silent) {
    qCDebug(lcWorkshop).noquote()
        << QStringLiteral("JobCardProvider.fetchGatePasses(silent: %1): not built yet")
               .arg(silent ? QStringLiteral("true") : QStringLiteral("false"));
    notifyListeners();
    co_return;
}
