/*
 * Shows vehicle sales as separate cards: a heading with a status pill, a column of labelled values
 * and room for the action buttons. A sale is first turned into a row of ready text, whose values
 * pair with the labels by position. The constructor adds up the card's height from the fonts and
 * gaps, and the two paint methods place their parts with the same sums, so a change to one of
 * these must be made in the others. The card's frame goes down first, then the base class's
 * painting over it.
 */
#include "widgets/vehicle_sale_card_delegate.h"

#include "core/app_theme.h"
#include "core/utils/money_text.h"
#include "models/vehicle_sale_model.h"
#include "records/lists/data_table_card.h"
#include "records/lists/record_list_parts.h"
#include "records/lists/status_badge.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// This gap belongs to the row itself: the constructor adds it to the bottom padding and paint
// leaves it uncovered by the card.
constexpr int saleCardGap = 12;  // between two cards
constexpr int cardPaddingX = 16; // inside a card, left and right
constexpr int cardPaddingTop = 14;
constexpr int cardPaddingBottom = 10;
constexpr int headingGap = 2; // between the title and the subtitle
constexpr int dividerGap = 10;
constexpr int saleLineSpacing = 8; // added to each label and value line's text height
constexpr int saleBadgeDot = 6;
constexpr int saleBadgePaddingX = 10;
constexpr int saleBadgePaddingY = 4;
constexpr qreal badgePx = 11.5;

bool contains(const QString &text, const QString &query) {
    return text.contains(query, Qt::CaseInsensitive);
}

} // namespace

const QStringList &VehicleSaleRowView::lineLabels() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // later callers.
    static const QStringList labels{
        QStringLiteral("Customer"),
        QStringLiteral("Registration"),
        QStringLiteral("Sales Price"),
        QStringLiteral("Down Payment"),
        QStringLiteral("Balance Due"),
        QStringLiteral("Payment Mode"),
        QStringLiteral("Free Service Coupons"),
    };
    return labels;
}

VehicleSaleRowView VehicleSaleRowView::of(const VehicleSaleModel &sale) {
    VehicleSaleRowView row;
    row.id = sale.id;
    row.title = sale.vehicleName;
    row.subtitle = sale.billNumber + QStringLiteral(" • ") + sale.saleDate;
    row.status = sale.status;
    // The order must be that of lineLabels, since paintContent joins the two lists by index alone.
    row.values = {
        sale.customerName + QStringLiteral(" (") + sale.customerMobile + QLatin1Char(')'),
        sale.vehicleRegNo,
        MoneyText::rupees(sale.price),
        MoneyText::rupees(sale.downPayment),
        MoneyText::rupees(sale.remainingAmount),
        sale.paymentType,
        QString::number(sale.freeCoupons) + QStringLiteral(" Coupons Included"),
    };
    return row;
}

bool VehicleSaleRowView::matches(const VehicleSaleModel &sale, const QString &query) {
    // Case is ignored and a match in one field is enough. An empty query matches every sale, as
    // any text contains the empty string. The mobile number shown on the card is not searched.
    return contains(sale.billNumber, query) || contains(sale.customerName, query) ||
           contains(sale.vehicleName, query) || contains(sale.vehicleRegNo, query);
}

VehicleSaleCardDelegate::VehicleSaleCardDelegate(QObject *parent)
    : VehicleSaleCardDelegate(VehicleSaleRowView::lineLabels(), parent) {}

