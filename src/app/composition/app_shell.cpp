#include "composition/app_shell.h"

ShellTables AppShell::tables() {
    return ShellTables{drawerEntries(), setupSteps()};
}
