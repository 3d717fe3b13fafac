#pragma once

#include "models/supplier_model.h"
#include "records/detail/record_detail_panel.h"

#include <QWidget>

// One supplier read-only: the list's detail panel and the page of "/supplier-detail". A dark
// header band with the picture (a web address only), the contact (else the company), the mobile,
// the e-mail and the town, over two tabs: GENERAL (e-mail, company, more info, address) and NOTES
// (the notes the server keeps, with their pictures). It loads the server's full record at once
// and keeps the given one when none comes.
//
// Object names for tests: "supplierDetailScreen", "panelTitle", "panelClose",
// "supplierDetailName", "supplierDetailMobile", "supplierDetailEmail", "supplierDetailCity",
// "supplierDetailPicture" (or "supplierDetailIcon"), "supplierTabs", each value
// "supplierInfo_<key>" (email, company, products, landline, country, state, city), "noteText",
// "noteAttachment", "notesEmpty".
class SupplierDetailScreen : public RecordDetailPanel {
    Q_OBJECT
public:
    explicit SupplierDetailScreen(SupplierModel supplier, QWidget *parent = nullptr);

    // Opens the panel at the window's right edge: 600 pixels wide on windows wider than 800
    // pixels, else 85 per cent of the window. Nothing follows its closing.
    static void show(QWidget *context, const SupplierModel &supplier);
};
