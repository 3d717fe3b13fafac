#pragma once

#include "ui/change_notifier.h"

#include <QCoroTask>

// The invoices and invoice templates.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing; each fetch operation below (called by the global refresh) only tells the listeners
// that the (empty) load has ended, and never fails.
class InvoiceProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit InvoiceProvider(QObject *parent = nullptr);

    QCoro::Task<> fetchInvoices(bool silent = false);
};
