/*
 * Lays out a document description at a given width and draws it, measures it or records where its
 * texts go. One set of layout methods serves all three: each takes a position and a sink, and
 * returns the height it used whether or not the sink is null. height() and pages() run them
 * without a sink, paint() with one, so a page holds what was measured for it. For that to stay
 * true, a height must never depend on the sink. Texts go through the sink, while lines, boxes and
 * ticks go straight to its painter and are not recorded.
 */
#include "widgets/documents/document_painter.h"

#include "core/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

using Description = DocumentDescription;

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

// Ink leaves the switch for the last return. There is no default, so compiler warnings can point
// out a tone added later.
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
    // Null when only a record is wanted, so shapes must test for it before drawing.
    QPainter *painter = nullptr;
    QList<Painted> *record = nullptr;

    // Draws `text` in `rect`; the record keeps where its ink goes (`ink`, else the rect).
    void text(const QString &text, const QFont &font, const QColor &colour, const QRectF &rect,
              int flags, const QColor &background = QColor(), const QRectF &ink = QRectF()) const {
        // Font and pen are set for each text and not put back, so no drawing step may count on the
        // pen it finds.
        if (painter) {
            painter->setFont(font);
            painter->setPen(colour);
            painter->drawText(rect, flags, text);
        }
        // Callers that pass no ink rectangle, such as the badge, have their layout rectangle
        // recorded instead.
        if (record)
            record->append(
                Painted{text, ink.isNull() ? rect : ink, colour, font.bold(), background});
    }
};

// Text is measured for `device`, so painting should go to that same device; on another one the
// line breaks and heights may not match what was measured.
DocumentPainter::DocumentPainter(const DocumentDescription &document, const QFont &base,
                                 QPaintDevice *device)
    : m_document(document)
    , m_base(base)
    , m_device(device) {
    m_base.setFamily(AppTheme::fontFamily);
}

QFont DocumentPainter::font(qreal pixels, QFont::Weight weight) const {
    return AppTheme::pixelFont(m_base, pixels, weight);
}

// Only the position and width of `area` count; its height is ignored, and callers pass 0. The
// height the wrapped text needs is the result.
qreal DocumentPainter::layoutText(const QString &text, const QFont &font, const QColor &colour,
                                  const QRectF &area, Qt::Alignment align, Sink *sink) const {
    const int flags = int(align) | Qt::AlignTop | Qt::TextWordWrap;
    const QFontMetricsF metrics(font, m_device);
    // Measured in a very tall area so that the height never limits the wrapping. The width is kept
    // at 1 or more, as narrow layouts can leave nothing.
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, qMax<qreal>(1, area.width()), 1e6), flags, text);
    // An empty text still takes one line's height, so a row with a blank value does not collapse.
    const qreal height = qMax(needed.height(), metrics.height());
    // The flags place `needed` within the area: right-aligned text 50 wide in an area 200 wide
    // starts at 150. Moving it by the area's origin gives the true place of the ink for the
    // record.
    if (sink && !text.isEmpty())
        sink->text(text, font, colour, QRectF(area.x(), area.y(), area.width(), height), flags,
                   QColor(), needed.translated(area.x(), area.y()));
    return height;
}

qreal DocumentPainter::layoutLine(const DocumentDescription::Line &line, qreal x, qreal y,
                                  qreal width, bool alignRight, Sink *sink) const {
    const qreal pixels = stylePixels(line.style);
    const QColor colour = toneColour(line.tone);
    QList<QFont> fonts;
    qreal total = 0;
    for (const Description::Span &span : line.spans) {
        QFont spanFont = font(pixels, span.bold ? QFont::Bold : QFont::Normal);
        // Set before the advance is measured, since bold type and letter spacing both widen the
        // text.
        if (line.style == Description::Style::Caption) {
            spanFont.setWeight(QFont::Bold);
            spanFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        }
        fonts.append(spanFont);
        total += QFontMetricsF(spanFont, m_device).horizontalAdvance(span.text);
    }
    const Qt::Alignment align = alignRight ? Qt::AlignRight : Qt::AlignLeft;
    // A single run comes here even when it fits, as layoutText() handles both cases. Only a line
    // of several runs that fits in the width is set on one shared row below.
    if (total > width || line.spans.size() == 1) {
        // Too long for one row: each run wraps on rows of its own.
        qreal height = 0;
        for (int i = 0; i < line.spans.size(); ++i) {
            // A blank run takes no row here, so a line whose only run is empty has no height.
            if (line.spans.at(i).text.isEmpty())
                continue;
            height += layoutText(line.spans.at(i).text, fonts.at(i), colour,
                                 QRectF(x, y + height, width, 0), align, sink);
        }
        return height;
    }
    // For right alignment the whole row is shifted, not each run: runs totalling 120 in a width of
    // 300 start at x + 180.
    qreal cursor = alignRight ? x + width - total : x;
    qreal height = 0;
    // The row's height is needed before the first run is placed, because shorter runs are pushed
    // down to the bottom of the tallest.
    for (int i = 0; i < line.spans.size(); ++i)
        height = qMax(height, QFontMetricsF(fonts.at(i), m_device).height());
    for (int i = 0; i < line.spans.size(); ++i) {
        const QFontMetricsF metrics(fonts.at(i), m_device);
        const qreal advance = metrics.horizontalAdvance(line.spans.at(i).text);
        if (sink && !line.spans.at(i).text.isEmpty()) {
            // Runs of one row share the baseline of the tallest.
            const QRectF rect(cursor, y + height - metrics.height(), advance + 1, metrics.height());
            // The rectangle is 1 wider than the advance and clipping is off, so rounding cannot
            // cut the last letter.
            sink->text(line.spans.at(i).text, fonts.at(i), colour, rect,
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip);
        }
        // Moves by the bare advance, without that extra 1, so runs join with no gap.
        cursor += advance;
    }
    return height;
}

