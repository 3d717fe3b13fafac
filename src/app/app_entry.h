#pragma once

#include <QtGlobal>

class QWidget;

// The entry point the launcher looks up in the App library: it fills the main window's content
// area and starts the application. It returns at once; the work goes on in the event loop.
extern "C" Q_DECL_EXPORT void kestroveAppMain(QWidget *host);
