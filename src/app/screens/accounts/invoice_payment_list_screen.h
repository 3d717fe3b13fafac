#pragma once

#include "models/payment_transaction_model.h"
#include "records/lists/labelled_card_delegate.h"
#include "records/lists/record_list_page.h"

class SearchKey;

// What one payment's card shows: the invoice number over customer " • " date, the status pill,
// and the amount ("₹1500.00"), the mode, the reference and the note ("N/A" for none).
struct InvoicePaymentRowView : LabelledCardRow {
    static const QStringList &lineLabels();
    static InvoicePaymentRowView of(const PaymentTransactionModel &payment);
    // The invoice number, customer, method and reference, in any case.
    static void search(const PaymentTransactionModel &payment, SearchKey &key);
};

// The invoice payments ("/payment-list"), as the server reports them: the search box and one
// painted card per payment, whose View (or a tap) opens its receipt (InvoicePaymentReceipt). There
// is no add and no delete: payments are recorded on their invoices and the server offers no
// delete. Loads after the first frame and on a pull; a failed load shows the failure bar.
//
// Object names: "paymentListScreen", "searchField", "recordListView", "centredText".
class PaymentListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit PaymentListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
};
