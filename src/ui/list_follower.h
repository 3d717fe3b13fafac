#pragma once

#include "ui/list_journal.h"

#include <QList>
#include <optional>

// A model's shallow copy of a holder's list, kept in step with the list's journal, so that every
// model over a holder's list (the list rows and the tables alike) tells its views of a change as
// rows inserted, removed or changed, and starts again (a reset) only for a list replaced as a
// whole (a load) or changes the journal cannot tell:
// - `followList` takes the list when the holder tells of a change: nothing while it is the list
//   already held; else the journal's changes since the model's revision, run by run (rows taken
//   out, rows put in, rows changed); else a reset.
// - Around a change the owner makes in place (see ListJournal::Follower), a model that is up to
//   date tells its views (with the rows still as they were), lets go of its copy so that the owner
//   changes the list without copying it, then takes the list again and ends the change. A run of
//   rows (the rest of a paged answer) is one change. A model that is behind takes no part; it
//   follows later through `followList`.
// The model says what each change means to it through `beginRows` / `endRows` (its views' begin
// and end signals, its own caches) and `beginReset` / `endReset`.
template <class Record> class ListFollower : private ListJournal::Follower {
public:
    ListFollower() = default;
    ListFollower(const ListFollower &) = delete;
    ListFollower &operator=(const ListFollower &) = delete;
    virtual ~ListFollower() { watch(nullptr); }

protected:
    using Change = ListJournal::Change;

    // Takes the holder's list, following `journal` (the one written for it; none: every other
    // list is a reset). Gives false (and does nothing) when it is the list already held.
    bool followList(const QList<Record> &records, const ListJournal *journal) {
        const bool sameJournal = journal && m_following && journal->serial() == m_journalSerial;
        if (m_following && m_records.isSharedWith(records) &&
            (!journal || (sameJournal && journal->revision() == m_seenRevision)))
            return false;
        std::optional<ListJournal::RowChanges> changes;
        if (sameJournal && journal->revision() != m_seenRevision)
            changes = journal->changesSince(m_seenRevision, m_records.size(), records.size());
        m_journalSerial = journal ? journal->serial() : 0;
        m_seenRevision = journal ? journal->revision() : 0;
        watch(journal);
        if (changes)
            followRows(records, *changes);
        else
            reset(records);
        return true;
    }

    // Views told before a change of rows `first` to `last` (begin insert / remove; nothing for
    // rows changed), then after it with `m_records` as the change left them (caches of those
    // rows, end insert / remove, data changed).
    virtual void beginRows(Change change, int first, int last) = 0;
    virtual void endRows(Change change, int first, int last) = 0;
    // Around taking a list as a whole; `opening`: the first list the model takes.
    virtual void beginReset() = 0;
    virtual void endReset(bool opening) = 0;

    QList<Record> m_records;

private:
    // Starts watching `journal` (none: stops).
    void watch(const ListJournal *journal) {
        if (journal == m_watched)
            return;
        if (m_watched)
            m_watched->removeFollower(this);
        m_watched = journal;
        if (m_watched)
            m_watched->addFollower(this);
    }

    void reset(const QList<Record> &records) {
        beginReset();
        const bool opening = !m_following;
        m_following = true;
        m_records = records;
        endReset(opening);
    }

    // Moves from the rows held to `records` by the journal's changes: rows taken out, rows put
    // in, then rows changed. The last step that moves rows takes the holder's list itself, so
    // that the model ends sharing it (and one change copies no record).
    void followRows(const QList<Record> &records, const ListJournal::RowChanges &changes) {
        qsizetype steps = changes.removed.size() + changes.inserted.size();
        for (const auto &[first, last] : changes.removed) {
            beginRows(Change::Removed, first, last);
            if (--steps == 0)
                m_records = records;
            else
                m_records.remove(first, last - first + 1);
            endRows(Change::Removed, first, last);
        }
        for (const auto &[first, last] : changes.inserted) {
            beginRows(Change::Inserted, first, last);
            if (--steps == 0) {
                m_records = records;
            } else {
                m_records.insert(first, last - first + 1, Record());
                for (int row = first; row <= last; ++row)
                    m_records[row] = records.at(row);
            }
            endRows(Change::Inserted, first, last);
        }
        m_records = records;
        for (const auto &[first, last] : changes.changed)
            endRows(Change::Changed, first, last);
    }

    const QList<Record> *watchedList() const {
        return m_watched ? static_cast<const QList<Record> *>(m_watched->list()) : nullptr;
    }

    void aboutToChange(Change change, qsizetype row, qsizetype count) override {
        const QList<Record> *list = watchedList();
        if (!list || m_seenRevision != m_watched->revision() || !m_records.isSharedWith(*list))
            return;
        m_inChange = true;
        beginRows(change, int(row), int(row + count - 1));
        m_records = QList<Record>();
    }

    void changeWritten(Change change, qsizetype row, qsizetype count) override {
        if (!m_inChange)
            return;
        m_inChange = false;
        m_records = *watchedList();
        m_seenRevision = m_watched->revision();
        endRows(change, int(row), int(row + count - 1));
    }

    void journalGone() override {
        m_watched = nullptr;
        m_inChange = false;
    }

    const ListJournal *m_watched = nullptr;
    bool m_inChange = false;
    bool m_following = false;
    quint64 m_journalSerial = 0; // the journal of the list followed (0: none)
    quint64 m_seenRevision = 0;  // the journal's revision the model's rows stand at
};
