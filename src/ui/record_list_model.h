#pragma once

// The record list frame: lists that can grow are drawn by a delegate over a model, so that only
// the rows on screen cost anything. Where each piece lives:
//   ui/record_list_model.h     RecordListModel<Record, Row>: a holder's records, each described
//                              as a typed Row on demand (what the delegate paints), search
//                              texts, and the selection by id; it follows the holder's list row
//                              by row
//   ui/list_journal.h          ListJournal: what changed in a holder's list, change by change
//   ui/list_follower.h         ListFollower: a model's copy of the list, following the journal
//                              (shared by the list and table models)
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
//   app/records/lists/data_table_card.h   the card around a list (shadow painted around its frame)
//   app/records/lists/record_list_page.h  RecordListPage: the one list page; a list is a
//   RecordListKind

#include "ui/list_follower.h"
#include "ui/list_journal.h"
#include "ui/search_index.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <any>
#include <functional>
#include <optional>

// The part every record list model shares: ids, search and the selection. Its roles are the
// ones the frame needs; a kind's own texts are read from its typed Row (RowListModel::rowOf).
class RecordListModelBase : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        SelectedRole,
        CanDeleteRole,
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

    // The model under `index`'s model (a view's index may come through the search's proxy) and
    // the index's row in it; null when there is none.
    static const RecordListModelBase *sourceOf(const QModelIndex &index, int *row);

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
// A Row is a plain struct of what the kind's delegate paints, with `canDelete` and
// `QString displayText() const` (the row's text for accessibility and the view's own search by
// typing). The delegate reads it whole, typed, through `rowOf`: no role per field.
template <class Row> class RowListModel : public RecordListModelBase {
public:
    using RecordListModelBase::RecordListModelBase;

    virtual Row rowAt(int row) const = 0;

    // The Row a view's index shows (through the search's proxy, if any): what a delegate paints.
    // None when the index is not a row of such a model.
    static std::optional<Row> rowOf(const QModelIndex &index) {
        int row = -1;
        const auto *model = dynamic_cast<const RowListModel *>(sourceOf(index, &row));
        if (!model || row < 0 || row >= model->rowCount())
            return std::nullopt;
        return model->rowAt(row);
    }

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
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return rowAt(index.row()).displayText();
        default:
            return {};
        }
    }
};

// A list model over a holder's records (a Record has an `id`), described per kind: the row of a
// record and whether it answers a search. It keeps a shallow copy of the holder's list; while
// the holder's list is that same list, following it again costs nothing. When the list changed,
// it follows the list's journal (ListJournal, which ListState writes) row by row (ListFollower):
// rows removed, inserted and changed, the rest of a paged answer appended in one run, the search
// texts of those rows only (a search in force finds among them, the selection stays); it starts
// again (a reset) only for a list replaced as a whole (a load) or changes the journal cannot
// tell. While it is up to date,
// a row the holder changes in place is followed as the change is made (ListFollower), so that the
// change copies no record. The row last described is kept (a view asks for each of a row's roles
// in turn), as are the search texts of the list.
template <class Record, class Row>
class RecordListModel : public RowListModel<Row>, private ListFollower<Record> {
    using ListFollower<Record>::m_records;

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
        // an open page (only the changed rows' keys), or, for the list a page opens with (its
        // rows are painted first), at the first search.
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

    // Takes the holder's list, following the journal written for it (ListJournal::of) when there
    // is one; gives false (and does nothing) when it is the list already held.
    bool follow(const QList<Record> &records) { return follow(records, ListJournal::of(&records)); }
    // The same with the list's journal given (none: every other list is a reset).
    bool follow(const QList<Record> &records, const ListJournal *journal) {
        return this->followList(records, journal);
    }

private:
    using Change = ListJournal::Change;

    void beginReset() override { this->beginResetModel(); }
    void endReset(bool opening) override {
        forgetDescribed();
        m_search.clear();
        m_searchMade = false;
        if (!opening && m_description.search)
            makeSearch();
        this->forgetIds();
        this->endResetModel();
    }

    void beginRows(Change change, int first, int last) override {
        if (change == Change::Inserted)
            this->beginInsertRows({}, first, last);
        else if (change == Change::Removed)
            this->beginRemoveRows({}, first, last);
    }

    // The search texts of the rows follow them; the row described and the ids are looked up
    // again (an id may have changed: a local record saved on the server).
    void endRows(Change change, int first, int last) override {
        forgetDescribed();
        this->forgetIds();
        switch (change) {
        case Change::Inserted:
            if (m_searchMade)
                for (int row = first; row <= last; ++row)
                    addSearch(row, m_records.at(row), false);
            this->endInsertRows();
            break;
        case Change::Removed:
            if (m_searchMade)
                m_search.remove(first, last - first + 1);
            this->endRemoveRows();
            break;
        case Change::Changed:
            if (m_searchMade)
                for (int row = first; row <= last; ++row)
                    addSearch(row, m_records.at(row), true);
            emit this->dataChanged(this->index(first), this->index(last));
            break;
        case Change::Reset:
            break;
        }
    }

    void forgetDescribed() {
        m_describedRow = -1;
        m_described = Row();
    }

    // The search key of `record` at `row`, put in or (`replacing`) in place of the row's key.
    void addSearch(int row, const Record &record, bool replacing) {
        if (!m_description.search)
            return;
        if (replacing)
            m_search.remove(row);
        const SearchFunction search = m_description.search;
        m_search.insert(row, [&record, search](SearchKey &key) { search(record, key); });
    }

    void makeSearch() const {
        const SearchFunction search = m_description.search;
        m_search.clear();
        m_search.reserve(m_records.size());
        for (const Record &record : std::as_const(m_records))
            m_search.add([&record, search](SearchKey &key) { search(record, key); });
        m_searchMade = true;
    }

    Description m_description;
    mutable SearchIndex m_search; // the records' search texts, in the same order
    mutable bool m_searchMade = false;
    mutable int m_describedRow = -1;
    mutable Row m_described;
};
