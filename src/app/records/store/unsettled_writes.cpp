#include "records/store/unsettled_writes.h"

#include "records/api/api_client.h"

QString UnsettledWrites::unknownText() {
    static const QString text =
        ApiClient::timeoutMessage +
        QStringLiteral(" It is not known whether it was saved: saving again looks for it first and "
                       "never saves it twice.");
    return text;
}
const QString UnsettledWrites::lookFailedText =
    QStringLiteral("It is not known whether the last save went through, and the saved records "
                   "could not be read to look for it. Please try again.");

bool UnsettledWrites::unanswered(const WriteOutcome &outcome) {
    if (!outcome.failure)
        return false;
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const ApiException &error) {
        return error.statusCode == 408 && error.message == ApiClient::timeoutMessage;
    } catch (...) {
        return false;
    }
}

QCoro::Task<WriteOutcome> UnsettledWrites::run(QString number, Look look, Send send) {
    std::shared_ptr<QSet<QString>> numbers = m_numbers;
    if (!number.isEmpty() && numbers->contains(number)) {
        std::optional<bool> found;
        try {
            found = co_await look(number);
        } catch (const std::exception &) {
            found.reset();
        }
        if (!found)
            co_return WriteOutcome{false, lookFailedText, lookFailedText};
        if (*found) {
            numbers->remove(number);
            WriteOutcome done{true};
            done.sent = true;
            co_return done;
        }
    }
    WriteOutcome outcome = co_await send();
    if (number.isEmpty())
        co_return outcome;
    if (unanswered(outcome)) {
        numbers->insert(number);
        outcome.message = unknownText();
    } else if (outcome.sent || outcome.ok) {
        numbers->remove(number);
    }
    co_return outcome;
}
