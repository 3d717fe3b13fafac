#pragma once

#include "records/lists/record_list_page.h"

#include <QCoroTask>
#include <QWidget>

class PurchaseModel;

// The purchase orders ("/purchase-list"), a kind of the list page: the purchases
// InventoryProvider holds as painted rows, each with a menu (View, Edit, Pay Amount while not
// paid, Payment History, Delete). View, Edit and a tap load the purchase's detail first; when it
// cannot be loaded a red message says so and nothing opens. Delete asks first; a refused delete
// keeps its row and says why. The form and payment panels reload the purchases after a save.
//
// Object names for tests: "recordListView" (the rows), "purchaseCard", "centredText",
// "popupMenuItem" (the menu's entries), the panels' own.
class PurchaseListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit PurchaseListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();

    // The purchase form in its side panel (700 pixels on windows wider than 800): adding without
    // a purchase. Completes with the panel's result.
    static QCoro::Task<std::any> showPurchaseForm(QWidget *context,
                                                  std::optional<PurchaseModel> purchase);
};
