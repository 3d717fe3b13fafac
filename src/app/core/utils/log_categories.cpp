/*
 * Defines the logging categories that the header declares, all with one default threshold chosen
 * by the build configuration. Logging rules applied at run time can still override that threshold.
 */
#include "core/utils/log_categories.h"

// Qt defines QT_NO_DEBUG in every configuration but Debug.
#ifdef QT_NO_DEBUG
#define KESTROVE_LOG_LEVEL QtInfoMsg
#else
#define KESTROVE_LOG_LEVEL QtDebugMsg
#endif

// The last argument is the lowest severity enabled by default: with QtInfoMsg, debug lines are
// dropped while info, warnings and critical messages pass.
Q_LOGGING_CATEGORY(lcApi, "kestrove.api", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcAuth, "kestrove.auth", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcStorage, "kestrove.storage", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcShell, "kestrove.shell", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcReference, "kestrove.reference", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcSetup, "kestrove.setup", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcPeople, "kestrove.people", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcVehicles, "kestrove.vehicles", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcWorkshop, "kestrove.workshop", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcInventory, "kestrove.inventory", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcBilling, "kestrove.billing", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcAccounts, "kestrove.accounts", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcSettings, "kestrove.settings", KESTROVE_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcDocuments, "kestrove.documents", KESTROVE_LOG_LEVEL)
