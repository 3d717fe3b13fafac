#include "core/app_exit.h"

#include "platform/plugin_registry.h"

#include <QCoreApplication>
#include <QDebug>
#include <exception>

void AppExit::exitApplication() {
    try {
        if (!PluginRegistry::instance().preferences().flush())
            qDebug().noquote() << QStringLiteral("Preferences could not be written before exit");
    } catch (const std::exception &error) {
        // The user asked to leave: a store that cannot be reached does not keep the program open.
        qDebug().noquote() << QStringLiteral("Preferences could not be written before exit: ") +
                                  QString::fromUtf8(error.what());
    }
    QCoreApplication::exit(0);
}
