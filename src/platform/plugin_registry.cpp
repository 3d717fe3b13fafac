/*
 * Keeps one owned object per platform interface for the whole process. Registering goes through
 * place(), which fills a slot and notes its name; the getters go through require(), which turns
 * the slot into a reference or throws. That reference owns nothing: it dangles once the same
 * interface is registered again or clear() runs. No lock guards the slots.
 */
#include "platform/plugin_registry.h"

#include <stdexcept>

namespace {
template <typename T> T &require(const std::unique_ptr<T> &plugin, const char *name) {
    // DocumentFolder catches this exception type to carry on without preferences, so another type
    // would escape it.
    if (!plugin)
        throw std::logic_error(std::string("No platform plug-in registered: ") + name);
    return *plugin;
}

template <typename T>
void place(std::unique_ptr<T> &slot, std::unique_ptr<T> plugin, QStringList &order,
           const QString &name) {
    slot = std::move(plugin);
    // Keeps each name once, at its latest place: FilePicker, Printing, then FilePicker again
    // leaves Printing, FilePicker.
    order.removeAll(name);
    order.append(name);
}
} // namespace

PluginRegistry &PluginRegistry::instance() {
    // Made on the first call; plug-ins still held when the process exits are destroyed with the
    // other statics, after main() has returned.
    static PluginRegistry registry;
    return registry;
}

void PluginRegistry::registerFilePicker(std::unique_ptr<FilePicker> plugin) {
    place(m_filePicker, std::move(plugin), m_order, QStringLiteral("FilePicker"));
}
void PluginRegistry::registerPrinting(std::unique_ptr<Printing> plugin) {
    place(m_printing, std::move(plugin), m_order, QStringLiteral("Printing"));
}
void PluginRegistry::registerScreenInfo(std::unique_ptr<ScreenInfo> plugin) {
    place(m_screenInfo, std::move(plugin), m_order, QStringLiteral("ScreenInfo"));
}
void PluginRegistry::registerPreferences(std::unique_ptr<Preferences> plugin) {
    place(m_preferences, std::move(plugin), m_order, QStringLiteral("Preferences"));
}
void PluginRegistry::registerUrlLauncher(std::unique_ptr<UrlLauncher> plugin) {
    place(m_urlLauncher, std::move(plugin), m_order, QStringLiteral("UrlLauncher"));
}
void PluginRegistry::registerWindowManager(std::unique_ptr<WindowManager> plugin) {
    place(m_windowManager, std::move(plugin), m_order, QStringLiteral("WindowManager"));
}
void PluginRegistry::registerCredentialStore(std::unique_ptr<CredentialStore> plugin) {
    place(m_credentialStore, std::move(plugin), m_order, QStringLiteral("CredentialStore"));
}

FilePicker &PluginRegistry::filePicker() const {
    return require(m_filePicker, "FilePicker");
}
Printing &PluginRegistry::printing() const {
    return require(m_printing, "Printing");
}
ScreenInfo &PluginRegistry::screenInfo() const {
    return require(m_screenInfo, "ScreenInfo");
}
Preferences &PluginRegistry::preferences() const {
    return require(m_preferences, "Preferences");
}
UrlLauncher &PluginRegistry::urlLauncher() const {
    return require(m_urlLauncher, "UrlLauncher");
}
WindowManager &PluginRegistry::windowManager() const {
    return require(m_windowManager, "WindowManager");
}
CredentialStore &PluginRegistry::credentialStore() const {
    return require(m_credentialStore, "CredentialStore");
}

// Destroys the plug-ins in this fixed order, whatever order they were registered in.
void PluginRegistry::clear() {
    m_filePicker.reset();
    m_printing.reset();
    m_screenInfo.reset();
    m_preferences.reset();
    m_urlLauncher.reset();
    m_windowManager.reset();
    m_credentialStore.reset();
    m_order.clear();
}
