/*
 * Shows service bookings as two-line rows. ServiceLineRow::of turns a booking into ready-made
 * texts, the model uses it to build its rows, and the delegate reads a row back by index and
 * paints it. Painting works from both ends inward: the tile on the left and the charge on the
 * right are placed first, and the job number, badges and subtitle share what is left between them.
 * The constructor and paintContent add up the same line heights, so they must change together.
 */
#include "screens/users/service_line_delegate.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/service_model.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/status_badge.h"
#include "ui/app_icon.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int lineTileSize = 40;
constexpr int lineTileIcon = 20;
constexpr int serviceLineGap = RecordListParts::rowLineGap;
constexpr int serviceBadgePaddingX = 10;
constexpr int serviceBadgePaddingY = 3;
constexpr int serviceBadgeDot = 6;
constexpr int badgeGap = 6;
constexpr int serviceGap = 8;

} // namespace

ServiceLineRow ServiceLineRow::of(const ServiceModel &service) {
    ServiceLineRow row;
    row.id = service.id;
    row.jobNo = service.jobNo;
    row.serviceType = service.serviceType;
    row.status = service.status;
    // The labels are always written, so an empty customer or date leaves its label with nothing
    // after it.
    row.subtitle = service.vehicleName + QStringLiteral(" • Customer: ") + service.customerName +
                   QStringLiteral(" • Date: ") + service.serviceDate;
    // The amount shown is the booking's estimated cost.
    row.charge = MoneyText::rupees(service.estimatedCost);
    return row;
}

ServiceLineModel::ServiceLineModel(QObject *parent)
    : RecordListModel<ServiceModel, ServiceLineRow>(Description{&ServiceLineRow::of, {}, nullptr},
                                                    parent) {}

ServiceLineDelegate::ServiceLineDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::listTextPx, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              RecordListParts::rowFont(AppTheme::chipTextPx, false)) {
    setActions(false, false, false);
    setCheckable(false);
    // The accent font here is the badge font; its height plus 3 pixels above and below makes the
    // badge, which can be taller than the bold job number beside it.
    const int badge = QFontMetrics(m_fonts.accent.font()).height() + 2 * serviceBadgePaddingY;
    const int content = qMax(QFontMetrics(m_fonts.bold.font()).height(), badge) + serviceLineGap +
                        QFontMetrics(m_fonts.text.font()).height();
    RecordRowDelegate::Look look = RecordListParts::rowLook(qMax(lineTileSize, content));
    // There is no padding at the sides, only 10 pixels above and below.
    look.padding = QMargins(0, 10, 0, 10);
    setLook(look);
}

int ServiceLineDelegate::paintBadge(QPainter *painter, int left, int centreY, int right,
                                    const QString &text) const {
    // Paddings, dot and gap take 20 + 6 + 6 = 32 pixels, so a badge needs more than that. With
    // less, nothing is drawn and `left` comes back unchanged.
    const int room = right - left - 2 * serviceBadgePaddingX - serviceBadgeDot - badgeGap;
    if (room <= 0)
        return left;
    const RowTextCache::Line shown = m_fonts.accent.line(text, room);
    const int height = QFontMetrics(m_fonts.accent.font()).height() + 2 * serviceBadgePaddingY;
    // The half-pixel shift and the height less 1 put the one-pixel border on pixel centres, so it
    // is drawn crisp and not spread over two rows of pixels.
    const QRectF box(left + 0.5, centreY - height / 2.0 + 0.5,
                     2 * serviceBadgePaddingX + serviceBadgeDot + badgeGap + shown.width,
                     height - 1.0);
    // The colours are chosen by the text itself, so the service type and the status go through the
    // same lookup. The text colour also serves the dot and, at a quarter of its strength, the
    // border.
    const StatusBadge::Colors colours = StatusBadge::colorsFor(text);
    QColor border = colours.text;
    border.setAlphaF(0.25f);
    painter->setPen(QPen(border, 1));
    painter->setBrush(colours.background);
    painter->drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colours.text);
    painter->drawEllipse(
        QPointF(box.left() + serviceBadgePaddingX + serviceBadgeDot / 2.0, box.center().y()),
        serviceBadgeDot / 2.0, serviceBadgeDot / 2.0);
    painter->setPen(colours.text);
    const QRect textRect(int(box.left()) + serviceBadgePaddingX + serviceBadgeDot + badgeGap,
                         int(box.top()), shown.width, int(box.height()));
    m_fonts.accent.draw(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    // For a badge at 100 with 50 pixels of text, the box runs from 100.5 to 182.5 and the result
    // is 183, the first free pixel.
    return int(box.right()) + 1;
}

