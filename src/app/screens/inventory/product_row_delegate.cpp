/*
 * Turns a product into ready-made row texts and search keys, and paints each row as a picture
 * tile, two lines of text and two badges at the right. ProductRowView::of does the formatting
 * once, so painting only measures, shortens and draws. The constructor fixes the row look from the
 * fonts, and paintContent works out its positions again with metrics for the device it paints on.
 * The badges are laid out before the text, because the text gets only the width they leave.
 */
#include "screens/inventory/product_row_delegate.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/product_model.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/row_picture.h"
#include "ui/app_icon.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int productTile = 42;
constexpr int productTileIcon = 22;
constexpr int productBadgeGap = 3;

} // namespace

ProductRowView ProductRowView::of(const ProductModel &product) {
    ProductRowView row;
    row.id = product.id;
    row.name = product.name;
    // A missing picture and one of spaces alone both become an empty string here.
    row.image = product.image.value_or(QString()).trimmed();
    row.stock = QStringLiteral("Stock: ") + QString::number(product.stockQuantity);
    row.lowStock = isLowStock(product.stockQuantity);
    row.unit = QStringLiteral("Unit: ") + product.unit;
    row.code = QStringLiteral("Code: ") + product.productNo;
    row.maker = QStringLiteral("Manufacturer Name: ") + product.manufacturer;
    row.price = MoneyText::rupees(product.salePrice);
    return row;
}

// Takes the bare product fields, not the row's texts, so the labels "Code: " and "Manufacturer
// Name: " are not searchable.
void ProductRowView::search(const ProductModel &product, SearchKey &key) {
    key.addAnyCase(product.name);
    key.addAnyCase(product.productNo);
    key.addAnyCase(product.manufacturer);
}

ProductRowDelegate::ProductRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::listTextPx, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              RecordListParts::rowFont(AppTheme::chipTextPx, true)) {
    // The content height is the tallest of the tile, the two text lines and the two stacked
    // badges. With 20-pixel chips the badges need 2 * 20 + 3 = 43, which beats the 42-pixel tile.
    const int chip =
        QFontMetrics(m_fonts.accent.font()).height() + 2 * RecordListParts::rowChipPaddingY;
    const int lines = QFontMetrics(m_fonts.bold.font()).height() + RecordListParts::rowLineGap +
                      QFontMetrics(m_fonts.text.font()).height();
    setLook(RecordListParts::rowLook(qMax(productTile, qMax(lines, 2 * chip + productBadgeGap))));
}

void ProductRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                      const QModelIndex &index,
                                      const QStyleOptionViewItem &option) const {
    const std::optional<ProductRowView> row = RowListModel<ProductRowView>::rowOf(index);
    // Leaves before save(), so there is nothing to restore; the later returns must each call
    // restore().
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The picture box.
    const QRect tile(rect.left(), rect.center().y() - productTile / 2, productTile, productTile);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::neutralTint);
    painter->drawRoundedRect(tile, 6, 6);
    // The delegate's parent is expected to be the list view, whose viewport goes to the picture
    // painter; with another parent the widget from the style option stands in.
    auto *view = qobject_cast<QAbstractItemView *>(parent());
    QWidget *viewport = view ? view->viewport() : const_cast<QWidget *>(option.widget);
    if (!RowPicture::paint(painter, QRectF(tile), row->image, viewport, false)) {
        const QPixmap icon =
            AppIcon::pixmap(QStringLiteral("wrench"), AppTheme::mutedText, productTileIcon);
        // QRect::center() rounds down for an even size, hence the added 1: in a tile starting at 0
        // the centre is 20, and 20 - 11 + 1 = 10 leaves 10 pixels on either side of the icon.
        painter->drawPixmap(tile.center().x() - productTileIcon / 2 + 1,
                            tile.center().y() - productTileIcon / 2 + 1, icon);
    }

    // QRect::right() is the last pixel inside the tile, so 1 more steps past it before the
    // 12-pixel gap: a tile at 0 puts the text at 54.
    const int left = tile.right() + 1 + 12;
    const int width = rect.right() - left;
    if (width <= 0) {
        painter->restore();
        return;
    }
    const QPaintDevice *device = painter->device();
    const QFontMetrics bold(m_fonts.bold.font(), device);
    const QFontMetrics text(m_fonts.text.font(), device);
    const QFontMetrics chipMetrics(m_fonts.accent.font(), device);
    const int padX = RecordListParts::rowChipPaddingX;
    const int chipHeight = chipMetrics.height() + 2 * RecordListParts::rowChipPaddingY;

    // The badges, right-aligned, stock above unit.
    const int badgeWidth = qMax(m_fonts.accent.line(row->stock, INT_MAX, device).width,
                                m_fonts.accent.line(row->unit, INT_MAX, device).width) +
                           2 * padX + 1;
    const int badgeLeft = rect.right() - badgeWidth;
    const int badgesTop = rect.center().y() - (2 * chipHeight + productBadgeGap) / 2;
    const auto badge = [&](const QString &label, int top, const QColor &fill, const QColor &ink) {
        const QRect box(badgeLeft, top, badgeWidth, chipHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, 4, 4);
        painter->setPen(ink);
        m_fonts.accent.draw(painter, box, Qt::AlignCenter,
                            m_fonts.accent.line(label, badgeWidth - 2 * padX, device));
    };
    badge(row->stock, badgesTop, row->lowStock ? AppTheme::errorTint : AppTheme::successTint,
          row->lowStock ? AppTheme::error : AppTheme::successText);
    badge(row->unit, badgesTop + chipHeight + productBadgeGap, AppTheme::neutralTint,
          AppTheme::mutedText);

    // The name, then the second line: code, manufacturer and price, each giving way at its end.
    const int room = qMax(0, badgeLeft - 12 - left);
    const int total = bold.height() + RecordListParts::rowLineGap + text.height();
    const int top = rect.center().y() - total / 2;
    painter->setPen(AppTheme::appBarForeground);
    m_fonts.bold.draw(painter, QRect(left, top, room, bold.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, m_fonts.bold.line(row->name, room, device));
    int x = left;
    const int lineTop = top + bold.height() + RecordListParts::rowLineGap;
    // Each part takes what the earlier ones left, so the price is the first to be shortened or
    // dropped. With a room of 200 and a code 80 wide, the manufacturer starts 80 + 1 + 16 = 97
    // pixels in and has 103 left.
    for (const QString *part : {&row->code, &row->maker, &row->price}) {
        const int rest = left + room - x;
        if (rest <= 0)
            break;
        const RowTextCache::Line line = m_fonts.text.line(*part, rest, device);
        // The loop holds pointers to the row's own strings, so comparing addresses picks out the
        // price even if another part has the same text.
        painter->setPen(part == &row->price ? AppTheme::appBarForeground : AppTheme::mutedText);
        m_fonts.text.draw(painter, QRect(x, lineTop, line.width + 1, text.height()), Qt::AlignLeft,
                          line);
        x += line.width + 1 + 16;
    }
    painter->restore();
}