qreal DocumentPainter::layoutLines(const QList<DocumentDescription::Line> &lines, qreal x, qreal y,
                                   qreal width, bool alignRight, Sink *sink) const {
    qreal height = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // Spacing goes between lines only: three lines of 18 take 18 * 3 + 4 * 2 = 62.
        if (i > 0)
            height += documentLineSpacing;
        height += layoutLine(lines.at(i), x, y + height, width, alignRight, sink);
    }
    return height;
}

qreal DocumentPainter::layoutPair(const QString &label, const QFont &labelFont,
                                  const QColor &labelColour, const QString &value,
                                  const QFont &valueFont, const QColor &valueColour, qreal x,
                                  qreal y, qreal width, Sink *sink) const {
    // The label keeps its natural width up to 55 per cent; the value takes the rest, wrapping
    // against the right edge.
    const qreal natural = QFontMetricsF(labelFont, m_device).horizontalAdvance(label) + 1;
    // In a width of 400, a label 80 wide keeps its 80 and leaves the value 400 - 80 - 16 = 304. A
    // label 300 wide is held to 220 and wraps, leaving the value 164.
    const qreal labelWidth = qMin(natural, width * 0.55);
    const qreal valueWidth = qMax<qreal>(1, width - labelWidth - pairGap);
    const qreal labelHeight =
        layoutText(label, labelFont, labelColour, QRectF(x, y, labelWidth, 0), Qt::AlignLeft, sink);
    const qreal valueHeight =
        layoutText(value, valueFont, valueColour, QRectF(x + width - valueWidth, y, valueWidth, 0),
                   Qt::AlignRight, sink);
    // Both sides start at the same y, so the taller one sets the height of the row.
    return qMax(labelHeight, valueHeight);
}

// `right` is the pill's right edge; the pill grows to the left with its text.
QRectF DocumentPainter::badgeRect(const DocumentDescription::Badge &badge, qreal right,
                                  qreal y) const {
    const QFontMetricsF metrics(font(AppTheme::fontCaption, QFont::Bold), m_device);
    // With a dot, a text 40 wide makes a pill of 24 + 40 + 1 + 12 = 77: the paddings, the text, 1
    // to spare for rounding, then the dot and the 6 after it.
    const qreal width = badgePadX * 2 + metrics.horizontalAdvance(badge.text) + 1 +
                        (badge.dot ? documentBadgeDot + 6 : 0);
    const qreal height = metrics.height() + badgePadY * 2;
    return QRectF(right - width, y, width, height);
}

