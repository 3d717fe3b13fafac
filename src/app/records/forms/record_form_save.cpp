/*
 * Takes a form's save from the pending write to what the user sees: busy state on, write awaited,
 * busy state off, then success or failure told. `run` and `runInPlace` share that path and part on
 * success, where the first closes the form and the second leaves the page open. After the wait
 * both check that the form is still there before touching it. Failures, thrown or answered, meet
 * in one helper that picks the text.
 */
#include "records/forms/record_form_save.h"

#include "records/common/record_ui.h"
#include "records/forms/discard_guard.h"
#include "records/forms/record_form_frame.h"
#include "ui/busy_button.h"
#include "ui/navigator.h"
#include "ui/overlay_route.h"

#include <QWidget>
#include <exception>

std::function<void(bool)> RecordFormSave::busyOf(BusyButton *button) {
    // The weak pointer turns the call into nothing once the button is gone, since a write can
    // outlast the form that started it.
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
    // The nearest overlay above the form decides. A form in no overlay counts as open while it
    // exists, and one already destroyed arrives as null, skips the loop and answers false.
    for (const QWidget *up = form; up; up = up->parentWidget())
        if (const auto *overlay = qobject_cast<const OverlayRoute *>(up))
            return overlay->isOpen();
    return form != nullptr;
}

} // namespace

bool RecordFormSave::wasSaved(const std::any &result) {
    // The pointer form of any_cast gives null for another type instead of throwing, so an empty
    // result reads as not saved. A Saved counts whatever its `stored` says.
    if (const bool *saved = std::any_cast<bool>(&result))
        return *saved;
    return std::any_cast<Saved>(&result) != nullptr;
}

namespace {

// Turns a thrown std::exception into a failed outcome, so that the callers still get to switch the
// busy state off and show a text.
QCoro::Task<WriteOutcome> recordFormWrite(QCoro::Task<WriteOutcome> write) {
    try {
        co_return co_await std::move(write);
    } catch (const std::exception &error) {
        co_return WriteOutcome(false, writeFailureText(error));
    }
}

// The server's message, else the fallback's, else the page's own failure text, in red.
void recordFormFailure(QWidget *form, const WriteOutcome &outcome,
                       const RecordFormSave::Texts &texts,
                       const std::function<QString()> &fallback) {
    // A write whose outcome is unknown always says so: the page's own failure text would tell
    // the user it was not saved, and a second save would store it twice.
    const bool ownText = texts.failedAlways && !outcome.unknown;
    QString failure = ownText ? QString() : outcome.message;
    if (failure.isEmpty() && fallback && !ownText)
        failure = fallback();
    // Not an error either: it may have been saved.
    const QString prefix = outcome.unknown ? QString() : texts.failedPrefix;
    // With the prefix "Error saving branch: " and the message "Name taken" this gives "Error
    // saving branch: Name taken".
    const QString shown = prefix + (failure.isEmpty() ? texts.failed : failure);
    if (texts.announceFailure)
        texts.announceFailure(form, shown);
    else
        RecordUi::showFailure(form, shown);
    // Perhaps saved: closing the form does not call its values unsaved.
    if (outcome.unknown)
        DiscardGuard::sent(form);
}

} // namespace

QCoro::Task<> RecordFormSave::run(QPointer<QWidget> form, std::function<void(bool)> setBusy,
                                  QCoro::Task<WriteOutcome> write, Texts texts, std::any result,
                                  std::function<QString()> fallback) {
    setBusy(true);
    const WriteOutcome outcome = co_await recordFormWrite(std::move(write));
    if (!formStillOpen(form))
        co_return;
    setBusy(false);
    if (outcome.ok) {
        // Changes the Saved inside `result` in place; a plain `true` goes on unchanged.
        if (auto *saved = std::any_cast<Saved>(&result))
            saved->stored = outcome.stored;
        // Taken before the form closes, as the form may be gone afterwards and the success text
        // needs a widget that stays.
        QPointer<QWidget> window = form->window();
        Navigator::popFrom(form, std::move(result));
        if (window && texts.announce)
            texts.announce(window);
        else if (window)
            RecordUi::showSuccess(window, texts.done);
        co_return;
    }
    recordFormFailure(form, outcome, texts, fallback);
}

QCoro::Task<bool> RecordFormSave::runInPlace(QPointer<QWidget> page,
                                             std::function<void(bool)> setBusy,
                                             QCoro::Task<WriteOutcome> write, Texts texts,
                                             std::function<QString()> fallback) {
    setBusy(true);
    const WriteOutcome outcome = co_await recordFormWrite(std::move(write));
    if (!formStillOpen(page))
        co_return false;
    setBusy(false);
    if (!outcome.ok) {
        recordFormFailure(page, outcome, texts, fallback);
        co_return false;
    }
    if (texts.announce)
        texts.announce(page);
    else
        RecordUi::showSuccess(page, texts.done);
    co_return true;
}

QCoro::Task<WriteOutcome> RecordFormSave::fromFlag(QCoro::Task<bool> write) {
    // The empty message lets the caller's fallback or `failed` text speak when the answer is
    // false.
    const bool done = co_await std::move(write);
    co_return WriteOutcome(done, QString());
}
