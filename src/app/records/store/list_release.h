#pragma once

#include <QList>
#include <QThreadPool>
#include <utility>

// Letting go of a list that a load replaced. Freeing thousands of records (each a dozen texts,
// allocated by the worker that read them) costs the UI thread several milliseconds, more when
// their memory has gone cold, so a long list is freed on a worker of the global pool instead.
// Records hold values only (texts, numbers, JSON), which any thread may free.
namespace ListRelease {

// Lists shorter than this are freed at once: handing them over costs more than it saves.
inline constexpr qsizetype kOffThreadFrom = 512;

template <typename Record> void drop(QList<Record> &&list) {
    QList<Record> held = std::move(list);
    if (held.size() < kOffThreadFrom)
        return;
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held = {}; });
}

} // namespace ListRelease
