#include "providers/invoice_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

InvoiceProvider::InvoiceProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> InvoiceProvider::fetchInvoices(bool silent) {
    qCDebug(lcBilling).noquote() << QStringLiteral(
                                        "InvoiceProvider.fetchInvoices(silent: %1): not built yet")
                                        .arg(silent ? QStringLiteral("true")
                                                    : QStringLiteral("false"));
    notifyListeners();
    co_return;
}
