#include "providers/general_setting_provider.h"

GeneralSettingProvider::GeneralSettingProvider(QObject *parent)
    : ChangeNotifier(parent) {}
