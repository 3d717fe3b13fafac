#pragma once

#include "records/lists/menu_table_view.h"

class QAbstractItemModel;

// The overview's tax table over the records shown (ComplianceTableModel's columns, possibly
// filtered): rows 56 pixels tall painted by ComplianceTableDelegate, each with its menu button
// (MenuTableView). A row whose create is still running has no menu.
class ComplianceTable : public MenuTableView {
    Q_OBJECT
public:
    ComplianceTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

    static constexpr int rowHeight = 56;

protected:
    // A row whose create is still running has no server id to edit or delete yet.
    bool offersMenu(const QModelIndex &index) const override;
};
