/*
 * Gives row painters a shared set of drawing steps over one QPainter. The static functions prepare
 * the fonts and the row's look; an instance then lives for the painting of one row's content, and
 * its texts go through the row's caches for the painter's device. A caller sizes a pill with
 * pillWidth and pillHeight, builds the box and hands it to pill or statusPill with the same padX.
 */
#include "records/lists/tiled_row_painter.h"

#include "core/app_theme.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/status_badge.h"
#include "ui/app_icon.h"

#include <QColor>
#include <QPainter>
#include <QRect>

RowFonts TiledRowPainter::fonts(qreal pillPx) {
    const QFont small = RecordListParts::rowFont(AppTheme::fontSmall, false);
    return RowFonts(small, RecordListParts::rowFont(AppTheme::listTextPx, true),
                    AppTheme::pixelFont(small, pillPx, QFont::Bold));
}

RecordRowDelegate::Look TiledRowPainter::look(const RowFonts &fonts, int lineGap, int extra) {
    RecordRowDelegate::Look look = RecordListParts::rowLook(0);
    const int line = QFontMetrics(fonts.text.font()).height() + lineGap;
    look.contentHeight = qMax(tileSize, 3 * line + extra);
    look.padding = QMargins(16, 12, 8, 12);
    return look;
}

// Both the painter and `fonts` are kept by address and must outlive this object. The save here is
// matched by the destructor's restore, so saves a caller makes in between must be restored before
// it goes.
TiledRowPainter::TiledRowPainter(QPainter *painter, const RowFonts &fonts)
    : bold(fonts.bold.font())
    , text(fonts.text.font())
    , accent(fonts.accent.font())
    , m_painter(painter)
    , m_fonts(fonts)
    , m_device(painter->device()) {
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing);
}

TiledRowPainter::~TiledRowPainter() {
    m_painter->restore();
}

void TiledRowPainter::write(RowTextCache &cache, const QRect &box, int flags,
                            const QString &shown) const {
    cache.draw(m_painter, box, flags, cache.line(shown, box.width(), m_device));
}

QRect TiledRowPainter::tile(const QRect &rect, const QColor &fill, const QString &iconName,
                            const QColor &ink) const {
    const QRect tile(rect.left(), rect.top() + (rect.height() - tileSize) / 2, tileSize, tileSize);
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(fill);
    m_painter->drawRoundedRect(tile, AppTheme::radius, AppTheme::radius);
    // Ten pixels off each side of the 40-pixel tile leave 20, the size the icon is asked for; the
    // device's pixel ratio is passed along for the pixmap.
    m_painter->drawPixmap(tile.adjusted(10, 10, -10, -10),
                          AppIcon::pixmap(iconName, ink, 20, m_device->devicePixelRatioF()));
    return tile;
}

int TiledRowPainter::pillHeight(int padY) const {
    return accent.height() + 2 * padY;
}

int TiledRowPainter::pillWidth(const QString &shown, int padX, int maxWidth) const {
    // INT_MAX asks for the uncut text. Without a cap, a text 50 wide with a padX of 8 gives 67.
    return qMin(maxWidth, m_fonts.accent.line(shown, INT_MAX, m_device).width + 2 * padX + 1);
}

void TiledRowPainter::pill(const QRect &box, const QString &shown, int padX, const QColor &fill,
                           const QColor &ink) const {
    const qreal radius = box.height() / 2.0;
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(fill);
    m_painter->drawRoundedRect(box, radius, radius);
    m_painter->setPen(ink);
    // The 2 gives the text a little slack: a box of 67 with a padX of 8 allows 53, so a text of 50
    // is not cut.
    m_fonts.accent.draw(m_painter, box, Qt::AlignCenter,
                        m_fonts.accent.line(shown, box.width() - 2 * padX + 2, m_device));
}

void TiledRowPainter::statusPill(const QRect &box, const QString &status, int padX) const {
    const StatusBadge::Colors colours = StatusBadge::colorsFor(status);
    pill(box, status, padX, colours.background, colours.text);
}
