/*
 * Lays out a document description from top to bottom, to measure it, draw it, record its texts or
 * split it into pages. One set of layout methods does all of this: each returns the height it took
 * and draws or records only when given a sink, so that measured and drawn heights agree. Texts are
 * cut to a shared limit that is swapped for the length of a scope; splitting finds the limits and
 * stores them in the pieces, and painting puts them back in force. Table measures are kept between
 * calls. Limit and measures change even in const methods, so one painter must not serve two
 * threads at once.
 */
#include "records/documents/document_painter.h"

#include "core/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Description = DocumentDescription;

// These sizes are in the document's own units, like the widths passed in; text sizes come from the
// theme or from the description.
constexpr qreal documentLineSpacing = 4;
constexpr qreal pairGap = 16;    // between a label and its value
constexpr qreal columnGap = 24;  // between the two columns
constexpr qreal boxPadding = 14; // inside a box
constexpr qreal boxSpacing = 8;  // between the rows of a box
constexpr qreal tickSize = 16;   // the checkpoint's tick
constexpr qreal tickGap = 10;    // after the tick
constexpr qreal signRoom = 36;   // room above a signature line
constexpr qreal signWidth = 170; // a signature line's length
constexpr qreal badgePadX = 12;
constexpr qreal badgePadY = 5;
constexpr qreal documentBadgeDot = 6;

// What ends a text cut where the document could not hold it whole.
const QString cutMark = QStringLiteral("\u2026");

// Restores the text limit it replaced when it goes.
class LimitScope {
public:
    // The old value is saved before the new one is set, so scopes nest: each gives back what the
    // one around it had in force, also on an early return or continue.
    LimitScope(qreal &limit, qreal value)
        : m_limit(limit)
        , m_saved(limit) {
        limit = value;
    }
    ~LimitScope() { m_limit = m_saved; }
    // A copy would put the saved value back a second time, at the wrong moment.
    LimitScope(const LimitScope &) = delete;
    LimitScope &operator=(const LimitScope &) = delete;

private:
    qreal &m_limit;
    qreal m_saved;
};

QColor toneColour(Description::Tone tone) {
    switch (tone) {
    case Description::Tone::Muted:
        return AppTheme::label;
    case Description::Tone::Success:
        return AppTheme::successText;
    case Description::Tone::Error:
        return AppTheme::error;
    case Description::Tone::Ink:
        break;
    }
    // Reached for ink, and keeps a return on every path; the switch has no default, so a compiler
    // can warn when a new tone is not handled.
    return AppTheme::appBarForeground;
}

qreal stylePixels(Description::Style style) {
    switch (style) {
    case Description::Style::Heading:
        return AppTheme::fontHeading;
    case Description::Style::Caption:
        return AppTheme::fontCaption;
    case Description::Style::Small:
        return AppTheme::fontSmall;
    case Description::Style::Body:
        break;
    }
    return AppTheme::fontBody;
}

} // namespace

// Where a layout pass goes: nowhere (measuring), onto a painter, into a record, or both.
struct DocumentPainter::Sink {
    // Either pointer may be null. Code that draws shapes checks the painter itself, since a
    // recording pass has a sink but no painter.
    QPainter *painter = nullptr;
    QList<Painted> *record = nullptr;

    // Draws `text` in `rect`; the record keeps where its ink goes (`ink`, else the rect).
    void text(const QString &text, const QFont &font, const QColor &colour, const QRectF &rect,
              int flags, const QColor &background = QColor(), const QRectF &ink = QRectF()) const {
        if (painter) {
            painter->setFont(font);
            painter->setPen(colour);
            painter->drawText(rect, flags, text);
        }
        // The record also keeps the colour behind the text where the caller knows it, as for a
        // badge; otherwise it stays invalid.
        if (record)
            record->append(
                Painted{text, ink.isNull() ? rect : ink, colour, font.bold(), background});
    }
};

DocumentPainter::DocumentPainter(const DocumentDescription &document, const QFont &base,
                                 QPaintDevice *device)
    : m_document(document)
    , m_base(base)
    , m_device(device) {
    // The base font gives way to the theme's family, so a document does not change with the font
    // of the widget it is shown in.
    m_base.setFamily(AppTheme::fontFamily);
}

QFont DocumentPainter::font(qreal pixels, QFont::Weight weight) const {
    return AppTheme::pixelFont(m_base, pixels, weight);
}

// Lays out one text from the top of the area, wrapped to its width, and returns the height it
// takes; the area's own height is ignored. The steps depend on each other: the wrap mode is
// settled first, then the text is cut to the limit in that mode, then its height is taken. An
// empty text draws nothing but still takes one row. Nearly every text passes through here, so this
// is where the limit takes effect.
qreal DocumentPainter::layoutText(const QString &text, const QFont &font, const QColor &colour,
                                  const QRectF &area, Qt::Alignment align, Sink *sink) const {
    int flags = int(align) | Qt::AlignTop | Qt::TextWordWrap;
    const QFontMetricsF metrics(font, m_device);
    // A room this tall never bounds the text, so the measure gives the full wrapped height.
    const QRectF room(0, 0, qMax<qreal>(1, area.width()), 1e6);
    QRectF needed = metrics.boundingRect(room, flags, text);
    // The half unit allows for rounding in the measure; without it a word that just fits could be
    // broken.
    if (needed.width() > room.width() + 0.5) {
        // A word longer than the line would be cut at the edge: it breaks within instead.
        flags = (flags & ~Qt::TextWordWrap) | Qt::TextWrapAnywhere;
        needed = metrics.boundingRect(room, flags, text);
    }
    // More than the page can hold: cut, with the mark where it is cut.
    QString shown = text;
    if (needed.height() > m_textLimit) {
        shown = cutToHeight(text, font, flags, room.width(), m_textLimit);
        needed = metrics.boundingRect(room, flags, shown);
    }
    // At least one row even when the limit is smaller, so a limit alone cannot press a text to
    // nothing; callers that search for a limit have to check the outcome.
    const qreal height = qMax(needed.height(), metrics.height());
    const QRectF rect(area.x(), area.y(), area.width(), height);
    if (sink && shown != text && sink->painter) {
        // The mark is drawn on its own: within a run of a script no font has, it would be drawn
        // as that run's empty box.
        const QString start = shown.chopped(cutMark.size());
        sink->painter->setFont(font);
        sink->painter->setPen(colour);
        sink->painter->drawText(rect, flags, start);
        sink->painter->drawText(markRect(start, font, flags, rect), Qt::AlignLeft | Qt::AlignTop,
                                cutMark);
        // The record gets the text in one piece with its mark, as a reader sees it, although it
        // was drawn in two parts.
        if (sink->record)
            sink->record->append(Painted{shown, needed.translated(area.x(), area.y()), colour,
                                         font.bold(), QColor()});
    } else if (sink && !shown.isEmpty()) {
        sink->text(shown, font, colour, rect, flags, QColor(),
                   needed.translated(area.x(), area.y()));
    }
    return height;
}

