/*
 * Turns a service into the strings its list row shows and the texts its search looks in, then
 * paints that row. ServiceRowView::of() prepares the strings beforehand, so the chip filter and
 * the painting work on the view and not on the model. The delegate fixes the row height from the
 * same two fonts and line gap that paintContent() later uses to place the lines, so a change to
 * one needs the other.
 */
#include "screens/services/service_row_delegate.h"

#include "core/app_theme.h"
#include "models/service_model.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_icon.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int serviceTileSize = 44;
constexpr int serviceTileIcon = 22;
constexpr int serviceSmallIcon = 14;
constexpr int serviceColumnGap = 16;

} // namespace

ServiceRowView ServiceRowView::of(const ServiceModel &service) {
    ServiceRowView row;
    row.id = service.id;
    row.jobNo = service.jobNo;
    row.customerLine = QStringLiteral("Customer: ") + service.customerName +
                       QStringLiteral(" \u2022 ") + service.vehicleName;
    row.category = service.repairCategory;
    row.assigneeLine = service.assignedToName + QStringLiteral(" \u2022 ") + service.serviceDate;
    // Lower-cased here because isFree() and passesChip() compare with lower-case words: "Paid"
    // becomes "paid" and passes chip 1.
    row.type = service.serviceType.toLower();
    return row;
}

void ServiceRowView::search(const ServiceModel &service, SearchKey &key) {
    key.addAnyCase(service.jobNo);
    key.addAnyCase(service.customerName);
    key.addAnyCase(service.vehicleName);
    // The plate is optional, so a service without one is found by its other texts only.
    if (service.numberPlate)
        key.addAnyCase(*service.numberPlate);
    key.addAnyCase(service.repairCategory);
}

bool ServiceRowView::passesChip(const ServiceRowView &row, int chip) {
    switch (chip) {
    case 1:
        return row.type == QLatin1String("paid");
    case 2:
        return row.type == QLatin1String("free");
    // Chip 0 lands here, and so does an index without a case: no row is hidden.
    default:
        return true;
    }
}

ServiceRowDelegate::ServiceRowDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_fonts(RecordListParts::rowFont(AppTheme::listTextPx, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true)) {
    // The content is as high as one bold line, the gap and one plain line, but no lower than the
    // tile: text of 38 pixels gives 44, text of 50 gives 50.
    const int content = QFontMetrics(m_fonts.bold.font()).height() + RecordListParts::rowLineGap +
                        QFontMetrics(m_fonts.text.font()).height();
    setLook(RecordListParts::rowLook(qMax(serviceTileSize, content)));
}

void ServiceRowDelegate::paintContent(QPainter *painter, const QRect &rect,
                                      const QModelIndex &index,
                                      const QStyleOptionViewItem &) const {
    // An index without a row paints nothing. The return comes before save(), so there is no
    // painter state to restore.
    const std::optional<ServiceRowView> row = RowListModel<ServiceRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool free = row->isFree();

    const QRect tile(rect.left(), rect.center().y() - serviceTileSize / 2, serviceTileSize,
                     serviceTileSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(free ? AppTheme::warningTint : AppTheme::successTint);
    painter->drawRoundedRect(tile, 8, 8);
    const QPixmap icon =
        AppIcon::pixmap(free ? QStringLiteral("sparkles") : QStringLiteral("wrench"),
                        free ? AppTheme::warning : AppTheme::success, serviceTileIcon);
    // QRect::center() rounds down for an even size, hence the 1: in a tile from 0 to 43 the centre
    // is 21, and 21 - 11 + 1 = 11 leaves 11 pixels on both sides of the 22-pixel icon.
    painter->drawPixmap(tile.center().x() - serviceTileIcon / 2 + 1,
                        tile.center().y() - serviceTileIcon / 2 + 1, icon);

    // QRect::right() is the last pixel inside the tile, so 1 steps past it and 12 is the gap: a
    // tile starting at 0 puts the text at 56.
    const int left = tile.right() + 1 + 12;
    const int width = rect.right() - left;
    // With no room for text only the tile is painted; this exit has to undo save() too.
    if (width <= 0) {
        painter->restore();
        return;
    }
    // Measured for the device painted on, so the line heights follow its resolution and not the
    // default one.
    const QPaintDevice *device = painter->device();
    const int boldHeight = QFontMetrics(m_fonts.bold.font(), device).height();
    const int textHeight = QFontMetrics(m_fonts.text.font(), device).height();
    const int total = boldHeight + RecordListParts::rowLineGap + textHeight;
    const int top = rect.center().y() - total / 2;
    const int lowerTop = top + boldHeight + RecordListParts::rowLineGap;

    // Two columns: the job and customer take a little more than half.
    const int firstWidth = (width - serviceColumnGap) * 11 / 20;
    // With a width of 416 the first column gets 400 * 11 / 20 = 220, the second starts 236 after
    // left and has 180 pixels.
    const int secondLeft = left + firstWidth + serviceColumnGap;
    const int secondWidth = rect.right() - secondLeft;

    painter->setPen(AppTheme::appBarForeground);
    m_fonts.bold.draw(painter, QRect(left, top, firstWidth, boldHeight), Qt::AlignLeft,
                      m_fonts.bold.line(row->jobNo, firstWidth, device));
    painter->setPen(AppTheme::mutedText);
    m_fonts.text.draw(painter, QRect(left, lowerTop, firstWidth, textHeight), Qt::AlignLeft,
                      m_fonts.text.line(row->customerLine, firstWidth, device));

    // The second column is dropped unless more than the icon and its 6-pixel gap fits, which keeps
    // textWidth above zero.
    if (secondWidth > serviceSmallIcon + 6) {
        const int textLeft = secondLeft + serviceSmallIcon + 6;
        const int textWidth = rect.right() - textLeft;
        const auto iconAt = [&](const QString &name, int lineTop, int lineHeight) {
            painter->drawPixmap(secondLeft, lineTop + (lineHeight - serviceSmallIcon) / 2,
                                AppIcon::pixmap(name, AppTheme::mutedIcon, serviceSmallIcon));
        };
        // The category is drawn in the plain font beside the bold job number, so its icon is
        // centred on textHeight and not on boldHeight.
        iconAt(QStringLiteral("wrench"), top, textHeight);
        painter->setPen(AppTheme::appBarForeground);
        m_fonts.text.draw(painter, QRect(textLeft, top, textWidth, textHeight), Qt::AlignLeft,
                          m_fonts.text.line(row->category, textWidth, device));
        iconAt(QStringLiteral("user"), lowerTop, textHeight);
        painter->setPen(AppTheme::mutedText);
        m_fonts.text.draw(painter, QRect(textLeft, lowerTop, textWidth, textHeight), Qt::AlignLeft,
                          m_fonts.text.line(row->assigneeLine, textWidth, device));
    }
    painter->restore();
}
