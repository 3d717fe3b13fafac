#include "ui/record_filter_proxy.h"

#include "ui/record_list_model.h"

RecordFilterProxy::RecordFilterProxy(QObject *parent)
    : QSortFilterProxyModel(parent) {
    // A row that changed under a search is asked again (the model follows its list row by row);
    // no sort column is set, so nothing is sorted.
    setDynamicSortFilter(true);
}

void RecordFilterProxy::setQuery(const QString &query) {
    if (query == m_query)
        return;
    m_query = query;
    // One layout change for the whole new answer: filtering tells the views of each run of rows
    // it hides or shows, one by one, and a query that keeps every fifth row makes a thousand runs
    // in a list of five thousand.
    invalidate();
}

void RecordFilterProxy::setRowFilter(RowFilter filter) {
    m_rowFilter = std::move(filter);
    invalidateFilter();
}

bool RecordFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    if (m_rowFilter && !m_rowFilter(sourceRow))
        return false;
    if (m_query.isEmpty())
        return true;
    if (m_matcher)
        return m_matcher(sourceRow, m_query);
    const auto *records = qobject_cast<const RecordListModelBase *>(sourceModel());
    return records && records->matchesAt(sourceRow, m_query);
}
