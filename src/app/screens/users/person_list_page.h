#pragma once

// The people lists on the record list frame (see ui/record_list_model.h for where each piece
// lives): PersonRowView is a people row, PersonListKind what one list differs in, PersonListPage
// the page; the rows are painted by PersonRowDelegate (person_row_delegate.h).

#include "core/app_theme.h"
#include "providers/user_provider.h"
#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/side_panel.h"
#include "widgets/record_ui.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>

class AppTextField;
class DataTableCard;
class QCheckBox;
class QLabel;
class RecordFilterProxy;
class RecordListView;
class RefreshableScrollArea;

// What one row of a people list shows; each kind fills it from its record.
struct PersonRowView {
    QString id;
    QString avatarText;
    QColor avatarBackground = AppTheme::avatarTint;
    QString name;
    std::optional<QString> namePill; // a pill after the name
    std::optional<QString> tag;      // a small chip (under the name, or first in the subtitle)
    std::optional<QString> email;    // shown with a mail icon; none: not shown
    QString mobile;                  // shown with a phone icon
    std::optional<QString> address;  // a line of its own, cut with an ellipsis
    bool canDelete = true;

    QString displayText() const { return name; }
};

// Everything in which the five people lists differ. The generic page does the rest: the frame,
// the pull-to-refresh column, the search field, the card and its rows, the delete confirmation
// and its outcome, the panels and the reload after a save.
struct PersonListKind {
    enum class RowLayout {
        Tile,    // avatar, name line, subtitle lines (customers, employees)
        Columns, // avatar, name column (2 shares), contact column (3 shares)
    };
    enum class AddPlacement { InToolbar, OwnRow, None };
    enum class Loading {
        SpinnerInCard,               // the card always; a spinner as its trailing element
        CentredWhileEmpty,           // a centred indicator in place of the card
        CentredWhileEmptyAndSpinner, // both of the above
    };

    QString route;
    QString title;
    std::optional<QString> subtitle;

    // Search: none means the page has no search field.
    std::optional<QString> searchHint;
    bool clearIcon = false; // a clear icon while the field holds text
    AddPlacement addPlacement = AddPlacement::InToolbar;
    QString addText;

    QString cardTitle;
    std::function<QString(int shown, int held)> cardSubtitle;
    Loading loading = Loading::SpinnerInCard;
    std::optional<QString> loadingText; // the card's body while loading with nothing shown
    QString emptyText;
    bool emptyIcon = false; // a people icon over the empty text
    RowLayout layout = RowLayout::Tile;
    bool addressLine = false; // Tile rows: the address line under the subtitle
    bool rowTapViews = true;  // a tap on the row does what View does

    // Row selection for a bulk delete (customers).
    bool selectable = false;

    // Deleting one record; no confirm text means the rows offer no Delete.
    struct DeleteTexts {
        QString title;
        std::function<QString(const QString &name)> text;
        QString confirm;
        std::function<QString(const QString &name)> done;
        bool doneInGreen = true; // else the default snack-bar colour
        QString failed;
    } remove;
    // The bulk delete's confirmation and outcome (selectable lists).
    struct BulkTexts {
        QString title;
        std::function<QString(int count)> text;
        QString confirm;
        std::function<QString(int count)> done;
        std::function<QString(int failed, int count)> failed;
    } bulk;

    // The holder's side (see bindList, bindDelete): the model over the kind's records, and
    // `follow`, which hands it the holder's list and answers false when that is the list it holds
    // already (other notifications of the holder, a metadata load, cost nothing).
    using RowsModel = RowListModel<PersonRowView>;
    std::function<RowsModel *(QObject *parent)> makeModel;
    std::function<bool(RowsModel &, const UserProvider &)> follow;
    std::function<int(const UserProvider &)> heldCount;
    std::function<bool(const UserProvider &)> isLoading;
    std::function<QCoro::Task<>(UserProvider &)> fetch;
    std::function<QCoro::Task<WriteOutcome>(UserProvider &, QString id)> deleteRecord;
    // Also run (without waiting) after the first frame.
    std::function<void(QWidget *page)> alsoLoad;

    // Panels (see bindPanels): the form (none for adding) resolves to its close result; the
    // detail's is ignored.
    std::function<QCoro::Task<std::any>(QWidget *context, std::optional<std::any> record)> openForm;
    std::function<void(QWidget *context, const std::any &record)> openDetail;