// The returned height leaves out the spacing to the next block, which the caller adds. Every kind
// must return the same height with and without a sink, or rows overlap and pages overflow.
qreal DocumentPainter::layoutBlock(const DocumentDescription::Block &block, qreal x, qreal y,
                                   qreal width, Sink *sink) const {
    using Kind = Description::Kind;
    QPainter *painter = sink ? sink->painter : nullptr;
    switch (block.kind) {
    case Kind::Gap:
        return block.gap;
    case Kind::Rule:
        if (painter)
            painter->fillRect(QRectF(x, y, width, 1), AppTheme::divider);
        return 1;
    case Kind::Caption:
        return layoutLine(
            Description::line(block.label, Description::Style::Caption, Description::Tone::Muted),
            x, y, width, false, sink);
    case Kind::Top: {
        // The lines leave room for the badge at their right; they are drawn first, as read.
        if (!block.badge)
            return layoutLines(block.left, x, y, qMax<qreal>(1, width), false, sink);
        // The pill is measured first because its width decides where the lines wrap: with a pill
        // of 77 in a width of 400 they get 400 - 77 - 16 = 307.
        const QRectF pill = badgeRect(*block.badge, x + width, y);
        const qreal linesHeight = layoutLines(
            block.left, x, y, qMax<qreal>(1, width - pill.width() - pairGap), false, sink);
        if (painter) {
            // Saved so that the smoothing, pen and brush set here do not carry over to later
            // blocks.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(AppTheme::withAlpha(block.badge->foreground, 0.35), 1));
            painter->setBrush(block.badge->background);
            // Half a pixel in on each side keeps the outline, 1 wide and centred on its path,
            // inside the pill. A radius of half the height makes the ends round.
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
        // Kept apart from the shapes above so that the badge's text is recorded even without a
        // painter.
        if (sink) {
            // The left offset repeats the room for the dot from badgeRect(); change both together,
            // or the text no longer sits centred in its share of the pill.
            const QRectF textRect = pill.adjusted(
                badgePadX + (block.badge->dot ? documentBadgeDot + 6 : 0), 0, -badgePadX, 0);
            sink->text(block.badge->text, font(AppTheme::fontCaption, QFont::Bold),
                       block.badge->foreground, textRect, Qt::AlignCenter | Qt::TextDontClip,
                       block.badge->background);
        }
        return qMax(linesHeight, pill.height());
    }
    case Kind::Info: {
        const bool allBold = block.weight == Description::Weight::Bold;
        const QFont labelFont = font(AppTheme::fontBody, allBold ? QFont::Bold : QFont::Normal);
        const QFont::Weight valueWeight =
            block.weight == Description::Weight::Plain ? QFont::Medium : QFont::Bold;
        // A bold row (a total) reads in ink throughout.
        return layoutPair(block.label, labelFont,
                          allBold ? AppTheme::appBarForeground : AppTheme::label, block.value,
                          font(AppTheme::fontBody, valueWeight), AppTheme::appBarForeground, x, y,
                          width, sink);
    }
    case Kind::Check: {
        // The texts start after the tick and its gap, 16 + 10 = 26 in, and their width shrinks by
        // the same amount.
        const qreal textX = x + tickSize + tickGap;
        const qreal height = layoutPair(
            block.label, font(AppTheme::fontBody, QFont::Normal), AppTheme::appBarForeground,
            block.value, font(AppTheme::fontSmall, QFont::DemiBold), AppTheme::successText, textX,
            y, qMax<qreal>(1, width - tickSize - tickGap), sink);
        if (painter) {
            // A green tick in a ring, drawn as lines so that it stays sharp in the PDF.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // The tick is centred on one line of the label's font, not on the row, so it stays
            // beside the first line when the label wraps.
            const qreal lineHeight =
                QFontMetricsF(font(AppTheme::fontBody, QFont::Normal), m_device).height();
            // Moved in by half the pen's width of 1.5, so the stroke stays within the tick's 16 by
            // 16 square.
            const QRectF ring(x + 0.75, y + (lineHeight - tickSize) / 2 + 0.75, tickSize - 1.5,
                              tickSize - 1.5);
            QPen pen(AppTheme::successText, 1.5);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(ring);
            QPainterPath tick;
            // The points are fractions of the ring, so the tick scales with `tickSize`.
            tick.moveTo(ring.left() + ring.width() * 0.28, ring.top() + ring.height() * 0.52);
            tick.lineTo(ring.left() + ring.width() * 0.45, ring.top() + ring.height() * 0.68);
            tick.lineTo(ring.left() + ring.width() * 0.74, ring.top() + ring.height() * 0.36);
            painter->drawPath(tick);
            painter->restore();
        }
        return height;
    }
    case Kind::Columns: {
        // A width of 400 gives two columns of 188; the right one starts at 212, which leaves the
        // gap of 24.
        const qreal half = qMax<qreal>(1, (width - columnGap) / 2);
        const qreal left = layoutLines(block.left, x, y, half, false, sink);
        const qreal right = layoutLines(block.right, x + width - half, y, half, true, sink);
        return qMax(left, right);
    }
    case Kind::Box: {
        // Measured first: the box is drawn under its rows.
        qreal inner = 0;
        const qreal innerWidth = qMax<qreal>(1, width - 2 * boxPadding);
        for (size_t i = 0; i < block.children.size(); ++i) {
            if (i > 0)
                inner += boxSpacing;
            // The position is 0, 0 as it has no effect on the height, and no sink means nothing is
            // drawn. A box inside a box is measured again by each box around it.
            inner += layoutBlock(block.children.at(i), 0, 0, innerWidth, nullptr);
        }
        // Rows of 20 and 30 give 20 + 8 + 30 = 58 inside, and 58 + 28 = 86 for the box.
        const qreal height = inner + 2 * boxPadding;
        if (painter) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const bool tinted = block.boxStyle == Description::BoxStyle::Tinted;
            painter->setPen(QPen(tinted ? AppTheme::softBorder : AppTheme::cardBorder, 1));
            painter->setBrush(tinted ? AppTheme::fieldFillCool : AppTheme::white);
            painter->drawRoundedRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1),
                                     AppTheme::radius, AppTheme::radius);
            painter->restore();
        }
        // The second pass must use the same width and spacing as the measuring one, or the rows
        // would not fill the frame just drawn. Without a sink the height is already known, so it
        // is skipped.
        if (sink) {
            qreal childY = y + boxPadding;
            for (size_t i = 0; i < block.children.size(); ++i) {
                if (i > 0)
                    childY += boxSpacing;
                childY +=
                    layoutBlock(block.children.at(i), x + boxPadding, childY, innerWidth, sink);
            }
        }
        return height;
    }
    case Kind::Note: {
        const qreal title =
            layoutText(block.label, font(AppTheme::fontBody, QFont::Bold),
                       AppTheme::appBarForeground, QRectF(x, y, width, 0), Qt::AlignLeft, sink);
        const qreal text =
            layoutText(block.value, font(AppTheme::fontSmall, QFont::Normal), AppTheme::mutedText,
                       QRectF(x, y + title + 6, width, 0), Qt::AlignLeft, sink);
        return title + 6 + text;
    }
    case Kind::Signatures: {
        // Two lines of 170 fit from a width of 364 up; at 300 each shrinks to (300 - 24) / 2 =
        // 138, so the column gap between them stays.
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
        // The room above the line is part of the height, so the space for signing is also counted
        // when pages are split.
        return signRoom + 6 + qMax(left, right);
    }
    }
    return 0;
}

