#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// Paints a record's picture into `box` from the image cache: true when it was painted. A picture
// the cache lacks is asked for (once per address) and `repaint` updated when it arrives.
namespace RowPicture {
bool paint(QPainter *painter, const QRectF &box, const QString &address, QWidget *repaint,
           bool circular);
} // namespace RowPicture
