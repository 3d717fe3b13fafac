/*
 * Logs the row changes of a list and replays the newest entries to tell a model which rows left,
 * came or changed since it last looked. A shared table, guarded by its own mutex, finds the
 * journal from the list's address. The owner announces a change while the rows still stand, makes
 * it, then writes it; followers are called at both moments, except for a reset.
 */
#include "ui/list_journal.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <vector>

namespace {

// The journals found by their list's address.
struct Registry {
    QMutex mutex;
    QHash<const void *, const ListJournal *> journals;
};

Registry &registry() {
    static Registry instance;
    return instance;
}

quint64 nextSerial() {
    // Counted up before it is returned, so the first journal gets 1 and 0 stays free for a model
    // that follows none.
    static std::atomic<quint64> serial{0};
    return ++serial;
}

// The runs of rows whose flag is set, in order.
ListJournal::Rows runsOf(const std::vector<bool> &flags) {
    ListJournal::Rows runs;
    const int size = int(flags.size());
    for (int row = 0; row < size; ++row) {
        if (!flags[row])
            continue;
        // Flags 0 1 1 0 1 give {1, 2} and {4, 4}; the outer loop goes on after the run's last row.
        int last = row;
        while (last + 1 < size && flags[last + 1])
            ++last;
        runs.append({row, last});
        row = last;
    }
    return runs;
}

} // namespace

ListJournal::ListJournal(const void *list)
    : m_list(list)
    , m_serial(nextSerial()) {
    m_entries.reserve(kept);
    if (!m_list)
        return;
    Registry &journals = registry();
    const QMutexLocker lock(&journals.mutex);
    journals.journals.insert(m_list, this);
}

ListJournal::~ListJournal() {
    // `journalGone` must not call `removeFollower`, which would change the list this loop walks.
    for (Follower *follower : std::as_const(m_followers))
        follower->journalGone();
    if (!m_list)
        return;
    Registry &journals = registry();
    const QMutexLocker lock(&journals.mutex);
    // A later journal for the same address may have taken this one's place in the table, so the
    // entry is erased only while it still points here.
    const auto it = journals.journals.constFind(m_list);
    if (it != journals.journals.cend() && it.value() == this)
        journals.journals.erase(it);
}

const ListJournal *ListJournal::of(const void *list) {
    Registry &journals = registry();
    const QMutexLocker lock(&journals.mutex);
    return journals.journals.value(list, nullptr);
}

void ListJournal::addFollower(Follower *follower) const {
    if (!m_followers.contains(follower))
        m_followers.append(follower);
}

void ListJournal::removeFollower(Follower *follower) const {
    m_followers.removeOne(follower);
}

void ListJournal::announce(Change change, qsizetype row, qsizetype count) {
    for (Follower *follower : std::as_const(m_followers))
        follower->aboutToChange(change, row, count);
}

void ListJournal::write(Change change, qsizetype row, qsizetype count) {
    // Raised before the followers are called, since they take over the new revision in
    // `changeWritten`.
    ++m_revision;
    if (m_entries.size() == kept)
        m_entries.removeFirst();
    m_entries.append({change, row, count});
    if (change == Change::Reset)
        return;
    for (Follower *follower : std::as_const(m_followers))
        follower->changeWritten(change, row, count);
}

std::optional<ListJournal::RowChanges>
ListJournal::changesSince(quint64 revision, qsizetype heldCount, qsizetype count) const {
    // The subtraction below is unsigned and would wrap for a revision ahead of this one.
    if (revision > m_revision)
        return std::nullopt;
    const quint64 behind = m_revision - revision;
    if (behind > quint64(m_entries.size()))
        return std::nullopt;

    // Each row of the list as the changes leave it: a row held before (its old index) or one put
    // in since (-1).
    std::vector<int> rows(static_cast<size_t>(heldCount));
    // Four rows held start as 0 1 2 3. Removing row 1 leaves 0 2 3, inserting at 0 gives -1 0 2 3,
    // and a change at row 2 marks held row 2. The result is removed {1, 1}, inserted {0, 0},
    // changed {2, 2}.
    for (int row = 0; row < int(heldCount); ++row)
        rows[size_t(row)] = row;
    std::vector<bool> heldChanged(static_cast<size_t>(heldCount), false);
    for (qsizetype at = m_entries.size() - qsizetype(behind); at < m_entries.size(); ++at) {
        const Entry &entry = m_entries.at(at);
        const qsizetype size = qsizetype(rows.size());
        switch (entry.change) {
        case Change::Reset:
            return std::nullopt;
        case Change::Inserted:
            if (entry.row < 0 || entry.row > size || entry.count < 1)
                return std::nullopt;
            rows.insert(rows.begin() + entry.row, size_t(entry.count), -1);
            break;
        case Change::Removed:
            if (entry.row < 0 || entry.count < 1 || entry.row + entry.count > size)
                return std::nullopt;
            rows.erase(rows.begin() + entry.row, rows.begin() + entry.row + entry.count);
            break;
        case Change::Changed:
            if (entry.row < 0 || entry.row >= size)
                return std::nullopt;
            // A row put in since needs no mark: the follower reads its present contents when it
            // inserts it.
            if (const int held = rows[size_t(entry.row)]; held >= 0)
                heldChanged[size_t(held)] = true;
            break;
        }
    }
    if (qsizetype(rows.size()) != count)
        return std::nullopt;

    std::vector<bool> gone(static_cast<size_t>(heldCount), true);
    std::vector<bool> added(rows.size(), false);
    std::vector<bool> changed(rows.size(), false);
    for (size_t row = 0; row < rows.size(); ++row) {
        const int held = rows[row];
        if (held < 0) {
            added[row] = true;
            continue;
        }
        gone[size_t(held)] = false;
        changed[row] = heldChanged[size_t(held)];
    }
    RowChanges changes;
    const Rows removed = runsOf(gone);
    changes.removed.reserve(removed.size());
    // Later runs go first, so that taking one out does not shift the rows of those still to go.
    for (auto run = removed.crbegin(); run != removed.crend(); ++run)
        changes.removed.append(*run);
    changes.inserted = runsOf(added);
    changes.changed = runsOf(changed);
    return changes;
}
