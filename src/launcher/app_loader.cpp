#include "launcher/app_loader.h"

#include "platform/plugin_module.h"

AppEntry loadApp(QString *error) {
    // Loaded like every module: from the program's own folder by its whole name (the loader then
    // tries no other names), and never unloaded, since App's objects outlive main()'s locals (the
    // window's content).
    return reinterpret_cast<AppEntry>(
        PluginModule::resolve(QStringLiteral("libApp.so"), "kestroveAppMain", error));
}
