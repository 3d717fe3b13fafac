#pragma once

#include "ui/record_list_model.h"
#include "ui/record_row_delegate.h"
#include "ui/row_fonts.h"

#include <QFont>
#include <QString>

class ProductModel;

// What one row of the product list shows.
struct ProductRowView {
    QString id;
    QString name;
    QString image;         // the picture's address; empty: the wrench icon
    QString stock;         // "Stock: " and the quantity
    bool lowStock = false; // 10 or less: the red badge
    QString unit;          // "Unit: " and the unit
    QString code;          // "Code: " and the product number
    QString maker;         // "Manufacturer Name: " and the manufacturer
    QString price;         // "₹" and the selling price without decimals
    bool canDelete = true;

    static ProductRowView of(const ProductModel &product);
    // The name, the product number and the manufacturer, regardless of case.
    static void search(const ProductModel &product, SearchKey &key);
    // A quantity of 10 or less (none, or owed) shows in red.
    static bool isLowStock(qint64 quantity) { return quantity <= 10; }

    QString displayText() const { return name; }
};

// Paints a product row: the 42-pixel picture box (the picture when the image cache holds it, else
// the wrench icon; a missing picture is asked for once and the row painted again when it comes),
// the name in bold with the stock and unit badges one above the other at its right, and the code,
// the manufacturer and the price under it. Texts are laid out once per width (RowTextCache).
class ProductRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit ProductRowDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QRect &rect, const QModelIndex &index,
                      const QStyleOptionViewItem &option) const override;

private:
    RowFonts m_fonts;
};
