#include "providers/custom_field_provider.h"

#include <QDebug>

CustomFieldProvider::CustomFieldProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> CustomFieldProvider::fetchCustomFields() {
    qDebug().noquote() << QStringLiteral("CustomFieldProvider.fetchCustomFields(): not built yet");
    notifyListeners();
    co_return;
}
