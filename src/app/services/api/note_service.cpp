/*
 * Loads the notes in one request and decides which ids the server can know. A failed load is
 * logged and thrown on, so it cannot pass for an empty list.
 */
#include "services/api/note_service.h"

#include "core/utils/log_categories.h"
#include "records/api/flagged_list.h"

#include <QDebug>

const RestCollection &NoteService::notes() {
    static const RestCollection collection(QStringLiteral("notes"), QStringLiteral("NT-[0-9]+"));
    return collection;
}

bool NoteService::isServerId(const QString &id) {
    bool ok = false;
    id.toLongLong(&ok);
    // Both tests must pass: toLongLong fails for "NT-4", for an empty id and for numbers beyond 64
    // bits.
    return ok && notes().isServerId(id);
}

QCoro::Task<QList<NoteModel>> NoteService::getNotes() {
    try {
        AnswerBody body = co_await ApiClient::instance().getBody(notes().path());
        FlaggedList::Read<NoteModel> read =
            co_await FlaggedList::recordsOffThread<NoteModel>(std::move(body), "status");
        if (read.skipped > 0)
            qCDebug(lcSettings).noquote()
                << QStringLiteral("NoteService.getNotes: skipped %1 entries that are not objects")
                       .arg(read.skipped);
        // A member of a local is not moved implicitly, so without std::move the list would be
        // copied.
        co_return std::move(read.records);
    } catch (const std::exception &error) {
        qCDebug(lcSettings).noquote()
            << QStringLiteral("NoteService.getNotes error: ") + QString::fromUtf8(error.what());
        throw;
    }
}
