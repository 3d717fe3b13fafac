#pragma once

// One page for every record list. A list is described by a RecordListKind and shown by
// RecordListPage; the kind names only what its list differs in:
// - texts: the title, search hint, add button, card title and subtitle, empty and loading lines,
//   the delete confirmation and its snack bars (RecordListKind::DeleteTexts, BulkTexts);
// - its records: a RecordListSource (the holder's list, loading flag, load, delete), the `Row`
//   of a record and its search texts (bindRows), or a table model (bindTable);
// - the delegate that paints a row, or the table shown instead of rows;
// - the form and the detail it opens (side panels: formInPanel, detailInPanel; pushed routes:
//   routes; or a function of its own);
// - its own parts: a part above the search (summary cards, a total band), the loading style, the
//   row selection with its bulk delete, and what loads when the page opens.
// The page does the rest: the frame, the pull-to-refresh column, the search (every keystroke
// filters the rows held through the model's SearchIndex, the query normalised by
// `normalisedQuery`), the card, the empty and loading states, the confirmed delete with the
// holder's real outcome, the panels and the reload after a save.
//
// A record type adds a list in three steps: a `Row` with `of` and `search` and its delegate, a
// static function that fills a RecordListKind, and a screen class that hands it to the page:
//     RecordListKind k;  k.route = "/thing-list";  ...
//     k.bindRows<ThingProvider, ThingModel>({&ThingProvider::things, &ThingProvider::isLoading,
//                                            &ThingProvider::fetchThings,
//                                            &ThingProvider::deleteThing},
//                                           &ThingRowView::of, &ThingRowView::search);
//     k.formInPanel<ThingModel, ThingFormScreen>();
// Examples: screens/vehicles/vehicle_catalogue_list_screens.cpp (four kinds on a few lines),
// screens/sales/vehicle_sales_list_screen.cpp (cards, a band above), and
// screens/compliance/compliance_screen.cpp (summary cards, a table with a row menu).
//
// Object names for tests: "searchField", "addButton", "selectionBar", "selectionCount",
// "bulkDeleteButton", "selectAllCheckBox", the kind's card name, "recordListView" (the rows),
// "centredProgress", "progressSpinner", "centredText" (empty or loading line), "emptyIcon",
// "loadFailureBar" with "loadFailureText" and "retryLoadButton" (a failed load or refresh).
//
// A failed load is never shown as an empty list: with nothing held the bar says the list could not
// be loaded, the empty line, the card's count and the part above show nothing; with rows held the
// rows stay and the bar says the refresh failed. Retry loads again.

#include "records/store/missing_id.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"
#include "ui/provider_root.h"
#include "ui/record_filter_proxy.h"
#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/record_table_model.h"
#include "ui/search_index.h"

#include <QCoroTask>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>
#include <optional>

class AppTextField;
class DataTableCard;
class LoadFailureBar;
class QAbstractItemView;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RecordListPage;
class RecordListView;
class RefreshableScrollArea;

