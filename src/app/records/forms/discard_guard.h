#pragma once

#include <QCoroTask>
#include <functional>

class QWidget;

// "Discard changes?" before a form with changes is left. Installed once the form is shown, it
// guards what holds the form: the side panel or dialog it sits in (Escape, a click beside it),
// else its page (Escape, and the drawer's entries, which replace the pages). A close button of
// the form asks through Navigator::mayLeave. Nothing is asked while nothing was changed, nor while
// `saving` says a save is running (what was changed is being kept).
namespace DiscardGuard {

// `form` is the widget whose inputs count; on a page the whole page counts (a form in two steps
// holds more than one frame). A holder that has a guard already keeps it.
void install(QWidget *form, std::function<bool()> saving = {});

// The form's values went out in a save whose outcome is unknown: they may be saved, so leaving
// the form no longer asks about them; a change made after it asks again.
void sent(QWidget *form);

// What a form's close button does: closes what holds `form` (Navigator::popFrom) once it may be
// left.
QCoro::Task<> closeWhenAllowed(QWidget *form);

} // namespace DiscardGuard
