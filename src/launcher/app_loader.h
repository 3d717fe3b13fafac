#pragma once

#include <QString>

class QWidget;

using AppEntry = void (*)(QWidget *host);

// Loads the App library from the program's own folder (never from a search path; never unloaded)
// and finds its entry point, through PluginModule. Returns nullptr and sets error when either
// fails.
AppEntry loadApp(QString *error);
