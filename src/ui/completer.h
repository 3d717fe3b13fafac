#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard coroutine header
#include <coroutine>
#endif
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace CompleterDetail {
// Resumes a suspended coroutine from the event loop, after the code that completed it has
// finished its own bookkeeping.
void resumeLater(std::coroutine_handle<> waiter);
} // namespace CompleterDetail

// A value that arrives later: the producer completes it once, coroutines co_await its future.
// Awaiting coroutines resume from the event loop, never inside complete().
template <typename T> class Completer {
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    class Future {
    public:
        bool isReady() const { return m_state->value.has_value(); }

        bool await_ready() const noexcept { return m_state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) { m_state->waiters.push_back(waiter); }
        T await_resume() const { return *m_state->value; }

    private:
        friend class Completer;
        explicit Future(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    Completer()
        : m_state(std::make_shared<State>()) {}

    bool isCompleted() const { return m_state->value.has_value(); }

    // The first completion wins; later ones are ignored (returns false).
    bool complete(T value) {
        if (m_state->value)
            return false;
        m_state->value = std::move(value);
        auto waiters = std::exchange(m_state->waiters, {});
        for (auto waiter : waiters)
            CompleterDetail::resumeLater(waiter);
        return true;
    }

    Future future() const { return Future(m_state); }

private:
    std::shared_ptr<State> m_state;
};
