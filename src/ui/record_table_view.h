#pragma once

#include <QTableView>

// The table variant's view: rows of one height drawn by Qt's item delegate (only the rows on
// screen are painted), whole rows selected, nothing edited in place, the last column stretched,
// no grid but the header's line. Enter reports the current row as activated. The table is one stop
// of the Tab chain: arrows move inside it, Tab leaves it.
class RecordTableView : public QTableView {
    Q_OBJECT
public:
    explicit RecordTableView(QWidget *parent = nullptr);

    void setRowHeight(int pixels);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
