#pragma once

#include "ui/record_list_model.h"

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>

// The table variant of the record list frame (see record_list_model.h): a holder's records in
// columns, for the table-shaped lists (tax records, stock, the job-card queue). A kind describes
// its columns; each cell is asked for only when a view shows it. Like RecordListModel it keeps a
// shallow copy of the holder's list, so following the same list again costs nothing, and follows
// the list's journal row by row (ListFollower): a record added, deleted or changed, or the rest of
// a paged answer, reaches the views as rows inserted, removed or changed; only a load (or a change
// the journal cannot tell) starts the table again. The row's
// record id is given under RecordListModelBase::IdRole; a delegate reads the rest of the row from
// its record (`recordOf`), not by role.
template <class Record>
class RecordTableModel : public QAbstractTableModel, private ListFollower<Record> {
    using ListFollower<Record>::m_records;

public:
    struct Column {
        QString title;
        std::function<QVariant(const Record &)> value;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit RecordTableModel(QList<Column> columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent)
        , m_columns(std::move(columns)) {}

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() >= m_records.size() ||
            index.column() >= m_columns.size())
            return {};
        const Record &record = m_records.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return m_columns.at(index.column()).value(record);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_columns.at(index.column()).alignment);
        case RecordListModelBase::IdRole:
            // A record without an id of its own (a stock row, found by its product) has none.
            if constexpr (requires { record.id; })
                return record.id;
            else
                return {};
        case Qt::CheckStateRole:
            if (index.column() != m_tickColumn)
                return {};
            return m_ticked.contains(idOf(index.row())) ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        return index.isValid() && index.column() == m_tickColumn ? flags | Qt::ItemIsUserCheckable
                                                                 : flags;
    }

    // A row's tick (Qt::CheckStateRole in the tick column) adds or removes its record's id.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override {
        if (role != Qt::CheckStateRole || !index.isValid() || index.column() != m_tickColumn ||
            index.row() >= m_records.size())
            return false;
        const QString id = idOf(index.row());
        const bool tick = value.toInt() == Qt::Checked;
        if (tick == m_ticked.contains(id))
            return true;
        if (tick)
            m_ticked.append(id);
        else
            m_ticked.removeAll(id);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    // Unticked in the header's check state (Qt::CheckStateRole) empties the ticked ids, those of
    // rows a search hides too.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override {
        if (orientation != Qt::Horizontal || section != m_tickColumn ||
            role != Qt::CheckStateRole || value.toInt() != Qt::Unchecked)
            return false;
        m_ticked.clear();
        if (!m_records.isEmpty())
            emit dataChanged(index(0, m_tickColumn), index(int(m_records.size()) - 1, m_tickColumn),
                             {Qt::CheckStateRole});
        return true;
    }

    // A column of tick boxes, one per row, ticked by the record's id. The ticked ids live as long
    // as the model: a new load keeps them, a row removed from the list takes its id along.
    void setTickColumn(int column) { m_tickColumn = column; }
    // The ticked ids, in the order they were ticked.
    const QStringList &tickedIds() const { return m_ticked; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns.at(section).title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_columns.at(section).alignment);
        return {};
    }

    const QList<Record> &records() const { return m_records; }
    // Whether the last reset took the list the model opens with (it held none before), not a list
    // that replaced one under an open page.
    bool openedWithLastReset() const { return m_openedWithLastReset; }

    // The record a view's index shows: what a delegate paints beside the column's text. Null
    // when the index is not a row of such a model.
    // A view's index may come through a search's proxy: it is followed down to this model.
    static QModelIndex sourceIndex(QModelIndex index) {
        while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model()))
            index = proxy->mapToSource(index);
        return index;
    }

    static const Record *recordOf(const QModelIndex &viewIndex) {
        const QModelIndex index = sourceIndex(viewIndex);
        const auto *model = dynamic_cast<const RecordTableModel *>(index.model());
        if (!model || !index.isValid() || index.row() >= model->m_records.size())
            return nullptr;
        return &model->m_records.at(index.row());
    }

    // Takes the holder's list, following the journal written for it (ListJournal::of) row by row
    // when there is one; gives false (and does nothing) when it is the list already held.
    bool follow(const QList<Record> &records) {
        return this->followList(records, ListJournal::of(&records));
    }

    // Takes a list that replaces the one held under the same columns (a report loaded again):
    // rows changed, and only the difference in count inserted or removed, never a reset after
    // the first list. Gives false (and does nothing) when it is the list already held.
    // For lists without a journal (a report's): the first list is taken as follow() takes it.
    bool replace(const QList<Record> &records) {
        if (!m_replacing) {
            m_replacing = true;
            return follow(records);
        }
        if (m_records.isSharedWith(records))
            return false;
        const int held = int(m_records.size());
        const int taken = int(records.size());
        if (taken < held) {
            beginRemoveRows({}, taken, held - 1);
            m_records = records;
            endRemoveRows();
        } else if (taken > held) {
            beginInsertRows({}, held, taken - 1);
            m_records = records;
            endInsertRows();
        }
        m_records = records;
        if (std::min(held, taken) > 0)
            emit dataChanged(index(0, 0),
                             index(std::min(held, taken) - 1, int(m_columns.size()) - 1));
        return true;
    }

private:
    using Change = ListJournal::Change;

    void beginReset() override { beginResetModel(); }
    void endReset(bool opening) override {
        m_openedWithLastReset = opening;
        endResetModel();
    }

    void beginRows(Change change, int first, int last) override {
        if (change == Change::Inserted) {
            beginInsertRows({}, first, last);
        } else if (change == Change::Removed) {
            for (int row = first; row <= last && row < m_records.size(); ++row)
                m_ticked.removeAll(idOf(row));
            beginRemoveRows({}, first, last);
        }
    }

    QString idOf(int row) const {
        if constexpr (requires { m_records.at(row).id; })
            return QVariant(m_records.at(row).id).toString();
        else
            return {};
    }

    void endRows(Change change, int first, int last) override {
        if (change == Change::Inserted)
            endInsertRows();
        else if (change == Change::Removed)
            endRemoveRows();
        else if (change == Change::Changed)
            emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
    }

    QList<Column> m_columns;
    int m_tickColumn = -1; // none
    QStringList m_ticked;
    bool m_openedWithLastReset = false;
    bool m_replacing = false;
};
