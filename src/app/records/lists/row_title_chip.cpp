/*
 * Measures the chip first, cuts the title to the width that leaves, then places the chip by the
 * width the title really took.
 */
#include "records/lists/row_title_chip.h"

#include "core/app_theme.h"
#include "records/lists/record_list_parts.h"
#include "ui/row_text_cache.h"

#include <QPainter>

void RowTitleChip::paint(QPainter *painter, RowTextCache &titles, RowTextCache &chips,
                         const QString &title, const QString &chip, const QColor &fill,
                         const QColor &ink) const {
    const int padX = RecordListParts::rowChipPaddingX;
    const int chipWanted = chips.line(chip).width + 2 * padX;
    // The 8 is the gap before the chip. Gap and padding are held back even for an empty chip, and
    // qMax keeps the limit from going negative in a narrow row.
    const RowTextCache::Line shownTitle =
        titles.line(title, qMax(0, right - left - chipWanted - 8));
    painter->setPen(AppTheme::appBarForeground);
    const QRect titleRect(left, top + (lineHeight - titleHeight) / 2, shownTitle.width,
                          titleHeight);
    titles.draw(painter, titleRect, Qt::AlignLeft | Qt::AlignVCenter, shownTitle);
    // QRect::right() is left + width - 1, hence the 1: a title at 10 and 50 wide puts the chip at
    // 68.
    const int chipLeft = titleRect.right() + 1 + 8;
    const int chipRoom = right - chipLeft - 2 * padX;
    if (chip.isEmpty() || chipRoom <= 0)
        return;
    const RowTextCache::Line shown = chips.line(chip, chipRoom);
    const QRect box(chipLeft, top + (lineHeight - chipHeight) / 2, shown.width + 2 * padX,
                    chipHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, 4, 4);
    painter->setPen(ink);
    chips.draw(painter, box, Qt::AlignCenter, shown);
}
