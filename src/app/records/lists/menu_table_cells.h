#pragma once

class QAbstractItemModel;
class QEvent;
class QFont;
class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// What the cells of the tables with a row menu (MenuTableView) paint alike.
namespace MenuTableCells {

// The action cell: the three-dot menu button (a round highlight under the pointer), or
// "Saving..." in `small` grey text in its place while the row's create runs.
void paintAction(QPainter *painter, const QStyleOptionViewItem &option, bool provisional,
                 const QFont &small);

// A plain cell: the model's text in `font` and the tables' dark ink, aligned as the model says,
// cut with an ellipsis to `rect` (the cell inside its padding).
void paintText(QPainter *painter, const QRect &rect, const QModelIndex &index, const QFont &font);

// A tick cell: the row's tick box (the model's Qt::CheckStateRole) in the middle of the cell, drawn
// as the list rows draw theirs.
void paintTick(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);

// Ticks or unticks the row of a tick cell: a left click released anywhere in the cell, or Space on
// it. True when the event did so.
bool toggleTick(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                const QModelIndex &index);

// The end of every cell: the divider under the row and a frame around the keyboard's current
// cell.
void paintDividerAndFocus(QPainter *painter, const QStyleOptionViewItem &option);

} // namespace MenuTableCells
