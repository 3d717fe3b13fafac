#pragma once

// The record list frame: lists that can grow are drawn by a delegate over a model, so that only
// the rows on screen cost anything. Where each piece lives:
//   ui/record_list_model.h     RecordListModel<Record, Row>: a holder's records, each described
//                              as a row on demand (per-kind data by role, search texts), and the
//                              selection by id
//   ui/search_index.h          SearchIndex: the records' search texts, folded once per list
//   ui/record_filter_proxy.h   RecordFilterProxy: the search, filtered as the user types
//   ui/record_row_delegate.h   RecordRowDelegate: the row frame every kind shares (check box,
//                              View / Edit / Delete buttons, divider, hit-testing, tooltips); a
//                              kind paints its content
//   ui/row_text_cache.h        RowTextCache: a kind's row texts, cut and laid out once
//   ui/record_list_view.h      RecordListView: the view inside a page's scrolling column (taps,
//                              keys, pull-to-refresh passes through)
//   ui/record_table_model.h    RecordTableModel<Record>: the table variant, records in columns
//   ui/record_table_view.h     RecordTableView: its view
//   app/widgets/data_table_card.h   the card around a list (shadow painted around its frame)
//   app/screens/users/person_list_page.h   the people lists: one page, five kinds

#include "ui/search_index.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <any>
#include <functional>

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
    // The record of the row, for the kind's panels.
    virtual std::any recordAt(int row) const = 0;
    // Whether the row answers the search (the query as the page normalised it; never empty).
    virtual bool matchesAt(int row, const QString &query) const = 0;
    // The model row of a record id, -1 when none is held.
    int rowOfId(const QString &id) const;

    // Selected ids in the order they were selected; they may name rows a search hides.
    const QStringList &selection() const { return m_selection; }
    bool isSelected(const QString &id) const { return m_selection.contains(id); }
    void setSelected(const QString &id, bool selected);
    void setSelection(const QStringList &ids);

    QHash<int, QByteArray> roleNames() const override;

signals:
    void selectionChanged();

protected:
    // After a reset: ids are looked up again when next asked for.
    void forgetIds() {
        m_rowOfId.clear();
        m_idsIndexed = false;
    }

private:
    void touch(const QString &id);

    mutable QHash<QString, int> m_rowOfId;
    mutable bool m_idsIndexed = false;
    QStringList m_selection;
};

// Rows described on demand: only the rows a view asks for (the ones on screen) are described.
// A Row has `canDelete` and `QVariant data(int role)` for its kind's roles.
template <class Row> class RowListModel : public RecordListModelBase {
public:
    using RecordListModelBase::RecordListModelBase;

    virtual Row rowAt(int row) const = 0;

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        switch (role) {
        case IdRole:
            return idAt(index.row());
        case SelectedRole:
            return isSelected(idAt(index.row()));
        case CanDeleteRole:
            return rowAt(index.row()).canDelete;
        default:
            return rowAt(index.row()).data(role);
        }
    }
};

// A list model over a holder's records (a Record has an `id`), described per kind: the row of a
// record and whether it answers a search. It keeps a shallow copy of the holder's list; while
// the holder's list is that same list, following it again costs nothing. The row last described
// is kept (a view asks for each of a row's roles in turn), as are the search texts of the list.
template <class Record, class Row> class RecordListModel : public RowListModel<Row> {
public:
    using SearchFunction = void (*)(const Record &, SearchKey &key);

    struct Description {
        std::function<Row(const Record &)> row;
        // Whether the record answers the query (already trimmed and lower-cased); none: every
        // record answers every search. It runs for every record at each keystroke: compare in
        // place (Qt::CaseInsensitive) rather than making lower-cased copies.
        std::function<bool(const Record &, const QString &query)> matches;
        // Instead of `matches`: adds to the record's key the texts a search looks in. The keys
        // are made once per list, so that a keystroke makes no text: when the rows change under
        // an open page, or, for the list a page opens with (its rows are painted first), at the
        // first search.
        SearchFunction search = nullptr;
    };
    explicit RecordListModel(Description description, QObject *parent = nullptr)
        : RowListModel<Row>(parent)
        , m_description(std::move(description)) {}

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_records.size());
    }
    QString idAt(int row) const override { return m_records.at(row).id; }
    Row rowAt(int row) const override {
        if (row != m_describedRow) {
            m_described = m_description.row(m_records.at(row));
            m_describedRow = row;
        }
        return m_described;
    }
    std::any recordAt(int row) const override { return m_records.at(row); }
    bool matchesAt(int row, const QString &query) const override {
        if (m_description.search) {
            if (!m_searchMade)
                makeSearch();
            // The first row asked about a new query finds every row that answers it.
            m_search.search(query);
            return row < m_search.size() && m_search.holds(row);
        }
        return !m_description.matches || m_description.matches(m_records.at(row), query);
    }

    const QList<Record> &records() const { return m_records; }

    // Takes the holder's list; gives false (and does nothing) when it is the list already held.
    bool follow(const QList<Record> &records) {
        if (m_following && m_records.isSharedWith(records))
            return false;
        this->beginResetModel();
        const bool opening = !m_following;
        m_following = true;
        m_records = records;
        m_describedRow = -1;
        m_described = Row();
        m_search.clear();
        m_searchMade = false;
        if (!opening && m_description.search)
            makeSearch();
        this->forgetIds();
        this->endResetModel();
        return true;
    }

private:
    void makeSearch() const {
        const SearchFunction search = m_description.search;
        m_search.clear();
        m_search.reserve(m_records.size());
        for (const Record &record : std::as_const(m_records))
            m_search.add([&record, search](SearchKey &key) { search(record, key); });
        m_searchMade = true;
    }

    Description m_description;
    QList<Record> m_records;
    mutable SearchIndex m_search; // the records' search texts, in the same order
    mutable bool m_searchMade = false;
    bool m_following = false;
    mutable int m_describedRow = -1;
    mutable Row m_described;
};
