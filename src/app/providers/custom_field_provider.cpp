#include "providers/custom_field_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

CustomFieldProvider::CustomFieldProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> CustomFieldProvider::fetchCustomFields() {
    qCDebug(lcSettings).noquote() << QStringLiteral(
        "CustomFieldProvider.fetchCustomFields(): not built yet");
    notifyListeners();
    co_return;
}
