#include "ui/prepared_rasters.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace PreparedRasters {

namespace {

// UI thread only: the workers write nothing but their own promises.
QHash<QString, QFuture<QImage>> &prepared() {
    static QHash<QString, QFuture<QImage>> rasters;
    return rasters;
}

} // namespace

void prepare(const QString &key, std::function<QImage()> render) {
    if (!render || prepared().contains(key))
        return;
    auto promise = std::make_shared<QPromise<QImage>>();
    prepared().insert(key, promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, render = std::move(render)] {
        promise->addResult(render());
        promise->finish();
    });
}

std::optional<QImage> take(const QString &key) {
    const auto found = prepared().constFind(key);
    if (found == prepared().cend())
        return std::nullopt;
    QFuture<QImage> raster = *found;
    prepared().erase(found);
    raster.waitForFinished();
    if (raster.resultCount() == 0)
        return std::nullopt;
    return raster.result();
}

int waiting() {
    return int(prepared().size());
}

} // namespace PreparedRasters
