/*
 * Reads and rearranges the order in which Tab moves, with Qt's own focus chain as the only record
 * of it; the one thing added is a mark kept as a widget property. A question about a scope goes
 * from initial to chain, which walks the window's ring and filters it by what can take Tab at that
 * moment, so the scope must already be showing. orderAfter looks at focus policy alone and
 * therefore also works on widgets that are still hidden.
 */
#include "ui/tab_stops.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {

constexpr const char *kInitialFocusProperty = "initialFocus";

bool isInput(const QWidget *widget) {
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
        qobject_cast<const QAbstractSpinBox *>(widget))
        return true;
    // A read-only editor only displays text, so the first keys typed would be lost in it.
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

// isVisible is false while any ancestor is hidden, so nothing inside an unshown panel passes. The
// mask comparison accepts StrongFocus, which includes TabFocus, and refuses ClickFocus.
bool takesTab(const QWidget *widget) {
    return widget && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

} // namespace

namespace TabStops {

void markInitial(QWidget *widget, bool marked) {
    if (widget)
        widget->setProperty(kInitialFocusProperty, marked);
}

bool passesOn(const QWidget *widget) {
    const auto *area = qobject_cast<const QScrollArea *>(widget);
    const QWidget *content = area ? area->widget() : nullptr;
    if (!content)
        return false;
    // The search is recursive, so a stop inside a nested scroll area is found directly and the
    // nested area itself need not count.
    const QList<QWidget *> inside = content->findChildren<QWidget *>();
    return std::any_of(inside.cbegin(), inside.cend(), [](const QWidget *child) {
        return takesTab(child) && !qobject_cast<const QScrollArea *>(child);
    });
}

bool stopsAt(const QWidget *widget) {
    return takesTab(widget) && !passesOn(widget);
}

QList<QWidget *> chain(QWidget *scope) {
    QList<QWidget *> stops;
    if (!scope)
        return stops;
    // The chain is a ring over the whole window; the part inside `scope` is what Tab walks there.
    for (QWidget *at = scope->nextInFocusChain(); at && at != scope; at = at->nextInFocusChain()) {
        if (scope->isAncestorOf(at) && stopsAt(at) && !stops.contains(at))
            stops.append(at);
    }
    return stops;
}

void orderAfter(QWidget *after, const QList<QWidget *> &sections) {
    if (!after)
        return;
    const auto reachable = [](const QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    };
    // Qt keeps the order only between widgets that take Tab.
    QWidget *previous = after;
    // Walks backwards round the ring; arriving at `after` again means that no widget in the window
    // takes Tab, so there is nothing to attach to.
    while (previous && !reachable(previous)) {
        previous = previous->previousInFocusChain();
        if (previous == after)
            return;
    }
    QWidget *window = after->window();
    QList<QWidget *> ordered;
    for (QWidget *section : sections) {
        if (!section)
            continue;
        // The whole order is gathered before anything moves, because setTabOrder changes the very
        // ring walked here. A widget lying in two sections keeps its first place.
        for (QWidget *at = window->nextInFocusChain(); at && at != window;
             at = at->nextInFocusChain())
            if ((at == section || section->isAncestorOf(at)) && reachable(at) &&
                !ordered.contains(at))
                ordered.append(at);
    }
    // Links pairwise: with previous P and widgets A, B the calls are (P, A), then (A, B). P itself
    // may be among the widgets and is skipped.
    for (QWidget *widget : std::as_const(ordered)) {
        if (widget == previous)
            continue;
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

namespace {

void collectLaidOut(const QLayout *layout, QList<QWidget *> &widgets) {
    if (!layout)
        return;
    QList<QLayoutItem *> items;
    for (int at = 0; at < layout->count(); ++at)
        items.append(layout->itemAt(at));
    // A grid's items stand where they show, whatever order they were added in.
    if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
        const auto place = [grid](QLayoutItem *item) {
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rowSpan, &columnSpan);
            return std::pair(row, column);
        };
        // Pairs compare by row, then column: items added at (1,0), (0,1), (0,0) come out as (0,0),
        // (0,1), (1,0).
        std::stable_sort(items.begin(), items.end(),
                         [&place](QLayoutItem *a, QLayoutItem *b) { return place(a) < place(b); });
    }
    for (QLayoutItem *item : std::as_const(items)) {
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (const QLayout *inner = item->layout())
            collectLaidOut(inner, widgets);
    }
}

} // namespace

void orderAfter(QWidget *after, const QLayout *layout) {
    orderAfter(after, laidOut(layout));
}

QList<QWidget *> laidOut(const QLayout *layout) {
    QList<QWidget *> widgets;
    collectLaidOut(layout, widgets);
    return widgets;
}

// Two passes, so a marked widget late in the chain still wins over an earlier input. A mark on a
// widget that Tab cannot reach has no effect.
QWidget *initial(QWidget *scope) {
    const QList<QWidget *> stops = chain(scope);
    for (QWidget *widget : stops)
        if (widget->property(kInitialFocusProperty).toBool())
            return widget;
    for (QWidget *widget : stops)
        if (isInput(widget))
            return widget;
    return nullptr;
}

} // namespace TabStops
