/*
 * Turns a purchase into display texts and paints them as one row. PurchaseRowView::of does the
 * wording, and paintContent takes the finished view from the index and is left with the geometry.
 * Columns are placed from both ends, the tile and number from the left and the total and status
 * from the right, and the supplier block gets what remains between. Each block is centred
 * vertically by its own height.
 */
#include "screens/inventory/purchase_row_delegate.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/purchase_model.h"
#include "records/lists/tiled_row_painter.h"
#include "ui/app_icon.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace {

// Upper limits for the outer columns; paintContent also holds each to a quarter of the row, which
// leaves room for the middle on narrow windows.
constexpr int purchaseNumberWidth = 150;
constexpr int purchaseAmountWidth = 130;
constexpr int purchaseLineGap = 3;
constexpr int purchaseBadgePadX = 10;
constexpr int purchaseBadgePadY = 3;
constexpr qreal purchaseBadgePx = 11.5;

} // namespace

// Leaves canDelete at its default of true, whatever the purchase's status.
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
    // Counts the item entries, not the pieces: four brake pads and one oil filter make 2. A
    // purchase without items reads "0 item(s): " with nothing after it.
    row.items = QString::number(purchase.items.size()) + QStringLiteral(" item(s): ") +
                names.join(QStringLiteral(", "));
    row.total = MoneyText::rupees(purchase.totalAmount);
    row.status = purchase.paymentStatus;
    return row;
}

PurchaseRowDelegate::PurchaseRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(TiledRowPainter::fonts(purchaseBadgePx)) {
    // The look is made from the same fonts and line gap that paintContent measures with, so a
    // change to either has to reach both.
    setLook(TiledRowPainter::look(m_fonts, purchaseLineGap, 0));
}

void PurchaseRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                       const QModelIndex &index,
                                       const QStyleOptionViewItem &) const {
    const std::optional<PurchaseRowView> row = RowListModel<PurchaseRowView>::rowOf(index);
    if (!row)
        return;
    const TiledRowPainter paint(painter, m_fonts);
    const QFontMetrics &bold = paint.bold;
    const QFontMetrics &text = paint.text;
    // One text line together with one gap, the step from line to line.
    const int line = text.height() + purchaseLineGap;

    const QRect tile =
        paint.tile(rect, AppTheme::primaryTint, QStringLiteral("shopping-cart"), AppTheme::primary);

    // The number and date.
    const int numberLeft = tile.right() + 13;
    // A row 800 wide has a quarter of 200, so the column gets its full 150; at 400 wide it gets
    // 100.
    const int numberWidth = qMin(purchaseNumberWidth, qMax(0, rect.width() / 4));
    // The gap contained in line is the one between number and date, so this sum is the exact
    // height of the two.
    const int firstTop = rect.top() + (rect.height() - (bold.height() + line)) / 2;
    painter->setPen(AppTheme::appBarForeground);
    paint.write(m_fonts.bold, QRect(numberLeft, firstTop, numberWidth, bold.height()),
                Qt::AlignLeft | Qt::AlignVCenter, row->number);
    painter->setPen(AppTheme::mutedText);
    paint.write(
        m_fonts.text,
        QRect(numberLeft, firstTop + bold.height() + purchaseLineGap, numberWidth, text.height()),
        Qt::AlignLeft | Qt::AlignVCenter, row->date);

    // The total over the status, at the right.
    const int amountWidth = qMin(purchaseAmountWidth, rect.width() / 4);
    // QRect::right() is the last pixel inside, hence the + 1: a row from 0 that is 800 wide has
    // right() at 799, and a column of 130 starts at 670 and ends flush with the row. The status
    // pill is placed the same way.
    const QRect amount(rect.right() + 1 - amountWidth, rect.top(), amountWidth, rect.height());
    const int badgeHeight = paint.pillHeight(purchaseBadgePadY);
    const int stackTop = rect.top() + (rect.height() - (bold.height() + 4 + badgeHeight)) / 2;
    painter->setPen(AppTheme::appBarForeground);
    paint.write(m_fonts.bold, QRect(amount.left(), stackTop, amount.width(), bold.height()),
                Qt::AlignRight | Qt::AlignVCenter, row->total);
    const int badgeWidth = paint.pillWidth(row->status, purchaseBadgePadX, amount.width());
    paint.statusPill(QRect(amount.right() + 1 - badgeWidth, stackTop + bold.height() + 4,
                           badgeWidth, badgeHeight),
                     row->status, purchaseBadgePadX);

    // The supplier, the telephone and the items, between.
    const int middleLeft = numberLeft + numberWidth + 16;
    // Keeps 16 pixels clear of both neighbours and stops at 0, since a narrow row would otherwise
    // give a negative width.
    const int middleWidth = qMax(0, amount.left() - 16 - middleLeft);
    // Must agree with the branch below that draws the telephone, or the block would sit off
    // centre.
    const int lines = row->mobile.isEmpty() ? 2 : 3;
    int top = rect.top() + (rect.height() - lines * line) / 2;
    painter->setPen(AppTheme::appBarForeground);
    paint.write(m_fonts.text, QRect(middleLeft, top, middleWidth, text.height()),
                Qt::AlignLeft | Qt::AlignVCenter, row->supplier);
    top += line;
    if (!row->mobile.isEmpty()) {
        // The size is in logical pixels; the device's pixel ratio goes to the pixmap so the icon
        // stays sharp on dense screens.
        const int icon = 13;
        painter->drawPixmap(QRect(middleLeft, top + (text.height() - icon) / 2, icon, icon),
                            AppIcon::pixmap(QStringLiteral("phone"), AppTheme::mutedText, icon,
                                            paint.device()->devicePixelRatioF()));
        painter->setPen(AppTheme::mutedText);
        paint.write(m_fonts.text,
                    QRect(middleLeft + icon + 6, top, middleWidth - icon - 6, text.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, row->mobile);
        // Advances only when the telephone was drawn, so otherwise the items move up into its
        // place.
        top += line;
    }
    painter->setPen(AppTheme::mutedText);
    paint.write(m_fonts.text, QRect(middleLeft, top, middleWidth, text.height()),
                Qt::AlignLeft | Qt::AlignVCenter, row->items);
}