// Finds the place of the cut mark by laying out the start again with the same font, wrap mode,
// alignment and width as when it was drawn; were one of them to differ, the mark would land away
// from the last word.
QRectF DocumentPainter::markRect(const QString &start, const QFont &font, int flags,
                                 const QRectF &rect) const {
    // Where the start's last row ends, as the row is laid out in `rect`: right of it, or left of
    // it in a right-to-left paragraph.
    QTextLayout layout(start, font, m_device);
    // The alignment has to be passed on, because the natural rectangle of a centred or
    // right-aligned row is shifted by it.
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere
                                                      : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QRectF last;
    qreal top = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(rect.width());
        row.setPosition(QPointF(0, top));
        last = row.naturalTextRect();
        top += row.height();
    }
    layout.endLayout();
    const QFontMetricsF metrics(font, m_device);
    // One unit more than the mark's advance, so that rounding does not wrap or clip it.
    const qreal width = metrics.horizontalAdvance(cutMark) + 1;
    // The start's last row lies at the bottom of what the measure gave it.
    const qreal y = rect.top() + qMax<qreal>(0, rect.height() - metrics.height());
    const qreal x =
        start.isRightToLeft() ? rect.left() + last.left() - width : rect.left() + last.right();
    return QRectF(x, y, width, metrics.height());
}

