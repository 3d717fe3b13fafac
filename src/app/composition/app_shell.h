#pragma once

#include "widgets/shell_tables.h"

#include <QList>

// The tables the signed-in shell is made with, each written once in its own file of this folder
// and handed to RootLayout as parameters: the widgets below know no screen.
struct AppShell {
    // The drawer's menu, top to bottom (composition/drawer_entries.cpp). A new page gets its entry
    // here (an item, or a sub-item of its group).
    static const QList<DrawerMenu::Entry> &drawerEntries();
    // The forms that complete the set-up card's steps, by step key
    // (composition/setup_steps.cpp). A step whose key is not listed opens the set-up step dialog.
    static const QList<SetupStepForm> &setupSteps();
    // Both, with the route table of the shell's navigator (AppRoutes::onGenerateInnerRoute), as
    // the shell takes them.
    static ShellTables tables();
};