void ServiceLineDelegate::paintContent(QPainter *painter, const QRect &rect,
                                       const QModelIndex &index,
                                       const QStyleOptionViewItem &) const {
    const std::optional<ServiceLineRow> row = RowListModel<ServiceLineRow>::rowOf(index);
    if (!row)
        return;
    // The render hint, pens and brushes set below must not leak into whatever is painted next, so
    // each way out from here on has to call restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRect tile(rect.left(), rect.center().y() - lineTileSize / 2, lineTileSize, lineTileSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::primaryTint);
    painter->drawRoundedRect(tile, 8, 8);
    // The centre of a 40-pixel tile at 0 rounds down to 19; 19 - 10 + 1 = 10 leaves an equal
    // margin on both sides of the 20-pixel icon.
    painter->drawPixmap(tile.center().x() - lineTileIcon / 2 + 1,
                        tile.center().y() - lineTileIcon / 2 + 1,
                        AppIcon::pixmap(QStringLiteral("wrench"), AppTheme::primary, lineTileIcon));

    // The charge at the right end keeps its whole width.
    const QFontMetrics bold(m_fonts.bold.font());
    const RowTextCache::Line charge = m_fonts.bold.line(row->charge);
    const QRect chargeRect(rect.right() - charge.width, rect.top(), charge.width, rect.height());
    painter->setPen(AppTheme::appBarForeground);
    m_fonts.bold.draw(painter, chargeRect, Qt::AlignRight | Qt::AlignVCenter, charge);

    // In a rect from 0 to 599 with a 60-pixel charge, the texts run from 39 + 1 + 12 = 52 to 539 -
    // 12 = 527.
    const int left = tile.right() + 1 + 12;
    const int right = chargeRect.left() - 12;
    if (right <= left) {
        painter->restore();
        return;
    }
    const QFontMetrics text(m_fonts.text.font());
    const int badgeHeight = QFontMetrics(m_fonts.accent.font()).height() + 2 * serviceBadgePaddingY;
    const int firstHeight = qMax(bold.height(), badgeHeight);
    const int total = firstHeight + serviceLineGap + text.height();
    const int top = rect.center().y() - total / 2;

    // The job number may take all the room between the tile and the charge; the badges get only
    // what it leaves.
    const RowTextCache::Line jobNo = m_fonts.bold.line(row->jobNo, right - left);
    painter->setPen(AppTheme::appBarForeground);
    const QRect jobRect(left, top + (firstHeight - bold.height()) / 2, jobNo.width, bold.height());
    m_fonts.bold.draw(painter, jobRect, Qt::AlignLeft | Qt::AlignVCenter, jobNo);
    const int badgeCentre = top + firstHeight / 2;
    // With an 80-pixel job number at 52, the type's badge starts at 140; if its text is 30 wide it
    // ends at 203 and the status starts at 211. When the type finds no room, the status, starting
    // further right, finds none either.
    const int afterType =
        paintBadge(painter, jobRect.right() + 1 + serviceGap, badgeCentre, right, row->serviceType);
    paintBadge(painter, afterType + serviceGap, badgeCentre, right, row->status);

    const QPaintDevice *device = painter->device();
    // The subtitle is measured and laid out for the device being painted on, so its height and its
    // shortening agree with each other.
    const int lineHeight = QFontMetrics(m_fonts.text.font(), device).height();
    painter->setPen(AppTheme::mutedText);
    m_fonts.text.draw(painter,
                      QRect(left, top + firstHeight + serviceLineGap, right - left, lineHeight),
                      Qt::AlignLeft, m_fonts.text.line(row->subtitle, right - left, device));
    painter->restore();
}
