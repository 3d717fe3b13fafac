#include "widgets/styled_label.h"

#include <QLabel>

QLabel *styledLabel(const QString &text, qreal points, QFont::Weight weight, const QColor &colour,
                    QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
