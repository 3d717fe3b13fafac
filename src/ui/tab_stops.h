#pragma once

#include <QList>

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

} // namespace TabStops
