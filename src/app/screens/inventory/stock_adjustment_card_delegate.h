#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"

#include <QFont>
#include <QString>
#include <QStringList>

class StockAdjustmentModel;

// What one stock adjustment card shows.
struct StockAdjustmentRowView {
    QString id;
    QString title;      // the product's name
    QString subtitle;   // reference " • " date
    QString badge;      // "Stock In"
    QStringList values; // "+5 Units", the reason, who adjusted it
    bool canDelete = true;

    static const QStringList &lineLabels();
    static StockAdjustmentRowView of(const StockAdjustmentModel &adjustment);
    QString displayText() const { return title; }
};

// Paints an adjustment as a card: the product in bold over the reference and date, a teal pill
// at the right, the label and value lines, and View, Edit and Delete at the bottom right.
class StockAdjustmentCardDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit StockAdjustmentCardDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    int headerHeight() const;
    int lineHeight() const;

    QFont m_title;
    QFont m_text;
    QFont m_value;
    QFont m_badge;
};
