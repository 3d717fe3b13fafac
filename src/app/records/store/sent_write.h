#pragma once

#include "records/store/write_outcome.h"

#include <QCoroTask>
#include <exception>
#include <utility>

// A write whose answer no store reads itself (a flag, a delete answer), run to its outcome for the
// store's `patch`: `read` tells what the answer
// says (done, the text to show and the text to log); a call that throws is not done, with the
// failure's texts and what it threw. Never throws. `read` is kept until the answer came.
template <typename Answer, typename Read>
QCoro::Task<WriteOutcome> sentWrite(QCoro::Task<Answer> call, Read read) {
    WriteOutcome outcome;
    try {
        const Answer answer = co_await std::move(call);
        outcome = read(answer);
    } catch (const std::exception &error) {
        outcome = WriteOutcome{false, writeFailureText(error), failureDescription(error)};
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// A write refused before anything is sent (an id no server record can have): not done, without a
// word, so that its fallback text shows.
inline QCoro::Task<WriteOutcome> unsentWrite() {
    co_return WriteOutcome{};
}
