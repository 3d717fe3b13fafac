#pragma once

#include "models/note_model.h"
#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QFont>
#include <QString>

class SearchKey;

// What one row of the notes list shows, column by column.
struct NoteRowView {
    QString id;
    QString kind; // "General" for a note without one
    QString addedBy;
    QString createdOn;
    QString text;
    bool canDelete = true;

    QString displayText() const { return text; }

    static NoteRowView of(const NoteModel &note);
    // The kind between two marks (see NoteProvider::filterQuery), so that a filter matches the
    // whole kind in any case and nothing else.
    static void search(const NoteModel &note, SearchKey &key);
};

// Paints a note's row: "Note For", "Added by", "Created On", "Notes Text" (at most 200 pixels)
// and "Attachments", each a grey caption over its value.
class NoteRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit NoteRowDelegate(QObject *parent = nullptr);

    static const QStringList &captions();

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    QFont m_caption;
    QFont m_text;
    QFont m_bold;
};
