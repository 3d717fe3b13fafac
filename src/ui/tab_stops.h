#pragma once

#include <QList>

class QLayout;
class QWidget;

// The keyboard's stops in a dialog, a side panel or a form page: which widgets Tab reaches, and
// where the keyboard starts when one opens: a widget the content marked (a confirmation's safe
// button), else its first input, so that the first keys typed are not lost on the panel itself.
// A scroll area that holds stops is none itself: it shows no focus, and Tab goes on to what it
// holds.
namespace TabStops {

// Marks `widget` as the one its dialog or panel focuses when it opens (or takes the mark back).
void markInitial(QWidget *widget, bool marked = true);

// The widget inside `scope` to focus first: the marked one that shows, else the first input
// (text, choice or number) in the tab chain; null when there is none.
QWidget *initial(QWidget *scope);

// Whether Tab stops at `widget` now (shown, enabled, a tab stop, not a scroll area passed on).
bool stopsAt(const QWidget *widget);

// A scroll area that holds a stop: Tab passes through it.
bool passesOn(const QWidget *widget);

// The stops inside `scope`, in the order of the tab chain.
QList<QWidget *> chain(QWidget *scope);

// Puts every widget Tab may reach inside `sections` (shown or not yet) into the tab chain in the
// order of the list, each section's own in their present order, right after `after` (or, when it
// takes no Tab, after the last one before it that does). A page whose parts are made at
// different times (a row of choices made once they arrive, tiles made with their figures) joins
// the chain where each part was made, not where it shows: this puts it in the page's order.
void orderAfter(QWidget *after, const QList<QWidget *> &sections);
// The same with the widgets of `layout` as the sections, in the layout's order (the widgets of a
// layout inside it in their place).
void orderAfter(QWidget *after, const QLayout *layout);

// The widgets of `layout` in the order they show: a grid's by row, then column (a widget
// spanning rows at its first row), a layout inside it in its place.
QList<QWidget *> laidOut(const QLayout *layout);

} // namespace TabStops
