/*
 * Builds the row tables that turn a form's notes field into a note entry for another record's
 * body. A caller picks textOnly() or flagged() and passes that table to entry(), which binds the
 * field, lets the rows write and returns the result only when text was written.
 */
#include "widgets/attached_note_rows.h"

#include "records/forms/record_form_rows.h"

namespace {

using NoteRow = FormRow<NoteModel>;
using NoteInput = FormInput<NoteModel>;

NoteInput noteText() {
    return NoteInput::multiLine(QStringLiteral("noteText"), QString(), 2);
}

// The converter ignores its input, so the flag is sent as 0 whatever the form holds.
NoteRow flag(const char *name, const char *key) {
    const auto never = [](const QString &) { return Json(0); };
    return NoteRow::placedByForm(NoteInput::kept(QString::fromLatin1(name)).sentAs(key, never));
}

} // namespace

const QList<FormRow<NoteModel>> &AttachedNoteRows::textOnly() {
    static const QList<NoteRow> rows{
        NoteRow::placedByForm(noteText().sentAsText("note_text").unlessEmpty()),
    };
    return rows;
}

const QList<FormRow<NoteModel>> &AttachedNoteRows::flagged(Text text) {
    static const QList<NoteRow> asTyped{
        NoteRow::placedByForm(noteText().sentAsTyped("note_text").unlessEmpty()),
        flag("noteInternal", "internal"),
        flag("noteShared", "shared"),
    };
    static const QList<NoteRow> trimmed{
        NoteRow::placedByForm(noteText().sentAsText("note_text").unlessEmpty()),
        flag("noteInternal", "internal"),
        flag("noteShared", "shared"),
    };
    return text == Text::AsTyped ? asTyped : trimmed;
}

Json AttachedNoteRows::entry(const QList<FormRow<NoteModel>> &rows, QWidget *field, bool editing) {
    RecordFormRows<NoteModel> table(rows, editing);
    // The rows find their input by this name, so it must match the one in noteText().
    table.adopt(QStringLiteral("noteText"), field);
    Json sent = Json::object();
    table.writeInto(sent);
    // The flags alone are no note.
    return sent.contains("note_text") ? sent : Json::object();
}
