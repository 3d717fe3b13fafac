/*
 * Gives the base view its row height, menu column and seven column sizes, one for each entry of
 * the model's columns() and in that order, and denies the menu to provisional rows.
 */
#include "screens/compliance/compliance_table.h"

#include "screens/compliance/compliance_table_delegate.h"
#include "screens/compliance/compliance_table_model.h"

ComplianceTable::ComplianceTable(QAbstractItemModel *rows, QWidget *parent)
    : MenuTableView(rows, rowHeight, ComplianceTableModel::ActionColumn,
                    {220, 170, 120, 150, 130, 120, 90}, parent) {
    setObjectName(QStringLiteral("complianceTable"));
    setItemDelegate(new ComplianceTableDelegate(this));
}

bool ComplianceTable::offersMenu(const QModelIndex &index) const {
    return !ComplianceTableModel::isProvisional(index);
}
