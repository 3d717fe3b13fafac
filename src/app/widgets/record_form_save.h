#pragma once

#include "providers/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <any>
#include <functional>

class BusyButton;
class QWidget;

// The end of every form's save, whatever holder it writes through.
namespace RecordFormSave {

struct Texts {
    QString done;   // green, once the form closed
    QString failed; // red, when nothing said why
};

// Waits for the holder's `write` with `setBusy(true)`. Done: the form closes with `result` and
// `done` shows. Not done (or thrown): the server's message, else `fallback`'s (where given and
// not empty), else `failed`, in red, and the form stays with everything typed. A form closed
// meanwhile is left alone.
// Turns `button`'s ring on and off while it lives.
std::function<void(bool)> busyOf(BusyButton *button);

QCoro::Task<> run(QPointer<QWidget> form, std::function<void(bool)> setBusy,
                  QCoro::Task<WriteOutcome> write, Texts texts, std::any result = {},
                  std::function<QString()> fallback = {});

} // namespace RecordFormSave
