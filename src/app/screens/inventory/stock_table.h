#pragma once

#include "ui/record_table_view.h"

#include <QModelIndex>
#include <QRect>

class QAbstractItemModel;

// The stock table over the stock rows: "Product Number", "Supplier Name", "Product Name",
// "Quantity", "Unit Of Measurement" sharing the width by what their texts need
// (`ColumnShares`), and a 72-pixel "Action"
// column whose menu button (three dots) asks for the row's menu. As tall as its rows (the page
// scrolls); sideways it scrolls below 720 pixels. Enter opens the current row's menu.
class StockTable : public RecordTableView {
    Q_OBJECT
public:
    enum Column {
        NumberColumn,
        SupplierColumn,
        NameColumn,
        QuantityColumn,
        UnitColumn,
        ActionColumn
    };
    static constexpr int rowHeight = 48;
    static constexpr int actionWidth = 72;

    StockTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

    void fitHeight();
    // The menu button of a row, in the viewport.
    QRect menuButtonRect(int row) const;

signals:
    void menuRequested(const QModelIndex &index, const QRect &button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
