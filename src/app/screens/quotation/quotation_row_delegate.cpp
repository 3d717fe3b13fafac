/*
 * Lays out one row from its two ends inwards: the tile at the left, the amount at the right, and
 * the text block in the width left between them. The constructor prepares the fonts and the row
 * look once, and painting reuses those fonts for measuring and drawing. In the text block, x moves
 * along the first line as the number and pills are placed, while top steps down from line to line.
 */
#include "screens/quotation/quotation_row_delegate.h"

#include "core/app_theme.h"
#include "records/lists/tiled_row_painter.h"
#include "screens/quotation/quotation_row_view.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int quotationAmountWidth = 120;
constexpr int quotationLineGap = 3;
constexpr int quotationPillPadX = 8;
constexpr int quotationPillPadY = 2;
constexpr qreal quotationPillPx = 11;

} // namespace

QuotationRowDelegate::QuotationRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(TiledRowPainter::fonts(quotationPillPx)) {
    // The look takes the same line gap that paintContent adds between its lines, so the row height
    // and the painting must change together.
    setLook(TiledRowPainter::look(m_fonts, quotationLineGap, 4));
}

void QuotationRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                        const QModelIndex &index,
                                        const QStyleOptionViewItem &) const {
    const std::optional<QuotationRowView> row = RowListModel<QuotationRowView>::rowOf(index);
    if (!row)
        return;
    const TiledRowPainter paint(painter, m_fonts);
    const QFontMetrics &bold = paint.bold;
    const QFontMetrics &text = paint.text;
    const int line = text.height() + quotationLineGap;

    const QRect tile = paint.tile(rect, AppTheme::quotationTint, QStringLiteral("file-text"),
                                  AppTheme::billingOrange);

    // At most a quarter of the row: a 400 pixel row gives the amount 100 pixels, a 600 pixel row
    // the full 120.
    const int amountWidth = qMin(quotationAmountWidth, rect.width() / 4);
    const QRect amount(rect.right() + 1 - amountWidth, rect.top(), amountWidth, rect.height());
    painter->setPen(AppTheme::appBarForeground);
    paint.write(m_fonts.bold, amount, Qt::AlignRight | Qt::AlignVCenter, row->amount);

    const int left = tile.right() + 13;
    // Keeps 16 pixels clear before the amount; a very narrow row gives 0 instead of a negative
    // width.
    const int width = qMax(0, amount.left() - 16 - left);
    int top = rect.top() + (rect.height() - (bold.height() + 2 * line + quotationLineGap)) / 2;

    // The number, then its status pill and job tag while there is room.
    const RowTextCache::Line number = m_fonts.bold.line(row->number, width, paint.device());
    painter->setPen(AppTheme::appBarForeground);
    m_fonts.bold.draw(painter, QRect(left, top, width, bold.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, number);
    // With a width of 200 and a number of 120, x starts 130 in: a status pill of 60 ends at 190
    // and fits, x moves to 198, and a job tag of 40 would end at 238 and is left out.
    int x = left + number.width + 10;
    const int pillHeight = paint.pillHeight(quotationPillPadY);
    const int pillTop = top + (bold.height() - pillHeight) / 2;
    // A pill only where it fits whole.
    const auto fits = [&](const QString &shown) {
        const int pillWidth = paint.pillWidth(shown, quotationPillPadX);
        // The null rectangle tells the caller to draw nothing, and x stays put, so a shorter job
        // tag can still take the place of a status that was too wide.
        if (x + pillWidth > left + width)
            return QRect();
        const QRect box(x, pillTop, pillWidth, pillHeight);
        x += pillWidth + 8;
        return box;
    };
    if (const QRect box = fits(row->status); !box.isNull())
        paint.statusPill(box, row->status, quotationPillPadX);
    if (!row->jobNo.isEmpty()) {
        if (const QRect box = fits(row->jobNo); !box.isNull())
            paint.pill(box, row->jobNo, quotationPillPadX, AppTheme::neutralTint,
                       AppTheme::mutedText);
    }

    top += bold.height() + quotationLineGap;
    painter->setPen(AppTheme::appBarForeground);
    paint.write(m_fonts.text, QRect(left, top, width, text.height()),
                Qt::AlignLeft | Qt::AlignVCenter, row->parties);
    top += line;
    painter->setPen(AppTheme::mutedText);
    paint.write(m_fonts.text, QRect(left, top, width, text.height()),
                Qt::AlignLeft | Qt::AlignVCenter, row->summary);
}
