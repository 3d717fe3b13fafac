#include "core/app_exit.h"
#include "core/utils/log_categories.h"

#include "platform/plugin_registry.h"

#include <QCoreApplication>
#include <QDebug>
#include <exception>

void AppExit::exitApplication() {
    try {
        if (!PluginRegistry::instance().preferences().flush())
            qCDebug(lcShell).noquote()
                << QStringLiteral("Preferences could not be written before exit");
    } catch (const std::exception &error) {
        // The user asked to leave: a store that cannot be reached does not keep the program open.
        qCDebug(lcShell).noquote()
            << QStringLiteral("Preferences could not be written before exit: ") +
                   QString::fromUtf8(error.what());
    }
    QCoreApplication::exit(0);
}
