#include "launcher/app_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

AppEntry loadApp(QLibrary &library, QString *error) {
    // The file's whole name: the loader then tries no other names first.
    library.setFileName(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libApp.so")));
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
