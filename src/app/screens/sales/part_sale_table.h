#pragma once

#include "records/lists/menu_table_view.h"

class QAbstractItemModel;

// The part sales table over the sales shown (PartSaleTableModel's columns, possibly filtered):
// rows 60 pixels tall painted by PartSaleTableDelegate, each with its menu button
// (MenuTableView). A row whose create is still running has no menu.
class PartSaleTable : public MenuTableView {
    Q_OBJECT
public:
    PartSaleTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

    static constexpr int rowHeight = 60;

protected:
    // A row whose create is still running has no server id to edit or delete yet.
    bool offersMenu(const QModelIndex &index) const override;
};
