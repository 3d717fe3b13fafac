#pragma once

#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Creates whose outcome is unknown: the answer did not come in time, so the server may hold the
// record or not. Each is named by the number the record carries (an invoice number, a payment
// number, a job number), which the form keeps for the retry. Before such a create is sent again,
// the holder's `look` reads what the server holds and tells whether a record of that number is
// there: found, the create counts as done and is not sent again, so that a retry never stores a
// record twice. A holder keeps one of these beside the list it writes to.
class UnsettledWrites {
public:
    // What a create whose outcome is unknown says (made on first use: it starts with the client's
    // time-out text, itself a global of another file).
    static QString unknownText();
    // What a retry says when the server's records could not be read to look for it.
    static const QString lookFailedText;

    // Whether the server holds a record of the number: true or false, or none when it could not
    // be read.
    using Look = std::function<QCoro::Task<std::optional<bool>>(QString number)>;
    using Send = std::function<QCoro::Task<WriteOutcome>()>;

    // `send` the create of `number`, unless an earlier one of the same number went unanswered and
    // `look` finds the record (done, with `found` true and nothing sent) or cannot tell (not done,
    // nothing sent). A create that goes unanswered again stays unsettled and says so; one the
    // server answered settles the number. An empty number is always sent. Never throws; the
    // caller keeps the functions' captures alive or guards them.
    QCoro::Task<WriteOutcome> run(QString number, Look look, Send send);

    bool isUnsettled(const QString &number) const { return m_numbers->contains(number); }

    // Whether a write's failure is a time-out: the request went out and no answer came.
    static bool unanswered(const WriteOutcome &outcome);

private:
    // Shared with running writes, which may outlive the holder.
    std::shared_ptr<QSet<QString>> m_numbers = std::make_shared<QSet<QString>>();
};
