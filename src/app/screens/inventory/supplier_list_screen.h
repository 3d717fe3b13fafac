#pragma once

#include "records/lists/record_list_page.h"

#include <QWidget>

// The garage's suppliers ("/supplier-list"), a kind of the list page: the suppliers
// InventoryProvider holds, searched by company, contact person and e-mail, painted by
// SupplierRowDelegate. The form opens in the 650-pixel panel (a save reloads the list), the
// detail in a 600-pixel one. A refused or failed delete keeps the row and says why in red; a
// confirmed one says nothing. A failed load keeps the rows and shows the holder's reason.
//
// Object names for tests: "supplierListScreen", "searchField", "addButton", "supplierCard",
// "recordListView", "centredProgress", "centredText", "loadFailureBar", "loadFailureText".
class SupplierListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit SupplierListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
};
