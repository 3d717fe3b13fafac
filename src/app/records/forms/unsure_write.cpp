/*
 * Puts a question between a write and its form when the outcome comes back unsure, and turns the
 * user's answer into an ordinary outcome. Other outcomes pass straight through. The form can
 * vanish during either wait, the one for the write or the one for the dialog, so it is checked
 * after both.
 */
#include "records/forms/unsure_write.h"

#include "records/common/message_dialog.h"
#include "ui/app_dialog.h"

#include <QWidget>
#include <any>

QCoro::Task<WriteOutcome>
UnsureWrite::resolved(QPointer<QWidget> form, QCoro::Task<WriteOutcome> write, Texts texts,
                      std::function<WriteOutcome(const WriteOutcome &)> keep,
                      std::function<QCoro::Task<WriteOutcome>()> another) {
    WriteOutcome outcome = co_await std::move(write);
    if (!outcome.unsure || !form)
        co_return outcome;
    MessageDialog dialog;
    dialog.objectName = QStringLiteral("unsureDialog");
    dialog.title = texts.title;
    // "Payment P1 was recorded" with the question "Keep it, or save another?" reads "Payment P1
    // was recorded. Keep it, or save another?".
    dialog.text = UnsureWrite::sentence(outcome.message) + QLatin1Char(' ') + texts.question;
    // The last string of a button is the value compared with the dialog's answer below; change
    // both together.
    dialog.buttons = {
        {texts.another, QStringLiteral("unsureAnother"), AppTheme::ButtonStyle::Text,
         QStringLiteral("another")},
        {texts.keep, QStringLiteral("unsureKeep"), AppTheme::ButtonStyle::Primary,
         QStringLiteral("keep")},
    };
    const std::function<QWidget *(QWidget *)> builder = [dialog](QWidget *parent) {
        return dialog.build(parent);
    };
    DialogOptions options;
    options.cornerRadius = 16;
    const std::any chosen = co_await showAppDialog(form, builder, options);
    // The form went while the question was open: neither `keep` nor `another` is called.
    if (!form)
        co_return WriteOutcome{};
    // Null when the dialog closed with no QString, which then falls through to the undecided
    // outcome.
    const QString *choice = std::any_cast<QString>(&chosen);
    if (choice && *choice == QLatin1String("keep"))
        co_return keep(outcome);
    if (choice && *choice == QLatin1String("another"))
        co_return co_await another();
    // Closed without a choice: the form stays as it is, its save asks again.
    WriteOutcome undecided{false};
    // The holder's words go along, so the caller can still show why nothing was saved.
    undecided.message = outcome.message;
    co_return undecided;
}

// Trims first, so "Recorded " becomes "Recorded." while "Sure? " becomes "Sure?". An empty message
// stays empty and gets no lone full stop.
QString UnsureWrite::sentence(const QString &message) {
    const QString text = message.trimmed();
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('?')) ||
        text.endsWith(QLatin1Char('!')))
        return text;
    return text + QLatin1Char('.');
}

QCoro::Task<WriteOutcome> UnsureWrite::notDone() {
    co_return WriteOutcome{};
}
