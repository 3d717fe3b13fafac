/*
 * Configures the shared menu table for part sales and keeps the menu off rows that are still
 * provisional.
 */
#include "screens/sales/part_sale_table.h"

#include "screens/sales/part_sale_table_delegate.h"
#include "screens/sales/part_sale_table_model.h"

PartSaleTable::PartSaleTable(QAbstractItemModel *rows, QWidget *parent)
    : MenuTableView(rows, rowHeight, PartSaleTableModel::ActionColumn,
                    {150, 220, 130, 140, 120, 140, 80}, parent) {
    setObjectName(QStringLiteral("partSaleTable"));
    // A view does not own its delegate, so the table is passed as its parent.
    setItemDelegate(new PartSaleTableDelegate(this));
}

bool PartSaleTable::offersMenu(const QModelIndex &index) const {
    return !PartSaleTableModel::isProvisional(index);
}