// How a list page reaches its records in the holder: the list, whether it is loading, its load
// (pull-to-refresh, the reload after a save) and the delete of one record. Each may be a member
// function of the holder (`&UserProvider::customers`) or a function of the holder. Only `records`
// is needed; a source without `remove` offers no delete, one without `loading` never shows a
// loading state. A holder that keeps its list in one store points all four at it with `ofStore`.
template <class Holder, class Record> struct RecordListSource {
    std::function<const QList<Record> &(const Holder &)> records;
    std::function<bool(const Holder &)> loading;
    std::function<QCoro::Task<>(Holder &)> load;
    std::function<QCoro::Task<WriteOutcome>(Holder &, QString id)> remove;
    // The holder's last failure, told when a failed delete brings no message of its own.
    std::function<std::optional<QString>(const Holder &)> error;
    // The newest load's failure (none once the list loaded): the page shows it with a retry
    // rather than an empty list. `ofStore` takes the store's own.
    std::function<std::optional<QString>(const Holder &)> loadFailure;

    // The four from one store the holder keeps (`store` a member, or a getter, giving the store
    // with the holder's constness): its `records()`, `loading()`, a load that shows the loading
    // state and tells the listeners when it starts and ends, and `remove(id)`, and its
    // `loadFailure()` where it has one. A holder whose load or delete does more replaces that one.
    template <class Store> static RecordListSource ofStore(Store store) {
        RecordListSource source;
        source.records = [store](const Holder &holder) -> const QList<Record> & {
            return std::invoke(store, holder).records();
        };
        source.loading = [store](const Holder &holder) {
            return bool(std::invoke(store, holder).loading());
        };
        source.load = [store](Holder &holder) { return shownLoad(&std::invoke(store, holder)); };
        // Records without an id (a stock row) offer no delete.
        if constexpr (requires(const Record &record) { record.id; })
            source.remove = [store](Holder &holder, QString id) {
                return std::invoke(store, holder).remove(std::move(id));
            };
        if constexpr (requires(Store kept, const Holder &holder) {
                          std::invoke(kept, holder).loadFailure();
                      })
            source.loadFailure = [store](const Holder &holder) {
                return std::invoke(store, holder).loadFailure();
            };
        return source;
    }

private:
    template <class Store> static QCoro::Task<> shownLoad(Store *store) {
        if constexpr (requires { typename Store::LoadOptions; })
            co_await store->load({.showLoading = true, .notifyAtStart = true, .notifyAtEnd = true});
        else
            co_await store->load();
    }
};

// What one list page differs in; see the top of this file.
struct RecordListKind {
    // ---- The frame: AppScaffold with the route's name, the title and the subtitle.
    QString route;
    QString title;
    std::optional<QString> subtitle;
    QString pageName;   // the page's object name
    QString columnName; // the scrolling column's object name
    int spacing = 16;   // between the column's parts
    QMargins columnMargins{0, 0, 0, 16};
    int gapAboveCard = 0; // a page without toolbar: the card a little below the header

    // ---- The add button: in the toolbar beside the search, on a row of its own at the right,
    // in the header (AppScaffold's add), or none.
    enum class AddPlacement { InToolbar, OwnRow, InHeader, None };
    AddPlacement addPlacement = AddPlacement::InToolbar;
    QString addText; // toolbar and own row: none means no button
    QString addIcon = QStringLiteral("user-plus");
    std::optional<QString> addTooltip; // the header's add button

    // ---- The search: none means the page has no search field.
    std::optional<QString> searchHint;
    struct ClearIcon {
        QString name;
        std::optional<QString> tooltip;
    };
    std::optional<ClearIcon> clearIcon; // shown while the field holds text
    // A query the holder keeps beyond the page: the field opens with it, each edit goes to the
    // holder, and the rows are filtered by the holder's query (see keepQueryInHolder).
    std::function<QString(const ChangeNotifier &)> heldQuery;
    std::function<void(ChangeNotifier &, const QString &)> keepQuery;

    // ---- A part of the page's own above the search (summary cards, a total band): built once,
    // shown again at each notification with the holder (null before it is found, and while a
    // failed load left nothing to count: the part then shows no figures).
    struct Part {
        std::function<QWidget *(QWidget *parent)> build;
        std::function<void(QWidget *part, const ChangeNotifier *holder)> show;
    };
    std::optional<Part> above;

    // ---- Rows of choice chips under the toolbar, one chip selected in each row, narrowing the
    // rows: a row of the list shows when it passes every chip row (chip 0 of a chip row lets
    // every row through). A SpinnerRow loading indicator stands at the last chip row's right end.
    struct Chips {
        QStringList labels;
        QString name; // the chips' object names: `name` followed by the chip's index
        std::function<bool(const QAbstractItemModel &rows, int row, int chip)> passes;
    };
    QList<Chips> chips;
    // A chip row that judges a row by the kind's `Row` (the one its delegate paints); each call
    // adds a chip row under the previous ones.
    template <class Row>
    void chipsOnRows(QStringList labels, QString name, bool (*passes)(const Row &, int chip)) {
        chips.append(Chips{std::move(labels), std::move(name),
                           [passes](const QAbstractItemModel &rows, int row, int chip) {
                               return passes(
                                   static_cast<const RowListModel<Row> &>(rows).rowAt(row), chip);
                           }});
    }

