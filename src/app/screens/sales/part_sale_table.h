#pragma once

#include "ui/record_table_view.h"

#include <QModelIndex>
#include <QRect>

class QAbstractItemModel;

// The part sales table over the sales shown (PartSaleTableModel's columns, possibly filtered):
// rows 60 pixels tall painted by PartSaleTableDelegate, as tall as its rows (the page scrolls
// down, the table sideways), and in each row a menu button that acts on release, as a button
// does; Enter opens the current row's menu. A row whose create is still running has no menu.
class PartSaleTable : public RecordTableView {
    Q_OBJECT
public:
    PartSaleTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

    static constexpr int rowHeight = 60;

    // As tall as the header and the rows, with the sideways scroll bar when it shows.
    void fitHeight();
    // Where the row's menu button stands in the viewport (empty when it shows none).
    QRect menuButtonRect(int row) const;

signals:
    // The menu button of the row of `index` (the action column) was pressed.
    void menuRequested(const QModelIndex &index, const QRect &cell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onMenuButton(const QModelIndex &index);
};
