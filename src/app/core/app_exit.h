#pragma once

// Ends the application on the user's request (the login page's exit button, "Exit Application" in
// the header menu, "Exit App" in the drawer).
namespace AppExit {

// Writes the preferences to disk through the preferences plug-in, then leaves the application's
// event loop with status 0 (the launcher's main returns it). Pending preference writes would
// otherwise be lost with the process.
void exitApplication();

} // namespace AppExit
