#pragma once

#include "ui/record_table_view.h"

#include <QModelIndex>
#include <QRect>

class QAbstractItemModel;

// The job-card queue's table over the rows shown (JobCardTableModel's columns, possibly
// filtered): the number semi-bold, the status as a coloured pill, a menu button per row that acts
// on release (Enter opens the current row's menu). As tall as its rows: the page scrolls down, the
// table sideways.
class JobCardTable : public RecordTableView {
    Q_OBJECT
public:
    explicit JobCardTable(QAbstractItemModel *rows, QWidget *parent = nullptr);

    static constexpr int rowHeight = 52;

    void fitHeight();
    // Where the row's menu button stands in the viewport.
    QRect menuButtonRect(int row) const;
    static QRect menuRect(const QRect &cell);

signals:
    void menuRequested(const QModelIndex &index, const QRect &button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
