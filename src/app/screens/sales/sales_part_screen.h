#pragma once

#include "records/lists/record_list_page.h"

#include <QRect>
#include <QWidget>

class PartSaleModel;
class RecordTableView;
class SearchKey;

// The counter sales of parts ("/sales-part"), a kind of the list page: the revenue and order
// count of every held sale, the search box and the table of the sales that match, each row with
// an Edit and Delete menu; a row whose create is still running offers none. The sales and the
// form's metadata load once the first frame is shown; a pull loads the sales again. The header's
// add button and a row's Edit push the form ("/sales-part-add"), which saves through the holder.
// A delete is confirmed first; a failed one shows the server's message in red.
//
// Object names for tests: "searchField", "partSaleRevenue", "partSaleOrders", "partSaleCard",
// "partSaleTable", "centredText".
class SalesPartScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit SalesPartScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    // The texts the search looks in, regardless of case: the bill number, the customer, the
    // payment mode and the name of every line.
    static void search(const PartSaleModel &sale, SearchKey &key);
    // "Are you sure you want to delete sale "SP1" (₹1250)?"; a sale with an invoice adds that its
    // invoice is deleted with it, and what was received on that (`ReceivedMoneyText`).
    static QString deleteQuestion(const PartSaleModel &sale);

    // Null until a row is first shown.
    RecordTableView *tableView() const;
    // Where the row's menu button stands in the table's viewport (empty when it shows none).
    QRect menuButtonRect(int row) const;
};
