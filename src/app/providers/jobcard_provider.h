#pragma once

#include "ui/change_notifier.h"

#include <QCoroTask>

// The job cards and gate passes.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing; each fetch operation below (called by the global refresh) only tells the listeners
// that the (empty) load has ended, and never fails.
class JobCardProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit JobCardProvider(QObject *parent = nullptr);

    QCoro::Task<> fetchJobCards(bool silent = false);
    QCoro::Task<> fetchGatePasses(bool silent = false);
};
