#pragma once

#include <QString>

// One booked-in stock change (one row of one save of the stock adjustment form). Kept only in
// memory for this run of the program: it has no JSON form and is never sent or read.
class StockAdjustmentModel {
public:
    QString id;        // this run's own number of the entry, so that an edit can replace it
    QString reference; // shared by every row of one save
    QString productId;
    QString productName; // at the time of the save; empty when the product was not held
    QString type = QStringLiteral("Stock In");
    qint64 quantity = 1;
    QString reason = QStringLiteral("Bulk inventory update");
    QString adjustedBy = QStringLiteral("Admin");
    QString date;
};
