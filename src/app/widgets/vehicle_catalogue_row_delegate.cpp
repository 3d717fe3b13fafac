/*
 * Paints the rows of a vehicle catalogue list and reads paint codes into colours. The constructor
 * measures its two fonts once to fix a common row height, and paintContent then places the
 * optional swatch and the text inside the rectangle it is given. The swatch pushes the text to the
 * right, and the text block is centred in height whether it has one line or two.
 */
#include "widgets/vehicle_catalogue_row_delegate.h"

#include "core/app_theme.h"
#include "records/lists/record_list_parts.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int swatchSize = AppTheme::swatchSize;
constexpr int catalogueLineGap = RecordListParts::rowLineGap;

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QColor VehicleCatalogueRowView::swatchColour(const QString &hexCode) {
    QString digits = hexCode;
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    // Checked digit by digit: the number readers would also take signs and a "0x" prefix.
    const bool hex = std::all_of(digits.cbegin(), digits.cend(), isHexDigit);
    // An empty code passes the digit check, as there is no digit to fail it, and is turned away
    // here by its length.
    if (!hex || (digits.size() != 6 && digits.size() != 8))
        return AppTheme::swatchUnknown;
    const uint value = digits.toUInt(nullptr, 16);
    // "#FF8800" gives an opaque red 255, green 136, blue 0. "80FF8800" is the same colour with an
    // alpha of 128, which is why the longer form goes through fromRgba.
    if (digits.size() == 6)
        return QColor::fromRgb(QRgb(0xFF000000u | value));
    return QColor::fromRgba(QRgb(value));
}

VehicleCatalogueRowDelegate::VehicleCatalogueRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_text(RecordListParts::rowFont(AppTheme::listTextPx, false))
    , m_bold(RecordListParts::rowFont(AppTheme::listTextPx, true)) {
    // Room for two lines is kept even for a row without a subtitle, so the height does not depend
    // on the row's data.
    const int content =
        QFontMetrics(m_bold).height() + catalogueLineGap + QFontMetrics(m_text).height();
    setLook(RecordListParts::rowLook(qMax(swatchSize, content)));
}

QRect VehicleCatalogueRowDelegate::swatchRect(const QRect &content) {
    return QRect(content.left(), content.center().y() - swatchSize / 2, swatchSize, swatchSize);
}

void VehicleCatalogueRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                               const QModelIndex &index,
                                               const QStyleOptionViewItem &) const {
    const std::optional<VehicleCatalogueRowView> row =
        RowListModel<VehicleCatalogueRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    int left = rect.left();
    if (const std::optional<QColor> &swatch = row->swatch) {
        // The ring sits on the circle's edge, half a pixel in, so the circle keeps its size.
        const QRectF circle = QRectF(swatchRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(AppTheme::swatchBorder, 1));
        painter->setBrush(*swatch);
        painter->drawEllipse(circle);
        left += swatchSize + look().spacing;
    }
    // QRect::right() is the last pixel inside, hence the + 1: a left of 0 and a width of 300 give
    // a right of 299.
    const int width = rect.right() + 1 - left;
    // A narrow row may have no room left beside the swatch; the painter's state must still be
    // restored on this way out.
    if (width <= 0) {
        painter->restore();
        return;
    }

    const std::optional<QString> &subtitle = row->subtitle;
    const QFontMetrics bold(m_bold);
    const QFontMetrics text(m_text);
    // Without a subtitle the block is the title alone, which then stands in the middle of the row.
    const int block = bold.height() + (subtitle ? catalogueLineGap + text.height() : 0);
    const int top = rect.center().y() - block / 2;
    painter->setFont(m_bold);
    painter->setPen(AppTheme::appBarForeground);
    painter->drawText(QRect(left, top, width, bold.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      bold.elidedText(row->title, Qt::ElideRight, width));
    if (subtitle) {
        painter->setFont(m_text);
        painter->setPen(AppTheme::mutedText);
        // Measured on the painter (its device may round glyphs differently).
        const QFontMetrics line = painter->fontMetrics();
        painter->drawText(QRect(left, top + bold.height() + catalogueLineGap, width, line.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          line.elidedText(*subtitle, Qt::ElideRight, width));
    }
    painter->restore();
}
