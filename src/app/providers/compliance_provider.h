#pragma once

#include "ui/change_notifier.h"

// The registration-tax and compliance records.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing.
class ComplianceProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ComplianceProvider(QObject *parent = nullptr);
};
