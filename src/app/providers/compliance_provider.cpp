#include "providers/compliance_provider.h"

ComplianceProvider::ComplianceProvider(QObject *parent)
    : ChangeNotifier(parent) {}
