#pragma once

#include "records/lists/record_list_page.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class StockAdjustmentModel;

// The stock adjustments of this run ("/manage-stock"), newest first, as painted cards. The
// header's add button and Edit open the stock entry form in a side panel; View shows the entry
// read-only; Delete asks first (how many entries of the reference go, and that the stock levels
// stay) and removes every entry of the card's reference.
//
// Object names for tests: "recordListView", "centredText", the dialogs' "dialogConfirm",
// "adjustmentView" (the read-only view).
class ManageStockScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit ManageStockScreen(QWidget *parent = nullptr);

private:
    ManageStockScreen(std::shared_ptr<QPointer<QWidget>> self, QWidget *parent);
    static RecordListKind listKind(std::shared_ptr<QPointer<QWidget>> page);
};