    // ---- The card around the rows; none: the rows stand on the page (painted cards).
    std::optional<QString> cardTitle;
    QString cardName;
    std::function<QString(int shown, int held)> cardSubtitle;
    // The title once the list shows, from its counts (cardTitle stands until then).
    std::function<QString(int shown, int held)> cardTitleOf;

    // ---- Loading and empty states.
    enum class Loading {
        None,                        // nothing shows a load
        SpinnerInCard,               // a spinner at the card's heading end
        CentredWhileEmpty,           // a centred indicator in place of the card
        CentredWhileEmptyAndSpinner, // both of the above
        SpinnerRow,                  // a spinner on a row of its own, right, over the card
        ThinBar,                     // a 3-pixel bar across the page, over the card
    };
    Loading loading = Loading::None;
    std::optional<QString> loadingText; // the empty line while loading with nothing shown
    QString emptyText;
    std::optional<QString> emptySearchText; // the empty line while the search field holds text
    // A refresh button at the card's top right with this tooltip: it loads the list again, as
    // the opening does.
    std::optional<QString> cardRefreshTooltip;
    // A second, lighter line under the empty line, made from the search field's text.
    std::function<QString(const QString &search)> emptyDetail;
    QString emptyIconName = QStringLiteral("users");
    bool emptyIcon = false;               // the icon over the empty line
    std::optional<QMargins> emptyMargins; // of the empty line, when not the default

    // ---- Rows: painted by `delegate`, over the model bindRows makes; or a table, bindTable.
    std::function<RecordRowDelegate *(QObject *view)> delegate;
    bool rowTapViews = false; // a tap on the row does what View does
    bool selectable = false;  // check boxes, "Select All" and a bulk delete
    // Selectable lists: under the rows, while one shows, "Select All" (or "Deselect All" when
    // every shown row is selected) and, while rows are selected, "Delete Selected (N)", in place
    // of the bar over the list that counts the selection.
    bool selectionFoot = false;
    bool editRows = true; // the rows offer Edit when there is a form (else it only adds)
    // The kind's own tooltips of the rows' View, Edit and Delete ("View Invoice"); empty: "View",
    // "Edit", "Delete".
    struct ActionTooltips {
        QString view;
        QString edit;
        QString remove;
    };
    ActionTooltips actionTooltips;
    // Buttons of the kind's own on each row, before View, Edit and Delete (a pay or print button):
    // each run with the row's record.
    struct RowAction {
        RecordRowDelegate::RowButton button;
        std::function<void(RecordListPage *page, const std::any &record)> run;
    };
    QList<RowAction> rowActions;
    // A row button shown on the rows whose `Row` `shown` accepts (none: every row).
    template <class Row>
    void rowActionOnRows(RecordRowDelegate::RowButton button, bool (*shown)(const Row &),
                         std::function<void(RecordListPage *page, const std::any &record)> run) {
        if (shown)
            button.shown = [shown](const QModelIndex &index) {
                const std::optional<Row> row = RowListModel<Row>::rowOf(index);
                return row && shown(*row);
            };
        rowActions.append({std::move(button), std::move(run)});
    }
    // A menu button on each row in place of View, Edit and Delete: run with the row's record and
    // where the button stands in the rows' viewport.
    std::function<void(RecordListPage *page, const std::any &record, QRect button)> rowMenu;
    // The table shown instead of rows, built over `rows` (the filtered table model) when there is
    // first a row to show; `fit` after each change of the rows shown.
    struct Table {
        std::function<QAbstractItemView *(RecordListPage *page, QWidget *parent,
                                          QAbstractItemModel *rows)>
            build;
        std::function<void(QAbstractItemView *table)> fit;
    };
    std::optional<Table> table;

