#pragma once

#include "records/lists/record_list_page.h"

#include <QWidget>

class InvoiceModel;

// The invoices ("/invoice-list"), a kind of the list page: the invoices InvoiceProvider holds as
// painted rows, narrowed by the search and by a type and a status chip row. Each row offers Pay
// Now while an amount is due, then Share, Print, Payment History, View and Delete; a tap views.
// View opens the invoice's detail in the lists' detail dialog; Pay Now and Payment History open
// their dialogs; Print and Share make the invoice document and hand it to the printing plug-in
// (a failure says so in red). "Add Invoice" pushes the invoice form and reloads after a save.
// A delete asks first and tells what the server did; a failed one puts the row back.
//
// Object names for tests: "searchField", "addButton", "invoiceTypeChip0".."3",
// "invoiceStatusChip0".."4", "invoiceCard", "recordListView", "centredText".
class InvoiceListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit InvoiceListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    // The invoice's detail in the lists' detail dialog.
    static void showDetail(QWidget *context, const InvoiceModel &invoice);

    // The row buttons of the kind's own, in their order.
    enum RowButton { PayNow, Share, Print, History };
};
