/*
 * Fills the shared PluginRegistry, handing each plug-in over as a unique_ptr. main() calls it
 * before WindowPlacement::apply(), which already reads the screen information and the preferences
 * from the registry.
 */
#include "launcher/register_plugins.h"

#include "platform/plugin_registry.h"
#include "plugins/lazy_credential_store.h"
#include "plugins/lazy_printing.h"
#include "plugins/qt_file_picker.h"
#include "plugins/qt_preferences.h"
#include "plugins/qt_screen_info.h"
#include "plugins/qt_url_launcher.h"
#include "plugins/qt_window_manager.h"

void registerGeneratedPlugins(QWidget *mainWindow) {
    PluginRegistry &registry = PluginRegistry::instance();
    registry.registerFilePicker(std::make_unique<QtFilePicker>());
    registry.registerPrinting(std::make_unique<LazyPrinting>());
    registry.registerScreenInfo(std::make_unique<QtScreenInfo>());
    registry.registerPreferences(std::make_unique<QtPreferences>());
    registry.registerUrlLauncher(std::make_unique<QtUrlLauncher>());
    // The one plug-in here that is given the window, by plain pointer: ownership stays with the
    // caller.
    registry.registerWindowManager(std::make_unique<QtWindowManager>(mainWindow));
    registry.registerCredentialStore(std::make_unique<LazyCredentialStore>());
}