VehicleSaleCardDelegate::VehicleSaleCardDelegate(QStringList lineLabels, QObject *parent)
    : RecordRowDelegate(parent)
    , m_labels(std::move(lineLabels))
    , m_title(RecordListParts::rowFont(AppTheme::cardTitlePx, true))
    , m_text(RecordListParts::rowFont(AppTheme::fontSmall, false))
    , m_value(RecordListParts::rowFont(AppTheme::fontSmall, false)) {
    m_value.setWeight(QFont::DemiBold);
    // The badge font starts from m_text, and headerHeight measures it, so it has to be set before
    // the height is worked out below.
    m_badge = AppTheme::pixelFont(m_text, badgePx, QFont::Bold);

    RecordRowDelegate::Look look = RecordListParts::rowLook(0);
    look.actionsBelow = true;
    // The cards stand apart on the page: no divider line between them.
    look.divider = Qt::transparent;
    look.padding =
        QMargins(cardPaddingX, cardPaddingTop, cardPaddingX, cardPaddingBottom + saleCardGap);
    const int buttons = look.iconSize + 2 * look.buttonPadding;
    // From the top: the heading, a gap, a 1-pixel divider, a gap, the lines, the spacing and the
    // buttons. Seven labels thus need the heading plus 21 pixels plus seven line heights, then the
    // spacing and buttons. The size is read from m_labels because the parameter has been moved
    // from.
    look.contentHeight = headerHeight() + 2 * dividerGap + 1 + int(m_labels.size()) * lineHeight() +
                         look.spacing + buttons;
    setLook(look);
}

int VehicleSaleCardDelegate::headerHeight() const {
    // The title and the pill share the first line, so the taller of them sets its height;
    // paintContent repeats this as firstHeight.
    const int title = QFontMetrics(m_title).height();
    const int badge = QFontMetrics(m_badge).height() + 2 * saleBadgePaddingY;
    return qMax(title, badge) + headingGap + QFontMetrics(m_text).height();
}

int VehicleSaleCardDelegate::lineHeight() const {
    return qMax(QFontMetrics(m_text).height(), QFontMetrics(m_value).height()) + saleLineSpacing;
}

void VehicleSaleCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    // The card and its two full-width dividers, under what the row frame paints.
    const QRect row = option.rect;
    // A row 300 high with its top at 0 gives a card from 1 to 287, which leaves the last 12 pixels
    // as the gap to the next card.
    const QRect card(row.left(), row.top() + 1, row.width(), row.height() - 1 - saleCardGap);
    const int top = card.top() + look().padding.top();
    const int buttons = look().iconSize + 2 * look().buttonPadding;
    const int headingDivider = top + headerHeight() + dividerGap;
    // Counted up from the card's bottom edge, past the padding and the buttons, to the middle of
    // the spacing above them.
    const int footerDivider = card.bottom() - cardPaddingBottom - buttons - look().spacing / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(AppTheme::cardBorder, 1));
    painter->setBrush(AppTheme::white);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5),
                             DataTableCard::cornerRadius, DataTableCard::cornerRadius);
    // One pixel is left out at either side so that the divider does not run over the card's
    // border.
    painter->fillRect(QRect(card.left() + 1, headingDivider, card.width() - 2, 1),
                      AppTheme::divider);
    painter->fillRect(QRect(card.left() + 1, footerDivider, card.width() - 2, 1),
                      AppTheme::divider);
    painter->restore();
    // Called last, since the white card would cover the row's content, and after restore, so that
    // the base starts with the painter as it was handed over.
    RecordRowDelegate::paint(painter, option, index);
}

