/*
 * Turns a note into the flat values of a list row and paints them as five captioned columns. The
 * captions, the column shares and the values put together while painting are matched by position,
 * so a change of columns must touch all three in the same order. The delegate sets its row height
 * once from its fonts, and painting centres the same two lines within it.
 */
#include "screens/admin/note_row_delegate.h"

#include "core/app_theme.h"
#include "records/lists/record_list_parts.h"
#include "ui/search_index.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The columns' shares of the row; the notes text is at most 200 pixels wide.
constexpr double noteColumnShares[] = {0.18, 0.18, 0.16, 0.28, 0.20};
constexpr int noteTextMaxWidth = 200;

} // namespace

// Filled by position, so the order must follow the struct's fields. The note's title becomes the
// row's text; its description is not part of the row.
NoteRowView NoteRowView::of(const NoteModel &note) {
    return NoteRowView{note.id, note.kindText(), note.createdBy, note.createdAt, note.title, true};
}

void NoteRowView::search(const NoteModel &note, SearchKey &key) {
    // The views point into the locals kind and mark, so they are valid only until this function
    // returns.
    const QString kind = note.kindText();
    const QChar mark(1);
    key.addAnyCase({QStringView(&mark, 1), QStringView(kind), QStringView(&mark, 1)});
}

const QStringList &NoteRowDelegate::captions() {
    static const QStringList texts{"Note For", "Added by", "Created On", "Notes Text",
                                   "Attachments"};
    return texts;
}

NoteRowDelegate::NoteRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_caption(RecordListParts::rowFont(AppTheme::cardTextPx, false))
    , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
    , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true)) {
    // The caption line, the gap and the value line, measured with the bold font. paintContent
    // repeats this sum to centre the lines, so change both together.
    const int content = QFontMetrics(m_caption).height() + RecordListParts::rowLineGap +
                        QFontMetrics(m_bold).height();
    setLook(RecordListParts::rowLook(content));
}

void NoteRowDelegate::paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                                   const QStyleOptionViewItem &) const {
    const std::optional<NoteRowView> row = RowListModel<NoteRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    const QStringList values{row->kind, row->addedBy, row->createdOn, row->text,
                             QStringLiteral("0 attachment(s)")};
    const QFontMetrics caption(m_caption);
    const QFontMetrics bold(m_bold);
    const int top =
        rect.center().y() - (caption.height() + RecordListParts::rowLineGap + bold.height()) / 2;
    const int gap = 12;
    int left = rect.left();
    for (int column = 0; column < values.size(); ++column) {
        // A column's share includes the gap to its neighbour. In a row 1000 wide the fourth column
        // has a share of 280, which leaves 268 for text, cut to 200; the next column still starts
        // 280 further on. In a row 60 wide the first share is 10, the width becomes -2 and the
        // column is not painted, yet left still advances.
        const int share = int(rect.width() * noteColumnShares[column]);
        int width = share - gap;
        if (column == 3)
            width = qMin(width, noteTextMaxWidth);
        if (width > 0) {
            painter->setFont(m_caption);
            painter->setPen(AppTheme::mutedText);
            painter->drawText(QRect(left, top, width, caption.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              caption.elidedText(captions().at(column), Qt::ElideRight, width));
            const QFont &font = column == 0 ? m_bold : m_text;
            painter->setFont(font);
            painter->setPen(AppTheme::appBarForeground);
            const QFontMetrics metrics(font);
            painter->drawText(QRect(left, top + caption.height() + RecordListParts::rowLineGap,
                                    width, metrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(values.at(column), Qt::ElideRight, width));
        }
        left += share;
    }
    painter->restore();
}
