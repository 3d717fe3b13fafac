#pragma once

#include "core/utils/json.h"
#include "records/api/api_client.h"
#include "records/api/rest_collection.h"

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <qcoro/qcorofuture.h>

// The list answers of the administration collections: one answer, no paging, confirmed by a
// flag of its own (`status` or `success`) being the JSON value true.
namespace FlaggedList {

// The object entries of `data`, in the server's order; entries that are not objects are left out
// and counted in `skipped`. A confirmed answer without `data` (or with null) is an empty list.
// Throws ListNotConfirmed when `flag` is not true and std::runtime_error when `data` is neither a
// list nor null, so that a holder keeps what it has.
QList<Json> objects(const Json &answer, const char *flag, qsizetype *skipped = nullptr);

template <class Record> struct Read {
    QList<Record> records;
    qsizetype skipped = 0;
};

// The answer `body` decoded, checked as `objects` checks it and made into records
// (Record::fromJson, which must touch no shared state) on a worker of the global pool: thousands
// of records would otherwise hold the UI thread for several frames. Throws what `objects` throws.
template <class Record>
QCoro::Task<Read<Record>> recordsOffThread(AnswerBody body, const char *flag) {
    auto promise = std::make_shared<QPromise<Read<Record>>>();
    QFuture<Read<Record>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, flag, body = std::move(body)]() mutable {
        const AnswerBody answer = std::move(body);
        try {
            Read<Record> read;
            const QList<Json> items = objects(ApiClient::decodeAnswer(answer), flag, &read.skipped);
            read.records = RestCollection::records<Record>(items);
            promise->addResult(std::move(read));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_return co_await future;
}

} // namespace FlaggedList
