#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QFont;

// A report cell: its text on at most two lines, the second cut with an ellipsis where the text
// runs on; a line break in the text starts the second line. The cell's own colour (a stock figure
// in red or green) comes from the model's foreground role.
class ReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int padding = 10;
    static constexpr int maxLines = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The lines `text` is drawn as within `width` pixels.
    static QStringList lines(const QString &text, const QFont &font, int width);
};
