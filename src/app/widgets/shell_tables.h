#pragma once

#include "ui/navigator.h"
#include "widgets/drawer_menu.h"
#include "widgets/setup_step_form.h"

#include <QList>

// What the signed-in shell is made with, handed to it by the composition (AppShell::tables): the
// route table of its navigator, the drawer's menu and the forms that complete the set-up card's
// steps.
struct ShellTables {
    QList<DrawerMenu::Entry> drawerEntries;
    QList<SetupStepForm> setupSteps;
    Navigator::RouteFactory innerRoutes;
};
