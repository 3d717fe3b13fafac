#pragma once

#include "records/lists/app_scaffold.h"
#include "ui/change_notifier.h"
#include "ui/provider_root.h"
#include "ui/providers.h"
#include "ui/record_row_delegate.h"

#include <QCoroTask>
#include <QFont>
#include <QPointer>
#include <QString>
#include <functional>

class AppTextField;
class QAbstractItemModel;
class QLabel;
class QPushButton;
class QVBoxLayout;
class DataTableCard;
class QWidget;
class RecordListView;
class RefreshableScrollArea;

// The skeleton every record list page shares; a page describes only what its list differs in
// (texts, icons, the row delegate, the model, the actions) and builds itself from these parts.
namespace RecordListParts {

// The page's body: a pull-to-refresh scroll area that runs `onRefresh`, filling `body` (the
// frame's body, see `frame`), and the column it scrolls (`columnName`): the toolbar, state rows
// and the card, `spacing` apart. The column already stands in the scroll area so that the page
// makes its pieces where they stay: a piece styled under the window's style sheet and moved
// afterwards is styled again.
struct ScrollColumn {
    RefreshableScrollArea *scroll = nullptr;
    QWidget *column = nullptr;
    QVBoxLayout *columnLayout = nullptr;
};
ScrollColumn scrollColumn(QWidget *body, const QString &columnName, int spacing,
                          std::function<QCoro::Task<>()> onRefresh);

// The holder of type `Holder` over `page`, looked up once the page sits under the provider
// scope (none before); from then on `onChanged` runs at each of its notifications.
template <class Holder, class Page>
Holder *followHolder(Page *page, QPointer<Holder> &held, void (Page::*onChanged)()) {
    if (held)
        return held;
    ProviderRoot *root = Providers::of(page);
    if (!root)
        return nullptr;
    held = &root->read<Holder>();
    QObject::connect(held.data(), &ChangeNotifier::changed, page, onChanged, Qt::UniqueConnection);
    return held;
}

// The search field with its magnifier ("searchField").
AppTextField *searchField(const QString &hint, QWidget *parent);

// The filled add button ("addButton") with a white icon.
QPushButton *addButton(const QString &text, const QString &iconName, QWidget *parent);

// The card ("objectName") with an optional trailing heading element and an empty body for
// `cardBody` to fill. A page makes the card first and its body in place: a list moved into its
// card afterwards would be styled again.
DataTableCard *card(const QString &title, QWidget *trailing, const QString &objectName,
                    QWidget *parent);

// Fills `into` (a card's body) with the rows, painted by the delegate `makeDelegate` builds for the
// view, over `model`, and answers the view; none without a delegate: the page adds a view of its
// own.
RecordListView *cardBody(QWidget *into,
                         const std::function<RecordRowDelegate *(QObject *parent)> &makeDelegate,
                         QAbstractItemModel *model, bool rowTap);

// Puts the empty icon ("emptyIcon", only with an icon name) over the empty line ("centredText"),
// both hidden, at the top of a card's body that cardBody filled. Made the first time a list shows
// empty: most lists open with rows, and each widget made is one more to style on the page's first
// show.
struct EmptyLine {
    QLabel *icon = nullptr;
    QLabel *text = nullptr;
};
EmptyLine emptyLine(QWidget *cardBody, const QString &emptyIconName, const QString &emptyText);

// A small spinner ("progressSpinner") in `slot` while `on`; it runs only while it shows.
void showSpinner(QWidget *slot, bool on);

// The page's frame: AppScaffold filling `page`. A page makes its frame first and its body in
// the frame's `body()`, so that nothing is moved once made (see `scrollColumn`).
AppScaffold *frame(QWidget *page, AppScaffold::Fields fields);

// The gaps the painted rows share: between text lines, and inside a chip around its text.
constexpr int rowLineGap = 4;
constexpr int rowChipPaddingX = 6;
constexpr int rowChipPaddingY = 2;

// The rows' looks from the theme; a kind sets only its content height.
RecordRowDelegate::Look rowLook(int contentHeight);
// The application font at `pixels`, bold or not.
QFont rowFont(int pixels, bool bold);

} // namespace RecordListParts
