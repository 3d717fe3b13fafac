#pragma once

#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <any>
#include <functional>
#include <utility>

class BusyButton;
class QWidget;
class RecordFormFrame;

// The end of every form's save, whatever holder it writes through.
namespace RecordFormSave {

struct Texts {
    Texts() = default;
    Texts(QString doneText, QString failedText, bool failedTextAlways = false)
        : done(std::move(doneText))
        , failed(std::move(failedText))
        , failedAlways(failedTextAlways) {}

    QString done;   // green, once the form closed
    QString failed; // red, when nothing said why
    // `failed` whatever the server or the holder said: a page whose failure line is its own (but
    // for a write whose outcome is unknown, which says so).
    bool failedAlways = false;
    // Put before every failure text ("Error saving branch: ").
    QString failedPrefix;
    // Tells of the save in the window in place of `done` in green (a text or colour of its own).
    std::function<void(QWidget *window)> announce;
    // Tells of a failure (the text chosen as below) in place of the red snack bar.
    std::function<void(QWidget *form, const QString &text)> announceFailure;
};

// What a form closes with once saved, given as `run`'s result: whether the holder's list now
// holds the record the server sent back, so that a list page over it loads nothing again (`true`
// asks it to load again).
struct Saved {
    bool stored = false;
};
// Whether a form's close result says it saved: `true` or a Saved.
bool wasSaved(const std::any &result);

// Turns `button`'s ring on and off while it lives.
std::function<void(bool)> busyOf(BusyButton *button);
// Turns the frame busy (its submit button's ring on, "Cancel" off) and idle while it lives.
std::function<void(bool)> busyOf(RecordFormFrame *frame);

// Waits for the holder's `write` with `setBusy(true)`. Done: the form closes with `result` (a
// Saved filled in from the write) and `done` shows. Not done (or thrown): the server's message,
// else `fallback`'s (where given and not empty), else `failed`, in red, and the form stays with
// everything typed. A form closed meanwhile (gone, or its side panel closing) is left alone.
QCoro::Task<> run(QPointer<QWidget> form, std::function<void(bool)> setBusy,
                  QCoro::Task<WriteOutcome> write, Texts texts, std::any result = {},
                  std::function<QString()> fallback = {});

// `run` for a page that stays open when saved (a settings tab): the same busy state and texts,
// with `done` (or `announce`) shown over the page instead of closing it. Answers whether the
// write was done; false too when the page went meanwhile.
QCoro::Task<bool> runInPlace(QPointer<QWidget> page, std::function<void(bool)> setBusy,
                             QCoro::Task<WriteOutcome> write, Texts texts,
                             std::function<QString()> fallback = {});

// A holder's write that answers only whether it was done, as a WriteOutcome (no message).
QCoro::Task<WriteOutcome> fromFlag(QCoro::Task<bool> write);

} // namespace RecordFormSave