    // ---- Opening: only follow what the holder holds, load after the first frame, or run the
    // pull-to-refresh (its indicator showing) once the page is first shown.
    enum class Opening { Follow, Load, PullWhenShown };
    Opening opening = Opening::Load;
    std::function<void(QWidget *page)> alsoLoad; // run (without waiting) after the first frame
    // Pull-to-refresh also runs this, waited for with the list's own load: e.g. a forced reload of
    // what the opening asks for only when nothing holds it.
    std::function<QCoro::Task<>(QWidget *page)> alsoOnPull;
    // A form that closes with true reloads the list; one that closes with a RecordFormSave::Saved
    // only when the holder's list does not hold the record the server sent back.
    bool reloadAfterSave = true;

    // ---- The form (no record: adding) resolves to its close result; the detail's is ignored.
    std::function<QCoro::Task<std::any>(QWidget *page, std::optional<std::any> record)> openForm;
    std::function<void(QWidget *page, const std::any &record)> openDetail;

    // ---- Deleting one record. No question: deleted at once.
    enum class Failure { Fixed, Message, MessageOrHolderError };
    struct DeleteTexts {
        std::optional<QString> title;
        std::function<QString(const std::any &record)> question;
        QString cancel = QStringLiteral("Cancel");
        QString confirm;
        std::function<QString(const std::any &record)> done; // none: nothing said when done
        bool doneInGreen = true;                             // else the default colour
        QString failed;
        Failure failure = Failure::Fixed; // the server's message, the holder's error, `failed`
    } remove;
    // The bulk delete's confirmation and outcome (selectable lists).
    struct BulkTexts {
        QString title;
        std::function<QString(int count)> text;
        QString confirm;
        std::function<QString(int count)> done;
        std::function<QString(int failed, int count)> failed;
    } bulk;

    // ---- The records, as bindRows / bindTable make them reachable for the page.
    struct Records {
        std::function<ChangeNotifier *(ProviderRoot &)> holder;
        std::function<QAbstractItemModel *(QObject *parent,
                                           std::function<const ChangeNotifier *()> holder)>
            makeModel;
        // Table kinds: the search, through a SearchIndex of the table's records.
        std::function<RecordFilterProxy::Matcher(QAbstractItemModel *model)> matcher;
        std::function<bool(QAbstractItemModel &, const ChangeNotifier &)> follow;
        std::function<std::any(const QAbstractItemModel &, int row)> recordAt;
        std::function<QString(const std::any &record)> idOf;
        // A record of a type with ids whose own is missing (records/store/missing_id.h): it can be
        // neither edited nor deleted.
        std::function<bool(const std::any &record)> lacksId;
        std::function<int(const ChangeNotifier &)> held;
        std::function<bool(const ChangeNotifier &)> loading;
        std::function<QCoro::Task<>(ChangeNotifier &)> load;
        std::function<QCoro::Task<WriteOutcome>(ChangeNotifier &, QString id)> remove;
        std::function<std::optional<QString>(const ChangeNotifier &)> error;
        std::function<std::optional<QString>(const ChangeNotifier &)> loadFailure;
    } records;

    // The `Row` of each record and the texts the search looks in (none: the rows answer every
    // search).
    template <class Holder, class Record, class Row>
    void bindRows(RecordListSource<Holder, Record> source, Row (*row)(const Record &),
                  void (*search)(const Record &, SearchKey &) = nullptr) {
        using Model = RecordListModel<Record, Row>;
        bindSource(source);
        records.makeModel =
            [row, search](QObject *parent,
                          std::function<const ChangeNotifier *()>) -> QAbstractItemModel * {
            typename Model::Description description;
            description.row = row;
            description.search = search;
            return new Model(std::move(description), parent);
        };
        records.follow = [list = source.records](QAbstractItemModel &model,
                                                 const ChangeNotifier &holder) {
            return static_cast<Model &>(model).follow(list(static_cast<const Holder &>(holder)));
        };
        records.recordAt = [](const QAbstractItemModel &model, int row) {
            return std::any(static_cast<const Model &>(model).records().at(row));
        };
    }

