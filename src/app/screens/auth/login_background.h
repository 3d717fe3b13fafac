#pragma once

#include <QImage>
#include <QString>

// The login page's background picture. Decoding it takes tens of milliseconds, so start-up
// begins that on a worker thread at once and the page takes the result when it is built.
namespace LoginBackground {

// The picture's resource path.
extern const QString path;

// Starts decoding on a worker thread (once; later calls do nothing).
void preload();

// The decoded picture; decodes it here when nothing was preloaded, or waits for the rest of
// a decode already under way.
QImage picture();

} // namespace LoginBackground
