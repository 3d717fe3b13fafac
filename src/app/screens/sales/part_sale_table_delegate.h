#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Paints the part sales table's cells: the bill number in bold, the status as a pill (green on
// light green for "Paid", navy on light navy for any other), the three-dot menu button of the
// action column ("Saving..." in its place while the row's create runs), and a divider under
// every row.
class PartSaleTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PartSaleTableDelegate(QObject *parent = nullptr);

    // Where the menu button stands in an action cell.
    static QRect menuRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintStatus(QPainter *painter, const QRect &cell, const QString &status) const;

    QFont m_text;
    QFont m_bold;
    QFont m_small;
    QFont m_pill;
};