// Returns the longest start of the text that fits the limit with the mark behind it. A layout
// first narrows down where the cut can be, then a binary search over whole characters measures
// real candidates. If nothing fits, the mark alone comes back, untested, so the result may still
// be taller than a very small limit.
QString DocumentPainter::cutToHeight(const QString &text, const QFont &font, int flags, qreal width,
                                     qreal limit) const {
    const QFontMetricsF metrics(font, m_device);
    const QRectF room(0, 0, width, 1e6);
    // The rows the text wraps into: the cut lies within the first row that runs past the limit
    // (or the next, as the measure may break a row a little differently).
    qsizetype end = text.size();
    {
        // The layout only bounds the search and does not decide the cut. With rows 20 high and a
        // limit of 60, row 4 is the first to pass it and row 5 the second, so the search covers
        // the text up to the end of row 5.
        QTextLayout layout(text, font, m_device);
        QTextOption option;
        option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere
                                                          : QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal bottom = 0;
        int past = 0;
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(width);
            bottom += row.height();
            end = row.textStart() + row.textLength();
            if (bottom > limit && ++past == 2)
                break;
        }
        layout.endLayout();
    }
    // Cut between whole characters as the reader sees them (a syllable, an emoji), never inside.
    std::vector<qsizetype> cuts{0};
    // The finder returns -1 after the last boundary, which ends the loop. The list starts with 0,
    // so it is never empty and the search below always has a valid index.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0 && at <= end;
         at = graphemes.toNextBoundary())
        cuts.push_back(at);
    // Blanks before the cut are dropped, so that the mark stands right behind the last word and
    // not after a gap or on a row of its own.
    const auto cutAt = [&text](qsizetype length) {
        QString start = text.left(length);
        while (!start.isEmpty() && start.back().isSpace())
            start.chop(1);
        return start + cutMark;
    };
    // The mark is part of what is measured, as it may itself push the last word onto another row.
    const auto fits = [&](qsizetype length) {
        return metrics.boundingRect(room, flags, cutAt(length)).height() <= limit;
    };
    // The longest start that fits.
    size_t low = 0;
    size_t high = cuts.size() - 1;
    while (low < high) {
        // Rounded up, or the loop would not end: with low 3 and high 4, rounding down gives 3
        // again and a fit would leave both bounds as they were.
        const size_t middle = (low + high + 1) / 2;
        if (fits(cuts.at(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return cutAt(cuts.at(low));
}

// Draws a line made of one or more runs and returns its height. Runs that fit side by side share
// one row; otherwise, and for a single run, each goes through the wrapping layout. Only that
// second way obeys the text limit, as one row has nothing to shorten.
qreal DocumentPainter::layoutLine(const DocumentDescription::Line &line, qreal x, qreal y,
                                  qreal width, Qt::Alignment align, Sink *sink) const {
    const qreal pixels = line.size > 0 ? line.size : stylePixels(line.style);
    const QColor colour = line.colour.isValid() ? line.colour : toneColour(line.tone);
    QList<QFont> fonts;
    qreal total = 0;
    for (const Description::Span &span : line.spans) {
        QFont spanFont = font(pixels, span.bold ? QFont::Bold : QFont::Normal);
        // Captions are bold and spaced out whatever their runs say. This has to happen before the
        // advance is added up, since the spacing makes the text wider.
        if (line.style == Description::Style::Caption) {
            spanFont.setWeight(QFont::Bold);
            spanFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        }
        fonts.append(spanFont);
        total += QFontMetricsF(spanFont, m_device).horizontalAdvance(span.text);
    }
    // Vertical flags are dropped: the text layout sets its own, and a centred one would put the
    // text elsewhere than measured.
    align &= Qt::AlignHorizontal_Mask;
    // Runs of 90 and 260 in a width of 300 add up to 350, so the second starts on a row below the
    // first. Empty runs take no row there, so a line of nothing but an empty run has height 0.
    if (total > width || line.spans.size() == 1) {
        // Too long for one row: each run wraps on rows of its own.
        qreal height = 0;
        for (int i = 0; i < line.spans.size(); ++i) {
            if (line.spans.at(i).text.isEmpty())
                continue;
            height += layoutText(line.spans.at(i).text, fonts.at(i), colour,
                                 QRectF(x, y + height, width, 0), align, sink);
        }
        return height;
    }
    // With a width of 300 and runs of 100 in all, the row starts at x + 200 when aligned right and
    // at x + 100 when centred.
    qreal cursor = align & Qt::AlignRight     ? x + width - total
                   : align & Qt::AlignHCenter ? x + (width - total) / 2
                                              : x;
    qreal height = 0;
    for (int i = 0; i < line.spans.size(); ++i)
        height = qMax(height, QFontMetricsF(fonts.at(i), m_device).height());
    for (int i = 0; i < line.spans.size(); ++i) {
        const QFontMetricsF metrics(fonts.at(i), m_device);
        const qreal advance = metrics.horizontalAdvance(line.spans.at(i).text);
        // The rectangle is a unit wider than the advance and clipping is off, so that rounding
        // cannot cost a run its last character.
        if (sink && !line.spans.at(i).text.isEmpty()) {
            // Runs of one row share the baseline of the tallest.
            const QRectF rect(cursor, y + height - metrics.height(), advance + 1, metrics.height());
            sink->text(line.spans.at(i).text, fonts.at(i), colour, rect,
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip);
        }
        cursor += advance;
    }
    return height;
}

qreal DocumentPainter::layoutLines(const QList<DocumentDescription::Line> &lines, qreal x, qreal y,
                                   qreal width, Qt::Alignment align, Sink *sink) const {
    qreal height = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // The first line's own space above is ignored, as the caller decides where the column
        // starts. 0 is a valid choice that makes lines touch; only a negative value means the
        // usual room. Two lines of 24 and 16 take 24 + 4 + 16 = 44.
        if (i > 0)
            height += lines.at(i).spaceAbove >= 0 ? lines.at(i).spaceAbove : documentLineSpacing;
        height += layoutLine(lines.at(i), x, y + height, width, align, sink);
    }
    return height;
}

// Lays out a label and a value side by side; both may wrap, and the taller one gives the height.
// In a width of 400 a label of 120 leaves the value 400 - 120 - 16 = 264. A label of 300 is held
// to 220 and wraps, which leaves 164.
qreal DocumentPainter::layoutPair(const QString &label, const QFont &labelFont,
                                  const QColor &labelColour, const QString &value,
                                  const QFont &valueFont, const QColor &valueColour, qreal x,
                                  qreal y, qreal width, Sink *sink) const {
    // The label keeps its natural width up to 55 per cent; the value takes the rest, wrapping
    // against the right edge.
    const qreal natural = QFontMetricsF(labelFont, m_device).horizontalAdvance(label) + 1;
    const qreal labelWidth = qMin(natural, width * 0.55);
    const qreal valueWidth = qMax<qreal>(1, width - labelWidth - pairGap);
    const qreal labelHeight =
        layoutText(label, labelFont, labelColour, QRectF(x, y, labelWidth, 0), Qt::AlignLeft, sink);
    const qreal valueHeight =
        layoutText(value, valueFont, valueColour, QRectF(x + width - valueWidth, y, valueWidth, 0),
                   Qt::AlignRight, sink);
    return qMax(labelHeight, valueHeight);
}

// Shortens the badge's text so that the whole pill takes at most half the width. In a width of 300
// with a dot, the text may take 150 - 24 - 1 - 12 = 113. In a very narrow room it gets 0 and not a
// negative width.
QString DocumentPainter::badgeText(const DocumentDescription::Badge &badge, qreal width) const {
    const QFontMetricsF metrics(font(AppTheme::fontCaption, QFont::Bold), m_device);
    const qreal room = width / 2 - badgePadX * 2 - 1 - (badge.dot ? documentBadgeDot + 6 : 0);
    return metrics.elidedText(badge.text, Qt::ElideRight, qMax<qreal>(0, room));
}

// Uses the shortened text and the same paddings as badgeText, so the two have to change together;
// the pill ends at the right edge of the width given.
QRectF DocumentPainter::badgeRect(const DocumentDescription::Badge &badge, qreal x, qreal width,
                                  qreal y) const {
    const QFontMetricsF metrics(font(AppTheme::fontCaption, QFont::Bold), m_device);
    const qreal pillWidth = badgePadX * 2 + metrics.horizontalAdvance(badgeText(badge, width)) + 1 +
                            (badge.dot ? documentBadgeDot + 6 : 0);
    const qreal height = metrics.height() + badgePadY * 2;
    return QRectF(x + width - pillWidth, y, pillWidth, height);
}

// Lays out a box and the rows in it, which may be boxes themselves. The rows are measured without
// a sink, then the frame is drawn, then the rows are laid out again on top. Boxes within boxes
// therefore measure their contents once more at each level.
qreal DocumentPainter::layoutBox(const DocumentDescription::Block &block, qreal x, qreal y,
                                 qreal width, Sink *sink) const {
    QPainter *painter = sink ? sink->painter : nullptr;
    Description::BoxLook look;
    // A custom box without a look falls through to the built-in ones and comes out like a bordered
    // box.
    if (block.boxStyle == Description::BoxStyle::Custom && block.look) {
        look = *block.look;
    } else {
        const bool tinted = block.boxStyle == Description::BoxStyle::Tinted;
        look.fill = tinted ? AppTheme::fieldFillCool : AppTheme::white;
        look.border = tinted ? AppTheme::softBorder : AppTheme::cardBorder;
        look.borderWidth = 1;
        look.radius = AppTheme::radius;
        look.padding = boxPadding;
        look.spacing = boxSpacing;
    }
    // A narrower box sits where its alignment puts it.
    if (block.width > 0 && block.width < width) {
        // A box of 300 in a width of 400 moves by 100 when aligned right and by 50 when centred.
        if (block.align & Qt::AlignRight)
            x += width - block.width;
        else if (block.align & Qt::AlignHCenter)
            x += (width - block.width) / 2;
        width = block.width;
    }
    // Measured first: the box is drawn under its rows.
    qreal inner = 0;
    const qreal innerWidth = qMax<qreal>(1, width - 2 * look.padding);
    for (size_t i = 0; i < block.children.size(); ++i) {
        if (i > 0)
            inner += look.spacing;
        inner += layoutBlock(block.children.at(i), 0, 0, innerWidth, nullptr);
    }
    // Three rows of 20 in a built-in box give 20 + 8 + 20 + 8 + 20 = 76, and with the padding 104.
    const qreal height = inner + 2 * look.padding;
    if (painter && (look.fill.isValid() || (look.border.isValid() && look.borderWidth > 0))) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A pen draws half its width to either side of the path, so the outline moves in by half
        // and the border stays within the measured box.
        const qreal half = look.borderWidth / 2;
        if (look.border.isValid() && look.borderWidth > 0)
            painter->setPen(QPen(look.border, look.borderWidth));
        else
            painter->setPen(Qt::NoPen);
        painter->setBrush(look.fill.isValid() ? QBrush(look.fill) : QBrush(Qt::NoBrush));
        painter->drawRoundedRect(QRectF(x + half, y + half, width - 2 * half, height - 2 * half),
                                 look.radius, look.radius);
        painter->restore();
    }
    if (sink) {
        qreal childY = y + look.padding;
        for (size_t i = 0; i < block.children.size(); ++i) {
            if (i > 0)
                childY += look.spacing;
            // Must add up the same widths and spacings as the measuring loop, or the rows would
            // run out of the frame just drawn.
            childY += layoutBlock(block.children.at(i), x + look.padding, childY, innerWidth, sink);
        }
    }
    return height;
}

qreal DocumentPainter::textSize() const {
    return m_document.page.textSize > 0 ? m_document.page.textSize : qreal(AppTheme::fontBody);
}

// Works out a table's column widths and row heights and keeps them per table. The reference
// returned points to the kept entry: a later call for the same table at another width or limit
// overwrites it in place, so callers that change the limit have to ask again before they rely on
// it.
const DocumentPainter::TableMetrics &
DocumentPainter::tableMetrics(const DocumentDescription::Table &table, qreal width) const {
    // The address is enough as a key, since the block's shared pointer keeps the table in place
    // and its content is constant.
    TableMetrics &metrics = m_tables[&table];
    // The limit belongs to the check because it shortens cells and so changes row heights;
    // comparing the width alone would hand one page's measures to another.
    if (metrics.width == width && metrics.textLimit == m_textLimit)
        return metrics;
    const Description::TableLook &look = table.look;
    const QFont headerFont = font(look.textSize, QFont::Bold);
    const QFont cellFont = font(look.textSize, QFont::Normal);
    const QFontMetricsF headerMetrics(headerFont, m_device);
    const QFontMetricsF cellMetrics(cellFont, m_device);
    const qreal across = look.insets.left() + look.insets.right();
    const qreal down = look.insets.top() + look.insets.bottom();
    // The widest row decides the number of columns, so rows and headers may have different
    // lengths; missing cells stay blank.
    int count = int(table.headers.size());
    for (const QStringList &row : table.rows)
        count = qMax(count, int(row.size()));

    // Shares of the width: given, or each column's widest text. Without given shares a column
    // keeps at least its longest word, so that a number or a code is never cut by the squeeze of
    // a wide neighbour; the rest of the width goes in proportion to the widest texts.
    QList<qreal> shares(count, 0);
    QList<qreal> least(count, 0);
    if (look.weights.size() >= count) {
        // With given shares the least widths stay 0, so no column is held to its longest word:
        // shares of 1, 2 and 1 in 400 give 100, 200 and 100. Negative shares count as 0. Too few
        // shares for the columns are ignored altogether.
        for (int c = 0; c < count; ++c)
            shares[c] = qMax<qreal>(0, look.weights.at(c));
    } else {
        const auto measure = [&](const QFontMetricsF &fm, const QString &text, int c) {
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                shares[c] = qMax(shares[c], fm.horizontalAdvance(line) + across);
                // The extra unit keeps the word clear of the edge, where rounding in the measure
                // could make it break.
                for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    least[c] = qMax(least[c], fm.horizontalAdvance(word) + across + 1);
            }
        };
        for (int c = 0; c < count; ++c)
            measure(headerMetrics, table.headers.value(c), c);
        for (const QStringList &row : table.rows)
            for (int c = 0; c < row.size() && c < count; ++c)
                measure(cellMetrics, row.at(c), c);
    }
    metrics.columns = QList<qreal>(count, 0);
    QList<bool> fixed(count, false);
    qreal leastSum = 0;
    for (const qreal one : least)
        leastSum += one;
    if (leastSum > width) {
        // Not even the words fit: a column whose longest word takes no more than an even share
        // keeps it, and the others share the rest in proportion to their longest words (a word
        // longer than the line breaks within, never squeezing its neighbours to a letter a row).
        const qreal even = width / qMax(1, count);
        // With a width of 300 and longest words of 60, 200 and 200, the even share is 100. The
        // first column keeps 60, and the others split the remaining 240 by 200 to 200, so each
        // gets 120.
        qreal kept = 0;
        qreal squeezed = 0;
        for (int c = 0; c < count; ++c)
            (least.at(c) <= even ? kept : squeezed) += least.at(c);
        for (int c = 0; c < count; ++c)
            metrics.columns[c] = least.at(c) <= even || squeezed <= 0
                                     ? least.at(c)
                                     : (width - kept) * least.at(c) / squeezed;
    } else {
        // Columns that their share would squeeze below their longest word keep that; the others
        // share what is left, until none is squeezed.
        for (bool settled = false; !settled;) {
            // Every further round fixes at least one more column, so the loop ends after at most
            // one round per column and a last check. With a width of 300, shares of 60 and 540 and
            // least widths of 50 and 80, the first column would get 30, is fixed at 50, and the
            // second gets 250.
            settled = true;
            qreal room = width;
            qreal sum = 0;
            int open = 0;
            for (int c = 0; c < count; ++c) {
                if (fixed.at(c)) {
                    room -= least.at(c);
                } else {
                    sum += shares.at(c);
                    ++open;
                }
            }
            for (int c = 0; c < count; ++c) {
                if (fixed.at(c)) {
                    metrics.columns[c] = least.at(c);
                    continue;
                }
                // When all open shares are 0 the room is split evenly, which also avoids a
                // division by zero.
                metrics.columns[c] = sum > 0 ? room * shares.at(c) / sum : room / qMax(1, open);
                if (metrics.columns.at(c) < least.at(c)) {
                    fixed[c] = true;
                    settled = false;
                }
            }
        }
    }

    // Rows as tall as their tallest cell, and never below the table's least height.
    const auto rowHeight = [&](const QStringList &texts, const QFont &rowFont) {
        // An empty row still gets the height of one line of text. The colour passed below does not
        // matter, as nothing is drawn while measuring.
        qreal tallest = QFontMetricsF(rowFont, m_device).height();
        for (int c = 0; c < texts.size() && c < count; ++c) {
            if (texts.at(c).isEmpty())
                continue;
            const QRectF area(0, 0, qMax<qreal>(1, metrics.columns.at(c) - across), 0);
            tallest = qMax(
                tallest, layoutText(texts.at(c), rowFont, QColor(), area, Qt::AlignLeft, nullptr));
        }
        // A text of 15 with insets of 8 above and below needs 31; a least height of 40 would win
        // over that.
        return qMax(look.minRowHeight, tallest + down);
    };
    metrics.header = table.headers.isEmpty() ? 0 : rowHeight(table.headers, headerFont);
    metrics.rows.clear();
    metrics.rows.reserve(table.rows.size());
    for (const QStringList &row : table.rows)
        metrics.rows.append(rowHeight(row, cellFont));
    // Width and limit are stored last, to mark the entry as valid for just these two.
    metrics.width = width;
    metrics.textLimit = m_textLimit;
    return metrics;
}

