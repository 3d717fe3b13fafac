#pragma once

#include "records/lists/record_list_page.h"

#include <QCoroTask>
#include <QWidget>
#include <any>
#include <optional>

// The register of customer vehicles ("/vehicle-list"), a kind of the list page: the vehicles
// VehicleProvider holds, filtered as the user types, painted by VehicleRowDelegate. Opening
// requests nothing; the view panel, the form panel (add, or edit after the vehicle's detail is
// asked for behind a modal spinner) and the delete confirmation open over the page. Only a form
// panel that closes with true reloads the list.
//
// Object names for tests: "searchField", "addButton", "vehicleCard", "recordListView" (its model
// gives each row's id and texts by VehicleRowView::Role), "progressSpinner", "emptyIcon",
// "centredText", "vehicleEditProgress" (the modal spinner).
class VehicleListScreen : public RecordListPage {
    Q_OBJECT
public:
    explicit VehicleListScreen(QWidget *parent = nullptr);
    static RecordListKind listKind();

private:
    // The form panel; editing asks for the vehicle's detail first.
    static QCoro::Task<std::any> openVehicleForm(QWidget *page, std::optional<std::any> record);
};
