#pragma once

#include "core/utils/json.h"
#include "models/note_model.h"

#include <QList>
#include <QString>

template <class Record> struct FormRow;
class QWidget;

// A note sent inside another record's body (a service booking's, a product's, a supplier's), as a
// small row table over the note: its text from the form's notes field and, where that server
// reads them, neither internal nor shared. A note left blank is no note: the server would keep
// an empty one.
struct AttachedNoteRows {
    enum class Text { AsTyped, Trimmed };

    // The text alone, trimmed.
    static const QList<FormRow<NoteModel>> &textOnly();
    // The text with `internal` and `shared` 0.
    static const QList<FormRow<NoteModel>> &flagged(Text text);

    // The entry `rows` write for the text of `field` (found as the input "noteText"); an empty
    // object for a blank note.
    static Json entry(const QList<FormRow<NoteModel>> &rows, QWidget *field, bool editing);
};
