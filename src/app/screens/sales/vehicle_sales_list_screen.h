#pragma once

#include "records/lists/record_list_page.h"

#include <QWidget>

class SearchKey;
class VehicleSaleModel;

// The vehicle sales ("/sales-list"), a kind of the list page: a summary band (the total of every
// held sale's price and their count), the search, and the sales SalesProvider holds as cards
// painted by VehicleSaleCardDelegate. Opening loads the sales and their metadata after the first
// frame; pull-to-refresh reloads the sales. View pushes "/sales-detail" and Edit "/sales-add" with
// the sale; Delete asks first and then tells the holder's real outcome.
//
// Object names for tests: "salesSummary" (the total and the count), "searchField", "recordListView"
// (its model gives each card's id and texts by VehicleSaleRowView::Role), "centredText" (no sale
// listed).
class VehicleSalesListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit VehicleSalesListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();
    // The texts the search looks in, regardless of case: the bill number, the buyer, the vehicle
    // name and the registration number.
    static void search(const VehicleSaleModel &sale, SearchKey &key);
};
