#pragma once

#include "ui/list_journal.h"

#include <QList>

// A model's shallow copy of a holder's list, kept in step with the list's journal around changes
// the owner makes in place (see ListJournal::Follower): while the model is up to date, it tells
// its views of the change (`beginRowChange`, with the rows still as they were), lets go of its
// copy so that the owner changes the list without copying it, then takes the list again and ends
// the change (`endRowChange`). A model that is behind (a change it has not followed yet) takes no
// part; it follows later as it always does.
template <class Record> class ListFollower : private ListJournal::Follower {
public:
    ListFollower() = default;
    ListFollower(const ListFollower &) = delete;
    ListFollower &operator=(const ListFollower &) = delete;
    virtual ~ListFollower() { watch(nullptr); }

protected:
    // Starts watching `journal` (none: stops); the model calls it when it takes a list.
    void watch(const ListJournal *journal) {
        if (journal == m_watched)
            return;
        if (m_watched)
            m_watched->removeFollower(this);
        m_watched = journal;
        if (m_watched)
            m_watched->addFollower(this);
    }
    const ListJournal *watched() const { return m_watched; }

    // The journal's revision the model's rows stand at.
    quint64 m_seenRevision = 0;
    QList<Record> m_records;

    // Around a change of one row followed in place: views told before (begin insert/remove), then
    // after (end insert/remove, data changed), with `m_records` taken again in between.
    virtual void beginRowChange(ListJournal::Change change, int row) = 0;
    virtual void endRowChange(ListJournal::Change change, int row) = 0;

private:
    const QList<Record> *watchedList() const {
        return m_watched ? static_cast<const QList<Record> *>(m_watched->list()) : nullptr;
    }

    void aboutToChange(ListJournal::Change change, qsizetype row) override {
        const QList<Record> *list = watchedList();
        if (!list || m_seenRevision != m_watched->revision() || !m_records.isSharedWith(*list))
            return;
        m_inChange = true;
        beginRowChange(change, int(row));
        m_records = QList<Record>();
    }

    void changeWritten(ListJournal::Change change, qsizetype row) override {
        if (!m_inChange)
            return;
        m_inChange = false;
        m_records = *watchedList();
        m_seenRevision = m_watched->revision();
        endRowChange(change, int(row));
    }

    void journalGone() override {
        m_watched = nullptr;
        m_inChange = false;
    }

    const ListJournal *m_watched = nullptr;
    bool m_inChange = false;
};
