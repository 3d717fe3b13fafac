#include "providers/observation_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

ObservationProvider::ObservationProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> ObservationProvider::fetchPoints() {
    qCDebug(lcWorkshop).noquote() << QStringLiteral(
        "ObservationProvider.fetchPoints(): not built yet");
    notifyListeners();
    co_return;
}
