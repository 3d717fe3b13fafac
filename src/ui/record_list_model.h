#pragma once

// The record list frame: lists that can grow are drawn by a delegate over a model, so that only
// the rows on screen cost anything. Where each piece lives:
//   ui/record_list_model.h     RecordListModel<Row>: a holder's records as rows (id, search texts,
//                              per-kind data by role) and the selection by id
//   ui/record_filter_proxy.h   RecordFilterProxy: the search, filtered as the user types
//   ui/record_row_delegate.h   RecordRowDelegate: the row frame every kind shares (check box,
//                              View / Edit / Delete buttons, divider, hit-testing, tooltips); a
//                              kind paints its content
//   ui/record_list_view.h      RecordListView: the view inside a page's scrolling column (taps,
//                              keys, pull-to-refresh passes through)
//   ui/record_table_view.h     RecordTableModel and RecordTableView: the table variant (columns)
//   app/widgets/data_table_card.h   the card around a list (shadow painted around its frame)
//   app/screens/users/person_list_page.h   the people lists: one page, five kinds

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The part every record list model shares: ids, search and the selection.
class RecordListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SelectedRole,
        CanDeleteRole,
        // Roles of a kind's own texts start here.
        FirstKindRole = Qt::UserRole + 16,
    };

    using QAbstractListModel::QAbstractListModel;

    virtual QString idAt(int row) const = 0;
    // Whether the row answers the search (the query as the page normalised it; never empty).
    virtual bool matchesAt(int row, const QString &query) const = 0;
    // The model row of a record id, -1 when none is held.
    int rowOfId(const QString &id) const { return m_rowOfId.value(id, -1); }

    // Selected ids in the order they were selected; they may name rows a search hides.
    const QStringList &selection() const { return m_selection; }
    bool isSelected(const QString &id) const { return m_selection.contains(id); }
    void setSelected(const QString &id, bool selected);
    void setSelection(const QStringList &ids);

    QHash<int, QByteArray> roleNames() const override;

signals:
    void selectionChanged();

protected:
    void indexIds();

private:
    void touch(const QString &id);

    QHash<QString, int> m_rowOfId;
    QStringList m_selection;
};

// A list model over one kind's rows. A Row has `id`, `canDelete`, `bool matches(const QString &)`
// and `QVariant data(int role)` for its kind's roles.
template <class Row> class RecordListModel : public RecordListModelBase {
public:
    using RecordListModelBase::RecordListModelBase;

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Row &row = m_rows.at(index.row());
        switch (role) {
        case IdRole:
            return row.id;
        case SelectedRole:
            return isSelected(row.id);
        case CanDeleteRole:
            return row.canDelete;
        default:
            return row.data(role);
        }
    }

    QString idAt(int row) const override { return m_rows.at(row).id; }
    bool matchesAt(int row, const QString &query) const override {
        return m_rows.at(row).matches(query);
    }

    const QList<Row> &rows() const { return m_rows; }
    const Row &rowAt(int row) const { return m_rows.at(row); }

    // Replaces every row (a reset: views lay the rows out again, only the visible ones paint).
    void setRows(QList<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        indexIds();
        endResetModel();
    }

private:
    QList<Row> m_rows;
};
