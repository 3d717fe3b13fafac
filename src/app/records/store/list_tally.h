#pragma once

#include "ui/list_journal.h"

#include <QList>

// Figures a holder derives from every record of one of its lists (counts, sums), kept in step
// with the list's changes: a record put in, taken out or changed moves the figures by that record
// alone, so that one delete in a list of tens of thousands does not count them all again (a page
// showing the figures reads them at every notification). A change the journal cannot tell row by
// row (a load, a list replaced) makes the next read count the whole list again.
//
// `Figures` is a plain value, zero when default-made, with `void count(const Record &, int sign)`
// adding (sign 1) or taking out (sign -1) one record.
template <class Record, class Figures> class ListTally : private ListJournal::Follower {
public:
    // `list` and `journal`: the holder's list and the journal written for it; both outlive the
    // tally or tell it they are gone (the journal does).
    ListTally(const QList<Record> &list, const ListJournal &journal)
        : m_list(list)
        , m_journal(&journal) {
        journal.addFollower(this);
    }
    ~ListTally() {
        if (m_journal)
            m_journal->removeFollower(this);
    }
    ListTally(const ListTally &) = delete;
    ListTally &operator=(const ListTally &) = delete;

    const Figures &figures() const {
        if (!upToDate())
            recount();
        return m_figures;
    }

private:
    using Change = ListJournal::Change;

    bool upToDate() const { return m_counted && m_journal && m_revision == m_journal->revision(); }

    void recount() const {
        m_figures = Figures();
        for (const Record &record : m_list)
            m_figures.count(record, 1);
        m_counted = true;
        m_revision = m_journal ? m_journal->revision() : 0;
    }

    void countRows(qsizetype row, qsizetype count, int sign) {
        for (qsizetype at = row; at < row + count && at < m_list.size(); ++at)
            m_figures.count(m_list.at(at), sign);
    }

    // The rows still stand as they were: the ones leaving or changing are taken out.
    void aboutToChange(Change change, qsizetype row, qsizetype count) override {
        m_inChange = upToDate();
        if (m_inChange && (change == Change::Removed || change == Change::Changed))
            countRows(row, count, -1);
    }

    // The rows put in or changed are added as they are now.
    void changeWritten(Change change, qsizetype row, qsizetype count) override {
        if (!m_inChange)
            return;
        m_inChange = false;
        if (change == Change::Inserted || change == Change::Changed)
            countRows(row, count, 1);
        m_revision = m_journal->revision();
        // Sums of many real numbers drift a little as records come and go: an empty list starts
        // from zero again.
        if (m_list.isEmpty())
            m_figures = Figures();
    }

    void journalGone() override {
        m_journal = nullptr;
        m_counted = false;
        m_inChange = false;
    }

    const QList<Record> &m_list;
    const ListJournal *m_journal;
    mutable Figures m_figures;
    mutable bool m_counted = false;
    mutable quint64 m_revision = 0; // the journal's revision the figures stand at
    bool m_inChange = false;
};
