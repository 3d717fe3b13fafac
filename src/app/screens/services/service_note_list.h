#pragma once

#include "core/utils/json.h"

#include <QList>
#include <QWidget>

class AppTextField;
class QVBoxLayout;

// The service form's notes: one note field to start with, each with a delete button that takes
// it away. Object names "serviceNote", "serviceNoteDelete".
class ServiceNoteList : public QWidget {
public:
    explicit ServiceNoteList(QWidget *parent);

    // The note entries of a booking or an edit: one object a note that is not blank.
    Json body(bool editing) const;

private:
    struct NoteRow {
        QWidget *row = nullptr;
        AppTextField *text = nullptr;
    };

    void addNote();

    QVBoxLayout *m_column = nullptr;
    QList<NoteRow> m_notes;
};
