#pragma once

#include "ui/record_table_view.h"

#include <QList>
#include <QModelIndex>
#include <QRect>

class QAbstractItemModel;
class QScrollArea;

// A record table with a menu button in each row (the table lists with a row menu): rows of one
// height, as tall as its rows (the page scrolls down, the table sideways), the columns' starting
// widths, and a button in the action column that acts on release, as a button does; Enter opens
// the current row's menu. A row may offer no menu (`offersMenu`).
class MenuTableView : public RecordTableView {
    Q_OBJECT
public:
    MenuTableView(QAbstractItemModel *rows, int rowHeight, int actionColumn,
                  const QList<int> &columnWidths, QWidget *parent = nullptr);

    // As tall as the header and the rows, with the sideways scroll bar when it shows; with that
    // bar, no taller than keeps the bar on the page's first screen.
    void fitHeight();
    // Where the row's menu button stands in the viewport (empty when it shows none).
    QRect menuButtonRect(int row) const;
    // The button inside an action cell.
    static QRect menuRect(const QRect &cell);

signals:
    // The menu button of the row of `index` (the action column) was pressed.
    void menuRequested(const QModelIndex &index, const QRect &cell);

protected:
    virtual bool offersMenu(const QModelIndex &) const { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onMenuButton(const QModelIndex &index);
    const QScrollArea *enclosingPage() const;

    int m_rowHeight;
    int m_actionColumn;
};
