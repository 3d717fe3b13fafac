#pragma once

#include "models/product_model.h"
#include "records/detail/record_detail_panel.h"

#include <QWidget>

// One product read-only, in a side panel of the product list: a dark header band with the
// picture, name and number, a bordered table of its purchase date, manufacturer, prices, unit,
// supplier, name and warranty, and the notes the server keeps. It loads the server's copy at once
// (InventoryProvider::fetchProductDetail) and shows the list's copy when none comes.
//
// Object names for tests: "productDetailPanel", "productDetailClose", "productDetailName",
// "productDetailNumber", "productDetailPicture" (or "productDetailIcon"), each value
// "productInfo_<n>" (n = 0..7, the table's order), "noteText", "notesEmpty".
class ProductDetailPanel : public RecordDetailPanel {
    Q_OBJECT
public:
    explicit ProductDetailPanel(ProductModel product, QWidget *parent = nullptr);

    // The eight rows of the table, labels and values.
    static QList<QPair<QString, QString>> table(const ProductModel &product);

    // Opens the panel at the window's right edge: 550 pixels wide on windows wider than 800
    // pixels, else 90 per cent of the window. Nothing follows its closing.
    static void show(QWidget *context, const ProductModel &product);
};
