#pragma once

#include "models/stock_item_model.h"
#include "records/lists/record_list_page.h"

#include <QWidget>

class SearchKey;

// The stock levels ("/stock-list"), a table kind of the list page: every product's stock row as
// the server reports it, each with a menu whose one entry "View" opens the stock item dialog.
// The header's add button ("Add Stock") opens the purchase form; a saved purchase reloads the
// stock and the products. Opening loads both after the first frame; pulling reloads both.
//
// Object names for tests: "stockTable", "stockCard", "centredText", "popupMenuItem".
class StockListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit StockListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    static void search(const StockItemModel &row, SearchKey &key);
};

// One stock row in a centred dialog, 700 pixels wide: its product code, supplier and name, the
// used quantity and the current stock, the print and PDF icons of its stock sheet, and "Close".
//
// Object names: "stockDialogCode", "stockDialogSupplier", "stockDialogName", "stockDialogUsed",
// "stockDialogCurrent", "stockDialogPrint", "stockDialogPdf", "stockDialogClose",
// "stockDialogCloseIcon".
class StockItemDialog : public QWidget {
    Q_OBJECT
public:
    explicit StockItemDialog(const StockItemModel &row, QWidget *parent = nullptr);
};
