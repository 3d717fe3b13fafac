/*
 * Keeps the notes in one record store, whose rules tie it to `NoteService` and to ids made here,
 * so a new note can be listed before the server answers. Loading, adding and deleting pass
 * straight to that store. The filter stands apart: changing it only notifies, and the records stay
 * as they are.
 */
#include "providers/note_provider.h"

#include "core/utils/json_reader.h"
#include "core/utils/log_categories.h"
#include "services/api/note_service.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>

namespace {

// "NT-" and the clock's milliseconds, moved on past any id in use.
QString newNoteId(const RecordStore<NoteModel> &store) {
    qint64 number = QDateTime::currentMSecsSinceEpoch();
    QString id;
    do {
        // If "NT-1700000000000" is listed or pending, the next turn tries "NT-1700000000001".
        id = QStringLiteral("NT-") + QString::number(number++);
    } while (store.indexOf(id) >= 0 || store.isPending(id));
    return id;
}

RecordStore<NoteModel>::Rules noteRules() {
    auto rules = RecordStore<NoteModel>::Rules::optimistic(
        NoteService::notes(),
        WriteTexts::logging(&lcSettings, "NoteProvider.addNote error: ", nullptr,
                            "NoteProvider.deleteNote error: ", WriteTexts::Logged::Always));
    // The page sink goes unused: the list comes whole from one answer.
    rules.list = [](RecordStore<NoteModel>::PageSink) { return NoteService::getNotes(); };
    // Tells server ids from local ones, which must not reach the server in a delete.
    rules.isServerId = &NoteService::isServerId;
    rules.newLocalId = &newNoteId;
    rules.removeNeedsHeld = true;
    rules.writes.addFailed = QStringLiteral("Failed to save note");
    return rules;
}

} // namespace

NoteProvider::NoteProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_list(this, noteRules()) {}

void NoteProvider::setFilter(const QString &filter) {
    if (filter == m_filter)
        return;
    m_filter = filter;
    notifyListeners();
}

// For the kind "Work" the query ends with the mark right after the "k", so a row of kind
// "Workshop" does not match.
QString NoteProvider::filterQuery() const {
    if (m_filter == QLatin1String("All"))
        return QString();
    // The row's kind is indexed between these marks, so that only the whole kind matches.
    return QChar(1) + m_filter + QChar(1);
}

QCoro::Task<> NoteProvider::fetchNotes() {
    co_await m_list.load({.showLoading = true, .notifyAtStart = true, .notifyAtEnd = true});
}

QCoro::Task<WriteOutcome> NoteProvider::addNote(QString description, QString kind,
                                                QString notesText) {
    NoteModel local;
    local.title = notesText;
    local.description = description;
    local.createdAt = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    local.entityType = kind;
    // The body has to be built before `local` is moved into `shown` below.
    Json body = local.sentJson();
    FileEntries files;
    std::optional<NoteModel> shown(std::move(local));
    co_return co_await m_list.add(std::move(body), std::move(files), std::move(shown));
}

QCoro::Task<WriteOutcome> NoteProvider::deleteNote(QString id) {
    return m_list.remove(std::move(id));
}
