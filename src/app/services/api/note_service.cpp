#include "services/api/note_service.h"

#include "core/utils/log_categories.h"
#include "services/api/api_client.h"
#include "services/api/flagged_list.h"

#include <QDebug>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

namespace {

struct NoteListRead {
    QList<NoteModel> notes;
    qsizetype skipped = 0;
};

// The answer decoded and made into notes on a worker of the global pool: thousands of notes would
// otherwise hold the UI thread for several frames. Throws what the reading throws.
QCoro::Task<NoteListRead> readNotesOffThread(AnswerBody body) {
    auto promise = std::make_shared<QPromise<NoteListRead>>();
    QFuture<NoteListRead> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, body = std::move(body)]() mutable {
        const AnswerBody answer = std::move(body);
        try {
            NoteListRead read;
            const QList<Json> items =
                FlaggedList::objects(ApiClient::decodeAnswer(answer), "status", &read.skipped);
            read.notes = RestCollection::records<NoteModel>(items);
            promise->addResult(std::move(read));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    co_return co_await future;
}

} // namespace

const RestCollection &NoteService::notes() {
    static const RestCollection collection(QStringLiteral("notes"), QStringLiteral("NT-[0-9]+"));
    return collection;
}

bool NoteService::isServerId(const QString &id) {
    bool ok = false;
    id.toLongLong(&ok);
    return ok && notes().isServerId(id);
}

QCoro::Task<QList<NoteModel>> NoteService::getNotes() {
    try {
        AnswerBody body = co_await ApiClient::instance().getBody(notes().path());
        NoteListRead read = co_await readNotesOffThread(std::move(body));
        if (read.skipped > 0)
            qCDebug(lcSettings).noquote()
                << QStringLiteral("NoteService.getNotes: skipped %1 entries that are not objects")
                       .arg(read.skipped);
        co_return std::move(read.notes);
    } catch (const std::exception &error) {
        qCDebug(lcSettings).noquote()
            << QStringLiteral("NoteService.getNotes error: ") + QString::fromUtf8(error.what());
        throw;
    }
}
