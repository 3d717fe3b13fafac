#include "screens/auth/login_background.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThreadPool>

namespace LoginBackground {

const QString path = QStringLiteral(":/images/login_img.png");

namespace {

// UI-thread state: the worker only decodes and posts its result back.
struct State {
    bool started = false;
    bool decoded = false;
    QImage picture;
    QList<std::pair<QPointer<QObject>, std::function<void(const QImage &)>>> waiting;
};

State &state() {
    static State shared;
    return shared;
}

void deliver(const QImage &picture) {
    State &shared = state();
    shared.picture = picture;
    shared.decoded = true;
    const auto waiting = std::exchange(shared.waiting, {});
    for (const auto &[context, ready] : waiting) {
        if (context)
            ready(shared.picture);
    }
}

} // namespace

void preload() {
    State &shared = state();
    if (shared.started)
        return;
    shared.started = true;
    QThreadPool::globalInstance()->start([] {
        const QImage picture(path);
        // The application waits for its thread pool before it goes, so it is still there.
        if (QCoreApplication *application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [picture] { deliver(picture); }, Qt::QueuedConnection);
    });
}

void whenReady(QObject *context, std::function<void(const QImage &)> ready) {
    State &shared = state();
    if (shared.decoded) {
        ready(shared.picture);
        return;
    }
    shared.waiting.append({QPointer<QObject>(context), std::move(ready)});
    preload();
}

} // namespace LoginBackground
