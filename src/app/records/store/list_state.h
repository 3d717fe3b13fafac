#pragma once

#include "records/store/list_release.h"
#include "ui/list_journal.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <optional>
#include <type_traits>

// One list a holder keeps (records with a text `id`): the records, a loading flag, and the rules
// that keep late answers from undoing newer data:
// - every load takes a ticket; only the newest load clears the loading flag;
// - a load's answer is applied only while nothing changed the list since it started (no newer
//   load, no write), so the latest load wins and writes invalidate older loads;
// - an optimistic removal hands back what it took, and a roll-back puts exactly those entries
//   back at their old indexes, leaving changes made meanwhile in place.
// Each change of `records` is written in the list's journal (ListJournal, found from the list's
// address), so that a list model over it follows row by row: an insert, a removal or a
// replacement at its index; the rest of a paged answer whose first pages showed, as rows appended
// in one run; a new load's answer (or its first pages), or a change made to `records` directly
// and announced by `touch`, as a reset. Changes made in place are announced to the journal's
// followers first, so that a model sharing the list lets go of it and the change copies no record.
template <typename Record> class ListState {
public:
    QList<Record> records;
    bool loading = false;

    ListState() = default;
    // A copy has a journal of its own (its `records` stand at another address).
    ListState(const ListState &other)
        : records(other.records)
        , loading(other.loading)
        , m_version(other.m_version)
        , m_latestLoad(other.m_latestLoad)
        , m_beforePartial(other.m_beforePartial)
        , m_shownLoad(other.m_shownLoad) {}
    ListState &operator=(const ListState &other) {
        if (this == &other)
            return *this;
        records = other.records;
        loading = other.loading;
        m_version = other.m_version;
        m_latestLoad = other.m_latestLoad;
        m_beforePartial = other.m_beforePartial;
        m_shownLoad = other.m_shownLoad;
        m_journal.reset();
        return *this;
    }

    using Ticket = quint64;

    // Starts a load. `showLoading` false leaves the loading flag alone (a silent load).
    Ticket beginLoad(bool showLoading = true) {
        m_latestLoad = ++m_version;
        if (showLoading)
            loading = true;
        return m_latestLoad;
    }
    // Nothing changed the list since the load with this ticket started.
    bool isCurrent(Ticket ticket) const { return m_version == ticket; }
    // No newer load started since this one.
    bool isNewest(Ticket ticket) const { return m_latestLoad == ticket; }

    // Shows the records a load has so far (its first pages) while it goes on; the load stays
    // current. Returns whether the list changed.
    bool showPartial(Ticket ticket, const QList<Record> &soFar) {
        if (!isCurrent(ticket))
            return false;
        if (!m_beforePartial)
            m_beforePartial = records;
        records = soFar;
        m_journal.reset();
        m_shownLoad = ticket;
        return true;
    }

    // Ends a load: its answer (none when it failed) replaces the list when the load is still
    // current (after its first pages showed, the answer's further rows are appended to them);
    // the newest load clears the loading flag. Returns whether a reader sees a change.
    // A load that failed after showing its first pages puts back the list it replaced, so that a
    // list is never left half loaded.
    bool finishLoad(Ticket ticket, std::optional<QList<Record>> answer) {
        bool apply = answer && isCurrent(ticket);
        if (apply && m_shownLoad == ticket && extendsRecords(*answer)) {
            appendRest(std::move(*answer));
        } else if (apply) {
            records.swap(*answer);
            m_journal.reset();
        } else if (m_beforePartial && isCurrent(ticket)) {
            records.swap(*m_beforePartial);
            m_journal.reset();
            apply = true;
        }
        // The list replaced, or an answer a newer load or a write outdated, goes off the UI
        // thread: freeing tens of thousands of records would hold it for frames.
        if (answer)
            ListRelease::drop(std::move(*answer));
        if (isCurrent(ticket)) {
            releaseBeforePartial();
            m_shownLoad = 0;
        }
        const bool newest = isNewest(ticket);
        if (newest)
            loading = false;
        return apply || newest;
    }

    // A write changed the list (in a way only the caller knows): loads started before it are
    // outdated.
    void touch() {
        outdateLoads();
        m_journal.reset();
    }

    void prepend(Record record) {
        m_journal.aboutToInsert(0);
        records.prepend(std::move(record));
        outdateLoads();
        m_journal.inserted(0);
    }

    qsizetype indexOf(const QString &id) const {
        const auto it = std::find_if(records.cbegin(), records.cend(),
                                     [&id](const Record &record) { return record.id == id; });
        return it == records.cend() ? -1 : qsizetype(it - records.cbegin());
    }

    const Record *find(const QString &id) const {
        const qsizetype index = indexOf(id);
        return index < 0 ? nullptr : &records.at(index);
    }

    // Replaces the first entry with this id; false when there is none.
    bool replace(const QString &id, Record record) {
        return replaceAt(indexOf(id), std::move(record));
    }

    // Replaces the entry at this index (for records found by another key); false when there is
    // none.
    bool replaceAt(qsizetype index, Record record) {
        if (index < 0 || index >= records.size())
            return false;
        m_journal.aboutToChange(index);
        records[index] = std::move(record);
        outdateLoads();
        m_journal.changed(index);
        return true;
    }

    // What an optimistic removal took: each entry with its old position.
    struct Removed {
        QList<std::pair<qsizetype, Record>> entries;
        bool isEmpty() const { return entries.isEmpty(); }
    };

    // Removes every entry with this id.
    Removed take(const QString &id) {
        return takeIf([&id](const Record &record) { return record.id == id; });
    }

    // Removes every entry that `matches` (for records found by another key).
    template <typename Matches> Removed takeIf(Matches matches) {
        Removed removed;
        for (qsizetype index = 0; index < records.size(); ++index) {
            if (matches(records.at(index)))
                removed.entries.append({index, records.at(index)});
        }
        if (removed.isEmpty())
            return removed;
        outdateLoads();
        // Each index as the list stands once the entries before it are out.
        for (qsizetype taken = 0; taken < removed.entries.size(); ++taken) {
            const qsizetype at = removed.entries.at(taken).first - taken;
            m_journal.aboutToRemove(at);
            records.remove(at);
            m_journal.removed(at);
        }
        return removed;
    }

    // Puts what `take` removed back at the old positions (clamped to the list as it is now).
    void restore(const Removed &removed) {
        if (removed.isEmpty())
            return;
        for (const auto &[index, record] : removed.entries) {
            const qsizetype at = std::clamp<qsizetype>(index, 0, records.size());
            m_journal.aboutToInsert(at);
            records.insert(at, record);
            m_journal.inserted(at);
        }
        outdateLoads();
    }

    // What changed in `records`, change by change (for a list model that follows them).
    const ListJournal &journal() const { return m_journal; }

    // Loads started before now are outdated (a write the server confirmed may not be in them),
    // the list itself unchanged.
    void outdateLoads() {
        ++m_version;
        releaseBeforePartial();
    }

private:
    void releaseBeforePartial() {
        if (m_beforePartial)
            ListRelease::drop(std::move(*m_beforePartial));
        m_beforePartial.reset();
    }

    // Whether `answer` begins with the records held (the pages this load showed): only the rest
    // is new. Records without an id of their own are taken as the pages showed them.
    bool extendsRecords(const QList<Record> &answer) const {
        if (answer.size() < records.size())
            return false;
        // The load's own pages, shown as they came: the same records, nothing to compare.
        if (answer.isSharedWith(records))
            return true;
        if constexpr (requires(const Record &record) { record.id; }) {
            for (qsizetype row = 0; row < records.size(); ++row) {
                const auto &held = answer.at(row).id;
                const auto &shown = records.at(row).id;
                // Copies of the shown records share their texts: compared without reading them.
                if constexpr (std::is_same_v<std::decay_t<decltype(held)>, QString>) {
                    if (held.constData() == shown.constData() && held.size() == shown.size())
                        continue;
                }
                if (held != shown)
                    return false;
            }
        }
        return true;
    }

    // The rows after the ones shown join the list as one run, the answer kept as the list (it
    // holds the shown rows as well), so that a model over the list appends them instead of
    // starting again.
    void appendRest(QList<Record> answer) {
        const qsizetype shown = records.size();
        const qsizetype rest = answer.size() - shown;
        if (rest == 0)
            return;
        m_journal.aboutToInsert(shown, rest);
        records.swap(answer);
        m_journal.inserted(shown, rest);
        ListRelease::drop(std::move(answer));
    }

    Ticket m_version = 0;                         // bumped by every load started and every change
    Ticket m_latestLoad = 0;                      // the version the newest load started with
    std::optional<QList<Record>> m_beforePartial; // what the current load's first pages replaced
    Ticket m_shownLoad = 0; // the load whose first pages the list shows while it is current
    ListJournal m_journal{&records};
};
