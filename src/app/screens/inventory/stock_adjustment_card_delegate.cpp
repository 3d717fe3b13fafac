#include "screens/inventory/stock_adjustment_card_delegate.h"

#include "core/app_theme.h"
#include "models/stock_adjustment_model.h"
#include "widgets/data_table_card.h"
#include "widgets/record_list_parts.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int adjustmentGap = 12;
constexpr int adjustmentPadX = 16;
constexpr int adjustmentPadTop = 14;
constexpr int adjustmentPadBottom = 10;
constexpr int adjustmentDividerGap = 10;
constexpr int adjustmentLineSpacing = 8;
constexpr int adjustmentBadgePadX = 10;
constexpr int adjustmentBadgePadY = 4;

} // namespace

const QStringList &StockAdjustmentRowView::lineLabels() {
    static const QStringList labels{QStringLiteral("Quantity"), QStringLiteral("Reason"),
                                    QStringLiteral("Adjusted By")};
    return labels;
}

StockAdjustmentRowView StockAdjustmentRowView::of(const StockAdjustmentModel &adjustment) {
    StockAdjustmentRowView row;
    row.id = adjustment.id;
    row.title = adjustment.productName;
    row.subtitle = adjustment.reference + QStringLiteral(" • ") + adjustment.date;
    row.badge = adjustment.type;
    row.values = {QStringLiteral("+") + QString::number(adjustment.quantity) +
                      QStringLiteral(" Units"),
                  adjustment.reason, adjustment.adjustedBy};
    return row;
}

StockAdjustmentCardDelegate::StockAdjustmentCardDelegate(QObject *parent)
    : RecordRowDelegate(parent)
    , m_title(RecordListParts::rowFont(AppTheme::cardTitlePx, true))
    , m_text(RecordListParts::rowFont(AppTheme::fontSmall, false))
    , m_value(RecordListParts::rowFont(AppTheme::fontSmall, false)) {
    m_value.setWeight(QFont::DemiBold);
    m_badge = AppTheme::pixelFont(m_text, AppTheme::chipTextPx, QFont::Bold);
    RecordRowDelegate::Look look = RecordListParts::rowLook(0);
    look.actionsBelow = true;
    look.divider = Qt::transparent;
    look.padding = QMargins(adjustmentPadX, adjustmentPadTop, adjustmentPadX,
                            adjustmentPadBottom + adjustmentGap);
    const int buttons = look.iconSize + 2 * look.buttonPadding;
    look.contentHeight = headerHeight() + 2 * adjustmentDividerGap + 1 +
                         int(StockAdjustmentRowView::lineLabels().size()) * lineHeight() +
                         look.spacing + buttons;
    setLook(look);
}

int StockAdjustmentCardDelegate::headerHeight() const {
    const int badge = QFontMetrics(m_badge).height() + 2 * adjustmentBadgePadY;
    return qMax(QFontMetrics(m_title).height(), badge) + 2 + QFontMetrics(m_text).height();
}

int StockAdjustmentCardDelegate::lineHeight() const {
    return QFontMetrics(m_text).height() + adjustmentLineSpacing;
}

void StockAdjustmentCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    const QRect row = option.rect;
    const QRect card(row.left(), row.top() + 1, row.width(), row.height() - 1 - adjustmentGap);
    const int divider = card.top() + look().padding.top() + headerHeight() + adjustmentDividerGap;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(AppTheme::cardBorder, 1));
    painter->setBrush(AppTheme::white);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5),
                             DataTableCard::cornerRadius, DataTableCard::cornerRadius);
    painter->fillRect(QRect(card.left() + 1, divider, card.width() - 2, 1), AppTheme::divider);
    painter->restore();
    RecordRowDelegate::paint(painter, option, index);
}

void StockAdjustmentCardDelegate::paintContent(QPainter *painter, const QRect &rect,
                                               const QModelIndex &index,
                                               const QStyleOptionViewItem &) const {
    const std::optional<StockAdjustmentRowView> row =
        RowListModel<StockAdjustmentRowView>::rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFontMetrics title(m_title);
    const QFontMetrics text(m_text);
    const QFontMetrics badgeMetrics(m_badge);
    const int badgeHeight = badgeMetrics.height() + 2 * adjustmentBadgePadY;
    const int first = qMax(title.height(), badgeHeight);
    const int badgeWidth = badgeMetrics.horizontalAdvance(row->badge) + 2 * adjustmentBadgePadX;
    const QRect badge(rect.right() + 1 - badgeWidth, rect.top() + (first - badgeHeight) / 2,
                      badgeWidth, badgeHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::accent);
    painter->drawRoundedRect(badge, badgeHeight / 2.0, badgeHeight / 2.0);
    painter->setFont(m_badge);
    painter->setPen(AppTheme::white);
    painter->drawText(badge, Qt::AlignCenter, row->badge);

    const int room = qMax(0, badge.left() - 12 - rect.left());
    painter->setFont(m_title);
    painter->setPen(AppTheme::appBarForeground);
    painter->drawText(QRect(rect.left(), rect.top(), room, first), Qt::AlignLeft | Qt::AlignVCenter,
                      title.elidedText(row->title, Qt::ElideRight, room));
    painter->setFont(m_text);
    painter->setPen(AppTheme::mutedText);
    painter->drawText(QRect(rect.left(), rect.top() + first + 2, rect.width(), text.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      text.elidedText(row->subtitle, Qt::ElideRight, rect.width()));

    int top = rect.top() + headerHeight() + 2 * adjustmentDividerGap + 1;
    const int labelWidth = qMin(DataTableCard::labelColumnWidth, rect.width() / 2);
    const int valueRoom = qMax(0, rect.width() - labelWidth);
    const QStringList &labels = StockAdjustmentRowView::lineLabels();
    for (int line = 0; line < labels.size(); ++line) {
        painter->setFont(m_text);
        painter->setPen(AppTheme::label);
        painter->drawText(QRect(rect.left(), top, labelWidth - 8, lineHeight()),
                          Qt::AlignLeft | Qt::AlignVCenter, labels.at(line));
        painter->setFont(m_value);
        painter->setPen(AppTheme::appBarForeground);
        painter->drawText(
            QRect(rect.left() + labelWidth, top, valueRoom, lineHeight()),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(m_value).elidedText(row->values.value(line), Qt::ElideRight, valueRoom));
        top += lineHeight();
    }
    painter->restore();
}
