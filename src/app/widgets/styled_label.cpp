/*
 * Makes a plain label with its own font and text colour, set through the palette rather than a
 * style sheet; `parent` owns it.
 */
#include "widgets/styled_label.h"

#include "core/app_theme.h"

#include <QLabel>

QLabel *styledLabel(const QString &text, qreal pixels, QFont::Weight weight, const QColor &colour,
                    QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::pixelFont(label->font(), pixels, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
