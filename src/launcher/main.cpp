#include "launcher/main_window.h"
#include "launcher/register_plugins.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMessageBox>

#include <cstdio>

namespace {
using AppEntry = void (*)(QWidget *host);

// App lives next to the program; it is looked up there only, never on a search path.
AppEntry loadApp(QLibrary &library, QString *error)
{
    library.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("App")));
    // App's objects outlive main()'s locals (the window's content), so it is never unloaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        *error = library.errorString();
        return nullptr;
    }
    auto entry = reinterpret_cast<AppEntry>(library.resolve("kestroveAppMain"));
    if (!entry)
        *error = library.errorString();
    return entry;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrove"));
    QApplication::setOrganizationName(QStringLiteral("Kestrove"));
    QApplication::setQuitOnLastWindowClosed(true);

    MainWindow window;
    registerGeneratedPlugins(&window);

    QLibrary library;
    QString error;
    const AppEntry entry = loadApp(library, &error);
    if (!entry) {
        std::fprintf(stderr, "kestrove: cannot load the application library: %s\n",
                     qPrintable(error));
        return 1;
    }
    window.show();
    entry(window.contentHost());
    return QApplication::exec();
}
