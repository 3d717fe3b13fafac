#pragma once

#include <QString>
#include <exception>
#include <utility>

// Outcome of a holder's write: done, or not done with the text to show (the server's message, or
// the local failure's text; empty when there is nothing better than the form's own fallback).
struct WriteOutcome {
    WriteOutcome() = default;
    WriteOutcome(bool done, QString text = {}, QString logText = {})
        : ok(done)
        , message(std::move(text))
        , description(std::move(logText)) {}

    bool ok = false;
    QString message;
    // What a log line says of a write that was not done: the failure's text form or the server's
    // message.
    QString description;
    // The request went out and the server answered (confirmed or refused).
    bool sent = false;
    // What the call threw when it failed; none when the server answered (confirmed or refused)
    // or nothing was sent.
    std::exception_ptr failure;
    // Done, and the holder's list now holds the record the server sent back: whoever shows that
    // list has nothing to load again.
    bool stored = false;
    // Not done as far as is known: the request went out but no whole answer came back, so the
    // server may hold the record (records/store/unsettled_writes.h).
    bool unknown = false;
    // Not done, nothing sent: a record that may be this one is held already (found by its
    // content, or found by its number with other values), and the user decides whether to keep
    // it or save another.
    bool unsure = false;

    explicit operator bool() const { return ok; }
};

// Which write of a record a holder made (for the rules that log and settle writes).
enum class RecordWrite { Add, Update, Remove };

// The text a failure shows: an ApiException's message, any other exception's own text.
QString failureText(const std::exception &error);
QString failureText(std::exception_ptr error);

// Whether a server's word for a write reads as done ("ok", "Success", "Deleted successfully"):
// a write that was not done never shows such a word.
bool readsAsSuccess(const QString &message);

// The text a failed write shows: failureText, but empty when the server refused without a message
// of its own or with a word that reads as done, so that the write's own "Failed to ..." text shows
// in its place.
QString writeFailureText(const std::exception &error);

// The failure as a log line or a holder's error text: an ApiException's text form
// ("ApiException: [code] message"), any other exception's own text.
QString failureDescription(const std::exception &error);
QString failureDescription(std::exception_ptr error);
