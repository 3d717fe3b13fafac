#pragma once

#include "records/lists/record_list_page.h"

#include <QCoroTask>
#include <QWidget>
#include <any>
#include <optional>

// The garage's spare parts and products ("/product-list"), a kind of the list page: the products
// InventoryProvider holds, searched by name, number and manufacturer as the user types, painted by
// ProductRowDelegate. The form opens in a panel that fills the window, the detail in a 550-pixel
// panel. A refused or failed delete keeps the row and says why in red; a confirmed one says
// nothing. A failed load keeps the rows held and shows the holder's reason with a retry.
//
// Object names for tests: "productListScreen", "searchField", "addButton", "productCard",
// "recordListView", "centredProgress", "centredText", "loadFailureBar", "loadFailureText".
class ProductListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit ProductListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();

    // The product form (none: adding) in a side panel that fills the window; its close result.
    static QCoro::Task<std::any> openProductForm(QWidget *page, std::optional<std::any> record);
};