// Lays out the header and the rows from `from` up to but not including `to`, and returns their
// height. The header comes with every call, so a table split over pages repeats it on each. The
// limit in force must be the one the rows were measured with when the pages were made.
qreal DocumentPainter::layoutTable(const DocumentDescription::Table &table, qreal x, qreal y,
                                   qreal width, int from, int to, Sink *sink) const {
    const TableMetrics &metrics = tableMetrics(table, width);
    const Description::TableLook &look = table.look;
    // A negative or too large end means all rows. It has to be settled first, as the start is then
    // held between 0 and that end.
    if (to < 0 || to > table.rows.size())
        to = int(table.rows.size());
    from = qBound(0, from, to);
    qreal height = metrics.header;
    for (int r = from; r < to; ++r)
        height += metrics.rows.at(r);
    if (!sink)
        return height;

    QPainter *painter = sink->painter;
    const QFont headerFont = font(look.textSize, QFont::Bold);
    const QFont cellFont = font(look.textSize, QFont::Normal);
    const auto drawRow = [&](const QStringList &texts, qreal top, qreal rowHeight, const QFont &f,
                             const QColor &colour, const QList<Qt::Alignment> &aligns) {
        qreal left = x;
        for (int c = 0; c < metrics.columns.size(); ++c) {
            const qreal columnWidth = metrics.columns.at(c);
            // Reading by value gives an empty text for a column the row does not have, so short
            // rows need no padding.
            const QString text = texts.value(c);
            if (!text.isEmpty()) {
                const QRectF area(
                    left + look.insets.left(), top,
                    qMax<qreal>(1, columnWidth - look.insets.left() - look.insets.right()), 0);
                const Qt::Alignment align = aligns.value(c, Qt::AlignLeft);
                // Centred down the row: measured, then drawn at its place.
                const qreal textHeight = layoutText(text, f, colour, area, align, nullptr);
                // In a row of 40 with insets of 8, a text of 16 has 24 to itself and starts 8 + 4
                // = 12 below the row's top.
                const qreal room = rowHeight - look.insets.top() - look.insets.bottom();
                layoutText(text, f, colour,
                           area.translated(0, look.insets.top() + (room - textHeight) / 2), align,
                           sink);
            }
            left += columnWidth;
        }
    };
    // Filled before any text is drawn, or the fill would cover the header.
    if (painter && look.headerFill.isValid() && metrics.header > 0)
        painter->fillRect(QRectF(x, y, width, metrics.header), look.headerFill);
    drawRow(table.headers, y, metrics.header, headerFont,
            look.headerText.isValid() ? look.headerText : AppTheme::black, look.headerAlign);
    qreal top = y + metrics.header;
    for (int r = from; r < to; ++r) {
        drawRow(table.rows.at(r), top, metrics.rows.at(r), cellFont,
                look.text.isValid() ? look.text : AppTheme::black, look.cellAlign);
        top += metrics.rows.at(r);
    }
    // Lines come after the texts, on a saved painter, so that their pen and render hint do not
    // carry over to the next block.
    if (painter && look.lines != Description::TableLook::Lines::None) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(look.lineColour.isValid() ? look.lineColour : AppTheme::docLineGrey,
                             look.lineWidth));
        qreal lineY = y + metrics.header;
        // The frame gives the outer edges, so the loop below draws lines between columns only: two
        // of them for three columns. A line right under the header belongs to the grid alone.
        if (look.lines == Description::TableLook::Lines::Grid) {
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(x, y, width, height));
            if (metrics.header > 0)
                painter->drawLine(QPointF(x, lineY), QPointF(x + width, lineY));
            qreal columnX = x;
            for (int c = 0; c + 1 < metrics.columns.size(); ++c) {
                columnX += metrics.columns.at(c);
                painter->drawLine(QPointF(columnX, y), QPointF(columnX, y + height));
            }
        }
        // Drawn for both line styles, one line at the bottom of each row shown.
        for (int r = from; r < to; ++r) {
            lineY += metrics.rows.at(r);
            painter->drawLine(QPointF(x, lineY), QPointF(x + width, lineY));
        }
        painter->restore();
    }
    return height;
}

