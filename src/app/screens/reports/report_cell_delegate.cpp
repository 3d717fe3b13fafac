#include "screens/reports/report_cell_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>

QStringList ReportCellDelegate::lines(const QString &text, const QFont &font, int width) {
    const QFontMetrics metrics(font);
    const QStringList given = text.split(QLatin1Char('\n'));
    // Most cells fit on their line: no layout is made for them.
    if (given.size() == 1 && metrics.horizontalAdvance(text) <= width)
        return given;
    QStringList shown;
    if (given.size() > 1) {
        for (int line = 0; line < given.size() && line < maxLines; ++line) {
            const QString rest =
                line == maxLines - 1 ? given.mid(line).join(QLatin1Char(' ')) : given.at(line);
            shown << metrics.elidedText(rest, Qt::ElideRight, width);
        }
        return shown;
    }
    QTextLayout layout(text, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    const int cut = first.textLength();
    layout.endLayout();
    shown << text.left(cut).trimmed()
          << metrics.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, width);
    return shown;
}

const QList<QStaticText> &ReportCellDelegate::linesKept(const QString &text, const QFont &font,
                                                        int width) const {
    // The first font is taken too, even when it equals the default one the delegate starts with:
    // without its line height a cell's two lines were drawn on top of each other.
    if (m_keptLineHeight == 0 || font != m_keptFont) {
        m_kept.clear();
        m_keptFont = font;
        m_keptLineHeight = QFontMetrics(font).height();
    }
    Key key{text, width};
    auto kept = m_kept.constFind(key);
    if (kept != m_kept.cend())
        return *kept;
    if (m_kept.size() >= keptLines)
        m_kept.clear();
    QList<QStaticText> laidOut;
    for (const QString &line : lines(text, font, width)) {
        QStaticText shown(line);
        shown.setTextFormat(Qt::PlainText);
        shown.prepare(QTransform(), font);
        laidOut.append(shown);
    }
    return *m_kept.insert(std::move(key), std::move(laidOut));
}

void ReportCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);

    const QRect area = option.rect.adjusted(padding, 0, -padding, 0);
    if (text.isEmpty() || area.width() <= 0)
        return;
    const QList<QStaticText> &shown = linesKept(text, cell.font, area.width());
    // A selected row reads in the selection's text colour: a cell's own colour (a green stock
    // figure) does not stand out on the dark selection.
    const QVariant foreground = index.data(Qt::ForegroundRole);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor colour =
        !selected && foreground.canConvert<QColor>() && foreground.value<QColor>().isValid()
            ? foreground.value<QColor>()
            : cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(colour);
    const int lineHeight = m_keptLineHeight;
    int top = area.top() + (area.height() - lineHeight * int(shown.size())) / 2;
    for (const QStaticText &line : shown) {
        // Centred in its line's height, as drawText centres one line.
        painter->drawStaticText(QPointF(area.left(), top + (lineHeight - line.size().height()) / 2),
                                line);
        top += lineHeight;
    }
    painter->restore();
}
