#pragma once

#include "models/payment_method_model.h"
#include "records/lists/labelled_card_delegate.h"
#include "records/lists/record_list_page.h"
#include "screens/accounts/master_record_form.h"

#include <optional>

class SearchKey;

// What one payment method's card shows: its name over "Status: Active" (methods have no status
// of their own).
struct PaymentMethodRowView : LabelledCardRow {
    static PaymentMethodRowView of(const PaymentMethodModel &method);
    static void search(const PaymentMethodModel &method, SearchKey &key);
};

// The payment methods ("/payment-method-list"): the search box ("Search payment methods...") and
// one painted card per method whose name holds the search, with Edit and Delete; the header's add
// button opens the add dialog, Edit the edit dialog (MasterRecordDialog). Every write reaches the
// list once the server confirmed it.
//
// Object names: "paymentMethodListScreen", "searchField", "recordListView", "centredText".
class PaymentMethodListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit PaymentMethodListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static const MasterRecordKind &masterKind();
    static MasterWrite writeOf(std::optional<PaymentMethodModel> method);
};

// "/payment-method-add": adds a payment method on a page of its own.
class PaymentMethodFormScreen : public MasterRecordForm {
    Q_OBJECT
public:
    explicit PaymentMethodFormScreen(QWidget *parent = nullptr);
};
