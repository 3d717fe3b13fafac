#include "widgets/drawer_looks.h"

#include <QPalette>
#include <QWidget>

QFont DrawerLooks::font(const QFont &base, qreal pixels, QFont::Weight weight,
                        qreal letterSpacing) {
    QFont font = AppTheme::pixelFont(base, pixels, weight);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QWidget *DrawerLooks::thinLine(QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, withAlpha(AppTheme::white, 0.10));
    line->setPalette(palette);
    return line;
}
