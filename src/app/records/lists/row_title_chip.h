#pragma once

#include <QColor>
#include <QString>

class QPainter;
class RowTextCache;

// The first line of the painted rows that carry a chip after their title. The title, bold and in
// the panels' dark text, is cut to leave the chip its own width where it can; the chip follows 8
// pixels on (cut to the room left, none when there is no room or no text), on `fill` in `ink`.
// Both are centred in the line `lineHeight` high from `top`, between `left` and `right`.
struct RowTitleChip {
    int left = 0;
    int right = 0;
    int top = 0;
    int lineHeight = 0;
    int titleHeight = 0; // the bold font's height
    int chipHeight = 0;  // the chip font's height and its padding

    void paint(QPainter *painter, RowTextCache &titles, RowTextCache &chips, const QString &title,
               const QString &chip, const QColor &fill, const QColor &ink) const;
};
