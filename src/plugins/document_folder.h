#pragma once

#include "platform/plugin_registry.h"

#include <QFileInfo>
#include <QString>
#include <stdexcept>

// The folder the user last saved a document in (shared as a file or printed to a file), kept in
// the preferences so that the next save opens there. Header-only: the printing module uses it.
namespace DocumentFolder {

inline const QString key = QStringLiteral("lastDocumentFolder");

// The remembered folder while it still exists; empty otherwise (also without preferences).
inline QString last() {
    try {
        const std::optional<QVariant> kept = PluginRegistry::instance().preferences().value(key);
        const QString folder = kept ? kept->toString() : QString();
        return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
    } catch (const std::logic_error &) {
        return {};
    }
}

// Remembers the folder of a file just written.
inline void rememberFileIn(const QString &filePath) {
    try {
        Preferences &preferences = PluginRegistry::instance().preferences();
        preferences.setValue(key, QFileInfo(filePath).absolutePath());
        preferences.flush();
    } catch (const std::logic_error &) {
    }
}

} // namespace DocumentFolder
