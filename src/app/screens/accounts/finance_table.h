#pragma once

#include "records/lists/menu_table_view.h"

#include <QFont>
#include <QStyledItemDelegate>

class QAbstractItemModel;

// The table of a finance register: rows 60 pixels tall, each with its menu button, a status
// column painted as a badge where the register has one, and "Saving..." in place of the menu
// while a row's create runs (the action column's value is true then).
class FinanceTable : public MenuTableView {
    Q_OBJECT
public:
    struct Columns {
        int action = 0;
        int status = -1; // none: -1
        QList<int> bold;
        QList<int> widths;
    };
    FinanceTable(QAbstractItemModel *rows, Columns columns, QWidget *parent = nullptr);

    static constexpr int rowHeight = 60;

protected:
    bool offersMenu(const QModelIndex &index) const override;

private:
    Columns m_columns;
};

class FinanceTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FinanceTableDelegate(FinanceTable::Columns columns, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintStatus(QPainter *painter, const QRect &cell, const QString &status) const;

    FinanceTable::Columns m_columns;
    QFont m_text;
    QFont m_bold;
    QFont m_small;
    QFont m_badge;
};
