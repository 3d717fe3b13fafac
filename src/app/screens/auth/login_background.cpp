#include "screens/auth/login_background.h"

#include <future>
#include <mutex>

namespace LoginBackground {

const QString path = QStringLiteral(":/images/login_img.png");

namespace {

std::mutex &guard() {
    static std::mutex mutex;
    return mutex;
}

std::shared_future<QImage> &pending() {
    static std::shared_future<QImage> future;
    return future;
}

QImage decode() {
    return QImage(path);
}

} // namespace

void preload() {
    const std::lock_guard lock(guard());
    if (!pending().valid())
        pending() = std::async(std::launch::async, decode).share();
}

QImage picture() {
    std::shared_future<QImage> future;
    {
        const std::lock_guard lock(guard());
        future = pending();
    }
    return future.valid() ? future.get() : decode();
}

} // namespace LoginBackground
