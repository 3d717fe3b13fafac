#pragma once

#include "models/purchase_model.h"

#include <QWidget>

// One purchase order, read-only, as the server's detail load returned it: a dark header band
// with the supplier, number, date and e-mail; the billing address; the item table; the notes with
// their pictures; the grand total and "Close". It loads and changes nothing.
//
// Object names for tests: "purchaseDetailSupplier", "purchaseDetailNumber",
// "purchaseDetailDate", "purchaseDetailEmail", "purchaseDetailAddress", "purchaseItemCell"
// (every cell of the item table, row by row), "purchaseNoteText", "purchaseNoteImage",
// "purchaseNoNotes", "purchaseGrandTotal", "panelClose", "detailCloseButton".
class PurchaseDetailPanel : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseDetailPanel(PurchaseModel purchase, QWidget *parent = nullptr);

    // The panel's width: 800 pixels when the window is wider than 900, else 90 per cent of it.
    static int widthFor(int windowWidth);
};
