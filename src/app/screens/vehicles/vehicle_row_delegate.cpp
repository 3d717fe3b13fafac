#include "screens/vehicles/vehicle_row_delegate.h"

#include "core/app_theme.h"
#include "models/vehicle_model.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/row_title_chip.h"
#include "ui/app_icon.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int tileSize = 44;
constexpr int tileIcon = 22;
constexpr int lineGap = RecordListParts::rowLineGap;
constexpr int chipPaddingY = RecordListParts::rowChipPaddingY;
constexpr int vehicleColumnGap = 16;

} // namespace

VehicleRowView VehicleRowView::of(const VehicleModel &vehicle) {
    VehicleRowView row;
    row.id = vehicle.id;
    row.title = vehicle.brand + QLatin1Char(' ') + vehicle.model;
    row.plate = vehicle.numberPlate;
    row.owner = QStringLiteral("Owner: ") + vehicle.customerName;
    row.fuel = QStringLiteral("Fuel: ") + vehicle.fuelType;
    const QString type = vehicle.vehicleType.toLower();
    row.twoWheeler = type == QLatin1String("bike") || type == QLatin1String("scooter");
    return row;
}

void VehicleRowView::search(const VehicleModel &vehicle, SearchKey &key) {
    // displayName(), "Brand Model (plate)", without making it; it holds the plate as well, so
    // whatever the plate holds it holds.
    key.addAnyCase({vehicle.brand, u" ", vehicle.model, u" (", vehicle.numberPlate, u")"});
    key.addAnyCase(vehicle.customerName);
    key.addAnyCase(vehicle.chassisNo);
    key.addAnyCase(vehicle.engineNo);
}

VehicleRowDelegate::VehicleRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::listTextPx, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              RecordListParts::rowFont(AppTheme::chipTextPx, true)) {
    const int chip = QFontMetrics(m_fonts.accent.font()).height() + 2 * chipPaddingY;
    const int content = qMax(QFontMetrics(m_fonts.bold.font()).height(), chip) + lineGap +
                        QFontMetrics(m_fonts.text.font()).height();
    setLook(RecordListParts::rowLook(qMax(tileSize, content)));
}

void VehicleRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                      const QModelIndex &index,
                                      const QStyleOptionViewItem &) const {
    const std::optional<VehicleRowView> row = RowListModel<VehicleRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool twoWheeler = row->twoWheeler;

    // The tile.
    const QRect tile(rect.left(), rect.center().y() - tileSize / 2, tileSize, tileSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(twoWheeler ? AppTheme::vehicleBikeTint : AppTheme::vehicleCarTint);
    painter->drawRoundedRect(tile, 8, 8);
    const QColor iconColour = twoWheeler ? AppTheme::warning : AppTheme::primary;
    const QPixmap icon = AppIcon::pixmap(
        twoWheeler ? QStringLiteral("bike") : QStringLiteral("car"), iconColour, tileIcon);
    painter->drawPixmap(tile.center().x() - tileIcon / 2 + 1, tile.center().y() - tileIcon / 2 + 1,
                        icon);

    const int left = tile.right() + 1 + 12;
    const int width = rect.right() - left;
    if (width <= 0) {
        painter->restore();
        return;
    }
    const QFontMetrics bold(m_fonts.bold.font());
    const QFontMetrics text(m_fonts.text.font());
    const QFontMetrics chipMetrics(m_fonts.accent.font());
    const int chipHeight = chipMetrics.height() + 2 * chipPaddingY;
    const int firstHeight = qMax(bold.height(), chipHeight);
    const int total = firstHeight + lineGap + text.height();
    const int top = rect.center().y() - total / 2;

    // The title, then the plate chip (the chip keeps at least its own width when it can).
    const RowTitleChip first{left, rect.right(), top, firstHeight, bold.height(), chipHeight};
    first.paint(painter, m_fonts.bold, m_fonts.accent, row->title, row->plate,
                AppTheme::neutralTint, AppTheme::mutedText);

    // Owner and fuel side by side; each gives way to the other when narrow.
    const QString &owner = row->owner;
    const QString &fuel = row->fuel;
    painter->setPen(AppTheme::mutedText);
    // Measured for the painter's device (it may round glyphs differently), with a pixel of slack
    // so that a text that fits is never cut.
    const QPaintDevice *device = painter->device();
    const int lineHeight = QFontMetrics(m_fonts.text.font(), device).height();
    const int lineTop = top + firstHeight + lineGap;
    const int fuelWidth = m_fonts.text.line(fuel, INT_MAX, device).width + 1;
    const int ownerRoom = qMax(0, qMin(m_fonts.text.line(owner, INT_MAX, device).width + 1,
                                       width - fuelWidth - vehicleColumnGap));
    m_fonts.text.draw(painter, QRect(left, lineTop, ownerRoom, lineHeight), Qt::AlignLeft,
                      m_fonts.text.line(owner, ownerRoom, device));
    const int fuelLeft = left + ownerRoom + vehicleColumnGap;
    m_fonts.text.draw(painter, QRect(fuelLeft, lineTop, rect.right() - fuelLeft, lineHeight),
                      Qt::AlignLeft, m_fonts.text.line(fuel, rect.right() - fuelLeft, device));
    painter->restore();
}
