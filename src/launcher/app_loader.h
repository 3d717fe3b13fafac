#pragma once

#include <QString>

class QLibrary;
class QWidget;

using AppEntry = void (*)(QWidget *host);

// Loads the App library from the program's own folder (never from a search path) and finds its
// entry point. Returns nullptr and sets error when either fails.
AppEntry loadApp(QLibrary &library, QString *error);