// Lays out one block by its kind and returns its height, the same with and without a sink; page
// splitting and boxes rely on that. The row range matters to tables only. A new kind must be
// measured as well as drawn here, as the fallthrough at the end returns 0 and the next block would
// be placed on top of it.
qreal DocumentPainter::layoutBlock(const DocumentDescription::Block &block, qreal x, qreal y,
                                   qreal width, Sink *sink, int from, int to) const {
    using Kind = Description::Kind;
    QPainter *painter = sink ? sink->painter : nullptr;
    switch (block.kind) {
    // A gap draws nothing; the room between blocks is added by the caller on top of it.
    case Kind::Gap:
        return block.gap;
    case Kind::Rule:
        if (painter)
            painter->fillRect(QRectF(x, y, width, block.thickness),
                              block.colour.isValid() ? block.colour : AppTheme::divider);
        return block.thickness;
    case Kind::Text:
        return layoutLines(block.left, x, y, width, block.align, sink);
    // Each side is one text in one font, whose weight comes from the first run; further runs are
    // joined to it and lose their own. A missing line reads as an empty one.
    case Kind::Pair: {
        const Description::Line label = block.left.value(0);
        const Description::Line value = block.right.value(0);
        const auto lineFont = [this](const Description::Line &line) {
            const bool bold = !line.spans.isEmpty() && line.spans.constFirst().bold;
            return font(line.size > 0 ? line.size : stylePixels(line.style),
                        bold ? QFont::Bold : QFont::Normal);
        };
        const auto lineColour = [](const Description::Line &line) {
            return line.colour.isValid() ? line.colour : toneColour(line.tone);
        };
        return layoutPair(label.text(), lineFont(label), lineColour(label), value.text(),
                          lineFont(value), lineColour(value), x, y, width, sink);
    }
    // The label column gives way in narrow places: 150 asked for in a width of 240 becomes 120, so
    // the value keeps at least half.
    case Kind::Field: {
        // The label keeps its column; the value wraps in the rest, both from the top.
        const qreal labelWidth = qMin(block.labelWidth, width / 2);
        const qreal label =
            layoutText(block.label, font(textSize(), block.labelWeight), AppTheme::docGrey,
                       QRectF(x, y, labelWidth, 0), Qt::AlignLeft, sink);
        const qreal value = layoutText(
            block.value, font(textSize(), QFont::Normal), AppTheme::black,
            QRectF(x + labelWidth, y, qMax<qreal>(1, width - labelWidth), 0), Qt::AlignLeft, sink);
        // Keeps a field at least one row of plain text high.
        const qreal lineHeight = QFontMetricsF(font(textSize(), QFont::Normal), m_device).height();
        return qMax(lineHeight, qMax(label, value));
    }
    case Kind::Table:
        return block.table ? layoutTable(*block.table, x, y, width, from, to, sink) : 0;
    case Kind::Caption:
        return layoutLine(
            Description::line(block.label, Description::Style::Caption, Description::Tone::Muted),
            x, y, width, Qt::AlignLeft, sink);
    case Kind::Top: {
        // The lines leave room for the badge at their right; they are drawn first, as read.
        if (!block.badge)
            return layoutLines(block.left, x, y, qMax<qreal>(1, width), Qt::AlignLeft, sink);
        // The pill is placed first, since its width decides where the lines wrap: in a width of
        // 400 a pill of 100 leaves them 400 - 100 - 16 = 284.
        const QRectF pill = badgeRect(*block.badge, x, width, y);
        const qreal linesHeight = layoutLines(
            block.left, x, y, qMax<qreal>(1, width - pill.width() - pairGap), Qt::AlignLeft, sink);
        if (painter) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(AppTheme::withAlpha(block.badge->foreground, 0.35), 1));
            painter->setBrush(block.badge->background);
            painter->drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2,
                                     pill.height() / 2);
            if (block.badge->dot) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(block.badge->foreground);
                painter->drawEllipse(QRectF(pill.left() + badgePadX,
                                            pill.center().y() - documentBadgeDot / 2,
                                            documentBadgeDot, documentBadgeDot));
            }
            painter->restore();
        }
        if (sink) {
            // The text is centred in what the paddings and the dot leave of the pill, the same
            // amounts badgeRect added.
            const QRectF textRect = pill.adjusted(
                badgePadX + (block.badge->dot ? documentBadgeDot + 6 : 0), 0, -badgePadX, 0);
            sink->text(badgeText(*block.badge, width), font(AppTheme::fontCaption, QFont::Bold),
                       block.badge->foreground, textRect, Qt::AlignCenter | Qt::TextDontClip,
                       block.badge->background);
        }
        return qMax(linesHeight, pill.height());
    }
    case Kind::Info: {
        const bool allBold = block.weight == Description::Weight::Bold;
        const QFont labelFont = font(AppTheme::fontBody, allBold ? QFont::Bold : QFont::Normal);
        // Plain gives a medium value beside a normal label, so the value stands out even without
        // bold.
        const QFont::Weight valueWeight =
            block.weight == Description::Weight::Plain ? QFont::Medium : QFont::Bold;
        // A bold row (a total) reads in ink throughout.
        return layoutPair(block.label, labelFont,
                          allBold ? AppTheme::appBarForeground : AppTheme::label, block.value,
                          font(AppTheme::fontBody, valueWeight), AppTheme::appBarForeground, x, y,
                          width, sink);
    }
    case Kind::Check: {
        // Label and value start 16 + 10 = 26 to the right, and the width passed on shrinks by the
        // same amount so that the value still ends at the right edge.
        const qreal textX = x + tickSize + tickGap;
        const qreal height = layoutPair(
            block.label, font(AppTheme::fontBody, QFont::Normal), AppTheme::appBarForeground,
            block.value, font(AppTheme::fontSmall, QFont::DemiBold), AppTheme::successText, textX,
            y, qMax<qreal>(1, width - tickSize - tickGap), sink);
        if (painter) {
            // A green tick in a ring, drawn as lines so that it stays sharp in the PDF.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // The height of one row and not of the block: the tick stays beside the first row when
            // the label wraps.
            const qreal lineHeight =
                QFontMetricsF(font(AppTheme::fontBody, QFont::Normal), m_device).height();
            // Half the pen's width is taken off each side, so the ring of 14.5 with its stroke
            // fills just the 16 set aside.
            const QRectF ring(x + 0.75, y + (lineHeight - tickSize) / 2 + 0.75, tickSize - 1.5,
                              tickSize - 1.5);
            QPen pen(AppTheme::successText, 1.5);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(ring);
            QPainterPath tick;
            tick.moveTo(ring.left() + ring.width() * 0.28, ring.top() + ring.height() * 0.52);
            tick.lineTo(ring.left() + ring.width() * 0.45, ring.top() + ring.height() * 0.68);
            tick.lineTo(ring.left() + ring.width() * 0.74, ring.top() + ring.height() * 0.36);
            painter->drawPath(tick);
            painter->restore();
        }
        return height;
    }
    case Kind::Columns: {
        // In a width of 600 each side gets (600 - 24) / 2 = 288, and the right one starts at x +
        // 312.
        const qreal half = qMax<qreal>(1, (width - columnGap) / 2);
        if (block.centreVertically) {
            // Measured first: the shorter side sits in the middle of the taller.
            const qreal left = layoutLines(block.left, x, y, half, Qt::AlignLeft, nullptr);
            const qreal right = layoutLines(block.right, x, y, half, Qt::AlignRight, nullptr);
            const qreal height = qMax(left, right);
            if (sink) {
                layoutLines(block.left, x, y + (height - left) / 2, half, Qt::AlignLeft, sink);
                layoutLines(block.right, x + width - half, y + (height - right) / 2, half,
                            Qt::AlignRight, sink);
            }
            return height;
        }
        const qreal left = layoutLines(block.left, x, y, half, Qt::AlignLeft, sink);
        const qreal right =
            layoutLines(block.right, x + width - half, y, half, Qt::AlignRight, sink);
        return qMax(left, right);
    }
    case Kind::Box:
        return layoutBox(block, x, y, width, sink);
    case Kind::Note: {
        // The text starts 6 below the title's measured height, so a title that wraps pushes it
        // down.
        const qreal title =
            layoutText(block.label, font(AppTheme::fontBody, QFont::Bold),
                       AppTheme::appBarForeground, QRectF(x, y, width, 0), Qt::AlignLeft, sink);
        const qreal text =
            layoutText(block.value, font(AppTheme::fontSmall, QFont::Normal), AppTheme::mutedText,
                       QRectF(x, y + title + 6, width, 0), Qt::AlignLeft, sink);
        return title + 6 + text;
    }
    case Kind::Signatures: {
        // Two full lines of 170 do not fit a narrow width: in 300 each shrinks to 138, and the gap
        // between them stays.
        const qreal lineWidth = qMin(signWidth, (width - columnGap) / 2);
        const qreal lineY = y + signRoom;
        if (painter) {
            painter->fillRect(QRectF(x, lineY, lineWidth, 1), AppTheme::appBarForeground);
            painter->fillRect(QRectF(x + width - lineWidth, lineY, lineWidth, 1),
                              AppTheme::appBarForeground);
        }
        const QFont captionFont = font(AppTheme::fontCaption, QFont::Normal);
        const qreal left = layoutText(block.label, captionFont, AppTheme::label,
                                      QRectF(x, lineY + 6, lineWidth, 0), Qt::AlignHCenter, sink);
        const qreal right = layoutText(block.value, captionFont, AppTheme::label,
                                       QRectF(x + width - lineWidth, lineY + 6, lineWidth, 0),
                                       Qt::AlignHCenter, sink);
        return signRoom + 6 + qMax(left, right);
    }
    }
    return 0;
}

