#include "platform/plugin_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace PluginModule {

QFunctionPointer resolve(const QString &name, const char *factory, QString *error) {
    // From the program's own folder only: a search path could hand the program another library.
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    // The objects it makes live until the program ends.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        *error = library.errorString();
        return nullptr;
    }
    const QFunctionPointer found = library.resolve(factory);
    if (!found)
        *error = library.errorString();
    return found;
}

} // namespace PluginModule
