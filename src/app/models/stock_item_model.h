#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>

// One row of the stock list: a product's stock level. `stockId` and `productId` are different
// numbers; a row is found by its product.
class StockItemModel {
public:
    QString stockId;
    QString productId;
    QString productNo;
    QString productName;
    QString productType;
    QString supplierName;
    qint64 currentStock = 0; // `current_stock`, else `no_of_stoke`; the first present key decides
    qint64 usedQuantity = 0;
    QString unit = QStringLiteral("Pcs");
    double price = 0.0; // the unit price

    static const FieldTable::Table<StockItemModel> &fields();
    static StockItemModel fromJson(const Json &json);
    // Every field under the key it is read from, the stock under `current_stock`.
    Json toJson() const;
};

// A product's new stock level, as the stock list's manage call sends it.
struct StockLevel {
    qint64 productId = 0;
    qint64 quantity = 0;

    static const FieldTable::Table<StockLevel> &fields();
    Json toJson() const;
};
