#pragma once

// Work that would hold the UI thread for frames (decoding a large answer, reading it into records,
// freeing what it replaced) done on a worker of the global pool; the awaiting coroutine gets the
// result back on its own thread. The work must touch no shared state.

#include "core/utils/json.h"
#include "records/api/api_client.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <utility>

namespace OffThread {

// `work` run on a worker; throws what it throws. The result travels behind a pointer and is moved
// out, since awaiting a QFuture copies its result (a deep copy for JSON).
template <typename T> QCoro::Task<T> run(std::function<T()> work) {
    auto promise = std::make_shared<QPromise<std::shared_ptr<T>>>();
    QFuture<std::shared_ptr<T>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        try {
            promise->addResult(std::make_shared<T>(work()));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
        work = nullptr; // what it captured (an answer's bytes) is freed here
    });
    const std::shared_ptr<T> result = co_await future;
    co_return std::move(*result);
}

// An answer's body decoded (as ApiClient decodes every answer) and read by `read` on a worker, so
// that neither the decoding, the reading nor the freeing of a large answer holds the UI thread.
// `read` must touch no shared state. Throws what either throws.
template <typename T> QCoro::Task<T> readAnswer(AnswerBody body, T (*read)(const Json &answer)) {
    std::function<T()> work = [body = std::move(body), read] {
        return read(ApiClient::decodeAnswer(body));
    };
    return run(std::move(work));
}

// Lets go of `value` on a worker: freeing a large JSON tree costs the UI thread milliseconds.
template <typename T> void release(T value) {
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace OffThread