    // A table: `makeModel(parent, holder)` makes the kind's RecordTableModel<Record> (`holder`
    // gives the page's holder, null before it is found); `search` the texts the search looks in.
    template <class Holder, class Record>
    void bindTable(RecordListSource<Holder, Record> source,
                   std::function<RecordTableModel<Record> *(QObject *parent,
                                                            std::function<const Holder *()> holder)>
                       makeModel,
                   void (*search)(const Record &, SearchKey &)) {
        using Model = RecordTableModel<Record>;
        bindSource(source);
        records.makeModel =
            [makeModel](QObject *parent,
                        std::function<const ChangeNotifier *()> holder) -> QAbstractItemModel * {
            return makeModel(parent, [holder]() {
                return static_cast<const Holder *>(holder ? holder() : nullptr);
            });
        };
        records.matcher = [search](QAbstractItemModel *model) -> RecordFilterProxy::Matcher {
            struct Index {
                bool made = false;
                SearchIndex texts;
            };
            auto index = std::make_shared<Index>();
            const auto *table = static_cast<const Model *>(model);
            const auto make = [index, table, search] {
                index->texts.clear();
                index->texts.reserve(table->records().size());
                for (const Record &record : table->records())
                    index->texts.add([&record, search](SearchKey &key) { search(record, key); });
                index->made = true;
            };
            // The texts follow the table's rows as they change. As for a row list, a list that
            // replaced another under an open page has its texts made at once (off the next
            // keystroke); the list the page opens with, at its first search (its rows are painted
            // first). No copy of the records is kept: a copy would make the holder's next change
            // (a delete) copy its whole list. Connected before the search's proxy is, so that
            // the texts have changed when it asks about the rows.
            const auto put = [index, table, search](int first, int last, bool replacing) {
                if (!index->made)
                    return;
                for (int row = first; row <= last; ++row) {
                    const Record &record = table->records().at(row);
                    if (replacing)
                        index->texts.remove(row);
                    index->texts.insert(row,
                                        [&record, search](SearchKey &key) { search(record, key); });
                }
            };
            QObject::connect(model, &QAbstractItemModel::modelReset, model, [index, table, make] {
                index->made = false;
                index->texts.clear();
                if (!table->openedWithLastReset())
                    make();
            });
            QObject::connect(
                model, &QAbstractItemModel::rowsInserted, model,
                [put](const QModelIndex &, int first, int last) { put(first, last, false); });
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                             [index](const QModelIndex &, int first, int last) {
                                 if (index->made)
                                     index->texts.remove(first, last - first + 1);
                             });
            QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                             [put](const QModelIndex &from, const QModelIndex &to) {
                                 put(from.row(), to.row(), true);
                             });
            return [index, make](int row, const QString &query) {
                if (!index->made)
                    make();
                index->texts.search(query);
                return index->texts.holds(row);
            };
        };
        records.follow = [list = source.records](QAbstractItemModel &model,
                                                 const ChangeNotifier &holder) {
            return static_cast<Model &>(model).follow(list(static_cast<const Holder &>(holder)));
        };
        records.recordAt = [](const QAbstractItemModel &model, int row) {
            return std::any(static_cast<const Model &>(model).records().at(row));
        };
    }

    // The holder keeps the query (its getter and setter).
    template <class Holder>
    void keepQueryInHolder(const QString &(Holder::*get)() const,
                           void (Holder::*set)(const QString &)) {
        heldQuery = [get](const ChangeNotifier &holder) {
            return (static_cast<const Holder &>(holder).*get)();
        };
        keepQuery = [set](ChangeNotifier &holder, const QString &query) {
            (static_cast<Holder &>(holder).*set)(query);
        };
    }

    // The form `Form(std::optional<Record>, QWidget *)` in the record lists' side panel; it
    // carries the id of the record it edits as its "recordId" property (empty when adding).
    template <class Record, class Form> void formInPanel() {
        openForm = [](QWidget *page, std::optional<std::any> record) {
            std::optional<Record> model;
            if (record)
                if (const auto *found = std::any_cast<Record>(&*record))
                    model = *found;
            return showFormPanel(page, [model](QWidget *parent) -> QWidget * {
                QWidget *form = new Form(model, parent);
                form->setProperty("recordId", model ? model->id : QString());
                return form;
            });
        };
    }

    // The detail `Detail(Record, QWidget *)` in the record lists' side panel.
    template <class Record, class Detail> void detailInPanel() {
        openDetail = [](QWidget *page, const std::any &record) {
            if (const auto *shown = std::any_cast<Record>(&record))
                showDetailPanel(page, [shown = *shown](QWidget *parent) -> QWidget * {
                    return new Detail(shown, parent);
                });
        };
    }

    // The detail `Detail(Record, QWidget *)` in the record lists' detail dialog (showDetailDialog).
    template <class Record, class Detail> void detailInDialog() {
        openDetail = [](QWidget *page, const std::any &record) {
            if (const auto *shown = std::any_cast<Record>(&record))
                showDetailDialog(page, [shown = *shown](QWidget *parent) -> QWidget * {
                    return new Detail(shown, parent);
                });
        };
    }

    // The form and the detail as pages of their own, pushed with the record as argument (none
    // when adding); their results are not used.
    void routes(const QString &formRoute, const QString &detailRoute);

    // A text about the record of the row, for the delete texts.
    template <class Record>
    static std::function<QString(const std::any &)> about(QString (*text)(const Record &)) {
        return [text](const std::any &record) {
            const auto *found = std::any_cast<Record>(&record);
            return found ? text(*found) : QString();
        };
    }

    // The side panels of the record lists (RecordUi::panelOptions).
    static QCoro::Task<std::any> showFormPanel(QWidget *page,
                                               std::function<QWidget *(QWidget *)> build);
    static void showDetailPanel(QWidget *page, std::function<QWidget *(QWidget *)> build);
    // The record lists' detail dialog: over a black barrier at 54 per cent, 24 pixels from the
    // window's edges, the content in a white box ("detailDialogBox") at most 800 pixels wide with
    // 16-pixel corners. Completes when it closes.
    static QCoro::Task<std::any> showDetailDialog(QWidget *page,
                                                  std::function<QWidget *(QWidget *)> build);