// Measures a whole block under the text limit in force, so the same call can give a smaller height
// inside a LimitScope.
qreal DocumentPainter::blockHeight(int index, qreal width) const {
    return layoutBlock(m_document.blocks.at(size_t(index)), 0, 0, width, nullptr);
}

// Adds the room between blocks but none before the first or after the last: three blocks of 20
// with a spacing of 14 take 88.
qreal DocumentPainter::height(qreal width) const {
    qreal total = 0;
    for (size_t i = 0; i < m_document.blocks.size(); ++i) {
        if (i > 0)
            total += m_document.page.blockSpacing;
        total += blockHeight(int(i), width);
    }
    return total;
}

// Finds by bisection a text limit at which `measure` stays within the room. It relies on heights
// not shrinking when the limit grows. The result can be 0 when no limit tried was enough, so
// callers measure again before they trust it.
qreal DocumentPainter::fittingLimit(const std::function<qreal()> &measure, qreal room) const {
    // Halving the range down to half a pixel: the height a text may take is found in a dozen
    // layouts of the part, whatever its texts.
    qreal low = 0;
    qreal high = room;
    // A room of 800 needs 11 halvings to come down to half a unit.
    while (high - low > 0.5) {
        const qreal middle = (low + high) / 2;
        // Replaces any limit already in force for this one measure, so the result can be larger
        // than the outer limit; callers take the smaller of the two.
        const LimitScope scope(m_textLimit, middle);
        if (measure() <= room)
            low = middle;
        else
            high = middle;
    }
    // The lower bound is returned because it was seen to fit, unless it is still 0; the upper one
    // was not.
    return low;
}

