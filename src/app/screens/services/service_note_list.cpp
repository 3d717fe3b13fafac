/*
 * Keeps a column of note fields, starting with one, and turns those still listed into JSON
 * entries. Each entry of m_notes pairs a row widget with its text field, and body() reads that
 * list rather than the layout.
 */
#include "screens/services/service_note_list.h"

#include "core/app_theme.h"
#include "screens/services/service_form_parts.h"
#include "ui/app_icon.h"
#include "ui/app_text_field.h"
#include "widgets/attached_note_rows.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

ServiceNoteList::ServiceNoteList(QWidget *parent)
    : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    addNote();
}

void ServiceNoteList::addNote() {
    NoteRow note;
    note.row = new QWidget(this);
    auto *row = new QHBoxLayout(note.row);
    row->setContentsMargins(0, 0, 0, 0);
    note.text =
        ServiceFormParts::field(QStringLiteral("serviceNote"), QStringLiteral("Notes"), note.row);
    note.text->setMultiLine(2);
    row->addWidget(note.text, 1);
    auto *remove = new QToolButton(note.row);
    remove->setObjectName(QStringLiteral("serviceNoteDelete"));
    remove->setToolTip(QStringLiteral("Delete"));
    remove->setIcon(AppIcon::icon(QStringLiteral("trash-2"), AppTheme::error, 20));
    remove->setAutoRaise(true);
    QWidget *shown = note.row;
    // The row is found by its widget pointer, since positions shift as rows go. It leaves m_notes
    // at once, so body() no longer reads its field, while deleteLater() keeps the button alive
    // until its click signal has returned.
    connect(remove, &QToolButton::clicked, this, [this, shown] {
        for (int i = 0; i < m_notes.size(); ++i)
            if (m_notes.at(i).row == shown)
                m_notes.removeAt(i);
        shown->deleteLater();
    });
    row->addWidget(remove, 0, Qt::AlignBottom);
    m_column->addWidget(note.row);
    m_notes.append(note);
}

Json ServiceNoteList::body(bool editing) const {
    Json notes = Json::array();
    for (const NoteRow &note : m_notes) {
        // A blank note gives an empty entry and is dropped, so a form without notes returns an
        // empty array.
        Json sent = AttachedNoteRows::entry(
            AttachedNoteRows::flagged(AttachedNoteRows::Text::AsTyped), note.text, editing);
        if (!sent.empty())
            notes.push_back(std::move(sent));
    }
    return notes;
}