private:
    template <class Holder, class Record>
    void bindSource(const RecordListSource<Holder, Record> &source) {
        records.holder = [](ProviderRoot &root) -> ChangeNotifier * {
            return &root.read<Holder>();
        };
        records.idOf = [](const std::any &record) {
            const auto *found = std::any_cast<Record>(&record);
            if constexpr (requires { found->id; })
                return found ? found->id : QString();
            else
                return QString();
        };
        records.lacksId = [](const std::any &record) {
            const auto *found = std::any_cast<Record>(&record);
            if constexpr (requires { found->id; })
                return found && MissingId::of(found->id);
            else
                return false;
        };
        records.held = [list = source.records](const ChangeNotifier &holder) {
            return int(list(static_cast<const Holder &>(holder)).size());
        };
        if (source.loading)
            records.loading = [loading = source.loading](const ChangeNotifier &holder) {
                return loading(static_cast<const Holder &>(holder));
            };
        if (source.load)
            records.load = [load = source.load](ChangeNotifier &holder) {
                return load(static_cast<Holder &>(holder));
            };
        if (source.remove)
            records.remove = [remove = source.remove](ChangeNotifier &holder, QString id) {
                return remove(static_cast<Holder &>(holder), std::move(id));
            };
        if (source.error)
            records.error = [error = source.error](const ChangeNotifier &holder) {
                return error(static_cast<const Holder &>(holder));
            };
        if (source.loadFailure)
            records.loadFailure = [failure = source.loadFailure](const ChangeNotifier &holder) {
                return failure(static_cast<const Holder &>(holder));
            };
    }
};

