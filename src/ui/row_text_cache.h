#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <climits>

class QPaintDevice;
class QPainter;
class QRect;

// The texts of painted list rows in one font, each cut to a width and laid out once, so that a
// row painted again (every repaint, a scroll back, a search that shows it again) shapes no text.
// Entries are kept by the text itself and the width, so a changed record never finds a stale one;
// the cache empties itself when it outgrows a few screens of rows.
class RowTextCache {
public:
    struct Line {
        QString shown;     // the text, cut with an ellipsis at the right where it does not fit
        int width = 0;     // the advance of `shown`, as QFontMetrics::horizontalAdvance gives it
        qreal advance = 0; // the same, unrounded
        // `shown` laid out once, its top left at the origin: shaped once for its advance and its
        // drawing alike.
        QList<QGlyphRun> glyphs;
        qreal inkWidth = 0; // the laid-out line's natural width
        bool plain = true;  // false: the line needs more than the font's own glyphs and height
    };

    explicit RowTextCache(const QFont &font = {});

    const QFont &font() const { return m_font; }
    // A new font empties the cache.
    void setFont(const QFont &font);

    // `text` as QFontMetrics::elidedText(text, Qt::ElideRight, maxWidth) gives it, with its width;
    // measured for `device` where one is given (QFontMetrics(font, device)).
    Line line(const QString &text, int maxWidth = INT_MAX, const QPaintDevice *device = nullptr);
    // Draws the line where and as QPainter::drawText(rect, flags, line.shown) would (one line;
    // `flags` an alignment), in the cache's font and the painter's pen.
    void draw(QPainter *painter, const QRect &rect, int flags, const Line &line) const;

    int size() const { return int(m_lines.size()); }
    void clear() { m_lines.clear(); }

private:
    // Whether the font has a glyph of its own for every character of `text`.
    bool inFont(const QString &text) const;

    struct Key {
        QString text;
        int maxWidth;
        int dpi; // the device's, 0 for none
        bool operator==(const Key &other) const {
            return maxWidth == other.maxWidth && dpi == other.dpi && text == other.text;
        }
    };
    friend size_t qHash(const Key &key, size_t seed) {
        return qHashMulti(seed, key.text, key.maxWidth, key.dpi);
    }

    QFont m_font;
    qreal m_lineHeight = 0;
    QHash<Key, Line> m_lines;
};
