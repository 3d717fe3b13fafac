#include "ui/prepared_rasters.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace PreparedRasters {

namespace {

// UI thread only: the worker writes nothing but the promises.
QHash<QString, QFuture<QImage>> &prepared() {
    static QHash<QString, QFuture<QImage>> rasters;
    return rasters;
}

struct Job {
    std::shared_ptr<QPromise<QImage>> promise;
    std::function<QImage()> render;
};

// Jobs waiting for the worker, which makes them one after another: a page's few small rasters
// are not worth a thread each (starting one costs more than drawing an icon).
struct Queue {
    QMutex mutex;
    QList<Job> jobs;
    bool working = false;
};

Queue &queue() {
    static Queue state;
    return state;
}

void work() {
    Queue &state = queue();
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&state.mutex);
            if (state.jobs.isEmpty()) {
                state.working = false;
                return;
            }
            job = state.jobs.takeFirst();
        }
        job.promise->addResult(job.render());
        job.promise->finish();
    }
}

} // namespace

void prepare(const QString &key, std::function<QImage()> render) {
    if (!render || prepared().contains(key))
        return;
    auto promise = std::make_shared<QPromise<QImage>>();
    prepared().insert(key, promise->future());
    promise->start();
    Queue &state = queue();
    QMutexLocker lock(&state.mutex);
    state.jobs.append({std::move(promise), std::move(render)});
    if (state.working)
        return;
    state.working = true;
    QThreadPool::globalInstance()->start(&work);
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
