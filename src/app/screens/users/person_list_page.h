#pragma once

#include "providers/user_provider.h"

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
class QCheckBox;
class QVBoxLayout;
class RefreshableScrollArea;

// What one row of a people list shows; each kind fills it from its record.
struct PersonRowView {
    QString id;
    QString avatarText;
    QColor avatarBackground{0xFFE8EEFC};
    QString name;
    std::optional<QString> namePill; // a pill after the name
    std::optional<QString> tag;      // a small chip (under the name, or first in the subtitle)
    std::optional<QString> email;    // shown with a mail icon; none: not shown
    QString mobile;                  // shown with a phone icon
    std::optional<QString> address;  // a line of its own, cut with an ellipsis
    bool canDelete = true;
    std::any record; // handed to the kind's form and detail openers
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
    bool rowTapViews = true; // a tap on the row does what View does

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

    // The holder's side.
    std::function<QList<PersonRowView>(const UserProvider &, const QString &query)> rows;
    std::function<int(const UserProvider &)> heldCount;
    std::function<bool(const UserProvider &)> isLoading;
    std::function<QCoro::Task<>(UserProvider &)> fetch;
    std::function<QCoro::Task<PersonWriteResult>(UserProvider &, QString id)> deleteRecord;
    // Also run (without waiting) after the first frame.
    std::function<void(QWidget *page)> alsoLoad;

    // Panels: the form (none for adding) resolves to its close result; the detail's is ignored.
    std::function<QCoro::Task<std::any>(QWidget *context, std::optional<std::any> record)> openForm;
    std::function<void(QWidget *context, const std::any &record)> openDetail;
};

// The page of one people list, framed by AppScaffold with the kind's route name.
//
// Object names for tests: "searchField", "addButton", "selectionBar", "selectionCount",
// "bulkDeleteButton", "selectAllCheckBox", "personCard", "personRow" (property "personId"), inside
// a row "rowCheckBox", "rowName", "rowPill", "rowTag", "rowEmail", "rowMobile", "rowAddress",
// "avatarLetter", and the ActionButtonsRow's "actionView", "actionEdit", "actionDelete";
// "centredProgress", "progressSpinner", "centredText" (empty or loading line).
class PersonListPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonListPage(PersonListKind kind, QWidget *parent = nullptr);
    ~PersonListPage() override;

    const PersonListKind &kind() const { return m_kind; }
    // The selected ids in the order they were added.
    const QStringList &selection() const { return m_selection; }
    RefreshableScrollArea *scrollArea() const { return m_scroll; }

    // The holder's list again (pull-to-refresh, the reload after a save).
    QCoro::Task<> reload();

private:
    UserProvider *holder() const;
    void rebuild();
    QWidget *buildCard(const QList<PersonRowView> &rows);
    QWidget *buildRow(const PersonRowView &row, QWidget *parent);
    QString query() const;
    void setSelected(const QString &id, bool selected);
    void selectAll(bool checked, const QList<PersonRowView> &rows);
    QCoro::Task<> deleteOne(PersonRowView row);
    QCoro::Task<> deleteSelection();
    QCoro::Task<> openForm(std::optional<std::any> record);
    void openDetail(const std::any &record);

    PersonListKind m_kind;
    QPointer<UserProvider> m_holder;
    RefreshableScrollArea *m_scroll = nullptr;
    AppTextField *m_searchField = nullptr;
    QVBoxLayout *m_dynamic = nullptr; // the selection bar and the card
    QPointer<QWidget> m_content;
    QString m_search;
    QStringList m_selection;
};
