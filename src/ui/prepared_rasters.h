#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// Pictures a page is known to draw in its first frame (its icons), made on a worker thread while
// the page is still being built, instead of on the UI thread while it paints. Each is keyed as its
// maker caches it and is taken once.
namespace PreparedRasters {

// Starts `render` on a worker thread; it must touch nothing but what it captured (images only).
// A key already prepared is left as it is. Call on the UI thread.
void prepare(const QString &key, std::function<QImage()> render);

// The raster prepared under `key` (waiting for it while it is still being made), or nothing when
// none was. Call on the UI thread.
std::optional<QImage> take(const QString &key);

// How many prepared rasters nobody has taken yet.
int waiting();

} // namespace PreparedRasters
