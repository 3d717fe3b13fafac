#include "screens/inventory/purchase_row_delegate.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/purchase_model.h"
#include "ui/app_icon.h"
#include "widgets/record_list_parts.h"
#include "widgets/status_badge.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace {

constexpr int purchaseTile = 40;
constexpr int purchaseNumberWidth = 150;
constexpr int purchaseAmountWidth = 130;
constexpr int purchaseLineGap = 3;
constexpr int purchaseBadgePadX = 10;
constexpr int purchaseBadgePadY = 3;
constexpr qreal purchaseBadgePx = 11.5;

} // namespace

PurchaseRowView PurchaseRowView::of(const PurchaseModel &purchase) {
    PurchaseRowView row;
    row.id = purchase.id;
    row.number = purchase.purchaseNo;
    row.date = QStringLiteral("Date: ") + purchase.date;
    row.supplier = QStringLiteral("Supplier Name: ") + purchase.supplierName;
    row.mobile = purchase.mobile.value_or(QString());
    QStringList names;
    for (const PurchaseItem &item : purchase.items)
        names << item.name + QStringLiteral(" (x") + QString::number(item.qty) + QLatin1Char(')');
    row.items = QString::number(purchase.items.size()) + QStringLiteral(" item(s): ") +
                names.join(QStringLiteral(", "));
    row.total = MoneyText::rupees(purchase.totalAmount);
    row.status = purchase.paymentStatus;
    return row;
}

PurchaseRowDelegate::PurchaseRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::fontSmall, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              AppTheme::pixelFont(RecordListParts::rowFont(AppTheme::fontSmall, false),
                                  purchaseBadgePx, QFont::Bold)) {
    RecordRowDelegate::Look look = RecordListParts::rowLook(0);
    const int line = QFontMetrics(m_fonts.text.font()).height() + purchaseLineGap;
    look.contentHeight = qMax(purchaseTile, 3 * line);
    look.padding = QMargins(16, 12, 8, 12);
    setLook(look);
}

void PurchaseRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                       const QModelIndex &index,
                                       const QStyleOptionViewItem &) const {
    const std::optional<PurchaseRowView> row = RowListModel<PurchaseRowView>::rowOf(index);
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
    const int line = text.height() + purchaseLineGap;

    // The tile.
    const QRect tile(rect.left(), rect.top() + (rect.height() - purchaseTile) / 2, purchaseTile,
                     purchaseTile);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::primaryTint);
    painter->drawRoundedRect(tile, AppTheme::radius, AppTheme::radius);
    painter->drawPixmap(tile.adjusted(10, 10, -10, -10),
                        AppIcon::pixmap(QStringLiteral("shopping-cart"), AppTheme::primary, 20,
                                        painter->device()->devicePixelRatioF()));

    // The number and date.
    const int numberLeft = tile.right() + 13;
    const int numberWidth = qMin(purchaseNumberWidth, qMax(0, rect.width() / 4));
    const int firstTop = rect.top() + (rect.height() - (bold.height() + line)) / 2;
    painter->setPen(AppTheme::appBarForeground);
    write(m_fonts.bold, QRect(numberLeft, firstTop, numberWidth, bold.height()),
          Qt::AlignLeft | Qt::AlignVCenter, row->number);
    painter->setPen(AppTheme::mutedText);
    write(m_fonts.text,
          QRect(numberLeft, firstTop + bold.height() + purchaseLineGap, numberWidth, text.height()),
          Qt::AlignLeft | Qt::AlignVCenter, row->date);

    // The total over the status, at the right.
    const int amountWidth = qMin(purchaseAmountWidth, rect.width() / 4);
    const QRect amount(rect.right() + 1 - amountWidth, rect.top(), amountWidth, rect.height());
    const QFontMetrics badgeMetrics(m_fonts.accent.font());
    const int badgeHeight = badgeMetrics.height() + 2 * purchaseBadgePadY;
    const int stackTop = rect.top() + (rect.height() - (bold.height() + 4 + badgeHeight)) / 2;
    painter->setPen(AppTheme::appBarForeground);
    write(m_fonts.bold, QRect(amount.left(), stackTop, amount.width(), bold.height()),
          Qt::AlignRight | Qt::AlignVCenter, row->total);
    const StatusBadge::Colors colours = StatusBadge::colorsFor(row->status);
    const int badgeWidth =
        qMin(amount.width(),
             m_fonts.accent.line(row->status, INT_MAX, device).width + 2 * purchaseBadgePadX + 1);
    const QRect badge(amount.right() + 1 - badgeWidth, stackTop + bold.height() + 4, badgeWidth,
                      badgeHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colours.background);
    painter->drawRoundedRect(badge, badgeHeight / 2.0, badgeHeight / 2.0);
    painter->setPen(colours.text);
    // Centred in the badge, cut to its inside.
    const RowTextCache::Line status =
        m_fonts.accent.line(row->status, badge.width() - 2 * purchaseBadgePadX + 2, device);
    m_fonts.accent.draw(painter, badge, Qt::AlignCenter, status);

    // The supplier, the telephone and the items, between.
    const int middleLeft = numberLeft + numberWidth + 16;
    const int middleWidth = qMax(0, amount.left() - 16 - middleLeft);
    const int lines = row->mobile.isEmpty() ? 2 : 3;
    int top = rect.top() + (rect.height() - lines * line) / 2;
    painter->setPen(AppTheme::appBarForeground);
    write(m_fonts.text, QRect(middleLeft, top, middleWidth, text.height()),
          Qt::AlignLeft | Qt::AlignVCenter, row->supplier);
    top += line;
    if (!row->mobile.isEmpty()) {
        const int icon = 13;
        painter->drawPixmap(QRect(middleLeft, top + (text.height() - icon) / 2, icon, icon),
                            AppIcon::pixmap(QStringLiteral("phone"), AppTheme::mutedText, icon,
                                            painter->device()->devicePixelRatioF()));
        painter->setPen(AppTheme::mutedText);
        write(m_fonts.text,
              QRect(middleLeft + icon + 6, top, middleWidth - icon - 6, text.height()),
              Qt::AlignLeft | Qt::AlignVCenter, row->mobile);
        top += line;
    }
    painter->setPen(AppTheme::mutedText);
    write(m_fonts.text, QRect(middleLeft, top, middleWidth, text.height()),
          Qt::AlignLeft | Qt::AlignVCenter, row->items);
    painter->restore();
}