void VehicleSaleCardDelegate::paintContent(QPainter *painter, const QRect &rect,
                                           const QModelIndex &index,
                                           const QStyleOptionViewItem &) const {
    const std::optional<VehicleSaleRowView> row = RowListModel<VehicleSaleRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFontMetrics title(m_title);
    const QFontMetrics badgeMetrics(m_badge);
    const int badgeHeight = badgeMetrics.height() + 2 * saleBadgePaddingY;
    const int firstHeight = qMax(title.height(), badgeHeight);

    // The status pill at the right end of the title line.
    const QString &status = row->status;
    const StatusBadge::Colors colours = StatusBadge::colorsFor(status);
    // Padding, dot, a 6-pixel gap, text, padding and one spare pixel: a text 40 wide gives 10 + 6
    // + 6 + 40 + 10 + 1 = 73. Half the row is the limit, so a long status cannot push out the
    // title.
    const int badgeWidth =
        qMin(rect.width() / 2, saleBadgePaddingX + saleBadgeDot + 6 +
                                   badgeMetrics.horizontalAdvance(status) + saleBadgePaddingX + 1);
    const QRect badge(rect.right() + 1 - badgeWidth, rect.top() + (firstHeight - badgeHeight) / 2,
                      badgeWidth, badgeHeight);
    QColor badgeBorder = colours.text;
    badgeBorder.setAlphaF(0.25f);
    painter->setPen(QPen(badgeBorder, 1));
    painter->setBrush(colours.background);
    const qreal radius = badgeHeight / 2.0;
    painter->drawRoundedRect(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colours.text);
    painter->drawEllipse(QPointF(badge.left() + saleBadgePaddingX + saleBadgeDot / 2.0,
                                 badge.top() + badgeHeight / 2.0),
                         saleBadgeDot / 2.0, saleBadgeDot / 2.0);
    painter->setFont(m_badge);
    painter->setPen(colours.text);
    // The text begins 22 pixels in, past the dot, and ends 10 before the right edge. In a pill 73
    // wide that leaves 41 for a text of 40, so a status is shortened only when the half-row limit
    // applied.
    const QRect badgeText =
        badge.adjusted(saleBadgePaddingX + saleBadgeDot + 6, 0, -saleBadgePaddingX, 0);
    painter->drawText(badgeText, Qt::AlignLeft | Qt::AlignVCenter,
                      badgeMetrics.elidedText(status, Qt::ElideRight, badgeText.width()));

    // The vehicle name, then the bill number and date.
    const int headingRoom = qMax(0, badge.left() - 12 - rect.left());
    painter->setFont(m_title);
    painter->setPen(AppTheme::appBarForeground);
    // The title gets what the pill leaves, less 12 pixels: in a row 300 wide with a pill of 73
    // that is 215. It is centred on the first line, which may be taller than the title.
    painter->drawText(QRect(rect.left(), rect.top() + (firstHeight - title.height()) / 2,
                            headingRoom, title.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      title.elidedText(row->title, Qt::ElideRight, headingRoom));
    painter->setFont(m_text);
    painter->setPen(AppTheme::mutedText);
    const QFontMetrics text = painter->fontMetrics();
    const int subtitleTop = rect.top() + firstHeight + headingGap;
    painter->drawText(QRect(rect.left(), subtitleTop, rect.width(), text.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      text.elidedText(row->subtitle, Qt::ElideRight, rect.width()));

    // The label and value lines.
    int lineTop = rect.top() + headerHeight() + 2 * dividerGap + 1;
    // Labels share one column of fixed width, narrowed to half the row when space is short, so the
    // values line up.
    const int labelWidth = qMin(DataTableCard::labelColumnWidth, rect.width() / 2);
    const int valueLeft = rect.left() + labelWidth;
    const int valueRoom = qMax(0, rect.right() + 1 - valueLeft);
    const QStringList &labels = m_labels;
    for (int line = 0; line < labels.size(); ++line) {
        const QRect box(rect.left(), lineTop, rect.width(), lineHeight());
        painter->setFont(m_text);
        painter->setPen(AppTheme::label);
        painter->drawText(
            QRect(box.left(), box.top(), labelWidth - 8, box.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(labels.at(line), Qt::ElideRight, labelWidth - 8));
        painter->setFont(m_value);
        painter->setPen(AppTheme::appBarForeground);
        // value() gives an empty text past the end of the list, so a label without a matching
        // value is drawn with nothing beside it.
        const QString value = row->values.value(line);
        painter->drawText(QRect(valueLeft, box.top(), valueRoom, box.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(value, Qt::ElideRight, valueRoom));
        // The same step as in the constructor's sum, so the last line ends where the spacing above
        // the buttons begins.
        lineTop += lineHeight();
    }
    painter->restore();
}