    // The list of `Model` records the holder keeps, its loading flag and load, the row of one
    // record and the texts the search looks in (none: the rows answer every search).
    template <class Model>
    void bindList(const QList<Model> &(UserProvider::*records)() const,
                  bool (UserProvider::*loadingFlag)() const, QCoro::Task<> (UserProvider::*load)(),
                  PersonRowView (*row)(const Model &),
                  void (*search)(const Model &, SearchKey &key) = nullptr) {
        using Records = RecordListModel<Model, PersonRowView>;
        makeModel = [row, search](QObject *parent) -> RowsModel * {
            typename Records::Description description;
            description.row = row;
            description.search = search;
            return new Records(std::move(description), parent);
        };
        follow = [records](RowsModel &model, const UserProvider &users) {
            return static_cast<Records &>(model).follow((users.*records)());
        };
        heldCount = [records](const UserProvider &users) { return int((users.*records)().size()); };
        isLoading = [loadingFlag](const UserProvider &users) { return (users.*loadingFlag)(); };
        fetch = [load](UserProvider &users) { return (users.*load)(); };
    }

    void bindDelete(QCoro::Task<WriteOutcome> (UserProvider::*removeRecord)(QString)) {
        deleteRecord = [removeRecord](UserProvider &users, QString id) {
            return (users.*removeRecord)(std::move(id));
        };
    }

    // The form (`Form(std::optional<Model>, QWidget *)`) and the detail
    // (`Detail(Model, QWidget *)`), each in the people lists' side panel.
    template <class Model, class Form, class Detail> void bindPanels() {
        openForm = [](QWidget *context, std::optional<std::any> record) {
            std::optional<Model> model;
            if (record)
                if (const auto *found = std::any_cast<Model>(&*record))
                    model = *found;
            return showSidePanel(
                context, [model](QWidget *parent) -> QWidget * { return new Form(model, parent); },
                RecordUi::panelOptions());
        };
        openDetail = [](QWidget *context, const std::any &record) {
            const auto *model = std::any_cast<Model>(&record);
            if (!model)
                return;
            showSidePanel(
                context,
                [shown = *model](QWidget *parent) -> QWidget * {
                    return new Detail(shown, parent);
                },
                RecordUi::panelOptions());
        };
    }
};

// The page of one people list, framed by AppScaffold with the kind's route name. The rows are
// painted by a delegate over a model of the holder's records; the search filters them as the user
// types; a holder notification rebuilds the rows only when their list changed.
//
// Object names for tests: "searchField", "addButton", "selectionBar", "selectionCount",
// "bulkDeleteButton", "selectAllCheckBox", "personCard", "recordListView" (the rows: its model
// gives each row's id, RowListModel<PersonRowView>::rowOf its PersonRowView,
// RecordListView::partRect where its check box and buttons stand), "centredProgress",
// "progressSpinner", "centredText" (empty or loading line), "emptyIcon".
class PersonListPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonListPage(PersonListKind kind, QWidget *parent = nullptr);
    ~PersonListPage() override;

    const PersonListKind &kind() const { return m_kind; }
    // The selected ids in the order they were added.
    const QStringList &selection() const { return m_model->selection(); }
    RefreshableScrollArea *scrollArea() const { return m_scroll; }
    RecordListView *listView() const { return m_view; }

    // The holder's list again (pull-to-refresh, the reload after a save).
    QCoro::Task<> reload();

private:
    UserProvider *holder() const;
    void refresh();
    void updateStates();
    void activate(RecordRowDelegate::Part part, const QModelIndex &index);
    void selectAll(bool checked);
    QCoro::Task<> deleteOne(PersonRowView row);
    QCoro::Task<> deleteSelection();
    QCoro::Task<> openForm(std::optional<std::any> record);
    void openDetail(const std::any &record);

    PersonListKind m_kind;
    QPointer<UserProvider> m_holder;
    PersonListKind::RowsModel *m_model = nullptr;
    RecordFilterProxy *m_proxy = nullptr;
    RefreshableScrollArea *m_scroll = nullptr;
    AppTextField *m_searchField = nullptr;
    QWidget *m_selectionBar = nullptr;
    QLabel *m_selectionCount = nullptr;
    QWidget *m_centredSlot = nullptr; // holds the centred indicator while it shows
    DataTableCard *m_card = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QWidget *m_trailingSlot = nullptr; // holds the card's spinner while it shows
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyText = nullptr;
    RecordListView *m_view = nullptr;
};
