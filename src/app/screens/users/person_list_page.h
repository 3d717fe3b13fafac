#pragma once

// The people lists, kinds of the one list page (widgets/record_list_page.h): PersonRowView is a
// people row, PersonListKind what the five people lists differ in, in the people's own terms; the
// rows are painted by PersonRowDelegate (person_row_delegate.h).

#include "core/app_theme.h"
#include "providers/user_provider.h"
#include "ui/record_list_model.h"
#include "widgets/record_list_page.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <any>
#include <functional>
#include <optional>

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

// Everything in which the five people lists differ; `page()` makes the list page's kind of it.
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

    // Deleting one record, its texts about the row's name; without bindDelete the rows offer no
    // Delete.
    struct DeleteTexts {
        QString title;
        std::function<QString(const QString &name)> text;
        QString confirm;
        std::function<QString(const QString &name)> done;
        bool doneInGreen = true; // else the default snack-bar colour
        QString failed;
    } remove;
    // The bulk delete's confirmation and outcome (selectable lists).
    RecordListKind::BulkTexts bulk;

    // Also run (without waiting) after the first frame.
    std::function<void(QWidget *page)> alsoLoad;

    // The list of `Model` records the holder keeps, its loading flag, load and load failure, the
    // row of one record and the texts the search looks in (none: the rows answer every search).
    template <class Model>
    void bindList(const QList<Model> &(UserProvider::*records)() const,
                  bool (UserProvider::*loadingFlag)() const, QCoro::Task<> (UserProvider::*load)(),
                  const std::optional<QString> &(UserProvider::*loadFailure)() const,
                  PersonRowView (*row)(const Model &),
                  void (*search)(const Model &, SearchKey &key) = nullptr) {
        m_list.bindRows<UserProvider, Model>({records, loadingFlag, load, {}, {}, loadFailure}, row,
                                             search);
        m_nameOf = [row](const std::any &record) {
            const auto *model = std::any_cast<Model>(&record);
            return model ? row(*model).name : QString();
        };
    }

    void bindDelete(QCoro::Task<WriteOutcome> (UserProvider::*removeRecord)(QString)) {
        m_list.records.remove = [removeRecord](ChangeNotifier &users, QString id) {
            return (static_cast<UserProvider &>(users).*removeRecord)(std::move(id));
        };
    }

    // The form (`Form(std::optional<Model>, QWidget *)`) and the detail
    // (`Detail(Model, QWidget *)`), each in the people lists' side panel.
    template <class Model, class Form, class Detail> void bindPanels() {
        m_list.formInPanel<Model, Form>();
        m_list.detailInPanel<Model, Detail>();
    }

    // The list page's kind.
    RecordListKind page() const;

private:
    RecordListKind m_list; // the records and the panels
    std::function<QString(const std::any &record)> m_nameOf;
};
