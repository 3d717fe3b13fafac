#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

// Plug-in implementations whose libraries are costly to load at start (Qt PrintSupport with the
// print system, qtkeychain with D-Bus) are built as modules of their own, next to the program, and
// loaded on their first use. Each module exports one factory, `extern "C" Interface *name()`.
namespace PluginModule {

// Loads the module `name` from the program's own folder (never from a search path; never
// unloaded) and finds its factory. Returns null and sets `error` when either fails.
QFunctionPointer resolve(const QString &name, const char *factory, QString *error);

template <typename Interface>
std::unique_ptr<Interface> create(const QString &name, const char *factory, QString *error) {
    using Factory = Interface *(*)();
    const auto make = reinterpret_cast<Factory>(resolve(name, factory, error));
    return std::unique_ptr<Interface>(make ? make() : nullptr);
}

} // namespace PluginModule
