#pragma once

#include "models/note_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The garage's notes. Loads nothing when created. A confirmed list replaces the held one (an
// empty one too); a failed load keeps it. An add shows the note at once under a local id
// ("NT-" and the epoch milliseconds) and takes it out again when the server refuses; a delete
// takes the note out at once and puts it back at its place when refused. A note whose add never
// came back is deleted here only.
class NoteProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit NoteProvider(QObject *parent = nullptr);

    const QList<NoteModel> &notes() const { return m_list.records(); }
    bool isLoading() const { return m_list.loading(); }
    const RecordStore<NoteModel> &store() const { return m_list; }
    RecordStore<NoteModel> &store() { return m_list; }

    // The kind the notes page shows ("All" for every note).
    const QString &filter() const { return m_filter; }
    void setFilter(const QString &filter);
    // The page's filter as a query its search index answers (exact kind, any case).
    QString filterQuery() const;

    // Notifies at its start and end; never throws.
    QCoro::Task<> fetchNotes();
    // Sends {`notes`, `description`, `entity_type`}.
    QCoro::Task<WriteOutcome> addNote(QString description, QString kind, QString notesText);
    // Not held: not done, nothing sent.
    QCoro::Task<WriteOutcome> deleteNote(QString id);

private:
    RecordStore<NoteModel> m_list;
    QString m_filter = QStringLiteral("All");
};
