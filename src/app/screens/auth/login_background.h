#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

// The login page's background picture. Decoding it takes tens of milliseconds, so start-up
// begins that on a worker thread at once, and the page shows its navy background until the
// picture is there instead of waiting for it.
namespace LoginBackground {

// The picture's resource path.
extern const QString path;

// Starts decoding on a worker thread (once; later calls do nothing). Call on the UI thread.
void preload();

// Hands the decoded picture to `ready` on the UI thread: at once when it is decoded already,
// otherwise when the decoding ends (started here if nothing was preloaded), unless `context` is
// gone by then.
void whenReady(QObject *context, std::function<void(const QImage &)> ready);

} // namespace LoginBackground
