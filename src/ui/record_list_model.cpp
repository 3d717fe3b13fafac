/*
 * Keeps the selection as a list of ids and tells the views which rows to repaint when it changes.
 * Both setters change the list first, then touch the affected ids, so a view that reads
 * SelectedRole on dataChanged sees the new state; selectionChanged comes last. Rows are found
 * through a map from id to row, filled at the first lookup and kept until forgetIds.
 */
#include "ui/record_list_model.h"

#include <QAbstractProxyModel>

void RecordListModelBase::setSelected(const QString &id, bool selected) {
    if (selected == m_selection.contains(id))
        return;
    if (selected)
        m_selection.append(id);
    else
        m_selection.removeAll(id);
    touch(id);
    emit selectionChanged();
}

void RecordListModelBase::setSelection(const QStringList &ids) {
    const QStringList old = m_selection;
    m_selection.clear();
    for (const QString &id : ids)
        if (!m_selection.contains(id))
            m_selection.append(id);
    // Order counts here: going from a, b to b, a touches no row but still emits selectionChanged.
    if (old == m_selection)
        return;
    // Only the differences are repainted: from a, b to b, c this loop touches a and the next one
    // c.
    for (const QString &id : old)
        if (!m_selection.contains(id))
            touch(id);
    for (const QString &id : std::as_const(m_selection))
        if (!old.contains(id))
            touch(id);
    emit selectionChanged();
}

QHash<int, QByteArray> RecordListModelBase::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "recordId");
    names.insert(SelectedRole, "selected");
    names.insert(CanDeleteRole, "canDelete");
    return names;
}

int RecordListModelBase::rowOfId(const QString &id) const {
    if (!m_idsIndexed) {
        const int count = rowCount();
        m_idsIndexed = true;
        m_rowOfId.clear();
        m_rowOfId.reserve(count);
        for (int row = 0; row < count; ++row)
            m_rowOfId.insert(idAt(row), row);
    }
    return m_rowOfId.value(id, -1);
}

void RecordListModelBase::touch(const QString &id) {
    const int row = rowOfId(id);
    // A selected id may have no row in the model; its selection still changes, with nothing to
    // repaint.
    if (row < 0)
        return;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {SelectedRole});
}

const RecordListModelBase *RecordListModelBase::sourceOf(const QModelIndex &index, int *row) {
    QModelIndex source = index;
    // Through the proxies (the search's) down to the records.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(source.model()))
        source = proxy->mapToSource(source);
    if (row)
        *row = source.row();
    // An invalid index skips the loop, leaving row at -1 and the result null.
    return source.isValid() ? qobject_cast<const RecordListModelBase *>(source.model()) : nullptr;
}
