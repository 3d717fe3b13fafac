#include "records/forms/discard_guard.h"

#include "records/common/record_ui.h"
#include "ui/input_changes.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace {

struct Guarded {
    QPointer<InputChanges> changes;
    QPointer<QWidget> form;
    std::function<bool()> saving;
    // The user chose to discard: the way out that asked (Escape pressing the close icon, say)
    // does not ask again on its way.
    bool discarded = false;
};

// True when the form may go: nothing was changed, what was changed is being saved, or the user
// chose to discard it.
QCoro::Task<bool> mayDiscard(std::shared_ptr<Guarded> guarded) {
    if (guarded->discarded || !guarded->changes || !guarded->form || !guarded->changes->changed())
        co_return true;
    if (guarded->saving && guarded->saving())
        co_return true;
    RecordUi::ConfirmTexts question{
        QStringLiteral("Discard changes?"),
        QStringLiteral("What you changed in this form has not been saved."),
        QStringLiteral("Keep editing"), QStringLiteral("Discard")};
    const bool discard = co_await RecordUi::confirmDialog(guarded->form, std::move(question));
    guarded->discarded = discard;
    co_return discard;
}

} // namespace

void DiscardGuard::install(QWidget *form, std::function<bool()> saving) {
    auto guarded = std::make_shared<Guarded>();
    guarded->form = form;
    guarded->saving = std::move(saving);
    if (OverlayRoute *route = OverlayRoute::of(form)) {
        const OverlayKind kind = route->kind();
        if ((kind != OverlayKind::SidePanel && kind != OverlayKind::Dialog) ||
            route->hasDismissGuard())
            return;
        guarded->changes = new InputChanges(form);
        route->setDismissGuard([guarded] { return mayDiscard(guarded); });
        return;
    }
    QWidget *page = Navigator::pageOf(form);
    if (!page || Navigator::hasEscapeGuard(page))
        return;
    guarded->changes = new InputChanges(page);
    Navigator::setEscapeGuard(page, [guarded] { return mayDiscard(guarded); });
}

void DiscardGuard::sent(QWidget *form) {
    // The guard watches the form's frame or the form (in a panel or dialog), else its page.
    if (auto *changes = form ? form->findChild<InputChanges *>() : nullptr) {
        changes->settle();
        return;
    }
    for (QWidget *at = form; at; at = at->parentWidget()) {
        if (auto *changes = at->findChild<InputChanges *>(QString(), Qt::FindDirectChildrenOnly)) {
            changes->settle();
            return;
        }
    }
}

QCoro::Task<> DiscardGuard::closeWhenAllowed(QWidget *form) {
    QPointer<QWidget> guarded(form);
    const bool allowed = co_await Navigator::mayLeave(form);
    if (guarded && allowed)
        Navigator::popFrom(guarded);
}
