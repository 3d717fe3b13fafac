#include "providers/quotation_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

QuotationProvider::QuotationProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> QuotationProvider::fetchQuotations(bool silent) {
    qCDebug(lcBilling).noquote()
        << QStringLiteral("QuotationProvider.fetchQuotations(silent: %1): not built yet")
               .arg(silent ? QStringLiteral("true") : QStringLiteral("false"));
    notifyListeners();
    co_return;
}
