#pragma once

// The people screen tests' window and input: the shared test window and input helpers
// (tests/support), under the names these tests use, and the rows of a people list.

#include "screens/users/person_list_page.h"
#include "support/list_rows.h"
#include "support/test_input.h"
#include "support/test_window.h"

#include <QLabel>

// A window showing one page; see TestWindow.
using ScreenWindow = TestWindow;

namespace ScreenInput = TestInput;

// The rows of a people list, painted by its delegate: found through the list view's model.
namespace Rows {

using Part = RecordRowDelegate::Part;

inline bool hasRow(const ScreenWindow &screen, const QString &id) {
    return ListRows::indexOf(screen.listView(), id).isValid();
}

// The row's text of that PersonRowView member; "<no row>" when it is not shown.
template <class Field>
QString rowText(const ScreenWindow &screen, const QString &id, Field PersonRowView::*field) {
    return ListRows::text(screen.listView(), id, field);
}

inline bool isSelected(const ScreenWindow &screen, const QString &id) {
    return ListRows::isSelected(screen.listView(), id);
}

inline bool offers(const ScreenWindow &screen, const QString &id, Part part) {
    return ListRows::offers(screen.listView(), id, part);
}

inline int rowCount(const ScreenWindow &screen) {
    return ListRows::count(screen.listView());
}

inline QStringList shownNames(const ScreenWindow &screen) {
    return ListRows::texts(screen.listView(), &PersonRowView::name);
}

// Clicks a part of the row: "rowCheckBox", "actionView", "actionEdit", "actionDelete", or
// "row" for the row itself.
inline bool clickInRow(const ScreenWindow &screen, const QString &id, const QString &name) {
    const Part part = name == QLatin1String("rowCheckBox")    ? Part::CheckBox
                      : name == QLatin1String("actionView")   ? Part::View
                      : name == QLatin1String("actionEdit")   ? Part::Edit
                      : name == QLatin1String("actionDelete") ? Part::Delete
                                                              : Part::Row;
    return ListRows::click(screen.listView(), id, part);
}

// The texts of the visible labels inside `widget`.
inline QStringList labelsIn(QWidget *widget) {
    QStringList texts;
    if (!widget)
        return texts;
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

} // namespace Rows
