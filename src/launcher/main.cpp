#include "launcher/app_identity.h"
#include "launcher/app_loader.h"
#include "launcher/first_frame_probe.h"
#include "launcher/main_window.h"
#include "launcher/register_plugins.h"
#include "launcher/window_placement.h"
#include "platform/startup_fonts.h"
#include "plugins/keyring_probe.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[]) {
    StartupFonts::begin();
    // The session store is read before the first page: whether a keyring can answer is asked now.
    KeyringProbe::begin();
    QApplication application(argc, argv);
    StartupFonts::applicationReady();
    // The fonts' loading fills the application's font database: it ends before the application
    // object goes, however main() ends.
    const struct FontsLoaded {
        ~FontsLoaded() { StartupFonts::wait(); }
    } fontsLoaded;
    AppIdentity::apply();
    QApplication::setQuitOnLastWindowClosed(true);
    installFirstFrameProbe();

    auto window = std::make_unique<MainWindow>();
    registerGeneratedPlugins(window.get());
    WindowPlacement::apply(window.get(), MainWindow::initialSize);

    QString error;
    const AppEntry entry = loadApp(&error);
    if (!entry) {
        std::fprintf(stderr, "kestrove: cannot load the application library: %s\n",
                     qPrintable(error));
        return 1;
    }
    // App shows the window through the window manager plug-in once the session store is read,
    // right before it builds the first page: the first frame drawn is that page.
    entry(window->contentHost());
    const int status = QApplication::exec();
    // Whoever waited on a page or a panel of the window is told, from the event loop, that it is
    // gone: that runs now, while the application is still whole, instead of staying queued.
    window.reset();
    QCoreApplication::sendPostedEvents();
    return status;
}
