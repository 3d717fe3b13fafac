#pragma once

#include "records/lists/menu_table_view.h"

class QAbstractItemModel;

// The job-card queue's table over the rows shown (JobCardTableModel's columns, possibly
// filtered): the number semi-bold, the status as a coloured pill and a menu button per row
// (MenuTableView); the number column as wide as the longest number shown.
class JobCardTable : public MenuTableView {
    Q_OBJECT
public:
    explicit JobCardTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

    static constexpr int rowHeight = 52;
    // The number column's narrowest width.
    static constexpr int numberColumnWidth = 115;

private:
    void fitNumbers();
};
