#pragma once

#include "ui/change_notifier.h"

// The report tabs' data.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing.
class ReportsProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ReportsProvider(QObject *parent = nullptr);
};
