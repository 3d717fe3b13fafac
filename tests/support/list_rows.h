#pragma once

// Rows painted by a delegate, found as a user meets them: through the view's model (ids by role,
// each row's typed Row as its delegate reads it) and the view's visual rects (where a row's check
// box and buttons stand).

#include "support/test_input.h"
#include "ui/record_list_model.h"
#include "ui/record_list_view.h"

#include <QModelIndex>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <optional>

namespace ListRows {

using Part = RecordRowDelegate::Part;

// The visible record list view inside `root` that was made last; null when none shows.
inline RecordListView *view(QWidget *root) {
    if (!root)
        return nullptr;
    const QList<RecordListView *> all = root->findChildren<RecordListView *>();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

// The shown row of that record id (in the view's model, after the search), or an invalid index.
inline QModelIndex indexOf(RecordListView *view, const QString &id) {
    if (!view || !view->model())
        return {};
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(RecordListModelBase::IdRole).toString() == id)
            return index;
    }
    return {};
}

// The shown rows' values of `role`, top to bottom (none while the view is hidden).
inline QStringList texts(RecordListView *view, int role = Qt::DisplayRole) {
    QStringList shown;
    if (!view || !view->isVisible() || !view->model())
        return shown;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        shown << view->model()->index(row, 0).data(role).toString();
    return shown;
}

// The Row the delegate paints for that record id; none when the row is not shown.
template <class Row> std::optional<Row> row(RecordListView *view, const QString &id) {
    const QModelIndex index = indexOf(view, id);
    return index.isValid() ? RowListModel<Row>::rowOf(index) : std::nullopt;
}

// A Row member as text: an absent optional is empty, a flag "true" or "false".
inline QString textOf(const QString &value) {
    return value;
}
template <class Value> QString textOf(const std::optional<Value> &value) {
    return value ? textOf(*value) : QString();
}
template <class Value> QString textOf(const Value &value) {
    return QVariant::fromValue(value).toString();
}

// The shown rows' `field`, top to bottom (none while the view is hidden).
template <class Row, class Field> QStringList texts(RecordListView *view, Field Row::*field) {
    QStringList shown;
    if (!view || !view->isVisible() || !view->model())
        return shown;
    for (int at = 0; at < view->model()->rowCount(); ++at) {
        const std::optional<Row> painted = RowListModel<Row>::rowOf(view->model()->index(at, 0));
        shown << (painted ? textOf((*painted).*field) : QStringLiteral("<no row>"));
    }
    return shown;
}

// The row's `field`; "<no row>" when the row is not shown.
template <class Row, class Field>
QString text(RecordListView *view, const QString &id, Field Row::*field) {
    const std::optional<Row> painted = row<Row>(view, id);
    return painted ? textOf((*painted).*field) : QStringLiteral("<no row>");
}

inline int count(RecordListView *view) {
    return view && view->isVisible() && view->model() ? view->model()->rowCount() : 0;
}

inline bool isSelected(RecordListView *view, const QString &id) {
    return indexOf(view, id).data(RecordListModelBase::SelectedRole).toBool();
}

// Whether the row shows that part (a button, the check box).
// Whether every list shown in `window` has laid its rows out: a list does so once it has its
// size, a moment after its rows come.
inline bool laidOut(QWidget *window) {
    for (RecordListView *view : window->findChildren<RecordListView *>()) {
        if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0)
            continue;
        const QRect first = view->visualRect(view->model()->index(0, 0));
        if (view->viewport()->width() <= 0 || first.isEmpty())
            return false;
    }
    return true;
}

inline bool offers(RecordListView *view, const QString &id, Part part) {
    const QModelIndex index = indexOf(view, id);
    return index.isValid() && !view->partRect(index, part).isEmpty();
}

// Clicks the part of the row as a user would: the page scrolls the row into view, then a click
// lands at the middle of the part once nothing lies over it (a passing message may, for a while on
// a slow machine).
inline bool click(RecordListView *view, const QString &id, Part part) {
    const QModelIndex index = indexOf(view, id);
    if (!index.isValid()) {
        qWarning() << "no shown row" << id;
        return false;
    }
    // A list lays its rows out once it has its size, a moment after they come.
    if (!TestWait::until([&] { return !view->partRect(index, part).isEmpty(); })) {
        qWarning() << "the row does not show that part" << id << int(part);
        return false;
    }
    QWidget *viewport = view->viewport();
    // Scrolled to again while waiting: a list still settling its height may move the row.
    if (!TestWait::until(
            [&] {
                view->scrollTo(index);
                return TestInput::reachable(viewport, view->partRect(index, part).center());
            },
            5000)) {
        qWarning() << "row out of reach" << id;
        return false;
    }
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view->partRect(index, part).center());
    return true;
}

} // namespace ListRows
