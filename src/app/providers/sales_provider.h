#pragma once

#include "ui/change_notifier.h"

#include <QCoroTask>

// Part sales and vehicle sales.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing; each fetch operation below (called by the global refresh) only tells the listeners
// that the (empty) load has ended, and never fails.
class SalesProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit SalesProvider(QObject *parent = nullptr);

    QCoro::Task<> fetchVehicleSales();
    QCoro::Task<> fetchPartSales();
};
