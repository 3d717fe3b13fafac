#pragma once

#include "models/product_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

class QPushButton;

// The bars of a Code 39 label, painted black on the widget's background and centred: a narrow
// element 2 pixels wide, a wide one 5, 60 pixels high. An empty or unencodable text paints nothing.
class Code39Bars : public QWidget {
    Q_OBJECT
public:
    explicit Code39Bars(const QString &text, QWidget *parent = nullptr);

    bool isEncodable() const { return m_elements.has_value(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int narrow = 2;
    static constexpr int wide = 5;
    static constexpr int height = 60;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QList<bool>> m_elements;
};

// The barcode sticker of one product ("/product-barcode"): the business line, the product's name,
// manufacturer and category, the Code 39 bars of its number with "*number*" under them, and the
// selling price. "Print Barcode Sticker" renders the sticker into a one-page PDF of its own size
// and hands it to the printing plug-in, named after the product number; a message follows only
// when the plug-in took the job, none on a cancel, a red one on failure. A number with no bars
// cannot be printed.
//
// Object names for tests: "productBarcodeScreen", "barcodeSticker", "barcodeBars",
// "barcodeNumber", "barcodeName", "barcodeMaker", "barcodePrice", "barcodeBack", "barcodePrint".
class ProductBarcodeScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductBarcodeScreen(ProductModel product, QWidget *parent = nullptr);

    // The sticker as a one-page PDF of its size.
    QByteArray stickerPdf() const;
    QCoro::Task<> print();

    static const QString printFailedText;

private:
    ProductModel m_product;
    QWidget *m_sticker = nullptr;
    QPushButton *m_print = nullptr;
};
