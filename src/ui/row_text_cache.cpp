#include "ui/row_text_cache.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <optional>

namespace {

// Past this many texts (a few screens of rows in every font a row uses) the cache starts again.
constexpr qsizetype kMostLines = 4096;
// Separates the variants of a text, longest first (QFontMetrics reads only the first).
constexpr QChar kSeparator(0x9c);
// A line never wraps (QStaticText's own bound).
constexpr qreal kUnboundedWidth = INT_MAX / 256;

// Lays the layout's text out on one line, as QStaticText lays out a plain text, and gives
// its advance as QFontMetricsF::horizontalAdvance does (the line's own advance leaves out trailing
// blanks, which the metrics count).
qreal layOut(QTextLayout &layout, const QFontMetricsF &metrics) {
    const QString text = layout.text();
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return 0;
    }
    line.setLeadingIncluded(true);
    line.setLineWidth(kUnboundedWidth);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const bool trailingBlank = !text.isEmpty() && text.back().isSpace();
    return trailingBlank ? metrics.horizontalAdvance(text) : line.horizontalAdvance();
}

} // namespace

bool RowTextCache::inFont(const QString &text) const {
    const QFontMetrics metrics(m_font);
    const qsizetype size = text.size();
    const QChar *units = text.constData();
    for (qsizetype at = 0; at < size; ++at) {
        char32_t code = units[at].unicode();
        if (units[at].isHighSurrogate() && at + 1 < size && units[at + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(units[at], units[at + 1]);
            ++at;
        }
        if (!metrics.inFontUcs4(code))
            return false;
    }
    return true;
}

RowTextCache::RowTextCache(const QFont &font) {
    setFont(font);
}

void RowTextCache::setFont(const QFont &font) {
    m_font = font;
    const QFontMetricsF metrics(m_font);
    // A laid-out line is as tall as the font's ascent and descent.
    m_lineHeight = metrics.ascent() + metrics.descent();
    m_lines.clear();
}

RowTextCache::Line RowTextCache::line(const QString &text, int maxWidth,
                                      const QPaintDevice *device) {
    const Key key{text, maxWidth, device ? device->logicalDpiY() : 0};
    if (const auto found = m_lines.constFind(key); found != m_lines.cend())
        return found.value();
    if (m_lines.size() >= kMostLines)
        m_lines.clear();
    const QFontMetricsF metrics = device ? QFontMetricsF(m_font, device) : QFontMetricsF(m_font);
    Line made;
    made.shown = text;
    std::optional<QTextLayout> laidOut;
    if (text.contains(kSeparator)) {
        // A text with variants: measured and cut as the metrics read it.
        const QFontMetrics whole = device ? QFontMetrics(m_font, device) : QFontMetrics(m_font);
        if (maxWidth != INT_MAX)
            made.shown = whole.elidedText(text, Qt::ElideRight, maxWidth);
        made.width = whole.horizontalAdvance(made.shown);
        made.advance = metrics.horizontalAdvance(made.shown);
    } else {
        // Most texts fit: laid out once, they are measured by the same shaping that draws them
        // and need no cutting (elidedText gives a text that fits back as it is).
        made.advance = layOut(laidOut.emplace(text, m_font, device), metrics);
        if (maxWidth != INT_MAX && made.advance > maxWidth) {
            const QFontMetrics whole = device ? QFontMetrics(m_font, device) : QFontMetrics(m_font);
            made.shown = whole.elidedText(text, Qt::ElideRight, maxWidth);
            if (made.shown != text)
                made.advance = layOut(laidOut.emplace(made.shown, m_font, device), metrics);
        }
        // As QFontMetrics::horizontalAdvance rounds the same advance.
        made.width = qRound(made.advance);
    }
    if (!laidOut)
        layOut(laidOut.emplace(made.shown, m_font, device), metrics);
    made.glyphs = laidOut->glyphRuns();
    made.inkWidth = laidOut->boundingRect().width();
    // A line that takes glyphs from another font is laid out to that font's height as well: it is
    // drawn as drawText draws it.
    made.plain = !made.shown.contains(kSeparator) && inFont(made.shown);
    m_lines.insert(key, made);
    return made;
}

void RowTextCache::draw(QPainter *painter, const QRect &rect, int flags, const Line &line) const {
    if (line.shown.isEmpty())
        return;
    // Right and bottom alignments are left to drawText.
    if (!line.plain || (flags & (Qt::AlignRight | Qt::AlignBottom | Qt::AlignJustify))) {
        painter->setFont(m_font);
        painter->drawText(rect, flags, line.shown);
        return;
    }
    // The offsets QPainter::drawText gives a single line in a rectangle: centred on its advance,
    // and cut to the rectangle where its ink (centred on its natural width) does not fit in it.
    const bool centred = flags & Qt::AlignHCenter;
    const qreal width = line.inkWidth;
    const qreal y = flags & Qt::AlignVCenter ? (rect.height() - m_lineHeight) / 2 : 0;
    const QRectF bounds(rect.x() + (centred ? (rect.width() - width) / 2 : 0), rect.y() + y, width,
                        m_lineHeight);
    const QPointF at(rect.x() + (centred ? (rect.width() - line.advance) / 2 : 0), rect.y() + y);
    painter->setFont(m_font);
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    for (const QGlyphRun &run : line.glyphs)
        painter->drawGlyphRun(at, run);
    if (clip)
        painter->restore();
}
