#pragma once

#include "support/loaded_waits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// Lets pending deleteLater calls run, and the calls the deletions queue.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!TestWait::queuedCallsRan())
        qWarning("the calls queued by deletions did not run");
}

// For code that ends the application: runs the real main loop around `action` and returns the
// status the loop ended with (-1 when nothing ended it as long as a loaded machine needs).
inline int mainLoopStatusAfter(const std::function<void()> &action) {
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(-1);
    });
    guard.start(TestWait::loadedMs);
    QTimer::singleShot(0, &guard, action);
    const int status = QCoreApplication::exec();
    return timedOut ? -1 : status;
}

// Whether the main loop has been asked to end: a loop started now would return at once.
inline bool quitWasRequested() {
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    return probe.exec() != 1;
}