// The page of one kind, framed by AppScaffold with the kind's route name. The rows are painted by
// the kind's delegate over a model of the holder's records; the search filters them as the user
// types; a holder notification reaches the rows (or the table) only when their list changed, as
// rows inserted, removed or changed through the list's journal (a record written, the rest of a
// paged answer), and as a reset only for a new load.
class RecordListPage : public QWidget {
    Q_OBJECT
public:
    explicit RecordListPage(RecordListKind kind, QWidget *parent = nullptr);
    ~RecordListPage() override;

    // The one form of a typed query every list compares: without the blanks at its ends, and
    // case-folded.
    static QString normalisedQuery(const QString &text);

    const RecordListKind &kind() const { return m_kind; }
    // The selected chip of a chip row (0 without chips).
    int chip(int chipRow = 0) const { return m_chip.value(chipRow, 0); }
    void setChip(int chip, int chipRow = 0);
    // The selected ids in the order they were added (selectable lists).
    QStringList selection() const;
    // Those of them whose rows show now (a search or a chip may hide a ticked row).
    QStringList shownSelection() const;
    // Empties the selection (a filter of the page's own changed what is shown).
    void clearSelection();
    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    // The rows (null for a table).
    RecordListView *listView() const { return m_view; }
    // The table (null for rows, and until a row is first shown).
    QAbstractItemView *table() const { return m_table; }

    // The record of a row of the view's model.
    std::any recordAt(const QModelIndex &index) const;

    // The holder's list again (pull-to-refresh, the reload after a save).
    QCoro::Task<> reload();
    QCoro::Task<> pulled(); // the list's load and `alsoOnPull` together
    // The form for the record (none: adding), then the reload when it saved.
    QCoro::Task<> openForm(std::optional<std::any> record);
    void openDetail(const std::any &record);
    // Asks (when the kind has a question), deletes through the holder and tells its outcome.
    QCoro::Task<> deleteRecord(std::any record);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChangeNotifier *holder() const;
    // The rows or the table, whichever the page shows.
    QAbstractItemView *rowsView() const;
    // The keyboard to the first row, brought into the page's view.
    void focusFirstRow();
    void afterFirstFrame();
    void refresh();
    void updateStates();
    void makeSelectionBar();
    void makeEmptyDetail();
    void makeSelectionFoot();
    void showSelectionFoot(int shown, const QStringList &selected);
    void makeCentredSlot();
    void onSearchEdited(const QString &text);
    void activate(RecordRowDelegate::Part part, const QModelIndex &index);
    void selectAll(bool checked);
    QCoro::Task<> deleteSelection();
    RecordListModelBase *rows() const;

    RecordListKind m_kind;
    QPointer<ChangeNotifier> m_holder;
    QAbstractItemModel *m_model = nullptr;
    RecordFilterProxy *m_proxy = nullptr;
    RefreshableScrollArea *m_scroll = nullptr;
    AppTextField *m_searchField = nullptr;
    QWidget *m_above = nullptr;
    QVBoxLayout *m_states = nullptr; // the failure bar, selection bar, centred slot, chips, rows
    QWidget *m_selectionBar = nullptr;
    QLabel *m_selectionCount = nullptr;
    QLabel *m_selectionHidden = nullptr;
    QWidget *m_centredSlot = nullptr; // holds the centred indicator while it shows
    QWidget *m_spinnerRow = nullptr;
    QWidget *m_loadingBar = nullptr;
    QList<QList<QPushButton *>> m_chips; // per chip row
    QList<int> m_chip;                   // the selected chip of each chip row
    DataTableCard *m_card = nullptr;
    QWidget *m_cardBody = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QWidget *m_trailingSlot = nullptr; // holds the card's spinner while it shows
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyText = nullptr;
    QLabel *m_emptyDetail = nullptr;
    QWidget *m_selectionFoot = nullptr;
    QPushButton *m_footSelectAll = nullptr;
    QPushButton *m_footDelete = nullptr;
    LoadFailureBar *m_failureBar = nullptr;
    RecordListView *m_view = nullptr;
    QAbstractItemView *m_table = nullptr;
    bool m_opened = false;
    bool m_queryShown = false;
    bool m_showingQuery = false;
};
