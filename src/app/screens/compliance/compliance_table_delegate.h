#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Paints the tax table's cells: the vehicle name in bold with its plate in smaller grey text
// under it, the total in bold, the three-dot menu button of the action column ("Saving..." in
// its place while the row's create runs), a divider under every row and a frame around the
// keyboard's current cell.
class ComplianceTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ComplianceTableDelegate(QObject *parent = nullptr);

    // Where the menu button stands in an action cell.
    static QRect menuRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintBackground(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const;

    QFont m_text;
    QFont m_bold;
    QFont m_small;
};
