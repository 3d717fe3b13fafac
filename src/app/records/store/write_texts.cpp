/*
 * Decides what becomes of a write that was not done: whether it is logged, which text the user
 * sees and what the holder keeps as its error. A WriteTexts is built by chaining logging, failing,
 * keptIn and naming, the last three returning changed copies, and settle then applies it to an
 * outcome. settle logs first, then may replace the message, and stores the error last, so that a
 * stored message is the final one. logLoadFailure is the separate counterpart for list loads.
 */
#include "records/store/write_texts.h"

#include "records/api/api_client.h"

#include <QDebug>
#include <QLatin1String>
#include <QLoggingCategory>

namespace {

bool writeIsLogged(WriteTexts::Logged logged, RecordWrite write, const WriteOutcome &outcome) {
    switch (logged) {
    case WriteTexts::Logged::Always:
        return true;
    case WriteTexts::Logged::Sent:
        // A call that threw counts too, even when sent was left false.
        return outcome.sent || outcome.failure;
    case WriteTexts::Logged::Described:
        return !outcome.description.isEmpty();
    case WriteTexts::Logged::AddsAndDescribed:
        return write == RecordWrite::Add || !outcome.description.isEmpty();
    case WriteTexts::Logged::Thrown:
        return bool(outcome.failure);
    }
    // Reached only by a value outside the enumerators; such a value logs nothing.
    return false;
}

} // namespace

WriteTexts WriteTexts::logging(const QLoggingCategory &(*category)(), const char *add,
                               const char *update, const char *remove, Logged logged) {
    WriteTexts texts;
    texts.category = category;
    texts.add = add;
    texts.update = update;
    texts.remove = remove;
    texts.logged = logged;
    return texts;
}

bool logLoadFailure(const QLoggingCategory &(*category)(), const char *refusedLabel,
                    const char *failedLabel, std::exception_ptr failure) {
    // The rethrow serves only to learn the type, so failure must hold an exception; the text is
    // built afterwards from the same pointer.
    bool answered = false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &) {
        answered = true;
    } catch (...) {
    }
    // The server's text (an ApiException's message) or the failure's own.
    const QString text = answered ? failureText(failure) : failureDescription(failure);
    qCDebug(category).noquote().nospace()
        << QLatin1String(answered ? refusedLabel : failedLabel) + text;
    return answered;
}

WriteTexts WriteTexts::failing(const QString &subject) const {
    WriteTexts texts = *this;
    texts.addFailed = QStringLiteral("Failed to add ") + subject;
    texts.updateFailed = QStringLiteral("Failed to update ") + subject;
    texts.removeFailed = QStringLiteral("Failed to delete ") + subject;
    return texts;
}

WriteTexts WriteTexts::keptIn(std::optional<QString> *holderError, bool description) const {
    WriteTexts texts = *this;
    // Only the pointer is kept, so the optional must outlive every copy of these texts that
    // settles a write.
    texts.error = holderError;
    texts.errorIsDescription = description;
    return texts;
}

WriteTexts WriteTexts::naming(RecordWrite write, const char *label, QString failed) const {
    WriteTexts texts = *this;
    switch (write) {
    case RecordWrite::Add:
        texts.add = label;
        texts.addFailed = std::move(failed);
        break;
    case RecordWrite::Update:
        texts.update = label;
        texts.updateFailed = std::move(failed);
        break;
    case RecordWrite::Remove:
        texts.remove = label;
        texts.removeFailed = std::move(failed);
        break;
    }
    return texts;
}

bool WriteTexts::settle(RecordWrite write, WriteOutcome &outcome) const {
    if (outcome.ok)
        return false;
    const bool adding = write == RecordWrite::Add;
    const bool updating = write == RecordWrite::Update;
    const char *label = adding ? add : updating ? update : remove;
    // The line takes description, not message, so the fallback chosen below does not affect it. A
    // null label or category skips it.
    if (label && category && writeIsLogged(logged, write, outcome))
        qCDebug(category).noquote().nospace() << QLatin1String(label) + outcome.description;
    // True for a delete the server answered without confirming. With unconfirmedRemoveSaysFailed
    // set, even a reason such as "Entry in use" gives way to removeFailed; without it that text
    // stays, while "ok" is replaced either way.
    const bool unconfirmed = write == RecordWrite::Remove && outcome.sent && !outcome.failure;
    // A word that reads as done is no reason for a write that was not.
    if (outcome.message.isEmpty() || (unconfirmed && unconfirmedRemoveSaysFailed) ||
        readsAsSuccess(outcome.message))
        outcome.message = adding ? addFailed : updating ? updateFailed : removeFailed;
    if (!error)
        return false;
    // A refusal without a word keeps the text shown; a write that sent nothing and has no
    // fallback leaves the error alone.
    const QString &kept = errorIsDescription && !outcome.description.isEmpty() ? outcome.description
                                                                               : outcome.message;
    // Without errorIsDescription an empty message is still stored, which leaves the optional
    // holding an empty string rather than nothing.
    if (errorIsDescription && kept.isEmpty())
        return false;
    *error = kept;
    return true;
}
