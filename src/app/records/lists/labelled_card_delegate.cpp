/*
 * Draws a list row as a bordered card and reserves its height ahead of painting. The constructor
 * sets the fonts, derives the content height from them and hands it to the base class with
 * setLook(). paint() draws the frame and the divider, and paintContent() the texts of the row that
 * m_rowOf finds. Both measure with the same helpers and gaps as the constructor, so a changed
 * vertical step has to be changed in all three or the texts leave their reserved place.
 */
#include "records/lists/labelled_card_delegate.h"

#include "core/app_theme.h"
#include "records/lists/data_table_card.h"
#include "records/lists/record_list_parts.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int cardGap = 12;
constexpr int cardPadX = 16;
constexpr int cardPadTop = 14;
constexpr int cardPadBottom = 10;
constexpr int cardDividerGap = 10;
constexpr int cardLineSpacing = 8;
constexpr int cardBadgePadX = 10;
constexpr int cardBadgePadY = 4;

} // namespace

LabelledCardDelegate::LabelledCardDelegate(QStringList labels, RowOf rowOf, PillColours pillColours,
                                           QObject *parent)
    : RecordRowDelegate(parent)
    , m_labels(std::move(labels))
    , m_rowOf(rowOf)
    , m_pillColours(pillColours)
    , m_title(RecordListParts::rowFont(AppTheme::cardTitlePx, true))
    , m_text(RecordListParts::rowFont(AppTheme::fontSmall, false))
    , m_value(RecordListParts::rowFont(AppTheme::fontSmall, false)) {
    m_value.setWeight(QFont::DemiBold);
    // Derived from m_text, and measured by headerHeight() below, so the fonts must all be ready
    // before the height is summed.
    m_badge = AppTheme::pixelFont(m_text, AppTheme::chipTextPx, QFont::Bold);
    RecordRowDelegate::Look look = RecordListParts::rowLook(0);
    look.actionsBelow = true;
    look.divider = Qt::transparent;
    // The row is taller than its card by cardGap at the bottom, so the bottom padding carries that
    // gap too: 10 + 12 = 22.
    look.padding = QMargins(cardPadX, cardPadTop, cardPadX, cardPadBottom + cardGap);
    const int buttons = look.iconSize + 2 * look.buttonPadding;
    // Gap, one pixel of divider, gap, then the lines: three labels at a line height of 24 take 20
    // + 1 + 72 = 93. Without labels there is no divider either, so nothing is reserved.
    const int lines =
        m_labels.isEmpty() ? 0 : 2 * cardDividerGap + 1 + int(m_labels.size()) * lineHeight();
    look.contentHeight = headerHeight() + lines + look.spacing + buttons;
    setLook(look);
}

int LabelledCardDelegate::headerHeight() const {
    const int badge = QFontMetrics(m_badge).height() + 2 * cardBadgePadY;
    // The taller of title and pill sets the first line, with the subtitle 2 pixels below: a title
    // of 20, a pill of 24 and a subtitle of 16 give 42.
    return qMax(QFontMetrics(m_title).height(), badge) + 2 + QFontMetrics(m_text).height();
}

int LabelledCardDelegate::lineHeight() const {
    return QFontMetrics(m_text).height() + cardLineSpacing;
}

void LabelledCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    const QRect row = option.rect;
    // A row 200 high gives a card of 187 that starts 1 pixel down, which leaves the 12 pixels of
    // cardGap free beneath it.
    const QRect card(row.left(), row.top() + 1, row.width(), row.height() - 1 - cardGap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(AppTheme::cardBorder, 1));
    painter->setBrush(AppTheme::white);
    // The half pixel inset puts the centre of the 1 pixel pen in the middle of a pixel, so the
    // antialiased border stays sharp and inside the card.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5),
                             DataTableCard::cornerRadius, DataTableCard::cornerRadius);
    if (!m_labels.isEmpty()) {
        const int divider = card.top() + look().padding.top() + headerHeight() + cardDividerGap;
        painter->fillRect(QRect(card.left() + 1, divider, card.width() - 2, 1), AppTheme::divider);
    }
    painter->restore();
    // Comes after the card, whose white fill would cover anything the base class had drawn before
    // it, and after restore(), so that the base gets the painter as it was handed in.
    RecordRowDelegate::paint(painter, option, index);
}

void LabelledCardDelegate::paintContent(QPainter *painter, const QRect &rect,
                                        const QModelIndex &index,
                                        const QStyleOptionViewItem &) const {
    const std::optional<LabelledCardRow> row = m_rowOf(index);
    if (!row)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFontMetrics title(m_title);
    const QFontMetrics text(m_text);
    const QFontMetrics badgeMetrics(m_badge);
    const int badgeHeight = badgeMetrics.height() + 2 * cardBadgePadY;
    // Counts the pill's height even for a row without one, because the row height was fixed in the
    // constructor for every row alike.
    const int first = qMax(title.height(), badgeHeight);
    int room = rect.width();
    if (!row->badge.isEmpty()) {
        const int badgeWidth = badgeMetrics.horizontalAdvance(row->badge) + 2 * cardBadgePadX;
        // QRect::right() is the last pixel inside, hence the + 1: with left 16 and width 300 it is
        // 315, and a pill 60 wide starts at 256.
        const QRect badge(rect.right() + 1 - badgeWidth, rect.top() + (first - badgeHeight) / 2,
                          badgeWidth, badgeHeight);
        const auto [ink, fill] = m_pillColours(row->badge);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(badge, badgeHeight / 2.0, badgeHeight / 2.0);
        painter->setFont(m_badge);
        painter->setPen(ink);
        painter->drawText(badge, Qt::AlignCenter, row->badge);
        // The title ends 12 pixels before the pill, 256 - 12 - 16 = 228 in that case; a pill wider
        // than the row leaves 0, not a negative width.
        room = qMax(0, badge.left() - 12 - rect.left());
    }
    painter->setFont(m_title);
    painter->setPen(AppTheme::appBarForeground);
    painter->drawText(QRect(rect.left(), rect.top(), room, first), Qt::AlignLeft | Qt::AlignVCenter,
                      title.elidedText(row->title, Qt::ElideRight, room));
    painter->setFont(m_text);
    painter->setPen(AppTheme::mutedText);
    painter->drawText(QRect(rect.left(), rect.top() + first + 2, rect.width(), text.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      text.elidedText(row->subtitle, Qt::ElideRight, rect.width()));

    int top = rect.top() + headerHeight() + 2 * cardDividerGap + 1;
    // Narrow cards split evenly: 240 wide gives 120 to the label and 120 to the value, while 400
    // wide gives 140 and 260.
    const int labelWidth = qMin(DataTableCard::labelColumnWidth, rect.width() / 2);
    const int valueRoom = qMax(0, rect.width() - labelWidth);
    for (int line = 0; line < m_labels.size(); ++line) {
        painter->setFont(m_text);
        painter->setPen(AppTheme::label);
        painter->drawText(QRect(rect.left(), top, labelWidth - 8, lineHeight()),
                          Qt::AlignLeft | Qt::AlignVCenter, m_labels.at(line));
        painter->setFont(m_value);
        painter->setPen(AppTheme::appBarForeground);
        // value() answers an empty string past the end, so a row with fewer values than labels
        // shows blanks; values beyond the last label are not drawn.
        painter->drawText(
            QRect(rect.left() + labelWidth, top, valueRoom, lineHeight()),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(m_value).elidedText(row->values.value(line), Qt::ElideRight, valueRoom));
        top += lineHeight();
    }
    painter->restore();
}
