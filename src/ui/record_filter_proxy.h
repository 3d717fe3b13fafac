#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <functional>

// The search of a record list: rows of a RecordListModel that answer the query, or, over another
// model (the table variant), rows the matcher accepts. A new query filters the rows held (nothing
// is rebuilt); an empty query shows every row.
class RecordFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RecordFilterProxy(QObject *parent = nullptr);

    QString query() const { return m_query; }
    // The query as the rows compare it (the page trims and lower-cases where its kind says so).
    void setQuery(const QString &query);

    // Whether the source row answers the query; replaces RecordListModel's own answer.
    using Matcher = std::function<bool(int sourceRow, const QString &query)>;
    void setMatcher(Matcher matcher) { m_matcher = std::move(matcher); }

    // A narrowing besides the query (a list's choice chips): rows it refuses are hidden whatever
    // the query. `refilter` after its choice changed.
    using RowFilter = std::function<bool(int sourceRow)>;
    void setRowFilter(RowFilter filter);
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_query;
    Matcher m_matcher;
    RowFilter m_rowFilter;
};
