#pragma once

#include <QLoggingCategory>

// One logging category per area, named "kestrove.<area>". Debug lines are on in Debug builds and
// off by default in other builds; QT_LOGGING_RULES turns them on there, e.g.
// QT_LOGGING_RULES="kestrove.*.debug=true" or "kestrove.api.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApi)       // the REST services
Q_DECLARE_LOGGING_CATEGORY(lcAuth)      // the session: sign-in, restore, logout
Q_DECLARE_LOGGING_CATEGORY(lcStorage)   // the session store and the credential store
Q_DECLARE_LOGGING_CATEGORY(lcShell)     // start-up, routes, drawer, header, window, refresh
Q_DECLARE_LOGGING_CATEGORY(lcReference) // branches, garage settings, profile
Q_DECLARE_LOGGING_CATEGORY(lcSetup)     // the set-up checklist
Q_DECLARE_LOGGING_CATEGORY(lcPeople)    // customers and staff
Q_DECLARE_LOGGING_CATEGORY(lcVehicles)  // vehicles and compliance
Q_DECLARE_LOGGING_CATEGORY(lcWorkshop)  // services, job cards, observations
Q_DECLARE_LOGGING_CATEGORY(lcInventory) // inventory and part sales
Q_DECLARE_LOGGING_CATEGORY(lcBilling)   // invoices and quotations
Q_DECLARE_LOGGING_CATEGORY(lcAccounts)  // accounts and the dashboard
Q_DECLARE_LOGGING_CATEGORY(lcSettings)  // custom fields, e-mail templates, notes
Q_DECLARE_LOGGING_CATEGORY(lcDocuments) // printable documents: PDF, download, print
