#pragma once

#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// A save whose record may be stored already: its holder answered `unsure` (a record alike, or one
// of the same number with other values, was found after an earlier save went unanswered), and
// nothing was sent. The form asks the user, with the holder's words, whether to keep the record
// found or to save another, and never decides for them.
namespace UnsureWrite {

struct Texts {
    QString title;
    // Put after the holder's message: "Keep it, or save another?"
    QString question;
    QString keep = QStringLiteral("Keep it");
    QString another;
};

// Awaits `write`; an outcome other than `unsure` is answered as it came. Unsure: the question
// ("unsureKeep" and "unsureAnother", the kept record the default); kept, `keep` gives the outcome
// (done) from the unsure one; another, `another` is awaited; closed without a choice, not done and
// nothing more said. A form gone meanwhile is left alone.
QCoro::Task<WriteOutcome> resolved(QPointer<QWidget> form, QCoro::Task<WriteOutcome> write,
                                   Texts texts,
                                   std::function<WriteOutcome(const WriteOutcome &unsure)> keep,
                                   std::function<QCoro::Task<WriteOutcome>()> another);

// The holder's message as a whole sentence before the question: its full stop added where it has
// none ("Payment P1 of ₹100.00 was recorded." then "Keep it, or ...").
QString sentence(const QString &message);

// Not done, nothing sent: for an `another` whose holder is gone.
QCoro::Task<WriteOutcome> notDone();

} // namespace UnsureWrite
