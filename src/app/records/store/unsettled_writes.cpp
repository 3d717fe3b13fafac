/*
 * Keeps a create from being stored twice when its answer never came. A key enters the shared hash
 * when its create goes unanswered, and the next run with that key looks among the server's records
 * before it sends anything. The look then ends the run or lets the create go out, and the outcome
 * of that sending decides whether the key stays. The text builders and the run both sort failures
 * by rethrowing the stored exception, so a failure kept without its exception pointer counts as
 * answered unless its unknown flag is set.
 */
#include "records/store/unsettled_writes.h"

#include "records/api/api_client.h"

namespace {

const QString &retryText() {
    static const QString text =
        QStringLiteral(" It is not known whether it was saved: saving again looks for it first and "
                       "never saves it twice.");
    return text;
}

// What the client's failure said of the call: its status and whether its outcome is unknown.
struct ClientFailure {
    int status = 0;
    bool outcomeUnknown = false;
};
// An exception_ptr can't be inspected directly, so it is rethrown here to recover its type. Null
// and any type other than ApiException give nullopt, which `unanswered` reads as a known outcome.
std::optional<ClientFailure> clientFailure(const std::exception_ptr &failure) {
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return ClientFailure{error.statusCode, error.outcomeUnknown};
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

QString UnsettledWrites::unknownText() {
    static const QString text = ApiClient::timeoutMessage + retryText();
    return text;
}

// Status 408 gives the time-out text; everything else, a missing exception included, falls to the
// broken connection text. It doesn't check that the write went unanswered, so callers settle that
// first.
QString UnsettledWrites::unansweredText(const WriteOutcome &outcome) {
    const std::optional<ClientFailure> error = clientFailure(outcome.failure);
    if (error && error->status == 408)
        return ApiClient::timeoutMessage;
    return QStringLiteral("The connection broke before the server's answer was complete.");
}

QString UnsettledWrites::unknownText(const WriteOutcome &outcome) {
    return unansweredText(outcome) + retryText();
}

QString UnsettledWrites::resentText(const WriteOutcome &outcome) {
    return unansweredText(outcome) +
           QStringLiteral(" It is not known whether it was saved: saving again sends the same "
                          "values once more and makes no second record.");
}

QString UnsettledWrites::unfindableText(const WriteOutcome &outcome) {
    return unansweredText(outcome) +
           QStringLiteral(" It is not known whether it was saved, and it holds nothing to look "
                          "for it by: saving again asks first.");
}

QString UnsettledWrites::checkText(const WriteOutcome &outcome) {
    return unansweredText(outcome) +
           QStringLiteral(" It is not known whether it was saved: please look for it in the list "
                          "before saving it again.");
}

// Any kind other than Add or Remove gets the text for sending the same values again. The early
// return on `unknown` keeps a text already set by a holder or by `run`.
WriteOutcome UnsettledWrites::told(WriteOutcome outcome, RecordWrite kind) {
    // A delete sent again deletes nothing twice: its own texts stand.
    if (kind == RecordWrite::Remove || outcome.unknown || !unanswered(outcome))
        return outcome;
    outcome.message = kind == RecordWrite::Add ? checkText(outcome) : resentText(outcome);
    outcome.unknown = true;
    return outcome;
}

const QString UnsettledWrites::alikeText =
    QStringLiteral("The last save may have gone through: a saved record like it was found, but "
                   "it cannot be told apart from another. Look for it in the list; save again to "
                   "save another.");

const QString UnsettledWrites::askText =
    QStringLiteral("The last save may have gone through, and it cannot be looked for among the "
                   "saved records. Save again to send it anyway; it may then be stored twice.");

const QString UnsettledWrites::lookFailedText =
    QStringLiteral("It is not known whether the last save went through, and the saved records "
                   "could not be read to look for it. Please try again.");

const QString UnsettledWrites::unseenText =
    QStringLiteral("The server answered without the saved record, and the saved records read "
                   "again do not hold it, so it may not have been saved. Saving again looks for "
                   "it first and never saves it twice.");

// The shared phrase covers the built texts and `lookFailedText`; the other three lack it and are
// matched whole. Rewording the phrase in a text above means changing it here too.
bool UnsettledWrites::tellsUnknown(const QString &text) {
    // Every text of an unknown outcome made above says so in one of these ways.
    static const QString notKnown = QStringLiteral("It is not known whether");
    return text.contains(notKnown, Qt::CaseInsensitive) || text.contains(alikeText) ||
           text.contains(askText) || text.contains(unseenText);
}

bool UnsettledWrites::unanswered(const WriteOutcome &outcome) {
    // Success wins over the unknown flag, so an outcome with both set counts as answered.
    if (outcome.ok)
        return false;
    if (outcome.unknown)
        return true;
    const std::optional<ClientFailure> error = clientFailure(outcome.failure);
    return error && error->outcomeUnknown;
}

std::optional<QDateTime> UnsettledWrites::sentAt(const QString &key) const {
    const auto found = m_keys->constFind(key);
    if (found == m_keys->constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<WriteOutcome> UnsettledWrites::run(QString key, Look look, Send send) {
    // The coroutine's own pointer keeps the hash alive across the awaits below; after them the
    // code uses no member.
    std::shared_ptr<QHash<QString, QDateTime>> keys = m_keys;
    if (!key.isEmpty() && keys->contains(key)) {
        std::optional<Sighting> seen;
        try {
            seen = co_await look(key);
        } catch (const std::exception &) {
            // A look that throws is treated like one that returned nothing: unread, which is not
            // the same as Absent.
            seen.reset();
        }
        if (!seen) {
            WriteOutcome unread{false, lookFailedText, lookFailedText};
            // The key stays in the hash, so the next save looks again instead of sending blindly.
            unread.unknown = true;
            co_return unread;
        }
        if (*seen == Sighting::Found) {
            keys->remove(key);
            WriteOutcome done{true};
            done.sent = true;
            co_return done;
        }
        if (*seen == Sighting::Unsure) {
            WriteOutcome unsure{false};
            unsure.unsure = true;
            co_return unsure;
        }
    }
    // Taken before the await, so a record stored by this create isn't older than the noted time by
    // this clock. If sending starts at 10:00 and fails at 10:01, the key holds 10:00.
    const QDateTime sent = QDateTime::currentDateTime();
    WriteOutcome outcome = co_await send();
    // Without a key there is nothing to look for later, so the outcome goes back as it came,
    // without the text that promises a look.
    if (key.isEmpty())
        co_return outcome;
    if (unanswered(outcome)) {
        // The first attempt's time stays: the record, if stored, was made then.
        if (!keys->contains(key))
            keys->insert(key, sent);
        // A holder's own unknown outcome (`unknown` set) keeps its text; a failed call says what
        // failed.
        if (!outcome.unknown)
            outcome.message = unknownText(outcome);
        outcome.unknown = true;
    } else if (outcome.sent || outcome.ok) {
        // An outcome neither `ok` nor `sent` leaves the key alone: it says nothing about an
        // earlier attempt. After an unanswered save, a retry refused before sending still has to
        // look next time.
        keys->remove(key);
    }
    co_return outcome;
}
