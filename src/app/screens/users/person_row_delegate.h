#pragma once

#include "screens/users/person_list_page.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QFont>

// Paints one people row from its PersonRowView (RowListModel::rowOf), in the kind's layout:
// - Tile: the avatar, the name in bold with its pill, then the tag chip, the mail icon and
//   e-mail and the phone icon and mobile on one line, then the address cut with an ellipsis;
// - Columns: the avatar, the name over its tag (2 shares of the width), the mail icon and e-mail
//   over the phone icon and mobile (3 shares).
// Each icon stands right before its text. Sizes are pixels. Texts are laid out once per font and
// width (RowTextCache): painting a row again shapes nothing.
class PersonRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    PersonRowDelegate(PersonListKind::RowLayout layout, bool addressLine,
                      QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    int chipHeight() const;
    int lineHeight() const;
    // Draws a chip at `left`, centred on `centreY`; gives its width.
    int drawChip(QPainter *painter, int left, int centreY, const QString &text,
                 const QColor &background, int maxWidth) const;
    // Draws the icon and its text at `left`, centred on `centreY`; gives their width.
    int drawIconText(QPainter *painter, int left, int centreY, const QString &icon,
                     const QString &text, int maxWidth) const;
    void drawAvatar(QPainter *painter, const QRect &rect, const PersonRowView &row) const;

    PersonListKind::RowLayout m_layout;
    bool m_addressLine;
    RowFonts m_fonts;
};
