#pragma once

#include <QFont>

class QColor;
class QLabel;
class QString;
class QWidget;

// A label in the given pixel size, weight and text colour (the colour through the palette, so a
// style sheet of the page can still override it).
QLabel *styledLabel(const QString &text, qreal pixels, QFont::Weight weight, const QColor &colour,
                    QWidget *parent);
