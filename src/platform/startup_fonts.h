#pragma once

// Loading the font configuration (fontconfig's configuration files and caches) takes several
// milliseconds the first time any text is measured. At start it runs on a worker thread while the
// window is made and App is loaded, which need no fonts; the first page waits for it before it
// measures any text, so the configuration is never loaded twice.
namespace StartupFonts {

// Starts loading on a worker thread; later calls do nothing. Call on the UI thread.
void begin();

// Returns once the loading that begin() started has ended (at once when none was started).
// Call on the UI thread.
void wait();

} // namespace StartupFonts
