/*
 * Asks before a form with unsaved input is left, whether it sits in an overlay or on a page.
 * install finds the form's host and gives it a guard that runs mayDiscard when asked;
 * closeWhenAllowed is the way for a form to close itself, waiting for permission first.
 */
#include "widgets/discard_guard.h"

#include "ui/input_changes.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"
#include "widgets/record_ui.h"

#include <QPointer>
#include <QWidget>

namespace {

// True when the form may go: nothing was changed, what was changed is being saved, or the user
// chose to discard it.
QCoro::Task<bool> mayDiscard(QPointer<InputChanges> changes, QPointer<QWidget> form,
                             std::function<bool()> saving) {
    // A null pointer means the form or its tracker is already gone, so nothing is left to keep.
    if (!changes || !form || !changes->changed())
        co_return true;
    if (saving && saving())
        co_return true;
    RecordUi::ConfirmTexts question{
        QStringLiteral("Discard changes?"),
        QStringLiteral("What you changed in this form has not been saved."),
        QStringLiteral("Keep editing"), QStringLiteral("Discard")};
    const bool discard = co_await RecordUi::confirmDialog(form, std::move(question));
    co_return discard;
}

} // namespace

void DiscardGuard::install(QWidget *form, std::function<bool()> saving) {
    QPointer<QWidget> guarded(form);
    // An overlay of another kind gets no guard, nor does its page. The first guard stays: a second
    // call changes nothing and its saving function is dropped.
    if (OverlayRoute *route = OverlayRoute::of(form)) {
        const OverlayKind kind = route->kind();
        if ((kind != OverlayKind::SidePanel && kind != OverlayKind::Dialog) ||
            route->hasDismissGuard())
            return;
        QPointer<InputChanges> changes = new InputChanges(form);
        route->setDismissGuard(
            [changes, guarded, saving] { return mayDiscard(changes, guarded, saving); });
        return;
    }
    QWidget *page = Navigator::pageOf(form);
    if (!page || Navigator::hasEscapeGuard(page))
        return;
    // Here changes are tracked on the whole page, not on the form alone.
    QPointer<InputChanges> changes = new InputChanges(page);
    Navigator::setEscapeGuard(
        page, [changes, guarded, saving] { return mayDiscard(changes, guarded, saving); });
}

QCoro::Task<> DiscardGuard::closeWhenAllowed(QWidget *form) {
    // The form may be destroyed during the wait; the pointer is then null and nothing is popped.
    QPointer<QWidget> guarded(form);
    const bool allowed = co_await Navigator::mayLeave(form);
    if (guarded && allowed)
        Navigator::popFrom(guarded);
}
