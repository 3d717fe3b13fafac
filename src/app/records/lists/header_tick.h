#pragma once

#include <QObject>
#include <QPointer>

class QCheckBox;
class QTableView;

// The tick box in a table's header over its tick column ("headerTick"): ticked while every row
// shown is ticked (and one is shown). Ticking it ticks every row shown; unticking it unticks them
// all, those a search hides too (the model's header check state, see RecordTableModel). It follows
// the column's place as the table is resized or scrolled sideways. It takes no keyboard focus:
// the table stays one Tab stop, where Space ticks the current row.
class HeaderTick : public QObject {
    Q_OBJECT
public:
    HeaderTick(QTableView *table, int column);

    QCheckBox *box() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void place();
    void showState();
    void toggled(bool ticked);

    QTableView *m_table;
    int m_column;
    QCheckBox *m_box;
    QPointer<QObject> m_followed; // the model whose changes it follows
};
