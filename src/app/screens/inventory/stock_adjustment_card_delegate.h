#pragma once

#include "records/lists/labelled_card_delegate.h"

#include <QString>
#include <QStringList>

class StockAdjustmentModel;

// What one stock adjustment card shows: the product's name, reference " • " date, the type's
// teal pill ("Stock In"), and the quantity ("+5 Units"), the reason and who adjusted it.
struct StockAdjustmentRowView {
    QString id;
    QString title;
    QString subtitle;
    QString badge;
    QStringList values;
    bool canDelete = true;

    QString displayText() const { return title; }
    static const QStringList &lineLabels();
    static StockAdjustmentRowView of(const StockAdjustmentModel &adjustment);
};

// Paints an adjustment as a card, with View, Edit and Delete at the bottom right.
class StockAdjustmentCardDelegate : public LabelledCardDelegate {
    Q_OBJECT
public:
    explicit StockAdjustmentCardDelegate(QObject *parent = nullptr);
};