// Splits the blocks over pages of the given height. Each piece names a block, a range of rows and
// the text limit it was measured with; painting must use the same width and spacing, or the pieces
// no longer fit. Blocks go on the current page while there is room, tables break between rows, and
// texts are cut only in a block or row taller than a page, or where the document must fit one
// sheet.
QList<QList<DocumentPainter::Piece>> DocumentPainter::pages(qreal width, qreal pageHeight) const {
    const qreal spacing = m_document.page.blockSpacing;
    // A sheet is one page: what would run past it is cut, every text alike, down to what fits.
    qreal sheetLimit = unlimited;
    // Measured as one column, as the sheet would hold it; a document that fits keeps its texts
    // whole.
    if (m_document.page.singlePage && height(width) > pageHeight)
        sheetLimit = fittingLimit([&] { return height(width); }, pageHeight);
    // Stays in force until the method returns, so every height measured below is already that of
    // the shortened texts.
    const LimitScope sheetScope(m_textLimit, sheetLimit);
    // What no page holds whole starts on the page the document has reached, cut to the room left
    // there, unless less than this is left: a page is never left holding only what came before.
    const qreal leastRoom = pageHeight / 4;
    QList<QList<Piece>> result;
    QList<Piece> current;
    qreal used = 0;
    // Called only when the current page holds something, which keeps blank pages out of the
    // result.
    const auto turnPage = [&] {
        result.append(current);
        current.clear();
        used = 0;
    };
    // What is left for the next piece after the room before it: on a page of 800 with 300 used and
    // a spacing of 14 that is 486. An empty page offers its full height.
    const auto roomLeft = [&] { return pageHeight - used - (current.isEmpty() ? 0 : spacing); };
    const auto place = [&](const Piece &piece, qreal height) {
        used += (current.isEmpty() ? 0 : spacing) + height;
        current.append(piece);
    };
    for (int i = 0; i < int(m_document.blocks.size()); ++i) {
        const DocumentDescription::Block &block = m_document.blocks.at(size_t(i));
        if (block.kind == DocumentDescription::Kind::Table && block.table) {
            // A row taller than a page under the header has its texts cut to what one holds.
            qreal limit = sheetLimit;
            // Which rows are too tall is noted at the sheet's limit and kept, because the measures
            // are overwritten as soon as another limit is tried.
            QList<bool> tall;
            {
                const TableMetrics &whole = tableMetrics(*block.table, width);
                const qreal room = pageHeight - whole.header;
                const qreal down =
                    block.table->look.insets.top() + block.table->look.insets.bottom();
                for (const qreal row : whole.rows)
                    tall.append(row > room);
                // On a page of 800 with a header of 30 and insets of 16 in all, the limit is 754:
                // such a row takes 770 and fills the page under its header. Rows that already fit
                // have no cell above the limit and stay whole.
                if (tall.contains(true))
                    limit = qMin(limit, qMax<qreal>(0, room - down));
            }
            const LimitScope scope(m_textLimit, limit);
            // As many rows as fit under the header on each page, at least one per page.
            const int count = int(tableMetrics(*block.table, width).rows.size());
            int row = 0;
            for (;;) {
                // Asked for again on each round, as the search below may have left the measures of
                // another limit in the kept entry.
                const TableMetrics &metrics = tableMetrics(*block.table, width);
                const qreal room = roomLeft();
                int fits = 0;
                qreal rows = 0;
                while (row + fits < count &&
                       metrics.header + rows + metrics.rows.at(row + fits) <= room) {
                    rows += metrics.rows.at(row + fits);
                    ++fits;
                }
                // A table without rows counts as not fitting when its header alone is too tall for
                // the room.
                const bool nothingFits = count > 0 ? fits == 0 : metrics.header > room;
                // A row no page holds whole, next: cut to the rest of this page, below the rows
                // that fit here.
                const int next = row + fits;
                // An empty page is left out, since the table's own limit already suits a full
                // page. With a room of 486, a header of 30 and a row of 40 that fits, 416 remain;
                // on a page of 800 that is more than the 200 asked for, so the tall row starts
                // here.
                if (next < count && tall.at(next) && !(current.isEmpty() && fits == 0) &&
                    room - metrics.header - rows >= leastRoom) {
                    // Measures the whole piece, that is the header, the rows that fit and the tall
                    // one, since one limit covers them all when the piece is painted.
                    const auto measure = [&] {
                        const TableMetrics &cut = tableMetrics(*block.table, width);
                        qreal height = cut.header;
                        for (int at = row; at <= next; ++at)
                            height += cut.rows.at(at);
                        return height;
                    };
                    const qreal here = qMin(limit, fittingLimit(measure, room));
                    qreal height = 0;
                    {
                        const LimitScope hereScope(m_textLimit, here);
                        height = measure();
                    }
                    // Checked again because even the smallest limit leaves a row of text plus
                    // insets; if that is too much, the tall row waits for the next page.
                    if (height <= room) {
                        // The piece carries its own limit, so that painting cuts the row exactly
                        // as it was measured here.
                        place(Piece{i, row, next + 1, here}, height);
                        row = next + 1;
                        if (row >= count)
                            break;
                        turnPage();
                        continue;
                    }
                    // The rows measured again at the table's own limit.
                    tableMetrics(*block.table, width);
                }
                // Tried again on a fresh page without placing anything; the page is empty then, so
                // this cannot repeat for the same row.
                if (nothingFits && !current.isEmpty()) {
                    turnPage();
                    continue;
                }
                // Not even an empty page holds the row, so it is placed all the same. Without this
                // the row would never advance and the loop would not end.
                if (count > 0 && fits == 0) {
                    rows = metrics.rows.at(row);
                    fits = 1;
                }
                // For a table without rows the range is empty and the piece shows just the header;
                // the check below then leaves the loop.
                place(Piece{i, row, row + fits, limit}, metrics.header + rows);
                row += fits;
                if (row >= count)
                    break;
                turnPage();
            }
            continue;
        }
        qreal limit = sheetLimit;
        qreal height = blockHeight(i, width);
        // Room between blocks never starts a page: where it runs past one, the page's end is
        // the room.
        if (block.kind == DocumentDescription::Kind::Gap) {
            // A gap at the top of a later page is dropped, whether it fell there or caused the
            // turn. One at the very start of the document is kept.
            if (!current.isEmpty() && height > roomLeft())
                turnPage();
            if (current.isEmpty() && !result.isEmpty())
                continue;
        }
        if (height > pageHeight) {
            // A block no page holds whole has its texts cut: to the rest of this page, or to
            // what one page holds.
            const auto measure = [&] { return blockHeight(i, width); };
            const qreal room = roomLeft();
            if (!current.isEmpty() && room >= leastRoom) {
                // The smaller of the two, so that a sheet's limit is not loosened by a block with
                // more room.
                const qreal here = qMin(limit, fittingLimit(measure, room));
                const LimitScope scope(m_textLimit, here);
                if (measure() <= room) {
                    place(Piece{i, 0, -1, here}, measure());
                    continue;
                }
            }
            // The rest of this page was too small, so the block is cut to a full page; the height
            // is then measured under that limit, and the check below moves the block to a new page
            // if something stands before it.
            limit = qMin(limit, fittingLimit(measure, pageHeight));
            const LimitScope scope(m_textLimit, limit);
            height = measure();
        }
        // On a page of 800 with 700 used, a spacing of 14 and a block of 90 reach 804, so the
        // block starts the next page. A block on an empty page stays, whatever its height.
        if (!current.isEmpty() && used + spacing + height > pageHeight)
            turnPage();
        place(Piece{i, 0, -1, limit}, height);
    }
    // A document without blocks still gives one empty page, so callers can count on at least one.
    if (!current.isEmpty() || result.isEmpty())
        result.append(current);
    return result;
}

