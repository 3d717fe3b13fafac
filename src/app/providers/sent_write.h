#pragma once

#include "providers/write_outcome.h"

#include <QCoroTask>
#include <exception>
#include <utility>

// A write a holder sends itself (one whose answer no store keeps: a flag, a delete answer, a
// record the holder places by its own rule), run to its outcome: `read` tells what the answer
// says (done, the text to show and the text to log); a call that throws is not done, with the
// failure's texts and what it threw. Never throws. `read` is kept until the answer came.
template <typename Answer, typename Read>
QCoro::Task<WriteOutcome> sentWrite(QCoro::Task<Answer> call, Read read) {
    WriteOutcome outcome;
    try {
        const Answer answer = co_await std::move(call);
        outcome = read(answer);
    } catch (const std::exception &error) {
        outcome = WriteOutcome{false, failureText(error), failureDescription(error)};
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}
