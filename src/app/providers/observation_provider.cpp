#include "providers/observation_provider.h"

#include <QDebug>

ObservationProvider::ObservationProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> ObservationProvider::fetchPoints() {
    qDebug().noquote() << QStringLiteral("ObservationProvider.fetchPoints(): not built yet");
    notifyListeners();
    co_return;
}
