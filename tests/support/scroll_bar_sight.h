#pragma once

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

// What a user sees of a wide view's sideways scroll bar in the page that scrolls the view up and
// down.
namespace ScrollBarSight {

// The page: the nearest scroll area around `view`.
inline QScrollArea *pageOf(QWidget *view) {
    for (QWidget *up = view->parentWidget(); up; up = up->parentWidget())
        if (auto *page = qobject_cast<QScrollArea *>(up))
            return page;
    return nullptr;
}

// A sideways scroll bar under `root` with somewhere to go that the page shows whole; null when
// none does.
inline QScrollBar *inSight(QWidget *root, QWidget *view) {
    QScrollArea *page = pageOf(view);
    if (!page)
        return nullptr;
    const QWidget *port = page->viewport();
    for (QScrollBar *bar : root->findChildren<QScrollBar *>()) {
        if (bar->orientation() != Qt::Horizontal || !bar->isVisible() ||
            bar->maximum() <= bar->minimum())
            continue;
        const QRect placed(bar->mapTo(port, QPoint(0, 0)), bar->size());
        if (port->rect().contains(placed))
            return bar;
    }
    return nullptr;
}

} // namespace ScrollBarSight
