#pragma once

#include "records/lists/menu_table_view.h"

class QAbstractItemModel;

// The job-card queue's table over the rows shown (JobCardTableModel's columns, possibly
// filtered): the number semi-bold, the status as a coloured pill and a menu button per row
// (MenuTableView).
class JobCardTable : public MenuTableView {
    Q_OBJECT
public:
    explicit JobCardTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

    static constexpr int rowHeight = 52;
};
