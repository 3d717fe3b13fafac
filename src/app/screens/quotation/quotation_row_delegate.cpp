#include "screens/quotation/quotation_row_delegate.h"

#include "core/app_theme.h"
#include "screens/quotation/quotation_row_view.h"
#include "ui/app_icon.h"
#include "widgets/record_list_parts.h"
#include "widgets/status_badge.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int quotationTile = 40;
constexpr int quotationAmountWidth = 120;
constexpr int quotationLineGap = 3;
constexpr int quotationPillPadX = 8;
constexpr int quotationPillPadY = 2;
constexpr qreal quotationPillPx = 11;

} // namespace

QuotationRowDelegate::QuotationRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::fontSmall, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              AppTheme::pixelFont(RecordListParts::rowFont(AppTheme::fontSmall, false),
                                  quotationPillPx, QFont::Bold)) {
    RecordRowDelegate::Look look = RecordListParts::rowLook(0);
    const int line = QFontMetrics(m_fonts.text.font()).height() + quotationLineGap;
    look.contentHeight = qMax(quotationTile, 3 * line + 4);
    look.padding = QMargins(16, 12, 8, 12);
    setLook(look);
}

void QuotationRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                        const QModelIndex &index,
                                        const QStyleOptionViewItem &) const {
    const std::optional<QuotationRowView> row = RowListModel<QuotationRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFontMetrics bold(m_fonts.bold.font());
    const QFontMetrics text(m_fonts.text.font());
    const QPaintDevice *device = painter->device();
    // Each text laid out once and drawn from its glyphs on every later paint.
    const auto write = [painter, device](RowTextCache &cache, const QRect &box, int flags,
                                         const QString &shown) {
        cache.draw(painter, box, flags, cache.line(shown, box.width(), device));
    };
    const int line = text.height() + quotationLineGap;

    const QRect tile(rect.left(), rect.top() + (rect.height() - quotationTile) / 2, quotationTile,
                     quotationTile);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::quotationTint);
    painter->drawRoundedRect(tile, AppTheme::radius, AppTheme::radius);
    painter->drawPixmap(tile.adjusted(10, 10, -10, -10),
                        AppIcon::pixmap(QStringLiteral("file-text"), AppTheme::billingOrange, 20,
                                        device->devicePixelRatioF()));

    const int amountWidth = qMin(quotationAmountWidth, rect.width() / 4);
    const QRect amount(rect.right() + 1 - amountWidth, rect.top(), amountWidth, rect.height());
    painter->setPen(AppTheme::appBarForeground);
    write(m_fonts.bold, amount, Qt::AlignRight | Qt::AlignVCenter, row->amount);

    const int left = tile.right() + 13;
    const int width = qMax(0, amount.left() - 16 - left);
    int top = rect.top() + (rect.height() - (bold.height() + 2 * line + quotationLineGap)) / 2;

    // The number, then its status pill and job tag while there is room.
    const RowTextCache::Line number = m_fonts.bold.line(row->number, width, device);
    painter->setPen(AppTheme::appBarForeground);
    m_fonts.bold.draw(painter, QRect(left, top, width, bold.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, number);
    int x = left + number.width + 10;
    const QFontMetrics pillMetrics(m_fonts.accent.font());
    const int pillHeight = pillMetrics.height() + 2 * quotationPillPadY;
    const int pillTop = top + (bold.height() - pillHeight) / 2;
    const auto pill = [&](const QString &shown, const QColor &background, const QColor &fore) {
        const RowTextCache::Line laid = m_fonts.accent.line(shown, INT_MAX, device);
        const int pillWidth = laid.width + 2 * quotationPillPadX + 1;
        if (x + pillWidth > left + width)
            return;
        const QRect box(x, pillTop, pillWidth, pillHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(background);
        painter->drawRoundedRect(box, pillHeight / 2.0, pillHeight / 2.0);
        painter->setPen(fore);
        m_fonts.accent.draw(painter, box, Qt::AlignCenter, laid);
        x += pillWidth + 8;
    };
    const StatusBadge::Colors colours = StatusBadge::colorsFor(row->status);
    pill(row->status, colours.background, colours.text);
    if (!row->jobNo.isEmpty())
        pill(row->jobNo, AppTheme::neutralTint, AppTheme::mutedText);

    top += bold.height() + quotationLineGap;
    painter->setPen(AppTheme::appBarForeground);
    write(m_fonts.text, QRect(left, top, width, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
          row->parties);
    top += line;
    painter->setPen(AppTheme::mutedText);
    write(m_fonts.text, QRect(left, top, width, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
          row->summary);
    painter->restore();
}
