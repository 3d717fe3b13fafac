#include "ui/completer.h"

#include <QCoreApplication>
#include <QMetaObject>

void CompleterDetail::resumeLater(std::coroutine_handle<> waiter) {
    if (auto *application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            application, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        return;
    }
    waiter.resume();
}
