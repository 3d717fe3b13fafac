#pragma once

// The people lists, kinds of the one list page (records/lists/record_list_page.h): PersonRowView is
// a people row, PersonListKind what the five people lists differ in, in the people's own terms; the
// rows are painted by PersonRowDelegate (person_row_delegate.h).

#include "core/app_theme.h"
#include "providers/user_provider.h"
#include "records/lists/record_list_page.h"
#include "ui/record_list_model.h"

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

// A people list: a list page's kind with the people's own rules. Every people page has the same
// frame names, opens by loading, views a record on a row tap unless told otherwise and shows a
// spinner in its card while loading unless told otherwise; its rows are painted in one of two
// layouts; its delete texts speak of the row's name. `page()` makes the list page's kind of it.
struct PersonListKind : RecordListKind {
    enum class RowLayout {
        Tile,    // avatar, name line, subtitle lines (customers, employees)
        Columns, // avatar, name column (2 shares), contact column (3 shares)
    };

    PersonListKind();

    RowLayout layout = RowLayout::Tile;
    bool addressLine = false; // Tile rows: the address line under the subtitle

    // Deleting one record, its texts about the row's name; without bindDelete the rows offer no
    // Delete.
    struct NamedDeleteTexts {
        QString title;
        std::function<QString(const QString &name)> text;
        QString confirm;
        std::function<QString(const QString &name)> done;
        bool doneInGreen = true; // else the default snack-bar colour
        QString failed;
    } removeTexts;

    // The list of `Model` records in one of the holder's stores (`store`: a getter giving it in
    // the holder's constness), loaded by the holder's `load`; the row of one record and the texts
    // the search looks in (none: the rows answer every search).
    template <class Model, class Store>
    void bindList(Store store, QCoro::Task<> (UserProvider::*load)(),
                  PersonRowView (*row)(const Model &),
                  void (*search)(const Model &, SearchKey &key) = nullptr) {
        auto source = RecordListSource<UserProvider, Model>::ofStore(std::move(store));
        source.load = [load](UserProvider &users) { return (users.*load)(); };
        source.remove = nullptr; // see bindDelete
        bindRows(std::move(source), row, search);
        m_nameOf = [row](const std::any &record) {
            const auto *model = std::any_cast<Model>(&record);
            return model ? row(*model).name : QString();
        };
    }

    void bindDelete(QCoro::Task<WriteOutcome> (UserProvider::*removeRecord)(QString)) {
        records.remove = [removeRecord](ChangeNotifier &users, QString id) {
            return (static_cast<UserProvider &>(users).*removeRecord)(std::move(id));
        };
    }

    // The form (`Form(std::optional<Model>, QWidget *)`) and the detail
    // (`Detail(Model, QWidget *)`), each in the people lists' side panel.
    template <class Model, class Form, class Detail> void bindPanels() {
        formInPanel<Model, Form>();
        detailInPanel<Model, Detail>();
    }

    // The list page's kind.
    RecordListKind page() const;

private:
    std::function<QString(const std::any &record)> m_nameOf;
};
