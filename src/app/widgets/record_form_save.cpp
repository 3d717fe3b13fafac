/*
 * Carries a form's save from the busy state to its end. `run` awaits the write, turns a thrown
 * exception into a failed outcome, and then either closes the form with a result or shows the
 * failure and leaves it open. The `busyOf` overloads make the callback it uses for the busy state,
 * and `wasSaved` reads the result on the caller's side.
 */
#include "widgets/record_form_save.h"

#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"
#include "widgets/record_form_frame.h"
#include "widgets/record_ui.h"

#include <QWidget>
#include <exception>

// The weak pointer makes a late call harmless once the button is gone.
std::function<void(bool)> RecordFormSave::busyOf(BusyButton *button) {
    return [shown = QPointer<BusyButton>(button)](bool busy) {
        if (shown)
            shown->setBusy(busy);
    };
}

std::function<void(bool)> RecordFormSave::busyOf(RecordFormFrame *frame) {
    return [shown = QPointer<RecordFormFrame>(frame)](bool busy) {
        if (shown)
            shown->setBusy(busy);
    };
}

namespace {

// Not gone, nor in a side panel that is closing.
bool formStillOpen(const QWidget *form) {
    // The nearest overlay around the form decides; a form outside any overlay counts as open while
    // it exists.
    for (const QWidget *up = form; up; up = up->parentWidget())
        if (const auto *overlay = qobject_cast<const OverlayRoute *>(up))
            return overlay->isOpen();
    return form != nullptr;
}

} // namespace

// A bool answers for itself, a Saved counts as saved by its presence, and an empty result or any
// other type means not saved.
bool RecordFormSave::wasSaved(const std::any &result) {
    if (const bool *saved = std::any_cast<bool>(&result))
        return *saved;
    return std::any_cast<Saved>(&result) != nullptr;
}

QCoro::Task<> RecordFormSave::run(QPointer<QWidget> form, std::function<void(bool)> setBusy,
                                  QCoro::Task<WriteOutcome> write, Texts texts, std::any result,
                                  std::function<QString()> fallback) {
    setBusy(true);
    WriteOutcome outcome;
    try {
        outcome = co_await std::move(write);
    } catch (const std::exception &error) {
        outcome = WriteOutcome(false, failureText(error));
    }
    if (!formStillOpen(form))
        co_return;
    setBusy(false);
    if (outcome.ok) {
        // The cast gives a pointer into `result`, so the stored record is filled in before the
        // result is moved to the caller.
        if (auto *saved = std::any_cast<Saved>(&result))
            saved->stored = outcome.stored;
        // Taken before the pop, which may destroy the form; the success message then appears on
        // the window that remains.
        QPointer<QWidget> window = form->window();
        Navigator::popFrom(form, std::move(result));
        if (window && texts.announce)
            texts.announce(window);
        else if (window)
            RecordUi::showSuccess(window, texts.done);
        co_return;
    }
    // With `failedAlways` both the outcome's message and `fallback` are skipped. Otherwise an
    // empty message and a fallback that returns an empty string end in `texts.failed`, with the
    // prefix in front in each case.
    QString failure = texts.failedAlways ? QString() : outcome.message;
    if (failure.isEmpty() && fallback && !texts.failedAlways)
        failure = fallback();
    RecordUi::showFailure(form, texts.failedPrefix + (failure.isEmpty() ? texts.failed : failure));
}
