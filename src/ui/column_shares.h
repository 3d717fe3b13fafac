#pragma once

#include <QList>

class QTableView;

// A table's columns sharing its width by what their texts need, so that no name is cut while a
// short column stands half empty: a column that needs no more than an even share of the room
// gets all it needs, the others share what is left evenly (their texts elide), none narrower
// than its heading; room beyond every need goes to the columns in proportion to their needs.
namespace ColumnShares {

// The widths of columns sharing `room`, from each one's least width (its heading) and the width
// its widest text needs. Narrower than the leasts together, each gets its least.
QList<int> byNeed(const QList<int> &least, const QList<int> &need, int room);

struct Options {
    QList<int> fixed;     // columns that keep the width set on them (an action column)
    int minimumWidth = 0; // the width all columns take at least; below it the table scrolls
    int cellInsets = 0;   // what a cell's delegate adds around its text, left and right together
};

// Shares `table`'s columns now, and again whenever it is resized or shown, or its rows change.
void follow(QTableView *table, Options options);

// Shares them once.
void fit(QTableView *table, const Options &options);

} // namespace ColumnShares
