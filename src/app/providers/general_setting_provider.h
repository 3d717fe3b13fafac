#pragma once

#include "ui/change_notifier.h"

// The full general settings.
// NOT BUILT YET: a stand-in with only what the shell relies on. It is made without arguments and
// loads nothing.
class GeneralSettingProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit GeneralSettingProvider(QObject *parent = nullptr);
};
