#pragma once

#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Creates whose outcome is unknown: the request went out but no whole answer came back (the time
// ran out, the connection closed, the answer broke off), so the server may hold the record or
// not. Each is named by a key the form keeps for the retry: the number the record carries (an
// invoice number, a payment number, a job number), or for a record without one what it holds
// (customer, vehicle, amount and date of a quotation). Before such a create is sent again, the
// holder's `look` reads what the server holds and tells what it sees: the record (the create
// counts as done and is not sent again, so that a retry never stores a record twice), none (it is
// sent), or a record that may be it but cannot be told apart from another (nothing is sent and
// the user decides: `unsure`). A holder keeps one of these beside the list it writes to.
class UnsettledWrites {
public:
    // What a create whose outcome is unknown says: the time-out's text, or the broken answer's,
    // each followed by what a retry does (made on first use: it starts with the client's time-out
    // text, itself a global of another file).
    static QString unknownText();
    static QString unknownText(const WriteOutcome &outcome);
    // What went wrong with a write left unanswered: the time-out's text, or the broken answer's
    // (for a holder's own text of a step whose outcome is unknown).
    static QString unansweredText(const WriteOutcome &outcome);
    // What an update (or another write that makes no record) whose outcome is unknown says: sent
    // again, it sets the same values once more and makes nothing twice.
    static QString resentText(const WriteOutcome &outcome);
    // What a create says whose outcome is unknown and that holds nothing to be looked for by: the
    // next save asks first (`askText`), and the one after it is sent.
    static QString unfindableText(const WriteOutcome &outcome);
    static const QString askText;
    // What a holder's own create says whose outcome is unknown and that its store cannot look
    // for (a payment of a purchase, an observation point): the user looks before saving again.
    static QString checkText(const WriteOutcome &outcome);
    // What a create says that was looked for and may be found: a record alike, made since the
    // first save, that cannot be told from another (the next save goes out).
    static const QString alikeText;
    // What a retry says when the server's records could not be read to look for it.
    static const QString lookFailedText;
    // What a create says when the server confirmed it without the record and the records read
    // again do not hold it.
    static const QString unseenText;

    // What a look saw among the server's records.
    enum class Sighting {
        Absent,
        Found,
        // A record that may be the one sent (its content alike, or its number with other values).
        Unsure,
    };
    // What the server holds under the key; none when it could not be read.
    using Look = std::function<QCoro::Task<std::optional<Sighting>>(QString key)>;
    using Send = std::function<QCoro::Task<WriteOutcome>()>;

    // `send` the create of `key`, unless an earlier one of the same key went unanswered and `look`
    // finds the record (done, with `sent` true and nothing sent again), cannot tell (not done,
    // nothing sent) or sees one that may be it (not done, `unsure`, nothing sent; the key stays
    // until `settle`). A create that goes unanswered again stays unsettled and says so (`unknown`);
    // one the server answered settles the key. An empty key is always sent. Never throws; the
    // caller keeps the functions' captures alive or guards them.
    QCoro::Task<WriteOutcome> run(QString key, Look look, Send send);

    bool isUnsettled(const QString &key) const { return m_keys->contains(key); }
    // When the first create of an unsettled key was sent.
    std::optional<QDateTime> sentAt(const QString &key) const;
    // The user decided about a record that may be the one sent (kept it, or saves another): the
    // next create of the key goes straight out.
    void settle(const QString &key) { m_keys->remove(key); }

    // Whether `text` tells the user that a write's outcome is unknown: one of the texts above,
    // alone or within a longer one (a holder's own line around it).
    static bool tellsUnknown(const QString &text);

    // Whether a write's failure leaves its outcome unknown: the request went out and no whole
    // answer came.
    static bool unanswered(const WriteOutcome &outcome);
    // A write other than a create looked for whose outcome is unknown, told so with what saving
    // again does: an update (a setting saved) sends the same values once more, which makes no
    // second record (`resentText`); a create nothing looks for has the user look first
    // (`checkText`). A delete, or an outcome known or told already, stays as it is.
    static WriteOutcome told(WriteOutcome outcome, RecordWrite kind);

private:
    // Shared with running writes, which may outlive the holder: each key with the time its first
    // create was sent.
    std::shared_ptr<QHash<QString, QDateTime>> m_keys =
        std::make_shared<QHash<QString, QDateTime>>();
};
