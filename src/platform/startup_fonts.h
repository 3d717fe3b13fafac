#pragma once

// Loading the font configuration (fontconfig's configuration files and caches) and filling Qt's
// font database from it take several milliseconds the first time any text is measured. At start
// they run on a worker thread while the window is made and App is loaded, which need no fonts; the
// first page waits for them before it measures any text, so nothing is loaded twice.
namespace StartupFonts {

// Starts loading on a worker thread; later calls do nothing. Call on the UI thread.
void begin();

// Says that the application object exists: the worker then fills Qt's font database as well.
// Call on the UI thread, right after the application object is made.
void applicationReady();

// Returns once the loading that begin() started has ended (at once when none was started).
// Call on the UI thread.
void wait();

} // namespace StartupFonts
