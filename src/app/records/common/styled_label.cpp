#include "records/common/styled_label.h"

#include "core/app_theme.h"

#include <QLabel>

QLabel *styledLabel(const QString &text, qreal pixels, QFont::Weight weight, const QColor &colour,
                    QWidget *parent) {
    // The font is set before the label joins `parent`: under the window's style sheet a font
    // change styles the label at once, and again when it is first shown.
    auto *label = new QLabel(text);
    label->setFont(AppTheme::pixelFont(parent ? parent->font() : label->font(), pixels, weight));
    label->setParent(parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
