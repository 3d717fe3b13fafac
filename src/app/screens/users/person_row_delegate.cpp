/*
 * Paints people rows and works out how tall their content is. The constructor measures the fonts
 * and sets one content height that holds the fullest row of the chosen layout, so a row without a
 * tag or e-mail is as tall as one with both. paintContent reads the row, draws the avatar and
 * places the texts around the middle of the rect from the same heights, so a change to one sum has
 * to be made in the other too. drawChip and drawIconText return the width they used, which the
 * Tile layout adds up to find where the next piece starts.
 */
#include "screens/users/person_row_delegate.h"

#include "core/app_theme.h"
#include "records/lists/record_list_parts.h"
#include "ui/app_icon.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int avatarSize = 40;
constexpr int iconSize = 14;
constexpr int iconGap = 4;
constexpr int personLineGap = RecordListParts::rowLineGap;
constexpr int personChipPaddingX = RecordListParts::rowChipPaddingX;
constexpr int personChipPaddingY = RecordListParts::rowChipPaddingY;

} // namespace

PersonRowDelegate::PersonRowDelegate(PersonListKind::RowLayout layout, bool addressLine,
                                     QObject *parent)
    : RecordRowDelegate(parent)
    , m_layout(layout)
    , m_addressLine(addressLine)
    , m_fonts(RecordListParts::rowFont(AppTheme::listTextPx, false),
              RecordListParts::rowFont(AppTheme::listTextPx, true),
              RecordListParts::rowFont(AppTheme::chipTextPx, true)) {
    const int name = QFontMetrics(m_fonts.bold.font()).height();
    int content = 0;
    if (m_layout == PersonListKind::RowLayout::Tile) {
        content = qMax(name, chipHeight()) + personLineGap + qMax(lineHeight(), chipHeight());
        if (m_addressLine)
            content += personLineGap + lineHeight();
    } else {
        content = qMax(name + personLineGap + chipHeight(), 2 * lineHeight() + personLineGap);
    }
    setLook(RecordListParts::rowLook(qMax(avatarSize, content)));
}

int PersonRowDelegate::chipHeight() const {
    return QFontMetrics(m_fonts.accent.font()).height() + 2 * personChipPaddingY;
}

int PersonRowDelegate::lineHeight() const {
    // With a small font the icon is taller than the text, and the line must hold both.
    return qMax(QFontMetrics(m_fonts.text.font()).height(), iconSize);
}

int PersonRowDelegate::drawChip(QPainter *painter, int left, int centreY, const QString &text,
                                const QColor &background, int maxWidth) const {
    // The paddings alone would fill the space, so nothing is drawn and 0 tells the caller that no
    // width was used.
    if (maxWidth <= 2 * personChipPaddingX)
        return 0;
    const RowTextCache::Line shown = m_fonts.accent.line(text, maxWidth - 2 * personChipPaddingX);
    const int width = shown.width + 2 * personChipPaddingX;
    const QRect chip(left, centreY - chipHeight() / 2, width, chipHeight());
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRoundedRect(chip, 4, 4);
    painter->setPen(AppTheme::primary);
    m_fonts.accent.draw(painter, chip, Qt::AlignCenter, shown);
    return width;
}

int PersonRowDelegate::drawIconText(QPainter *painter, int left, int centreY, const QString &icon,
                                    const QString &text, int maxWidth) const {
    if (maxWidth <= iconSize)
        return 0;
    // The pixmap is asked for at the device's pixel ratio, so the icon stays sharp on a scaled
    // display.
    painter->drawPixmap(QRect(left, centreY - iconSize / 2, iconSize, iconSize),
                        AppIcon::pixmap(icon, AppTheme::mutedIcon, iconSize,
                                        painter->device()->devicePixelRatioF()));
    const int textLeft = left + iconSize + iconGap;
    const RowTextCache::Line shown = m_fonts.text.line(text, maxWidth - iconSize - iconGap);
    const int width = shown.width;
    painter->setPen(AppTheme::mutedIcon);
    m_fonts.text.draw(painter, QRect(textLeft, centreY - lineHeight() / 2, width + 1, lineHeight()),
                      Qt::AlignLeft | Qt::AlignVCenter, shown);
    // A text 100 pixels wide gives 14 + 4 + 100 = 118. The spare pixel in the text's rect is not
    // counted.
    return iconSize + iconGap + width;
}

void PersonRowDelegate::drawAvatar(QPainter *painter, const QRect &rect,
                                   const PersonRowView &row) const {
    // The hint is not reset here, so the rounded chips painted after the avatar are smoothed by it
    // as well.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(row.avatarBackground);
    painter->drawEllipse(rect);
    painter->setPen(AppTheme::primary);
    m_fonts.bold.draw(painter, rect, Qt::AlignCenter, m_fonts.bold.line(row.avatarText));
}

