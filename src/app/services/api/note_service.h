#pragma once

#include "models/note_model.h"
#include "records/api/rest_collection.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The notes under "/notes": the whole list in one answer confirmed by `status`, adds, and deletes
// by whole-number id. Notes made on this client carry "NT-" ids, never sent.
class NoteService {
public:
    static const RestCollection &notes();
    // Every note, entries that are not objects left out; throws when the answer is not a
    // confirmed list (the holder keeps its notes).
    static QCoro::Task<QList<NoteModel>> getNotes();
    // Server notes have whole-number ids.
    static bool isServerId(const QString &id);
};
