#include "providers/reports_provider.h"

ReportsProvider::ReportsProvider(QObject *parent)
    : ChangeNotifier(parent) {}
