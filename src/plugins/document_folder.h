#pragma once

#include "platform/plugin_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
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

// Where the first save or print to a file of a session starts, when no folder is remembered: the
// documents folder while it exists, else the home folder (never the program's working folder).
inline QString firstFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Where the next save or print to a file starts: the remembered folder, else the first one.
inline QString start() {
    const QString remembered = last();
    return remembered.isEmpty() ? firstFolder() : remembered;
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
