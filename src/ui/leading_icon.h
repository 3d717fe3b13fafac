#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;

// An icon before a button's text with room after it: Qt leaves only 4 pixels between a button's
// icon and its text, and a wide glyph then touches the first letter. The icon is one of AppIcon's,
// drawn by its engine (app_icon.cpp) with transparent pixels after the glyph.
namespace LeadingIcon {
inline constexpr int gap = 6;
void set(QAbstractButton *button, const QString &name, const QColor &colour, int size);
} // namespace LeadingIcon
