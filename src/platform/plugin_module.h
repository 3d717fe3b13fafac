#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

// Parts whose libraries are costly to load at start (Qt Network, Qt PrintSupport with the print
// system, qtkeychain with D-Bus) are built as modules of their own, next to the program, and
// loaded on their first use: the HTTP transport (HttpTransport::make) and the lazy printing and
// credential store plug-ins. Each module exports one factory, `extern "C" Interface *name()`.
// A module that cannot be loaded is no failure of the program: the caller gets null and the
// reason, and makes its own calls fail with it.
namespace PluginModule {

// Loads the module `name` from the program's own folder (never from a search path; never
// unloaded) and finds its factory. Returns null and sets `error` when either fails.
QFunctionPointer resolve(const QString &name, const char *factory, QString *error);

// The object the module's factory makes, or null with `error` set.
template <typename Interface>
std::unique_ptr<Interface> create(const QString &name, const char *factory, QString *error) {
    using Factory = Interface *(*)();
    const auto make = reinterpret_cast<Factory>(resolve(name, factory, error));
    std::unique_ptr<Interface> made(make ? make() : nullptr);
    if (make && !made)
        *error = QStringLiteral("%1 made nothing").arg(QLatin1String(factory));
    return made;
}

} // namespace PluginModule
