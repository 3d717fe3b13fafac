#pragma once

#include "records/store/write_outcome.h"

#include <QString>
#include <exception>
#include <optional>

class QLoggingCategory;

// A failed list load's debug line under `category`: `refusedLabel` and the server's text for a
// failure the server answered (an ApiException), `failedLabel` and the failure's own text for any
// other. Answers whether the server answered.
bool logLoadFailure(const QLoggingCategory &(*category)(), const char *refusedLabel,
                    const char *failedLabel, std::exception_ptr failure);

// What a holder's store does with a write that was not done, before its caller has the outcome:
// writes its debug line, gives it the text to show and keeps that text as the holder's error.
// The text shown is the server's message when it sent one, the client's own text for a failure
// of the call (no connection, a time-out, an unreadable answer), and else the write's fallback
// here (the page's own "Failed to ..."), so that a refusal without a word never shows an empty
// or borrowed text.
struct WriteTexts {
    // The holder's log category and each write's label; a write without a label logs nothing.
    const QLoggingCategory &(*category)() = nullptr;
    const char *add = nullptr;
    const char *update = nullptr;
    const char *remove = nullptr;
    // Which writes not done write their line: every one, those that went to the server (or
    // failed on the way), those with a description (a failure's text or the server's message),
    // every add and the other writes with a description, or only those whose call failed.
    enum class Logged { Always, Sent, Described, AddsAndDescribed, Thrown };
    Logged logged = Logged::Described;
    // The text shown where the server said nothing (none: the caller's own).
    QString addFailed;
    QString updateFailed;
    QString removeFailed;
    // A delete the server answered without confirming it shows `removeFailed` even when the
    // answer carried a `message`: such a word ("ok") is no reason the user can act on.
    bool unconfirmedRemoveSaysFailed = false;
    // Where the holder keeps the text of its last write not done (none: it keeps none), and
    // whether that is the failure's description (else the text shown; a write with neither
    // leaves it alone) rather than the text shown.
    std::optional<QString> *error = nullptr;
    bool errorIsDescription = false;

    // The log lines alone: the category, each write's label and which writes log.
    static WriteTexts logging(const QLoggingCategory &(*category)(), const char *add,
                              const char *update, const char *remove,
                              Logged logged = Logged::Described);

    // The same texts with the page's own fallbacks: "Failed to add <subject>", "Failed to update
    // <subject>" and "Failed to delete <subject>".
    WriteTexts failing(const QString &subject) const;
    // The same texts with the holder's error kept in `holderError`: the failure's description
    // when `description`, else the text shown.
    WriteTexts keptIn(std::optional<QString> *holderError, bool description = false) const;

    // The same texts with one write's label and fallback replaced: a write of the holder's own
    // through the store (a stock level, a payment) logs and falls back under its own name.
    WriteTexts naming(RecordWrite write, const char *label, QString failed) const;

    // Settles a write not done as described above; true when the holder's error was set.
    bool settle(RecordWrite write, WriteOutcome &outcome) const;
};
