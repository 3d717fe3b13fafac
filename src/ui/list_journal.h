#pragma once

#include <QList>
#include <QtGlobal>
#include <optional>
#include <utility>

// What changed in one list, change by change, so that a model over the list follows it row by
// row (rows inserted, removed or changed) instead of starting again for one record. The owner of
// the list (ListState) writes each change as it makes it: a run of rows inserted or removed at an
// index (one row, or the rest of a paged answer appended in one run), a row changed at an index,
// or "reset" when the list was replaced as a whole or changed in a way it cannot tell.
// Each change raises the revision; a model remembers the revision it last followed and asks for
// the changes since (`changesSince`), starting again when the journal cannot tell them.
//
// A journal is found from its list's address (`of`), so that a page that hands its model the
// holder's `const QList<T> &` gets row-level following without knowing the journal; one made for
// no list (`ListJournal()`) is handed to the model with the list. Journals live and are read on
// the UI thread.
//
// Followers: a model that holds a shallow copy of the list shares its records with the owner, so
// changing one row in place would copy the whole list (and the model would then free the old
// one). A model that registers as a Follower is told around each change the owner makes in place
// (`aboutToInsert`/`aboutToRemove`/`aboutToChange`, then the change written): when it is up to
// date it tells its views, lets go of its copy for the change and takes the list again after it,
// so that one row changed copies no record.
class ListJournal {
public:
    enum class Change { Inserted, Removed, Changed, Reset };

    class Follower {
    public:
        // Before the owner changes `count` rows from `row` in place (one row unless rows are
        // inserted or removed in a run); the list still stands as it was.
        virtual void aboutToChange(Change change, qsizetype row, qsizetype count) = 0;
        // After the change was made and written.
        virtual void changeWritten(Change change, qsizetype row, qsizetype count) = 0;
        // The journal is being destroyed.
        virtual void journalGone() = 0;

    protected:
        ~Follower() = default;
    };

    // `list`: the address the journal is found under (the list it describes), none for a journal
    // handed over with its list.
    explicit ListJournal(const void *list = nullptr);
    ~ListJournal();
    ListJournal(const ListJournal &) = delete;
    ListJournal &operator=(const ListJournal &) = delete;

    // The journal written for the list at that address; null when none is.
    static const ListJournal *of(const void *list);

    // The list this journal describes (none for a journal handed over with its list).
    const void *list() const { return m_list; }

    void addFollower(Follower *follower) const;
    void removeFollower(Follower *follower) const;

    // The owner, before changing a row in place (then it writes the change as below).
    // `count` rows from `row` (a run of rows put in or taken out as one change).
    void aboutToInsert(qsizetype row, qsizetype count = 1) {
        announce(Change::Inserted, row, count);
    }
    void aboutToRemove(qsizetype row, qsizetype count = 1) {
        announce(Change::Removed, row, count);
    }
    void aboutToChange(qsizetype row) { announce(Change::Changed, row, 1); }

    void inserted(qsizetype row, qsizetype count = 1) { write(Change::Inserted, row, count); }
    void removed(qsizetype row, qsizetype count = 1) { write(Change::Removed, row, count); }
    void changed(qsizetype row) { write(Change::Changed, row, 1); }
    void reset() { write(Change::Reset, 0, 0); }

    // Tells this journal from any other (a list made again at the same address has a new one).
    quint64 serial() const { return m_serial; }
    // Raised by every change written.
    quint64 revision() const { return m_revision; }

    // The rows a follower moves from the list it held to the list as it is now: the first and
    // last row of each run of rows.
    using Rows = QList<std::pair<int, int>>;
    struct RowChanges {
        Rows removed;  // rows of the list held, from the last run to the first (the order to take
                       // them out in)
        Rows inserted; // rows of the list now, in order (the order to put them in)
        Rows changed;  // rows of the list now that were held and changed since
        bool isEmpty() const {
            return removed.isEmpty() && inserted.isEmpty() && changed.isEmpty();
        }
    };
    // The changes since `revision`, for a follower that held `heldCount` rows then and finds
    // `count` now; none when they cannot be told (a reset among them, changes no longer kept, or
    // counts that do not add up): the follower starts again.
    std::optional<RowChanges> changesSince(quint64 revision, qsizetype heldCount,
                                           qsizetype count) const;

    // How many changes are kept; a follower further behind starts again.
    static constexpr qsizetype kept = 64;

private:
    struct Entry {
        Change change;
        qsizetype row;
        qsizetype count; // rows from `row` (inserted or removed in one run)
    };
    void write(Change change, qsizetype row, qsizetype count);
    void announce(Change change, qsizetype row, qsizetype count);

    const void *m_list;
    mutable QList<Follower *> m_followers;
    quint64 m_serial;
    quint64 m_revision = 0;
    QList<Entry> m_entries; // the last `kept` changes, the newest last (revision m_revision)
};
