#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QStaticText>
#include <QStringList>
#include <QStyledItemDelegate>

// A report cell: its text on at most two lines, the second cut with an ellipsis where the text
// runs on; a line break in the text starts the second line. The cell's own colour (a stock figure
// in red or green) comes from the model's foreground role, except in a selected row, which reads
// in the selection's text colour.
//
// Working out a cell's lines and drawing them shapes its text, and a table paints its cells again
// for every change (a report arriving again, a scroll back): the lines are kept laid out per text
// and width, so a cell whose text changes simply finds no lines kept for it, and a column resized
// asks for new ones. A change of font forgets them all.
class ReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int padding = 10;
    static constexpr int maxLines = 2;
    // The most sets of lines kept; past it they are forgotten and measured again as painted.
    static constexpr int keptLines = 4096;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The lines `text` is drawn as within `width` pixels.
    static QStringList lines(const QString &text, const QFont &font, int width);

private:
    const QList<QStaticText> &linesKept(const QString &text, const QFont &font, int width) const;

    struct Key {
        QString text;
        int width = 0;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed = 0) {
        return qHashMulti(seed, key.text, key.width);
    }

    mutable QFont m_keptFont;
    mutable int m_keptLineHeight = 0;
    mutable QHash<Key, QList<QStaticText>> m_kept;
};