// `index` must name an existing block; `at` throws for any other.
qreal DocumentPainter::blockHeight(int index, qreal width) const {
    return layoutBlock(m_document.blocks.at(size_t(index)), 0, 0, width, nullptr);
}

qreal DocumentPainter::height(qreal width) const {
    qreal total = 0;
    for (size_t i = 0; i < m_document.blocks.size(); ++i) {
        if (i > 0)
            total += blockSpacing;
        total += blockHeight(int(i), width);
    }
    return total;
}

// Fills pages in order, each with as many blocks as fit, and returns block indices for paint(). A
// block is never split: one taller than a page is put first on a page and overflows it.
QList<QList<int>> DocumentPainter::pages(qreal width, qreal pageHeight) const {
    QList<QList<int>> result;
    QList<int> current;
    qreal used = 0;
    for (int i = 0; i < int(m_document.blocks.size()); ++i) {
        // Spacing counts only after another block on the page. With a spacing of 10 and a page of
        // 100, blocks of 60 and 30 use 60 + 40 = 100 and fit exactly; the next one opens a new
        // page.
        const qreal needed = blockHeight(i, width) + (current.isEmpty() ? 0 : blockSpacing);
        if (!current.isEmpty() && used + needed > pageHeight) {
            result.append(current);
            current.clear();
            used = 0;
            // Steps back so that the same block is measured again as the first of the new page,
            // without spacing. This cannot loop, since an empty page takes any block.
            --i;
            continue;
        }
        current.append(i);
        used += needed;
    }
    // A document without blocks still gets one page, with an empty list.
    if (!current.isEmpty() || result.isEmpty())
        result.append(current);
    return result;
}

void DocumentPainter::paint(QPainter *painter, qreal width, const QList<int> &blocks,
                            QList<Painted> *record) const {
    Sink sink{painter, record};
    QList<int> indices = blocks;
    // An empty list stands for the whole document, not for nothing.
    if (indices.isEmpty())
        for (int i = 0; i < int(m_document.blocks.size()); ++i)
            indices.append(i);
    // The first block starts at 0 in the painter's own coordinates, so margins and the page's
    // offset must be set on the painter beforehand.
    qreal y = 0;
    for (int n = 0; n < indices.size(); ++n) {
        if (n > 0)
            y += blockSpacing;
        y += layoutBlock(m_document.blocks.at(size_t(indices.at(n))), 0, y, width, &sink);
    }
}

// Positions are those of one unbroken page. Empty texts are missing, and a line of several runs
// gives one entry per run, whereas DocumentDescription::texts() joins them.
QList<DocumentPainter::Painted> DocumentPainter::painted(qreal width) const {
    QList<Painted> record;
    paint(nullptr, width, {}, &record);
    return record;
}
