#pragma once

class QWidget;

// Registers the Qt plug-ins: file picker, printing, screen information, preferences, URL launcher,
// window manager, then the credential store.
void registerGeneratedPlugins(QWidget *mainWindow);
