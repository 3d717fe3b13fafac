#pragma once

#include <QString>
#include <optional>

// What the server said to a write of one record: whether it confirmed the write, the record it
// sent back (when it sent one) and its `message`. Failures of the REST layer are not
// answers: they reach the caller as exceptions.
template <typename Record> struct WriteAnswer {
    bool confirmed = false;
    std::optional<Record> record;
    QString message;

    explicit operator bool() const { return confirmed; }
};
