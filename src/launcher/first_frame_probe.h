#pragma once

// For the start-up benchmark: when KESTROVE_REPORT_FIRST_FRAME holds a widget's object name, the
// program prints "first-frame rss-kb <resident memory in kB>" on standard output once the first
// frame that paints that widget is complete; with KESTROVE_EXIT_AFTER_FIRST_FRAME=1 it then quits.
// Frames painted while the widget's "contentPending" property is true (a stand-in shown while its
// content loads) do not count.
// Without the variable nothing is installed. Call after the application object exists.
void installFirstFrameProbe();
