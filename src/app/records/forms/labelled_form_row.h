#pragma once

#include <QString>

class QHBoxLayout;
class QWidget;

// A row of the forms that label their inputs at the side: the label ("rowLabel", 140 pixels
// wide, semi-bold, in the colour token `colourToken`, `top` pixels down so that one line faces
// the middle of the input), then the control.
QHBoxLayout *labelledFormRow(const QString &label, QWidget *control, QWidget *parent,
                             const QString &colourToken, int top);
