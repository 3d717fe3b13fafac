#pragma once

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <utility>

class SearchIndex;

// What one record gives the search of its list: the texts compared regardless of case (as
// Qt::CaseInsensitive compares, character by character) and the texts compared as they are. A
// query never spans two texts.
class SearchKey {
public:
    // A text compared regardless of case, given in pieces where it is made of several (no copy
    // is made of them); `trimmed`: without the white space at its ends, as QString::trimmed.
    void addAnyCase(const QString &text) { addAnyCase({QStringView(text)}); }
    void addAnyCase(std::initializer_list<QStringView> pieces, bool trimmed = false);
    // A text compared as it is.
    void addExact(const QString &text);

private:
    friend class SearchIndex;
    explicit SearchKey(SearchIndex &index)
        : m_index(index) {}

    SearchIndex &m_index;
    bool m_anyCaseAdded = false;
    bool m_exactAdded = false;
};

// The search texts of every record of a list, made once per list and then kept in step with its
// rows (a record put in, taken out or changed), so that a keystroke makes no text: the texts
// compared regardless of case are kept folded in one buffer (one allocation for the whole list),
// and compared as they are with the folded query.
class SearchIndex {
public:
    void clear();
    void reserve(qsizetype records);
    // Adds the next record's key, which `make(SearchKey &)` fills.
    template <class Make> void add(Make &&make) {
        SearchKey key(*this);
        make(key);
        finishRecord();
    }
    // Puts a record's key in at `record` (0 to size()): the rows of an open list changed. The
    // last search's answer is kept (the new record is asked the same query).
    template <class Make> void insert(qsizetype record, Make &&make) {
        SearchIndex one;
        one.add(std::forward<Make>(make));
        splice(record, one);
    }
    // Takes out the keys of `count` records from `record`, keeping the last search's answer.
    void remove(qsizetype record, qsizetype count = 1);
    qsizetype size() const { return m_anyCaseEnds.size(); }

    // Whether one of the record's texts holds the query (the last one given to `search`).
    bool holds(qsizetype record) const {
        return record >= 0 && record < m_found.size() && m_found.testBit(record);
    }
    // Finds the records whose texts hold `query`: one pass over all the texts. A query holding
    // the NUL character that separates the texts (which no one types) finds nothing.
    void search(const QString &query);

    // `text` with each character case-folded; the same text (shared) when nothing changes.
    static QString fold(const QString &text);

private:
    friend class SearchKey;

    void finishRecord();
    // Puts the one record `one` holds in at `at`.
    void splice(qsizetype at, SearchIndex &one);
    // Finds `needle` in `texts`, marking in m_found the record of each place it is found.
    void mark(const QString &texts, const QList<qsizetype> &ends, const QString &needle);

    QString m_anyCase; // every record's folded texts, one after the other, NUL after each
    QList<qsizetype> m_anyCaseEnds; // where each record's texts end in m_anyCase
    QString m_exact;                // the same for the texts compared as they are
    QList<qsizetype> m_exactEnds;
    QBitArray m_found; // the records the last query found
    QString m_query;   // the last query
};