// Lays out the pieces from the painter's origin downwards; a caller that wants a margin moves the
// painter first. With no pieces given, the whole document is painted as one column. Painter and
// record may each be null.
void DocumentPainter::paint(QPainter *painter, qreal width, const QList<Piece> &pieces,
                            QList<Painted> *record) const {
    Sink sink{painter, record};
    QList<Piece> shown = pieces;
    if (shown.isEmpty())
        for (int i = 0; i < int(m_document.blocks.size()); ++i)
            shown.append(Piece{i});
    qreal y = 0;
    for (int n = 0; n < shown.size(); ++n) {
        if (n > 0)
            y += m_document.page.blockSpacing;
        const Piece &piece = shown.at(n);
        // Puts back the limit the piece was split with, so that its height comes out as planned
        // and the next piece starts in the right place.
        const LimitScope scope(m_textLimit, piece.textLimit);
        y += layoutBlock(m_document.blocks.at(size_t(piece.block)), 0, y, width, &sink, piece.from,
                         piece.to);
    }
}

// Runs the same pass as painting, only without a painter, so the places and cuts match what is
// drawn at this width. Places count from the document's own corner, and the caller adds any
// margin.
QList<DocumentPainter::Painted> DocumentPainter::painted(qreal width) const {
    QList<Painted> record;
    paint(nullptr, width, {}, &record);
    return record;
}