void PersonRowDelegate::paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                                     const QStyleOptionViewItem &) const {
    const std::optional<PersonRowView> row = RowListModel<PersonRowView>::rowOf(index);
    if (!row)
        return;
    const int centre = rect.center().y();
    // QRect's centre rounds down: for a rect from 0 to 39 it is 19, and 19 - 20 + 1 = 0 puts the
    // avatar level with the top.
    drawAvatar(painter, QRect(rect.left(), centre - avatarSize / 2 + 1, avatarSize, avatarSize),
               *row);
    const int left = rect.left() + avatarSize + look().spacing;
    // right() is the last pixel inside the rect, so the + 1 is needed to get a width.
    const int width = rect.right() + 1 - left;
    if (width <= 0)
        return;

    const QString &name = row->name;
    const std::optional<QString> &tag = row->tag;
    const std::optional<QString> &email = row->email;
    const QString &mobile = row->mobile;
    const QFontMetrics boldMetrics(m_fonts.bold.font());
    const int nameHeight = boldMetrics.height();

    if (m_layout == PersonListKind::RowLayout::Tile) {
        const int first = qMax(nameHeight, chipHeight());
        const int second = qMax(lineHeight(), chipHeight());
        const int block =
            first + personLineGap + second + (m_addressLine ? personLineGap + lineHeight() : 0);
        const int top = centre - block / 2;

        // Name and pill.
        const std::optional<QString> &pill = row->namePill;
        const int pillWidth = pill ? m_fonts.accent.line(*pill).width + 2 * personChipPaddingX : 0;
        // The pill's full width is set aside first, so a long name is shortened before the pill
        // is. In 300 pixels with an 80-pixel pill the name gets 212; a name only 100 wide puts the
        // pill at 108, right behind it.
        const int nameRoom = pill ? qMax(0, width - pillWidth - 8) : width;
        const RowTextCache::Line shownName = m_fonts.bold.line(name, nameRoom);
        const int nameWidth = shownName.width;
        painter->setPen(AppTheme::black);
        m_fonts.bold.draw(painter, QRect(left, top, nameWidth + 1, first),
                          Qt::AlignLeft | Qt::AlignVCenter, shownName);
        if (pill)
            drawChip(painter, left + nameWidth + 8, top + first / 2, *pill, AppTheme::primaryTint,
                     width - nameWidth - 8);

        // Tag, e-mail, mobile.
        const int lineCentre = top + first + personLineGap + second / 2;
        // Each piece gets what the earlier ones left, so the mobile is the first to lose room. In
        // 300 pixels, a 50-pixel chip and a 168-pixel e-mail move x to 62 and then 242, which
        // leaves 58 for the phone icon and number.
        int x = left;
        const int end = left + width;
        if (tag)
            x += drawChip(painter, x, lineCentre, *tag, AppTheme::neutralTint, end - x) + 12;
        if (email)
            x += drawIconText(painter, x, lineCentre, QStringLiteral("mail"), *email, end - x) + 12;
        drawIconText(painter, x, lineCentre, QStringLiteral("phone"), mobile, end - x);

        // A row without an address draws an empty text here; its name and subtitle stay at the
        // same height as in its neighbours.
        if (m_addressLine) {
            const int lineTop = top + first + personLineGap + second + personLineGap;
            painter->setPen(AppTheme::mutedIcon);
            m_fonts.text.draw(painter, QRect(left, lineTop, width, lineHeight()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              m_fonts.text.line(row->address.value_or(QString()), width));
        }
        return;
    }

    // Columns: the name column takes 2 shares of the width, the contact column 3.
    const int gap = look().spacing;
    // The gap comes off before the split: a width of 412 with a gap of 12 gives 400 * 2 / 5 = 160
    // for the name and 240 for the contact, which starts at 172.
    const int nameColumn = qMax(0, (width - gap) * 2 / 5);
    const int contactLeft = left + nameColumn + gap;
    const int contactWidth = qMax(0, left + width - contactLeft);

    // Without a tag the name is centred alone; with one, the name and chip are centred as a block.
    const int nameBlock = nameHeight + (tag ? personLineGap + chipHeight() : 0);
    const int nameTop = centre - nameBlock / 2;
    painter->setPen(AppTheme::black);
    m_fonts.bold.draw(painter, QRect(left, nameTop, nameColumn, nameHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, m_fonts.bold.line(name, nameColumn));
    if (tag)
        drawChip(painter, left, nameTop + nameHeight + personLineGap + chipHeight() / 2, *tag,
                 AppTheme::avatarTint, nameColumn);

    const int lines = email ? 2 : 1;
    const int contactBlock = lines * lineHeight() + (lines - 1) * personLineGap;
    // This is the middle of the first line, not its top. With 16-pixel lines and a gap of 4, two
    // lines sit 10 pixels above and 10 below the row's centre; a single line sits on the centre
    // itself.
    int lineCentre = centre - contactBlock / 2 + lineHeight() / 2;
    if (email) {
        drawIconText(painter, contactLeft, lineCentre, QStringLiteral("mail"), *email,
                     contactWidth);
        lineCentre += lineHeight() + personLineGap;
    }
    drawIconText(painter, contactLeft, lineCentre, QStringLiteral("phone"), mobile, contactWidth);
}
