#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Gives `widget` the fixed height `height` and lets the layouts above it (card, column, scroll
// area) take it at once. Left to the event queue, each layout above settles in a round of its
// own, and a paint already waiting in the queue paints the page again between two of them: a
// list that grows or shrinks by one row would be painted twice. Does nothing when the height is
// the one it has.
inline void setFixedHeightNow(QWidget *widget, int height) {
    if (widget->minimumHeight() == height && widget->maximumHeight() == height)
        return;
    widget->setFixedHeight(height);
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        QCoreApplication::sendPostedEvents(up, QEvent::LayoutRequest);
}
