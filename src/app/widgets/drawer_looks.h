#pragma once

#include "core/app_theme.h"

#include <QColor>
#include <QFont>

class QWidget;

// The drawer's own looks, shared by its pieces: the off-white of its texts and icons, its fonts
// and the thin lines between its blocks.
struct DrawerLooks {
    static constexpr QColor offWhite = AppTheme::border;

    static QColor withAlpha(const QColor &colour, qreal opacity) {
        return AppTheme::withAlpha(colour, opacity);
    }
    // Sizes are pixels.
    static QFont font(const QFont &base, qreal pixels, QFont::Weight weight,
                      qreal letterSpacing = 0);
    // A thin white line at 10 % opacity between the brand block, the list and the footer.
    static QWidget *thinLine(QWidget *parent);
};
