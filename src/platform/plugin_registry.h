#pragma once

#include "platform/credential_store.h"
#include "platform/file_picker.h"
#include "platform/preferences.h"
#include "platform/printing.h"
#include "platform/screen_info.h"
#include "platform/url_launcher.h"
#include "platform/window_manager.h"

#include <memory>

// Holds one implementation of each platform interface. The launcher registers the real ones, tests
// register fakes; application code reaches the platform only through here.
class PluginRegistry {
public:
    static PluginRegistry &instance();

    void registerFilePicker(std::unique_ptr<FilePicker> plugin);
    void registerPrinting(std::unique_ptr<Printing> plugin);
    void registerScreenInfo(std::unique_ptr<ScreenInfo> plugin);
    void registerPreferences(std::unique_ptr<Preferences> plugin);
    void registerUrlLauncher(std::unique_ptr<UrlLauncher> plugin);
    void registerWindowManager(std::unique_ptr<WindowManager> plugin);
    void registerCredentialStore(std::unique_ptr<CredentialStore> plugin);

    // Each throws std::logic_error when nothing was registered, which is a set-up fault.
    FilePicker &filePicker() const;
    Printing &printing() const;
    ScreenInfo &screenInfo() const;
    Preferences &preferences() const;
    UrlLauncher &urlLauncher() const;
    WindowManager &windowManager() const;
    CredentialStore &credentialStore() const;

    // Names of the registered plug-ins in the order they were registered.
    const QStringList &registrationOrder() const { return m_order; }
    void clear();

private:
    PluginRegistry() = default;
    std::unique_ptr<FilePicker> m_filePicker;
    std::unique_ptr<Printing> m_printing;
    std::unique_ptr<ScreenInfo> m_screenInfo;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<UrlLauncher> m_urlLauncher;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<CredentialStore> m_credentialStore;
    QStringList m_order;
};
