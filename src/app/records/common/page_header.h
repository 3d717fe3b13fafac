#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// What a page asks of the bar over it: its title and subtitle, an add button, its own actions,
// whether to go back, and the page's route name (for refreshing it).
struct PageHeaderFields {
    QString title{};
    // When absent: the user's role name, else "Admin".
    std::optional<QString> subtitle{};
    // When given, the add button is shown and runs it.
    std::function<void()> onAdd{};
    // Tooltip of the add button; "Add New" when absent.
    std::optional<QString> addTooltip{};
    // The window is wide: no menu button, a back button where allowed.
    bool isWide = false;
    bool showBackButton = false;
    // Extra actions (taken over), shown first in the action area.
    QList<QWidget *> actions{};
    // The page's route name; when given, the refresh button refreshes it.
    std::optional<QString> currentRoute{};
};

// The bar over a page (`AppScaffold`, `DocumentPage`). The shell makes it (its header shows the
// signed-in user's menu, the drawer's button and the refresh): the composition hands its maker to
// the frame once with `setMaker`, so that the frame's pages never include the shell. Without one
// a page shows its title alone.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    using Maker = std::function<PageHeader *(PageHeaderFields fields, QWidget *parent)>;

    explicit PageHeader(QWidget *parent = nullptr)
        : QWidget(parent) {}

    virtual const PageHeaderFields &fields() const = 0;
    // The window became wide or narrow.
    virtual void setWide(bool wide) = 0;

    static void setMaker(Maker maker);
    static PageHeader *make(PageHeaderFields fields, QWidget *parent);
};
