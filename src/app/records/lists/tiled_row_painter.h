#pragma once

#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QFontMetrics>
#include <QString>
#include <climits>

class QColor;
class QPaintDevice;
class QPainter;
class QRect;

// What the billing rows (invoices, quotations, purchases) paint alike: a tinted tile with an
// icon at the left, texts laid out once in the row's fonts, and rounded pills (a status, a tag).
// A painter of one row's content: it saves the painter, turns antialiasing on and restores the
// painter when it goes.
class TiledRowPainter {
public:
    static constexpr int tileSize = 40;

    // The fonts of such a row: the small plain text, the bold list text, and the pills' bold text
    // at `pillPx`.
    static RowFonts fonts(qreal pillPx);
    // The rows' look with room for the tile and three lines of plain text `lineGap` apart (and
    // `extra` pixels more).
    static RecordRowDelegate::Look look(const RowFonts &fonts, int lineGap, int extra);

    TiledRowPainter(QPainter *painter, const RowFonts &fonts);
    ~TiledRowPainter();
    TiledRowPainter(const TiledRowPainter &) = delete;
    TiledRowPainter &operator=(const TiledRowPainter &) = delete;

    QPainter *painter() const { return m_painter; }
    const QPaintDevice *device() const { return m_device; }

    // `shown` cut to the box's width, in the painter's pen; each text laid out once and drawn
    // from its glyphs on every later paint.
    void write(RowTextCache &cache, const QRect &box, int flags, const QString &shown) const;
    // The tile, centred at the left of `rect`: `fill` with the icon `iconName` in `ink`.
    QRect tile(const QRect &rect, const QColor &fill, const QString &iconName,
               const QColor &ink) const;

    // A pill's height and the width it needs for `shown` with `padX` at each side (at most
    // `maxWidth`).
    int pillHeight(int padY) const;
    int pillWidth(const QString &shown, int padX, int maxWidth = INT_MAX) const;
    // A rounded pill filling `box`, `shown` centred in `ink` and cut to its inside.
    void pill(const QRect &box, const QString &shown, int padX, const QColor &fill,
              const QColor &ink) const;
    // The same in a status's badge colours.
    void statusPill(const QRect &box, const QString &status, int padX) const;

    const QFontMetrics bold;
    const QFontMetrics text;
    const QFontMetrics accent;

private:
    QPainter *m_painter;
    const RowFonts &m_fonts;
    const QPaintDevice *m_device;
};
