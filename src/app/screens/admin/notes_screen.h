#pragma once

#include "records/lists/record_list_page.h"

#include <QString>
#include <QStringList>

// What the add dialog hands back: the trimmed texts and the chosen kind.
struct NoteDraft {
    QString kind;
    QString text;
    QString description;
};

// The dialog "Add Garage Sticky Note": "Note For" (starting at "Vehicle"), "Notes Text *" and
// "Description / Content"; "Save Note" closes with a NoteDraft once the notes text is not blank.
// Object names: "noteAddDialog", "noteKindField", "noteTextField", "noteDescriptionField",
// "dialogCancel", "saveNoteButton".
class NoteAddDialog : public QWidget {
    Q_OBJECT
public:
    explicit NoteAddDialog(QWidget *parent = nullptr);
};

// The page of "/notes": the notes in rows with check boxes, a "Note For" filter ("All" and the
// eight kinds; a note without a kind shows "General" and only under "All"), View (a dialog),
// Delete after "Are You Sure?", "Select All" with a bulk delete that tells how many failed, and
// the header's add button for the add dialog.
//
// Object names: "notesScreen", "noteFilterField", the frame's (see record_list_page.h).
class NotesScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit NotesScreen(QWidget *parent = nullptr);

    static RecordListKind listKind();
    static const QStringList &filterChoices();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_filterReset = false;
};
