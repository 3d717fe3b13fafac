/*
 * Bundles the drawer menu, set-up forms and inner route function for the shell.
 */
#include "composition/app_shell.h"
#include "composition/app_routes.h"

ShellTables AppShell::tables() {
    return ShellTables{drawerEntries(), setupSteps(), &AppRoutes::onGenerateInnerRoute};
}
